#pragma once
#include <optional>
#include <string_view>

// The task kinds. The names are part of stored keys ("GameUnlocked" + name).
enum class LevelType : int {
    AskTheClass = 0,
    MarkTheBox = 1,
    MonitorTheHall = 2,
    FindTheCheater = 3,
    SharpenThePencil = 4,
    CleanTheBoard = 5,
    BreakTheFight = 6,
};

inline constexpr int kLevelTypeCount = 7;

constexpr std::string_view LevelTypeName(LevelType t) {
    switch (t) {
        case LevelType::AskTheClass: return "AskTheClass";
        case LevelType::MarkTheBox: return "MarkTheBox";
        case LevelType::MonitorTheHall: return "MonitorTheHall";
        case LevelType::FindTheCheater: return "FindTheCheater";
        case LevelType::SharpenThePencil: return "SharpenThePencil";
        case LevelType::CleanTheBoard: return "CleanTheBoard";
        case LevelType::BreakTheFight: return "BreakTheFight";
    }
    return "Unknown";
}

inline std::optional<LevelType> LevelTypeFromName(std::string_view name) {
    for (int i = 0; i < kLevelTypeCount; ++i)
        if (LevelTypeName(static_cast<LevelType>(i)) == name) return static_cast<LevelType>(i);
    return std::nullopt;
}

// The four tasks that end on the level-complete panel and pay by correct choices.
constexpr bool IsGraded(LevelType t) {
    return t == LevelType::AskTheClass || t == LevelType::MarkTheBox || t == LevelType::MonitorTheHall ||
           t == LevelType::FindTheCheater;
}
