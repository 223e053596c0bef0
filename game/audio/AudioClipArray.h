#pragma once
// A set of clips that the game picks from at random. The set is an object of its own, so that
// one time lock can cover every clip in it (the lock is keyed on the set's instance id).

#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/scene/Object.h"

namespace game {

class AudioClipArray final : public platform::Object {
  public:
    std::vector<platform::AudioClipPtr> clips;

    bool empty() const { return clips.empty(); }
    std::size_t size() const { return clips.size(); }
};

}  // namespace game
