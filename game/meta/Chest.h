#pragma once
// One chest of the chest room, with its opening: a tap on a closed chest while a key is lit
// marks it open and asks the room's view to spend a key; the view then starts the opening (the
// chest shakes, the lid lifts away), and at the reveal the chest asks the view for its reward,
// shows it in a burst of light and sends its diamonds flying to the counter. Everything runs on
// real time, so the room plays on while the game's time is stopped. Part of the chest room's
// reward module.

#include <vector>

#include <glm/vec2.hpp>

#include "game/meta/RewardInfo.h"
#include "platform/scene/Component.h"

namespace platform {
class GameObject;
class Image;
class RectTransform;
}  // namespace platform

namespace game {

class ChestArea;
class ChestItemView;
class ChestRoomView;

class Chest final : public platform::Behaviour {
  public:
    /// The pop-in of a chest in the grid, seconds.
    static constexpr float APPEAR_SECONDS = 0.3f;
    /// From the start of the opening to the reveal of the reward, seconds.
    static constexpr float REVEAL_SECONDS = 0.45f;
    /// The flight of one diamond to the counter, seconds.
    static constexpr float FLIGHT_SECONDS = 0.55f;

    /// What the chest shows when opened (set by the view at the reveal).
    RewardInfo content;
    /// The content is the best reward of the visit.
    bool special = false;

    platform::Ref<ChestItemView> itemView;
    /// The lid, which lifts away as the chest opens.
    platform::Ref<platform::RectTransform> lid;
    /// The lid thrown back behind an opened chest.
    platform::Ref<platform::GameObject> openLid;
    /// The light behind an opened chest.
    platform::Ref<platform::Image> light;
    /// The diamond that flies to the counter (its sprite).
    platform::Ref<platform::Image> diamondIcon;

    /// Ready as a closed chest of `area`, opened through `view`; pops in after `delay` seconds.
    void SetUp(ChestArea* area, ChestRoomView* view, float delay);
    /// The player's tap (the chest's button).
    void OnTapped();
    /// Starts the opening animation, which leads to the view's OpenChest at the reveal.
    void OpenChest();
    /// Marked open: tapped with a key lit (its opening may still be under way).
    bool IsOpen() const { return _open; }
    /// The reveal has happened and the reward has been handed out.
    bool IsRevealed() const { return _revealed; }

  protected:
    void Update() override;

  private:
    struct Flight {
        platform::Ref<platform::RectTransform> diamond;
        glm::vec2 from{0.0f};
        glm::vec2 to{0.0f};
        float start = 0.0f;
        int amount = 0;
    };

    void Reveal();
    void LaunchDiamonds();
    void Fly(float dt);

    platform::Ref<ChestArea> _area;
    platform::Ref<ChestRoomView> _view;
    bool _open = false;
    bool _opening = false;
    bool _revealed = false;
    float _appearDelay = 0.0f;
    float _age = 0.0f;
    float _openedFor = 0.0f;
    glm::vec2 _lidRest{0.0f};
    std::vector<Flight> _flights;
    float _flightClock = 0.0f;
};

}  // namespace game
