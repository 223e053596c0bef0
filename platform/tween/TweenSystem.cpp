// How a tween moves. Everything is a jump: Goto(record, elapsed) puts a tween at a point of its
// timeline (seconds since its delay ended, over all loops), sets the value there and runs the
// callbacks it crossed. A frame jumps every top-level tween forward by its delta time; a
// sequence jumps its children to their own local times, forward in start order, backward in
// reverse order (a restarting loop rewinds them, so the earliest start value wins).
//
// Callbacks may do anything to any tween. Each jump carries a guard: the top-level record, its
// serial and its stamp. Kill, Complete, Restart and Rewind bump the stamp, so a jump that ran a
// callback which moved or killed its own tween sees the guard fail and stops at once.

#include "platform/tween/TweenSystem.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <limits>

#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/time/Time.h"

namespace platform {

using tween_detail::Apply;
using tween_detail::ValueKind;

// Binds a whole jump to the top-level record, even while its children are moving. The serial
// catches a slot that has been given to another tween, `active` catches a kill, and the stamp
// catches a jump made from outside.
struct TweenSystem::Guard {
    Record* root;
    std::uint64_t id;
    std::uint32_t stamp;
    bool Valid() const { return root->id == id && root->active && root->stamp == stamp; }
};

namespace {

// Runs a callback from a copy, so that it may replace or clear itself while it runs.
bool Call(const std::function<void()>& fn) {
    // The result says whether code ran, so callers test their guard only after a callback that
    // could have changed something.
    if (!fn)
        return false;
    auto copy = fn;
    copy();
    return true;
}

// Walks the waypoints at an even rate per segment. With 5 points and e = 0.6, f is 2.4, so the
// offset lies 40% of the way from path[2] to path[3].
glm::vec3 ShakeOffset(const std::vector<glm::vec3>& path, float e) {
    if (path.size() < 2)
        return glm::vec3{0.0f};
    const float segments = static_cast<float>(path.size() - 1);
    const float f = std::clamp(e, 0.0f, 1.0f) * segments;
    // Capping the index keeps path[i + 1] in range at e = 1: with 5 points f is 4, i becomes 3 and
    // u becomes 1, which is exactly the last waypoint.
    const std::size_t i = std::min(static_cast<std::size_t>(f), path.size() - 2);
    const float u = f - static_cast<float>(i);
    return path[i] + (path[i + 1] - path[i]) * u;
}

// Punches swing forward, back past the start (scaled by the elasticity) and settle, `vibrato`
// swings in all, shrinking linearly to nothing at the end.
float PunchCurve(float e, float vibrato, float elasticity) {
    constexpr float PI = 3.14159265358979323846f;
    e = std::clamp(e, 0.0f, 1.0f);
    // With vibrato 10, e = 0.05 gives a sine of 1 and a result of 0.95; e = 0.15 gives -1, so the
    // result is -0.85 times the elasticity.
    const float s = std::sin(PI * vibrato * e);
    return (s >= 0.0f ? s : s * elasticity) * (1.0f - e);
}

}  // namespace

TweenSystem::TweenSystem() {
    live_ = this;
}

// A newer system may have taken over `live_` since this one was made, so it is cleared only if it
// still points here.
TweenSystem::~TweenSystem() {
    if (live_ == this)
        live_ = nullptr;
}

TweenSystem& TweenSystem::Get() {
    if (live_)
        return *live_;
    return Engine::Current().System<TweenSystem>();
}

// Every record begins as a top-level one in `roots_`. AddToSequence later gives it a parent, and
// Compact then drops it from that list.
TweenSystem::Record& TweenSystem::Allocate(Kind kind) {
    std::uint32_t index;
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        index = static_cast<std::uint32_t>(records_.size());
        // Growing a deque at its end leaves references to existing records valid, so a callback
        // may make tweens while a jump still holds a Record&.
        records_.emplace_back();
    }
    Record& r = records_[index];
    r.id = nextId_++;
    r.index = index;
    r.kind = kind;
    r.active = true;
    // A sequence's ease warps the clock of all its children, so it starts out linear instead of
    // taking the default meant for values.
    r.ease = kind == Kind::Sequence ? Ease::Linear : settings.defaultEase;
    r.overshoot = settings.defaultOvershoot;
    r.autoKill = settings.defaultAutoKill;
    r.loopType = settings.defaultLoopType;
    roots_.push_back(index);
    return r;
}

