#pragma once
#include <cstddef>
#include <string>
#include <vector>

// Frame times of a run (seconds from one shown frame to the next) and what they add up
// to: the figures `--fps` shows on screen and logs at exit, and `--bench-frames` prints.
class FrameTimeReport {
public:
    struct Summary {
        size_t frames = 0;
        double mean = 0, p50 = 0, p95 = 0, p99 = 0, worst = 0;   // milliseconds
        double fps = 0;                                           // frames over their summed time
    };

    // The time since the previous frame ended, in seconds.
    void Add(double seconds);
    void Clear() { times_.clear(); }
    size_t frames() const { return times_.size(); }
    Summary Summarise() const;
    // "mean 16.7 ms, p50 16.6, p95 17.2, p99 18.0, worst 21.4; 60.0 fps over 600 frames"
    static std::string Describe(const Summary& s);

    // The process's peak and current resident memory in MB (-1 where unknown).
    static double PeakMemoryMb();
    static double CurrentMemoryMb();
    // Processor time used by the process so far, user and system, in seconds.
    static double CpuSeconds();

private:
    std::vector<double> times_;
};
