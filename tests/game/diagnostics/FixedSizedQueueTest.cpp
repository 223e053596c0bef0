/*
 * Exercises a size-limited queue and the log console that keeps recent engine messages. The queue
 * cases cover trimming, live views and concurrent writers. The console cases send lines through
 * platform::Log and read them back from the component or from the text of its panel, inside a
 * fixture that owns an engine and mutes stderr.
 */
#include "game/diagnostics/FixedSizedQueue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <thread>
#include <vector>

#include "game/diagnostics/DevelopmentModeOnly.h"
#include "game/diagnostics/LogConsole.h"
#include "game/diagnostics/LogConsolePanel.h"
#include "platform/base/Application.h"
#include "platform/input/Input.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Text.h"

namespace {

using game::FixedSizedQueue;

TEST(FixedSizedQueueTest, KeepsTheMostRecentEntriesInOrder) {
    FixedSizedQueue<int> q;
    q.Enqueue(1);
    EXPECT_EQ(q.GetReadOnlyCollection().Count(), 0u) << "limit 0 keeps nothing";
    q.Limit(3);
    // With a limit of 3, the values 0 to 7 push out the older ones, which leaves 5, 6 and 7.
    for (int i = 0; i < 8; ++i)
        q.Enqueue(i);
    EXPECT_EQ(q.GetReadOnlyCollection().ToVector(), (std::vector<int>{5, 6, 7}));
    q.Limit(1);
    EXPECT_EQ(q.GetReadOnlyCollection().Count(), 3u) << "lowering the limit waits for Enqueue";
    // One Enqueue drops as many entries as the limit asks for: 5, 6, 7, 8 shrinks to 8 alone, not
    // by a single entry.
    q.Enqueue(8);
    EXPECT_EQ(q.GetReadOnlyCollection().ToVector(), std::vector<int>{8});
}

// A view follows later Enqueue calls without being fetched again. Clear parts the two: the old
// view keeps 1 and 2, and the 3 added afterwards shows only in a view fetched after Clear.
TEST(FixedSizedQueueTest, AViewIsLiveUntilClear) {
    FixedSizedQueue<int> q;
    q.Limit(10);
    q.Enqueue(1);
    const auto before = q.GetReadOnlyCollection();
    q.Enqueue(2);
    EXPECT_EQ(before.Count(), 2u);
    q.Clear();
    q.Enqueue(3);
    EXPECT_EQ(before.ToVector(), (std::vector<int>{1, 2}));
    EXPECT_EQ(q.GetReadOnlyCollection().ToVector(), std::vector<int>{3});
}

TEST(FixedSizedQueueTest, ConcurrentWritersKeepTheLimitAndEachWritersOrder) {
    constexpr int THREADS = 8;
    constexpr int PER_THREAD = 5000;
    constexpr int LIMIT = 100;
    FixedSizedQueue<int> q;
    q.Limit(LIMIT);
    const auto view = q.GetReadOnlyCollection();
    std::vector<std::thread> writers;
    for (int t = 0; t < THREADS; ++t)
        writers.emplace_back([&q, t] {
            // Each value encodes its writer and its place, so all 40000 are distinct: 12345 is
            // entry 2345 of writer 2.
            for (int i = 0; i < PER_THREAD; ++i)
                q.Enqueue(t * PER_THREAD + i);
        });
    // The view is polled while the writers run, to catch the queue growing past its limit in the
    // middle of an Enqueue.
    std::size_t largestSeen = 0;
    for (int i = 0; i < 200; ++i)
        largestSeen = std::max(largestSeen, view.Count());
    for (auto& w : writers)
        w.join();

    // Each of the 8 writers may have added one entry that it has not trimmed yet, so a reader may
    // see up to 108. Once the writers are joined the count must be exactly 100.
    EXPECT_LE(largestSeen, static_cast<std::size_t>(LIMIT + THREADS));
    const std::vector<int> kept = view.ToVector();
    ASSERT_EQ(kept.size(), static_cast<std::size_t>(LIMIT));
    // Starts at -1 so that writer 0's first value, 0, still counts as larger than the last one
    // seen.
    std::vector<int> lastOfWriter(THREADS, -1);
    for (int v : kept) {
        const int writer = v / PER_THREAD;
        EXPECT_GT(v, lastOfWriter[writer]) << "one writer's entries stay in order";
        lastOfWriter[writer] = v;
    }
    EXPECT_EQ(std::set<int>(kept.begin(), kept.end()).size(), kept.size());
}

// The stderr switch is process-wide, so the destructor turns it on again for the tests that
// follow.
class LogConsoleTest : public ::testing::Test {
  protected:
    LogConsoleTest() { platform::Log::SetStderrEnabled(false); }
    ~LogConsoleTest() override { platform::Log::SetStderrEnabled(true); }
    platform::Engine engine_;
};

TEST_F(LogConsoleTest, CapturesTheEngineLogWhileEnabled) {
    auto* console = platform::GameObject::Create("LogConsole")->AddComponent<game::LogConsole>();
    // Logged before any thread starts, which fixes it as message 0, and before any engine step, so
    // the console must capture from the moment it is added.
    platform::Log::Warning("fence ring has 2 fences");
    std::vector<std::thread> writers;
    for (int t = 0; t < 4; ++t)
        writers.emplace_back([] {
            for (int i = 0; i < 40; ++i)
                platform::Log::Info("from a worker");
        });
    for (auto& w : writers)
        w.join();
    const auto messages = console->Messages().ToVector();
    // One warning plus 4 workers with 40 lines each makes 161.
    ASSERT_EQ(messages.size(), 161u);
    EXPECT_EQ(messages[0].Condition(), "fence ring has 2 fences");
    EXPECT_EQ(messages[0].logType(), game::LogType::Warning);
    EXPECT_EQ(messages[1].logType(), game::LogType::Log);

    const auto lines = console->RecentLines(2);
    ASSERT_EQ(lines.size(), 2u);
    // The workers' lines interleave freely, but their texts are alike, so the check holds
    // whichever thread logged last.
    EXPECT_NE(lines[1].find(" I from a worker"), std::string::npos) << lines[1];

    // Disabling stops the capture but keeps the messages already held.
    console->SetEnabled(false);
    platform::Log::Error("not captured");
    EXPECT_EQ(console->Messages().Count(), 161u);
}

TEST_F(LogConsoleTest, KeepsOnlyTheRecentMessages) {
    auto* console = platform::GameObject::Create("LogConsole")->AddComponent<game::LogConsole>();
    for (int i = 0; i < game::LogConsole::DEFAULT_LIMIT + 5; ++i)
        platform::Log::InfoF("line {}", i);
    const auto messages = console->Messages().ToVector();
    ASSERT_EQ(messages.size(), static_cast<std::size_t>(game::LogConsole::DEFAULT_LIMIT));
    // The lines run from 0 to DEFAULT_LIMIT + 4, so the five oldest, 0 to 4, have been dropped.
    EXPECT_EQ(messages.front().Condition(), "line 5");
}

TEST_F(LogConsoleTest, DevelopmentOnlyObjectsFollowTheBuild) {
    platform::Template panel{"Panel", [](platform::Transform* parent) {
                                 auto* go = platform::GameObject::Create("Panel", parent);
                                 go->AddComponent<game::DevelopmentModeOnly>();
                                 go->AddComponent<game::LogConsole>();
                                 return go;
                             }};
    platform::GameObject* go = platform::Instantiate(panel);
    EXPECT_EQ(go->activeSelf(), platform::Application::IsDevelopmentBuild());
    platform::Log::Info("hello");
    // Outside a development build the object is inactive, and the console on it must capture
    // nothing.
    EXPECT_EQ(go->GetComponent<game::LogConsole>()->Messages().Count(),
              platform::Application::IsDevelopmentBuild() ? 1u : 0u);
}

TEST_F(LogConsoleTest, KeyShowsAndHidesThePanelWithTheRecentLines) {
    auto* go = platform::GameObject::Create("LogConsole");
    auto* console = go->AddComponent<game::LogConsole>();
    go->AddComponent<game::LogConsolePanel>();
    engine_.Step(1.0f / 60);
    platform::Transform* canvas = go->transform()->Find("LogConsoleCanvas");
    ASSERT_NE(canvas, nullptr);
    platform::GameObject* panel = canvas->gameObject();
    EXPECT_FALSE(panel->activeSelf()) << "hidden until asked for";

    platform::Log::Warning("the pool has no area");
    // A queued key is seen by the next Step, so each press is followed by one. Backquote opens the
    // panel here and F1 closes it: both keys drive the same visibility.
    platform::Input::QueueKey(platform::KeyCode::Backquote);
    engine_.Step(1.0f / 60);
    EXPECT_TRUE(console->visible);
    EXPECT_TRUE(panel->activeSelf());
    platform::Transform* lines = canvas->Find("Panel/Lines");
    ASSERT_NE(lines, nullptr);
    EXPECT_NE(
        lines->gameObject()->GetComponent<platform::Text>()->text.find("the pool has no area"),
        std::string::npos);

    platform::Input::QueueKey(platform::KeyCode::F1);
    engine_.Step(1.0f / 60);
    EXPECT_FALSE(panel->activeSelf());
}

}  // namespace
