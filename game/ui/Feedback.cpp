#include "game/ui/Feedback.h"

#include "game/audio/SoundManager.h"
#include "platform/services/Haptics.h"
#include "platform/tween/TransformTweens.h"

namespace game {
namespace {

constexpr float POP_FROM = 0.5f;
constexpr float POP_SECONDS = 0.25f;
constexpr float POP_OVERSHOOT = 2.0f;

}  // namespace

void PlayClick() {
    if (SoundManager* sound = SoundManager::Instance())
        SoundManager::PlayOneShot(sound->click);
    platform::Haptics::Medium();
}

void PlayWhoosh() {
    if (SoundManager* sound = SoundManager::Instance())
        SoundManager::PlayOneShot(sound->whoosh);
}

void PopIn(platform::Transform* panel) {
    if (!panel)
        return;
    platform::Tween::Kill(panel);
    platform::TweenScale(panel, 1.0f, POP_SECONDS)
        .From(POP_FROM)
        .SetEase(platform::Ease::OutBack, POP_OVERSHOOT)
        .SetUpdate(true);
}

}  // namespace game
