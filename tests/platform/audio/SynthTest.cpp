/*
 * Renders single tones and noise bursts into short tracks and measures the result instead of
 * comparing it with stored audio. Each test makes a Track, renders a voice into it, and then reads
 * either the float channels directly or the 16-bit samples made from them. Peak gives the loudness
 * and Crossings stands in for pitch, since a plain tone changes sign twice per cycle.
 */
#include "platform/audio/Synth.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace platform::synth {
namespace {

// Largest distance from zero. The value is widened to int first, so that -32768 has a positive
// counterpart.
int Peak(const AudioSamples& s) {
    int peak = 0;
    for (std::int16_t v : s.samples)
        peak = std::max(peak, std::abs(static_cast<int>(v)));
    return peak;
}

// Sign changes of one channel of interleaved samples.
int Crossings(const AudioSamples& s, int channel = 0) {
    // Each sample is compared with the one a frame earlier in the same channel, so the loop starts
    // at the second frame. Zero counts as positive: 5, -3, -1, 0 gives two changes.
    const std::size_t ch = static_cast<std::size_t>(s.channels);
    int count = 0;
    for (std::size_t i = static_cast<std::size_t>(channel) + ch; i < s.samples.size(); i += ch)
        count += (s.samples[i - ch] < 0) != (s.samples[i] < 0);
    return count;
}

TEST(SynthTest, AToneSoundsAtItsPitchAndLoudnessAndStartsAndEndsOnSilence) {
    EXPECT_DOUBLE_EQ(Midi(69), 440.0);
    // Twelve semitones up is an octave, which doubles the frequency.
    EXPECT_NEAR(Midi(81), 880.0, 1e-9);

    Track t(1, 0.5);
    Render(t, Tone{.gate = 0.49, .freq = 441, .env = {.attack = 0.01, .release = 0.01}});
    const AudioSamples s = Finish(t, -6, 0.005, 0.005);
    ASSERT_EQ(s.channels, 1);
    ASSERT_EQ(s.samples.size(), 22050u);
    // -6 dB is a factor of about 0.501, so the peak should be near 16422. One step of rounding is
    // allowed.
    EXPECT_NEAR(Peak(s), 32767 * std::pow(10.0, -6.0 / 20), 1.0);
    EXPECT_NEAR(Crossings(s), 2 * 441 * 0.5, 4) << "441 Hz for half a second";
    EXPECT_EQ(s.samples.front(), 0);
    EXPECT_EQ(s.samples.back(), 0);
}

TEST(SynthTest, PanSendsAVoiceToOneSideOrSharesItEqually) {
    struct Case {
        double pan;
        bool leftHeard, rightHeard;
    };
    for (const Case c : {Case{-1, true, false}, Case{1, false, true}, Case{0, true, true}}) {
        SCOPED_TRACE(c.pan);
        Track t(2, 0.1);
        Render(t, Tone{.gate = 0.08, .freq = 500, .pan = c.pan});
        const auto loudest = [](const std::vector<float>& ch) {
            float m = 0;
            for (float v : ch)
                m = std::max(m, std::abs(v));
            return m;
        };
        // The silent side is compared with a small threshold, not with exact zero.
        EXPECT_EQ(loudest(t.left) > 1e-4f, c.leftHeard);
        EXPECT_EQ(loudest(t.right) > 1e-4f, c.rightHeard);
        if (c.leftHeard && c.rightHeard) {
            EXPECT_NEAR(loudest(t.left), loudest(t.right), 1e-6f);
        }
    }
}

TEST(SynthTest, ANoteRingingPastTheEndOfALoopIsWrittenOverItsStart) {
    for (bool circular : {false, true}) {
        SCOPED_TRACE(circular);
        Track t(1, 0.1, circular);
        // The note runs from 0.09 to 0.14 s in a track of 0.1 s, so its last 0.04 s and its
        // release fall past the end. Only a circular track brings them round to the start.
        Render(t, Tone{.start = 0.09, .gate = 0.05, .freq = 300});
        // Looks at the first 441 frames, 0.01 s, where nothing but the wrapped part of the note
        // can sound.
        const float early =
            *std::max_element(t.left.begin(), t.left.begin() + 441,
                              [](float a, float b) { return std::abs(a) < std::abs(b); });
        EXPECT_EQ(std::abs(early) > 0.1f, circular);
        EXPECT_EQ(t.Frames(), 4410u) << "the track keeps its length";
    }
}

TEST(SynthTest, NoiseIsTheSameForASeedAndItsFilterShapesIt) {
    auto burst = [](std::uint32_t seed, FilterMode mode) {
        Track t(1, 0.3);
        // Only the seed and the filter mode vary between bursts, and the cutoff is a single point
        // at 1500, so a difference in the samples comes from one of those two.
        Render(t, Noise{.gate = 0.28, .mode = mode, .cutoff = {{{0, 1500}}}, .seed = seed});
        return ToSamples(t, -6);
    };
    const AudioSamples a = burst(7, FilterMode::LowPass);
    EXPECT_EQ(a.samples, burst(7, FilterMode::LowPass).samples);
    EXPECT_NE(a.samples, burst(8, FilterMode::LowPass).samples);
    EXPECT_LT(Crossings(a) * 2, Crossings(burst(7, FilterMode::HighPass)))
        << "high-passed noise changes sign far more often than low-passed noise";
}

}  // namespace
}  // namespace platform::synth
