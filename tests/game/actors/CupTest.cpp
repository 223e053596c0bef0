/*
 * Tests how the cup turns arriving balls into a count, a label and a score. Cup::Apply is checked
 * alone first; the fixture tests then drop balls into a cup and read GameData after stepping the
 * engine. On levels that are not move-based a quiet half second ends a run and banks its count,
 * while move-based levels score at once and keep the count. Switches and GameData are shared, so
 * they are set before the cup that reads them is made.
 */
#include <limits>

#include "platform/render/TextMesh.h"
#include "tests/support/BallFixture.h"

namespace ball_test {
namespace {

using game::Cup;
using game::GameData;

class CupTest : public BallFixture {};

TEST(CupRules, ValueRulesOnTheCount) {
    constexpr std::int32_t TOP = std::numeric_limits<std::int32_t>::max();
    struct Case {
        std::int32_t count, value, expected;
    };
    // A value of 1 adds one, 2 and above multiply, 0 changes nothing, and negative values divide,
    // rounding toward zero: 7 by -2 gives 3 and -7 by -2 gives -3. Results too large for 32 bits
    // stop at TOP. The last case has a divisor of 2^31, which does not fit in an int32 once its
    // sign is dropped.
    for (const Case& c :
         {Case{4, 1, 5}, Case{4, 2, 8}, Case{3, 3, 9}, Case{7, -2, 3}, Case{1, -2, 0},
          Case{-7, -2, -3}, Case{9, -1, 9}, Case{5, 0, 5}, Case{TOP, 1, TOP}, Case{TOP / 2, 3, TOP},
          Case{-5, std::numeric_limits<std::int32_t>::min(), 0}})
        EXPECT_EQ(Cup::Apply(c.count, c.value), c.expected) << c.count << " by " << c.value;
}

// Balls arrive at the given times (seconds); the label after each, and the score once the cup
// has been quiet for half a second.
struct Arrival {
    float at;
    std::int32_t value;
    const char* label;
};

TEST_F(CupTest, RunsOfBallsOnLevelsThatAreNotMoveBased) {
    struct Case {
        std::vector<Arrival> balls;
        std::int32_t score;
    };
    // First run: 1 + 1 + 1 = 3, then times 3 is 9. Third run: 1 + 1 = 2, times 3 is 6, halved is
    // 3.
    const std::vector<Case> cases{
        {{{0.0f, 1, "+1"}, {0.1f, 1, "+2"}, {0.2f, 1, "+3"}, {0.3f, 3, "+9"}}, 9},
        // A gap ends the first run (3); the second run starts from 0, and 0 x 3 adds nothing.
        {{{0.0f, 1, "+1"}, {0.1f, 1, "+2"}, {0.2f, 1, "+3"}, {1.0f, 3, "+0"}}, 3},
        {{{0.0f, 1, "+1"}, {0.1f, 1, "+2"}, {0.2f, 3, "+6"}, {0.3f, -2, "+3"}}, 3},
    };
    for (const Case& c : cases) {
        GameData::ResetForTests();
        GameData::isMoveBased = false;
        MakeCup();
        float now = 0.0f;
        for (const Arrival& a : c.balls) {
            Run(a.at - now);
            Drop(a.value);
            Run(STEP);
            // Includes the step that collected the ball, so the next Run covers only the rest of
            // the gap and arrivals keep the listed spacing.
            now = a.at + STEP;
            EXPECT_EQ(cup->label->text, a.label);
            EXPECT_TRUE(GameData::isCupActive);
        }
        EXPECT_EQ(GameData::ballsInCup, static_cast<int>(c.balls.size()));
        // Checks the run just before its half second is up; the three steps after that take it
        // past the end, when the score is added and the count cleared.
        Run(0.5f - 2 * STEP);
        EXPECT_TRUE(GameData::isCupActive) << "the run is still showing";
        Run(3 * STEP);
        EXPECT_FALSE(GameData::isCupActive);
        EXPECT_EQ(GameData::scoreInLevel, c.score);
        EXPECT_EQ(GameData::score, c.score);
        EXPECT_EQ(cup->count, 0);
        platform::Destroy(cup->gameObject());
        engine.Step(0.0f);
    }
}

TEST_F(CupTest, MoveBasedLevelsCarryTheCountOver) {
    GameData::isMoveBased = true;
    MakeCup();
    EXPECT_EQ(cup->transform()->position(), glm::vec3(0.0f, -28.0f, 0.0f));
    // The count goes 1, 2, 3, 9 and the score follows it with each ball. The later ball makes it
    // 10, which shows that the pause did not restart the count from 0.
    for (std::int32_t value : {1, 1, 1, 3}) {
        Drop(value);
        Run(0.1f);
    }
    EXPECT_EQ(GameData::scoreInLevel, 9);
    EXPECT_EQ(GameData::score, 9);
    EXPECT_EQ(cup->label->text, "9");
    Run(3.0f);
    EXPECT_FALSE(GameData::isCupActive);
    EXPECT_EQ(GameData::scoreInLevel, 9) << "the run's end adds nothing on move-based levels";
    Drop(1);
    Run(STEP);
    EXPECT_EQ(GameData::scoreInLevel, 10);
    EXPECT_EQ(GameData::score, 10);
}

TEST_F(CupTest, GemAddsOneSavedDiamondAndItsCountAboveTheCup) {
    MakeCup();
    GameData::diamonds(4);
    game::Ball* gem = Make(game::BALL_GEM_TEMPLATE, MouthPoint());
    gem->ShowAsGem();
    gem->value = 3;
    gem->OutOfBorder();
    Run(STEP);
    EXPECT_EQ(GameData::diamonds(), 5);
    EXPECT_EQ(cup->count, 0) << "0 x 3: the value still acts on the count";
    platform::GameObject* count = platform::GameObject::Find("GemCount");
    ASSERT_NE(count, nullptr);
    // The count appears at a sideways offset from the mouth, so x is checked against a range of 4
    // units plus 0.2 of slack.
    const glm::vec3 at = count->transform()->position();
    EXPECT_FLOAT_EQ(at.z, -10.0f);
    EXPECT_LE(std::abs(at.x - MouthPoint().x), 4.0f + 0.2f);
}

TEST_F(CupTest, AnObjectWithoutABallChangesNothing) {
    MakeCup();
    auto* stone = platform::GameObject::Create("Stone");
    // On the ball layer and with a body and collider, the stone can touch the cup like a ball; it
    // lacks only the Ball component.
    stone->layer = game::LAYER_BALL;
    stone->transform()->SetPosition(MouthPoint());
    stone->AddComponent<platform::Rigidbody2D>();
    stone->AddComponent<platform::CircleCollider2D>()->SetRadius(0.3f);
    Run(0.2f);
    EXPECT_EQ(GameData::ballsInCup, 0);
    EXPECT_EQ(cup->count, 0);
    EXPECT_FALSE(GameData::isCupActive);
    EXPECT_FALSE(stone->IsDestroyed());
}

TEST_F(CupTest, GaugeFollowsThePoolsProgressOnlyWhenItsSwitchesSaySo) {
    struct Case {
        bool betterEnd, saveFish, shown;
    };
    // The gauge shows only with the better end switch on and the save fish switch off.
    for (const Case& c :
         {Case{true, false, true}, Case{false, false, false}, Case{true, true, false}}) {
        game::RemoteConfigLoader::ABTestConfig.BetterEndLevelSlicesEnabled = c.betterEnd;
        game::RemoteConfigLoader::ABTestConfig.SaveNiceFishGameplayEnabled = c.saveFish;
        MakeCup();
        EXPECT_EQ(cup->jauge->activeSelf(), c.shown) << c.betterEnd << c.saveFish;
        platform::Destroy(cup->gameObject());
        engine.Step(0.0f);
    }
    game::RemoteConfigLoader::ABTestConfig = {};
    MakeCup();
    GameData::area = 100.0f;
    // The goal is 0.8 x 100 = 80 units of area cut away. With 60 left, 40 are gone, and 40 / 80
    // fills the gauge to 0.5.
    GameData::difficulty = 0.8f;
    GameData::areaFilled = 60.0f;  // 40 % cut away: half way to the goal
    Run(STEP);
    EXPECT_NEAR(cup->jaugeFill->localScale().x, 0.5f, 1e-5f);
}

}  // namespace
}  // namespace ball_test
