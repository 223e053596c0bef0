// Design note. Sines come from a table with linear interpolation and partials decay
// multiplicatively, and everything is plain arithmetic on a seeded generator, so the same build
// gives the same samples on every run. Speed: a note's phase steps are worked out only while
// its pitch moves, and envelopes (which need a cosine or an exponential per frame) are made
// once per track for every note that shares one: a piece of music whose notes share a few
// envelopes makes only those few. Even so, ten seconds of music take about 80 ms in an
// optimised build, which is why a game makes such clips in the background.
// One-shot sounds pass through a DC blocker and short fades (Finish). A loop is rendered into a
// circular track instead: a note that rings past the end is written on over the start, so the
// last sample and the first are neighbours of one continuous signal.

#include "platform/audio/Synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <tuple>

#include "platform/base/Random.h"

namespace platform::synth {
namespace {

constexpr double SR = SAMPLE_RATE;
constexpr double PI = std::numbers::pi;
// Partials above this are dropped rather than folded back as aliases.
constexpr double HIGHEST_PARTIAL_HZ = 18000.0;
// Filter coefficients and pans are refreshed this often (samples); sweeps stay smooth.
constexpr std::size_t CONTROL_STEP = 16;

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

}  // namespace

double Midi(double note) {
    return 440.0 * std::pow(2.0, (note - 69.0) / 12.0);
}

Wavetable::Wavetable(std::span<const Harmonic> harmonics) {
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

const Wavetable& SineWave() {
    static const Wavetable::Harmonic h[] = {{1, 1.0}};
    static const Wavetable table(h);
    return table;
}

double Adsr::Held(double t) const {
    if (t < attack)
        return 0.5 - 0.5 * std::cos(PI * t / attack);
    if (decay <= 0)
        return 1.0;
    return sustain + (1.0 - sustain) * std::exp(-(t - attack) / decay);
}

double Adsr::Value(double t, double gate, double gateLevel) const {
    if (t < gate)
        return Held(t);
    const double u = release > 0 ? (t - gate) / release : 1.0;
    if (u >= 1.0)
        return 0.0;
    return gateLevel * (0.5 + 0.5 * std::cos(PI * u));
}

double Curve::At(double t, bool exponential) const {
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

Track::Track(int channelCount, double seconds, bool circular)
    : channels(channelCount),
      wrap(circular),
      left(static_cast<std::size_t>(std::lround(seconds * SR)), 0.0f),
      right(channels == 2 ? left.size() : 0, 0.0f) {}

std::pair<double, double> Track::PanGains(double pan) const {
    if (channels == 1)
        return {1.0, 0.0};
    const double a = (std::clamp(pan, -1.0, 1.0) + 1.0) * PI / 4.0;
    return {std::cos(a), std::sin(a)};
}

const std::vector<double>& Track::Envelope(const Adsr& env, double gate, std::size_t frames) {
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

}  // namespace platform::synth
