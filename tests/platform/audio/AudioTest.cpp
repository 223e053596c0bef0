/*
 * Plays effects and music through the audio layer and checks what is heard, what is recorded and
 * what is logged. Most tests open the dummy driver, which needs no hardware but runs in real time,
 * so they poll with WaitFor where the mixer has to catch up. Others leave the device closed or
 * make opening fail, because plays are recorded either way. The audio state is static and shared
 * by all tests, which is why the fixture shuts it down and resets it after each one.
 */
#include "platform/audio/Audio.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <future>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/audio/Synth.h"
#include "platform/base/Log.h"
#include "platform/scene/Engine.h"

namespace platform {
namespace {

// A plain beep of `seconds`, as a one-shot effect or a piece of music would be.
AudioClipPtr Beep(const char* name, double seconds, int channels = 1) {
    // The gate closes 0.02 s before the track ends, which leaves the tone room to fade. Lengths of
    // 0.02 s or less would leave no gate at all.
    synth::Track t(channels, seconds);
    synth::Render(t, synth::Tone{.gate = seconds - 0.02, .freq = 660});
    AudioSamples s = synth::Finish(t, -6, 0.001, 0.005);
    return AudioClip::Create(name, s.channels, std::move(s.samples));
}

// The dummy driver mixes on its own thread in real time: wait (a bounded while) for it.
bool WaitFor(auto condition) {
    // A steady clock keeps the limit of three seconds right even if the system time is changed.
    // The condition is tested before the deadline, so one that already holds returns at once.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

// Collects every log line written while it lives, off stderr.
class LogLines final {
  public:
    LogLines() {
        Log::SetStderrEnabled(false);
        // The listener captures this, so it must be removed before the object dies, as the
        // destructor does.
        handle_ = Log::AddListener([this](const LogEntry& e) { lines.push_back(e.message); });
    }
    ~LogLines() {
        Log::RemoveListener(handle_);
        Log::SetStderrEnabled(true);
    }
    std::vector<std::string> lines;

  private:
    Log::Handle handle_ = 0;
};

class AudioTest : public ::testing::Test {
  protected:
    // Runs even when a test never opened a device or stopped at a failed ASSERT, so no recorded
    // plays leak into the next test.
    void TearDown() override {
        Audio::Shutdown();
        Audio::ResetForTests();
    }
};

TEST_F(AudioTest, DummyDeviceReallyMixesTheClip) {
    ASSERT_TRUE(Audio::Init({.driver = "dummy"}));
    Audio::ResetForTests();
    const AudioClipPtr pop = Beep("Pop", 0.12);
    const int id = Audio::PlayOneShot(pop, 0.75f);
    ASSERT_NE(id, Audio::NO_PLAY);
    EXPECT_TRUE(WaitFor([] { return Audio::MixedFramesForTests() > 0; }));
    EXPECT_TRUE(WaitFor([id] { return !Audio::IsPlaying(id); })) << "a one-shot ends by itself";
    // The tenth on top leaves some slack around the end of the clip, while a second pass would
    // come to about twice its frames.
    EXPECT_LE(Audio::MixedFramesForTests(), pop->frames() * 11 / 10) << "mixed once, not looped";
    ASSERT_EQ(Audio::PlayedForTests().size(), 1u);
    EXPECT_EQ(Audio::PlayedForTests()[0].clipId, pop->id());
    EXPECT_FLOAT_EQ(Audio::PlayedForTests()[0].volume, 0.75f);
}

TEST_F(AudioTest, MusicLoopsOnItsOwnChannelUntilStopped) {
    ASSERT_TRUE(Audio::Init({.driver = "dummy"}));
    const AudioClipPtr music = Beep("Chime", 1.5, 2);
    const int id = Audio::PlayMusic(music, 0.6f);
    // Asking for the music that is already playing returns the running play's id, although the
    // volume differs.
    EXPECT_EQ(Audio::PlayMusic(music, 0.3f), id) << "the same music is not restarted";
    for (int i = 0; i < 30; ++i)
        Audio::PlayOneShot(Beep("Click", 0.05));  // more effects than channels
    EXPECT_TRUE(Audio::IsMusicPlaying()) << "effects never take the music's channel";
    Audio::StopMusic();
    EXPECT_FALSE(Audio::IsMusicPlaying());
}

// Music whose clip is made on a worker that waits for the test's word.
struct SlowMusic {
    // Must stay above the clip: members are initialized in this order, and the clip's initializer
    // takes its future from this promise.
    std::promise<void> release;
    AudioClipPtr clip =
        AudioClip::CreateInBackground("SlowMusic", [ready = release.get_future().share()] {
            ready.wait();
            // Two samples per frame for FREQUENCY frames, which is one second of stereo.
            return AudioSamples{2, std::vector<std::int16_t>(2 * AudioClip::FREQUENCY, 900)};
        });
};

TEST_F(AudioTest, MusicStillBeingMadeStartsAtTheFirstFrameAfterItIsReady) {
    Engine engine;
    ASSERT_TRUE(Audio::Init({.driver = "dummy"}));
    SlowMusic music;
    // No play has begun yet, so there is no id to hand out. The request stays pending and is
    // looked at again in each engine step.
    EXPECT_EQ(Audio::PlayMusic(music.clip, 0.5f), Audio::NO_PLAY);
    ASSERT_EQ(Audio::PlayedForTests().size(), 1u) << "the request is recorded at once";
    EXPECT_EQ(Audio::PlayedForTests()[0].clipId, music.clip->id());
    engine.Step(1.0f / 60);
    EXPECT_TRUE(Audio::IsMusicPending());
    EXPECT_FALSE(Audio::IsMusicPlaying());

    music.release.set_value();
    // Only valid after the release above: before it, this call would wait for a worker that is
    // itself waiting for the test.
    AudioClip::FinishBackgroundWork();
    EXPECT_TRUE(Audio::IsMusicPending()) << "handed over by the frame, not by the worker";
    engine.Step(1.0f / 60);
    EXPECT_FALSE(Audio::IsMusicPending());
    EXPECT_TRUE(Audio::IsMusicPlaying());
}

TEST_F(AudioTest, MusicStoppedBeforeItsClipIsReadyNeverStarts) {
    Engine engine;
    ASSERT_TRUE(Audio::Init({.driver = "dummy"}));
    SlowMusic music;
    Audio::PlayMusic(music.clip);
    Audio::StopMusic();
    EXPECT_FALSE(Audio::IsMusicPending());
    // The worker is let go although nobody wants its clip any more, since finishing the background
    // work waits for it. The step afterwards is the chance for the cancelled music to start by
    // mistake.
    music.release.set_value();
    AudioClip::FinishBackgroundWork();
    engine.Step(1.0f / 60);
    EXPECT_FALSE(Audio::IsMusicPlaying());
}

TEST_F(AudioTest, WithoutADeviceTheGameRunsSilentAfterOneLine) {
    LogLines log;
    EXPECT_FALSE(Audio::Init({.driver = "no-such-driver"}));
    EXPECT_EQ(log.lines.size(), 1u);
    EXPECT_FALSE(Audio::IsOpen());
    const AudioClipPtr click = Beep("Click", 0.05);
    EXPECT_EQ(Audio::PlayOneShot(click), Audio::NO_PLAY);
    EXPECT_EQ(Audio::PlayMusic(click), Audio::NO_PLAY);
    EXPECT_FALSE(Audio::IsMusicPlaying());
    EXPECT_EQ(Audio::PlayedForTests().size(), 2u) << "plays are still recorded";
    EXPECT_EQ(log.lines.size(), 1u) << "and nothing more is logged";
}

TEST_F(AudioTest, MissingDeviceFallsBackToTheDummyDriverInOneLine) {
    const char* before = std::getenv("SDL_AUDIODRIVER");
    // Copied into a string because the pointer from getenv may no longer be valid once setenv has
    // changed the variable.
    const std::string saved = before ? before : "";
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    LogLines log;
    const bool opened = Audio::Init();
    // Put back before the first check, so that a failing ASSERT can't leave the bad driver name to
    // later tests. A variable that was not set before is removed, not set to empty.
    before ? setenv("SDL_AUDIODRIVER", saved.c_str(), 1) : unsetenv("SDL_AUDIODRIVER");
    EXPECT_TRUE(opened);
    EXPECT_EQ(Audio::DriverName(), "dummy");
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find("silent"), std::string::npos) << log.lines[0];
}

// A game left running plays sounds for hours: the record of plays keeps the newest few
// thousand, never all of them.
TEST_F(AudioTest, TheRecordOfPlaysKeepsTheNewestOnly) {
    const AudioClipPtr click = AudioClip::Create("Click", 1, std::vector<std::int16_t>(64, 100));
    // No device is open here, yet plays are recorded. The volume serves as a serial number, from 0
    // to 99999.
    for (int i = 0; i < 100000; ++i)
        Audio::PlayOneShot(click, static_cast<float>(i));
    const auto& played = Audio::PlayedForTests();
    EXPECT_LE(played.size(), 4096u);
    EXPECT_GE(played.size(), 2048u);
    EXPECT_FLOAT_EQ(played.back().volume, 99999.0f);
    // Proves that the record is one unbroken run of the newest plays: with 4096 kept, for example,
    // the oldest must be number 95904.
    EXPECT_FLOAT_EQ(played.front().volume, static_cast<float>(100000 - played.size()));
}

TEST_F(AudioTest, ClipIdentityIsPerClipNotPerHandle) {
    const AudioClipPtr a = Beep("Pop", 0.12);
    const AudioClipPtr copy = a;
    const AudioClipPtr b = Beep("Pop", 0.12);
    EXPECT_EQ(copy->id(), a->id());
    EXPECT_NE(b->id(), a->id()) << "two renders of one sound are two clips";
    // Played through the copied handle, but recorded under the id of the one clip both handles
    // share.
    Audio::PlayOneShot(copy);
    EXPECT_EQ(Audio::PlayedForTests().at(0).clipId, a->id());
}

}  // namespace
}  // namespace platform
