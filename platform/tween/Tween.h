#pragma once
// Tweens: values that move from a start to an end over time through a getter and a setter.
//
//   Tween::To([=] { return label->alpha; }, [=](float a) { label->alpha = a; }, 0.0f, 0.5f)
//       .SetTarget(label).SetDelay(0.1f).OnComplete([=] { Destroy(label->gameObject()); });
//
// A tween waits its delay, reads its start value from the getter (a "from" tween has jumped to
// its start at once instead), then sets eased values every frame until its loops are done,
// and is killed unless auto-kill is off. Tweens advance once per frame after LateUpdate on
// scaled time, or on real time after SetUpdate(true), so a time scale of 0 holds them still.
// A tween whose target object has been destroyed is killed without another call of its setter
// or of any callback. Sequences place tweens, callbacks and intervals on a timeline of their own.
//
// Tween and Sequence are handles: small values that read as inactive once the tween has been
// killed or has finished, and on which every call is then a harmless no-op. Callbacks may
// create, kill or complete any tween, their own included.

#include <cstdint>
#include <functional>
#include <utility>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/base/Color.h"
#include "platform/tween/Ease.h"

namespace platform {

class Object;
class Sequence;

/// What each loop after the first runs from.
enum class LoopType {
    /// Every loop starts again from the start value.
    Restart,
    /// Odd loops run back from the end value to the start.
    Yoyo,
    /// Every loop carries on from where the last one ended (end + k × change).
    Incremental,
};

/// Engine-wide defaults applied to each tween as it is made.
struct TweenSettings {
    /// The ease of tweens that are not given one.
    Ease defaultEase = Ease::OutQuad;
    /// The back curves' overshoot for tweens that are not given one.
    float defaultOvershoot = Easing::DEFAULT_OVERSHOOT;
    /// Finished tweens are killed (and their handles read as inactive).
    bool defaultAutoKill = true;
    /// The loop type of tweens that are not given one.
    LoopType defaultLoopType = LoopType::Restart;
};

namespace tween_detail {
/// What the engine stores for every animated value: up to four floats.
enum class ValueKind : std::uint8_t { None, Float, Vec2, Vec3, Quat, Color };
/// Reads and writes a value packed into four floats.
using Getter = std::function<glm::vec4()>;
using Setter = std::function<void(const glm::vec4&)>;

/// Packs a value into four floats (unused ones 0; a quaternion as x, y, z, w).
inline glm::vec4 Pack(float v) {
    return {v, 0, 0, 0};
}
inline glm::vec4 Pack(glm::vec2 v) {
    return {v.x, v.y, 0, 0};
}
inline glm::vec4 Pack(glm::vec3 v) {
    return {v.x, v.y, v.z, 0};
}
inline glm::vec4 Pack(glm::quat q) {
    return {q.x, q.y, q.z, q.w};
}
inline glm::vec4 Pack(Color c) {
    return {c.r, c.g, c.b, c.a};
}

/// The value that Pack packed.
template <class T>
T Unpack(const glm::vec4& v);
template <>
inline float Unpack<float>(const glm::vec4& v) {
    return v.x;
}
template <>
inline glm::vec2 Unpack<glm::vec2>(const glm::vec4& v) {
    return {v.x, v.y};
}
template <>
inline glm::vec3 Unpack<glm::vec3>(const glm::vec4& v) {
    return {v.x, v.y, v.z};
}
template <>
inline glm::quat Unpack<glm::quat>(const glm::vec4& v) {
    return {v.w, v.x, v.y, v.z};
}
template <>
inline Color Unpack<Color>(const glm::vec4& v) {
    return {v.x, v.y, v.z, v.w};
}

/// The kind of a value type the tweens can animate.
template <class T>
constexpr ValueKind KindOf();
template <>
constexpr ValueKind KindOf<float>() {
    return ValueKind::Float;
}
template <>
constexpr ValueKind KindOf<glm::vec2>() {
    return ValueKind::Vec2;
}
template <>
constexpr ValueKind KindOf<glm::vec3>() {
    return ValueKind::Vec3;
}
template <>
constexpr ValueKind KindOf<glm::quat>() {
    return ValueKind::Quat;
}
template <>
constexpr ValueKind KindOf<Color>() {
    return ValueKind::Color;
}

/// How a value tween hands values to its setter.
enum class Apply : std::uint8_t {
    /// The setter receives the current value.
    Absolute,
    /// The setter receives what to add since its last call, so several tweens can move the same
    /// property at once.
    Additive,
};

/// How the value moves between its ends.
enum class Motion : std::uint8_t { Ease, Shake, Punch };

/// Everything a value tween is made from (filled by Tween::To and the other makers).
struct ValueSpec {
    ValueKind kind = ValueKind::None;
    Apply apply = Apply::Absolute;
    Motion motion = Motion::Ease;
    Getter get;
    Setter set;
    glm::vec4 end{0.0f};  // end value; shake strength; punch
    float duration = 0.0f;
    int vibrato = 10;
    float randomness = 90.0f;
    float elasticity = 1.0f;
    bool fadeOut = true;
};
}  // namespace tween_detail

/// The controls every tween handle has (Tween and Sequence). The setters return the handle
/// itself so that a tween can be configured in one expression; they belong right after the
/// tween is made (settings changed once it runs apply from the next frame).
template <class Self>
class TweenHandle {
  public:
    TweenHandle() = default;

