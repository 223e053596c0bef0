#pragma once
// A small clip: curves over time that drive properties of an object and its children. Clips
// are plain data shared by every animator that plays them.

#include <string>
#include <vector>

#include "platform/anim/AnimationCurve.h"

namespace platform {

enum class AnimatedProperty {
    LocalPosition,     ///< curves x, y, z of the target transform's local position
    LocalEulerAngles,  ///< curves x, y, z in degrees, applied as the local rotation
    LocalScale,        ///< curves x, y, z of the local scale
    Color,             ///< curves r, g, b, a handed to the animator's colour binding `name`
    Float,             ///< one curve handed to the animator's float binding `name`
};

struct AnimationTrack {
    /// The target object: "" for the animator's own object, else a child path ("Body/Tail").
    std::string path;
    AnimatedProperty property = AnimatedProperty::LocalPosition;
    /// Binding name of a Color or Float track ("tint", "_DissolveValue").
    std::string name;
    /// One curve per component. A component whose curve has no keys is left as it is
    /// (a colour component without keys reads 1).
    std::vector<AnimationCurve> curves;
};

struct AnimationClip {
    std::string name;
    /// Seconds of one pass; a clip of length 0 is a pose that ends at once.
    float length = 1.0f;
    /// A looping clip starts over after `length`; a one-shot clip holds its last values.
    bool loop = true;
    std::vector<AnimationTrack> tracks;

    AnimationClip& Position(std::string path, AnimationCurve x, AnimationCurve y,
                            AnimationCurve z = {});
    AnimationClip& EulerAngles(std::string path, AnimationCurve x, AnimationCurve y,
                               AnimationCurve z);
    AnimationClip& Scale(std::string path, AnimationCurve x, AnimationCurve y,
                         AnimationCurve z = {});
    AnimationClip& Tint(std::string bindingName, AnimationCurve r, AnimationCurve g,
                        AnimationCurve b, AnimationCurve a = {});
    AnimationClip& Float(std::string bindingName, AnimationCurve curve);

    /// Where in the clip a normalised time falls, in seconds: the fraction of the pass for a
    /// looping clip, clamped to the end for a one-shot clip.
    float LocalTime(float normalizedTime) const;
};

}  // namespace platform
