/*
 * Collects frame times in seconds and reduces them to averages and percentiles in milliseconds,
 * next to readings of the process's own memory and processor time. Add filters what goes into the
 * list, Summarise works on a sorted copy so the recorded order stays, and Describe turns the
 * result into text. The memory and processor readings are independent of the list.
 */
#include "platform/FrameTimeReport.h"

#include <sys/resource.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <numeric>

namespace {
// The value at share `q` of the sorted times, nearest rank.
double Quantile(const std::vector<double>& sorted, double q) {
    // For 10 times and q = 0.95 the rank is ceil(9.5) = 10, the last element. The list must not be
    // empty, which Summarise ensures by returning early.
    size_t rank = static_cast<size_t>(std::ceil(q * static_cast<double>(sorted.size())));
    return sorted[std::clamp<size_t>(rank, 1, sorted.size()) - 1];
}

double StatusMb(const char* field) {
    std::ifstream in("/proc/self/status");
    std::string key;
    // The field name includes its colon and must start the line. atof skips the blanks and stops
    // at the unit, so 204800 kB comes back as 200.
    for (std::string line; std::getline(in, line);)
        if (line.rfind(field, 0) == 0) return std::atof(line.c_str() + std::char_traits<char>::length(field)) / 1024.0;
    return -1;
}
}  // namespace

void FrameTimeReport::Add(double seconds) {
    // A NaN would break the ordering that std::sort relies on.
    if (seconds >= 0 && std::isfinite(seconds)) times_.push_back(seconds);
}

FrameTimeReport::Summary FrameTimeReport::Summarise() const {
    Summary s;
    s.frames = times_.size();
    if (times_.empty()) return s;
    std::vector<double> sorted = times_;
    std::sort(sorted.begin(), sorted.end());
    double total = std::accumulate(sorted.begin(), sorted.end(), 0.0);
    s.mean = total / static_cast<double>(sorted.size()) * 1000;
    s.p50 = Quantile(sorted, 0.50) * 1000;
    s.p95 = Quantile(sorted, 0.95) * 1000;
    s.p99 = Quantile(sorted, 0.99) * 1000;
    s.worst = sorted.back() * 1000;
    s.fps = total > 0 ? static_cast<double>(sorted.size()) / total : 0;
    return s;
}

std::string FrameTimeReport::Describe(const Summary& s) {
    char text[160];
    std::snprintf(text, sizeof text, "mean %.1f ms, p50 %.1f, p95 %.1f, p99 %.1f, worst %.1f; %.1f fps over %zu frames",
                  s.mean, s.p50, s.p95, s.p99, s.worst, s.fps, s.frames);
    return text;
}

double FrameTimeReport::PeakMemoryMb() { return StatusMb("VmHWM:"); }
double FrameTimeReport::CurrentMemoryMb() { return StatusMb("VmRSS:"); }

double FrameTimeReport::CpuSeconds() {
    rusage u{};
    if (getrusage(RUSAGE_SELF, &u) != 0) return 0;
    auto sec = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
    return sec(u.ru_utime) + sec(u.ru_stime);
}