// Serial 0 is refused because free slots carry it. A killed record keeps its serial until it is
// recycled, so the result can be inactive and callers must check `active`.
TweenSystem::Record* TweenSystem::Find(std::uint32_t index, std::uint64_t id) {
    if (id == 0 || index >= records_.size() || records_[index].id != id)
        return nullptr;
    return &records_[index];
}

const TweenSystem::Record* TweenSystem::Find(std::uint32_t index, std::uint64_t id) const {
    if (id == 0 || index >= records_.size() || records_[index].id != id)
        return nullptr;
    return &records_[index];
}

double TweenSystem::Span(const Record& r) {
    return r.delay + static_cast<double>(r.duration) * std::max(1, r.loops);
}

bool TweenSystem::TargetDead(const Record& r) const {
    if (!r.life)
        return false;
    // The lifeline is asked first, and the raw object and component pointers are followed only
    // while it still has a target.
    if (!r.life->target)
        return true;
    return (r.targetObject && r.targetObject->IsDestroyed()) ||
           (r.targetComponent && r.targetComponent->IsDestroyed());
}

// Runs on the first jump rather than at creation, so the start value is what the property holds
// once the delay is over. `started` survives a rewind, so later plays reuse the same start and
// end.
void TweenSystem::Startup(Record& r) {
    if (r.kind != Kind::Tweener)
        return;
    // An additive tween works in offsets from zero and never reads the property; `applied`
    // remembers how much of the offset has been handed out.
    if (r.apply == Apply::Additive) {
        r.start = glm::vec4{0.0f};
        r.applied = glm::vec4{0.0f};
    } else if (!r.fixedStart && r.get) {
        r.start = r.get();
    }
    // Turns a relative end into an absolute one, once. Shake and punch are left out because they
    // do not travel to an end value: a punch reads `end` as the size of its swing.
    if (r.relative && !r.relativeDone && r.motion == Motion::Ease) {
        if (r.valueKind == ValueKind::Quat) {
            using tween_detail::Pack;
            using tween_detail::Unpack;
            r.end = Pack(Unpack<glm::quat>(r.start) * Unpack<glm::quat>(r.end));
        } else {
            r.end = r.start + r.end;
        }
    }
    r.relativeDone = true;
    r.change = r.end - r.start;
}

// Splits elapsed time into finished loops and a place in the current one. With a duration of 2 and
// 3 loops, 5 seconds gives done = 2 and pos = 1, while 6 seconds gives done = 3, pos = 2 and
// atEnd.
void TweenSystem::Position(const Record& r, double elapsed, int& done, double& pos,
                           bool& atEnd) const {
    const double d = r.duration;
    if (r.loops >= 0 && (d <= 0.0 || elapsed >= d * r.loops)) {
        done = r.loops;
        pos = d;
        atEnd = true;
        return;
    }
    // Only an endless record of zero length gets here. It has no loops to count, and leaving now
    // avoids the division by zero below.
    if (d <= 0.0) {
        done = 0;
        pos = 0.0;
        atEnd = false;
        return;
    }
    done = static_cast<int>(std::floor(elapsed / d));
    pos = elapsed - done * d;
    atEnd = false;
}

