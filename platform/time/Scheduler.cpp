/*
 * Keeps started coroutines and delayed calls in two lists and moves them on once per Tick,
 * routines first, then calls. User code runs in the middle of these walks and may start, stop or
 * cancel entries, so removal has two phases: entries are flagged first, and Compact erases them
 * once no tick or routine is in progress. running_ holds the ids on the call stack, so that a
 * coroutine frame is not destroyed while it executes. owners_ counts list entries per owner, which
 * lets ForgetOwner return early.
 */
#include "platform/time/Scheduler.h"

#include <algorithm>

#include "platform/time/Time.h"

namespace platform {

Scheduler::~Scheduler() {
    for (auto& e : routines_)
        if (e.root)
            Routine::DestroyChain(e.root);
}

Coroutine Scheduler::Start(const void* owner, Routine routine) {
    // From here the entry owns the coroutine frame, which must be freed through DestroyChain.
    Routine::Handle h = routine.Release();
    if (!h)
        return {};
    const std::uint64_t id = nextId_++;
    // Registered before the first resume, so the routine can already be stopped through its owner
    // while it runs up to its first wait.
    routines_.push_back({id, owner, h});
    ++owners_[owner];
    running_.push_back(id);
    const bool done = Routine::Advance(h);
    running_.pop_back();
    // The vector may have grown while the routine ran; find the entry again.
    auto it = std::find_if(routines_.begin(), routines_.end(),
                           [&](const Entry& e) { return e.id == id; });
    if (done || it->stopped) {
        Routine::DestroyChain(h);
        it->root = {};
        it->stopped = true;
        if (!ticking_ && running_.empty())
            Compact();
        // A routine stopped during this first run but not finished still yields its id, and
        // IsRunning reports false for it.
        return done ? Coroutine{} : Coroutine{id};
    }
    return Coroutine{id};
}

void Scheduler::Stop(Coroutine c) {
    if (!c)
        return;
    for (auto& e : routines_) {
        if (e.id != c.id || e.stopped)
            continue;
        e.stopped = true;
        // An executing routine is only flagged here. Start or Tick destroys its frame after
        // Advance returns, because freeing it now would pull the frame from under running code.
        if (!IsExecuting(e.id) && e.root) {
            Routine::DestroyChain(e.root);
            e.root = {};
        }
    }
    if (!ticking_ && running_.empty())
        Compact();
}

void Scheduler::StopAll(const void* owner) {
    bool any = false;
    for (auto& e : routines_) {
        if (e.owner != owner || e.stopped)
            continue;
        e.stopped = true;
        any = true;
        if (!IsExecuting(e.id) && e.root) {
            Routine::DestroyChain(e.root);
            e.root = {};
        }
    }
    if (any && !ticking_ && running_.empty())
        Compact();
}

bool Scheduler::IsRunning(Coroutine c) const {
    for (auto& e : routines_)
        if (e.id == c.id)
            return !e.stopped;
    return false;
}

std::size_t Scheduler::RunningCount(const void* owner) const {
    return static_cast<std::size_t>(std::count_if(routines_.begin(), routines_.end(), [&](auto& e) {
        return e.owner == owner && !e.stopped;
    }));
}

void Scheduler::Invoke(const void* owner, std::string name, std::function<void()> fn,
                       float delaySeconds, float repeatSeconds) {
    ++owners_[owner];
    // The stored frame number keeps even a zero delay from firing at once: a call made in frame 10
    // runs in frame 11 at the earliest. A negative delay counts as 0.
    calls_.push_back({owner, std::move(name), std::move(fn),
                      Time::timeAsDouble() + std::max(0.0f, delaySeconds), repeatSeconds,
                      Time::frameCount()});
}

void Scheduler::CancelInvoke(const void* owner, const std::string& name) {
    // Only flags the entries, so a cancel from inside a running call does not shift the indices
    // Tick is using.
    for (auto& c : calls_)
        if (c.owner == owner && c.name == name)
            c.cancelled = true;
}

void Scheduler::CancelInvokes(const void* owner) {
    for (auto& c : calls_)
        if (c.owner == owner)
            c.cancelled = true;
}

bool Scheduler::IsInvoking(const void* owner, const std::string& name) const {
    return std::any_of(calls_.begin(), calls_.end(), [&](const Call& c) {
        return c.owner == owner && c.name == name && !c.cancelled;
    });
}

void Scheduler::ForgetOwner(const void* owner) {
    // Called for every component that goes away; most never scheduled anything.
    if (!owners_.contains(owner))
        return;
    StopAll(owner);
    CancelInvokes(owner);
}

void Scheduler::Tick() {
    ticking_ = true;
    // Routines started during this tick are not resumed by it (their waits need a new frame).
    const std::size_t routineCount = routines_.size();
    // Walks by index because a routine may start others and reallocate the vector. Nothing is
    // erased while ticking_ is set, so i keeps naming the same entry.
    for (std::size_t i = 0; i < routineCount; ++i) {
        if (routines_[i].stopped || !routines_[i].root)
            continue;
        const std::uint64_t id = routines_[i].id;
        Routine::Handle h = routines_[i].root;
        running_.push_back(id);
        const bool done = Routine::Advance(h);
        running_.pop_back();
        Entry& e = routines_[i];  // the vector may have grown
        if (done || e.stopped) {
            Routine::DestroyChain(h);
            e.root = {};
            e.stopped = true;
        }
    }

    const double now = Time::timeAsDouble();
    const std::int64_t frame = Time::frameCount();
    const std::size_t callCount = calls_.size();
    for (std::size_t i = 0; i < callCount; ++i) {
        if (calls_[i].cancelled || calls_[i].at > now || calls_[i].frame >= frame)
            continue;
        // Copied because fn may call Invoke, which can reallocate calls_ and move the stored
        // function during its own call.
        std::function<void()> fn = calls_[i].fn;
        if (calls_[i].repeat > 0.0f) {
            // Counts on from the due time, not from now, so late frames cause no drift. With at
            // 1.0, repeat 0.1 and now 1.35 it runs once and is next due at 1.1, so missed runs
            // catch up one per tick.
            calls_[i].at += calls_[i].repeat;
        } else {
            calls_[i].cancelled = true;
        }
        fn();
    }
    ticking_ = false;
    Compact();
}

bool Scheduler::IsExecuting(std::uint64_t id) const {
    return std::find(running_.begin(), running_.end(), id) != running_.end();
}

void Scheduler::Compact() {
    const auto forget = [this](const void* owner) {
        auto it = owners_.find(owner);
        // Gives back the one count that Start or Invoke added for this entry.
        if (it != owners_.end() && --it->second == 0)
            owners_.erase(it);
    };
    std::erase_if(routines_, [&](const Entry& e) {
        const bool gone = e.stopped && !e.root;
        if (gone)
            forget(e.owner);
        return gone;
    });
    std::erase_if(calls_, [&](const Call& c) {
        if (c.cancelled)
            forget(c.owner);
        return c.cancelled;
    });
}

}  // namespace platform
