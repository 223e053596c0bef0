#include "scenes/Scenes.h"

#include "scenes/GameScene.h"

namespace game {

void RegisterScenes() {
    RegisterGameScene();
}

}  // namespace game
