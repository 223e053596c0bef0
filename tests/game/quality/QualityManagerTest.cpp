/*
 * Drives the tuner that picks a starting quality level from device memory or a saved choice, then
 * moves it one step at a time by measured frame lengths; the debug caption is checked at the end.
 * Tests set memory, saved preferences and remote_ first and build the manager afterwards, because
 * the remote record is filled from remote_ when the manager is made. Frames then feeds the engine
 * exact frame lengths, and results are read from process-wide state: quality level, screen size,
 * preferences and tracked SDK events. That state is shared between managers, so a test that needs
 * a fresh one destroys the old one first.
 */
#include "game/quality/DebugQuality.h"
#include "game/quality/QualityManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/base/Application.h"
#include "platform/render/QualitySettings.h"
#include "platform/render/Screen.h"
#include "platform/scene/Scene.h"
#include "platform/services/DeviceInfo.h"
#include "platform/services/FakePublisherSdk.h"
#include "platform/storage/PlayerPrefs.h"
#include "tests/support/CoreTestSupport.h"

namespace {

using game::QualityManager;
using game::QualityManagerConfig;
using platform::FakePublisherSdk;
using platform::QualitySettings;

const char* const KEY = QualityManager::QUALITY_LEVEL_KEY;

class QualityManagerTest : public ::testing::Test {
  protected:
    // With 2048 MB the default table starts at level 1, the middle level, so a test can go either
    // up or down from it. Init::Never leaves the SDK start pending until a test calls FinishInit.
    QualityManagerTest() {
        platform::Log::SetStderrEnabled(false);
        platform::DeviceInfo::OverrideSystemMemoryMB(2048);
        sdk_ = std::make_shared<FakePublisherSdk>(
            FakePublisherSdk::Script{.init = FakePublisherSdk::Init::Never});
        platform::PublisherSdk::SetInstance(sdk_);
        // Measure from the first frame unless a test says otherwise.
        remote_["monitoringStartDelay"] = 0;
    }

    // Later edits to remote_ reach the SDK only if the test writes the record again. The record
    // must be in place before Instantiate, since the manager takes its starting level while it is
    // being created.
    QualityManager* Make(bool debug = true) {
        sdk_->remoteRecords[QualityManagerConfig::REMOTE_KEY] = remote_;
        platform::Template t{"Quality", [debug](platform::Transform* parent) {
                                 auto* go = platform::GameObject::Create("Quality", parent);
                                 go->AddComponent<QualityManager>()->isDebugEnabled = debug;
                                 return go;
                             }};
        QualityManager* qm = platform::Instantiate(t)->GetComponent<QualityManager>();
        // Subscribed after creation, so the level chosen at start-up is not counted in changes_,
        // only later moves.
        qm->OnQualityChanged.Add([this] { ++changes_; });
        return qm;
    }

    /// Frames of these real-time lengths, one after the other.
    void Frames(int count, float seconds) {
        for (int i = 0; i < count; ++i)
            engine_.Step(seconds);
    }

    const std::vector<FakePublisherSdk::TrackedEvent>& Events() const { return sdk_->events; }

    // Declared first, so it is constructed before the engine and destroyed after it.
    core_test::CleanGameState clean_;
    platform::Engine engine_;
    std::shared_ptr<FakePublisherSdk> sdk_;
    nlohmann::json remote_ = nlohmann::json::object();
    int changes_ = 0;
};

TEST_F(QualityManagerTest, StartingLevelFromMemory) {
    const QualityManagerConfig defaults;
    struct Case {
        int memoryMB;
        int level;
    };
    // The table limits belong to the lower level: 1500 MB still gives 0 and 1501 gives 1; 3500 MB
    // still gives 1.
    for (const Case c : {Case{512, 0}, Case{1024, 0}, Case{1500, 0}, Case{1501, 1}, Case{2048, 1},
                         Case{3500, 1}, Case{4096, 2}, Case{16000, 2}})
        EXPECT_EQ(QualityManager::SysMemoryToInitialQualityLevel(defaults, c.memoryMB), c.level)
            << c.memoryMB;
    QualityManagerConfig shortTable;
    // Tables shorter than the number of levels must not yield an index past their end. For sizes
    // 0, 1 and 2 the highest level allowed with 4096 MB is 0, 0 and 1.
    for (const auto& table : {std::vector<int>{}, std::vector<int>{0}, std::vector<int>{0, 900}}) {
        shortTable.memoryToInitialQualityLevel = table;
        EXPECT_LE(QualityManager::SysMemoryToInitialQualityLevel(shortTable, 4096),
                  std::max(0, static_cast<int>(table.size()) - 1));
    }

    platform::DeviceInfo::OverrideSystemMemoryMB(4096);
    Make();
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 2);
    EXPECT_EQ(platform::Screen::width(), 1080);
}

