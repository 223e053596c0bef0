#include "platform/services/LocalPublisherSdk.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/input/Input.h"
#include "platform/render/Renderer.h"
#include "platform/render/Screen.h"
#include "platform/scene/Engine.h"
#include "platform/services/Reachability.h"
#include "platform/time/Time.h"
#include "tests/support/ServicesTestSupport.h"
#include "tests/support/StorageTestSupport.h"

namespace platform {
namespace {

using services_test::TuningRecord;
using storage_test::ScratchDir;
using storage_test::WarningRecorder;
using ::testing::HasSubstr;

constexpr float FRAME = 1.0f / 60;

class LocalPublisherSdkTest : public ::testing::Test {
  protected:
    // Runs after each test, including those that never open the renderer, so shutting down must
    // also work when nothing was started.
    void TearDown() override { Renderer::Shutdown(); }

    // An installed SDK that reports into the scratch folder and starts with no pacing.
    std::shared_ptr<LocalPublisherSdk> Make(LocalPublisherSdkOptions options = {}) {
        // Overwrites any folder set by the caller, so no test can write reports outside the
        // scratch folder.
        options.reportDir = dir.Path();
        auto sdk = std::make_shared<LocalPublisherSdk>(options);
        // Replaces the SDK installed before, which lets a test call Make again for each of its
        // cases.
        PublisherSdk::SetInstance(sdk);
        return sdk;
    }
    // The temporary stream is closed when the statement ends, so the whole text is on disk before
    // an SDK reads it.
    void Write(const char* name, const std::string& text) { std::ofstream(dir / name) << text; }
    std::vector<nlohmann::json> ReadLines(const char* file) {
        std::vector<nlohmann::json> lines;
        std::ifstream in(dir / file);
        // Parsing throws on a damaged or incomplete line, so reading alone already checks that
        // each line is one whole JSON value.
        for (std::string line; std::getline(in, line);)
            lines.push_back(nlohmann::json::parse(line));
        return lines;
    }

