/*
 * Runs a coroutine that awaits the checker's CheckStatus and then stores the resulting status,
 * while the test moves the engine's time forward. One test goes through offline, scripted and
 * default results; the other destroys the checker while the coroutine is still waiting.
 */
#include "platform/services/Reachability.h"

#include <gtest/gtest.h>

#include <optional>

#include "platform/scene/Scene.h"

namespace platform {
namespace {

// Waits for the checker's routine the way the game's screen manager does.
class Watcher final : public Behaviour {
  public:
    Ref<ReachabilityChecker> checker;
    std::optional<ReachabilityStatus> seen;

    Routine Watch() {
        co_await checker->CheckStatus();
        // The checker may have been destroyed during the wait; the Ref then tests false and the
        // status is not read.
        if (checker)
            seen = checker->status();
    }
};

class ReachabilityTest : public ::testing::Test {
  protected:
    void SetUp() override {
        GameObject* g = GameObject::Create("Net");
        checker = g->AddComponent<ReachabilityChecker>();
        watcher = g->AddComponent<Watcher>();
        watcher->checker = checker;
    }
    Engine engine;
    ReachabilityChecker* checker = nullptr;
    Watcher* watcher = nullptr;
};

TEST_F(ReachabilityTest, AwaitedCheckEndsWithTheConfiguredStatus) {
    struct Case {
        bool offline;
        std::optional<ReachabilityStatus> scripted;
        ReachabilityStatus expected;
    };
    const Case cases[] = {
        {false, std::nullopt, ReachabilityStatus::VerifiedOnline},
        {true, std::nullopt, ReachabilityStatus::Offline},
        {false, ReachabilityStatus::Mismatch, ReachabilityStatus::Mismatch},
    };
    for (const Case& c : cases) {
        Reachability::SetOffline(c.offline);
        Reachability::SetScriptedStatusForTests(c.scripted);
        // Clears the previous case's result, so a check that never finishes cannot pass on an old
        // value.
        watcher->seen.reset();
        Time::SetTimeScale(0);  // the check runs in real time
        watcher->StartCoroutine(watcher->Watch());
        // No step has run yet: starting the coroutine must itself replace the previous case's
        // final status with pending.
        EXPECT_EQ(checker->status(), ReachabilityStatus::PendingVerification);
        // The extra 0.05 s leaves room for the check to end and for Watch to resume.
        engine.RunSeconds(ReachabilityChecker::CHECK_SECONDS + 0.05f);
        EXPECT_EQ(watcher->seen, c.expected);
    }
}

TEST_F(ReachabilityTest, CheckerDestroyedMidCheckIsHarmless) {
    // The watcher needs its own object in order to outlive the checker's.
    GameObject* other = GameObject::Create("Other");
    auto* w = other->AddComponent<Watcher>();
    w->checker = checker;
    w->StartCoroutine(w->Watch());
    engine.Step(1.0f / 60);
    DestroyImmediate(checker->gameObject());
    engine.RunSeconds(1);
    EXPECT_FALSE(w->seen.has_value()) << "the check ends without touching the dead checker";
}

}  // namespace
}  // namespace platform