TEST_F(QualityManagerTest, ASavedLevelWinsAndIsKeptInsideTheBounds) {
    // Memory alone would give level 1 here, so a 0 can come only from the saved value.
    platform::PlayerPrefs::SetInt(KEY, 0);
    Make();
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 0);
    EXPECT_EQ(platform::Screen::width(), 810) << "level 0 renders at 0.75 of the start size";
    EXPECT_EQ(platform::Screen::height(), 1440);
}

TEST_F(QualityManagerTest, SavedLevelAboveTheMaximumIsCorrectedWithoutSaving) {
    platform::PlayerPrefs::SetInt(KEY, 2);
    remote_["maxQualityLevel"] = 1;
    Make();
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 1);
    // The saved 2 survives although level 1 is in use: the correction applies to the running game
    // and leaves the stored choice alone.
    EXPECT_EQ(platform::PlayerPrefs::GetInt(KEY, -1), 2);
}

TEST_F(QualityManagerTest, ASlowWindowMovesOneLevelDown) {
    QualityManager* qm = Make();
    ASSERT_EQ(QualitySettings::GetQualityLevel(), 1);
    // 90 frames in one 3-second window: 20 slow (22%), the other 70 fast.
    Frames(20, 0.06f);
    // The slow frames take 20 x 0.06 = 1.2 s and these 69 x 0.026 = 1.794 s, 2.994 s together, so
    // the three-second window is still open. The next frame of 0.036 s closes it, and being
    // shorter than 1/27 s (0.037) it counts as fast, which makes 70.
    Frames(69, 0.026f);
    EXPECT_EQ(changes_, 0);
    Frames(1, 0.036f);

    EXPECT_EQ(QualitySettings::GetQualityLevel(), 0);
    EXPECT_EQ(platform::PlayerPrefs::GetInt(KEY, -1), 0);
    EXPECT_EQ(changes_, 1);
    EXPECT_EQ(platform::Screen::width(), 810);
    ASSERT_EQ(Events().size(), 1u);
    const auto& e = Events()[0];
    EXPECT_EQ(e.name, "quality_tuner");
    EXPECT_EQ(e.properties.size(), 10u);
    EXPECT_EQ(e.properties.at("qualityLevelChange"), platform::AnalyticsValue(-1));
    EXPECT_EQ(e.properties.at("currentQualityLevel"), platform::AnalyticsValue(0));
    EXPECT_EQ(e.properties.at("nbFramesTotalInWindow"), platform::AnalyticsValue(90));
    EXPECT_EQ(e.properties.at("nbFramesUnderLowerFPS"), platform::AnalyticsValue(20));
    EXPECT_EQ(e.properties.at("nbFramesOverUpperFPS"), platform::AnalyticsValue(70));
    EXPECT_EQ(e.providers.size(), 3u);

    // Three seconds of real time without measuring, then the next window starts.
    Frames(29, 0.1f);
    // 29 x 0.1 = 2.9 s is still inside the pause; the two frames that follow bring it to 3.1 s.
    EXPECT_EQ(qm->framesInWindow(), 0);
    Frames(2, 0.1f);
    EXPECT_GT(qm->framesInWindow(), 0);
}

