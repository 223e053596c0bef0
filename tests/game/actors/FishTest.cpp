/*
 * Tests the whole life of a fish: swimming inside its pool, bouncing off walls, being touched by
 * the drawn line, idling, splashing, teleporting and turning into balls. The fixture registers the
 * templates, raises the frame hook that Main would raise, and offers helpers that build a pool and
 * put a fish in it. Some tests let physics deliver the contacts; others call the collision or
 * trigger handler directly to check one rule. GameData, the remote switches, the random state and
 * the sound record are shared, so tests set them before acting or compare them before and after.
 */
#include "game/actors/Fish.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "game/actors/Ball.h"
#include "game/audio/SoundManager.h"
#include "game/core/GameData.h"
#include "game/core/RemoteConfigLoader.h"
#include "game/flow/GameManager.h"
#include "game/flow/Main.h"
#include "game/input/InputManager.h"
#include "game/input/Tutorial.h"
#include "game/level/Fence.h"
#include "game/level/FencePlaceholder.h"
#include "game/scenes/CoreTemplates.h"
#include "game/scenes/FishTemplates.h"
#include "game/scenes/InputTemplates.h"
#include "game/scenes/LevelTemplates.h"
#include "platform/anim/Animator.h"
#include "platform/audio/Audio.h"
#include "platform/base/Mathf.h"
#include "platform/base/Random.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/ParticleSystem.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Transform.h"
#include "platform/services/FakePublisherSdk.h"
#include "platform/time/Time.h"
#include "tests/support/CoreTestSupport.h"

namespace game {
namespace {

// Loops that count frames rely on this length: 60 * 60 frames are one minute.
constexpr float FRAME = 1.0f / 60.0f;

/// Raises the shared frame hook, as Main does in the game.
class HookRaiser final : public platform::Behaviour {
  protected:
    void Update() override { Main::OnUpdate(); }
};

// Supplies a running engine, the level and fish templates and a fake publisher SDK that records
// finished games.
class FishTest : public ::testing::Test {
  protected:
    FishTest() {
        // A fixed seed makes the swimmers' turns the same on each run, so a failure can be
        // repeated.
        platform::Random::InitState(1912);
        RegisterLevelTemplates();
        RegisterFishTemplates();
        RegisterSoundManagerTemplate();
        platform::GameObject::Create("Hook")->AddComponent<HookRaiser>();
        // Members are initialised before the constructor's body runs, so the fake already exists
        // here.
        platform::PublisherSdk::SetInstance(sdk);
    }

    /// A pool whose ring runs through the corners, its fences on the fence layer.
    LevelSegment* Pool(const std::vector<glm::vec2>& corners) {
        auto* segment = platform::Instantiate(LEVEL_SEGMENT_TEMPLATE)->GetComponent<LevelSegment>();
        FenceList ring;
        for (std::size_t i = 0; i < corners.size(); ++i) {
            auto* fence =
                platform::Instantiate(FENCE_TEMPLATE, segment->transform())->GetComponent<Fence>();
            // The index wraps around to close the ring: with four corners, the last fence runs
            // from corner 3 back to corner 0.
            fence->SetPoints({corners[i], 0.0f}, {corners[(i + 1) % corners.size()], 0.0f});
            ring.emplace_back(fence);
        }
        // The water comes from this ring of fences, so it has to be complete before the ground is
        // updated.
        segment->UpdateGround(ring);
        return segment;
    }

    /// A fish of the template at (x, y), heading `degrees` counter-clockwise from +y, as the
    /// level builder makes it.
    Fish* MakeFish(LevelSegment* pool, glm::vec2 at, float degrees = 0.0f, bool moving = true,
                   const std::string& name = "Fish/Moving/0") {
        // With no pool the fish is created at the top level and has no segment, which is enough
        // for tests that do not need water.
        auto* fish =
            platform::Instantiate(name, pool ? pool->transform() : nullptr)->GetComponent<Fish>();
        // These fields are set before the next engine step, so the fish has them in its first
        // frame.
        fish->shouldMove = moving;
        fish->levelSegment = pool;
        fish->transform()->SetLocalPosition({at, Fish::DEPTH});
        fish->transform()->SetRotation(platform::Rotation::AngleAxis(degrees, {0, 0, 1}));
        return fish;
    }

    // A fish swims along its own up axis. Turned 30 degrees counter-clockwise, it heads for (-0.5,
    // 0.866).
    static glm::vec2 Heading(const Fish* fish) {
        const glm::vec3 up = fish->transform()->up();
        return {up.x, up.y};
    }

