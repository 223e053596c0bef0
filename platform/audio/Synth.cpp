// Design note. Every sound is a sum of two kinds of voice rendered into a float buffer:
//  - a Tone: a few sine partials (or one harmonic wavetable) under an ADSR envelope, each partial
//    with its own exponential decay, with an optional exponential pitch glide and vibrato;
//  - a Noise: white noise from a seeded generator through a state-variable filter whose cutoff
//    follows a breakpoint curve, under the same ADSR envelope, with a panning curve.
// One-shot sounds are then passed through a DC blocker, faded in and out over a few ms (so
// that they start and end on exact silence) and normalised to a peak chosen per sound. The
// music is rendered into a circular buffer instead: a note that rings past the end of the
// loop is written on over its start, so the last sample and the first are neighbours of one
// continuous signal and the loop point cannot click.
// Sines come from a table with linear interpolation and partials decay multiplicatively, and
// everything is plain arithmetic on a seeded generator, so the same build gives the same
// samples on every run. Speed: a note's phase steps are worked out only while its pitch moves,
// and envelopes (which need a cosine or an exponential per frame) are made once per track for
// every note that shares one: the 78 notes of the music need three.
// Even so the ten seconds of music take about 80 ms in an optimised build, which is why the
// game makes its clips in the background (Synth::MakeInBackground).

#include "platform/audio/Synth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <deque>
#include <numbers>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "platform/base/Random.h"

namespace platform {
namespace {

constexpr double SR = AudioClip::FREQUENCY;
constexpr double PI = std::numbers::pi;
// Partials above this are dropped rather than folded back as aliases.
constexpr double HIGHEST_PARTIAL_HZ = 18000.0;
// Filter coefficients and pans are refreshed this often (samples); sweeps stay smooth.
constexpr std::size_t CONTROL_STEP = 16;

double Midi(double note) {
    return 440.0 * std::pow(2.0, (note - 69.0) / 12.0);
}

// A single cycle of a periodic wave, read with linear interpolation at a phase in [0, 1).
class Wavetable {
  public:
    static constexpr int SIZE = 4096;

    struct Harmonic {
        int number = 1;
        double amp = 1;
    };

    explicit Wavetable(std::span<const Harmonic> harmonics) {
        double peak = 0;
        for (int i = 0; i <= SIZE; ++i) {
            double v = 0;
            for (const Harmonic& h : harmonics) {
                v += h.amp * std::sin(2.0 * PI * h.number * i / SIZE);
            }
            table_[static_cast<std::size_t>(i)] = static_cast<float>(v);
            peak = std::max(peak, std::abs(v));
        }
        if (peak > 0) {
            for (float& v : table_)
                v = static_cast<float>(v / peak);
        }
    }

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

const Wavetable& SineWave() {
    static const Wavetable::Harmonic h[] = {{1, 1.0}};
    static const Wavetable table(h);
    return table;
}

// The pad's timbre: mostly fundamental with a breath of the next two harmonics.
const Wavetable& PadWave() {
    static const Wavetable::Harmonic h[] = {{1, 1.0}, {2, 0.16}, {3, 0.05}};
    static const Wavetable table(h);
    return table;
}

// Attack and release are raised-cosine ramps (no corner to click on); decay is exponential
// towards the sustain level. gate is when the release starts, in seconds from the note's start.
struct Adsr {
    double attack = 0.002;
    double decay = 0;  // time constant, s; 0 holds full level until the gate
    double sustain = 1;
    double release = 0.01;

    double Held(double t) const {
        if (t < attack)
            return 0.5 - 0.5 * std::cos(PI * t / attack);
        if (decay <= 0)
            return 1.0;
        return sustain + (1.0 - sustain) * std::exp(-(t - attack) / decay);
    }
    double Value(double t, double gate, double gateLevel) const {
        if (t < gate)
            return Held(t);
        const double u = release > 0 ? (t - gate) / release : 1.0;
        if (u >= 1.0)
            return 0.0;
        return gateLevel * (0.5 + 0.5 * std::cos(PI * u));
    }
};

// Breakpoints (time in s, value); before the first point and after the last the value holds.
struct Curve {
    std::vector<std::pair<double, double>> points;

    // Exponential between points, for frequencies (values must be positive).
    double Exp(double t) const { return At(t, true); }
    // Linear between points, for pans.
    double Lin(double t) const { return At(t, false); }

