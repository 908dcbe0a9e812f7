#pragma once
#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include <gtest/gtest.h>

#include "engine/Log.h"
#include "engine/MainThread.h"
#include "services/Services.h"

// A fresh folder under the system temp dir, removed at the end of the test.
class TempDir {
public:
    TempDir() {
        static std::atomic<int> counter{0};
        path_ = std::filesystem::temp_directory_path() /
                ("classact-services-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    std::string Path() const { return path_.string(); }
    std::string File(const std::string& name) const { return (path_ / name).string(); }
    void Write(const std::string& name, const std::string& text) const {
        std::ofstream(path_ / name, std::ios::binary) << text;
    }
    std::string Read(const std::string& name) const {
        std::ifstream in(path_ / name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

private:
    std::filesystem::path path_;
};

// Resets the main-thread queue, the log ring and the services for each test.
class ServiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        MainThread::Clear();
        Log::SetEcho(false);
        Log::ClearLines();
        Services::Reset();
    }
    void TearDown() override {
        Services::Reset();
        MainThread::Clear();
        Log::SetEcho(true);
    }

    // Pumps frames of `step` seconds until `seconds` have passed on the main-thread clock.
    static void Advance(double seconds, double step = 1.0 / 60) {
        double end = MainThread::Now() + seconds;
        while (MainThread::Now() + step < end + 1e-9) MainThread::Pump(MainThread::Now() + step);
        MainThread::Pump(end);
    }
    static void PumpOnce() { MainThread::Pump(MainThread::Now()); }

    static bool LogHas(const std::string& fragment) { return Log::Contains(fragment); }
    static std::string AllLog() {
        std::string all;
        for (auto& l : Log::Lines()) all += l + "\n";
        return all;
    }
};
