/*
 * Keeps one object's side of a shared, read-only controller: parameter values, the current state
 * and the time in it. The value and hash arrays use the same indices as the controller's lists, so
 * an index found by hash serves them all, and SetController rebuilds them together. SetController,
 * Play and Advance change the state or its time and then call Apply, which writes the clip's
 * values out. A state of -1 means that nothing plays, and Advance and Apply then return at once.
 */
#include "platform/anim/Animator.h"

#include <cmath>

#include "platform/scene/Transform.h"
#include "platform/time/Time.h"

namespace platform {
namespace {

using Type = AnimatorControllerParameterType;

const std::vector<AnimatorControllerParameter>& NoParameters() {
    // Static, so that the reference parameters() hands out stays valid after the call.
    static const std::vector<AnimatorControllerParameter> none;
    return none;
}

}  // namespace

// Everything tied to the old controller is cleared before the null test, so nullptr leaves no
// state behind. Bindings, speed and the child targets cached by path are kept.
void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
    controller_ = std::move(controller);
    // The cache is matched by clip address, and a new controller's clip could land at the address
    // of a freed one.
    trackTargetsClip_ = nullptr;
    values_.clear();
    parameterHashes_.clear();
    stateHashes_.clear();
    state_ = -1;
    normalizedTime_ = 0.0f;
    if (!controller_)
        return;
    for (const auto& p : controller_->parameters) {
        parameterHashes_.push_back(p.nameHash());
        // A trigger starts unset even if its defaultBool is true.
        values_.push_back(
            Value{p.defaultFloat, p.defaultInt, p.type == Type::Bool ? p.defaultBool : false});
    }
    for (const auto& s : controller_->states)
        stateHashes_.push_back(StringToHash(s.name));
    if (controller_->states.empty())
        return;
    int first = FindState(StringToHash(controller_->defaultState));
    Enter(first >= 0 ? first : 0, 0.0f);
    Apply();
}

const std::vector<AnimatorControllerParameter>& Animator::parameters() const {
    return controller_ ? controller_->parameters : NoParameters();
}

// Returns the index of the first match, so of two parameters with the same name only the first can
// be reached.
int Animator::FindParameter(int nameHash) const {
    for (std::size_t i = 0; i < parameterHashes_.size(); ++i)
        if (parameterHashes_[i] == nameHash)
            return static_cast<int>(i);
    return -1;
}

int Animator::FindState(int nameHash) const {
    for (std::size_t i = 0; i < stateHashes_.size(); ++i)
        if (stateHashes_[i] == nameHash)
            return static_cast<int>(i);
    return -1;
}

// A parameter of another type is left alone: SetFloat on an int parameter changes nothing. The
// other setters follow the same rule.
void Animator::SetFloat(int nameHash, float value) {
    int i = FindParameter(nameHash);
    if (i >= 0 && controller_->parameters[i].type == Type::Float)
        values_[i].f = value;
}

float Animator::GetFloat(int nameHash) const {
    int i = FindParameter(nameHash);
    return i >= 0 && controller_->parameters[i].type == Type::Float ? values_[i].f : 0.0f;
}

void Animator::SetInteger(int nameHash, int value) {
    int i = FindParameter(nameHash);
    if (i >= 0 && controller_->parameters[i].type == Type::Int)
        values_[i].i = value;
}

int Animator::GetInteger(int nameHash) const {
    int i = FindParameter(nameHash);
    return i >= 0 && controller_->parameters[i].type == Type::Int ? values_[i].i : 0;
}

// Triggers are refused here although they share the field b; they go through SetTrigger and
// ResetTrigger.
void Animator::SetBool(int nameHash, bool value) {
    int i = FindParameter(nameHash);
    if (i >= 0 && controller_->parameters[i].type == Type::Bool)
        values_[i].b = value;
}

bool Animator::GetBool(int nameHash) const {
    int i = FindParameter(nameHash);
    if (i < 0)
        return false;
    Type t = controller_->parameters[i].type;
    return (t == Type::Bool || t == Type::Trigger) && values_[i].b;
}

void Animator::SetTrigger(int nameHash) {
    int i = FindParameter(nameHash);
    if (i >= 0 && controller_->parameters[i].type == Type::Trigger)
        values_[i].b = true;
}

