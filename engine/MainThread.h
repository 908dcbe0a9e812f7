#pragma once
#include <functional>
#include <vector>

// Completions of asynchronous services (ad network, analytics, remote configuration)
// are queued here and run on the main thread at a fixed point of the frame, after the
// input snapshot. Delays are in unscaled seconds. Posting from another thread is not
// supported: services simulate latency with PostAfter instead of threads.
class MainThread {
public:
    using Task = std::function<void()>;

    static void Post(Task task);
    static void PostAfter(double unscaledSeconds, Task task);

    // Runs every task that is due at `nowUnscaled`; tasks posted while pumping wait for
    // the next pump. Called once per frame by the engine.
    static void Pump(double nowUnscaled);
    static double Now();   // the time of the last pump
    static size_t Pending();
    static void Clear();
};
