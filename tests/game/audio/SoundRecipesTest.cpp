/*
 * Checks the generated sounds by measuring their samples: loudness, silent ends, a smooth loop and
 * repeatable results. Clips come from SoundRecipes by recipe and variant number, and the helpers
 * reduce the interleaved sample data to one figure that a test can compare with a limit. Render
 * keeps one music clip for the tests that share it, while the comparison tests ask for new clips
 * directly.
 */
#include "game/audio/SoundRecipes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

namespace game {
namespace {

using platform::AudioClip;
using platform::AudioClipPtr;

// Samples are widened to int before the absolute value is taken, since the lowest 16-bit sample,
// -32768, has a magnitude that 16 bits cannot hold.
int Peak(const AudioClip& c) {
    int peak = 0;
    for (std::int16_t s : c.data())
        peak = std::max(peak, std::abs(static_cast<int>(s)));
    return peak;
}

// Largest step between neighbouring frames of one channel.
int LargestStep(const AudioClip& c) {
    const auto d = c.data();
    const std::size_t ch = static_cast<std::size_t>(c.channels());
    int step = 0;
    // Channels are interleaved, so going back ch samples stays in the same channel. In stereo,
    // sample 2 is compared with sample 0, both of the first channel.
    for (std::size_t i = ch; i < d.size(); ++i)
        step = std::max(step, std::abs(d[i] - d[i - ch]));
    return step;
}

// Ten seconds of music take a while to render in a debug build: once for every test.
AudioClipPtr Render(SoundRecipe sound) {
    // Made on the first call whatever sound is asked for; later requests for the music share this
    // clip.
    static const AudioClipPtr music = SoundRecipes::Make(SoundRecipe::MusicLoop);
    return sound == SoundRecipe::MusicLoop ? music : SoundRecipes::Make(sound);
}

TEST(SoundRecipesTest, EverySoundIsCleanAndShort) {
    // 32767 x 10^(-0.05) is about 29203, which leaves a margin below full scale.
    const int minus1dB = static_cast<int>(32767 * std::pow(10.0, -1.0 / 20));
    for (SoundRecipe sound : SoundRecipes::ALL) {
        const AudioClipPtr clip = Render(sound);
        SCOPED_TRACE(clip->name());
        ASSERT_GT(clip->frames(), 0u);
        EXPECT_LT(Peak(*clip), minus1dB) << "no clipping";
        EXPECT_GT(Peak(*clip), 32767 / 10) << "loud enough to hear";
        if (sound == SoundRecipe::MusicLoop) {
            // Music skips the checks for silent ends, because a loop may begin and end in
            // mid-sound; its seam has a test of its own.
            EXPECT_GE(clip->length(), 8.0f);
            continue;
        }
        EXPECT_LE(clip->length(), 2.0f) << "effects are short";
        const auto d = clip->data();
        for (int c = 0; c < clip->channels(); ++c) {
            EXPECT_LE(std::abs(d[static_cast<std::size_t>(c)]), 100) << "starts on silence";
            // Picks channel c of the last frame: with 10 stereo samples these are indices 8 and 9.
            EXPECT_LE(std::abs(d[d.size() - static_cast<std::size_t>(clip->channels() - c)]), 100)
                << "ends on silence";
        }
    }
}

TEST(SoundRecipesTest, MusicLoopsWithoutASeam) {
    const AudioClipPtr music = Render(SoundRecipe::MusicLoop);
    const auto d = music->data();
    const std::size_t ch = static_cast<std::size_t>(music->channels());
    for (std::size_t c = 0; c < ch; ++c) {
        // On repeat the last frame is followed by the first, so this is the step a listener would
        // hear in channel c.
        const int seam = std::abs(d[c] - d[d.size() - ch + c]);
        EXPECT_LE(seam, LargestStep(*music)) << "the jump from end to start is an ordinary step";
    }
}

TEST(SoundRecipesTest, SameRecipeSameSamplesAndVariantsDiffer) {
    for (SoundRecipe sound : {SoundRecipe::Pop, SoundRecipe::Slice, SoundRecipe::Bonus}) {
        // Two separate renders must agree sample for sample, so a recipe may not depend on
        // anything that changes between calls.
        const AudioClipPtr a = SoundRecipes::Make(sound), again = SoundRecipes::Make(sound);
        const AudioClipPtr other = SoundRecipes::Make(sound, 1);
        EXPECT_TRUE(std::ranges::equal(a->data(), again->data())) << a->name();
        EXPECT_FALSE(std::ranges::equal(a->data(), other->data())) << a->name();
        EXPECT_EQ(other->name(), std::string(SoundRecipes::Name(sound)) + "-1");
    }
}

TEST(SoundRecipesTest, MadeInTheBackgroundTheSameClip) {
    const AudioClipPtr later = SoundRecipes::MakeInBackground(SoundRecipe::Slice, 2);
    const AudioClipPtr now = SoundRecipes::Make(SoundRecipe::Slice, 2);
    EXPECT_EQ(later->name(), now->name());
    EXPECT_EQ(later->channels(), now->channels());
    EXPECT_TRUE(std::ranges::equal(later->data(), now->data()));
    // The comparison above already had to see finished samples without this call; it leaves no
    // work running for the next test.
    AudioClip::FinishBackgroundWork();
}

}  // namespace
}  // namespace game