void TweenSystem::ApplyValue(Record& r, float t, int loopIndex) {
    if (r.valueKind == ValueKind::None || !r.set)
        return;
    // Odd yoyo loops flip the time before easing, so the way back retraces the same values: t =
    // 0.25 in loop 1 is eased as 0.75.
    const bool back = r.loopType == LoopType::Yoyo && (loopIndex & 1);
    const float tt = back ? 1.0f - t : t;
    const float e =
        r.ease == Ease::Linear ? tt : Easing::Evaluate(r.ease, tt, r.overshoot, r.period);
    glm::vec4 v;
    switch (r.motion) {
        case Motion::Ease:
            if (r.valueKind == ValueKind::Quat) {
                using tween_detail::Pack;
                using tween_detail::Unpack;
                v = Pack(glm::slerp(Unpack<glm::quat>(r.start), Unpack<glm::quat>(r.end), e));
            } else {
                v = r.start + r.change * e;
                // Each finished loop shifts the range by one full change. From 0 with a change of
                // 10, halfway through loop 2 gives 5 + 20 = 25.
                if (r.loopType == LoopType::Incremental)
                    v += r.change * static_cast<float>(loopIndex);
            }
            break;
        case Motion::Shake:
            v = r.start + glm::vec4(ShakeOffset(r.path, e), 0.0f);
            break;
        case Motion::Punch:
            v = r.start + r.end * PunchCurve(e, r.vibrato, r.elasticity);
            break;
    }
    // The setter receives only the difference from the last offset, so additive tweens can share a
    // property. Going from an applied 3 to 5 sends 2, and a rewind to 0 then sends -5.
    if (r.apply == Apply::Additive) {
        const glm::vec4 delta = v - r.applied;
        r.applied = v;
        r.set(delta);
    } else {
        r.set(v);
    }
}

bool TweenSystem::Goto(Record& r, double elapsed, bool fire, const Guard& g) {
    switch (r.kind) {
        case Kind::Tweener:
            return GotoTweener(r, elapsed, fire, g);
        case Kind::Sequence:
            return GotoSequence(r, elapsed, fire, g);
        // MoveChildren fires callback records itself when their time is crossed, so they have no
        // timeline to jump on.
        case Kind::Callback:
            return true;
    }
    return true;
}

// Returns false once a callback has invalidated the guard; the caller must then leave the record's
// state alone, since another jump or a kill has already set it.
bool TweenSystem::GotoTweener(Record& r, double elapsed, bool fire, const Guard& g) {
    if (!r.started) {
        Startup(r);
        // Set before onStart runs, so a jump made by that callback does not capture the start
        // value again.
        r.started = true;
        if (fire && Call(r.onStart) && !g.Valid())
            return false;
    }
    int done;
    double pos;
    bool atEnd;
    Position(r, elapsed, done, pos, atEnd);
    const int before = r.completedLoops;
    r.elapsed = elapsed;
    r.completedLoops = done;
    // At the end `done` is one past the last loop, so the last loop's own index decides the yoyo
    // direction and the incremental shift. The max covers a loop count of 0.
    const int loopIndex = atEnd ? std::max(0, r.loops - 1) : done;
    // The value is in place before the update, step and complete callbacks run, so they see the
    // new state. A zero duration is treated as t = 1.
    ApplyValue(r, r.duration > 0.0f ? static_cast<float>(pos / r.duration) : 1.0f, loopIndex);
    if (fire) {
        if (r.onUpdate) {
            r.onUpdate();
            if (!g.Valid())
                return false;
        }
        // One call for each loop boundary crossed in this jump: going from 1 finished loop to 3
        // makes two calls, and a backward jump makes none.
        for (int k = before; k < done && r.onStepComplete; ++k)
            if (Call(r.onStepComplete) && !g.Valid())
                return false;
    }
    if (!atEnd) {
        r.complete = false;
        return true;
    }
    // The flag is set before the callback and makes onComplete fire once per arrival at the end;
    // moving back off the end arms it again.
    if (!r.complete) {
        r.complete = true;
        if (fire && Call(r.onComplete) && !g.Valid())
            return false;
    }
    return true;
}

