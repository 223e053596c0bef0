#pragma once
// The row of key icons that flashes up over the game when a key is collected: one lit icon per
// key held, dim icons for the rest, shown for 3 s of real time (the game's time may be
// stopped meanwhile).

#include <vector>

#include "platform/base/Event.h"
#include "platform/scene/Component.h"

namespace platform {
class GameObject;
}

namespace game {

class ChestRoomKeysManager;

class KeyCanvas final : public platform::Behaviour {
  public:
    /// The row shows for this many seconds of real time after each key.
    static constexpr float SHOW_SECONDS = 3.0f;

    /// The dim icon of each key slot.
    std::vector<platform::Ref<platform::GameObject>> DisabledKeys;
    /// The lit icon of each slot, same length and order.
    std::vector<platform::Ref<platform::GameObject>> EnableKeys;
    /// Holds the whole row.
    platform::Ref<platform::GameObject> Root;

  protected:
    void Awake() override;
    void OnDestroy() override;

  private:
    void OnKeyCollected();
    platform::Routine HideLater();

    platform::Ref<ChestRoomKeysManager> _keys;
    platform::Event<>::Handle _subscription = 0;
    platform::Coroutine _hiding;
};

}  // namespace game
