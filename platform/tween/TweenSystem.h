#pragma once
// The engine system that owns every tween and advances them in the LateFrame phase, after
// LateUpdate and before destroyed objects are removed. Game code uses the Tween and Sequence
// handles; this header is for the engine and for tests that need to look inside.
//
// Records live in a pool (a deque, so a record never moves while a callback runs) and are
// reused once the frame that killed them is over. A handle is a slot and a process-wide serial
// number: a reused slot has a new serial, so old handles read as inactive and never reach the
// new tween. Killing only marks a record; the pool recycles it at the next Advance, outside any
// callback.

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/scene/Engine.h"
#include "platform/tween/Tween.h"

namespace platform {

/// One per engine, made on first use; main thread only.
class TweenSystem final : public EngineSystem {
  public:
    /// No record (a top-level record's parent).
    static constexpr std::uint32_t NONE = 0xffffffffu;

    /// A value tween, a sequence, or a callback inside a sequence.
    enum class Kind : std::uint8_t { Tweener, Sequence, Callback };
    using Motion = tween_detail::Motion;

    /// Everything about one tween: its settings, its state, its target and its value.
    struct Record {
        std::uint64_t id = 0;  // 0 while the slot is free
        std::uint32_t index = 0;
        std::uint32_t parent = NONE;  // the sequence holding it
        std::uint32_t stamp = 0;      // bumped by every outside jump, to stop stale updates
        Kind kind = Kind::Tweener;

        // Settings.
        Ease ease = Ease::OutQuad;
        float overshoot = Easing::DEFAULT_OVERSHOOT;
        float period = 0.0f;
        LoopType loopType = LoopType::Restart;
        int loops = 1;  // -1: endless
        float delay = 0.0f;
        float duration = 0.0f;
        bool ignoreTimeScale = false;
        bool autoKill = true;
        bool relative = false;

        // State.
        bool active = false;
        bool playing = true;
        bool started = false;
        bool complete = false;
        bool delayDone = false;
        bool relativeDone = false;
        bool fixedStart = false;  // start value given (from tweens, virtual values)
        bool completing = false;  // inside Complete, whose callbacks may ask for it again
        float delayElapsed = 0.0f;
        double elapsed = 0.0;  // since the delay ended, over all loops
        int completedLoops = 0;

        // Target.
        const void* targetId = nullptr;
        std::shared_ptr<Lifeline> life;
        const GameObject* targetObject = nullptr;
        const Component* targetComponent = nullptr;

        // Value.
        tween_detail::ValueKind valueKind = tween_detail::ValueKind::None;
        tween_detail::Apply apply = tween_detail::Apply::Absolute;
        Motion motion = Motion::Ease;
        glm::vec4 start{0.0f}, end{0.0f}, change{0.0f}, applied{0.0f};
        tween_detail::Getter get;
        tween_detail::Setter set;
        std::vector<glm::vec3> path;  // shake waypoints, from 0 back to 0
        float vibrato = 10.0f;
        float elasticity = 1.0f;

        std::function<void()> onStart, onUpdate, onStepComplete, onComplete, onKill;

        // Sequence: children sorted by start time; the timeline's last position in this loop.
        std::vector<std::uint32_t> children;
        float seqStart = 0.0f;  // where this record sits in its parent
        float lastInsert = 0.0f;
        double local = -1.0;
        int loopIndex = 0;
    };

    TweenSystem();
    ~TweenSystem() override;

    /// The current engine's tween system, or nullptr when no tween has been made yet.
    static TweenSystem* Live() { return live_; }
    /// The current engine's tween system, made on first use.
    static TweenSystem& Get();

    /// Advances the tweens by the frame's scaled and real times.
    void LateFrame() override;
    /// Advances every playing tween by these amounts (LateFrame passes the frame's times).
    void Advance(float scaledSeconds, float unscaledSeconds);

    /// The defaults applied to each tween as it is made (Tween::Init).
    TweenSettings settings;
    /// Tweens advance by a smoothed frame time (Tween::SetSmoothFrameTime).
    bool smoothFrameTime = false;

