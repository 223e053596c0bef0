/*
 * Builds clips by appending one track per call, and turns a count of passes into the second at
 * which the curves are read. The builders return the clip itself so that calls can be chained.
 * They do not merge: two calls for the same target and property leave two tracks, in call order.
 */
#include "platform/anim/AnimationClip.h"

#include <cmath>

namespace platform {
namespace {

AnimationTrack Track(std::string path, AnimatedProperty property, std::string name,
                     std::vector<AnimationCurve> curves) {
    return AnimationTrack{std::move(path), property, std::move(name), std::move(curves)};
}

}  // namespace

AnimationClip& AnimationClip::Position(std::string path, AnimationCurve x, AnimationCurve y,
                                       AnimationCurve z) {
    tracks.push_back(Track(std::move(path), AnimatedProperty::LocalPosition, {},
                           {std::move(x), std::move(y), std::move(z)}));
    return *this;
}

AnimationClip& AnimationClip::EulerAngles(std::string path, AnimationCurve x, AnimationCurve y,
                                          AnimationCurve z) {
    tracks.push_back(Track(std::move(path), AnimatedProperty::LocalEulerAngles, {},
                           {std::move(x), std::move(y), std::move(z)}));
    return *this;
}

AnimationClip& AnimationClip::Scale(std::string path, AnimationCurve x, AnimationCurve y,
                                    AnimationCurve z) {
    tracks.push_back(Track(std::move(path), AnimatedProperty::LocalScale, {},
                           {std::move(x), std::move(y), std::move(z)}));
    return *this;
}

// The path stays empty: the animator finds a colour track's receiver by its binding name.
AnimationClip& AnimationClip::Tint(std::string bindingName, AnimationCurve r, AnimationCurve g,
                                   AnimationCurve b, AnimationCurve a) {
    tracks.push_back(Track({}, AnimatedProperty::Color, std::move(bindingName),
                           {std::move(r), std::move(g), std::move(b), std::move(a)}));
    return *this;
}

AnimationClip& AnimationClip::Float(std::string bindingName, AnimationCurve curve) {
    tracks.push_back(
        Track({}, AnimatedProperty::Float, std::move(bindingName), {std::move(curve)}));
    return *this;
}

float AnimationClip::LocalTime(float normalizedTime) const {
    // The negated test also sends a NaN length to 0. With a usable length, a NaN or infinite time
    // gives the end of the clip.
    if (!(length > 0.0f) || !std::isfinite(normalizedTime))
        return length > 0.0f ? length : 0.0f;
    if (normalizedTime <= 0.0f)
        return 0.0f;
    if (!loop)
        return normalizedTime >= 1.0f ? length : normalizedTime * length;
    // Subtracting the floor leaves the part of the current pass: with length 2, 2.25 passes give
    // 0.25 * 2 = 0.5 s, and exactly 1 pass is back at 0.
    return (normalizedTime - std::floor(normalizedTime)) * length;
}

}  // namespace platform
