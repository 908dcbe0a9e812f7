/*
 * Runs coroutines by polling: each await_transform records in the promise what the routine waits
 * for, and a later Tick resumes it once Ready finds that wait over. An awaited child is linked
 * from its parent's promise, so a tick goes down the chain to the innermost routine.
 */
#include "engine/Routine.h"

#include "engine/Time.h"

using P = Routine::promise_type;

std::suspend_always P::await_transform(WaitForSeconds w) {
    wait = Wait::Scaled;
    until = Time::time + w.seconds;
    return {};
}
std::suspend_always P::await_transform(WaitForSecondsRealtime w) {
    wait = Wait::Unscaled;
    until = Time::unscaledTime + w.seconds;
    return {};
}
std::suspend_always P::await_transform(NextFrame) {
    wait = Wait::Frame;
    frame = Time::frameCount;
    return {};
}
std::suspend_always P::await_transform(WaitUntil& w) {
    wait = Wait::Until;
    condition = w.condition;   // a copy: the named wait outlives the suspension anyway
    return {};
}

bool P::ChildAwaiter::await_ready() {
    // A child that ends without waiting never suspends its parent.
    if (routine.Begin()) return true;
    parent->wait = Wait::Child;
    // Only a borrowed handle: the awaiter's Routine owns the child's frame.
    parent->child = routine.handle_;
    return false;
}

bool Routine::Ready(P& p) {
    switch (p.wait) {
        case P::Wait::None: return true;
        case P::Wait::Frame: return Time::frameCount > p.frame;
        case P::Wait::Scaled: return Time::time + kTimeEpsilon >= p.until;
        case P::Wait::Unscaled: return Time::unscaledTime + kTimeEpsilon >= p.until;
        case P::Wait::Until: return !p.condition || p.condition();
        case P::Wait::Child: return false;
    }
    return true;
}

void Routine::TickHandle(Handle h) {
    auto& p = h.promise();
    if (p.wait == P::Wait::Child) {
        Handle c = p.child;
        if (!c.done()) TickHandle(c);
        // A child that ends in this tick lets the parent go on in the same tick.
        if (!c.done()) return;
        p.wait = P::Wait::None;
        p.child = {};
        h.resume();
        return;
    }
    if (Ready(p)) {
        // Cleared before the resume, since the resumed body may record its next wait here.
        p.wait = P::Wait::None;
        p.condition = nullptr;
        h.resume();
    }
}

bool Routine::Begin() {
    if (!handle_ || handle_.done()) return true;
    // Resumes without checking the wait, so it must only be called on a routine not yet started.
    handle_.resume();
    return handle_.done();
}

bool Routine::Tick() {
    if (!handle_ || handle_.done()) return true;
    TickHandle(handle_);
    return handle_.done();
}