TEST_F(QualityManagerTest, AStepUpNeedsEnoughMemory) {
    core_test::LineRecorder info(platform::LogLevel::Info);
    Make();
    // 160 x 0.02 = 3.2 s, enough to fill one window. The step to level 2 asks for 3500 MB and the
    // device has 2048.
    Frames(160, 0.02f);  // every frame fast
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 1);
    EXPECT_EQ(changes_, 0);
    EXPECT_TRUE(Events().empty());
    const std::string refused =
        "Zorvan/QualityManager: Not upgrading quality level to 2 because of memory requirement "
        "for this quality level (system=2048MB / required=3500MB)";
    EXPECT_NE(std::find(info.lines.begin(), info.lines.end(), refused), info.lines.end());

    // Exactly the required amount is enough. The new window must follow the refused one directly:
    // 6.4 s in all hold two windows of three seconds, but not a three-second pause between them.
    platform::DeviceInfo::OverrideSystemMemoryMB(3500);
    Frames(160, 0.02f);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 2);
    ASSERT_EQ(Events().size(), 1u);
    EXPECT_EQ(Events()[0].properties.at("qualityLevelChange"), platform::AnalyticsValue(1));
}

TEST_F(QualityManagerTest, AMissingMemoryRequirementRefusesTheStep) {
    core_test::LineRecorder errors(platform::LogLevel::Error);
    platform::DeviceInfo::OverrideSystemMemoryMB(8000);
    // Without a saved level 8000 MB would start at level 2 and there would be no step up to
    // refuse.
    platform::PlayerPrefs::SetInt(KEY, 1);
    // Entries exist for levels 0 and 1 but not for 2. A missing entry counts as a refusal, not as
    // no requirement, however much memory there is.
    remote_["memoryRequirementForUpgradeToQualityLevel"] = {0, 1500};
    Make(false);
    // Many measuring windows end the same way; the refusal is said once in the whole run.
    Frames(2500, 0.02f);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 1);
    ASSERT_EQ(errors.lines.size(), 1u);
    EXPECT_NE(errors.lines[0].find("Not upgrading quality level to 2"), std::string::npos);
}

TEST_F(QualityManagerTest, NoStepPastTheBounds) {
    struct Case {
        int saved;
        float frameSeconds;  // all fast, or all slow
    };
    for (const Case c : {Case{0, 0.2f}, Case{2, 0.02f}}) {
        platform::DeviceInfo::OverrideSystemMemoryMB(8000);
        platform::PlayerPrefs::SetInt(KEY, c.saved);
        QualityManager* qm = Make(false);
        Frames(60, c.frameSeconds);
        EXPECT_EQ(QualitySettings::GetQualityLevel(), c.saved);
        // Removed at once, because a second manager beside a living one destroys itself and the
        // next case would test nothing.
        platform::DestroyImmediate(qm->gameObject());
    }
    EXPECT_TRUE(Events().empty());
}

TEST_F(QualityManagerTest, ThresholdsFollowTheTargetFrameRate) {
    QualityManager* qm = Make();
    // Thresholds are frame times, so the minimum marks fast frames and the maximum slow ones. The
    // default pair is that of a 60 fps target: 60 x 0.45 = 27 and 60 / 3 = 20. A target of 30
    // gives 13.5 and 10 below.
    EXPECT_FLOAT_EQ(qm->minFrameTimeThreshold(), 1.0f / 27.0f);
    EXPECT_FLOAT_EQ(qm->maxFrameTimeThreshold(), 1.0f / 20.0f);
    platform::DestroyImmediate(qm->gameObject());

    remote_["adjustFrameRate"] = true;
    // The same target for three levels, so the result does not depend on the level chosen at
    // start.
    remote_["targetFPS"] = {30, 30, 30};
    qm = Make();
    EXPECT_EQ(platform::Application::targetFrameRate, 30);
    EXPECT_FLOAT_EQ(qm->minFrameTimeThreshold(), 1.0f / 13.5f);
    EXPECT_FLOAT_EQ(qm->maxFrameTimeThreshold(), 1.0f / 10.0f);
}