  private:
    double At(double t, bool exponential) const {
        if (points.empty())
            return 0;
        if (t <= points.front().first)
            return points.front().second;
        for (std::size_t i = 1; i < points.size(); ++i) {
            const auto& [t1, v1] = points[i];
            if (t < t1) {
                const auto& [t0, v0] = points[i - 1];
                const double u = (t - t0) / (t1 - t0);
                return exponential ? v0 * std::pow(v1 / v0, u) : v0 + (v1 - v0) * u;
            }
        }
        return points.back().second;
    }
};

struct Partial {
    double ratio = 1;
    double amp = 1;
    double decay = 0;  // time constant, s; 0 rings as long as the envelope
};

constexpr Partial SINE[] = {{1, 1, 0}};
constexpr Partial PLUCK[] = {{1, 1, 0.42}, {2, 0.32, 0.2}, {3, 0.1, 0.1}, {4, 0.04, 0.05}};
constexpr Partial BRIGHT[] = {{1, 1, 0.18}, {2, 0.3, 0.1}, {3, 0.14, 0.06}, {4, 0.06, 0.035}};
// Struck-bar ratios: inharmonic upper partials that die away fast are what says "bell".
constexpr Partial BELL[] = {
    {1, 1, 0.9}, {2, 0.3, 0.55}, {2.76, 0.22, 0.35}, {5.4, 0.1, 0.18}, {8.93, 0.04, 0.09}};
constexpr Partial WOOD[] = {{1, 1, 0.045}, {2.57, 0.4, 0.02}, {4.1, 0.14, 0.011}};
constexpr Partial SOFT[] = {{1, 1, 0}, {2, 0.12, 0}, {3, 0.04, 0}};
constexpr Partial POP[] = {{1, 1, 0.035}, {2, 0.15, 0.015}};
constexpr Partial CLICK[] = {{1, 1, 0.006}, {2.4, 0.25, 0.003}};

struct Tone {
    double start = 0;  // s
    double gate = 0.1;
    double freq = 440;  // Hz
    double freqTo = 0;  // Hz at the end of the glide; 0: no glide
    double glide = 0;   // s
    Adsr env;
    std::span<const Partial> partials = SINE;
    const Wavetable* wave = nullptr;  // when set, replaces the partials (no per-partial decay)
    double decayScale = 1;            // stretches every partial's decay
    double gain = 1;
    double pan = 0;  // -1 left .. 1 right
    double vibratoHz = 0;
    double vibratoDepth = 0;  // relative frequency swing, faded in over the first 0.2 s
    double detune = 1;        // frequency factor
};

enum class FilterMode { LowPass, BandPass, HighPass };

struct Noise {
    double start = 0;
    double gate = 0.1;
    Adsr env;
    FilterMode mode = FilterMode::LowPass;
    Curve cutoff{{{0, 1000}}};
    double q = 0.707;
    Curve pan{{{0, 0}}};
    double gain = 1;
    std::uint32_t seed = 1;
};

// Topology-preserving state-variable filter: stable while its cutoff moves every few samples.
class Svf {
  public:
    void Set(double cutoffHz, double q) {
        const double g = std::tan(PI * std::clamp(cutoffHz, 10.0, 0.45 * SR) / SR);
        k_ = 1.0 / q;
        a1_ = 1.0 / (1.0 + g * (g + k_));
        a2_ = g * a1_;
        a3_ = g * a2_;
    }
    double Process(double v0, FilterMode mode) {
        const double v3 = v0 - ic2_;
        const double v1 = a1_ * ic1_ + a2_ * v3;
        const double v2 = ic2_ + a2_ * ic1_ + a3_ * v3;
        ic1_ = 2 * v1 - ic1_;
        ic2_ = 2 * v2 - ic2_;
        switch (mode) {
            case FilterMode::LowPass:
                return v2;
            case FilterMode::BandPass:
                return k_ * v1;  // unity gain at the centre
            case FilterMode::HighPass:
                return v0 - k_ * v1 - v2;
        }
        return v2;
    }

  private:
    double k_ = 1, a1_ = 0, a2_ = 0, a3_ = 0, ic1_ = 0, ic2_ = 0;
};

struct Track {
    Track(int channelCount, double seconds, bool circular = false)
        : channels(channelCount),
          wrap(circular),
          left(static_cast<std::size_t>(std::lround(seconds * SR)), 0.0f),
          right(channels == 2 ? left.size() : 0, 0.0f) {}

    std::size_t Frames() const { return left.size(); }

