#pragma once
// What the game flow asks of code that lands with other parts of the game: the cup. Each is
// empty until its owner fills it; an empty hook is skipped.

#include <functional>

namespace platform {
class Transform;
}

namespace game {

struct GameFlowHooks final {
    /// The cup's transform, which moves with the view to the next pool (nullptr: no cup).
    static inline std::function<platform::Transform*()> cupTransform;

    /// Every hook back to empty. Tests only.
    static void ResetForTests() { cupTransform = nullptr; }
};

}  // namespace game