    /// One-shot plays of the clip since the test began.
    static int Plays(const platform::AudioClipPtr& clip) {
        // The record grows through the whole test, so tests with several cases compare the number
        // before and after. Clips are matched by name.
        int n = 0;
        for (const auto& r : platform::Audio::PlayedForTests())
            n += r.kind == platform::PlayKind::OneShot && r.clipName == clip->name();
        return n;
    }

    void Run(float seconds) { engine.RunSeconds(seconds, FRAME); }

    /// The input and the game manager of a game scene, as far as a touched fish reaches them:
    /// the input of the game's template with its hand picture up, the manager held back from
    /// its own level start.
    struct Scene {
        // These pointers do not own their objects; pass the Scene to Destroy when the case is
        // over.
        InputManager* input = nullptr;
        platform::GameObject* hand = nullptr;
        GameManager* manager = nullptr;
    };
    Scene MakeScene() {
        Scene scene;
        scene.input = CreateInputManager();
        scene.manager = platform::GameObject::Create("GameManager")->AddComponent<GameManager>();
        // Must come before the step below, or the manager would begin its own level start in that
        // frame.
        scene.manager->SetEnabled(false);
        engine.Step(FRAME);  // the input takes its hand picture from the drawn line
        scene.hand = scene.input->gesture.get();
        // The hand is shown so that its disappearance can later prove that the input's Lose ran.
        scene.hand->SetActive(true);
        return scene;
    }
    // Clears the scene between cases. The drawn line is an object of its own, and a touch on the
    // tutorial level may have brought up a Tutorial, so neither would go with the input.
    // Destruction is finished by the step the caller runs next.
    static void Destroy(const Scene& scene) {
        platform::Destroy(scene.input->gameObject());
        platform::Destroy(scene.input->fencePlaceholder->gameObject());
        platform::Destroy(scene.manager->gameObject());
        if (Tutorial* tutorial = Tutorial::Instance.get())
            platform::Destroy(tutorial->gameObject());
    }

