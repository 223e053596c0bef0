#pragma once
// Resumes routines and runs scheduled calls by name, once per frame after Update. Owned by the
// engine; components reach it through StartCoroutine and Invoke.

#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/time/Coroutine.h"

namespace platform {

class Scheduler final {
  public:
    Scheduler() = default;
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    /// Runs the routine at once until its first wait, then keeps it until it ends or is stopped.
    Coroutine Start(const void* owner, Routine routine);
    /// Stops one routine. Safe from inside that routine (it is destroyed once it suspends).
    void Stop(Coroutine c);
    void StopAll(const void* owner);
    bool IsRunning(Coroutine c) const;
    std::size_t RunningCount(const void* owner) const;

    /// Calls `fn` after `delaySeconds` of scaled time, then every `repeatSeconds` if positive.
    void Invoke(const void* owner, std::string name, std::function<void()> fn, float delaySeconds,
                float repeatSeconds = -1.0f);
    void CancelInvoke(const void* owner, const std::string& name);
    void CancelInvokes(const void* owner);
    bool IsInvoking(const void* owner, const std::string& name) const;

    /// Everything owned by `owner`: routines and scheduled calls.
    void ForgetOwner(const void* owner);

    /// Resumes every routine whose wait is over and runs the calls that are due.
    void Tick();

    std::size_t RoutineCount() const { return routines_.size(); }

  private:
    struct Entry {
        std::uint64_t id;
        const void* owner;
        Routine::Handle root;
        bool stopped = false;
    };
    struct Call {
        const void* owner;
        std::string name;
        std::function<void()> fn;
        double at;
        float repeat;
        std::int64_t frame;
        bool cancelled = false;
    };

    void Compact();

    std::vector<Entry> routines_;
    std::vector<Call> calls_;
    // How many routines and calls each owner has in the lists (until compacted away).
    std::unordered_map<const void*, std::uint32_t> owners_;
    std::uint64_t nextId_ = 1;
    bool IsExecuting(std::uint64_t id) const;

    std::vector<std::uint64_t> running_;  // routines on the call stack right now
    bool ticking_ = false;
};

}  // namespace platform
