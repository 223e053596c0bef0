/*
 * Registers the sound and Main templates before asking for the Main instance, then marks its
 * object to outlive scene loads and applies the engine-wide options.
 */
#include "game/scenes/StartUp.h"

#include "game/core/EngineOptions.h"
#include "game/core/GameData.h"
#include "game/flow/Main.h"
#include "game/scenes/CoreTemplates.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/SceneManager.h"

namespace game {

void StartUp() {
    RegisterSoundManagerTemplate();
    RegisterMainTemplate();
    // The check keeps the empty scene from taking the place of one registered earlier.
    if (!platform::SceneManager::HasScene("GameScene"))
        platform::SceneManager::RegisterScene("GameScene", [] {});

    Main* main = Main::Instance();
    if (main)
        platform::DontDestroyOnLoad(main->gameObject());
    EngineOptions::SetSolverIterations(3, 5);
    EngineOptions::SetContinuousCollision(false);
    EngineOptions::SetTweenSmoothFrameTime(true);
    EngineOptions::InitTweens();
    GameData::Init();
}

}  // namespace game
