#pragma once
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The persistent key-value store: 32-bit integers and strings under text keys, in one
// SQLite file in the data folder. Nothing is cached: every read asks the store and every
// write is its own committed transaction, so killing the process loses at most the write
// in flight. Main thread only.
class Prefs {
public:
    // `ok` is false when anything went wrong; `error` then says what, for the player.
    // The store is usable either way: a damaged file is moved aside (`movedAsideTo`) and a
    // fresh one started; a file that cannot be used at all leaves an in-memory store.
    struct OpenResult {
        bool ok;
        std::string error;
        std::string movedAsideTo;
    };

    // Opens (or creates, with its folders) the store at `file`, closing any open one.
    static OpenResult Open(const std::filesystem::path& file);
    // A fresh store that lives until Close: for tests and benchmarks.
    static void OpenInMemory();
    static void Close();
    static bool IsOpen();

    // Reads return the default when the key is missing, holds the other kind, or no store is open.
    static int GetInt(std::string_view key, int defaultValue = 0);
    static void SetInt(std::string_view key, int value);
    static std::string GetString(std::string_view key, std::string_view defaultValue = "");
    static void SetString(std::string_view key, std::string_view value);
    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();

    // Every key with its value as text, sorted by key: for the state dump.
    static std::vector<std::pair<std::string, std::string>> All();
};
