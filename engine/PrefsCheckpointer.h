#pragma once
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

// Copies the store's write-ahead log into the main file on a thread of its own, with its
// own connection, so a commit on the main thread is only ever an append to the log. It
// runs when the log has grown, when the store has been quiet for a moment, or when asked
// (a day end). The copy syncs the log and the file to disk, so it is also what makes the
// appended commits safe from a power cut.
class PrefsCheckpointer {
public:
    explicit PrefsCheckpointer(std::string file);
    ~PrefsCheckpointer();
    PrefsCheckpointer(const PrefsCheckpointer&) = delete;
    PrefsCheckpointer& operator=(const PrefsCheckpointer&) = delete;

    // After each commit on the main thread: `logFrames` pages now sit in the log.
    void Committed(int logFrames);
    // Asks for a copy now; with `wait`, returns once it is done (or failed).
    void Request(bool wait);
    // False once the thread could not open its connection; the caller then copies itself.
    bool Usable() const { return !failed_.load(); }

    static constexpr int kFramesBeforeCopy = 200;
    static constexpr std::chrono::milliseconds kQuiet{1000};

private:
    void Run();

    std::string file_;
    std::mutex m_;
    std::condition_variable wake_;
    std::condition_variable done_;
    bool stop_ = false;
    bool dirty_ = false;
    bool requested_ = false;
    bool running_ = false;
    int frames_ = 0;
    long long finished_ = 0;   // copies done (or given up)
    std::chrono::steady_clock::time_point lastCommit_;
    std::atomic<bool> failed_{false};
    std::thread thread_;
};
