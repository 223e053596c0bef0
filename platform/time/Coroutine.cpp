/*
 * Runs coroutines that pause on frame, time or predicate waits and can await one another. A
 * co_await on a wait stores it in the promise, and Advance resumes the routine once that wait is
 * ready. An awaited sub-routine hangs from its caller's promise as child, and Advance resumes only
 * the innermost routine of that chain.
 */
#include "platform/time/Coroutine.h"

#include <cstdio>
#include <exception>

#include "platform/base/Log.h"
#include "platform/time/Time.h"

namespace platform {

bool RoutineWait::Ready() const {
    // Even a satisfied wait holds until a later frame: zero seconds awaited in frame 10 is first
    // ready in frame 11.
    if (Time::frameCount() <= frame && kind != Kind::None)
        return false;
    switch (kind) {
        case Kind::None:
        case Kind::Frame:
            return true;
        case Kind::Scaled:
            return Time::timeAsDouble() >= until;
        case Kind::Real:
            return Time::unscaledTimeAsDouble() >= until;
        case Kind::Until:
            // An empty predicate counts as ready, so it cannot block the routine.
            return !predicate || predicate();
        case Kind::While:
            return !predicate || !predicate();
    }
    return true;
}

void Routine::promise_type::unhandled_exception() noexcept {
    try {
        throw;
    } catch (const std::exception& e) {
        Log::ErrorF("routine stopped by an exception: {}", e.what());
    } catch (...) {
        Log::Error("routine stopped by an unknown exception");
    }
    std::terminate();
}

Routine::WaitAwaiter Routine::promise_type::await_transform(WaitForSeconds w) {
    // The deadline is absolute: 1.5 seconds awaited at time 5.0 gives 6.5.
    wait = {RoutineWait::Kind::Scaled, Time::timeAsDouble() + w.seconds, Time::frameCount(), {}};
    return {};
}

Routine::WaitAwaiter Routine::promise_type::await_transform(WaitForSecondsRealtime w) {
    wait = {
        RoutineWait::Kind::Real, Time::unscaledTimeAsDouble() + w.seconds, Time::frameCount(), {}};
    return {};
}

Routine::WaitAwaiter Routine::promise_type::await_transform(WaitUntil w) {
    wait = {RoutineWait::Kind::Until, 0.0, Time::frameCount(), std::move(w.predicate)};
    return {};
}

Routine::WaitAwaiter Routine::promise_type::await_transform(WaitWhile w) {
    wait = {RoutineWait::Kind::While, 0.0, Time::frameCount(), std::move(w.predicate)};
    return {};
}

Routine::WaitAwaiter Routine::promise_type::await_transform(NextFrame) {
    wait = {RoutineWait::Kind::Frame, 0.0, Time::frameCount(), {}};
    return {};
}

Routine::ChildAwaiter Routine::promise_type::await_transform(Routine&& sub) {
    return ChildAwaiter{sub.Release(), this};
}

bool Routine::ChildAwaiter::await_suspend(std::coroutine_handle<>) noexcept {
    // The sub-routine runs at once until its first wait, like a routine that is started.
    parent->wait = {};
    child.resume();
    // A child that finishes without waiting is destroyed here, and returning false lets the parent
    // run on without suspending.
    if (child.done()) {
        DestroyChain(child);
        child = {};
        return false;
    }
    parent->child = child;
    child = {};
    return true;
}

void Routine::ChildAwaiter::await_resume() noexcept {
    if (child) {
        DestroyChain(child);
        child = {};
    }
}

void Routine::DestroyChain(Handle h) {
    while (h) {
        // The link lives in the promise, which dies with its frame, so it is read before destroy.
        Handle next = h.promise().child;
        h.promise().child = {};
        h.destroy();
        h = next;
    }
}

// Returns true once root itself has finished; its frame is not destroyed here.
bool Routine::Advance(Handle root) {
    for (;;) {
        // Find the innermost routine of the chain and its caller.
        Handle parent{};
        Handle h = root;
        while (h.promise().child) {
            parent = h;
            h = h.promise().child;
        }
        if (!h.promise().wait.Ready())
            return false;
        h.promise().wait = {};
        h.resume();
        if (!h.done())
            return false;
        if (!parent)
            return true;
        // A finished sub-routine hands control back to its caller in the same frame.
        parent.promise().child = {};
        // The parent's wait was emptied when it awaited this child, so the next pass can resume it
        // at once.
        h.destroy();
    }
}

}  // namespace platform
