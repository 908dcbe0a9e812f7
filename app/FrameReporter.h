#pragma once
#include <chrono>
#include <string>

#include "platform/FrameTimeReport.h"

class GameWindow;

// What `--fps` and `--bench-frames` report about a run: launch to the first frame, the
// frame time on screen twice a second, memory once a minute, and the summary of the
// measured frames at the end (logged, and printed as a "bench:" line).
class FrameReporter {
public:
    using Clock = std::chrono::steady_clock;
    FrameReporter(Clock::time_point launch, bool onScreen) : launch_(launch), onScreen_(onScreen), measureFrom_(launch) {}

    // After each shown (or headless) frame.
    void FrameShown(GameWindow* window);
    // Forget the frames so far: measuring starts now (a benchmark after its set-up).
    void StartMeasuring();
    // "mean ... ms, p50 ...; first frame ... ms after launch; peak memory ...; ... cores"
    std::string Summary() const;

private:
    Clock::time_point launch_;
    bool onScreen_;
    Clock::time_point measureFrom_, shown_{};
    double measureCpu_ = 0;
    double firstFrameMs_ = -1, lastOverlay_ = 0, lastMemoryLine_ = 0;
    FrameTimeReport all_, recent_;
};
