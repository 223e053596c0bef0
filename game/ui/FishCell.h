#pragma once
// One skin of the shop: its fish in colour when owned, a black silhouette with the buy controls
// when not. Buying costs 2000 diamonds; too few shake the shop's diamond counter and spend
// nothing. The video button (WatchRV) unlocks the skin for a rewarded video watched to the end.

#include <cstdint>

#include "platform/scene/Component.h"

namespace platform {
class Image;
}

namespace game {

class FishCell final : public platform::Behaviour {
  public:
    /// Diamonds a skin costs.
    static constexpr std::int32_t PRICE = 2000;

    /// The skin number, in the moving skins or (isStatic) in the resting ones.
    std::int32_t index = 0;
    bool isStatic = false;
    /// The fish's pictures: the body, and the tail of a swimming skin.
    platform::Ref<platform::Image> icon;
    platform::Ref<platform::Image> tail;
    /// The buy controls (diamonds and video), shown while the skin is not owned.
    platform::Ref<platform::GameObject> button;
    /// The word shown in their place once the skin is owned.
    platform::Ref<platform::GameObject> ownedLabel;

    /// Whether the player owns this cell's skin.
    bool IsOwned() const;
    void Buy();
    void WatchRV();

  protected:
    void OnEnable() override;
    void OnDestroy() override;

  private:
    void Unlock();
    void ShowOwned(bool owned);
    bool _videoPending = false;
};

}  // namespace game
