#pragma once
// The logic of one visit to the chest room: it lays out the grid, lights the keys, spends one
// key per opened chest, hands each opened chest the next reward of the visit, and decides what
// comes next: more taps while keys are lit, the video offer when they run out with chests left,
// and the room's close one second (real time) after the last chest opens.

#include <cstdint>

#include "platform/audio/AudioClip.h"
#include "platform/scene/Component.h"

namespace game {

class BestRewardArea;
class Chest;
class ChestArea;
class ChestRoomAdapter;
class KeyArea;

class ChestRoomView final : public platform::Behaviour {
  public:
    /// After the last chest opens, the room closes after this many seconds of real time.
    static constexpr float CLOSE_DELAY_SECONDS = 1.0f;

    platform::Ref<Chest> currentChest;
    platform::Ref<ChestArea> chestArea;
    platform::Ref<KeyArea> keyArea;
    platform::Ref<BestRewardArea> bestRewardArea;
    /// The panel that this view belongs to.
    platform::Ref<ChestRoomAdapter> adapter;
    platform::AudioClipPtr ChestOpenSound;
    /// Keys given at the start of a visit and by each refill.
    std::int32_t keysMax = 3;
    /// Chests in the grid.
    std::int32_t chestsMax = 9;
    /// The closing after the last chest has been scheduled.
    bool lastChestHasOpened = false;

    /// The transform of the chest being opened.
    platform::Transform* Root() const;

    /// Sets up a visit: the grid, the best reward, the keys.
    void OnOpen();
    /// A closed chest was tapped while a key was lit: spends a key and opens the chest.
    void UseAKey(Chest* chest);
    /// An opening chest reached its reveal: it gets the next reward, which is collected.
    void OpenChest(Chest* chest);
    /// Lights keysMax keys.
    void FillUpKeys();
    /// After a reward: more taps, the video offer, or the close after the last chest.
    void OnChestOpened();
    /// Collects the reward and plays the chest's sound.
    void PlayCollect();

  private:
    ChestRoomAdapter* Adapter() const;
    platform::Routine CloseAfterLastChest();
};

}  // namespace game
