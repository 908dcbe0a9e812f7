#pragma once
#include <chrono>

// Holds a window to at most `fps` frames a second where the swap does not wait for the
// display (no vsync, or a virtual display): sleeps until the frame's slot. 0 = uncapped.
class FramePacer {
public:
    using Clock = std::chrono::steady_clock;

    explicit FramePacer(int fps = 0) { SetRate(fps); }
    void SetRate(int fps);
    int rate() const { return fps_; }
    // Call once a frame, after it was shown; returns the seconds slept.
    double Wait();
    // The slot after `last` for a frame shown at `now`: one period on, but never in the
    // past by more than a period (a slow frame does not bring a burst of quick ones).
    static Clock::time_point NextSlot(Clock::time_point last, Clock::time_point now, Clock::duration period);

private:
    int fps_ = 0;
    Clock::duration period_{};
    Clock::time_point slot_{};
    bool started_ = false;
};
