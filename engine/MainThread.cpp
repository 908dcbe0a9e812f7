/*
 * Holds tasks with their due times in one static queue; Pump takes out the due ones and runs them
 * by due time, ties in posting order.
 */
#include "engine/MainThread.h"

#include <algorithm>

namespace {
struct Entry {
    double due;
    unsigned long long order;
    MainThread::Task task;
};
struct Queue {
    std::vector<Entry> entries;
    unsigned long long nextOrder = 0;
    double now = 0;
};
Queue& Q() {
    static Queue q;
    return q;
}
}  // namespace

void MainThread::Post(Task task) { PostAfter(0, std::move(task)); }

void MainThread::PostAfter(double unscaledSeconds, Task task) {
    auto& q = Q();
    // The delay counts from the last pump, not from the call: after a pump at 2.0, a delay of 0.5
    // is due at 2.5. Negative delays count as 0.
    q.entries.push_back({q.now + std::max(0.0, unscaledSeconds), q.nextOrder++, std::move(task)});
}

void MainThread::Pump(double nowUnscaled) {
    auto& q = Q();
    q.now = nowUnscaled;
    std::vector<Entry> due;
    // Due tasks leave the queue before any of them runs, so a task may post more without
    // disturbing the loop below.
    auto it = std::stable_partition(q.entries.begin(), q.entries.end(),
                                    [&](const Entry& e) { return e.due > nowUnscaled; });
    due.assign(std::make_move_iterator(it), std::make_move_iterator(q.entries.end()));
    q.entries.erase(it, q.entries.end());
    std::sort(due.begin(), due.end(), [](const Entry& a, const Entry& b) {
        return a.due != b.due ? a.due < b.due : a.order < b.order;
    });
    for (auto& e : due)
        if (e.task) e.task();
}

double MainThread::Now() { return Q().now; }
size_t MainThread::Pending() { return Q().entries.size(); }

void MainThread::Clear() {
    Q().entries.clear();
    Q().now = 0;
}
