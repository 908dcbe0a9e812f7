#pragma once
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The persistent key-value store: 32-bit integers and strings under text keys, in one
// SQLite file in the data folder. Nothing is cached: every read asks the store and every
// write is committed before it returns (a Batch commits its writes together), so killing
// the process loses at most the step in flight. A commit is an append to the write-ahead
// log; a thread of its own copies the log into the file at quiet moments and syncs it.
// When a write fails (a full disk) play goes on: the writes are kept in memory, reads see
// them, the player is told once, and the store tries again until they are saved.
// Main thread only.
class Prefs {
public:
    // Groups the writes made while it lives into one commit: after a crash or a power cut
    // either all of them are stored or none. Batches nest; the outermost one commits.
    class Batch {
    public:
        Batch();
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;
    };

    // `ok` is false when anything went wrong; `error` then says what, for the player.
    // The store is usable either way: a damaged file is moved aside (`movedAsideTo`) and a
    // fresh one started; a file that cannot be used at all leaves an in-memory store.
    struct OpenResult {
        bool ok;
        std::string error;          // for the log: the file, its paths, the cause
        std::string movedAsideTo;
        std::string playerMessage;  // the same news in a player's words, without paths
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

    // A save point (a day end): asks for the log to be copied into the file now, so a
    // damaged log later loses at most what came after. With `wait`, returns once done.
    static void Checkpoint(bool wait = false);
    // Writes kept in memory because the file would not take them.
    static bool HasUnsavedWrites();
    // Tries to save the kept writes now (it is also tried on later writes, at most every `retrySeconds`).
    static bool RetryUnsavedWrites();
    // While on, writes are kept in memory only (reads see them) and dropped when it is
    // switched off or the store closes: a stand-in session never touches saved progress.
    static void SetSessionOnly(bool on);
    static bool SessionOnly();
    // Told once when writes start failing (the message is for the player); set by the app.
    static inline std::function<void(const std::string& message)> onSaveProblem;
    static inline double retrySeconds = 1.0;
    // Called after every commit, when its writes are in the file: a test looks at each
    // state a crash could leave.
    static inline std::function<void()> afterCommit;
};
