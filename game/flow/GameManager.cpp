#include "game/flow/GameManager.h"

#include <fmt/format.h>

#include "game/core/GameData.h"
#include "game/input/Tutorial.h"
#include "game/level/LevelCreator.h"
#include "platform/render/Camera.h"
#include "platform/services/PublisherSdk.h"
#include "platform/tween/Tween.h"

namespace game {

void GameManager::Awake() {
    Instance = this;
}

void GameManager::OnDestroy() {
    if (Instance == this)
        Instance.reset();
    platform::Tween::KillAll();
}

void GameManager::Start() {
    GameData::Reset();
    if (platform::Camera* camera = platform::Camera::main())
        camera->depthTextureEnabled = true;
    CreateLevel();
    StartPlaying();
}

void GameManager::CreateLevel() {
    if (levelCreator)
        levelCreator->Create();
}

void GameManager::StartPlaying() {
    // The chest room, when one is due, opens before play and calls Play when it closes; it
    // joins here together with the chest room itself.
    Play();
}

void GameManager::Play() {
    if (GameData::state == GameState::Playing)
        return;
    GameData::state = GameState::Playing;
    if (GameData::level == 1)
        Tutorial::Show();
    platform::PublisherSdk::Instance().GameStarted(fmt::format("{:05d}", GameData::level));
}

}  // namespace game
