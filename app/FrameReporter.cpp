/*
 * Times frames by the gap between successive FrameShown calls and feeds each gap to two
 * collections: one for the closing summary, one emptied at every overlay update. StartMeasuring
 * restarts the first and the CPU and wall clocks behind the cores figure. Without that call the
 * summary covers the run since launch.
 */
#include "app/FrameReporter.h"

#include <cmath>
#include <cstdio>

#include "engine/Log.h"
#include "platform/GameWindow.h"

void FrameReporter::FrameShown(GameWindow* window) {
    Clock::time_point now = Clock::now();
    double wall = std::chrono::duration<double>(now - launch_).count();
    // The negative start value marks that no frame has been shown; the first has no earlier frame
    // to measure from, so it adds no gap.
    if (firstFrameMs_ < 0) {
        firstFrameMs_ = wall * 1000;
        if (onScreen_) Log::Info("Frame report: first frame " + std::to_string(std::lround(firstFrameMs_)) + " ms after launch");
    } else {
        double seconds = std::chrono::duration<double>(now - shown_).count();
        all_.Add(seconds);
        recent_.Add(seconds);
    }
    shown_ = now;
    if (!onScreen_) return;
    if (window && wall - lastOverlay_ >= 0.5) {
        FrameTimeReport::Summary s = recent_.Summarise();
        char text[64];
        std::snprintf(text, sizeof text, "%.1f ms  %.0f fps", s.mean, s.fps);
        window->SetOverlayText(text);
        recent_.Clear();
        lastOverlay_ = wall;
    }
    if (wall - lastMemoryLine_ >= 60) {
        lastMemoryLine_ = wall;
        Log::Info("Frame report: " + std::to_string(std::lround(wall)) + " s, memory " +
                  std::to_string(std::lround(FrameTimeReport::CurrentMemoryMb())) + " MB");
    }
}

void FrameReporter::StartMeasuring() {
    all_.Clear();
    measureFrom_ = Clock::now();
    measureCpu_ = FrameTimeReport::CpuSeconds();
}

std::string FrameReporter::Summary() const {
    double wall = std::chrono::duration<double>(Clock::now() - measureFrom_).count();
    // CPU time over wall time: 3 CPU seconds in 2 seconds give 1.50 cores.
    double cores = wall > 0 ? (FrameTimeReport::CpuSeconds() - measureCpu_) / wall : 0;
    char tail[160];
    std::snprintf(tail, sizeof tail, "; first frame %.0f ms after launch; peak memory %.0f MB, now %.0f MB; %.2f cores",
                  firstFrameMs_, FrameTimeReport::PeakMemoryMb(), FrameTimeReport::CurrentMemoryMb(), cores);
    return FrameTimeReport::Describe(all_.Summarise()) + tail;
}
