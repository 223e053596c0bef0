/*
 * Tests a ball from its look in the water, through its release by OutOfBorder, to its collection
 * by the cup. The BallTest cases build a cup first, because a released ball becomes its child,
 * then make a ball from a registered template and step the engine. Results are read from the
 * shared GameData counter, the records of pulses and sounds, and the ball's own objects. The
 * timing tests count in STEPs, so an extra step shifts the moment they measure.
 */
#include <algorithm>
#include <array>
#include <cmath>

#include "game/actors/BallMystery.h"
#include "game/meta/KeyCollectable.h"
#include "platform/base/Mathf.h"
#include "platform/base/Random.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/Transform.h"
#include "platform/services/ObjectPool.h"
#include "tests/support/BallFixture.h"

namespace ball_test {
namespace {

using game::Ball;
using game::BallMystery;

class BallTest : public BallFixture {};

TEST_F(BallTest, VibrationAndSoundAreSharedByBallsWithinTheLock) {
    MakeCup();
    Run(1.0f);  // well past the start of game time
    Drop(1);
    Run(0.1f);
    // Arrives 0.1 s after the first ball, inside the lock: it is counted but adds no pulse or
    // sound.
    Drop(2);
    Run(STEP);
    EXPECT_EQ(game::GameData::ballsInCup, 2) << "both are collected";
    // ASSERT rather than EXPECT, since the next line reads the first pulse by index.
    ASSERT_EQ(Pulses(), 1);
    EXPECT_EQ(platform::Haptics::PulsesForTests()[0].kind, platform::HapticKind::Light);
    EXPECT_EQ(TakeSounds().size(), 1u);

    // The lock lasts 0.2 s from the first ball's arrival: one at 0.18 s is still quiet, one at
    // 0.22 s is felt and heard.
    Run(0.06f);
    // The 0.18 and 0.22 s messages imply a STEP of 0.02 s. With the first drop at 0, that ball
    // arrives at 0.02; this one is dropped at 0.18 and arrives at 0.20, 0.18 s later. The next is
    // dropped at 0.22 and arrives at 0.24.
    Drop(2);
    Run(STEP);
    EXPECT_EQ(Pulses(), 1) << "0.18 s after the first";
    EXPECT_TRUE(TakeSounds().empty());
    Run(STEP);
    Drop(2);
    Run(STEP);
    ASSERT_EQ(Pulses(), 2) << "0.22 s after the first";
    // The pulse kind follows the ball that sets it off: a value of 1 gave Light, a value of 2
    // gives Medium.
    EXPECT_EQ(platform::Haptics::PulsesForTests()[1].kind, platform::HapticKind::Medium);
    EXPECT_EQ(TakeSounds().size(), 1u);
}

TEST_F(BallTest, ReleaseHappensOnceAndMovesTheBallUnderTheCup) {
    MakeCup();
    Ball* ball = Make(game::BALL_TIMES2_TEMPLATE, {3.0f, 4.0f, 0.0f});
    auto* key = platform::Instantiate(game::KEY_TEMPLATE)->GetComponent<game::KeyCollectable>();
    ball->ShowAsKey(key);
    EXPECT_EQ(key->transform()->parent(), ball->transform());
    EXPECT_EQ(key->transform()->localPosition(), glm::vec3(0.0f, 0.0f, -2.0f));
    engine.Step(0.0f);
    EXPECT_FALSE(ball->ballInWater->activeSelf()) << "the key shows instead";
    EXPECT_TRUE(key->ParticleGlow->activeSelf()) << "the key glows in the water";

    ball->OutOfBorder();
    EXPECT_TRUE(ball->isOut);
    EXPECT_EQ(ball->transform()->parent(), cup->transform());
    // The release changes the parent but must keep the world position, or the ball would jump on
    // screen.
    EXPECT_EQ(ball->transform()->position(), glm::vec3(3.0f, 4.0f, 0.0f));
    EXPECT_TRUE(ball->rigidbody2D->simulated());

    auto* elsewhere = platform::GameObject::Create("Elsewhere");
    // Moving the ball away from the cup exposes a repeated release: if OutOfBorder acted again,
    // the ball would be back under the cup.
    ball->transform()->SetParent(elsewhere->transform());
    ball->OutOfBorder();
    EXPECT_EQ(ball->transform()->parent(), elsewhere->transform());
    EXPECT_FALSE(key->ParticleGlow->activeSelf()) << "released: the glow has gone";
    EXPECT_FALSE(key->IsCollected());
}

TEST_F(BallTest, OrdinaryBallsKeepTheirLookMultipliersStopGlinting) {
    MakeCup();
    Ball* one = Make(game::BALL_PLUS1_TEMPLATE, {-3.0f, 0.0f, 0.0f});
    Ball* two = Make(game::BALL_TIMES2_TEMPLATE, {3.0f, 0.0f, 0.0f});
    // Two different colours, so a release that picked the look anew could be noticed.
    one->materials = {platform::Color::Hex(0x102030), platform::Color::Hex(0x405060)};
    Run(STEP);
    // The highlight must be scheduled before the release, otherwise the later check that it was
    // cancelled would prove nothing.
    EXPECT_TRUE(two->IsInvoking(Ball::HIGHLIGHT_CALL));
    auto* look = one->BallOut->GetComponent<platform::SpriteRenderer>();
    const platform::Color before = look->color;
    for (int i = 0; i < 20; ++i)
        platform::Random::Value();  // a later draw would pick differently

    one->OutOfBorder();
    two->OutOfBorder();
    EXPECT_EQ(look->color, before);
    EXPECT_FALSE(one->shadow->activeSelf());
    EXPECT_FALSE(two->IsInvoking(Ball::HIGHLIGHT_CALL));
    EXPECT_TRUE(two->shadow->activeSelf());
    EXPECT_TRUE(two->BallOut->activeSelf());
}

TEST_F(BallTest, GemLooksAndRelease) {
    MakeCup();
    Ball* gem = Make(game::BALL_GEM_TEMPLATE);
    gem->ShowAsGem();
    Run(STEP);
    EXPECT_TRUE(gem->gemObject->activeSelf());
    EXPECT_FALSE(gem->ballInWater->activeSelf());
    // A gem has two mesh colours: the underwater one applies until OutOfBorder, which swaps in the
    // classic one.
    EXPECT_EQ(gem->gemMesh->color, gem->gemUnderWaterMaterial);
    gem->OutOfBorder();
    EXPECT_FALSE(gem->BallOut->activeSelf());
    EXPECT_FALSE(gem->particles->isPlaying());
    EXPECT_EQ(gem->gemMesh->color, gem->gemClassicMaterial);
}

TEST_F(BallTest, PooledBallsGoBackToThePoolAndCanFallAgain) {
    MakeCup();
    const platform::Template plain = platform::Resources::Load(game::BALL_PLAIN_TEMPLATE);
    // Spawned right at the cup's mouth, so a single step after the release is enough to collect
    // it.
    platform::GameObject* go = platform::ObjectPool::Spawn(plain, MouthPoint());
    Ball* ball = go->GetComponent<Ball>();
    ball->Reset();
    ball->OutOfBorder();
    Run(STEP);
    EXPECT_FALSE(go->activeSelf());
    EXPECT_EQ(platform::ObjectPool::IdleCount(game::BALL_PLAIN_TEMPLATE), 1);

    platform::GameObject* again = platform::ObjectPool::Spawn(plain, MouthPoint());
    ASSERT_EQ(again, go);
    // The pool hands back the same object, which has already been released once. Reset has to
    // leave isOut false, because OutOfBorder does nothing on a ball that is already out.
    ball->Reset();
    EXPECT_FALSE(ball->isOut);
    ball->OutOfBorder();
    Run(STEP);
    EXPECT_EQ(game::GameData::ballsInCup, 2);
}

TEST_F(BallTest, APooledBallReadiedBeforeItWakesIsReleasedAsOneReleasedAwake) {
    MakeCup();
    const platform::Template plain = platform::Resources::Load(game::BALL_PLAIN_TEMPLATE);
    platform::ObjectPool::Register(plain, 2);
    // The offset and the 40 degree turn give a pose that differs from the defaults, so a body that
    // missed its transform's pose would show up below.
    const glm::vec3 at = MouthPoint() + glm::vec3{0.7f, 3.0f, 0.1f};
    const glm::quat turn = platform::Rotation::AngleAxis(40.0f, {0.0f, 0.0f, 1.0f});

    Ball* awake = platform::ObjectPool::Spawn(plain, at, turn)->GetComponent<Ball>();
    awake->Reset();
    awake->OutOfBorder();
    bool wokeReleased = false;
    Ball* readied = nullptr;
    // The callback runs before the spawned object is activated. PrepareOutOfBorder switches the
    // body's simulation on at that point, and OutOfBorder finishes the release afterwards.
    platform::ObjectPool::Spawn(plain, at, turn, nullptr, [&](platform::GameObject& g) {
        readied = g.GetComponent<Ball>();
        readied->Reset();
        readied->PrepareOutOfBorder();
        wokeReleased = readied->rigidbody2D->simulated() && !g.activeSelf();
    });
    ASSERT_NE(readied, nullptr);
    ASSERT_NE(readied, awake);
    EXPECT_TRUE(wokeReleased) << "switched on while still asleep";
    EXPECT_FALSE(readied->isOut) << "OutOfBorder still to come";
    readied->OutOfBorder();

    EXPECT_TRUE(readied->isOut);
    EXPECT_EQ(readied->gameObject()->layer, awake->gameObject()->layer);
    EXPECT_EQ(readied->transform()->parent(), cup->transform());
    EXPECT_EQ(readied->transform()->position(), awake->transform()->position());
    EXPECT_EQ(readied->transform()->rotation(), awake->transform()->rotation());
    EXPECT_TRUE(readied->BallOut->activeInHierarchy());
    EXPECT_TRUE(readied->rigidbody2D->IsAwake());
    // Compared before any step runs, so both bodies must already hold the spawn pose.
    EXPECT_EQ(readied->rigidbody2D->position(), awake->rigidbody2D->position());
    EXPECT_EQ(readied->rigidbody2D->rotation(), awake->rigidbody2D->rotation());
    Run(1.0f);
    EXPECT_EQ(game::GameData::ballsInCup, 2) << "both fall into the cup";
}

TEST(BallMysteryDraw, IndexProbabilities) {
    platform::Random::InitState(7);
    // Expected counts are 15000, 15000, 7500 and 2500. The tolerance of 0.01 is 400 draws, about
    // four standard deviations for the likeliest index, and the fixed seed makes the result
    // repeatable.
    constexpr int DRAWS = 40000;
    std::array<int, 4> seen{};
    for (int i = 0; i < DRAWS; ++i)
        ++seen[static_cast<std::size_t>(BallMystery::DrawIndex())];
    const std::array<double, 4> expected{0.375, 0.375, 0.1875, 0.0625};
    for (std::size_t i = 0; i < 4; ++i)
        EXPECT_NEAR(seen[i] / double(DRAWS), expected[i], 0.01) << "index " << i;
}

TEST_F(BallTest, MysteryBallTurnsAQuarterSecondAfterReleaseAndIsGoneAtHalfASecond) {
    MakeCup();
    auto* mystery = Make<BallMystery>(game::BALL_MYSTERY_TEMPLATE, {0.0f, 10.0f, 0.0f});
    Run(STEP);
    ASSERT_GE(mystery->random, 0);
    ASSERT_LT(mystery->random, 4);
    // The Ref turns false once the ball is destroyed, so it can be tested after that; the raw
    // pointer could not.
    platform::Ref<BallMystery> ref(mystery);
    // Counts the balls under the cup other than the mystery ball. The cup's own parts carry no
    // Ball and are skipped.
    const auto others = [&] {
        int n = 0;
        for (platform::Transform* child : cup->transform()->children())
            if (Ball* b = child->gameObject()->GetComponent<Ball>())
                n += b != ref.get();
        return n;
    };

    mystery->OutOfBorder();
    // Stops one step short of a quarter second, when no new ball may exist yet; the two steps that
    // follow carry the clock past it.
    Run(0.25f - STEP);
    EXPECT_EQ(others(), 0);
    Run(2 * STEP);
    ASSERT_EQ(others(), 1) << "the new ball is released under the cup";
    for (platform::Transform* child : cup->transform()->children())
        if (Ball* b = child->gameObject()->GetComponent<Ball>(); b && b != ref.get()) {
            EXPECT_TRUE(b->isOut);
            EXPECT_TRUE(b->rigidbody2D->simulated());
        }
    Run(0.18f);
    EXPECT_TRUE(ref) << "still shrinking at 0.46 s";
    Run(0.06f);
    EXPECT_FALSE(ref) << "gone half a second after release";
}

}  // namespace
}  // namespace ball_test
