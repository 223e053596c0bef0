#pragma once
// A level builder with a hand-built pool to cut, and a game manager whose own level start is
// switched off, so that the pool, its fish and the level's values are the test's.

#include <memory>
#include <vector>

#include <glm/geometric.hpp>

#include "game/flow/GameManager.h"
#include "game/level/LevelSegment.h"
#include "game/scenes/CoreTemplates.h"
#include "platform/services/FakePublisherSdk.h"
#include "platform/time/Time.h"
#include "tests/support/LevelFixture.h"

namespace level_test {

class CutFixture : public LevelFixture {
  protected:
    void SetUp() override {
        LevelFixture::SetUp();
        game::RegisterSoundManagerTemplate();
        platform::PublisherSdk::SetInstance(sdk);
        manager = platform::GameObject::Create("GameManager")->AddComponent<game::GameManager>();
        manager->levelCreator = creator;
        manager->SetEnabled(false);
        placeholder = platform::GameObject::Create("Placeholder")->AddComponent<game::Fence>();
        game::GameData::state = game::GameState::Playing;
        game::GameData::difficulty = 2.0f;  // no pool is passed unless a test says so
        game::GameData::segments = 1;
    }

    /// Builds a pool with these corners (x, y) in ring order, as the level builder does.
    void Pool(const std::vector<glm::vec2>& corners) {
        platform::GameObject* pool =
            platform::Instantiate(creator->levelSegment_prefab, creator->transform());
        creator->currentLevelSegment = pool->GetComponent<game::LevelSegment>();
        creator->fences.clear();
        std::vector<glm::vec3> outline;
        for (glm::vec2 c : corners)
            outline.push_back({c.x, 0.0f, c.y});
        creator->CreateFence(outline);
        segment()->UpdateGround(creator->fences);
        game::GameData::area = segment()->CalculateArea(creator->fences);
        game::GameData::areaFilled = 0.0f;
    }
    game::LevelSegment* segment() const { return creator->currentLevelSegment.get(); }

    /// A fish that stays where it is put.
    game::Fish* AddFish(glm::vec2 at, bool buoy = false) {
        return creator->CreateFish(false, buoy, {at, 0.0f});
    }

    game::Fence* FenceAt(std::size_t index) const {
        auto it = creator->fences.begin();
        std::advance(it, index);
        return it->get();
    }

    /// Draws the line from `p1` on fence i to `p2` on fence j and hands it to the cut.
    bool Cut(std::size_t i, glm::vec2 p1, std::size_t j, glm::vec2 p2) {
        placeholder->SetPoints({p1, 0.0f}, {p2, 0.0f});
        return creator->Connect(*FenceAt(i), *FenceAt(j), *placeholder);
    }

    std::vector<glm::vec2> Corners() const {
        std::vector<glm::vec2> out;
        for (const auto& fence : creator->fences)
            out.emplace_back(fence->point1.x, fence->point1.y);
        return out;
    }

    /// Each fence starts where the one before ended, the last ends where the first starts, and
    /// none is without length.
    void ExpectClosedRing() const {
        const game::FenceList& ring = creator->fences;
        ASSERT_GE(ring.size(), 3u);
        for (auto it = ring.begin(); it != ring.end(); ++it) {
            ASSERT_TRUE(*it);
            const auto next = std::next(it) == ring.end() ? ring.begin() : std::next(it);
            EXPECT_EQ((*it)->point2, (*next)->point1);
            EXPECT_GT(glm::distance((*it)->point1, (*it)->point2),
                      game::Fence::SAME_POINT_DISTANCE);
            EXPECT_FALSE((*it)->gameObject()->IsDestroyed());
        }
    }

    std::shared_ptr<platform::FakePublisherSdk> sdk =
        std::make_shared<platform::FakePublisherSdk>();
    game::GameManager* manager = nullptr;
    game::Fence* placeholder = nullptr;
};

}  // namespace level_test