// Turns the sequence's elapsed time into a position on the children's shared timeline and sweeps
// them from `local` to it. `local` and `loopIndex` record where the children really stand, so they
// change only along with them.
bool TweenSystem::GotoSequence(Record& s, double elapsed, bool fire, const Guard& g) {
    if (!s.started) {
        s.started = true;
        if (fire && Call(s.onStart) && !g.Valid())
            return false;
    }
    int done;
    double pos;
    bool atEnd;
    Position(s, elapsed, done, pos, atEnd);
    const int before = s.completedLoops;
    s.elapsed = elapsed;
    s.completedLoops = done;
    const int loopIndex = atEnd ? std::max(0, s.loops - 1) : done;

    const double d = s.duration;
    // Maps a loop and a position in it to child time. With a yoyo duration of 4, position 1 of
    // loop 1 is child time 3. Eased progress is clamped, so an overshooting ease cannot leave the
    // timeline.
    auto localTime = [&](int loop, double p) {
        if (s.loopType == LoopType::Yoyo && (loop & 1))
            p = d - p;
        if (s.ease == Ease::Linear || d <= 0.0)
            return p;
        const float t = static_cast<float>(p / d);
        return std::clamp(Easing::Evaluate(s.ease, t, s.overshoot, s.period), 0.0f, 1.0f) * d;
    };

    if (loopIndex < s.loopIndex) {  // sent back to an earlier loop: start over
        RewindChildren(s);
        s.loopIndex = 0;
    }
    if (loopIndex > s.loopIndex) {
        // Finish the loop we were in, then begin the new one where it starts.
        const double loopEnd = localTime(s.loopIndex, d);
        if (!MoveChildren(s, s.local, loopEnd, fire, g))
            return false;
        s.local = loopEnd;
        if (fire)
            for (int k = before; k < done && s.onStepComplete; ++k)
                if (Call(s.onStepComplete) && !g.Valid())
                    return false;
        if (s.loopType == LoopType::Yoyo) {
            // A yoyo turns round where it stands, so the children are not rewound; under linear
            // ease an odd loop begins at the full duration and runs down to 0.
            s.local = localTime(loopIndex, 0.0);
        } else {
            RewindChildren(s);
        }
        s.loopIndex = loopIndex;
    }
    const double target = localTime(loopIndex, pos);
    // If this fails, `local` is left as it is, because the callback that broke the guard may have
    // rewound the sequence and set it anew.
    if (!MoveChildren(s, s.local, target, fire, g))
        return false;
    s.local = target;
    if (fire && s.onUpdate) {
        s.onUpdate();
        if (!g.Valid())
            return false;
    }
    if (!atEnd) {
        s.complete = false;
        return true;
    }
    if (!s.complete) {
        s.complete = true;
        if (fire && Call(s.onComplete) && !g.Valid())
            return false;
    }
    return true;
}

// Sweeps the children across the stretch between two timeline positions, passing the root's guard
// down so that one callback can stop every level of nesting.
bool TweenSystem::MoveChildren(Record& s, double from, double to, bool fire, const Guard& g) {
    if (to == from)
        return true;
    // The child list is fixed once the sequence plays, so indices stay valid through callbacks.
    const std::size_t n = s.children.size();
    if (to > from) {
        for (std::size_t i = 0; i < n; ++i) {
            Record& c = records_[s.children[i]];
            if (c.kind == Kind::Callback) {
                // The start of the stretch is excluded and its end included, so neighbouring steps
                // fire a callback once: one at 1.0 fires on 0.9 to 1.0 and not again on 1.0 to
                // 1.1.
                if (from < c.seqStart && c.seqStart <= to && fire && Call(c.onComplete) &&
                    !g.Valid())
                    return false;
                continue;
            }
            const double begin = static_cast<double>(c.seqStart) + c.delay;
            const double span = Span(c) - c.delay;
            // A child already passed is skipped only if it is complete, so one that has not
            // reached its end still gets there.
            if (to < begin || (from >= begin + span && c.complete))
                continue;
            // One dead target ends the whole tree, not just this child. MarkDead does not run
            // onKill.
            if (TargetDead(c)) {
                MarkDead(*g.root);
                return false;
            }
            // A child with seqStart 1, delay 0.5 and duration 2 runs from 1.5 to 3.5. Time 3 puts
            // it at 1.5 seconds; time 4 is capped at 2, so a large step still lands it exactly on
            // its end.
            if (!Goto(c, std::min(to - begin, span), fire, g))
                return false;
        }
        return true;
    }
    for (std::size_t i = n; i-- > 0;) {
        Record& c = records_[s.children[i]];
        if (c.kind == Kind::Callback) {
            // A callback at the starting point is left out: a yoyo that turned round there has
            // just fired it on the way forward.
            if (to < c.seqStart && c.seqStart < from && fire && Call(c.onComplete) && !g.Valid())
                return false;
            continue;
        }
        const double begin = static_cast<double>(c.seqStart) + c.delay;
        const double span = Span(c) - c.delay;
        // A child that begins at or after the starting point, or never started, has changed
        // nothing that needs undoing.
        if (from <= begin || !c.started)
            continue;
        if (TargetDead(c)) {
            MarkDead(*g.root);
            return false;
        }
        // Stepping back past a child's beginning clamps to 0, which restores its start value
        // instead of leaving it at the last step's.
        if (!Goto(c, std::clamp(to - begin, 0.0, span), fire, g))
            return false;
    }
    return true;
}

