// The recipes of the game's sounds, written with the engine's synthesiser (platform/audio/
// Synth.h): each is a handful of tones and noise bursts on a track, finished at a peak chosen
// per sound. The music is four bars rendered into a circular track, so it loops without a seam.
// Ten seconds of music take about 80 ms in an optimised build, which is why the game makes its
// clips in the background (SoundRecipes::MakeInBackground).

#include "game/audio/SoundRecipes.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <utility>

#include "platform/audio/Synth.h"
#include "platform/base/Random.h"

namespace game {
namespace {

using namespace platform::synth;
using platform::AudioSamples;
using platform::RandomState;

// Timbres are lists of partials: a ratio to the tone's frequency, a level and a decay. Where
// decays are given, the higher partials are both weaker and shorter, so a note starts bright and
// grows duller as it rings.
constexpr Partial PLUCK[] = {{1, 1, 0.42}, {2, 0.32, 0.2}, {3, 0.1, 0.1}, {4, 0.04, 0.05}};
constexpr Partial BRIGHT[] = {{1, 1, 0.18}, {2, 0.3, 0.1}, {3, 0.14, 0.06}, {4, 0.06, 0.035}};
// Struck-bar ratios: inharmonic upper partials that die away fast are what says "bell".
constexpr Partial BELL[] = {
    {1, 1, 0.9}, {2, 0.3, 0.55}, {2.76, 0.22, 0.35}, {5.4, 0.1, 0.18}, {8.93, 0.04, 0.09}};
// The ratios stray from whole numbers as in BELL, but the fundamental's decay is 0.045 against
// 0.9, so it knocks where the bell rings.
constexpr Partial WOOD[] = {{1, 1, 0.045}, {2.57, 0.4, 0.02}, {4.1, 0.14, 0.011}};
// Zeros in the decay column leave the fall to the tone's envelope, which suits held notes.
constexpr Partial SOFT[] = {{1, 1, 0}, {2, 0.12, 0}, {3, 0.04, 0}};
constexpr Partial POP[] = {{1, 1, 0.035}, {2, 0.15, 0.015}};
constexpr Partial CLICK[] = {{1, 1, 0.006}, {2.4, 0.25, 0.003}};

// The pad's timbre: mostly fundamental with a breath of the next two harmonics.
const Wavetable& PadWave() {
    static const Wavetable::Harmonic h[] = {{1, 1.0}, {2, 0.16}, {3, 0.05}};
    // Built on the first call and kept until the program ends, so a tone can hold a pointer to it.
    // C++ lets one thread build a local static while others wait, which matters because clips can
    // be rendered in the background.
    static const Wavetable table(h);
    return table;
}

// Percussive envelope: quick attack, exponential fall, a short release at gate.
Adsr Hit(double attack, double decay, double release) {
    // The values follow Adsr's order of attack, decay, sustain, release. With sustain at 0 the
    // level keeps falling while the gate is open, so a longer gate adds no held tone.
    return {attack, decay, 0.0, release};
}

std::uint32_t Seed(std::uint32_t base, int variant) {
    // The same base and variant give the same noise each time: base 11 with variant 2 gives 11 +
    // 15838 = 15849. Unsigned arithmetic wraps on large variants instead of overflowing.
    return base + 7919u * static_cast<std::uint32_t>(variant);
}

// A tone falling from 2100 to 1500 Hz within 12 ms gives the tick its pitch, and a burst of
// filtered noise gives it an edge. The variant reaches only the noise seed, so the pitch stays the
// same.
AudioSamples MakeClick(int variant) {
    Track t(1, 0.05);
    Render(t, Tone{.gate = 0.04,
                   .freq = 2100,
                   .freqTo = 1500,
                   .glide = 0.012,
                   .env = {.attack = 0.0006, .release = 0.004},
                   .partials = CLICK});
    Render(t, Noise{.gate = 0.02,
                    .env = Hit(0.0003, 0.003, 0.004),
                    .mode = FilterMode::BandPass,
                    .cutoff = {{{0, 3800}}},
                    .q = 1.2,
                    .gain = 0.25,
                    .seed = Seed(11, variant)});
    return Finish(t, -8, 0.0005, 0.005);
}

// The attack of the first layer is as long as its gate, so the swell peaks as the gate closes and
// the release makes the second half: 0.17 + 0.24 = 0.41 s, just inside the 0.42 s track. The
// second layer adds body at half the gain, with its own seed so that it isn't a copy of the same
// noise. Both pans cross from one side to the other.
AudioSamples MakeWhoosh(int variant) {
    Track t(2, 0.42);
    Render(t, Noise{.gate = 0.17,
                    .env = {.attack = 0.17, .release = 0.24},
                    .mode = FilterMode::BandPass,
                    .cutoff = {{{0, 320}, {0.18, 2000}, {0.42, 600}}},
                    .q = 0.8,
                    .pan = {{{0, -0.5}, {0.42, 0.5}}},
                    .seed = Seed(21, variant)});
    Render(t, Noise{.gate = 0.18,
                    .env = {.attack = 0.15, .release = 0.22},
                    .mode = FilterMode::LowPass,
                    .cutoff = {{{0, 250}, {0.2, 700}, {0.42, 300}}},
                    .q = 0.7,
                    .pan = {{{0, -0.3}, {0.42, 0.3}}},
                    .gain = 0.5,
                    .seed = Seed(22, variant)});
    return Finish(t, -6, 0.002, 0.02);
}

AudioSamples MakePop(int variant) {
    static constexpr double SEMITONES[] = {0, 3, 5, 7, -2};
    // Twelve semitones double the frequency. Variant 3 picks 7, so k is about 1.498 and the pop
    // rises from 539 to 1468 Hz. Variant 5 returns to the pitch of variant 0, though its noise
    // seed differs.
    const double k = std::pow(2.0, SEMITONES[static_cast<unsigned>(variant) % 5] / 12.0);
    Track t(1, 0.12);
    Render(t, Tone{.gate = 0.09,
                   .freq = 360 * k,
                   .freqTo = 980 * k,
                   .glide = 0.03,
                   .env = {.attack = 0.001, .release = 0.03},
                   .partials = POP});
    Render(t, Noise{.gate = 0.006,
                    .env = Hit(0.0003, 0.0025, 0.003),
                    .mode = FilterMode::BandPass,
                    .cutoff = {{{0, 2500}}},
                    .q = 0.9,
                    .gain = 0.3,
                    .seed = Seed(31, variant)});
    return Finish(t, -4, 0.0005, 0.01);
}

AudioSamples MakeBonus(int variant) {
    static constexpr double TRANSPOSE[] = {0, 2, 4, 5, 7};
    static constexpr double STEPS[] = {0, 4, 7, 12};
    // The steps spell a major chord with its octave on top: variant 1 starts from 86 and plays 86,
    // 90, 93 and 98. Nothing here is random, so variant 5 renders the same sound as variant 0.
    const double base = 84 + TRANSPOSE[static_cast<unsigned>(variant) % 5];
    Track t(2, 0.7);
    for (int i = 0; i < 4; ++i) {
        // Notes start 55 ms apart but stay open for 0.6 s, so they pile up into a chord. Gain
        // climbs from 0.7 to 1.0 and pan moves from -0.3 to 0.3 as the pitch rises.
        Render(t, Tone{.start = 0.055 * i,
                       .gate = 0.6,
                       .freq = Midi(base + STEPS[i]),
                       .env = {.attack = 0.0015, .release = 0.05},
                       .partials = BRIGHT,
                       .gain = 0.7 + 0.1 * i,
                       .pan = -0.3 + 0.2 * i});
    }
    return Finish(t, -5, 0.0005, 0.12);
}

// The knock comes from WOOD's short decays, with a slight drop from 240 to 205 Hz; the noise
// covers just the first instant, as the contact. Variants differ in that noise alone.
AudioSamples MakeHitFence(int variant) {
    Track t(1, 0.18);
    Render(t, Tone{.gate = 0.15,
                   .freq = 240,
                   .freqTo = 205,
                   .glide = 0.02,
                   .env = {.attack = 0.0007, .release = 0.03},
                   .partials = WOOD});
    Render(t, Noise{.gate = 0.01,
                    .env = Hit(0.0004, 0.004, 0.004),
                    .mode = FilterMode::LowPass,
                    .cutoff = {{{0, 1800}}},
                    .q = 0.7,
                    .gain = 0.4,
                    .seed = Seed(41, variant)});
    return Finish(t, -4, 0.0005, 0.02);
}

AudioSamples MakeSlice(int variant) {
    static constexpr double SWEEP[] = {1.0, 1.15, 0.87};
    // Scales both ends of the main layer's filter sweep: variant 1 runs from 3680 down to 805 Hz.
    // The faint layer above it keeps its own fixed sweep. The factor repeats every three variants,
    // while the noise seeds go on changing.
    const double s = SWEEP[static_cast<unsigned>(variant) % 3];
    Track t(2, 0.26);
    Render(t, Noise{.gate = 0.24,
                    .env = {.attack = 0.03, .decay = 0.06, .sustain = 0, .release = 0.02},
                    .mode = FilterMode::BandPass,
                    .cutoff = {{{0, 3200 * s}, {0.22, 700 * s}}},
                    .q = 1.1,
                    .pan = {{{0, -0.4}, {0.26, 0.4}}},
                    .seed = Seed(51, variant)});
    Render(t, Noise{.gate = 0.12,
                    .env = {.attack = 0.015, .decay = 0.04, .sustain = 0, .release = 0.02},
                    .mode = FilterMode::BandPass,
                    .cutoff = {{{0, 4500}, {0.12, 2500}}},
                    .q = 0.9,
                    .gain = 0.12,
                    .seed = Seed(61, variant)});
    return Finish(t, -6, 0.002, 0.03);
}

// Three layers make the body: bright noise whose filter closes from 6500 to 380 Hz, a quieter
// middle band, and a low thump sliding from 150 to 85 Hz. Droplets are then scattered over the
// top.
AudioSamples MakeSplash(int variant) {
    Track t(2, 0.65);
    Render(t, Noise{.gate = 0.6,
                    .env = Hit(0.004, 0.13, 0.05),
                    .mode = FilterMode::LowPass,
                    .cutoff = {{{0, 6500}, {0.5, 380}}},
                    .q = 0.8,
                    .seed = Seed(71, variant)});
    Render(t, Noise{.gate = 0.3,
                    .env = Hit(0.01, 0.08, 0.05),
                    .mode = FilterMode::BandPass,
                    .cutoff = {{{0, 1200}, {0.3, 500}}},
                    .q = 1.0,
                    .pan = {{{0, 0.2}}},
                    .gain = 0.4,
                    .seed = Seed(72, variant)});
    Render(t, Tone{.gate = 0.15,
                   .freq = 150,
                   .freqTo = 85,
                   .glide = 0.08,
                   .env = {.attack = 0.002, .release = 0.03},
                   .partials = POP,
                   .decayScale = 1.7,
                   .gain = 0.35});
    // One generator serves the seven droplets, four draws each. Separate statements fix the order
    // of the draws, so adding or moving one changes the droplets after it.
    RandomState rng(Seed(81, variant));
    for (int i = 0; i < 7; ++i) {
        // Droplets start between 0.04 and 0.34 s, so the latest one closes its gate at 0.39 s,
        // well before the track ends at 0.65 s.
        const double start = 0.04 + 0.3 * rng.NextFloat01();
        const double f = 900 + 1400 * rng.NextFloat01();
        const double gain = 0.1 + 0.12 * rng.NextFloat01();
        const double pan = 1.6 * rng.NextFloat01() - 0.8;
        // Each droplet's pitch rises by a factor of 1.7 in 30 ms, the same upward chirp that
        // MakePop uses, with POP's decays halved to keep it small.
        Render(t, Tone{.start = start,
                       .gate = 0.05,
                       .freq = f,
                       .freqTo = f * 1.7,
                       .glide = 0.03,
                       .env = {.attack = 0.001, .release = 0.02},
                       .partials = POP,
                       .decayScale = 0.5,
                       .gain = gain,
                       .pan = pan});
    }
    return Finish(t, -5, 0.001, 0.06);
}

// Two bell notes 90 ms apart, the second seven semitones (a fifth) higher, softer and quicker to
// fade. The variant is ignored, so each one gives the same sound.
AudioSamples MakeChime(int) {
    Track t(2, 1.5);
    Render(t, Tone{.gate = 1.5,
                   .freq = Midi(88),
                   .env = {.attack = 0.0015, .release = 0.05},
                   .partials = BELL});
    Render(t, Tone{.start = 0.09,
                   .gate = 1.4,
                   .freq = Midi(95),
                   .env = {.attack = 0.0015, .release = 0.05},
                   .partials = BELL,
                   .decayScale = 0.7,
                   .gain = 0.45,
                   .pan = 0.3});
    return Finish(t, -4, 0.0005, 0.3);
}

// Uses the chime's timbre, but a decay scale of 0.4 cuts the fundamental's decay from 0.9 to 0.36,
// which makes it a sparkle. The second note lies five semitones higher on the other side, and both
// gates end with the track at 0.8 s.
AudioSamples MakeStar(int) {
    Track t(2, 0.8);
    Render(t, Tone{.gate = 0.8,
                   .freq = Midi(95),
                   .env = {.attack = 0.001, .release = 0.05},
                   .partials = BELL,
                   .decayScale = 0.4,
                   .gain = 0.8,
                   .pan = -0.2});
    Render(t, Tone{.start = 0.06,
                   .gate = 0.74,
                   .freq = Midi(100),
                   .env = {.attack = 0.001, .release = 0.05},
                   .partials = BELL,
                   .decayScale = 0.4,
                   .gain = 0.7,
                   .pan = 0.25});
    return Finish(t, -3, 0.0005, 0.15);
}

// Nearly a pure tone, rising by a fifth of its frequency. The peak passed to Finish, -9, is the
// lowest of all the recipes, so the cue stays in the background.
AudioSamples MakeHighlight(int) {
    static constexpr Partial BLIP[] = {{1, 1, 0}, {2, 0.08, 0}};
    Track t(1, 0.1);
    Render(t, Tone{.gate = 0.07,
                   .freq = 1050,
                   .freqTo = 1260,
                   .glide = 0.05,
                   .env = {.attack = 0.008, .decay = 0.025, .sustain = 0, .release = 0.02},
                   .partials = BLIP});
    return Finish(t, -9, 0.001, 0.01);
}

AudioSamples MakeWin(int) {
    Track t(2, 1.55);
    static constexpr double RUN[] = {79, 84, 88, 91};
    for (int i = 0; i < 4; ++i) {
        Render(t, Tone{.start = 0.1 * i,
                       .gate = 0.5,
                       .freq = Midi(RUN[i]),
                       .env = {.attack = 0.0015, .release = 0.05},
                       .partials = BRIGHT,
                       .gain = 0.55,
                       .pan = -0.45 + 0.3 * i});
    }
    static constexpr double CHORD[] = {84, 88, 91, 96};
    for (int i = 0; i < 4; ++i) {
        // The decay scale of 3 stretches BRIGHT's fundamental from 0.18 to 0.54, so the chord
        // rings on where the run's notes were short. Its gate ends with the track: 0.45 + 1.1 =
        // 1.55 s.
        Render(t, Tone{.start = 0.45,
                       .gate = 1.1,
                       .freq = Midi(CHORD[i]),
                       .env = {.attack = 0.002, .release = 0.05},
                       .partials = BRIGHT,
                       .decayScale = 3.0,
                       .gain = 0.35,
                       .pan = -0.3 + 0.2 * i});
    }
    static constexpr double PAD[] = {60, 67, 76};
    for (int i = 0; i < 3; ++i) {
        // The release counts towards the length as well: 0.45 + 0.75 + 0.3 = 1.5 s, which still
        // fits the track.
        Render(t, Tone{.start = 0.45,
                       .gate = 0.75,
                       .freq = Midi(PAD[i]),
                       .env = {.attack = 0.04, .release = 0.3},
                       .partials = SOFT,
                       .gain = 0.18,
                       .pan = -0.2 + 0.2 * i});
    }
    Render(t, Tone{.start = 0.55,
                   .gate = 0.95,
                   .freq = Midi(100),
                   .env = {.attack = 0.001, .release = 0.05},
                   .partials = BELL,
                   .decayScale = 0.35,
                   .gain = 0.25,
                   .pan = 0.35});
    return Finish(t, -3, 0.001, 0.12);
}

// Three notes step down, then a fourth settles on A over an A minor pad. Each gate is slightly
// shorter than the 0.22 s step, and the release bridges the gap to the next note.
AudioSamples MakeLose(int) {
    Track t(2, 1.25);
    const Adsr soft{.attack = 0.02, .decay = 0.25, .sustain = 0.6, .release = 0.08};
    static constexpr double FALL[] = {76, 74, 72};
    for (int i = 0; i < 3; ++i) {
        Render(t, Tone{.start = 0.22 * i,
                       .gate = 0.2,
                       .freq = Midi(FALL[i]),
                       .env = soft,
                       .partials = SOFT,
                       .gain = 0.5,
                       .pan = 0.15 - 0.1 * i});
    }
    // Starts at 3 * 0.22 = 0.66 s, the next step of the same rhythm, so changing the step above
    // means changing this and the pad's start too. With its release it ends at 1.23 s, inside the
    // 1.25 s track.
    Render(t, Tone{.start = 0.66,
                   .gate = 0.45,
                   .freq = Midi(69),
                   .env = {.attack = 0.02, .decay = 0.3, .sustain = 0.6, .release = 0.12},
                   .partials = SOFT,
                   .gain = 0.5,
                   .pan = -0.15,
                   .vibratoHz = 5,
                   .vibratoDepth = 0.006});
    static constexpr double PAD[] = {57, 64, 72};
    for (int i = 0; i < 3; ++i) {
        Render(t, Tone{.start = 0.66,
                       .gate = 0.4,
                       .freq = Midi(PAD[i]),
                       .env = {.attack = 0.08, .release = 0.15},
                       .partials = SOFT,
                       .gain = 0.12,
                       .pan = -0.3 + 0.3 * i});
    }
    return Finish(t, -3, 0.002, 0.04);
}

// Four bars at 96 beats a minute: Cmaj7, Am7, Fmaj7, G6 under a sparse pentatonic pluck line
// with a dotted-eighth echo on the other side. Written, not random, so it stays musical.
AudioSamples MakeMusicLoop(int) {
    // A beat is 0.625 s and a bar 2.5 s, so the four bars last exactly 10 s. Starts are derived
    // from these constants, so a new tempo moves the notes together; gates and envelopes given in
    // plain seconds don't follow it.
    constexpr double BEAT = 60.0 / 96.0;
    constexpr double BAR = 4 * BEAT;
    constexpr int BARS = 4;
    // The last argument makes the track circular, so what runs past the end sounds at the
    // beginning. The final pluck starts at 9.6875 s with a gate of 1.5 s and needs this to ring
    // out.
    Track t(2, BARS * BAR, true);

    static constexpr double CHORDS[BARS][4] = {
        {60, 64, 67, 71}, {57, 60, 64, 67}, {53, 57, 60, 64}, {55, 59, 62, 64}};
    static constexpr double ROOTS[BARS] = {36, 33, 29, 31};
    for (int bar = 0; bar < BARS; ++bar) {
        const double at = bar * BAR;
        for (int i = 0; i < 4; ++i) {
            // Each pad note is rendered twice, about 5 cents flat on one side and 5 cents sharp on
            // the other; the slow beating between the two widens the chord. Higher notes sit
            // further out, from 0.18 up to 0.45.
            for (double detune : {0.9971, 1.0029}) {
                // The 1.2 s release overlaps the next bar's 0.8 s attack, so the chords blend into
                // each other without a gap.
                Render(t, Tone{.start = at,
                               .gate = BAR,
                               .freq = Midi(CHORDS[bar][i]),
                               .env = {.attack = 0.8, .release = 1.2},
                               .wave = &PadWave(),
                               .gain = 0.05,
                               .pan = (detune < 1 ? -0.45 : 0.45) * (0.4 + 0.2 * i),
                               .detune = detune});
            }
        }
        // Two bass notes a bar, on beats one and three, the second softer. Adding 12 sounds them
        // an octave above the table: 36 becomes 48, about 131 Hz.
        for (int half = 0; half < 2; ++half) {
            Render(t, Tone{.start = at + half * 2 * BEAT,
                           .gate = 2 * BEAT - 0.05,
                           .freq = Midi(ROOTS[bar] + 12),
                           .env = {.attack = 0.02, .decay = 0.9, .sustain = 0.3, .release = 0.15},
                           .partials = SOFT,
                           .gain = half == 0 ? 0.28 : 0.2});
        }
    }

    static constexpr double MELODY[BARS][8] = {{76, 0, 79, 81, 0, 79, 76, 0},
                                               {72, 0, 76, 0, 79, 0, 76, 74},
                                               {72, 0, 69, 72, 0, 76, 0, 0},
                                               {74, 0, 71, 74, 0, 79, 0, 74}};
    constexpr double EIGHTH = BEAT / 2;
    for (int bar = 0; bar < BARS; ++bar) {
        for (int i = 0; i < 8; ++i) {
            const double note = MELODY[bar][i];
            // 0 marks a rest in the table and must be skipped, since Midi would treat it as a very
            // low note. The entries are whole numbers, so the exact comparison holds.
            if (note == 0)
                continue;
            const double at = bar * BAR + i * EIGHTH;
            // Even slots fall on the beat and keep the full gain of 0.3; the slots between them
            // drop to 0.24.
            const double accent = i % 2 == 0 ? 1.0 : 0.8;
            const Tone pluck{.start = at,
                             .gate = 1.5,
                             .freq = Midi(note),
                             .env = {.attack = 0.003, .release = 0.1},
                             .partials = PLUCK,
                             .decayScale = 0.8,
                             .gain = 0.3 * accent,
                             .pan = 0.25};
            Render(t, pluck);
            // Copied from the pluck, so a change to its timbre or envelope carries over to the
            // echo.
            Tone echo = pluck;
            // Three halves of an eighth: 3 * 0.3125 / 2 = 0.469 s after the pluck. Echoes of the
            // last notes pass the end of the track and wrap round too.
            echo.start = at + 3 * EIGHTH / 2;
            echo.gain *= 0.35;
            echo.pan = -0.4;
            Render(t, echo);
        }
    }
    // The other recipes end in Finish; here the ends must stay as rendered, because the tail
    // already runs on into the start.
    return ToSamples(t, -6);
}

}  // namespace

std::string_view SoundRecipes::Name(SoundRecipe sound) {
    // With no default case, a compiler that checks enum switches can point out a recipe left
    // without a name. A value outside the enum gets the name "Sound". The views refer to string
    // literals, so they stay valid.
    switch (sound) {
        case SoundRecipe::Click:
            return "Click";
        case SoundRecipe::Whoosh:
            return "Whoosh";
        case SoundRecipe::Pop:
            return "Pop";
        case SoundRecipe::Bonus:
            return "Bonus";
        case SoundRecipe::HitFence:
            return "HitFence";
        case SoundRecipe::Slice:
            return "Slice";
        case SoundRecipe::Splash:
            return "Splash";
        case SoundRecipe::Chime:
            return "Chime";
        case SoundRecipe::Star:
            return "Star";
        case SoundRecipe::Highlight:
            return "Highlight";
        case SoundRecipe::Win:
            return "Win";
        case SoundRecipe::Lose:
            return "Lose";
        case SoundRecipe::MusicLoop:
            return "MusicLoop";
    }
    return "Sound";
}

namespace {

// Has to list the same recipes as Name. The recipes work on local tracks and generators and share
// only constant tables and PadWave's wavetable, so clips can be rendered side by side. A value
// outside the enum renders the click.
AudioSamples RenderSound(SoundRecipe sound, int variant) {
    switch (sound) {
        case SoundRecipe::Click:
            return MakeClick(variant);
        case SoundRecipe::Whoosh:
            return MakeWhoosh(variant);
        case SoundRecipe::Pop:
            return MakePop(variant);
        case SoundRecipe::Bonus:
            return MakeBonus(variant);
        case SoundRecipe::HitFence:
            return MakeHitFence(variant);
        case SoundRecipe::Slice:
            return MakeSlice(variant);
        case SoundRecipe::Splash:
            return MakeSplash(variant);
        case SoundRecipe::Chime:
            return MakeChime(variant);
        case SoundRecipe::Star:
            return MakeStar(variant);
        case SoundRecipe::Highlight:
            return MakeHighlight(variant);
        case SoundRecipe::Win:
            return MakeWin(variant);
        case SoundRecipe::Lose:
            return MakeLose(variant);
        case SoundRecipe::MusicLoop:
            return MakeMusicLoop(variant);
    }
    return MakeClick(variant);
}

std::string ClipName(SoundRecipe sound, int variant) {
    std::string name(SoundRecipes::Name(sound));
    // Variant 0 keeps the bare name: "Pop", then "Pop-1", "Pop-2".
    if (variant > 0) {
        name += '-';
        name += std::to_string(variant);
    }
    return name;
}

}  // namespace

platform::AudioClipPtr SoundRecipes::Make(SoundRecipe sound, int variant) {
    // Clamped before both uses, so the clip's name and its sound agree on the variant: -3 gives
    // the plain name and variant 0.
    variant = std::max(variant, 0);
    // Renders on the calling thread, so the caller waits until the whole sound is done.
    AudioSamples s = RenderSound(sound, variant);
    return platform::AudioClip::Create(ClipName(sound, variant), s.channels, std::move(s.samples));
}

platform::AudioClipPtr SoundRecipes::MakeInBackground(SoundRecipe sound, int variant) {
    variant = std::max(variant, 0);
    // The lambda takes its values by copy, since it may run after this call has returned and its
    // parameters are gone.
    return platform::AudioClip::CreateInBackground(
        ClipName(sound, variant), [sound, variant] { return RenderSound(sound, variant); });
}

}  // namespace game
