#pragma once

#include <exception>
#include <utility>

#include "engine/portable/Coroutine.h"

namespace engine {

// A timed routine: a coroutine that a component starts and the frame loop resumes once per frame.
//
//   Routine Fade() { while (v < 1) { Write(v); co_await NextFrame(); v += ...; } }
//
// Its first step runs as soon as it is started; each co_await waits one frame or some seconds of scaled time.
class Routine {
public:
    enum class Wait { None, NextFrame, Seconds };

    struct promise_type {
        Wait wait = Wait::None;
        double seconds = 0.0;
        std::exception_ptr failure;

        Routine get_return_object() { return Routine(coro::coroutine_handle<promise_type>::from_promise(*this)); }
        coro::suspend_always initial_suspend() noexcept { return {}; }
        coro::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { failure = std::current_exception(); }
    };
    using Handle = coro::coroutine_handle<promise_type>;

    Routine() = default;
    Routine(Routine&& other) noexcept : handle(std::exchange(other.handle, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            if (handle) handle.destroy();
            handle = std::exchange(other.handle, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (handle) handle.destroy();
    }

    // Hands the coroutine over to the scheduler that will own and resume it.
    Handle Release() { return std::exchange(handle, {}); }

private:
    explicit Routine(Handle handle) : handle(handle) {}
    Handle handle;
};

// Awaitable: resume in the next frame's routine pass.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept { h.promise().wait = Routine::Wait::NextFrame; }
    void await_resume() const noexcept {}
};

// Awaitable: resume in the first routine pass at least this many seconds of scaled game time later.
struct WaitForSeconds {
    float seconds = 0.0f;
    explicit WaitForSeconds(float seconds) : seconds(seconds) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept {
        h.promise().wait = Routine::Wait::Seconds;
        h.promise().seconds = seconds;
    }
    void await_resume() const noexcept {}
};

}  // namespace engine
