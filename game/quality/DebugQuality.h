#pragma once
// A development label that shows the quality level, the target frame rate and the measured
// frame rate: "Quality: High FPS(tgt=60): 59.8 ".

#include <string>

#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

namespace platform {
class Text;
}

namespace game {

class DebugQuality final : public platform::Behaviour {
  public:
    /// The label to write to (set in the scene); nothing is written while it is empty.
    platform::Ref<platform::Text> label;

    /// The label's text for a level name, a target frame rate and a real frame time (seconds).
    static std::string Caption(const std::string& levelName, int targetFrameRate,
                               float unscaledDeltaTime);

  protected:
    void Update() override;
};

}  // namespace game