    /// Alive: not yet killed (a finished tween with auto-kill off stays active).
    bool IsActive() const;
    explicit operator bool() const { return IsActive(); }
    /// Active, not paused and not finished.
    bool IsPlaying() const;
    /// Its last loop has ended (it stays so only with auto-kill off).
    bool IsComplete() const;
    /// Inside a sequence: controlled through the sequence only.
    bool IsNested() const;
    /// Progress through the current loop, or through all loops, in [0, 1]; 0 when inactive.
    float ElapsedPercentage(bool includeLoops = true) const;
    /// Seconds played since the delay ended, in this loop or in all loops.
    float Elapsed(bool includeLoops = true) const;
    /// Seconds of one loop, or of all loops (infinite for endless loops), without the delay.
    float Duration(bool includeLoops = true) const;
    /// Loops finished so far.
    int CompletedLoops() const;
    /// The delay in seconds before the first loop.
    float Delay() const;

    /// The ease of the value (default: the settings' default ease; sequences: linear).
    /// `overshoot` sets how far back curves swing, or the amplitude of elastic ones.
    Self& SetEase(Ease ease);
    Self& SetEase(Ease ease, float overshoot);
    Self& SetEase(Ease ease, float amplitude, float period);
    /// `loops` runs in all (at least 1); -1 repeats until killed.
    Self& SetLoops(int loops);
    /// The same, with how each loop after the first runs.
    Self& SetLoops(int loops, LoopType type);
    /// Seconds to wait before the first loop (also waited again by Restart).
    Self& SetDelay(float seconds);
    /// True: runs on real time, unaffected by the time scale.
    Self& SetUpdate(bool ignoreTimeScale);
    /// False: the finished tween stays active (and can be restarted) until killed.
    Self& SetAutoKill(bool autoKill);
    /// The object whose destruction kills the tween, and that Tween::Kill(target) finds.
    Self& SetTarget(const Object* target);
    /// A target that is not a scene object (a material, say), optionally dying with `owner`.
    Self& SetTarget(const void* target, const Object* owner = nullptr);

    /// Called once, when the tween first plays after its delay.
    Self& OnStart(std::function<void()> fn);
    /// Called every time the tween sets its value.
    Self& OnUpdate(std::function<void()> fn);
    /// Called at the end of every loop.
    Self& OnStepComplete(std::function<void()> fn);
    /// Called when the last loop ends (never for endless loops).
    Self& OnComplete(std::function<void()> fn);
    /// Called when the tween is killed by any means (not when its target died).
    Self& OnKill(std::function<void()> fn);

    /// Holds the tween where it is (top-level tweens only: a nested one follows its sequence).
    void Pause();
    /// Lets a paused tween play on (top-level tweens only).
    void Play();
    /// Back to the start values and playing again (waiting the delay again if asked).
    void Restart(bool includeDelay = true);
    /// Back to the start values, paused.
    void Rewind();
    /// Stops the tween for good; with `complete`, it first jumps to the end (OnComplete runs).
    void Kill(bool complete = false);
    /// Jumps to the end value and runs OnComplete (once). No effect on endless loops.
    void Complete();

