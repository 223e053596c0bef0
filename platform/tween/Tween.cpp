/*
 * Turns calls on Tween and Sequence handles into reads and writes of records held by TweenSystem.
 * A handle carries just an index and an id, so its methods look the record up again on each call
 * and fall back to a neutral result when there is none. The makers describe a value in a
 * ValueSpec, Make copies it into a newly allocated record, and chained setters then adjust that
 * record. Restarting, killing, completing and placing tweens on a timeline are passed on to the
 * system. Timeline building and SetRelative must come before the tween starts, as calls after that
 * are ignored.
 */
#include "platform/tween/Tween.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <limits>

#include "platform/base/Random.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/tween/TweenSystem.h"

namespace platform {

using Record = TweenSystem::Record;
using tween_detail::Motion;
using tween_detail::Pack;
using tween_detail::ValueKind;

namespace {

// Null when no system is live or when it finds no record for this index and id. This one check is
// what turns calls on dead handles into no-ops, so look the record up again instead of keeping the
// pointer between calls.
Record* Resolve(std::uint32_t index, std::uint64_t id) {
    TweenSystem* sys = TweenSystem::Live();
    return sys ? sys->Find(index, id) : nullptr;
}

// Waypoints of a shake: from rest, one point per swing, back to rest.
void BuildShakePath(std::vector<glm::vec3>& path, float seconds, glm::vec3 strength, int vibrato,
                    float randomness, bool fadeOut) {
    constexpr float DEG2RAD = 3.14159265358979323846f / 180.0f;
    // One draw from the shared generator seeds a local one, so the number of swings does not
    // change how far the shared sequence advances.
    RandomState rng(Random::Shared().NextU32());
    // Vibrato counts swings per second: 10 over 0.5 s gives 5 swings, and 7 points with the rest
    // at both ends. The minimum of 1 keeps a swing in the path even when the duration or the
    // vibrato is 0.
    const int swings = std::max(1, static_cast<int>(std::lround(vibrato * seconds)));
    path.clear();
    path.emplace_back(0.0f);
    float angle = rng.NextFloat01() * 360.0f;
    for (int i = 0; i < swings; ++i) {
        // The first swing keeps its random direction; each later one turns back by 180 degrees,
        // give or take the randomness. With 90 the turn lies between 90 and 270 degrees, with 0
        // the swing goes straight back.
        if (i > 0)
            angle += 180.0f + (rng.NextFloat01() * 2.0f - 1.0f) * randomness;
        // With 5 swings the amplitudes are 1, 0.8, 0.6, 0.4 and 0.2, so even the last swing still
        // moves before the path returns to rest.
        const float amplitude =
            fadeOut ? static_cast<float>(swings - i) / static_cast<float>(swings) : 1.0f;
        // The angle covers only x and y, so z swings by alternating its sign.
        const float side = i % 2 == 0 ? 1.0f : -1.0f;
        path.push_back(glm::vec3{std::cos(angle * DEG2RAD) * strength.x,
                                 std::sin(angle * DEG2RAD) * strength.y, side * strength.z} *
                       amplitude);
    }
    path.emplace_back(0.0f);
}

}  // namespace

// ---- TweenHandle ----------------------------------------------------------------------------

template <class Self>
bool TweenHandle<Self>::IsActive() const {
    const Record* r = Resolve(index_, id_);
    return r && r->active;
}

// A nested tween reads as not playing even while its sequence runs. A tween still waiting out its
// delay does count as playing, because the delay is not looked at.
template <class Self>
bool TweenHandle<Self>::IsPlaying() const {
    const Record* r = Resolve(index_, id_);
    return r && r->active && r->parent == TweenSystem::NONE && r->playing && !r->complete;
}

template <class Self>
bool TweenHandle<Self>::IsComplete() const {
    const Record* r = Resolve(index_, id_);
    return r && r->complete;
}

template <class Self>
bool TweenHandle<Self>::IsNested() const {
    const Record* r = Resolve(index_, id_);
    return r && r->parent != TweenSystem::NONE;
}

template <class Self>
float TweenHandle<Self>::ElapsedPercentage(bool includeLoops) const {
    const Record* r = Resolve(index_, id_);
    if (!r)
        return 0.0f;
    if (r->complete)
        return 1.0f;
    // Keeps the divisions below from dividing by zero.
    if (r->duration <= 0.0f)
        return 0.0f;
    // With a duration of 2, 3 loops and 3 seconds elapsed this gives 0.5. Endless loops have no
    // total to measure against, so they fall through to the progress of the current loop.
    if (includeLoops && r->loops > 0)
        return static_cast<float>(r->elapsed / (static_cast<double>(r->duration) * r->loops));
    // The elapsed time runs on across loops, so the finished ones are taken off: 5 seconds at a
    // duration of 2 with 2 loops done leaves 1, which is 0.5 of the loop. The result also rises on
    // loops that play backwards.
    const double pos = r->elapsed - static_cast<double>(r->duration) * r->completedLoops;
    return static_cast<float>(pos / r->duration);
}

template <class Self>
float TweenHandle<Self>::Elapsed(bool includeLoops) const {
    const Record* r = Resolve(index_, id_);
    if (!r)
        return 0.0f;
    // A finished tween reports a full loop. The subtraction below would give 0 for it once the
    // last loop is counted: 6 seconds less 3 loops of 2.
    if (includeLoops || r->complete)
        return static_cast<float>(includeLoops ? r->elapsed : r->duration);
    return static_cast<float>(r->elapsed - static_cast<double>(r->duration) * r->completedLoops);
}

template <class Self>
float TweenHandle<Self>::Duration(bool includeLoops) const {
    const Record* r = Resolve(index_, id_);
    if (!r)
        return 0.0f;
    if (!includeLoops)
        return r->duration;
    // SetLoops stores every negative count as -1, so the sign alone marks an endless tween.
    return r->loops < 0 ? std::numeric_limits<float>::infinity() : r->duration * r->loops;
}

template <class Self>
int TweenHandle<Self>::CompletedLoops() const {
    const Record* r = Resolve(index_, id_);
    return r ? r->completedLoops : 0;
}

template <class Self>
float TweenHandle<Self>::Delay() const {
    const Record* r = Resolve(index_, id_);
    return r ? r->delay : 0.0f;
}

// Default is replaced by the settings' ease at the time of the call, so a later Init does not
// change this tween.
template <class Self>
Self& TweenHandle<Self>::SetEase(Ease ease) {
    if (Record* r = Resolve(index_, id_))
        r->ease = ease == Ease::Default ? TweenSystem::Get().settings.defaultEase : ease;
    return self();
}

template <class Self>
Self& TweenHandle<Self>::SetEase(Ease ease, float overshoot) {
    SetEase(ease);
    if (Record* r = Resolve(index_, id_))
        r->overshoot = overshoot;
    return self();
}

// The amplitude goes into the same field as the overshoot, so the two cannot be set separately.
template <class Self>
Self& TweenHandle<Self>::SetEase(Ease ease, float amplitude, float period) {
    SetEase(ease, amplitude);
    if (Record* r = Resolve(index_, id_))
        r->period = period;
    return self();
}

template <class Self>
Self& TweenHandle<Self>::SetLoops(int loops) {
    // A count of 0 becomes 1, and -5 becomes -1.
    if (Record* r = Resolve(index_, id_))
        r->loops = loops < 0 ? -1 : std::max(1, loops);
    return self();
}

template <class Self>
Self& TweenHandle<Self>::SetLoops(int loops, LoopType type) {
    SetLoops(loops);
    if (Record* r = Resolve(index_, id_))
        r->loopType = type;
    return self();
}

template <class Self>
Self& TweenHandle<Self>::SetDelay(float seconds) {
    if (Record* r = Resolve(index_, id_)) {
        r->delay = std::max(0.0f, seconds);
        // The delay counts as done only when there is nothing to wait for and nothing has been
        // waited yet. Setting 0 after part of a delay has passed therefore leaves the flag false.
        r->delayDone = r->delay <= 0.0f && r->delayElapsed <= 0.0f;
    }
    return self();
}

template <class Self>
Self& TweenHandle<Self>::SetUpdate(bool ignoreTimeScale) {
    if (Record* r = Resolve(index_, id_))
        r->ignoreTimeScale = ignoreTimeScale;
    return self();
}

template <class Self>
Self& TweenHandle<Self>::SetAutoKill(bool autoKill) {
    if (Record* r = Resolve(index_, id_))
        r->autoKill = autoKill;
    return self();
}

// The id, the lifeline and the cast pointers must describe the same object, so they change
// together; a null target clears the lifeline and both pointers. The address is taken through
// Object, just as Kill(const Object*) does, so the two compare equal for derived classes too.
template <class Self>
Self& TweenHandle<Self>::SetTarget(const Object* target) {
    if (Record* r = Resolve(index_, id_)) {
        // A record was found, so Live() cannot be null here. The methods below rely on the same.
        TweenSystem::Live()->SetTargetId(*r, static_cast<const void*>(target));
        r->life = target ? target->lifeline() : nullptr;
        r->targetObject = dynamic_cast<const GameObject*>(target);
        r->targetComponent = dynamic_cast<const Component*>(target);
    }
    return self();
}

template <class Self>
Self& TweenHandle<Self>::SetTarget(const void* target, const Object* owner) {
    // The owner comes first because it also sets its own address as the target id, which the next
    // step replaces. In the other order Kill(target) would look for the wrong address. Without an
    // owner no lifeline is kept.
    SetTarget(owner);
    if (Record* r = Resolve(index_, id_))
        TweenSystem::Live()->SetTargetId(*r, target);
    return self();
}

// Each event has a single slot: a second call replaces the earlier function, and an empty function
// clears it. The other callback setters work the same way.
template <class Self>
Self& TweenHandle<Self>::OnStart(std::function<void()> fn) {
    if (Record* r = Resolve(index_, id_))
        r->onStart = std::move(fn);
    return self();
}

template <class Self>
Self& TweenHandle<Self>::OnUpdate(std::function<void()> fn) {
    if (Record* r = Resolve(index_, id_))
        r->onUpdate = std::move(fn);
    return self();
}

template <class Self>
Self& TweenHandle<Self>::OnStepComplete(std::function<void()> fn) {
    if (Record* r = Resolve(index_, id_))
        r->onStepComplete = std::move(fn);
    return self();
}

template <class Self>
Self& TweenHandle<Self>::OnComplete(std::function<void()> fn) {
    if (Record* r = Resolve(index_, id_))
        r->onComplete = std::move(fn);
    return self();
}

template <class Self>
Self& TweenHandle<Self>::OnKill(std::function<void()> fn) {
    if (Record* r = Resolve(index_, id_))
        r->onKill = std::move(fn);
    return self();
}

template <class Self>
void TweenHandle<Self>::Pause() {
    if (Record* r = Resolve(index_, id_); r && r->parent == TweenSystem::NONE)
        r->playing = false;
}

// On a finished tween that is still active this sets the flag alone; IsPlaying stays false because
// the tween is still marked complete.
template <class Self>
void TweenHandle<Self>::Play() {
    if (Record* r = Resolve(index_, id_); r && r->active && r->parent == TweenSystem::NONE)
        r->playing = true;
}

template <class Self>
void TweenHandle<Self>::Restart(bool includeDelay) {
    if (Record* r = Resolve(index_, id_))
        TweenSystem::Live()->Restart(*r, includeDelay);
}

template <class Self>
void TweenHandle<Self>::Rewind() {
    if (Record* r = Resolve(index_, id_))
        TweenSystem::Live()->Rewind(*r);
}

template <class Self>
void TweenHandle<Self>::Kill(bool complete) {
    if (Record* r = Resolve(index_, id_))
        TweenSystem::Live()->Kill(*r, complete);
}

template <class Self>
void TweenHandle<Self>::Complete() {
    if (Record* r = Resolve(index_, id_))
        TweenSystem::Live()->Complete(*r);
}

// The member templates are defined in this source file and the header declares them extern, so
// these two instantiations are what callers link against. Another handle type would need its own
// line here and in the header.
template class TweenHandle<Tween>;
template class TweenHandle<Sequence>;

// ---- Tween ----------------------------------------------------------------------------------

Tween::Tween(const Sequence& sequence) : TweenHandle<Tween>(sequence.index_, sequence.id_) {}

// The common last step of the makers. It takes the spec by value and moves the getter and setter
// into the record, so whatever they capture lives on there.
Tween Tween::Make(tween_detail::ValueSpec spec) {
    TweenSystem& sys = TweenSystem::Get();
    Record& r = sys.Allocate(TweenSystem::Kind::Tweener);
    r.valueKind = spec.kind;
    r.apply = spec.apply;
    r.motion = spec.motion;
    r.get = std::move(spec.get);
    r.set = std::move(spec.set);
    r.end = spec.end;
    r.duration = std::max(0.0f, spec.duration);
    // Shakes and punches take their form from their own swings, so they start out linear. This
    // runs before the caller can chain SetEase, which can still override it.
    if (spec.motion != Motion::Ease)
        r.ease = Ease::Linear;
    // Uses the record's duration, already raised to at least 0, so negative seconds give a single
    // swing. The path is drawn once here and kept in the record.
    if (spec.motion == Motion::Shake)
        BuildShakePath(r.path, r.duration, glm::vec3{spec.end}, spec.vibrato, spec.randomness,
                       spec.fadeOut);
    r.vibrato = static_cast<float>(std::max(1, spec.vibrato));
    r.elasticity = std::clamp(spec.elasticity, 0.0f, 1.0f);
    return Tween(r.index, r.id);
}

Tween Tween::Virtual(float from, float to, float seconds, std::function<void(float)> onValue) {
    tween_detail::ValueSpec spec;
    spec.kind = ValueKind::Float;
    spec.set = [fn = std::move(onValue)](const glm::vec4& v) {
        // Calling an empty std::function throws, so a missing callback is skipped.
        if (fn)
            fn(v.x);
    };
    spec.end = Pack(to);
    spec.duration = seconds;
    Tween t = Make(std::move(spec));
    Record& r = TweenSystem::Live()->At(t.index_);
    r.start = Pack(from);
    // There is no getter to read a start from, so the start is written here and marked as given.
    r.fixedStart = true;
    return t;
}

// The spec has neither getter nor setter: the tween merely lasts for the given time, and its
// completion makes the call. Chaining OnComplete on the returned handle would replace fn, and
// completing the tween early runs it early.
Tween Tween::DelayedCall(float seconds, std::function<void()> fn, bool ignoreTimeScale) {
    tween_detail::ValueSpec spec;
    spec.duration = seconds;
    Tween t = Make(std::move(spec));
    Record& r = TweenSystem::Live()->At(t.index_);
    r.ease = Ease::Linear;
    r.ignoreTimeScale = ignoreTimeScale;
    r.onComplete = std::move(fn);
    return t;
}

// The zero vector only fills the value argument. The last flag, true here and false in FromValue,
// tells ApplyFrom that no start value was given.
Tween& Tween::From() {
    if (Record* r = Resolve(index_, id_))
        TweenSystem::Live()->ApplyFrom(*r, glm::vec4{0.0f}, false, true);
    return *this;
}

Tween& Tween::FromValue(const glm::vec4& packed, ValueKind kind) {
    Record* r = Resolve(index_, id_);
    if (!r)
        return *this;
    // A single number may start every component of a vector or colour.
    const bool broadcast = kind == ValueKind::Float && r->valueKind != ValueKind::Float;
    // From(2.0f) on a vec3 tween is accepted and broadcast to the components, but on a rotation it
    // is refused, as one number does not describe a quaternion. A vec2 on a vec3 tween is refused
    // as well.
    const bool fits = r->valueKind == kind || (broadcast && r->valueKind != ValueKind::Quat);
    // The assert disappears in builds with NDEBUG; there the test below leaves the tween as it
    // was.
    assert(fits && "From value of another type than the tween");
    if (fits)
        TweenSystem::Live()->ApplyFrom(*r, packed, broadcast, false);
    return *this;
}

// Packing loses the type, so the kind travels along for FromValue to check. The overloads below do
// the same.
Tween& Tween::From(float startValue) {
    return FromValue(Pack(startValue), ValueKind::Float);
}
Tween& Tween::From(glm::vec2 startValue) {
    return FromValue(Pack(startValue), ValueKind::Vec2);
}
Tween& Tween::From(glm::vec3 startValue) {
    return FromValue(Pack(startValue), ValueKind::Vec3);
}
Tween& Tween::From(glm::quat startValue) {
    return FromValue(Pack(startValue), ValueKind::Quat);
}
Tween& Tween::From(Color startValue) {
    return FromValue(Pack(startValue), ValueKind::Color);
}

// Ignored once the tween has started, so the meaning of its end value cannot change midway.
Tween& Tween::SetRelative(bool relative) {
    if (Record* r = Resolve(index_, id_); r && !r->started)
        r->relative = relative;
    return *this;
}

int Tween::Kill(const Object* target, bool complete) {
    return Kill(static_cast<const void*>(target), complete);
}

// A null target returns 0 at once, so a missing object never selects tweens that have no target.
int Tween::Kill(const void* target, bool complete) {
    TweenSystem* sys = TweenSystem::Live();
    if (!sys || !target)
        return 0;
    return sys->ForEachRoot(target, false, [&](Record& r) { sys->Kill(r, complete); });
}

int Tween::Complete(const Object* target) {
    return Complete(static_cast<const void*>(target));
}

int Tween::Complete(const void* target) {
    TweenSystem* sys = TweenSystem::Live();
    if (!sys || !target)
        return 0;
    int completed = 0;
    sys->ForEachRoot(target, false, [&](Record& r) {
        // Counted before the call below, which can change the record. Tweens already finished and
        // endless ones are left out of the count.
        if (!r.complete && r.loops >= 0)
            ++completed;
        sys->Complete(r);
    });
    return completed;
}

int Tween::PlayingCount(const Object* target) {
    return PlayingCount(static_cast<const void*>(target));
}

int Tween::PlayingCount(const void* target) {
    TweenSystem* sys = TweenSystem::Live();
    return sys && target ? sys->PlayingCount(target, false) : 0;
}

// The null target goes with a flag of true, which selects tweens whatever their target; the calls
// for one target pass false.
int Tween::KillAll(bool complete) {
    TweenSystem* sys = TweenSystem::Live();
    if (!sys)
        return 0;
    return sys->ForEachRoot(nullptr, true, [&](Record& r) { sys->Kill(r, complete); });
}

int Tween::PlayingCount() {
    TweenSystem* sys = TweenSystem::Live();
    return sys ? sys->PlayingCount(nullptr, true) : 0;
}

// Replaces the whole set, so fields the caller leaves alone return to their defaults, and Init()
// with no argument resets them all.
void Tween::Init(const TweenSettings& settings) {
    TweenSystem::Get().settings = settings;
}

// The reference points into the system itself, so it shows later Init calls and must not outlive
// the system.
const TweenSettings& Tween::Settings() {
    return TweenSystem::Get().settings;
}

void Tween::SetSmoothFrameTime(bool smooth) {
    TweenSystem::Get().smoothFrameTime = smooth;
}

bool Tween::SmoothFrameTime() {
    return TweenSystem::Get().smoothFrameTime;
}

// ---- Sequence -------------------------------------------------------------------------------

Sequence Sequence::Create() {
    Record& r = TweenSystem::Get().Allocate(TweenSystem::Kind::Sequence);
    return Sequence(r.index, r.id);
}

// Does nothing if either handle is dead. The tween is not copied: the sequence takes over the
// record that the caller's handle still refers to.
Sequence& Sequence::Insert(float seconds, Tween tween) {
    Record* seq = Resolve(index_, id_);
    Record* child = Resolve(tween.index_, tween.id_);
    if (seq && child)
        TweenSystem::Live()->AddToSequence(*seq, *child, seconds);
    return *this;
}

Sequence& Sequence::Append(Tween tween) {
    if (Record* seq = Resolve(index_, id_))
        Insert(seq->duration, tween);
    return *this;
}

Sequence& Sequence::Join(Tween tween) {
    if (Record* seq = Resolve(index_, id_))
        Insert(seq->lastInsert, tween);
    return *this;
}

// Adds the tween at 0 and then moves the older children behind it. With children at 0 and 1 and a
// length of 3, prepending a span of 2 moves them to 2 and 3 and makes the length 5. A following
// Join starts together with the prepended tween.
Sequence& Sequence::Prepend(Tween tween) {
    Record* seq = Resolve(index_, id_);
    Record* child = Resolve(tween.index_, tween.id_);
    if (!seq || !child)
        return *this;
    TweenSystem& sys = *TweenSystem::Live();
    // The children and the length are saved first because AddToSequence works on the same record,
    // and only the older children may be shifted.
    const std::vector<std::uint32_t> before = seq->children;
    const float oldDuration = seq->duration;
    // If the tween is not accepted, nothing is shifted and the timeline keeps its times.
    if (!sys.AddToSequence(*seq, *child, 0.0f))
        return *this;
    const float span = static_cast<float>(TweenSystem::Span(*child));
    for (std::uint32_t other : before)
        sys.At(other).seqStart += span;
    // Rebuilding the list from the copy puts the new child first, wherever AddToSequence placed
    // it.
    seq->children = before;
    seq->children.insert(seq->children.begin(), child->index);
    // Set from the saved length, because the tween was added at 0 while it still overlapped the
    // others.
    seq->duration = oldDuration + span;
    seq->lastInsert = 0.0f;
    return *this;
}

Sequence& Sequence::InsertCallback(float seconds, std::function<void()> fn) {
    Record* seq = Resolve(index_, id_);
    // Checked before allocating, so that a started sequence does not leave behind a callback
    // record that belongs to no timeline.
    if (!seq || seq->started)
        return *this;
    TweenSystem& sys = *TweenSystem::Live();
    // The sequence pointer is used again after this allocation, so records must keep their address
    // when a new one is made.
    Record& c = sys.Allocate(TweenSystem::Kind::Callback);
    c.onComplete = std::move(fn);
    sys.AddToSequence(*seq, c, seconds);
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> fn) {
    if (Record* seq = Resolve(index_, id_))
        InsertCallback(seq->duration, std::move(fn));
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    if (Record* seq = Resolve(index_, id_); seq && !seq->started) {
        // Join then lines up with the start of the gap and Append with its end: after 2 seconds of
        // timeline and an interval of 1, Join places at 2 and Append at 3.
        seq->lastInsert = seq->duration;
        seq->duration += std::max(0.0f, seconds);
    }
    return *this;
}

// A negative time counts as 0, so children cannot be pulled to before the start of the timeline.
Sequence& Sequence::PrependInterval(float seconds) {
    if (Record* seq = Resolve(index_, id_); seq && !seq->started)
        TweenSystem::Live()->ShiftSequence(*seq, std::max(0.0f, seconds));
    return *this;
}

}  // namespace platform
