#pragma once
#include <coroutine>
#include <exception>
#include <functional>
#include <utility>

// Waits a timed routine can co_await.
struct WaitForSeconds { float seconds; };           // scaled game time
struct WaitForSecondsRealtime { float seconds; };   // unscaled time
struct NextFrame {};
// Name the wait before awaiting it:  WaitUntil ready{[=] { return done; }};  co_await ready;
// GCC 12 destroys temporaries inside a co_await expression twice, so a WaitUntil (or a
// lambda with captures) built in the co_await itself would free its captures twice; the
// temporary form is therefore rejected at compile time.
struct WaitUntil { std::function<bool()> condition; };

using RoutineHandle = int;

// A timed routine: a C++20 coroutine driven once per frame by the engine, e.g.
//   Routine Countdown() { for (int i = 3; i > 0; --i) { Show(i); co_await WaitForSeconds{1}; } }
// Start it with Component::StartRoutine. A routine may co_await another Routine, which
// then runs to its end before the outer one goes on.
class Routine {
public:
    struct promise_type {
        enum class Wait { None, Frame, Scaled, Unscaled, Until, Child };
        Wait wait = Wait::None;
        double until = 0;
        long long frame = 0;
        std::function<bool()> condition;
        std::coroutine_handle<promise_type> child;

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }

        std::suspend_always await_transform(WaitForSeconds w);
        std::suspend_always await_transform(WaitForSecondsRealtime w);
        std::suspend_always await_transform(NextFrame);
        std::suspend_always await_transform(WaitUntil& w);
        void await_transform(WaitUntil&&) = delete;   // see WaitUntil

        struct ChildAwaiter;
        ChildAwaiter await_transform(Routine&& child);
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (handle_) handle_.destroy();
    }

    bool Done() const { return !handle_ || handle_.done(); }
    // Runs the routine up to its next wait, if its current wait is over. Returns Done().
    bool Tick();
    // Runs from the very start up to the first wait.
    bool Begin();

private:
    friend struct promise_type;
    static bool Ready(promise_type& p);
    static void TickHandle(Handle h);
    Handle handle_;
};

// Awaiting another routine runs it inline until it ends.
struct Routine::promise_type::ChildAwaiter {
    Routine routine;
    promise_type* parent;
    bool await_ready();
    void await_suspend(std::coroutine_handle<>) {}
    void await_resume() {}
};

inline Routine::promise_type::ChildAwaiter Routine::promise_type::await_transform(Routine&& child) {
    return ChildAwaiter{std::move(child), this};
}