TEST_F(QualityManagerTest, ShortTablesFallBackSafely) {
    core_test::LineRecorder errors(platform::LogLevel::Error);
    // A rate found in neither table, so reading 45 afterwards shows that it was left untouched.
    platform::Application::targetFrameRate = 45;
    remote_["screenResolutionforQualitySetting"] = nlohmann::json::array();
    remote_["adjustFrameRate"] = true;
    // Covers level 0 only, while 2048 MB starts at level 1. Unlike the empty resolution table,
    // this short one logs no error.
    remote_["targetFPS"] = {60};
    Make(false);
    EXPECT_EQ(platform::Screen::width(), 1080) << "no factor for the level: full size";
    EXPECT_EQ(platform::Application::targetFrameRate, 45) << "no target for the level: unchanged";
    ASSERT_EQ(errors.lines.size(), 1u);
    EXPECT_EQ(errors.lines[0],
              "Zorvan/QualityManager: Incorrect definition of 'screenResolutionforQualitySetting'");
}

TEST_F(QualityManagerTest, MeasuringWaitsForTheStartDelayAndPausesWithTime) {
    remote_["monitoringStartDelay"] = 10;
    QualityManager* qm = Make();
    // 99 x 0.1 = 9.9 s, just short of the ten-second delay. Two more frames cross it and one of
    // them is counted.
    Frames(99, 0.1f);
    EXPECT_EQ(qm->framesInWindow(), 0);
    Frames(2, 0.1f);
    EXPECT_EQ(qm->framesInWindow(), 1);
    // The engine still receives real frame lengths, ten seconds of them, but with the time scale
    // at 0 the window does not grow.
    platform::Time::SetTimeScale(0.0f);
    Frames(50, 0.2f);
    EXPECT_EQ(qm->framesInWindow(), 1) << "interstitials stop the clock of the tuner too";
}

TEST_F(QualityManagerTest, ADisabledConfigurationAtSdkStartRemovesTheManager) {
    QualityManager* qm = Make();
    platform::Ref<QualityManager> ref(qm);
    remote_["enabled"] = false;
    // Make copied the earlier settings, so the record has to be replaced before FinishInit makes
    // the manager look at it again.
    sdk_->remoteRecords[QualityManagerConfig::REMOTE_KEY] = remote_;
    sdk_->FinishInit();
    // Destruction is completed by a step. The level already applied stays in force after the
    // manager has gone.
    engine_.Step(0.016f);
    EXPECT_FALSE(ref);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 1);
}

TEST_F(QualityManagerTest, ASecondCopyDestroysItself) {
    QualityManager* first = Make(false);
    // Held through a Ref because the component is gone after the next step and a plain pointer
    // would dangle.
    platform::Ref<QualityManager> second(Make(false));
    engine_.Step(0.016f);
    EXPECT_FALSE(second);
    EXPECT_EQ(QualityManager::Instance(), first);
}

TEST_F(QualityManagerTest, TheInstanceIsFoundOnlyWhileOneIsLoaded) {
    EXPECT_EQ(QualityManager::Instance(), nullptr);
    // Asked twice so that a remembered miss would show; the lookup at the end must still find a
    // manager created later.
    EXPECT_EQ(QualityManager::Instance(), nullptr) << "a miss stays a miss";
    QualityManager* first = Make(false);
    EXPECT_EQ(QualityManager::Instance(), first);
    // Destroy leaves the object in place until the next step, so the lookup has to skip one that
    // is already on its way out.
    platform::Destroy(first->gameObject());
    EXPECT_EQ(QualityManager::Instance(), nullptr) << "one going away is not found";
    engine_.Step(0.016f);
    EXPECT_EQ(QualityManager::Instance(), nullptr);
    QualityManager* second = Make(false);
    EXPECT_EQ(QualityManager::Instance(), second) << "a later one is found";
}

}  // namespace

namespace {

// The rate is the inverse of the frame time, with one decimal and thousands separators. A frame
// time of 0 prints 0.0 instead of dividing by zero, and a target of -1 is printed as it is.
TEST(DebugQualityTest, Caption) {
    EXPECT_EQ(game::DebugQuality::Caption("High", 60, 1.0f / 59.8f),
              "Quality: High FPS(tgt=60): 59.8 ");
    EXPECT_EQ(game::DebugQuality::Caption("Low", -1, 1.0f / 1234.5f),
              "Quality: Low FPS(tgt=-1): 1,234.5 ");
    EXPECT_EQ(game::DebugQuality::Caption("Low", 30, 0.0f), "Quality: Low FPS(tgt=30): 0.0 ");
}

}  // namespace
