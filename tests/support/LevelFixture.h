#pragma once
// A game scene reduced to its level builder: an engine, a clean game state, the real pool and
// fence templates, and fish templates that mark their kind and skin in the object's tag.

#include <gtest/gtest.h>

#include <string>

#include <fmt/format.h>

#include "game/actors/Fish.h"
#include "game/core/GameData.h"
#include "game/core/RemoteConfigLoader.h"
#include "game/level/LevelCreator.h"
#include "game/scenes/LevelTemplates.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "tests/support/CoreTestSupport.h"

namespace level_test {

class LevelFixture : public ::testing::Test {
  protected:
    static constexpr int SKINS = 7;

    void SetUp() override {
        game::RegisterLevelTemplates();
        creator = platform::GameObject::Create("LevelCreator")->AddComponent<game::LevelCreator>();
        creator->levelSegment_prefab = platform::Resources::Load(game::LEVEL_SEGMENT_TEMPLATE);
        creator->fence_prefab = platform::Resources::Load(game::FENCE_TEMPLATE);
        for (int skin = 0; skin < SKINS; ++skin)
            creator->fish_prefabs.push_back(FishTemplate(fmt::format("moving {}", skin)));
        creator->fish_static_prefabs.push_back(FishTemplate("static"));
        creator->fishToKeep_prefabs = FishTemplate("keep");
        creator->fishToKeepStatic_prefabs = FishTemplate("keep static");
        creator->fishToGetOut_prefabs = FishTemplate("get out");
    }

    static platform::Template FishTemplate(std::string kind) {
        return {"Fish/" + kind, [kind](platform::Transform* parent) {
                    auto* go = platform::GameObject::Create("Fish", parent);
                    go->tag = kind;
                    go->AddComponent<game::Fish>();
                    return go;
                }};
    }

    /// Reset for the saved level, as the game scene does before it builds the level.
    void StartLevel(int level) {
        game::GameData::_level(level);
        game::GameData::Reset();
    }

    static game::ABTestConfig& Switches() { return game::RemoteConfigLoader::ABTestConfig; }

    core_test::CleanGameState clean;
    platform::Engine engine;
    game::LevelCreator* creator = nullptr;
};

}  // namespace level_test
