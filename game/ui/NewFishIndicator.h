#pragma once
// Progress towards the next fish on the win screen: the fish's picture fills up, ten levels
// per fish (the first fish after level 1), with the percentage beside it.

#include <vector>

#include "platform/render/Draw.h"
#include "platform/scene/Component.h"

namespace platform {
class CanvasGroup;
class Image;
class Text;
}  // namespace platform

namespace game {

/// A fish to come: its picture, and the fill amounts of the picture at 0 % and 100 %.
struct FishPlaceholder {
    platform::SpritePtr sprite;
    float minY = 0.0f;
    float maxY = 1.0f;
};

class NewFishIndicator final : public platform::Behaviour {
  public:
    /// Next levels above this show no fish to come.
    static constexpr int LAST_LEVEL = 52;

    /// The entry and the fraction of it (0.1 to 1) reached at `nextLevel` (3 to 52).
    static int EntryAt(int nextLevel, int entries);
    static float FractionAt(int nextLevel);

    platform::Ref<platform::CanvasGroup> canvasGroup;
    platform::Ref<platform::Image> fillImage;
    platform::Ref<platform::Image> fishImage;
    platform::Ref<platform::Image> fishBgImage;
    platform::Ref<platform::Image> shineImage;
    platform::Ref<platform::Text> percentageLabel;
    std::vector<FishPlaceholder> fishes;

    /// Restarts the animation for the next level (GameData::level).
    void Show();

  protected:
    void Start() override;
};

}  // namespace game
