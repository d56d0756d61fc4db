#pragma once
// Resumable routines that wait in game seconds:
//
//   Coroutine S_Portal::LoadLevel() {
//       transition->setTrigger("Start");
//       co_await WaitForSeconds(1);
//       engine().scenes().load("Scene_G");
//   }
//   ...startCoroutine(LoadLevel());
//
// The body runs at once up to its first wait. Waits count scaled time, so they stretch with the
// time scale and never end while it is 0. Elapsed waits are resumed after every update of the
// frame (step 4 of the frame order, before the physics). A routine ends with its owner's object.
#include <coroutine>
#include <exception>
#include <utility>

namespace eng {

class Coroutine {
public:
    struct promise_type {
        float wait = 0;  // seconds asked for by the latest co_await
        Coroutine get_return_object() {
            return Coroutine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_never initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Coroutine(Coroutine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Coroutine& operator=(Coroutine&& o) noexcept {
        if (this != &o) {
            reset();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    ~Coroutine() { reset(); }

    bool done() const { return !handle_ || handle_.done(); }
    float pendingWait() const { return handle_ ? handle_.promise().wait : 0; }
    void resume() {
        if (!done()) handle_.resume();
    }

private:
    explicit Coroutine(Handle h) : handle_(h) {}
    void reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

struct WaitForSeconds {
    float seconds;
    explicit WaitForSeconds(float s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Coroutine::Handle h) const noexcept { h.promise().wait = seconds; }
    void await_resume() const noexcept {}
};

} // namespace eng
