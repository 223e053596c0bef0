#pragma once
// The fence that shows the line the player is drawing. There is one, owned by the input, which
// moves it with SetPoints and shows and hides it; it lives for the whole game scene. Its poles
// stand at the top of the scene rather than beside a pool, and it carries the hand picture
// shown beside the finger.

#include <vector>

#include "game/level/Fence.h"

namespace game {

class FencePlaceholder final : public Fence {
  public:
    /// Template of the placeholder's own poles; when empty, pole_prefab is used as a Fence does.
    platform::Template pole_abtest_prefab;
    platform::Ref<platform::GameObject> gestureDefault;
    /// The hand picture in use.
    platform::Ref<platform::GameObject> gestureABTest;
    /// Decoration hidden at start.
    std::vector<platform::Ref<platform::GameObject>> defaultObjects;
    /// Decoration shown at start.
    std::vector<platform::Ref<platform::GameObject>> abTestObjects;

    /// The hand picture shown beside the finger.
    platform::GameObject* gesture() const { return gestureABTest.get(); }

    /// Activates the placeholder and both its poles.
    void Show();
    /// Deactivates the placeholder and both its poles.
    void Hide();
    /// Distance between the two poles (0 when a pole is missing).
    float Length() const;

  protected:
    void Awake() override;
};

}  // namespace game
