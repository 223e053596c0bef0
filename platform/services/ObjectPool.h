#pragma once
// Reuse of objects that come and go by the hundred (the balls): Spawn takes an idle instance of
// a template, or builds a new one when none is idle; Despawn deactivates an instance and keeps
// it for the next Spawn. Instances are keyed by their template's name. An instance that is
// destroyed instead (with its scene, or by Destroy) is simply forgotten.
// Idle instances wait, inactive, under one object that survives scene loads.
// Main thread only.

#include <functional>
#include <string>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/scene/Resources.h"

namespace platform {

class GameObject;
class Transform;

class ObjectPool final {
  public:
    /// Makes the template known and builds `preCreate` idle instances of it now (fewer when
    /// some are already idle).
    static void Register(const Template& t, int preCreate = 0);
    /// An active instance of the template at a world position and rotation under `parent`
    /// (nullptr: at the root): an idle one when there is one, else a new one. An idle
    /// instance becomes active after it is placed, so its OnEnable sees where it is.
    static GameObject* Spawn(const Template& t, glm::vec3 position,
                             glm::quat rotation = glm::quat(1, 0, 0, 0),
                             Transform* parent = nullptr);
    /// The same, with `prepare` called on the instance once it is placed: an idle one before it
    /// becomes active, so that what `prepare` sets is what its OnEnable sees; a new one, which
    /// Instantiate wakes at once, just after.
    static GameObject* Spawn(const Template& t, glm::vec3 position, glm::quat rotation,
                             Transform* parent, const std::function<void(GameObject&)>& prepare);
    /// The same for a template registered under this name (nullptr when unknown).
    static GameObject* Spawn(const std::string& templateName, glm::vec3 position,
                             glm::quat rotation = glm::quat(1, 0, 0, 0),
                             Transform* parent = nullptr);
    /// Deactivates a spawned instance and keeps it for reuse. An object that did not come from
    /// the pool is destroyed instead; an instance that is already idle is left alone.
    static void Despawn(GameObject* object);

    /// Whether the object is an instance the pool made (spawned or idle).
    static bool IsPooled(const GameObject* object);
    /// Idle instances of the template that are still alive.
    static int IdleCount(const std::string& templateName);
    /// Instances of the template the pool has built and that are still alive.
    static int InstanceCount(const std::string& templateName);

    /// Forgets every template and instance (the instances themselves are left to the scene).
    static void ResetForTests();
};

}  // namespace platform