// Silently returns started children to their start, last one first, so that where several drive
// one property the earliest one's start value is written last.
void TweenSystem::RewindChildren(Record& s) {
    for (std::size_t i = s.children.size(); i-- > 0;) {
        Record& c = records_[s.children[i]];
        if (!c.started || TargetDead(c))
            continue;
        if (c.kind == Kind::Sequence) {
            RewindChildren(c);
            c.local = -1.0;
            c.loopIndex = 0;
        } else if (c.kind == Kind::Tweener) {
            // The jump is made with `fire` off, so no callback runs and a guard on the child
            // itself is enough.
            Guard g{&c, c.id, c.stamp};
            GotoTweener(c, 0.0, false, g);
        }
        c.elapsed = 0.0;
        c.completedLoops = 0;
        // A zero-length tween counts as finished even at 0, so the flag must be cleared after the
        // jump or the next loop could skip it.
        c.complete = false;
    }
    // Below any child's start time, so a callback placed at 0 counts as crossed when the sequence
    // next moves forward.
    s.local = -1.0;
}

// Marks a record and everything nested in it. The stamp makes running guards fail; the slots stay
// intact until Compact, so code further up the stack can still read them.
void TweenSystem::MarkDead(Record& r) {
    if (r.id == 0)
        return;
    r.active = false;
    r.playing = false;
    ++r.stamp;
    needsCompact_ = true;
    for (std::uint32_t child : r.children)
        MarkDead(records_[child]);
}

// Nested records are refused, since their sequence decides when they end.
void TweenSystem::Kill(Record& r, bool complete) {
    if (!r.active || r.parent != NONE)
        return;
    if (complete)
        Complete(r);
    // Complete may already have killed an auto-kill tween, or a callback may have done so; without
    // this test onKill would run twice.
    if (!r.active)
        return;
    // Marked before onKill runs, so a callback that kills the same tween again returns at once.
    // The raised depth keeps the record from being recycled under it.
    MarkDead(r);
    ++depth_;
    Call(r.onKill);
    --depth_;
}

void TweenSystem::Complete(Record& r) {
    // `completing` stops a callback fired by this jump from starting another before `complete` is
    // set. Endless tweens have no end to jump to, so killing one with `complete` just kills it.
    if (!r.active || r.parent != NONE || r.complete || r.completing || r.loops < 0)
        return;
    if (TargetDead(r)) {
        MarkDead(r);
        return;
    }
    // The bump must come before the new guard is taken: it stops any jump already under way on
    // this record while leaving this one valid.
    ++r.stamp;
    r.delayDone = true;
    const Guard g{&r, r.id, r.stamp};
    ++depth_;
    r.completing = true;
    const bool ok = Goto(r, static_cast<double>(r.duration) * r.loops, true, g);
    r.completing = false;
    --depth_;
    // The tween is killed only if the jump ran through undisturbed; one that a callback restarted
    // keeps its new state.
    if (ok && r.complete && r.autoKill)
        Kill(r, false);
}

