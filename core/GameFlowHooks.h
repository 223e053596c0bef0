#pragma once
// What the game flow and the cut ask of code that lands with other parts of the game: the
// fence-drawing input, its tutorial hand and the cup. Each is empty until its owner fills it;
// an empty hook is skipped.

#include <functional>

namespace platform {
class Transform;
}

namespace game {

struct GameFlowHooks final {
    /// Switches the fence-drawing input on or off.
    static inline std::function<void(bool enabled)> setInputEnabled;
    /// The input after a revive: on again, its red blinking stopped.
    static inline std::function<void()> inputRevived;
    /// Shows and hides the tutorial hand of level 1.
    static inline std::function<void()> showTutorial;
    static inline std::function<void()> hideTutorial;
    /// The cup's transform, which moves with the view to the next pool (nullptr: no cup).
    static inline std::function<platform::Transform*()> cupTransform;

    /// Every hook back to empty. Tests only.
    static void ResetForTests() {
        setInputEnabled = nullptr;
        inputRevived = nullptr;
        showTutorial = nullptr;
        hideTutorial = nullptr;
        cupTransform = nullptr;
    }
};

}  // namespace game
