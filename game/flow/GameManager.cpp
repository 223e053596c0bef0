/*
 * Takes a level from scene load to the Playing state. Start resets the data, has the pool built
 * and then begins play, either at once or from the chest room's closing callback. Awake publishes
 * the shared Instance, and OnDestroy withdraws it and kills the running tweens.
 */
#include "game/flow/GameManager.h"

#include <fmt/format.h>

#include "game/core/GameData.h"
#include "game/core/RemoteConfigLoader.h"
#include "game/input/Tutorial.h"
#include "game/level/LevelCreator.h"
#include "game/meta/ChestRoomKeysManager.h"
#include "game/ui/UIManager.h"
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
    // With enough keys the chest room opens first, and play starts when it closes.
    const ChestRoomKeysManager* keys = ChestRoomKeysManager::Instance();
    if (RemoteConfigLoader::ABTestConfig.ChestRoomEnabled && keys && keys->HasEnoughKey()) {
        // The callback can outlive this manager, so it holds a Ref and does nothing once the
        // manager is destroyed.
        UIManager::ShowChestRoom([self = platform::Ref<GameManager>(this)] {
            if (GameManager* manager = self.get())
                manager->Play();
        });
        return;
    }
    Play();
}

void GameManager::Play() {
    // Keeps a second call from reporting the same start twice. Level 7 is reported as "00007".
    if (GameData::state == GameState::Playing)
        return;
    GameData::state = GameState::Playing;
    if (GameData::level == 1)
        Tutorial::Show();
    platform::PublisherSdk::Instance().GameStarted(fmt::format("{:05d}", GameData::level));
}

}  // namespace game
