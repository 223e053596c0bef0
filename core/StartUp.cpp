/*
 * Prepares what must exist before play: object templates first, then a scene entry, the lasting
 * Main object, engine settings and game data.
 */
#include "core/StartUp.h"

#include "core/EngineOptions.h"
#include "core/GameData.h"
#include "core/Main.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/SceneManager.h"
#include "scenes/CoreTemplates.h"

namespace game {

void StartUp() {
    RegisterSoundManagerTemplate();
    RegisterMainTemplate();
    // An already registered GameScene is kept; the empty builder only fills the gap.
    if (!platform::SceneManager::HasScene("GameScene"))
        platform::SceneManager::RegisterScene("GameScene", [] {});

    Main* main = Main::Instance();
    if (main)
        platform::DontDestroyOnLoad(main->gameObject());
    EngineOptions::SetSolverIterations(3, 5);
    EngineOptions::SetTweenSmoothFrameTime(true);
    EngineOptions::InitTweens();
    GameData::Init();
}

}  // namespace game
