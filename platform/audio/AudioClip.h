#pragma once
// A piece of sound held in memory: 16-bit PCM at 44100 Hz, mono or stereo, interleaved.
// Clips are shared, immutable and handed around as AudioClipPtr; their instance id is the
// identity the game keys time locks on, so copies of one handle always agree on it.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/scene/Object.h"

namespace platform {

class AudioClip;
/// The way clips are held everywhere: shared and read-only.
using AudioClipPtr = std::shared_ptr<const AudioClip>;

class AudioClip final : public Object {
  public:
    /// The one sample rate of every clip, in frames per second.
    static constexpr int FREQUENCY = 44100;

    /// Makes a clip from interleaved samples. channels is 1 or 2 (anything else is treated as
    /// 1); a trailing partial frame is dropped.
    static AudioClipPtr Create(std::string name, int channels, std::vector<std::int16_t> samples);

    AudioClip(std::string name, int channels, std::vector<std::int16_t> samples);

    const std::string& name() const { return name_; }
    /// Unique for the process; equal for every handle to this clip.
    std::uint64_t id() const { return GetInstanceID(); }
    /// 1 (mono) or 2 (stereo, left first).
    int channels() const { return channels_; }
    /// Frames per second (always FREQUENCY).
    int frequency() const { return FREQUENCY; }
    /// Number of frames (one sample per channel each).
    std::size_t frames() const { return samples_.size() / static_cast<std::size_t>(channels_); }
    /// Length in seconds.
    float length() const { return static_cast<float>(frames()) / static_cast<float>(FREQUENCY); }
    /// The interleaved samples.
    std::span<const std::int16_t> data() const { return samples_; }

  private:
    std::string name_;
    int channels_;
    std::vector<std::int16_t> samples_;
};

}  // namespace platform
