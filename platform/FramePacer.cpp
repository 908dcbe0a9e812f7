/*
 * Spaces frames evenly by keeping a running slot time that Wait moves on by one period and sleeps
 * until.
 */
#include "platform/FramePacer.h"

#include <thread>

void FramePacer::SetRate(int fps) {
    fps_ = fps > 0 ? fps : 0;
    period_ = fps_ ? std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / fps_))
                   : Clock::duration::zero();
    started_ = false;
}

FramePacer::Clock::time_point FramePacer::NextSlot(Clock::time_point last, Clock::time_point now,
                                                   Clock::duration period) {
    Clock::time_point next = last + period;
    // With a 16 ms period and the last slot at 100, now = 110 gives 116, a 6 ms sleep; now = 150
    // gives 150, because 116 is before 134.
    return next < now - period ? now : next;
}

double FramePacer::Wait() {
    if (!fps_) return 0;
    Clock::time_point now = Clock::now();
    if (!started_) {
        started_ = true;
        slot_ = now;
        return 0;
    }
    slot_ = NextSlot(slot_, now, period_);
    if (slot_ <= now) return 0;
    std::this_thread::sleep_until(slot_);
    return std::chrono::duration<double>(slot_ - now).count();
}
