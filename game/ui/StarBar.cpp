/*
 * Turns the score into star fills and awards. GameData::starsInLevel selects the star being
 * filled, so UpdateBar resumes there on each call and leaves finished stars untouched. Each pass
 * of its loop either returns with a partly filled star or awards one and moves on, so the loop
 * ends after three awards at most.
 */
#include "game/ui/StarBar.h"

#include "game/audio/SoundManager.h"
#include "game/core/GameData.h"
#include "game/core/RemoteConfigLoader.h"
#include "platform/base/Mathf.h"
#include "platform/render/ParticleSystem.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/services/Haptics.h"
#include "platform/tween/TransformTweens.h"
#include "platform/ui/Image.h"

namespace game {
namespace {

constexpr float STAR_VOLUME = 0.02f;
constexpr float POP_SECONDS = 0.5f;
constexpr float POP_OVERSHOOT = 10.0f;
constexpr int STARS = 3;

// A span of zero or less counts as complete, which avoids the division and awards that star at
// once.
float Ratio(float done, float span) {
    return platform::Mathf::Clamp01(span > 0.0f ? done / span : 1.0f);
}

}  // namespace

void StarBar::Start() {
    if (RemoteConfigLoader::ABTestConfig.BetterEndLevelSlicesEnabled)
        gameObject()->SetActive(false);
}

void StarBar::UpdateBar() {
    const float score = static_cast<float>(GameData::score);
    const float s1 = static_cast<float>(GameData::star1);
    const float s2 = static_cast<float>(GameData::star2);
    const float s3 = static_cast<float>(GameData::star3);
    while (GameData::starsInLevel < STARS) {
        platform::Image* image = nullptr;
        platform::ParticleSystem* effect = nullptr;
        float amount = 0.0f;
        switch (GameData::starsInLevel) {
            case 0:
                image = star1.get();
                effect = particles1.get();
                amount = Ratio(score, s1);
                break;
            case 1:
                image = star2.get();
                effect = particles2.get();
                // Measured from the first threshold: with s1 = 100 and s2 = 250, a score of 175
                // gives 75 / 150, a half-filled star.
                amount = Ratio(score - s1, s2 - s1);
                break;
            default:
                image = star3.get();
                effect = particles3.get();
                amount = Ratio(score - s1 - s2, s3 - s1 - s2);
                break;
        }
        if (image)
            image->SetFillAmount(amount);
        // The exact comparison works because Ratio clamps: any score at or past the threshold
        // gives exactly 1.
        if (amount != 1.0f)
            return;
        if (SoundManager* sound = SoundManager::Instance())
            SoundManager::PlayOneShot(sound->star, STAR_VOLUME);
        platform::Haptics::Heavy();
        ++GameData::starsInLevel;
        if (effect)
            effect->Play();
        // The pop scales the image's parent, so whatever else hangs under that holder grows with
        // the star.
        if (image)
            if (platform::Transform* holder = image->transform()->parent())
                platform::TweenScale(holder, 1.0f, POP_SECONDS)
                    .SetEase(platform::Ease::OutBack, POP_OVERSHOOT);
    }
}

}  // namespace game
