#pragma once
// Routines: C++20 coroutines owned by a component and resumed by the engine once per frame,
// after Update. A routine runs at once until its first wait; every wait resumes no earlier than
// the next frame.
//
//   Routine Blink() {
//       for (int i = 0; i < 3; ++i) { Flash(); co_await WaitForSeconds{0.2f}; }
//   }
//   StartCoroutine(Blink());
//
// Awaiting another Routine runs it as a sub-routine; the caller continues when it finishes.

#include <coroutine>
#include <cstdint>
#include <functional>
#include <utility>

namespace platform {

/// Waits this many seconds of scaled time (never resumes while the time scale is 0).
struct WaitForSeconds {
    float seconds = 0.0f;
};
/// Waits this many seconds of real time.
struct WaitForSecondsRealtime {
    float seconds = 0.0f;
};
/// Waits until the predicate is true (checked once per frame).
struct WaitUntil {
    std::function<bool()> predicate;
};
/// Waits while the predicate is true (checked once per frame).
struct WaitWhile {
    std::function<bool()> predicate;
};
/// Waits for the next frame.
struct NextFrame {};

/// What a suspended routine waits for.
struct RoutineWait {
    enum class Kind { None, Frame, Scaled, Real, Until, While };
    Kind kind = Kind::None;
    double until = 0.0;
    std::int64_t frame = 0;
    std::function<bool()> predicate;

    /// True when the routine may resume now.
    bool Ready() const;
};

class [[nodiscard]] Routine {
  public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct WaitAwaiter {
        bool await_ready() const noexcept { return false; }
        void await_suspend(std::coroutine_handle<>) const noexcept {}
        void await_resume() const noexcept {}
    };

    struct ChildAwaiter {
        Handle child;
        promise_type* parent;
        bool await_ready() const noexcept { return !child || child.done(); }
        bool await_suspend(std::coroutine_handle<>) noexcept;
        void await_resume() noexcept;
    };

    struct promise_type {
        RoutineWait wait;
        Handle child;

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept;

        WaitAwaiter await_transform(WaitForSeconds w);
        WaitAwaiter await_transform(WaitForSecondsRealtime w);
        WaitAwaiter await_transform(WaitUntil w);
        WaitAwaiter await_transform(WaitWhile w);
        WaitAwaiter await_transform(NextFrame);
        ChildAwaiter await_transform(Routine&& sub);
    };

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

    /// Hands the coroutine frame over to the caller, who must destroy it.
    Handle Release() { return std::exchange(handle_, {}); }
    explicit operator bool() const { return static_cast<bool>(handle_); }

    /// Destroys a routine frame and every sub-routine it is waiting on.
    static void DestroyChain(Handle h);
    /// Resumes the innermost ready part of a chain; returns true when the whole chain is done.
    static bool Advance(Handle root);

  private:
    void Reset() {
        if (handle_)
            DestroyChain(std::exchange(handle_, {}));
    }
    Handle handle_;
};

/// A started routine, to stop it later. Empty when the routine finished at once.
struct Coroutine {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
};

}  // namespace platform
