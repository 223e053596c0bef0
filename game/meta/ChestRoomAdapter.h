#pragma once
// The chest-room panel: a full-screen room with a grid of closed chests, a row of keys and the
// best reward of the visit. Each chest opened with a key pays the next reward of a shuffled
// list of diamonds, saved at once. When the keys run out while chests are left, a rewarded
// video refills them and, 3 s later, a no-thanks button closes the room; when no closed chest
// is left the room closes by itself a second after the last one opens.
//
// The panel is made by the key manager, keeps itself alive across scene loads and lets only its
// first instance live, so a reloaded scene never adds a second one. Its delays and animations
// run on real time on the panel's own objects: they go on while the game's time is stopped and
// survive the tweens that a scene stops when it ends. Main thread only.

#include <cstdint>
#include <functional>
#include <vector>

#include "game/meta/RewardInfo.h"
#include "platform/audio/AudioClip.h"
#include "platform/scene/Component.h"

namespace platform {
class CanvasGroup;
class GameObject;
}  // namespace platform

namespace game {

class ChestRoomView;

class ChestRoomAdapter final : public platform::Behaviour {
  public:
    using RewardInfo = game::RewardInfo;

    /// The room fades in over this many seconds (real time).
    static constexpr float FADE_SECONDS = 0.5f;
    /// The no-thanks button follows the video offer after this many seconds (real time).
    static constexpr float NO_THANKS_DELAY_SECONDS = 3.0f;
    /// The big gem sound follows a collected reward after this many seconds (real time).
    static constexpr float BIG_GEM_SOUND_DELAY_SECONDS = 0.1f;
    /// The rewarded video's placement tag.
    static constexpr const char* PLACEMENT = "ChestRoom";

    platform::Ref<platform::CanvasGroup> canvasGroup;
    platform::Ref<ChestRoomView> chestRoomView;
    /// Offers the rewarded video for more keys.
    platform::Ref<platform::GameObject> rvButton;
    /// Closes the room.
    platform::Ref<platform::GameObject> noThanksButton;
    /// The ordinary rewards of one visit (the scene's reward table).
    std::vector<RewardInfo> defaultRewards;
    /// The best reward of one visit.
    RewardInfo defaultBestReward;
    platform::AudioClipPtr BigGemSound;

    /// The panel alive, else the first one found among the loaded objects; none without one.
    static ChestRoomAdapter* Instance();

    const RewardInfo& BestReward() const { return _bestReward; }
    /// Rewards not yet handed out this visit, in hand-out order.
    const std::vector<RewardInfo>& RewardsLeft() const { return _rewardsLeft; }
    /// True from Show until Hide.
    bool IsShown() const { return _shown; }

    /// Opens the room for a visit; `onClose` (may be empty) runs once when it closes.
    void Show(std::function<void()> onClose);
    /// Closes the room and runs the close callback.
    void Hide();
    /// Offers the video at once and the no-thanks button NO_THANKS_DELAY_SECONDS later.
    void ShowButtons();
    /// Withdraws both buttons (and a pending no-thanks button).
    void HideButtons();
    /// The no-thanks button: the room closes, the diamonds granted stay.
    void OnNoThanksClicked();
    /// The video button: a rewarded video; when it was watched the keys are lit again.
    void OnRVClicked();
    /// The next reward of the visit; an empty reward (0 diamonds) when none is left.
    RewardInfo NextReward() const;
    /// Hands out the next reward: its diamonds saved at once, the big gem sound, then the view
    /// decides what comes next.
    void CollectReward();

    /// Saved diamonds += `amount`, saved at once.
    static void AddCurrency(std::int32_t amount);
    /// The chest room is switched on in the remote configuration.
    static bool IsInAB();
    /// No effect in this game.
    static void DoVibrateMedium() {}
    static std::int32_t GetCurrentLevel();
    static void PlaySound(const platform::AudioClipPtr& clip);

  protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

  private:
    platform::Routine ShowNoThanksLater();
    platform::Routine PlayBigGemLater();

    static inline platform::Ref<ChestRoomAdapter> _instance;
    platform::Coroutine _buttonTweens;
    std::function<void()> _callback;
    RewardInfo _bestReward;
    std::vector<RewardInfo> _rewardsLeft;
    bool _duplicate = false;
    bool _shown = false;
    float _fade = 0.0f;
};

}  // namespace game
