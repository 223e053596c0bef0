#pragma once
// The chest-room key that a ball can carry. The ball calls DoActivate when it is released and
// DoCollect when it reaches the cup. What collecting a key does (the saved key count, the row of
// key icons) comes with the chest room; until then the key only remembers what happened to it.

#include "platform/scene/Component.h"

namespace game {

class KeyCollectable : public platform::Behaviour {
  public:
    /// The ball carrying the key has left the water.
    virtual void DoActivate() { activated = true; }
    /// The ball carrying the key has reached the cup.
    virtual void DoCollect() { collected = true; }

    bool activated = false;
    bool collected = false;
};

}  // namespace game