void Animator::ResetTrigger(int nameHash) {
    int i = FindParameter(nameHash);
    if (i >= 0 && controller_->parameters[i].type == Type::Trigger)
        values_[i].b = false;
}

bool Animator::Play(int stateNameHash, float normalizedTime) {
    int s = FindState(stateNameHash);
    if (s < 0)
        return false;
    // A NaN start would stay in the time through every later addition, so a time that is not
    // finite becomes 0.
    Enter(s, std::isfinite(normalizedTime) ? normalizedTime : 0.0f);
    Apply();
    return true;
}

bool Animator::HasState(std::string_view stateName) const {
    return FindState(StringToHash(stateName)) >= 0;
}

// The view points into the controller's own string, so it must not outlive that controller.
std::string_view Animator::currentStateName() const {
    return state_ >= 0 ? std::string_view(controller_->states[state_].name) : std::string_view();
}

void Animator::BindColor(const std::string& name, std::function<void(Color)> setter) {
    colorBindings_[name] = std::move(setter);
}

void Animator::BindFloat(const std::string& name, std::function<void(float)> setter) {
    floatBindings_[name] = std::move(setter);
}

void Animator::Update() {
    Advance(Time::deltaTime());
}

void Animator::Advance(float seconds) {
    if (state_ < 0)
        return;
    const AnimatorState& s = controller_->states[state_];
    const float rate = seconds * speed * s.speed;
    // A rate that is not finite leaves the time as it was, but transitions and the clip are still
    // handled this frame.
    if (std::isfinite(rate)) {
        // Seconds become passes: 0.5 s of a 2 s clip adds 0.25. A clip without length jumps to 1,
        // which satisfies an exit time of 1 in this same call; the max keeps a later time given to
        // Play.
        if (s.motion.length > 0.0f)
            normalizedTime_ += rate / s.motion.length;
        else if (rate > 0.0f)
            normalizedTime_ = std::max(normalizedTime_, 1.0f);  // a pose ends at once
    }
    // Time has already moved, so an exit time reached in this frame is acted on now. Apply then
    // shows the new state at time 0, and any time past the exit is dropped.
    if (!TryTransitions(controller_->anyStateTransitions, true))
        TryTransitions(s.transitions, false);
    Apply();
}

// Only records the state and time; the pose does not change until the caller runs Apply.
void Animator::Enter(int state, float normalizedTime) {
    state_ = state;
    normalizedTime_ = normalizedTime;
}

bool Animator::Holds(const AnimatorCondition& c) const {
    int i = FindParameter(StringToHash(c.parameter));
    if (i < 0)
        return false;
    const Type t = controller_->parameters[i].type;
    const Value& v = values_[i];
    const float x = t == Type::Int ? static_cast<float>(v.i) : v.f;
    // Each mode also checks the type, so a mismatch fails whichever way it is asked: on a float
    // parameter neither If nor IfNot holds.
    switch (c.mode) {
        case AnimatorConditionMode::If:
            return (t == Type::Bool || t == Type::Trigger) && v.b;
        case AnimatorConditionMode::IfNot:
            return (t == Type::Bool || t == Type::Trigger) && !v.b;
        case AnimatorConditionMode::Greater:
            return (t == Type::Float || t == Type::Int) && x > c.threshold;
        case AnimatorConditionMode::Less:
            return (t == Type::Float || t == Type::Int) && x < c.threshold;
        case AnimatorConditionMode::Equals:
            return t == Type::Int && x == c.threshold;
        case AnimatorConditionMode::NotEqual:
            return t == Type::Int && x != c.threshold;
    }
    return false;
}

