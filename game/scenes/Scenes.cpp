/*
 * Makes the game's scenes and their templates known by name by running the four registration
 * functions in turn.
 */
#include "game/scenes/Scenes.h"

#include "game/scenes/BallTemplates.h"
#include "game/scenes/FishTemplates.h"
#include "game/scenes/GameScene.h"
#include "game/scenes/LoadingScene.h"

namespace game {

void RegisterScenes() {
    RegisterFishTemplates();
    RegisterGameScene();
    RegisterLoadingScene();
    RegisterBallTemplates();
}

}  // namespace game