    /// Records in use (running, finished but kept, or nested).
    std::size_t LiveRecordCount() const { return records_.size() - free_.size(); }
    /// Records in the pool, free ones included.
    std::size_t PoolSize() const { return records_.size(); }

    // Used by the handles.
    /// A fresh record with a new serial, from the free list or the end of the pool.
    Record& Allocate(Kind kind);
    /// The record of a handle, or nullptr when its serial no longer matches (killed, reused).
    Record* Find(std::uint32_t index, std::uint64_t id);
    const Record* Find(std::uint32_t index, std::uint64_t id) const;
    /// The record in a slot, whatever its serial.
    Record& At(std::uint32_t index) { return records_[index]; }
    /// Kills a live top-level record (completing it first if asked) and runs its OnKill.
    void Kill(Record& r, bool complete);
    /// Jumps a live top-level record to its end and runs its callbacks; endless ones are left.
    void Complete(Record& r);
    /// Rewinds a live top-level record and plays it again, waiting its delay if asked.
    void Restart(Record& r, bool includeDelay);
    /// Puts a live top-level record back to its start values, paused.
    void Rewind(Record& r);
    /// Places a live top-level record in a sequence that has not yet played, at `at` seconds;
    /// false (and an assert) otherwise. An endless child is given one loop.
    bool AddToSequence(Record& seq, Record& child, float at);
    /// Makes a value tween that has not started run from `startValue` (each component, or
    /// its first one for all with `broadcast`), or from its end value back with `useEnd`, and
    /// sets that start value at once.
    void ApplyFrom(Record& r, const glm::vec4& startValue, bool broadcast, bool useEnd);
    /// Sets what the record's tweens are found by (Kill, PlayingCount); null for nothing.
    void SetTargetId(Record& r, const void* target);
    /// Runs `fn` for every top-level tween of `target` (all when target is null); returns the
    /// number visited. Tweens made by `fn` are not visited.
    int ForEachRoot(const void* target, bool all, const std::function<void(Record&)>& fn);

    /// Top-level tweens of `target` (all when `all`) that are playing and whose target lives.
    int PlayingCount(const void* target, bool all) const;
    /// Moves everything in a sequence later by `seconds`.
    void ShiftSequence(Record& seq, float seconds);

    /// Seconds a record occupies in its parent's timeline (delay and loops included).
    static double Span(const Record& r);

  private:
    struct Guard;
    /// A record of a target, by serial.
    struct Keyed {
        std::uint64_t id;
        std::uint32_t index;
    };

    bool TargetDead(const Record& r) const;
    void Startup(Record& r);
    void Position(const Record& r, double elapsed, int& done, double& pos, bool& atEnd) const;
    void ApplyValue(Record& r, float t, int loopIndex);
    bool Goto(Record& r, double elapsed, bool fire, const Guard& g);
    bool GotoTweener(Record& r, double elapsed, bool fire, const Guard& g);
    bool GotoSequence(Record& s, double elapsed, bool fire, const Guard& g);
    bool MoveChildren(Record& s, double from, double to, bool fire, const Guard& g);
    void RewindChildren(Record& s);
    void MarkDead(Record& r);
    void Recycle(Record& r);
    void Compact();
    void Unindex(const Record& r);

    static inline TweenSystem* live_ = nullptr;
    static inline std::uint64_t nextId_ = 1;  // across engines, so old handles never match

    std::deque<Record> records_;
    std::vector<std::uint32_t> free_;
    std::vector<std::uint32_t> roots_;  // top-level records in creation order
    // The allocated records of each target, in order of serial (which is roots_'s order), so
    // that killing a target's tweens does not walk every tween. An emptied list is kept for the
    // target's next tweens until Compact finds many of them.
    std::unordered_map<const void*, std::vector<Keyed>> byTarget_;
    int depth_ = 0;  // > 0 while tweens run code (no recycling then)
    bool needsCompact_ = false;
    float smoothedUnscaled_ = -1.0f;
};

}  // namespace platform
