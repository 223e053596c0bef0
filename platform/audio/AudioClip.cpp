#include "platform/audio/AudioClip.h"

#include <utility>

namespace platform {

AudioClipPtr AudioClip::Create(std::string name, int channels, std::vector<std::int16_t> samples) {
    return std::make_shared<const AudioClip>(std::move(name), channels, std::move(samples));
}

AudioClip::AudioClip(std::string name, int channels, std::vector<std::int16_t> samples)
    : name_(std::move(name)), channels_(channels == 2 ? 2 : 1), samples_(std::move(samples)) {
    samples_.resize(samples_.size() - samples_.size() % static_cast<std::size_t>(channels_));
}

}  // namespace platform
