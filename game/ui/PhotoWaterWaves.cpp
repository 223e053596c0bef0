/*
 * Shows a photo with its reflection in water; Start and ChangePhotoTexture both go through Apply,
 * which sets the sprites and the orientation of the waves.
 */
#include "game/ui/PhotoWaterWaves.h"

#include <glm/gtc/quaternion.hpp>

#include "platform/scene/Transform.h"
#include "platform/ui/Image.h"

namespace game {

void PhotoWaterWaves::ChangePhotoTexture(platform::SpritePtr photo, platform::SpritePtr water) {
    photoSprite = std::move(photo);
    waterSprite = std::move(water);
    Apply();
}

void PhotoWaterWaves::Start() {
    Apply();
}

void PhotoWaterWaves::Apply() {
    if (imageNormal)
        imageNormal->sprite = photoSprite;
    // Without a water picture the photo stands in, and the waves are flipped below.
    const platform::SpritePtr& water = waterSprite ? waterSprite : photoSprite;
    if (imageBackground)
        imageBackground->sprite = water;
    platform::Image* waves = imageWaves.get();
    if (!waves)
        return;
    waves->sprite = water;
    platform::Transform* t = waves->transform();
    if (!waterSprite) {
        // A half turn about z and a mirror across: the picture upside down, as water shows it.
        t->SetLocalRotation(glm::angleAxis(glm::pi<float>(), glm::vec3{0.0f, 0.0f, 1.0f}));
        t->SetLocalScale({-1.0f, 1.0f, 1.0f});
    } else {
        // Clears a flip left by an earlier photo that had no water picture of its own.
        t->SetLocalRotation(glm::quat{1.0f, 0.0f, 0.0f, 0.0f});
        t->SetLocalScale({1.0f, 1.0f, 1.0f});
    }
}

}  // namespace game
