#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <string>
#include <utility>

namespace engine {

enum class WaitKind { None, NextFrame, ScaledTime, RealTime, Until, Routine };

// A timed routine: a coroutine member of a component. It does nothing until a component starts
// it; starting runs its steps up to the first wait inside the caller.
class Routine {
public:
    struct promise_type {
        WaitKind waitKind = WaitKind::None;
        std::int64_t deadlineUs = 0; // scaled or real clock, by waitKind
        int frame = 0;               // frame of the suspension
        std::uint64_t awaitedId = 0; // WaitKind::Routine
        std::function<bool()> until;
        std::exception_ptr error;

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Reset();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    [[nodiscard]] bool Valid() const { return static_cast<bool>(handle_); }
    [[nodiscard]] Handle Release() { return std::exchange(handle_, {}); }

private:
    void Reset() {
        if (handle_)
            handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

// The handle StartCoroutine returns: stop it, or co_await it to wait for its end.
struct Coroutine {
    std::uint64_t id = 0;
    [[nodiscard]] bool IsRunning() const;

    bool await_ready() const { return !IsRunning(); }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const {}
};

namespace detail {
void SuspendFor(Routine::Handle h, WaitKind kind, double seconds);
} // namespace detail

// Scaled seconds: due in the first frame whose clock reaches now + s; s <= 0 means next frame.
struct WaitForSeconds {
    double seconds;
    explicit WaitForSeconds(double s) : seconds(s) {}
    bool await_ready() const { return false; }
    void await_suspend(Routine::Handle h) const {
        detail::SuspendFor(h, WaitKind::ScaledTime, seconds);
    }
    void await_resume() const {}
};

struct WaitForRealSeconds {
    double seconds;
    explicit WaitForRealSeconds(double s) : seconds(s) {}
    bool await_ready() const { return false; }
    void await_suspend(Routine::Handle h) const {
        detail::SuspendFor(h, WaitKind::RealTime, seconds);
    }
    void await_resume() const {}
};

struct NextFrame {
    bool await_ready() const { return false; }
    void await_suspend(Routine::Handle h) const { detail::SuspendFor(h, WaitKind::NextFrame, 0); }
    void await_resume() const {}
};

// Polled once a frame, from the frame after the suspension, whatever the time scale.
struct WaitUntil {
    std::function<bool()> condition;
    explicit WaitUntil(std::function<bool()> c) : condition(std::move(c)) {}
    bool await_ready() const { return false; }
    void await_suspend(Routine::Handle h) {
        h.promise().until = std::move(condition);
        detail::SuspendFor(h, WaitKind::Until, 0);
    }
    void await_resume() const {}
};

} // namespace engine