    // Declared before the engine so that it outlives it when the fixture is destroyed.
    core_test::CleanGameState clean;
    platform::Engine engine;
    std::shared_ptr<platform::FakePublisherSdk> sdk =
        std::make_shared<platform::FakePublisherSdk>();
};

// ---- swimming ---------------------------------------------------------------------------------

TEST_F(FishTest, SwimmersStayInTheWaterOfEveryPool) {
    struct Case {
        const char* name;
        std::vector<glm::vec2> corners;
        std::vector<glm::vec2> starts;
    };
    const Case cases[] = {
        {"rectangle", {{-5, -8}, {5, -8}, {5, 8}, {-5, 8}}, {{0, 0}, {-3, 5}, {3, -6}, {2, 2}}},
        // A U shape: a notch cut into the top leaves two arms and a reflex corner at each side
        // of the notch's floor.
        {"notched",
         {{-6, -8}, {6, -8}, {6, 8}, {2, 8}, {2, 0}, {-2, 0}, {-2, 8}, {-6, 8}},
         {{0, -4}, {-4, 5}, {4, 5}, {-4, -6}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LevelSegment* pool = Pool(c.corners);
        std::vector<Fish*> fish;
        // The headings are 37, 108, 179 and 250 degrees, which sends the four fish toward
        // different walls.
        for (std::size_t i = 0; i < c.starts.size(); ++i)
            fish.push_back(MakeFish(pool, c.starts[i], 37.0f + 71.0f * static_cast<float>(i)));

        std::vector<glm::vec3> previous(fish.size());
        float travelled = 0.0f;
        // One minute of play. The water check runs after each frame, so even a brief slip through
        // a fence or a corner is caught.
        for (int frame = 0; frame < 60 * 60; ++frame) {
            for (std::size_t i = 0; i < fish.size(); ++i)
                previous[i] = fish[i]->transform()->position();
            engine.Step(FRAME);
            for (std::size_t i = 0; i < fish.size(); ++i) {
                const glm::vec3 p = fish[i]->transform()->position();
                ASSERT_TRUE(fish[i]->IsInWater(p)) << "fish " << i << " left the water at frame "
                                                   << frame << " (" << p.x << ", " << p.y << ")";
                // Sums the path of all the fish for the check that they kept moving. Four fish at
                // about five units a second could cover 1200 units in a minute; 80 % of that, 960,
                // has to be reached.
                travelled += glm::length(p - previous[i]);
            }
        }
        // Swimming, not stuck: about five units a second for each fish.
        EXPECT_GT(travelled, 0.8f * Fish::SPEED * 60.0f * static_cast<float>(fish.size()));
        for (Fish* f : fish)
            platform::Destroy(f->gameObject());
        platform::Destroy(pool->gameObject());
        engine.Step(FRAME);
    }
}

TEST_F(FishTest, LongFramesMoveAFishAtMostHalfAUnit) {
    // The pool is so large that no wall is met, and a heading of 0 degrees means that only y
    // changes.
    Fish* fish = MakeFish(Pool({{-50, -50}, {50, -50}, {50, 50}, {-50, 50}}), {0, 0});
    engine.Step(FRAME);
    for (const float frame : {0.05f, 0.1f, 0.3f}) {
        const float y = fish->transform()->position().y;
        engine.Step(frame);
        // The frame's length is capped at 0.1 s for movement: 0.05 s counts in full, while 0.3 s
        // moves the fish no further than 0.1 s would.
        EXPECT_NEAR(fish->transform()->position().y - y, Fish::SPEED * std::min(frame, 0.1f), 1e-4f)
            << frame;
    }
}

TEST_F(FishTest, OnlyBonusLevelsWanderWhenTheSwitchIsOn) {
    struct Case {
        bool bonusEnabled;
        int level;
        bool wanders;
    };
    // Level 10 is a bonus level and 11 is not; the third case shows that a bonus level alone is
    // not enough while the switch is off.
    const Case cases[] = {{true, 10, true}, {true, 11, false}, {false, 10, false}};
    LevelSegment* pool = Pool({{-50, -50}, {50, -50}, {50, 50}, {-50, 50}});
    for (const Case& c : cases) {
        RemoteConfigLoader::ABTestConfig.BonusLevelEnabled = c.bonusEnabled;
        // The level and the switch are set before the fish is made, because the fish decides on
        // its own whether it wanders.
        GameData::level = c.level;
        Fish* fish = MakeFish(pool, {0, 0});
        // Long enough for a wanderer to turn by more than about 2.6 degrees, the angle at which
        // the heading's y falls to 0.999.
        Run(2.0f);
        EXPECT_EQ(fish->randomRotation, c.wanders) << c.level;
        // A wanderer has turned away from its first heading; a straight swimmer has not.
        EXPECT_EQ(Heading(fish).y < 0.999f, c.wanders) << c.level;
        platform::Destroy(fish->gameObject());
    }
}

// ---- wall bounce ------------------------------------------------------------------------------

TEST_F(FishTest, BounceTakesTheReflectionIntoWaterOrElseTheLastOfTwentyFiveDraws) {
    // The fish at the origin faces a wall at y = 1.4, 30 degrees off its normal: within reach
    // of the probe, out of reach of its body.
    struct Case {
        const char* name;
        std::vector<glm::vec2> water;
        // True when the reflected direction is expected to be taken; false when the fish has to
        // fall back on random draws.
        bool reflects;
    };
    const Case cases[] = {
        {"open water", {{-10, -10}, {10, -10}, {10, 1}, {-10, 1}}, true},
        // Water far away: no direction leads into it, so every draw is spent.
        {"corner of no water", {{100, 100}, {101, 100}, {101, 101}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LevelSegment* pool = Pool(c.water);
        auto* wall = platform::Instantiate(FENCE_TEMPLATE)->GetComponent<Fence>();
        wall->SetPoints({-5, 1.4f, 0}, {5, 1.4f, 0});
        // The fish does not swim by itself, so the movement measured below comes from the bounce
        // alone.
        Fish* fish = MakeFish(pool, {0, 0}, 30.0f, false);
        fish->transform()->SetParent(nullptr);
        engine.Step(FRAME);

        const glm::vec2 heading = Heading(fish);
        // The heading (-0.5, 0.866) reflected at a wall whose normal is (0, -1) gives (-0.5,
        // -0.866), back down into the open water.
        glm::vec2 expected = platform::Vec::Reflect(heading, {0, -1});
        platform::Random::InitState(77);
        // Repeats the draws the fish is expected to make, from the same seed. Each pass overwrites
        // the last, so the final draw is the one left.
        if (!c.reflects) {
            for (int i = 0; i < Fish::MAX_DIRECTION_DRAWS; ++i)
                expected = platform::Vec::Normalized(platform::Random::InsideUnitCircle());
        }
        // Keeps the random state after the expected number of draws. In the reflecting case no
        // draw was made, so this is simply the freshly seeded state.
        const platform::RandomState after = platform::Random::GetState();
        platform::Random::InitState(77);
        // The collision passed in is empty: the wall and its normal have to come from the fish's
        // own probe, which it leaves in hitinfo2D.
        platform::ComponentEvents::CollisionStay(fish, platform::Collision2D{});
        EXPECT_TRUE(fish->hitinfo2D);
        EXPECT_NEAR(fish->hitinfo2D.normal.y, -1.0f, 1e-4f);
        EXPECT_TRUE(fish->rotating);
        // Equal states mean exactly MAX_DIRECTION_DRAWS draws when there is no water to find, and
        // none at all when the reflection was good.
        EXPECT_EQ(platform::Random::GetState(), after) << "draws taken";

        const glm::vec3 start = fish->transform()->position();
        // Gives the turn and the move that belongs to it time to finish before the result is
        // measured.
        Run(0.25f);
        EXPECT_FALSE(fish->rotating);
        EXPECT_NEAR(Heading(fish).x, expected.x, 1e-3f);
        EXPECT_NEAR(Heading(fish).y, expected.y, 1e-3f);
        // The fish may turn only about the z axis; a turn about another axis could reach the same
        // heading but flip it over.
        EXPECT_NEAR(fish->transform()->forward().z, 1.0f, 1e-3f) << "still faces the pool";
        const glm::vec3 moved = fish->transform()->position() - start;
        // The bounce carries the fish a fixed distance along its new heading.
        EXPECT_NEAR(moved.x, Fish::BOUNCE_DISTANCE * expected.x, 1e-3f);
        EXPECT_NEAR(moved.y, Fish::BOUNCE_DISTANCE * expected.y, 1e-3f);
        for (auto* go : {fish->gameObject(), wall->gameObject(), pool->gameObject()})
            platform::Destroy(go);
        engine.Step(FRAME);
    }
}

TEST_F(FishTest, SideOnTouchOrAnUnfinishedBounceKeepsSwimming) {
    LevelSegment* pool = Pool({{-10, -10}, {10, -10}, {10, 10}, {-10, 10}});
    auto* wall = platform::Instantiate(FENCE_TEMPLATE)->GetComponent<Fence>();
    wall->SetPoints({0.5f, -5, 0}, {0.5f, 5, 0});  // beside the fish, along its heading
    Fish* fish = MakeFish(pool, {0, 0}, 0.0f, false);
    fish->transform()->SetParent(nullptr);
    // Lets the fish start and the wall settle into physics before the handler is called by hand.
    engine.Step(FRAME);
    // The wall touches the side of a fish heading up, so a probe straight ahead finds nothing and
    // no bounce begins.
    platform::ComponentEvents::CollisionStay(fish, platform::Collision2D{});
    EXPECT_FALSE(fish->hitinfo2D);
    EXPECT_FALSE(fish->rotating);

    // Pretends that a bounce is running, then puts a wall ahead that a probe could hit. The
    // cleared hitinfo2D would be filled again if the handler probed.
    fish->rotating = true;
    wall->SetPoints({-5, 1, 0}, {5, 1, 0});
    fish->hitinfo2D = {};
    platform::ComponentEvents::CollisionStay(fish, platform::Collision2D{});
    EXPECT_FALSE(fish->hitinfo2D) << "no probe while a bounce is under way";
}

// ---- contacts through physics -----------------------------------------------------------------

TEST_F(FishTest, OnlyTheDrawnLineReachesTheTouchTrigger) {
    RemoteConfigLoader::ABTestConfig.DontLoseWhenCuttingFish = false;
    // A level past the tutorial in normal play, with the switch off, so that a touch which gets
    // through plays the hit sound. That sound is what the test counts.
    GameData::level = 3;
    GameData::state = GameState::Playing;
    const platform::AudioClipPtr& hit = SoundManager::Instance()->hitFence;
    struct Case {
        const char* name;
        const char* fenceTemplate;  // null: a bare box collider on layer 0
        int touches;
    };
    const Case cases[] = {{"pool fence", FENCE_TEMPLATE, 0},
                          {"box on layer 0", nullptr, 0},
                          {"the drawn line", FENCE_PLACEHOLDER_TEMPLATE, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int before = Plays(hit);
        Fish* fish = MakeFish(nullptr, {0, 0}, 0.0f, false, "Fish/Static");
        platform::GameObject* line = nullptr;
        if (c.fenceTemplate) {
            line = platform::Instantiate(c.fenceTemplate);
            auto* fence = line->GetComponent<Fence>();
            // The line runs straight through the fish at the origin, so only the kind of line
            // decides whether the touch is reported.
            fence->SetPoints({-2, 0, 0}, {2, 0, 0});
            if (auto* drawn = line->GetComponent<FencePlaceholder>())
                drawn->Show();
        } else {
            line = platform::GameObject::Create("Line");
            line->AddComponent<platform::BoxCollider2D>()->SetSize({4, 0.2f});
        }
        // The contact has to come from physics here, so a few frames are run instead of calling
        // the trigger handler.
        Run(0.1f);
        EXPECT_EQ(Plays(hit) - before, c.touches);
        platform::Destroy(fish->gameObject());
        platform::Destroy(line);
        engine.Step(FRAME);
    }
}

// ---- a drawn line touching a fish ---------------------------------------------------------------

TEST_F(FishTest, TouchRules) {
    // The inputs of one touch and what it should lead to. The defaults describe the plain case:
    // the input loses, nobody waits, and the level is neither won nor lost.
    struct Case {
        const char* name;
        int level;
        bool bonus, moveBased;
        int stars;
        bool dontLose = false, saveFish = false;
        // Expected.
        bool waits = false, wins = false;
        std::optional<GameState> loses = std::nullopt;
        bool inputLose = true;
    };
    // The rows show which rule wins. With DontLoseWhenCuttingFish on, a touch does nothing, even
    // on level 1 with a star. Otherwise level 1 waits for the tutorial, a bonus level or a star
    // reached wins, and the rest lose. Move-based levels lose even with three stars, unless they
    // are bonus levels.
    const Case cases[] = {
        {"tutorial", 1, false, false, 0, false, false, true},
        {"tutorial, save-fish rules", 1, false, false, 0, false, true, true},
        {"bonus", 5, true, true, 0, false, false, false, true},
        {"star reached", 4, false, false, 1, false, false, false, true},
        {"no star", 4, false, false, 0, false, false, false, false, GameState::LoseIntersect},
        {"move-based with stars", 4, false, true, 3, false, false, false, false,
         GameState::LoseIntersect},
        {"switch on", 4, false, false, 0, true, false, false, false, std::nullopt, false},
        {"switch on, tutorial", 1, true, false, 1, true, false, false, false, std::nullopt, false},
    };
    SoundManager* sound = SoundManager::Instance();
    ASSERT_NE(sound, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameData::level = c.level;
        GameData::isBonusLevel = c.bonus;
        GameData::isMoveBased = c.moveBased;
        GameData::starsInLevel = c.stars;
        GameData::state = GameState::Playing;
        RemoteConfigLoader::ABTestConfig.DontLoseWhenCuttingFish = c.dontLose;
        RemoteConfigLoader::ABTestConfig.SaveNiceFishGameplayEnabled = c.saveFish;
        // Built after the level and the switches are set, so the input and the manager start with
        // this case's values.
        const Scene scene = MakeScene();
        const int hitsBefore = Plays(sound->hitFence);
        // The fake SDK is shared by all cases, so games finished in earlier ones are dropped
        // before the touch.
        sdk->gamesFinished.clear();

        Fish* fish = MakeFish(nullptr, {0, 0}, 0.0f, false, "Fish/Static");
        // The handler is called directly, with no collider, because only the rules after a touch
        // are tested; which objects may touch is covered above.
        platform::ComponentEvents::TriggerEnter(fish, nullptr);

        // The input's Lose puts the hand away; on the tutorial level it is enabled again at
        // once, held until a fresh touch.
        EXPECT_EQ(!scene.hand->activeSelf(), c.inputLose) << "input lost";
        EXPECT_EQ(Plays(sound->hitFence) - hitsBefore, c.inputLose ? 1 : 0) << "hit sound";
        EXPECT_EQ(scene.input->waitForTutorial, c.waits);
        // The input stays on if it did not lose, or if the tutorial switched it on again. After a
        // win or another loss it is off.
        EXPECT_EQ(scene.input->enabled(), !c.inputLose || c.waits);
        // On the tutorial level the input is on but counts the fence as built, which is how it is
        // held until a new touch.
        EXPECT_EQ(scene.input->fenceBuilt, c.waits);
        // A case that neither wins nor loses must stay in Playing, the tutorial included.
        const GameState expected = c.wins ? GameState::Win : c.loses.value_or(GameState::Playing);
        EXPECT_EQ(GameData::state, expected);
        // A won or lost level reports its end once, through the game manager.
        ASSERT_EQ(sdk->gamesFinished.size(), c.wins || c.loses ? 1u : 0u);
        if (!sdk->gamesFinished.empty()) {
            EXPECT_EQ(sdk->gamesFinished[0].won, c.wins);
        }
        platform::Destroy(fish->gameObject());
        Destroy(scene);
        engine.Step(FRAME);
    }
}

TEST_F(FishTest, TouchOutsidePlayIsSilentAndNeedsNoInputOrGameManager) {
    RemoteConfigLoader::ABTestConfig.DontLoseWhenCuttingFish = false;
    GameData::level = 4;
    // The level is already over. No input or game manager exists in this test, so a touch that
    // went on to use them would fail here.
    GameData::state = GameState::LoseIntersect;
    Fish* fish = MakeFish(nullptr, {0, 0}, 0.0f, false, "Fish/Static");
    platform::ComponentEvents::TriggerEnter(fish, nullptr);
    EXPECT_EQ(Plays(SoundManager::Instance()->hitFence), 0);
}

// ---- idle variation -----------------------------------------------------------------------------

TEST_F(FishTest, RestingFishVaryOnlyWhenTheirControllerHasRandom) {
    for (const bool hasRandom : {true, false}) {
        Fish* fish = MakeFish(nullptr, {0, 0}, 0.0f, false, "Fish/Static");
        if (!hasRandom) {
            // Works on a copy of the controller, since removing the parameter from the shared one
            // would change the other fish that use it.
            auto bare =
                std::make_shared<platform::AnimatorController>(*fish->animator->controller());
            std::erase_if(bare->parameters, [](const auto& p) { return p.name == "Random"; });
            fish->animator->SetController(bare);
        }
        // Whether to schedule the variation is decided when the fish starts, so one frame has to
        // pass before it can be checked.
        engine.Step(FRAME);
        EXPECT_EQ(fish->IsInvoking("SetRandom"), hasRandom);
        EXPECT_FALSE(fish->IsSwimming());
        std::vector<float> values;
        // Takes a sample each second for eight seconds; with a change every one to two seconds,
        // several different values come up among them.
        for (int i = 0; i < 8; ++i) {
            Run(1.0f);
            values.push_back(fish->animator->GetFloat("Random"));
        }
        // The spread between the lowest and the highest sample shows whether the value changed.
        // Without the parameter GetFloat gives 0 each time.
        const auto [lo, hi] = std::minmax_element(values.begin(), values.end());
        if (hasRandom)
            EXPECT_GT(*hi - *lo, 0.1f) << "a new value every one to two seconds";
        else
            EXPECT_EQ(*hi, 0.0f);
        platform::Destroy(fish->gameObject());
    }
}

TEST_F(FishTest, SwimmersNeverScheduleIdleVariation) {
    Fish* fish = MakeFish(Pool({{-50, -50}, {50, -50}, {50, 50}, {-50, 50}}), {0, 0});
    // Longer than the two seconds that a resting fish may wait for a new value, so a wrongly
    // scheduled call would have had time to run.
    Run(3.0f);
    EXPECT_FALSE(fish->IsInvoking("SetRandom"));
    EXPECT_TRUE(fish->IsSwimming());
}

// ---- splash and hide ----------------------------------------------------------------------------

TEST_F(FishTest, SplashStopsSwimmingAndSplashesEveryPointFourSecondsUntilHidden) {
    Fish* fish = MakeFish(Pool({{-50, -50}, {50, -50}, {50, 50}, {-50, 50}}), {0, 0});
    engine.Step(FRAME);
    ASSERT_TRUE(fish->IsSwimming());
    // The checks below read the second effect by index, so the test stops here if there are fewer
    // than two.
    ASSERT_GE(fish->deathParticles.size(), 2u);
    const glm::vec3 rainBefore = fish->deathParticles[1]->transform()->position();
    const platform::AudioClipPtr& splash = SoundManager::Instance()->splash;

    fish->Splash();
    EXPECT_TRUE(fish->isOut);
    EXPECT_FALSE(fish->IsSwimming());
    EXPECT_EQ(Plays(splash), 1);
    // The second effect is lifted 6 units by the splash while the fish is still at its place.
    EXPECT_NEAR(fish->deathParticles[1]->transform()->position().y - rainBefore.y, 6.0f, 1e-4f);
    for (const auto& p : fish->deathParticles)
        EXPECT_TRUE(p->isPlaying());
    // Stays below 0.4 s, so only the first splash has sounded while the fish comes up to the
    // surface.
    Run(0.3f);
    EXPECT_TRUE(fish->animator->IsInState("Splash"));
    EXPECT_NEAR(fish->transform()->position().z, 0.0f, 1e-4f) << "at the surface";
    const glm::vec3 at = fish->transform()->position();
    Run(0.75f);  // 1.05 s in: plays at 0, 0.4 and 0.8
    EXPECT_EQ(Plays(splash), 3);
    EXPECT_EQ(fish->transform()->position(), at) << "a splashed fish stays where it is";

    fish->Hide();
    EXPECT_FALSE(fish->gameObject()->activeSelf());
    // Two more splashes would be due within this second; the unchanged number shows that hiding
    // ends the repetition.
    Run(1.0f);
    EXPECT_EQ(Plays(splash), 3);
}

// ---- teleport -----------------------------------------------------------------------------------

TEST_F(FishTest, TeleportedFishSwimAgainOnlyFromFourSecondsAndOnlyIfTheySwim) {
    // The pools lie 50 units apart and do not overlap, so being in the water of one rules out the
    // other.
    LevelSegment* from = Pool({{-6, -8}, {6, -8}, {6, 8}, {-6, 8}});
    LevelSegment* to = Pool({{-6, 42}, {6, 42}, {6, 58}, {-6, 58}});
    Fish* swimmer = MakeFish(from, {0, 0});
    // Travels with the swimmer to show that a teleport does not make a resting fish swim.
    Fish* resting = MakeFish(from, {2, 2}, 0.0f, false, "Fish/Static");
    Run(0.5f);

    // A portal where each fish leaves and one where it comes out, under their pools.
    const auto portals = [](LevelSegment* pool) {
        int n = 0;
        for (platform::Transform* child : pool->transform()->children())
            n += child->gameObject()->name == "Portal";
        return n;
    };
    for (Fish* f : {swimmer, resting})
        f->Teleport(to);
    // The portals on the leaving side appear at once, one for each fish. The fish's segment also
    // changes at once, although the fish itself is moved only later.
    EXPECT_EQ(portals(from), 2);
    EXPECT_EQ(swimmer->levelSegment.get(), to);
    EXPECT_FALSE(swimmer->IsSwimming());
    EXPECT_FALSE(swimmer->trailParticles->isEmitting());

    // Filled at the first check after the move; from then on the fish must not leave this point
    // until the loop ends.
    std::optional<glm::vec3> placed;
    float elapsed = 0.0f;
    while (elapsed < 3.9f) {
        engine.Step(FRAME);
        elapsed += FRAME;
        EXPECT_FALSE(swimmer->IsSwimming()) << elapsed;
        // The move happens about two seconds in, and the extra 0.05 s keeps the check clear of the
        // frame in which it does.
        if (elapsed > 2.05f) {
            if (!placed) {
                placed = swimmer->transform()->position();
                EXPECT_EQ(swimmer->transform()->parent(), to->transform());
                EXPECT_TRUE(swimmer->IsInWater(*placed));
                // The fish has to be back at swimming depth as well as inside the water's outline.
                EXPECT_NEAR(placed->z, Fish::DEPTH, 1e-4f);
                EXPECT_EQ(portals(to), 2);
            }
            EXPECT_EQ(swimmer->transform()->position(), *placed) << "no swimming at " << elapsed;
        }
    }
    // The fish must be back at full size by the end of the wait, before it swims.
    EXPECT_NEAR(swimmer->transform()->localScale().x, 1.0f, 1e-4f);
    // Brings the time from 3.9 to about 4.1 s, just past the moment at which swimming resumes.
    Run(0.2f);
    EXPECT_TRUE(swimmer->IsSwimming());
    EXPECT_TRUE(swimmer->trailParticles->isEmitting());
    EXPECT_FALSE(resting->IsSwimming());
    EXPECT_TRUE(resting->IsInWater(resting->transform()->position()));
    // Half a second at about five units a second is some 2.5 units, so the limit of 1 leaves room
    // for a turn or a bounce.
    Run(0.5f);
    EXPECT_GT(glm::length(swimmer->transform()->position() - *placed), 1.0f);
}

// ---- freed fish ---------------------------------------------------------------------------------

TEST_F(FishTest, FreedFishTurnsIntoReleasedBallsAfterTheDelay) {
    // A bare ball with no picture or body is enough here, as only its release, place and scale are
    // checked.
    platform::Resources::RegisterTemplate("Test/Ball", [](platform::Transform* parent) {
        platform::GameObject* ball = platform::GameObject::Create("Ball", parent);
        ball->AddComponent<Ball>();
        return ball;
    });
    const auto balls = [] { return platform::FindObjectsOfType<Ball>(); };
    // The empty list matters too: the fish must still go away when it leaves no balls behind.
    for (const std::size_t count : {std::size_t{0}, std::size_t{2}}) {
        Fish* fish = MakeFish(nullptr, {3, 4}, 0.0f, false, "Fish/Static");
        const platform::Ref<Fish> ref(fish);
        // The coroutine runs on the fish that it destroys, so the balls have to be made before the
        // fish goes.
        fish->StartCoroutine(fish->SpawnMultiplierAndDestroy(
            std::vector<platform::Template>(count, platform::Resources::Load("Test/Ball")), 2.0f));
        // Stops at 1.9 s of a 2 s delay, when the fish must be whole and no ball may exist; the
        // next run passes the delay at 2.1 s.
        Run(1.9f);
        EXPECT_TRUE(ref) << count;
        EXPECT_TRUE(balls().empty());
        Run(0.2f);
        EXPECT_FALSE(ref) << count;
        const std::vector<Ball*> released = balls();
        ASSERT_EQ(released.size(), count);
        // Leaves the balls time to reach full size before their scale is checked.
        Run(0.3f);
        for (Ball* released_ball : released) {
            EXPECT_TRUE(released_ball->isOut) << "released at once";
            platform::GameObject* ball = released_ball->gameObject();
            const glm::vec3 p = ball->transform()->position();
            // The balls are scattered around the fish at (3, 4), at most one unit away in x and in
            // y.
            EXPECT_LE(std::abs(p.x - 3.0f), 1.0f);
            EXPECT_LE(std::abs(p.y - 4.0f), 1.0f);
            EXPECT_EQ(ball->transform()->parent(), nullptr);
            EXPECT_NEAR(ball->transform()->localScale().x, 1.0f, 1e-4f);
            platform::Destroy(ball);
        }
    }
}

// ---- templates ----------------------------------------------------------------------------------

TEST_F(FishTest, EveryTemplateIsAFishWithItsAnimationsAndEffects) {
    std::vector<std::string> names = {"Fish/Static", "Fish/ToKeep", "Fish/ToKeepStatic",
                                      "Fish/ToGetOut"};
    for (int skin = 0; skin < FISH_SKIN_COUNT; ++skin)
        names.push_back("Fish/Moving/" + std::to_string(skin));
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        platform::GameObject* go = platform::Instantiate(name);
        ASSERT_NE(go, nullptr);
        auto* fish = go->GetComponent<Fish>();
        ASSERT_NE(fish, nullptr);
        ASSERT_TRUE(fish->animator);
        bool random = false, splash = false;
        // The parameters are matched by name hash and by type, because the fish sets them by hash
        // and one of the wrong type would not serve: Random has to be a float and Splash a
        // trigger.
        for (const auto& p : fish->animator->parameters()) {
            random |= p.nameHash() == Fish::RandomAnimationNameHash &&
                      p.type == platform::AnimatorControllerParameterType::Float;
            splash |= p.nameHash() == Fish::SplashAnimationNameHash &&
                      p.type == platform::AnimatorControllerParameterType::Trigger;
        }
        EXPECT_TRUE(random && splash);
        // The splash tests use the second effect, so a template with fewer would break them.
        EXPECT_GE(fish->deathParticles.size(), 2u);
        EXPECT_TRUE(fish->portal_prefab);
        // A kinematic body is not pushed by contacts, which leaves the fish's own code in charge
        // of where it goes.
        EXPECT_TRUE(go->GetComponent<platform::Rigidbody2D>()->isKinematic());
        platform::Destroy(go);
    }
    ASSERT_NE(platform::Resources::FindTemplate("Fish/Portal"), nullptr);
    platform::GameObject* portal = platform::Instantiate("Fish/Portal");
    const platform::Ref<platform::GameObject> ref(portal);
    // Waits just past the portal's lifetime; nothing else destroys it, so the empty Ref shows that
    // it removed itself.
    Run(FISH_PORTAL_SECONDS + 0.1f);
    EXPECT_FALSE(ref) << "a portal goes away by itself";
}

}  // namespace
}  // namespace game
