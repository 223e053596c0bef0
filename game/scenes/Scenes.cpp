#include "game/scenes/Scenes.h"

#include "game/scenes/BallTemplates.h"
#include "game/scenes/FishTemplates.h"
#include "game/scenes/GameScene.h"

namespace game {

void RegisterScenes() {
    RegisterFishTemplates();
    RegisterGameScene();
    RegisterBallTemplates();
}

}  // namespace game