void TweenSystem::Restart(Record& r, bool includeDelay) {
    if (!r.active || r.parent != NONE)
        return;
    // Rewind also pauses the tween and may find its target dead, hence the test that follows and
    // `playing` being set last.
    Rewind(r);
    if (!r.active)
        return;
    if (!includeDelay)
        r.delayDone = true;
    r.playing = true;
}

// Runs no callbacks and keeps `started`, so playing again uses the captured start value and does
// not repeat onStart.
void TweenSystem::Rewind(Record& r) {
    if (!r.active || r.parent != NONE)
        return;
    ++r.stamp;
    r.playing = false;
    r.delayDone = r.delay <= 0.0f;
    r.delayElapsed = 0.0f;
    if (TargetDead(r)) {
        MarkDead(r);
        return;
    }
    // A tween that never started has written nothing through its jumps, so only its counters need
    // resetting.
    if (r.started) {
        if (r.kind == Kind::Sequence) {
            RewindChildren(r);
            r.loopIndex = 0;
        } else {
            const Guard g{&r, r.id, r.stamp};
            GotoTweener(r, 0.0, false, g);
        }
    }
    r.elapsed = 0.0;
    r.completedLoops = 0;
    r.complete = false;
}

bool TweenSystem::AddToSequence(Record& seq, Record& child, float at) {
    assert(seq.kind == Kind::Sequence);
    const bool ok = child.active && child.parent == NONE && &child != &seq && !seq.started;
    assert(ok && "add live top-level tweens to a sequence before it plays");
    if (!ok)
        return false;
    // Walks up from the sequence to refuse one of its own ancestors as a child; such a cycle would
    // make the recursive walks endless.
    for (std::uint32_t p = seq.parent; p != NONE; p = records_[p].parent)
        if (p == child.index)
            return false;
    if (child.loops < 0)
        child.loops = 1;  // an endless tween would never let the sequence go on
    child.parent = seq.index;
    child.seqStart = std::max(0.0f, at);
    // Equal start times keep the order of insertion: adding at 1 to starts 0, 1, 1, 3 places the
    // child just before the 3. MoveChildren relies on this order.
    auto pos = std::upper_bound(
        seq.children.begin(), seq.children.end(), child.seqStart,
        [this](float t, std::uint32_t other) { return t < records_[other].seqStart; });
    seq.children.insert(pos, child.index);
    // The sequence grows to cover the child's end, never shrinks. A child at 2 with delay 0.5,
    // duration 1 and 2 loops ends at 4.5.
    seq.duration = std::max(seq.duration, static_cast<float>(child.seqStart + Span(child)));
    seq.lastInsert = child.seqStart;
    needsCompact_ = true;  // drop it from the top-level list
    return true;
}

void TweenSystem::ApplyFrom(Record& r, const glm::vec4& startValue, bool broadcast, bool useEnd) {
    if (r.kind != Kind::Tweener || r.motion != Motion::Ease || r.apply != Apply::Absolute ||
        r.started || !r.get)
        return;
    const glm::vec4 current = r.get();
    glm::vec4 from =
        broadcast ? glm::vec4{startValue.x, startValue.x, startValue.x, startValue.x} : startValue;
    if (r.valueKind == ValueKind::Float || r.valueKind == ValueKind::Vec2 ||
        r.valueKind == ValueKind::Vec3)
        from.w = 0.0f;
    // The passed start value is ignored here. With the property at 2 and a relative end of 3, the
    // tween runs from 5 back to 2.
    if (useEnd) {
        // Run from the given end value back to where the property is now.
        from = r.end;
        if (r.relative)
            from = r.valueKind == ValueKind::Quat
                       ? tween_detail::Pack(tween_detail::Unpack<glm::quat>(current) *
                                            tween_detail::Unpack<glm::quat>(r.end))
                       : current + r.end;
        r.end = current;
        // The end is absolute now, so Startup must not add the start value to it again.
        r.relativeDone = true;
    }
    r.start = from;
    // Keeps Startup from replacing the given start with the property's value at that time. The
    // setter call below shows the start at once, even while a delay is pending.
    r.fixedStart = true;
    if (r.set)
        r.set(from);
}

