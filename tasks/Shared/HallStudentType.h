#pragma once
#include <cstdint>

// The role of a student in the hall: judged by its task list, the bully at the end, or the
// bully's victim (never judged; runs off when the bully is confronted).
enum class HallStudentType : int32_t { Normal = 0, Bully = 1, Victim = 2 };

inline const char* HallStudentTypeName(HallStudentType t) {
    switch (t) {
        case HallStudentType::Normal: return "Normal";
        case HallStudentType::Bully: return "Bully";
        case HallStudentType::Victim: return "Victim";
    }
    return "Normal";
}
