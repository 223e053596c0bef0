#pragma once
// The shop: a cell per fish skin of the two collections (FishCell), the diamond counter, a
// video button worth 500 diamonds and the way back, which reloads the game scene so that the
// next level is built with the skins now owned. While it is open the pool takes no cuts.

#include "platform/scene/Component.h"

namespace platform {
class CanvasGroup;
}

namespace game {

class DiamondBar;

class ShopCanvas final : public platform::Behaviour {
  public:
    /// Diamonds a rewarded video in the shop gives.
    static constexpr int VIDEO_DIAMONDS = 500;

    /// The newest shop; the skin cells reach the diamond counter through it.
    static inline platform::Ref<ShopCanvas> Instance;

    platform::Ref<platform::CanvasGroup> canvasGroup;
    platform::Ref<DiamondBar> diamondBar;
    platform::Ref<platform::GameObject> rvButton;

    void Show();
    void OnClickBack();
    void OnClickWatchRV();

  protected:
    void Awake() override;
    void OnDestroy() override;
};

}  // namespace game
