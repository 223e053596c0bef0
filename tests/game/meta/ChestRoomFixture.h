/*
 * Runs the chest room without a game scene: construction installs the scripted SDK and registers
 * the templates, and MakeManager then creates the objects. Room, View, Keys and ChestAt reach
 * through one another from the adapter's instance, so they need MakeManager first. A test moves
 * the game on with Frames or Seconds, and taps are queued input that the next step of the engine
 * takes in.
 */
#pragma once
// The chest room on its own: an engine under the virtual clock, the real key, key manager, key
// row and panel templates, the chest room switched on, a scripted publisher SDK, and taps on the
// panel's real buttons.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/core/GameData.h"
#include "game/core/RemoteConfigLoader.h"
#include "game/core/TimeHolds.h"
#include "game/meta/Chest.h"
#include "game/meta/ChestArea.h"
#include "game/meta/ChestRoomAdapter.h"
#include "game/meta/ChestRoomKeysManager.h"
#include "game/meta/ChestRoomView.h"
#include "game/meta/KeyArea.h"
#include "game/meta/KeyCanvas.h"
#include "game/scenes/BallTemplates.h"
#include "game/scenes/ChestRoomTemplates.h"
#include "game/scenes/CoreTemplates.h"
#include "platform/audio/Audio.h"
#include "platform/base/Log.h"
#include "platform/input/Input.h"
#include "platform/render/Screen.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/services/FakePublisherSdk.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/time/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "tests/support/CoreTestSupport.h"

namespace meta_test {

class ChestRoomFixture : public ::testing::Test {
  protected:
    static constexpr float FRAME = 1.0f / 60.0f;

    ChestRoomFixture() {
        platform::Log::SetStderrEnabled(false);
        platform::Screen::SetTargetSize(540, 960);
        sdk = std::make_shared<platform::FakePublisherSdk>(platform::FakePublisherSdk::Script{});
        platform::PublisherSdk::SetInstance(sdk);
        game::RegisterSoundManagerTemplate();
        game::RegisterBallTemplates();
        game::RegisterChestRoomTemplates();
        // The switch is a global that a test may turn off, so it is set again for each test.
        game::RemoteConfigLoader::ABTestConfig.ChestRoomEnabled = true;
    }

    /// The key manager, which makes the panel, and the key row that listens to it.
    game::ChestRoomKeysManager* MakeManager() {
        platform::Instantiate(game::CHEST_ROOM_KEYS_MANAGER_TEMPLATE);
        platform::Instantiate(game::KEY_CANVAS_TEMPLATE);
        // Gives the new manager and key row a frame to run before the caller uses them.
        Frames(1);
        return game::ChestRoomKeysManager::Instance();
    }
    static game::KeyCanvas* KeyRow() { return platform::FindObjectOfType<game::KeyCanvas>(); }
    static game::ChestRoomAdapter* Room() { return game::ChestRoomAdapter::Instance(); }
    static game::ChestRoomView* View() { return Room()->chestRoomView.get(); }
    static game::KeyArea* Keys() { return View()->keyArea.get(); }
    static game::Chest* ChestAt(std::size_t i) { return View()->chestArea->chests.at(i).get(); }
    // Writes the saved values directly, so no key counts as collected and the key row is not told.
    // Leaving out lastLevel overwrites the stored level with 0.
    static void SaveKeys(int count, int lastLevel = 0) {
        platform::PlayerPrefs::SetInt(game::ChestRoomKeysManager::TOTAL_COLLECTED_KEY, count);
        platform::PlayerPrefs::SetInt(game::ChestRoomKeysManager::LAST_COLLECTED_KEY_LEVEL,
                                      lastLevel);
        platform::PlayerPrefs::Save();
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            engine.Step(FRAME);
    }
    // Rounds to the nearest whole frame, so a float just under a whole number loses none: 0.2 s
    // gives 12 frames.
    void Seconds(float s) { Frames(static_cast<int>(s / FRAME + 0.5f)); }
    /// A finger down and up on a screen point (pixels), a frame each.
    void TapScreen(glm::vec2 p) {
        platform::Input::QueuePointer(0, platform::PointerAction::Down, p);
        Frames(1);
        platform::Input::QueuePointer(0, platform::PointerAction::Up, p);
        Frames(1);
    }
    static glm::vec2 CentreOf(const platform::Component* c) {
        // The component must sit on a RectTransform, as the cast is not checked. The centre is
        // used as a screen point in pixels.
        return dynamic_cast<platform::RectTransform*>(c->transform())->WorldRect().center();
    }
    void Tap(const platform::Component* c) {
        // A failed assertion here leaves only Tap; the calling test runs on.
        ASSERT_NE(c, nullptr);
        TapScreen(CentreOf(c));
    }
    // A null object gives a null button, which Tap then reports as a failure.
    static platform::Button* ButtonOf(platform::GameObject* go) {
        return go ? go->GetComponentInChildren<platform::Button>() : nullptr;
    }
    /// The names of the clips played since the last call.
    static std::vector<std::string> TakeSounds() {
        std::vector<std::string> names;
        for (const auto& r : platform::Audio::PlayedForTests())
            names.push_back(r.clipName);
        // Clearing the list lets a test call this once just to drop earlier sounds.
        platform::Audio::ResetForTests();
        return names;
    }
    // An object under an inactive parent counts as hidden, and so does a null one.
    static bool Shown(const platform::Ref<platform::GameObject>& go) {
        return go && go->activeInHierarchy();
    }

    // Declared before the engine, so it is built first and destroyed after it.
    core_test::CleanGameState clean;
    platform::Engine engine;
    std::shared_ptr<platform::FakePublisherSdk> sdk;
};

}  // namespace meta_test
