#pragma once
// A picture standing over its water. The picture shows in imageNormal; the water image (which
// carries the wave-mesh effect) and the image behind it show the water picture, or, when there
// is none, the picture itself with the water image turned over top to bottom, so the water
// mirrors what stands above it.

#include "platform/render/Draw.h"
#include "platform/scene/Component.h"

namespace platform {
class Image;
}  // namespace platform

namespace game {

class WaveMeshEffect;

class PhotoWaterWaves final : public platform::Behaviour {
  public:
    platform::SpritePtr photoSprite;
    /// May be empty: the water mirrors the picture.
    platform::SpritePtr waterSprite;
    /// The picture.
    platform::Ref<platform::Image> imageNormal;
    /// The water, carrying `waves`.
    platform::Ref<platform::Image> imageWaves;
    /// The water's wave-mesh effect (it runs on its own).
    platform::Ref<WaveMeshEffect> waves;
    /// Behind the water, filling what the waves uncover.
    platform::Ref<platform::Image> imageBackground;

    /// Shows another picture and its water (`water` may be empty).
    void ChangePhotoTexture(platform::SpritePtr photo, platform::SpritePtr water);

  protected:
    void Start() override;

  private:
    void Apply();
};

}  // namespace game
