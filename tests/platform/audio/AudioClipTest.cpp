/*
 * Checks that a clip made in the background can be named and identified before its samples exist,
 * and that readers and FinishBackgroundWork wait for them.
 */
#include "platform/audio/AudioClip.h"

#include <gtest/gtest.h>

#include <future>
#include <string>
#include <vector>

namespace platform {
namespace {

TEST(AudioClipTest, ABackgroundClipHasItsIdAtOnceAndItsSamplesWhenMade) {
    std::promise<void> release;
    // A shared future can be copied into the lambda. The worker blocks on it until the test lets
    // go, which makes the check for "not loaded yet" independent of timing.
    std::shared_future<void> released = release.get_future().share();
    const AudioClipPtr clip = AudioClip::CreateInBackground("Slow", [released] {
        released.wait();
        // Five samples in two channels make two whole frames, and the fifth sample has no partner.
        return AudioSamples{2, {1, -1, 2, -2, 3}};
    });
    const std::uint64_t id = clip->id();
    EXPECT_NE(id, 0u);
    EXPECT_EQ(clip->name(), "Slow");
    EXPECT_FALSE(clip->isLoaded()) << "still waiting for its worker";

    release.set_value();
    EXPECT_EQ(clip->frames(), 2u) << "waits for the samples; the partial frame is dropped";
    EXPECT_TRUE(clip->isLoaded());
    EXPECT_EQ(clip->channels(), 2);
    EXPECT_EQ(std::vector<std::int16_t>(clip->data().begin(), clip->data().end()),
              (std::vector<std::int16_t>{1, -1, 2, -2}));
    EXPECT_EQ(clip->id(), id);
    AudioClip::FinishBackgroundWork();
}

TEST(AudioClipTest, FinishingWaitsForEveryClipAskedFor) {
    std::vector<AudioClipPtr> clips;
    for (int i = 1; i <= 3; ++i) {
        clips.push_back(AudioClip::CreateInBackground("Clip" + std::to_string(i), [i] {
            // Clip i holds 100 * i mono samples, so the third has 300 frames.
            return AudioSamples{1, std::vector<std::int16_t>(100u * i, 7)};
        }));
    }
    AudioClip::FinishBackgroundWork();
    for (const AudioClipPtr& c : clips)
        EXPECT_TRUE(c->isLoaded()) << c->name();
    EXPECT_EQ(clips[2]->frames(), 300u);
    EXPECT_TRUE(AudioClip::Create("Plain", 1, {1, 2})->isLoaded());
}

}  // namespace
}  // namespace platform
