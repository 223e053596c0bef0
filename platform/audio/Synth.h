#pragma once
// A small synthesiser for making sounds in code, so that a game can ship without sound files.
// A sound is a Track (a mono or stereo float buffer) that voices are rendered into:
//  - a Tone: a few sine partials (or one wavetable) under an ADSR envelope, each partial with
//    its own exponential decay, with an optional exponential pitch glide and vibrato;
//  - a Noise: white noise from a seeded generator through a state-variable filter whose cutoff
//    follows a breakpoint curve, under the same envelope, with a panning curve.
// Finish then turns the track into 16-bit samples for an AudioClip. Everything is plain
// arithmetic on seeded generators: the same voices give the same samples on every run, and
// rendering is safe on any thread (AudioClip::CreateInBackground).

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <span>
#include <utility>
#include <vector>

#include "platform/audio/AudioClip.h"

namespace platform::synth {

/// Frames per second of every track (the clips' rate).
inline constexpr double SAMPLE_RATE = AudioClip::FREQUENCY;

/// The frequency in Hz of a MIDI note number (69 is A4, 440 Hz; fractions are allowed).
double Midi(double note);

/// A single cycle of a periodic wave, normalised to a peak of 1 and read with linear
/// interpolation. Build one once (a function-local static) and share it between notes.
class Wavetable {
  public:
    static constexpr int SIZE = 4096;

    /// One sine component of the wave: its harmonic number and its relative amplitude.
    struct Harmonic {
        int number = 1;
        double amp = 1;
    };

    /// Sums the harmonics into one cycle.
    explicit Wavetable(std::span<const Harmonic> harmonics);

    /// The wave at a phase in [0, 1).
    float At(double phase) const {
        const double x = phase * SIZE;
        const int i = static_cast<int>(x);
        const float frac = static_cast<float>(x - i);
        const float a = table_[static_cast<std::size_t>(i)];
        return a + frac * (table_[static_cast<std::size_t>(i) + 1] - a);
    }

  private:
    std::array<float, SIZE + 1> table_{};
};

/// The pure sine wave.
const Wavetable& SineWave();

/// An envelope, times in seconds. Attack and release are raised-cosine ramps (no corner to
/// click on); decay is exponential towards the sustain level. The release starts at the gate.
struct Adsr {
    double attack = 0.002;
    double decay = 0;  ///< time constant, s; 0 holds full level until the gate
    double sustain = 1;
    double release = 0.01;

    /// The level t seconds after the note's start while the gate is held.
    double Held(double t) const;
    /// The level t seconds after the note's start, with the gate at `gate` s, where the held
    /// level was `gateLevel` (Held(gate)).
    double Value(double t, double gate, double gateLevel) const;
};

/// Breakpoints (time in s, value); before the first point and after the last the value holds.
struct Curve {
    std::vector<std::pair<double, double>> points;

    /// Exponential between points, for frequencies (values must be positive).
    double Exp(double t) const { return At(t, true); }
    /// Linear between points, for pans.
    double Lin(double t) const { return At(t, false); }

  private:
    double At(double t, bool exponential) const;
};

/// One sine component of a Tone, relative to the tone's frequency and gain.
struct Partial {
    double ratio = 1;
    double amp = 1;
    double decay = 0;  ///< time constant, s; 0 rings as long as the envelope
};

/// A tone of one partial at the fundamental that rings as long as its envelope.
inline constexpr Partial SINE[] = {{1, 1, 0}};

/// A pitched note. Partials above 18 kHz are dropped (no aliases); at most 8 are rendered.
struct Tone {
    double start = 0;   ///< s from the track's start
    double gate = 0.1;  ///< s from the note's start to its release
    double freq = 440;  ///< Hz
    double freqTo = 0;  ///< Hz at the end of the glide; 0: no glide
    double glide = 0;   ///< s
    Adsr env;
    std::span<const Partial> partials = SINE;
    const Wavetable* wave = nullptr;  ///< when set, replaces the partials (no per-partial decay)
    double decayScale = 1;            ///< stretches every partial's decay
    double gain = 1;
    double pan = 0;  ///< -1 left .. 1 right
    double vibratoHz = 0;
    double vibratoDepth = 0;  ///< relative frequency swing, faded in over the first 0.2 s
    double detune = 1;        ///< frequency factor
};

/// What the noise filter lets through around its cutoff.
enum class FilterMode { LowPass, BandPass, HighPass };

/// A burst of filtered white noise; the same seed always gives the same grain.
struct Noise {
    double start = 0;   ///< s from the track's start
    double gate = 0.1;  ///< s from the burst's start to its release
    Adsr env;
    FilterMode mode = FilterMode::LowPass;
    Curve cutoff{{{0, 1000}}};  ///< Hz over the burst's time, s
    double q = 0.707;
    Curve pan{{{0, 0}}};  ///< -1 left .. 1 right over the burst's time, s
    double gain = 1;
    std::uint32_t seed = 1;
};

/// A float buffer that voices are mixed into, one or two channels.
struct Track {
    /// A silent track of `seconds`. A circular track (for a loop) writes a voice that rings
    /// past its end over its start, so the loop point cannot click.
    Track(int channelCount, double seconds, bool circular = false);

    std::size_t Frames() const { return left.size(); }

    /// Adds a frame. Writes past the end are dropped, or wrap round onto the start for a loop.
    void Add(std::size_t i, double l, double r) {
        const std::size_t n = left.size();
        if (i >= n) {
            if (!wrap || n == 0)
                return;
            i %= n;
        }
        left[i] += static_cast<float>(l);
        if (channels == 2)
            right[i] += static_cast<float>(r);
    }

    /// The left and right gains of an equal-power pan (-1 .. 1); a mono track takes the voice
    /// at full level.
    std::pair<double, double> PanGains(double pan) const;

    /// The envelope at each of a note's first `frames` frames. Chords, echoes and repeated
    /// notes share their envelopes, so the track keeps every curve it has made for its notes;
    /// the reference stays valid as long as the track.
    const std::vector<double>& Envelope(const Adsr& env, double gate, std::size_t frames);

    struct EnvelopeCurve {
        Adsr env;
        double gate;
        std::vector<double> values;
    };

    int channels;
    bool wrap;
    std::vector<float> left, right;
    std::deque<EnvelopeCurve> envelopes;  ///< a deque: curves handed out stay where they are
};

/// The nearest frame to a time in seconds.
std::size_t ToFrame(double seconds);

/// Mixes a tone into the track.
void Render(Track& track, const Tone& tone);
/// Mixes a noise burst into the track.
void Render(Track& track, const Noise& noise);

/// The track as 16-bit samples, scaled so that its loudest sample is at peakDb dBFS (a silent
/// track stays silent). For loops, which must keep their edges as they are.
AudioSamples ToSamples(const Track& track, double peakDb);
/// The same for a one-shot sound: first the slow drift that pitch glides and filtered noise
/// leave behind is removed (below about 20 Hz), then the sound is faded in over fadeIn s and
/// out over fadeOut s, so that it starts and ends on exact silence.
AudioSamples Finish(Track& track, double peakDb, double fadeIn, double fadeOut);

}  // namespace platform::synth