bool Animator::TryTransitions(const std::vector<AnimatorStateTransition>& list, bool fromAnyState) {
    for (const AnimatorStateTransition& tr : list) {
        // An empty condition list counts as fulfilled below, so without this test such a
        // transition would be taken at once.
        if (tr.conditions.empty() && !tr.hasExitTime)
            continue;
        const int dest = FindState(StringToHash(tr.destinationState));
        // The flag matters only for transitions from any state; one in a state's own list may
        // re-enter that state without it.
        if (dest < 0 || (fromAnyState && dest == state_ && !tr.canTransitionToSelf))
            continue;
        // The whole count of passes is compared, not the fraction: an exit time of 0.5 is still
        // met at 1.2, so conditions that come true late can still fire.
        if (tr.hasExitTime && normalizedTime_ < tr.exitTime)
            continue;
        bool all = true;
        for (const AnimatorCondition& c : tr.conditions)
            all = all && Holds(c);
        if (!all)
            continue;
        // Triggers are cleared only after every condition has held, so a transition that fails
        // leaves them set for others. The index needs no test, since Holds is false for an unknown
        // parameter.
        for (const AnimatorCondition& c : tr.conditions) {
            int i = FindParameter(StringToHash(c.parameter));
            if (controller_->parameters[i].type == Type::Trigger)
                values_[i].b = false;
        }
        Enter(dest, 0.0f);
        return true;
    }
    return false;
}

// Looks a child up once per path and remembers it. A path that found nothing, or whose child is
// gone, is searched again on each call, so a child added later is picked up.
Transform* Animator::Target(const std::string& path) {
    if (path.empty())
        return transform();
    auto it = targets_.find(path);
    if (it != targets_.end() && it->second)
        return it->second.get();
    Transform* t = transform()->Find(path);
    targets_[path] = t;
    return t;
}

void Animator::Apply() {
    if (state_ < 0 || !gameObject())
        return;
    const AnimationClip& clip = controller_->states[state_].motion;
    const float t = clip.LocalTime(normalizedTime_);
    // A change of clip empties one slot per track; the loop below fills them when first needed,
    // which spares the lookup by path in later frames.
    if (trackTargetsClip_ != &clip) {
        trackTargets_.assign(clip.tracks.size(), nullptr);
        trackTargetsClip_ = &clip;
    }
    for (std::size_t i = 0; i < clip.tracks.size(); ++i) {
        const AnimationTrack& track = clip.tracks[i];
        // Reads component k at t, or returns keep when its curve is missing or has no keys.
        // Transform tracks pass the current value: x and y curves giving 2 and 3 on a scale of (1,
        // 1, 1) write (2, 3, 1).
        auto curve = [&](std::size_t k, float keep) {
            return k < track.curves.size() && !track.curves[k].empty() ? track.curves[k].Evaluate(t)
                                                                       : keep;
        };
        switch (track.property) {
            case AnimatedProperty::LocalPosition:
            case AnimatedProperty::LocalEulerAngles:
            case AnimatedProperty::LocalScale: {
                // Each frame, for every track: the target found last time, while it lives.
                Ref<Transform>& known = trackTargets_[i];
                Transform* target = known.get();
                if (!target) {
                    target = Target(track.path);
                    known = target;
                }
                // A missing child skips this track only; the others are still applied.
                if (!target)
                    break;
                if (track.property == AnimatedProperty::LocalPosition) {
                    glm::vec3 p = target->localPosition();
                    target->SetLocalPosition({curve(0, p.x), curve(1, p.y), curve(2, p.z)});
                } else if (track.property == AnimatedProperty::LocalScale) {
                    glm::vec3 s = target->localScale();
                    target->SetLocalScale({curve(0, s.x), curve(1, s.y), curve(2, s.z)});
                } else {
                    glm::vec3 e = target->localEulerAngles();
                    target->SetLocalEulerAngles({curve(0, e.x), curve(1, e.y), curve(2, e.z)});
                }
                break;
            }
            // The receiver is looked up by name on every Apply, so a binding registered while the
            // state plays takes effect the next time. An empty setter is skipped like an unknown
            // name.
            case AnimatedProperty::Color: {
                auto it = colorBindings_.find(track.name);
                if (it != colorBindings_.end() && it->second)
                    it->second(
                        Color{curve(0, 1.0f), curve(1, 1.0f), curve(2, 1.0f), curve(3, 1.0f)});
                break;
            }
            case AnimatedProperty::Float: {
                auto it = floatBindings_.find(track.name);
                // A float track without keys sends 0, as there is no current value to read back.
                if (it != floatBindings_.end() && it->second)
                    it->second(curve(0, 0.0f));
                break;
            }
        }
    }
}

}  // namespace platform
