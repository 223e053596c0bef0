#pragma once
// The animation controller: named parameters (floats, integers, bools, triggers), states that
// each play a clip, and transitions between states on parameter conditions or at the end of a
// clip. An Animator component plays one controller on its object, advancing in scaled time
// every frame, and writes the clip's values to its object, its children and the bindings that
// renderers register (a sprite's tint, a material's float).
//
// Each frame: the current state's time advances by deltaTime * speed * state speed; then the
// first transition whose conditions hold is taken (transitions from any state first, then the
// current state's own, in list order; at most one per frame), entering its destination at
// time 0 and consuming the triggers it tested; then the current state's clip is applied.
// Unknown parameter, state and binding names are ignored.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/AnimationClip.h"
#include "platform/base/Color.h"
#include "platform/scene/Component.h"
#include "platform/storage/StableHash.h"

namespace platform {

enum class AnimatorControllerParameterType { Float, Int, Bool, Trigger };

struct AnimatorControllerParameter {
    std::string name;
    AnimatorControllerParameterType type = AnimatorControllerParameterType::Float;
    float defaultFloat = 0.0f;
    int defaultInt = 0;
    bool defaultBool = false;
    /// The hash of `name`, as Animator::StringToHash gives it.
    int nameHash() const { return StableHash32Signed(name); }
};

enum class AnimatorConditionMode {
    If,       ///< bool or trigger set
    IfNot,    ///< bool or trigger not set
    Greater,  ///< float or int above the threshold
    Less,     ///< float or int below the threshold
    Equals,   ///< int equal to the threshold
    NotEqual,
};

struct AnimatorCondition {
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    std::string parameter;
    float threshold = 0.0f;
};

struct AnimatorStateTransition {
    std::string destinationState;
    /// All must hold. A condition on an unknown parameter never holds.
    std::vector<AnimatorCondition> conditions;
    /// Wait until the state's normalised time reaches exitTime (1: the end of its clip).
    bool hasExitTime = false;
    float exitTime = 1.0f;
    /// Transitions from any state skip their own destination unless this is set.
    bool canTransitionToSelf = false;
};

struct AnimatorState {
    std::string name;
    AnimationClip motion;
    /// Multiplies the animator's speed for this state.
    float speed = 1.0f;
    /// Checked in order. A transition with neither conditions nor an exit time is never taken.
    std::vector<AnimatorStateTransition> transitions;
};

/// Plain data, shared by every animator that plays it.
struct AnimatorController {
    std::vector<AnimatorControllerParameter> parameters;
    std::vector<AnimatorState> states;
    std::vector<AnimatorStateTransition> anyStateTransitions;
    /// The state entered first; the first state when empty or unknown.
    std::string defaultState;
};

class Animator final : public Behaviour {
  public:
    /// The hash by which parameters and states can be addressed (the stable 32-bit string
    /// hash of the name, read as a signed integer).
    static constexpr int StringToHash(std::string_view name) { return StableHash32Signed(name); }

    /// Multiplies the rate at which states advance; 0 holds the pose.
    float speed = 1.0f;

    /// Starts playing a controller: parameters take their defaults and the default state is
    /// entered at time 0 and applied at once. nullptr stops playing.
    void SetController(std::shared_ptr<const AnimatorController> controller);
    const std::shared_ptr<const AnimatorController>& controller() const { return controller_; }
    /// The controller's parameter list (empty without a controller).
    const std::vector<AnimatorControllerParameter>& parameters() const;

    void SetFloat(std::string_view name, float value) { SetFloat(StringToHash(name), value); }
    void SetFloat(int nameHash, float value);
    float GetFloat(std::string_view name) const { return GetFloat(StringToHash(name)); }
    /// 0 for an unknown parameter or one of another type.
    float GetFloat(int nameHash) const;
    void SetInteger(std::string_view name, int value) { SetInteger(StringToHash(name), value); }
    void SetInteger(int nameHash, int value);
    int GetInteger(std::string_view name) const { return GetInteger(StringToHash(name)); }
    int GetInteger(int nameHash) const;
    void SetBool(std::string_view name, bool value) { SetBool(StringToHash(name), value); }
    void SetBool(int nameHash, bool value);
    /// Also reads a trigger: true while it is set and not yet consumed.
    bool GetBool(std::string_view name) const { return GetBool(StringToHash(name)); }
    bool GetBool(int nameHash) const;
    /// Sets a trigger; it stays set until a transition consumes it or ResetTrigger.
    void SetTrigger(std::string_view name) { SetTrigger(StringToHash(name)); }
    void SetTrigger(int nameHash);
    void ResetTrigger(std::string_view name) { ResetTrigger(StringToHash(name)); }
    void ResetTrigger(int nameHash);

    /// Enters a state now at `normalizedTime` and applies it. Returns false (and changes
    /// nothing) for an unknown state.
    bool Play(std::string_view stateName, float normalizedTime = 0.0f) {
        return Play(StringToHash(stateName), normalizedTime);
    }
    bool Play(int stateNameHash, float normalizedTime = 0.0f);
    bool HasState(std::string_view stateName) const;

    /// The current state's name ("" without a controller).
    std::string_view currentStateName() const;
    bool IsInState(std::string_view stateName) const { return currentStateName() == stateName; }
    /// Passes of the current state's clip since it was entered: 0.5 halfway through the
    /// first pass, 1.5 halfway through the second. Keeps growing after a one-shot clip ends.
    float normalizedTime() const { return normalizedTime_; }

    /// Where Color and Float tracks write. Registering a name again replaces the binding.
    void BindColor(const std::string& name, std::function<void(Color)> setter);
    void BindFloat(const std::string& name, std::function<void(float)> setter);

    /// Advances by `seconds` of animation time (before `speed`), takes a transition if one
    /// is due and applies the current state. Update calls it with the frame's deltaTime.
    void Advance(float seconds);

  protected:
    void Update() override;

  private:
    struct Value {
        float f = 0.0f;
        int i = 0;
        bool b = false;  // bools and triggers
    };

    int FindParameter(int nameHash) const;
    int FindState(int nameHash) const;
    void Enter(int state, float normalizedTime);
    bool Holds(const AnimatorCondition& c) const;
    bool TryTransitions(const std::vector<AnimatorStateTransition>& list, bool fromAnyState);
    void Apply();
    Transform* Target(const std::string& path);

    std::shared_ptr<const AnimatorController> controller_;
    std::vector<Value> values_;
    std::vector<int> parameterHashes_;
    std::vector<int> stateHashes_;
    int state_ = -1;
    float normalizedTime_ = 0.0f;
    std::map<std::string, std::function<void(Color)>, std::less<>> colorBindings_;
    std::map<std::string, std::function<void(float)>, std::less<>> floatBindings_;
    std::map<std::string, Ref<Transform>, std::less<>> targets_;
    // The target of each track of the clip applied last, by track.
    std::vector<Ref<Transform>> trackTargets_;
    const AnimationClip* trackTargetsClip_ = nullptr;
};

}  // namespace platform