void TweenSystem::SetTargetId(Record& r, const void* target) {
    if (r.targetId == target)
        return;
    // Must come before the new target is stored, because Unindex finds the old list through
    // `targetId`.
    Unindex(r);
    r.targetId = target;
    if (!target)
        return;
    std::vector<Keyed>& list = byTarget_[target];
    // A search by serial rather than an append, since an older tween may be retargeted after newer
    // ones have joined the list.
    auto pos = std::upper_bound(list.begin(), list.end(), r.id,
                                [](std::uint64_t id, const Keyed& k) { return id < k.id; });
    list.insert(pos, Keyed{r.id, r.index});
}

void TweenSystem::Unindex(const Record& r) {
    if (!r.targetId)
        return;
    auto it = byTarget_.find(r.targetId);
    if (it == byTarget_.end())
        return;
    // An emptied list stays for the target's next tweens; Compact sweeps them out in bulk.
    std::erase_if(it->second, [&](const Keyed& k) { return k.id == r.id; });
}

int TweenSystem::ForEachRoot(const void* target, bool all, const std::function<void(Record&)>& fn) {
    int count = 0;
    ++depth_;
    if (!all && target) {
        // The target's records in order of serial, as they stand at each step (fn may kill,
        // retarget or make tweens); those made meanwhile have later serials and are left.
        // No record is recycled while depth_ > 0, so a kept slot still holds its serial.
        const std::uint64_t made = nextId_;
        // The walk remembers a serial, not an iterator, because `fn` may insert into or erase from
        // the list. Serials begin at 1, so 0 comes before them all.
        std::uint64_t last = 0;
        for (;;) {
            auto it = byTarget_.find(target);
            if (it == byTarget_.end())
                break;
            const std::vector<Keyed>& list = it->second;
            auto pos = std::upper_bound(list.begin(), list.end(), last,
                                        [](std::uint64_t id, const Keyed& k) { return id < k.id; });
            if (pos == list.end() || pos->id >= made)
                break;
            last = pos->id;
            Record& r = records_[pos->index];
            if (!r.active || r.parent != NONE)
                continue;
            ++count;
            fn(r);
        }
        --depth_;
        return count;
    }
    // Tweens without a target are not indexed, so a null target is matched by walking the roots.
    // The count is fixed beforehand, and slots are read by index in case `fn` makes the list grow.
    const std::size_t n = roots_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Record& r = records_[roots_[i]];
        if (!r.active || r.parent != NONE || (!all && r.targetId != target))
            continue;
        ++count;
        fn(r);
    }
    --depth_;
    return count;
}

// Moving every child by the same amount keeps them sorted, and `lastInsert` moves along so that it
// still marks where the newest child starts.
void TweenSystem::ShiftSequence(Record& seq, float seconds) {
    for (std::uint32_t child : seq.children)
        records_[child].seqStart += seconds;
    seq.duration += seconds;
    seq.lastInsert += seconds;
}

int TweenSystem::PlayingCount(const void* target, bool all) const {
    int count = 0;
    if (!all && target) {
        auto it = byTarget_.find(target);
        if (it == byTarget_.end())
            return 0;
        for (const Keyed& k : it->second) {
            const Record& r = records_[k.index];
            // A tween still waiting out its delay counts as playing; paused and finished ones do
            // not.
            if (r.active && r.parent == NONE && r.playing && !r.complete && !TargetDead(r))
                ++count;
        }
        return count;
    }
    for (std::uint32_t index : roots_) {
        const Record& r = records_[index];
        if (r.active && r.parent == NONE && r.playing && !r.complete && !TargetDead(r) &&
            (all || r.targetId == target))
            ++count;
    }
    return count;
}