    Engine engine;
    ScratchDir dir;
};

TEST_F(LocalPublisherSdkTest, RemoteConfigFileTable) {
    struct Case {
        const char* name;
        std::optional<std::string> text;  // nothing: the file does not exist
        TuningRecord expected;
        const char* logged;  // part of the one warning line, or "" for none
    };
    // Expected when only some fields are usable: moves is taken from the file, while the wrongly
    // typed enabled and steps keep their defaults.
    TuningRecord partial;
    partial.moves = 4;
    TuningRecord good;
    good.enabled = false;
    good.moves = 6;
    good.ratio = 0.5f;
    good.steps = {0, 1000};
    // An absent, unreadable or wrongly shaped file gives the defaults and one warning. A file
    // without this record is no error and logs nothing. Two wrong fields in one record still share
    // a single line.
    const Case cases[] = {
        {"good.json",
         R"({"TuningRecord":{"enabled":false,"moves":6,"ratio":0.5,"steps":[0,1000]}})", good, ""},
        {"absent.json", std::nullopt, {}, "absent.json"},
        {"broken.json", R"({"TuningRecord": {"moves": 6,)", {}, "broken.json"},
        {"list.json", "[1, 2]", {}, "should be a JSON object"},
        {"scalar-record.json", R"({"TuningRecord": 5})", {}, "record 'TuningRecord'"},
        {"wrong-types.json", R"({"TuningRecord":{"enabled":"yes","moves":4,"steps":[1,"x"]}})",
         partial, "'enabled'"},
        {"other-records.json", R"({"SomethingElse":{"moves":1}})", {}, ""},
        // Untrusted text is quoted short: a 10 MB number, a record name of a megabyte.
        {"huge-number.json",
         R"({"TuningRecord":{"moves":)" + std::string(10000000, '9') + "}}",
         {},
         "number overflow"},
        {"huge-name.json", R"({")" + std::string(1000000, 'k') + R"(":1})", {}, "kkkk..."},
    };
    for (const Case& c : cases) {
        // Names the row in a failure message, which the loop would otherwise leave out.
        SCOPED_TRACE(c.name);
        if (c.text)
            Write(c.name, *c.text);
        // Created before the SDK, so it catches warnings from construction as well as from the
        // first read of a record.
        WarningRecorder warnings;
        auto sdk = Make({.remoteConfigFile = dir / c.name});
        EXPECT_EQ(sdk->GetRemoteConfig<TuningRecord>(), c.expected);
        if (*c.logged == '\0') {
            EXPECT_TRUE(warnings.lines.empty());
        } else {
            // Stops the test here if the count is wrong, as the checks below index the first line.
            ASSERT_EQ(warnings.lines.size(), 1u);
            EXPECT_THAT(warnings.lines[0], HasSubstr(c.logged));
            EXPECT_THAT(warnings.lines[0], HasSubstr(c.name)) << "the line names the file";
            // Holds for the 10 MB number and the megabyte name too, so input size cannot flood the
            // log.
            EXPECT_LT(warnings.lines[0].size(), 400u);
        }
    }
}

TEST_F(LocalPublisherSdkTest, InitialisesAfterItsDelayInRealTime) {
    auto sdk = Make({.initDelaySeconds = 0.5f});
    int raised = 0;
    sdk->SubscribeOnInitFinished([&] { ++raised; });
    Time::SetTimeScale(0);  // paused games still initialise
    // Stops at 0.45 s, a few frames short of the delay, and the next run ends at 0.55 s, a few
    // frames past it; both keep clear of rounding at 0.5 s.
    engine.RunSeconds(0.45f, FRAME);
    EXPECT_FALSE(sdk->IsInitialized());
    engine.RunSeconds(0.1f, FRAME);
    EXPECT_TRUE(sdk->IsInitialized());
    engine.RunSeconds(1, FRAME);
    // The extra second shows that the event is not raised again on later frames.
    EXPECT_EQ(raised, 1);
}

TEST_F(LocalPublisherSdkTest, InterstitialShowsOnlyWhenConditionsAllow) {
    // 10 s before the first, 20 s between two unless 2 games finished, 5 s after a video.
    auto sdk = Make({.interstitialSeconds = 1, .rewardedVideoSeconds = 1, .autoClose = true});
    sdk->SetInterstitialDisplayConditions(10, 20, 2, 5);
    // Requests one interstitial and returns whether it was shown. It also uses up 1.1 s, so an
    // advert of 1 s has closed by itself before the next request; the times below include that.
    auto shows = [&] {
        int completions = 0;
        sdk->ShowInterstitial([&] { ++completions; });
        const bool shown = sdk->topPanel() == OverlayPanel::Interstitial;
        // A shown advert has not called back yet, an unshown one already has.
        EXPECT_EQ(completions, shown ? 0 : 1) << "unshown adverts call back at once";
        engine.RunSeconds(1.1f, FRAME);
        EXPECT_EQ(completions, 1) << "shown adverts call back when they close";
        return shown;
    };
    EXPECT_FALSE(shows()) << "before the first delay";
    engine.RunSeconds(9, FRAME);
    // About 10.1 s have passed: 1.1 s in the refused request and 9 s here.
    EXPECT_TRUE(shows());
    engine.RunSeconds(5, FRAME);
    // Roughly 6 s after the last request, well inside the 20 s.
    EXPECT_FALSE(shows()) << "too soon after the last one";
    // Lost and won games both count towards the 2 that lift the 20 s wait.
    sdk->GameFinished(false, 1, "00003");
    sdk->GameFinished(true, 1, "00003");
    EXPECT_TRUE(shows()) << "enough games since the last one";
    // Gets the 20 s between interstitials out of the way, so that only the video can be the reason
    // for the next refusal.
    engine.RunSeconds(25, FRAME);
    // A null callback is accepted when the caller has no use for the answer.
    sdk->ShowRewardedVideo("", nullptr);
    engine.RunSeconds(1.1f, FRAME);
    EXPECT_FALSE(shows()) << "too soon after a rewarded video";
    engine.RunSeconds(5, FRAME);
    // The video closed more than 6 s ago, past the 5 s it blocks interstitials for.
    EXPECT_TRUE(shows());
}

TEST_F(LocalPublisherSdkTest, RewardOnlyWhenWatchedToTheEnd) {
    struct Case {
        float closeAfterSeconds;
        bool rewarded;
    };
    // Closing at 0.5 s of 5 s counts as a skip; at 5.1 s the video has been seen to its end.
    for (const Case c : {Case{0.5f, false}, Case{5.1f, true}}) {
        auto sdk = Make({.rewardedVideoSeconds = 5});
        std::vector<bool> results;
        sdk->ShowRewardedVideo("rv_bonus_multiplier_balls",
                               [&](bool ok) { results.push_back(ok); });
        // With the game clock stopped the video still has to run out, or the second case would
        // never earn its reward.
        Time::SetTimeScale(0);
        engine.RunSeconds(c.closeAfterSeconds, FRAME);
        // There is no automatic closing here, so even a video that is over keeps waiting for the
        // tap.
        EXPECT_TRUE(results.empty()) << "nothing before the player closes it";
        const std::optional<Rect> close = sdk->ButtonRect(OverlayButton::AdvertClose);
        ASSERT_TRUE(close);
        EXPECT_TRUE(sdk->Tap(close->center()));
        EXPECT_EQ(results, std::vector<bool>{c.rewarded});
        EXPECT_EQ(sdk->topPanel(), OverlayPanel::None);
    }
}

TEST_F(LocalPublisherSdkTest, FingerOnSkipEndsTheVideoWithoutReward) {
    auto sdk = Make();
    std::vector<bool> results;
    sdk->ShowRewardedVideo("ChestRoom", [&](bool ok) { results.push_back(ok); });
    engine.Step(FRAME);
    const glm::vec2 skip = sdk->ButtonRect(OverlayButton::AdvertClose)->center();
    // Goes down at the button's x but away from it in y, then slides onto it. Press and release
    // must both be on the button, so lifting the finger there does nothing.
    Input::QueuePointer(0, PointerAction::Down, {skip.x, 10});
    Input::QueuePointer(0, PointerAction::Move, skip);
    engine.Step(FRAME);
    Input::QueuePointer(0, PointerAction::Up, skip);
    engine.Step(FRAME);
    EXPECT_TRUE(results.empty()) << "a touch that went down elsewhere presses nothing";
    // A different pointer that goes down and up on the button does press it, and the video has
    // barely begun, so the answer is false.
    Input::QueuePointer(1, PointerAction::Down, skip);
    engine.Step(FRAME);
    Input::QueuePointer(1, PointerAction::Up, skip);
    engine.Step(FRAME);
    EXPECT_EQ(results, std::vector<bool>{false});
}

TEST_F(LocalPublisherSdkTest, AdvertIsDrawnOverTheWholeScreen) {
    // The drawing surface has to exist before the renderer joins the engine's systems on the next
    // line; from then on each step draws a frame.
    ASSERT_TRUE(Renderer::InitOffscreen(270, 480));
    engine.System<Renderer>();
    auto sdk = Make();
    engine.Step(FRAME);
    const Color before = Renderer::ReadPixel(5, 240);
    sdk->ShowInterstitial(nullptr);
    // The advert appears in the pixels only after another frame has been drawn.
    engine.Step(FRAME);
    const Color backdrop = Renderer::ReadPixel(5, 240);
    const Rect close = *sdk->ButtonRect(OverlayButton::AdvertClose);
    // Samples 2 pixels in from the button's corner, which stays clear of a label in its middle.
    const Color button =
        Renderer::ReadPixel(static_cast<int>(close.x + 2), static_cast<int>(close.y + 2));
    EXPECT_NE(backdrop, before);
    // The three channels add up to at most 3, so 0.3 means nearly black.
    EXPECT_LT(backdrop.r + backdrop.g + backdrop.b, 0.3f) << "a dark backdrop";
    EXPECT_GT(button.r + button.g + button.b, 1.2f) << "a light close button";
}

TEST_F(LocalPublisherSdkTest, InterstitialClosesOnlyAfterItsCountdown) {
    auto sdk = Make({.interstitialSeconds = 3});
    int completions = 0;
    sdk->ShowInterstitial([&] { ++completions; });
    engine.RunSeconds(1, FRAME);
    // Unlike a video, an interstitial cannot be skipped: the press is refused with 2 of its 3 s
    // left.
    EXPECT_FALSE(sdk->Press(OverlayButton::AdvertClose));
    // True means that the tap was used up by the overlay and must not reach the game, even though
    // it hit no button.
    EXPECT_TRUE(sdk->Tap({5, 5})) << "a full-screen advert takes every tap";
    EXPECT_NEAR(sdk->AdvertSecondsLeft(), 2.0f, 0.05f);
    // Brings the total to 3.1 s, just past the countdown.
    engine.RunSeconds(2.1f, FRAME);
    EXPECT_TRUE(sdk->Press(OverlayButton::AdvertClose));
    EXPECT_EQ(completions, 1);
}

TEST_F(LocalPublisherSdkTest, OfflineShowsNoAdverts) {
    auto sdk = Make();
    // Set after the SDK was made, so the connection is looked at when an advert is asked for, not
    // only at creation.
    Reachability::SetOffline(true);
    EXPECT_FALSE(sdk->IsRewardedVideoAvailable());
    std::vector<bool> results;
    int completions = 0;
    sdk->ShowRewardedVideo("", [&](bool ok) { results.push_back(ok); });
    sdk->ShowInterstitial([&] { ++completions; });
    // Callers still get an answer for each request, so a game waiting for one does not hang.
    EXPECT_EQ(results, std::vector<bool>{false});
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(sdk->topPanel(), OverlayPanel::None);
}

TEST_F(LocalPublisherSdkTest, WithoutRewardedVideosNoneIsOfferedButInterstitialsStill) {
    auto sdk = Make({.rewardedVideosAvailable = false});
    EXPECT_FALSE(sdk->IsRewardedVideoAvailable());
    std::vector<bool> results;
    sdk->ShowRewardedVideo("", [&](bool ok) { results.push_back(ok); });
    EXPECT_EQ(results, std::vector<bool>{false});
    // An empty callback is allowed here as well; the option for videos has no effect on this kind
    // of advert.
    sdk->ShowInterstitial({});
    EXPECT_EQ(sdk->topPanel(), OverlayPanel::Interstitial);
}

TEST_F(LocalPublisherSdkTest, PanelsCloseWithTheirButtons) {
    auto sdk = Make();
    int opened = 0, closed = 0;
    sdk->onPrivacySettingsOpened.Add([&] { ++opened; });
    sdk->onPrivacySettingsClosed.Add([&] { ++closed; });
    sdk->ShowBanner();
    sdk->ShowCrossPromo();
    sdk->ShowPrivacySettings();
    // All three overlays are up at this point, and the privacy panel is the one that receives
    // taps.
    EXPECT_EQ(sdk->topPanel(), OverlayPanel::PrivacySettings);
    // The banner's button still has a rectangle while covered; the tap is used up by the panel
    // above it.
    EXPECT_TRUE(sdk->Tap(sdk->ButtonRect(OverlayButton::BannerClose)->center()));
    EXPECT_TRUE(sdk->IsBannerShown()) << "the privacy panel takes the tap, the banner stays";
    EXPECT_TRUE(sdk->Tap(sdk->ButtonRect(OverlayButton::PrivacyClose)->center()));
    // Opening is reported once by the show call and closing once by the tap on the panel's own
    // button.
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(closed, 1);
    for (OverlayButton b : {OverlayButton::BannerClose, OverlayButton::CrossPromoClose})
        EXPECT_TRUE(sdk->Tap(sdk->ButtonRect(b)->center()));
    EXPECT_FALSE(sdk->IsBannerShown());
    EXPECT_FALSE(sdk->IsCrossPromoShown());
    // False tells the caller that no overlay wanted the tap.
    EXPECT_FALSE(sdk->Tap({270, 480})) << "with no overlay the game gets its taps";
}

TEST_F(LocalPublisherSdkTest, ReportsAreJsonLinesInTheDataFolder) {
    auto sdk = Make();
    sdk->GameStarted("00007");
    sdk->TrackEvent("quality_tuner",
                    {{"avgFPS", 27.5f}, {"ratioFramesUnderLowerFPS", 0.2f}, {"nbFrames", 90}},
                    AnalyticsEventType::Custom,
                    {AnalyticsProvider::GameAnalytics, AnalyticsProvider::Mixpanel});
    sdk->GameFinished(true, 1.0f, "00007");

    const auto games = ReadLines(LocalPublisherSdk::GAMES_FILE);
    ASSERT_EQ(games.size(), 2u);
    EXPECT_EQ(games[0]["event"], "game_started");
    EXPECT_EQ(games[0]["level"], "00007");
    EXPECT_EQ(games[1]["event"], "game_finished");
    EXPECT_EQ(games[1]["won"], true);
    EXPECT_EQ(games[1]["score"], 1.0);

    const auto events = ReadLines(LocalPublisherSdk::ANALYTICS_FILE);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0]["event"], "quality_tuner");
    EXPECT_EQ(events[0]["type"], "custom");
    // Providers are written as names, in the order in which they were passed.
    EXPECT_EQ(events[0]["providers"], nlohmann::json({"GameAnalytics", "Mixpanel"}));
    EXPECT_EQ(events[0]["properties"]["nbFrames"], 90);
    // The float keeps its short form; widened to double, 0.2f would print as 0.200000003 or
    // longer.
    EXPECT_EQ(JsonText(events[0]["properties"]["ratioFramesUnderLowerFPS"]), "0.2");
}