    /// Handles of the same tween.
    bool operator==(const TweenHandle& o) const { return index_ == o.index_ && id_ == o.id_; }

  protected:
    friend class Tween;
    friend class Sequence;
    TweenHandle(std::uint32_t index, std::uint64_t id) : index_(index), id_(id) {}
    Self& self() { return static_cast<Self&>(*this); }

    std::uint32_t index_ = 0;
    std::uint64_t id_ = 0;
};

/// A single tween: a value animation, a virtual value, or a delayed call.
class Tween final : public TweenHandle<Tween> {
  public:
    Tween() = default;
    /// A sequence can be kept in a Tween field and appended to other sequences.
    Tween(const Sequence& sequence);

    using TweenHandle<Tween>::Kill;
    using TweenHandle<Tween>::Complete;

    /// Animates whatever `get` reads and `set` writes to `endValue` in `seconds`.
    /// Works for float, glm::vec2, glm::vec3, glm::quat (spherical, shortest way) and Color.
    template <class T, class Get, class Set>
    static Tween To(Get get, Set set, T endValue, float seconds);
    /// Adds up to `amount` over `seconds` through `add`, which receives each frame's share; any
    /// number of these may move one property together (float, glm::vec2, glm::vec3, Color).
    template <class T, class Add>
    static Tween Additive(Add add, T amount, float seconds);
    /// Shakes a glm::vec3 property around its start value and leaves it there: `vibrato` swings
    /// per second, each up to `strength` on each axis, the next one turned up to `randomness`
    /// degrees away from straight back; with `fadeOut` the swings shrink to nothing. The
    /// directions come from the shared random generator (one draw) when the shake is made.
    /// Shakes and punches run linearly unless given an ease.
    template <class Get, class Set>
    static Tween Shake(Get get, Set set, float seconds, glm::vec3 strength, int vibrato = 10,
                       float randomness = 90.0f, bool fadeOut = true);
    /// Swings a glm::vec3 property from its start towards start + `punch` and back, `vibrato`
    /// half-swings in all, overshooting the start backwards by `elasticity` (0 to 1) of each
    /// swing and shrinking to rest at the start.
    template <class Get, class Set>
    static Tween Punch(Get get, Set set, glm::vec3 punch, float seconds, int vibrato = 10,
                       float elasticity = 1.0f);
    /// A number that runs from `from` to `to`, handed to `onValue` on every update.
    static Tween Virtual(float from, float to, float seconds, std::function<void(float)> onValue);
    /// Calls `fn` once after `seconds` of scaled (or real) time.
    static Tween DelayedCall(float seconds, std::function<void()> fn, bool ignoreTimeScale = false);

    /// "From" tween: jumps to the given end value now and runs back to the current value.
    /// With SetRelative set before, the start is the current value plus the given end value.
    Tween& From();
    /// Jumps to `startValue` now and runs from it to the end value. A single number sets every
    /// component of a vector tween.
    Tween& From(float startValue);
    Tween& From(glm::vec2 startValue);
    Tween& From(glm::vec3 startValue);
    Tween& From(glm::quat startValue);
    Tween& From(Color startValue);
    /// The end value is added to the start value (rotations: applied after it).
    Tween& SetRelative(bool relative = true);

    /// Kills the tweens whose target is `target` (optionally completing them); returns how many.
    static int Kill(const Object* target, bool complete = false);
    static int Kill(const void* target, bool complete = false);
    /// Completes the tweens whose target is `target`; returns how many.
    static int Complete(const Object* target);
    static int Complete(const void* target);
    /// Tweens of `target` that are playing.
    static int PlayingCount(const Object* target);
    static int PlayingCount(const void* target);
    /// Every running tween; the total number of tweens playing.
    static int KillAll(bool complete = false);
    static int PlayingCount();

    /// The defaults for tweens made from now on, in the current engine.
    static void Init(const TweenSettings& settings = {});
    /// The current engine's defaults.
    static const TweenSettings& Settings();
    /// Advance tweens by a smoothed real frame time, so that single slow frames do not jerk.
    static void SetSmoothFrameTime(bool smooth);
    /// Whether tweens advance by the smoothed frame time.
    static bool SmoothFrameTime();

