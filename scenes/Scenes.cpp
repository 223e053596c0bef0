/*
 * Registers the fish, game scene and ball templates through one call, RegisterScenes.
 */
#include "scenes/Scenes.h"

#include "scenes/FishTemplates.h"
#include "scenes/BallTemplates.h"
#include "scenes/GameScene.h"

namespace game {

void RegisterScenes() {
    RegisterFishTemplates();
    RegisterGameScene();
    RegisterBallTemplates();
}

}  // namespace game