void TweenSystem::LateFrame() {
    const float unscaled = Time::unscaledDeltaTime();
    // A negative average means no frame has been seen yet. After that, a 0.1 s spike on an average
    // of 0.016 gives 0.0128 + 0.02 = 0.0328. It is kept up even with smoothing off, so switching
    // it on does not start from stale data.
    smoothedUnscaled_ =
        smoothedUnscaled_ < 0.0f ? unscaled : smoothedUnscaled_ * 0.8f + unscaled * 0.2f;
    if (smoothFrameTime) {
        // The cap is applied to real time before the time scale; tweens that ignore the time scale
        // get the uncapped average.
        const float scaled =
            std::min(smoothedUnscaled_, Time::maximumDeltaTime()) * Time::timeScale();
        Advance(scaled, smoothedUnscaled_);
    } else {
        Advance(Time::deltaTime(), unscaled);
    }
}

void TweenSystem::Advance(float scaledSeconds, float unscaledSeconds) {
    Compact();
    ++depth_;
    const std::size_t n = roots_.size();  // tweens made during this pass start next frame
    for (std::size_t i = 0; i < n; ++i) {
        Record& r = records_[roots_[i]];
        if (!r.active || r.parent != NONE || !r.playing || r.complete)
            continue;
        if (TargetDead(r)) {
            MarkDead(r);
            continue;
        }
        float dt = r.ignoreTimeScale ? unscaledSeconds : scaledSeconds;
        // With scaled time stopped, tweens that follow it are skipped altogether, so their
        // onUpdate does not run either.
        if (dt <= 0.0f)
            continue;
        if (!r.delayDone) {
            r.delayElapsed += dt;
            if (r.delayElapsed < r.delay)
                continue;
            // Only the time beyond the delay enters the timeline: 0.48 waited of 0.5 plus a 0.05
            // frame leaves 0.03.
            dt = r.delayElapsed - r.delay;
            r.delayDone = true;
        }
        const Guard g{&r, r.id, r.stamp};
        // A failed jump means a callback moved or killed this tween, so auto-kill applies only to
        // one that is still where this jump left it.
        if (Goto(r, r.elapsed + dt, true, g) && r.complete && r.autoKill)
            Kill(r, false);
    }
    --depth_;
    Compact();
}

// Returns a record and its children to the free list. Resetting it sets the serial to 0, so old
// handles stop matching, and drops its callbacks and its hold on the lifeline.
void TweenSystem::Recycle(Record& r) {
    for (std::uint32_t child : r.children)
        Recycle(records_[child]);
    // Must run before the reset, which wipes the serial and target that locate the index entry.
    Unindex(r);
    const std::uint32_t index = r.index;
    std::vector<std::uint32_t> children = std::move(r.children);
    std::vector<glm::vec3> path = std::move(r.path);
    children.clear();
    path.clear();
    r = Record{};
    r.index = index;
    r.children = std::move(children);  // keep the capacity for the next user
    r.path = std::move(path);
    free_.push_back(index);
}

void TweenSystem::Compact() {
    // At any depth above 0 some caller may still hold a Record& or be walking `roots_`. The flag
    // stays set, so a later call does the work.
    if (depth_ > 0 || !needsCompact_)
        return;
    needsCompact_ = false;
    std::size_t keep = 0;
    for (std::uint32_t index : roots_) {
        Record& r = records_[index];
        if (r.id == 0 || r.parent != NONE)
            continue;  // recycled with its sequence, or owned by one now
        if (!r.active) {
            Recycle(r);
            continue;
        }
        // Survivors slide down in place and keep their creation order, which is the order Advance
        // runs them in.
        roots_[keep++] = index;
    }
    roots_.resize(keep);
    // Sweeps only when there are many more keys than records: with 20 live records, 100 keys
    // exceed both 64 and 80, so the empty lists are erased.
    if (byTarget_.size() > 64 && byTarget_.size() > 4 * LiveRecordCount())
        std::erase_if(byTarget_, [](const auto& entry) { return entry.second.empty(); });
}

}  // namespace platform