    // Writes past the end are dropped, or wrap round onto the start for a loop.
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

    // Equal-power pan; a mono track takes the voice at full level.
    std::pair<double, double> PanGains(double pan) const {
        if (channels == 1)
            return {1.0, 0.0};
        const double a = (std::clamp(pan, -1.0, 1.0) + 1.0) * PI / 4.0;
        return {std::cos(a), std::sin(a)};
    }

    // The envelope at each of a note's first `frames` frames. Chords, echoes and repeated
    // notes share their envelopes, so the track keeps every curve it has made for its notes.
    const std::vector<double>& Envelope(const Adsr& env, double gate, std::size_t frames) {
        for (const EnvelopeCurve& c : envelopes) {
            if (c.env.attack == env.attack && c.env.decay == env.decay &&
                c.env.sustain == env.sustain && c.env.release == env.release && c.gate == gate &&
                c.values.size() == frames)
                return c.values;
        }
        EnvelopeCurve& c = envelopes.emplace_back(EnvelopeCurve{env, gate, {}});
        c.values.resize(frames);
        const double gateLevel = env.Held(gate);
        for (std::size_t k = 0; k < frames; ++k)
            c.values[k] = env.Value(static_cast<double>(k) / SR, gate, gateLevel);
        return c.values;
    }

    struct EnvelopeCurve {
        Adsr env;
        double gate;
        std::vector<double> values;
    };

