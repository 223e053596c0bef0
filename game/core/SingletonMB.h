#pragma once
// The single-instance base of components that exist once per process and are found, not made:
// the shared instance is the first loaded, active component of the type, and a further copy
// destroys its own object when it is created.
//
// Finding one walks every loaded component, so a scene without one (a test scene, a benchmark)
// would pay that walk on every call. The base counts the live copies of the type: with none
// alive the answer is known without looking.

#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Object.h"

namespace game {

template <class T>
class SingletonMB : public platform::Behaviour {
  public:
    /// The instance among the loaded objects, or nullptr when there is none.
    static T* Instance() {
        if (live_ == 0)
            return nullptr;
        if (T* known = instance_.get(); known && !known->IsDestroyed())
            return known;
        T* found = platform::FindObjectOfType<T>();
        instance_ = found;
        return found;
    }

  protected:
    SingletonMB() { ++live_; }
    ~SingletonMB() override { --live_; }

    /// Call first in the derived Awake; false when this copy is a duplicate and is going away.
    bool RegisterSingleton() {
        T* existing = Instance();
        if (existing && existing != this) {
            platform::Destroy(gameObject());
            return false;
        }
        instance_ = static_cast<T*>(this);
        return true;
    }

  private:
    static inline platform::Ref<T> instance_;
    /// Copies of the type constructed and not yet destroyed, in any state.
    static inline int live_ = 0;
};

}  // namespace game
