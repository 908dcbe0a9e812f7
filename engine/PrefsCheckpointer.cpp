#include "engine/PrefsCheckpointer.h"

#include <sqlite3.h>

PrefsCheckpointer::PrefsCheckpointer(std::string file) : file_(std::move(file)), thread_([this] { Run(); }) {}

PrefsCheckpointer::~PrefsCheckpointer() {
    {
        std::lock_guard<std::mutex> lock(m_);
        stop_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

void PrefsCheckpointer::Committed(int logFrames) {
    bool big;
    {
        std::lock_guard<std::mutex> lock(m_);
        dirty_ = true;
        frames_ = logFrames;
        lastCommit_ = std::chrono::steady_clock::now();
        big = logFrames >= kFramesBeforeCopy;
    }
    if (big) wake_.notify_one();
}

void PrefsCheckpointer::Request(bool wait) {
    std::unique_lock<std::mutex> lock(m_);
    requested_ = true;
    // A copy already under way may have missed the latest commits: wait for the next one.
    long long target = finished_ + (running_ ? 2 : 1);
    wake_.notify_one();
    if (!wait) return;
    done_.wait(lock, [&] { return finished_ >= target || stop_ || failed_.load(); });
}

void PrefsCheckpointer::Run() {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file_.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK) {
        sqlite3_close_v2(db);
        std::lock_guard<std::mutex> lock(m_);
        failed_ = true;
        done_.notify_all();
        return;
    }
    // Never wait on the game's own locks: a copy that cannot go ahead is tried again later.
    sqlite3_busy_timeout(db, 0);
    // A connection finds the log only once it has read the file.
    sqlite3_exec(db, "PRAGMA schema_version", nullptr, nullptr, nullptr);
    std::unique_lock<std::mutex> lock(m_);
    while (!stop_) {
        auto due = [&] {
            if (requested_) return true;
            if (!dirty_) return false;
            return frames_ >= kFramesBeforeCopy || std::chrono::steady_clock::now() - lastCommit_ >= kQuiet;
        };
        wake_.wait_for(lock, std::chrono::milliseconds(250), [&] { return stop_ || due(); });
        if (stop_ || !due()) continue;
        requested_ = false;
        dirty_ = false;
        running_ = true;
        lock.unlock();
        int logFrames = 0, copied = 0;
        int rc = sqlite3_wal_checkpoint_v2(db, "main", SQLITE_CHECKPOINT_PASSIVE, &logFrames, &copied);
        lock.lock();
        running_ = false;
        // Pages a reader still needed stay in the log; the next quiet moment takes them.
        if (rc != SQLITE_OK || copied < logFrames) {
            dirty_ = true;
            frames_ = 0;
            lastCommit_ = std::chrono::steady_clock::now();
        }
        ++finished_;
        done_.notify_all();
    }
    lock.unlock();
    sqlite3_close_v2(db);
}