    int channels;
    bool wrap;
    std::vector<float> left, right;
    std::deque<EnvelopeCurve> envelopes;  // a deque: curves handed out stay where they are
};

std::size_t ToFrame(double seconds) {
    return static_cast<std::size_t>(std::lround(seconds * SR));
}

void Render(Track& track, const Tone& n) {
    constexpr std::size_t MAX_PARTIALS = 8;
    struct Voice {
        double ratio, amp, level, fall, phase;
    };
    std::array<Voice, MAX_PARTIALS> voices{};
    std::size_t count = 0;
    double length = n.gate + n.env.release;
    double longestDecay = 0;
    bool allDecay = n.wave == nullptr;
    if (n.wave) {
        voices[count++] = Voice{1, 1, 1, 1, 0};
    } else {
        for (const Partial& p : n.partials) {
            if (count == MAX_PARTIALS)
                break;
            if (p.ratio * n.freq * n.detune * 1.5 > HIGHEST_PARTIAL_HZ)
                continue;
            const double decay = p.decay * n.decayScale;
            voices[count++] =
                Voice{p.ratio, p.amp, 1, decay > 0 ? std::exp(-1.0 / (decay * SR)) : 1, 0};
            longestDecay = std::max(longestDecay, decay);
            allDecay = allDecay && decay > 0;
        }
    }
    // Once every partial has faded by 70 dB the note is over, whatever its envelope says.
    if (allDecay && count > 0)
        length = std::min(length, 8.0 * longestDecay);

    const std::size_t first = ToFrame(n.start);
    const std::size_t frames = ToFrame(length);
    const std::vector<double>& envelope = track.Envelope(n.env, n.gate, frames);
    const std::size_t glideFrames = n.freqTo > 0 && n.glide > 0 ? ToFrame(n.glide) : 0;
    const double glideStep =
        glideFrames > 0 ? std::pow(n.freqTo / n.freq, 1.0 / static_cast<double>(glideFrames)) : 1;
    const auto [gl, gr] = track.PanGains(n.pan);
    const Wavetable& sine = SineWave();
    const Wavetable& wave = n.wave ? *n.wave : sine;
    const bool vibrato = n.vibratoDepth > 0;
    double freq = n.freq * n.detune;
    double vibratoPhase = 0;
    // Phase steps per partial; they only change while the pitch glides or wobbles.
    std::array<double, MAX_PARTIALS> steps{};

    // The note is written in runs of frames that fall in one stretch of the track: one run,
    // or two when a loop's note rings on over its start.
    const std::size_t size = track.Frames();
    const bool stereo = track.channels == 2;
    for (std::size_t k = 0; k < frames;) {
        std::size_t at = first + k;
        if (at >= size) {
            if (!track.wrap || size == 0)
                break;
            at %= size;
        }
        const std::size_t end = std::min(frames, k + (size - at));
        float* left = track.left.data() + at;
        float* right = stereo ? track.right.data() + at : nullptr;
        for (const std::size_t runStart = k; k < end; ++k) {
            if (vibrato || k <= glideFrames) {
                double f = freq;
                if (vibrato) {
                    const double t = static_cast<double>(k) / SR;
                    f *= 1.0 + n.vibratoDepth * std::min(1.0, t / 0.2) * sine.At(vibratoPhase);
                    vibratoPhase += n.vibratoHz / SR;
                    if (vibratoPhase >= 1.0)
                        vibratoPhase -= 1.0;
                }
                for (std::size_t p = 0; p < count; ++p)
                    steps[p] = f * voices[p].ratio / SR;
            }
            double s = 0;
            for (std::size_t p = 0; p < count; ++p) {
                Voice& v = voices[p];
                s += v.amp * v.level * wave.At(v.phase);
                v.phase += steps[p];
                if (v.phase >= 1.0)
                    v.phase -= 1.0;
                v.level *= v.fall;
            }
            s *= envelope[k] * n.gain;
            left[k - runStart] += static_cast<float>(s * gl);
            if (stereo)
                right[k - runStart] += static_cast<float>(s * gr);
            if (k < glideFrames)
                freq *= glideStep;
        }
    }
}

void Render(Track& track, const Noise& n) {
    RandomState rng(n.seed);
    Svf filter;
    const std::size_t first = ToFrame(n.start);
    const std::size_t frames = ToFrame(n.gate + n.env.release);
    const std::vector<double>& envelope = track.Envelope(n.env, n.gate, frames);
    double gl = 0, gr = 0;
    for (std::size_t k = 0; k < frames; ++k) {
        const double t = static_cast<double>(k) / SR;
        if (k % CONTROL_STEP == 0) {
            filter.Set(n.cutoff.Exp(t), n.q);
            std::tie(gl, gr) = track.PanGains(n.pan.Lin(t));
        }
        const double white = rng.NextFloat01() * 2.0 - 1.0;
        const double s = filter.Process(white, n.mode) * envelope[k] * n.gain;
        track.Add(first + k, s * gl, s * gr);
    }
}

void Fade(std::vector<float>& samples, double fadeIn, double fadeOut) {
    const std::size_t n = samples.size();
    const std::size_t in = std::min(n, std::max<std::size_t>(1, ToFrame(fadeIn)));
    const std::size_t out = std::min(n, std::max<std::size_t>(1, ToFrame(fadeOut)));
    for (std::size_t i = 0; i < in; ++i) {
        samples[i] *= static_cast<float>(0.5 - 0.5 * std::cos(PI * static_cast<double>(i) / in));
    }
    for (std::size_t i = 0; i < out; ++i) {
        const double u = static_cast<double>(i) / out;
        samples[n - 1 - i] *= static_cast<float>(0.5 - 0.5 * std::cos(PI * u));
    }
}

// Removes the slow drift that pitch glides and filtered noise leave behind (about 20 Hz).
void BlockDc(std::vector<float>& samples) {
    constexpr double R = 1.0 - 2.0 * PI * 20.0 / SR;
    double x1 = 0, y1 = 0;
    for (float& s : samples) {
        const double y = s - x1 + R * y1;
        x1 = s;
        y1 = y;
        s = static_cast<float>(y);
    }
}

AudioSamples ToSamples(const Track& track, double peakDb) {
    float peak = 0;
    for (float s : track.left)
        peak = std::max(peak, std::abs(s));
    for (float s : track.right)
        peak = std::max(peak, std::abs(s));
    const double scale = peak > 0 ? std::pow(10.0, peakDb / 20.0) * 32767.0 / peak : 0.0;
    std::vector<std::int16_t> pcm;
    pcm.reserve(track.left.size() * static_cast<std::size_t>(track.channels));
    auto convert = [scale](float s) {
        const long v = std::lround(static_cast<double>(s) * scale);
        return static_cast<std::int16_t>(std::clamp<long>(v, -32767, 32767));
    };
    for (std::size_t i = 0; i < track.left.size(); ++i) {
        pcm.push_back(convert(track.left[i]));
        if (track.channels == 2)
            pcm.push_back(convert(track.right[i]));
    }
    return AudioSamples{track.channels, std::move(pcm)};
}

AudioSamples Finish(Track& track, double peakDb, double fadeIn, double fadeOut) {
    for (std::vector<float>* ch : {&track.left, &track.right}) {
        if (ch->empty())
            continue;
        BlockDc(*ch);
        Fade(*ch, fadeIn, fadeOut);
    }
    return ToSamples(track, peakDb);
}

// Percussive envelope: quick attack, exponential fall, a short release at gate.
Adsr Hit(double attack, double decay, double release) {
    return {attack, decay, 0.0, release};
}

std::uint32_t Seed(std::uint32_t base, int variant) {
    return base + 7919u * static_cast<std::uint32_t>(variant);
}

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
    const double base = 84 + TRANSPOSE[static_cast<unsigned>(variant) % 5];
    Track t(2, 0.7);
    for (int i = 0; i < 4; ++i) {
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
    RandomState rng(Seed(81, variant));
    for (int i = 0; i < 7; ++i) {
        const double start = 0.04 + 0.3 * rng.NextFloat01();
        const double f = 900 + 1400 * rng.NextFloat01();
        const double gain = 0.1 + 0.12 * rng.NextFloat01();
        const double pan = 1.6 * rng.NextFloat01() - 0.8;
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
    constexpr double BEAT = 60.0 / 96.0;
    constexpr double BAR = 4 * BEAT;
    constexpr int BARS = 4;
    Track t(2, BARS * BAR, true);

    static constexpr double CHORDS[BARS][4] = {
        {60, 64, 67, 71}, {57, 60, 64, 67}, {53, 57, 60, 64}, {55, 59, 62, 64}};
    static constexpr double ROOTS[BARS] = {36, 33, 29, 31};
    for (int bar = 0; bar < BARS; ++bar) {
        const double at = bar * BAR;
        for (int i = 0; i < 4; ++i) {
            for (double detune : {0.9971, 1.0029}) {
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
            if (note == 0)
                continue;
            const double at = bar * BAR + i * EIGHTH;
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
            Tone echo = pluck;
            echo.start = at + 3 * EIGHTH / 2;
            echo.gain *= 0.35;
            echo.pan = -0.4;
            Render(t, echo);
        }
    }
    return ToSamples(t, -6);
}

}  // namespace

std::string_view Synth::Name(SynthSound sound) {
    switch (sound) {
        case SynthSound::Click:
            return "Click";
        case SynthSound::Whoosh:
            return "Whoosh";
        case SynthSound::Pop:
            return "Pop";
        case SynthSound::Bonus:
            return "Bonus";
        case SynthSound::HitFence:
            return "HitFence";
        case SynthSound::Slice:
            return "Slice";
        case SynthSound::Splash:
            return "Splash";
        case SynthSound::Chime:
            return "Chime";
        case SynthSound::Star:
            return "Star";
        case SynthSound::Highlight:
            return "Highlight";
        case SynthSound::Win:
            return "Win";
        case SynthSound::Lose:
            return "Lose";
        case SynthSound::MusicLoop:
            return "MusicLoop";
    }
    return "Sound";
}

namespace {

AudioSamples RenderSound(SynthSound sound, int variant) {
    switch (sound) {
        case SynthSound::Click:
            return MakeClick(variant);
        case SynthSound::Whoosh:
            return MakeWhoosh(variant);
        case SynthSound::Pop:
            return MakePop(variant);
        case SynthSound::Bonus:
            return MakeBonus(variant);
        case SynthSound::HitFence:
            return MakeHitFence(variant);
        case SynthSound::Slice:
            return MakeSlice(variant);
        case SynthSound::Splash:
            return MakeSplash(variant);
        case SynthSound::Chime:
            return MakeChime(variant);
        case SynthSound::Star:
            return MakeStar(variant);
        case SynthSound::Highlight:
            return MakeHighlight(variant);
        case SynthSound::Win:
            return MakeWin(variant);
        case SynthSound::Lose:
            return MakeLose(variant);
        case SynthSound::MusicLoop:
            return MakeMusicLoop(variant);
    }
    return MakeClick(variant);
}

std::string ClipName(SynthSound sound, int variant) {
    std::string name(Synth::Name(sound));
    if (variant > 0) {
        name += '-';
        name += std::to_string(variant);
    }
    return name;
}

}  // namespace

AudioClipPtr Synth::Make(SynthSound sound, int variant) {
    variant = std::max(variant, 0);
    AudioSamples s = RenderSound(sound, variant);
    return AudioClip::Create(ClipName(sound, variant), s.channels, std::move(s.samples));
}

AudioClipPtr Synth::MakeInBackground(SynthSound sound, int variant) {
    variant = std::max(variant, 0);
    return AudioClip::CreateInBackground(ClipName(sound, variant),
                                         [sound, variant] { return RenderSound(sound, variant); });
}

}  // namespace platform
