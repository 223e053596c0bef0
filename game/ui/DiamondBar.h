#pragma once
// The diamond counter: a gem and the count beside it. The home screen's shop brings its own
// behaviour; here it is the label that others fill.

#include "platform/scene/Component.h"

namespace platform {
class Text;
}

namespace game {

class DiamondBar final : public platform::Behaviour {
  public:
    /// The count.
    platform::Ref<platform::Text> label;
};

}  // namespace game