  private:
    friend class TweenSystem;
    using TweenHandle<Tween>::TweenHandle;
    Tween& FromValue(const glm::vec4& packed, tween_detail::ValueKind kind);
    static Tween Make(tween_detail::ValueSpec spec);
};

/// A timeline of tweens, callbacks and intervals, played and looped as one tween. Build it
/// fully (nested sequences included) before the first frame it plays; an added tween is
/// controlled through the sequence from then on. Its own ease warps the whole timeline and
/// defaults to linear.
class Sequence final : public TweenHandle<Sequence> {
  public:
    Sequence() = default;
    /// A new, empty sequence (needs an engine).
    static Sequence Create();

    /// At the end of the timeline.
    Sequence& Append(Tween tween);
    /// At the same time as the last thing appended, joined or inserted.
    Sequence& Join(Tween tween);
    /// At `seconds` from the start of the timeline.
    Sequence& Insert(float seconds, Tween tween);
    /// Before everything else, which moves later.
    Sequence& Prepend(Tween tween);
    /// A call at the end of the timeline.
    Sequence& AppendCallback(std::function<void()> fn);
    /// A call at `seconds` from the start of the timeline.
    Sequence& InsertCallback(float seconds, std::function<void()> fn);
    /// Empty time at the end of the timeline.
    Sequence& AppendInterval(float seconds);
    /// Empty time at the start of the timeline; everything else moves later.
    Sequence& PrependInterval(float seconds);

  private:
    friend class TweenSystem;
    using TweenHandle<Sequence>::TweenHandle;
};

extern template class TweenHandle<Tween>;
extern template class TweenHandle<Sequence>;

// ---- template definitions -------------------------------------------------------------------

template <class T, class Get, class Set>
Tween Tween::To(Get get, Set set, T endValue, float seconds) {
    using namespace tween_detail;
    ValueSpec spec;
    spec.kind = KindOf<T>();
    spec.get = [get = std::move(get)]() { return Pack(static_cast<T>(get())); };
    spec.set = [set = std::move(set)](const glm::vec4& v) { set(Unpack<T>(v)); };
    spec.end = Pack(endValue);
    spec.duration = seconds;
    return Make(std::move(spec));
}

template <class T, class Add>
Tween Tween::Additive(Add add, T amount, float seconds) {
    using namespace tween_detail;
    static_assert(KindOf<T>() != ValueKind::Quat, "additive rotations go through Euler angles");
    ValueSpec spec;
    spec.kind = KindOf<T>();
    spec.apply = Apply::Additive;
    spec.set = [add = std::move(add)](const glm::vec4& v) { add(Unpack<T>(v)); };
    spec.end = Pack(amount);
    spec.duration = seconds;
    return Make(std::move(spec));
}

template <class Get, class Set>
Tween Tween::Shake(Get get, Set set, float seconds, glm::vec3 strength, int vibrato,
                   float randomness, bool fadeOut) {
    using namespace tween_detail;
    ValueSpec spec;
    spec.kind = ValueKind::Vec3;
    spec.motion = Motion::Shake;
    spec.get = [get = std::move(get)]() { return Pack(static_cast<glm::vec3>(get())); };
    spec.set = [set = std::move(set)](const glm::vec4& v) { set(Unpack<glm::vec3>(v)); };
    spec.end = Pack(strength);
    spec.duration = seconds;
    spec.vibrato = vibrato;
    spec.randomness = randomness;
    spec.fadeOut = fadeOut;
    return Make(std::move(spec));
}

template <class Get, class Set>
Tween Tween::Punch(Get get, Set set, glm::vec3 punch, float seconds, int vibrato,
                   float elasticity) {
    using namespace tween_detail;
    ValueSpec spec;
    spec.kind = ValueKind::Vec3;
    spec.motion = Motion::Punch;
    spec.get = [get = std::move(get)]() { return Pack(static_cast<glm::vec3>(get())); };
    spec.set = [set = std::move(set)](const glm::vec4& v) { set(Unpack<glm::vec3>(v)); };
    spec.end = Pack(punch);
    spec.duration = seconds;
    spec.vibrato = vibrato;
    spec.elasticity = elasticity;
    return Make(std::move(spec));
}

}  // namespace platform
