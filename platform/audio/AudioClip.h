#pragma once
// A piece of sound held in memory: 16-bit PCM at 44100 Hz, mono or stereo, interleaved.
// Clips are shared, immutable and handed around as AudioClipPtr; their instance id is the
// identity the game keys time locks on, so copies of one handle always agree on it.
//
// A clip can also be made in the background: it exists (with its name and id) at once, while
// one worker thread computes its samples. Everything read from the samples waits for them.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <future>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/scene/Object.h"

namespace platform {

class AudioClip;
/// The way clips are held everywhere: shared and read-only.
using AudioClipPtr = std::shared_ptr<const AudioClip>;

/// The sound of a clip: interleaved samples and how many channels they interleave.
struct AudioSamples {
    int channels = 1;
    std::vector<std::int16_t> samples;
};

class AudioClip final : public Object {
  public:
    /// The one sample rate of every clip, in frames per second.
    static constexpr int FREQUENCY = 44100;

    /// Makes a clip from interleaved samples. channels is 1 or 2 (anything else is treated as
    /// 1); a trailing partial frame is dropped.
    static AudioClipPtr Create(std::string name, int channels, std::vector<std::int16_t> samples);
    /// Makes a clip whose samples `make` computes on the background worker; jobs run one after
    /// another in the order they were given, below the main thread's priority. The name and
    /// id are there at once; channels(), frames(), length() and data() wait for the samples,
    /// and isLoaded() tells without waiting. `make` must be pure computation: no SDL, mixer or
    /// scene calls. Main thread.
    static AudioClipPtr CreateInBackground(std::string name, std::function<AudioSamples()> make);
    /// Waits until every clip given to the background worker is made, and stops the worker
    /// (the next background clip starts it again). Audio::Shutdown calls it.
    static void FinishBackgroundWork();

    AudioClip(std::string name, int channels, std::vector<std::int16_t> samples);
    AudioClip(std::string name, std::shared_future<AudioSamples> pending);

    const std::string& name() const { return name_; }
    /// Unique for the process; equal for every handle to this clip.
    std::uint64_t id() const { return GetInstanceID(); }
    /// Whether the samples are there (always, unless the clip is made in the background).
    bool isLoaded() const;
    /// 1 (mono) or 2 (stereo, left first).
    int channels() const { return Samples().channels; }
    /// Frames per second (always FREQUENCY).
    int frequency() const { return FREQUENCY; }
    /// Number of frames (one sample per channel each).
    std::size_t frames() const {
        const AudioSamples& s = Samples();
        return s.samples.size() / static_cast<std::size_t>(s.channels);
    }
    /// Length in seconds.
    float length() const { return static_cast<float>(frames()) / static_cast<float>(FREQUENCY); }
    /// The interleaved samples.
    std::span<const std::int16_t> data() const { return Samples().samples; }

  private:
    const AudioSamples& Samples() const { return pending_.valid() ? pending_.get() : samples_; }

    std::string name_;
    AudioSamples samples_;
    std::shared_future<AudioSamples> pending_;  // valid only for a clip made in the background
};

}  // namespace platform
