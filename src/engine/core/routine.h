// Timed routines as C++20 coroutines, started from a component:
//
//   bt::Routine Crate::blink() {
//       co_await bt::wait_seconds(0.5f);       // scaled game time: stalls at time scale 0
//       co_await bt::wait_real_seconds(2.0f);  // real time: goes on behind a pause
//       co_await bt::next_frame();
//   }
//   start_routine(blink());
//
// This is the only header that includes <coroutine>. The web toolchain's libc++ has only the
// experimental header; its names are brought into bt::coro either way, and clang finds the
// promise through the experimental traits (a deprecation warning it is told to keep quiet).
#pragma once

#include <cstdint>
#include <utility>

#if __has_include(<coroutine>)
#include <coroutine>
namespace bt::coro {
using std::coroutine_handle;
using std::suspend_always;
}  // namespace bt::coro
#else
#include <experimental/coroutine>
#pragma clang diagnostic ignored "-Wdeprecated-experimental-coroutine"
namespace bt::coro {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
}  // namespace bt::coro
#endif

namespace bt {

using RoutineId = uint64_t;

enum class WaitKind { None, ScaledSeconds, RealSeconds, NextFrame };

struct WaitRequest {
    WaitKind kind = WaitKind::None;
    double seconds = 0;
};

class Routine {
public:
    struct promise_type {
        WaitRequest wait;
        Routine get_return_object() { return Routine(coro::coroutine_handle<promise_type>::from_promise(*this)); }
        coro::suspend_always initial_suspend() noexcept { return {}; }
        coro::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = coro::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            reset();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { reset(); }

    bool valid() const { return static_cast<bool>(handle_); }
    bool done() const { return !handle_ || handle_.done(); }
    // Runs to the next wait (or the end) and returns what it waits for.
    WaitRequest resume();
    void reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }

private:
    Handle handle_;
};

struct WaitAwaiter {
    WaitRequest request;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept { h.promise().wait = request; }
    void await_resume() const noexcept {}
};

inline WaitAwaiter wait_seconds(double seconds) { return {{WaitKind::ScaledSeconds, seconds}}; }
inline WaitAwaiter wait_real_seconds(double seconds) { return {{WaitKind::RealSeconds, seconds}}; }
inline WaitAwaiter next_frame() { return {{WaitKind::NextFrame, 0}}; }

}  // namespace bt