// A game left running reports every level: the file is rotated at its limit, whole lines only,
// the newest kept, and the two files together never hold much more than twice the limit.
TEST_F(LocalPublisherSdkTest, ReportFilesAreRotatedAtTheirLimit) {
    auto sdk = Make({.reportFileLimit = 2000});
    // A thousand reports of some tens of bytes each far exceed 2000 bytes, so the file is rotated
    // many times.
    for (int level = 1; level <= 1000; ++level)
        sdk->GameStarted(std::to_string(level));
    const std::filesystem::path current = dir / LocalPublisherSdk::GAMES_FILE;
    const std::filesystem::path older = dir / "games.jsonl.1";
    EXPECT_LE(std::filesystem::file_size(current), 2000u);
    EXPECT_LE(std::filesystem::file_size(older), 2000u);
    // Only one older file is kept: each rotation replaces the one before. No event is tracked
    // here, so no analytics file adds to the count.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 2);
    const auto newest = ReadLines(LocalPublisherSdk::GAMES_FILE);  // each line parses whole
    ASSERT_FALSE(newest.empty());
    EXPECT_EQ(newest.back()["level"], "1000");
    const auto before = ReadLines("games.jsonl.1");
    ASSERT_FALSE(before.empty());
    // Level numbers are consecutive, so the last line of the older file and the first of the
    // current one must differ by exactly 1.
    EXPECT_EQ(std::stoi(before.back()["level"].get<std::string>()) + 1,
              std::stoi(newest.front()["level"].get<std::string>()))
        << "no line lost between the two files";
}

}  // namespace
}  // namespace platform
