#pragma once
// The in-game HUD as the rest of the game sees it. Until the HUD is built this is only its
// outward face: Instance stays empty, cheerUpBase is unset and its operations do nothing, so
// the game flow, the cut, the fish and the input can call it as they will once the HUD exists.

#include "platform/scene/Component.h"
#include "platform/ui/RectTransform.h"

namespace game {

class GameCanvas final : public platform::Behaviour {
  public:
    /// The HUD of the loaded game scene; empty while there is none.
    static inline platform::Ref<GameCanvas> Instance;

    /// The area under which cheer-up words are placed.
    platform::Ref<platform::RectTransform> cheerUpBase;

    /// Shows the moves left; with a warning at one and at zero moves.
    static void UpdateMoves(bool /*withWarning*/) {}
    /// The cup starts a run of balls: the score holder shrinks away.
    static void HideScoreLabel() {}
    /// The run ends on a move-based level: the score holder comes back.
    static void ShowScoreLabel() {}
    /// The score changed; `multiplied` when a multiplier ball made the change.
    static void UpdateLabel(bool /*multiplied*/) {}
    /// A drawn line touched a fish on the first level: the tutorial bar comes up.
    static void ShowTutorialBar() {}
    /// The first-level hint is dismissed: the tutorial bar fades out.
    static void HideTutorialBar() {}
};

}  // namespace game
