/*
 * Drives a component's lifecycle and hands its routines and timed calls to the current engine's
 * scheduler, with itself as owner. Activate and Deactivate pair OnEnable with OnDisable through
 * enabledCalled_, so repeated calls do nothing. Start does not run here but is queued with the
 * engine. A behaviour's switch goes through the same pair.
 */
#include "platform/scene/Component.h"

#include "platform/base/Log.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Transform.h"

namespace platform {

Transform* Component::transform() const {
    return gameObject_->transform();
}
const std::string& Component::name() const {
    return gameObject_->name;
}

void Component::Activate() {
    if (destroyed_)
        return;
    if (!awoken_) {
        // Set before Awake so that an Activate reached from inside it, say through SetEnabled,
        // does not run Awake again.
        awoken_ = true;
        Awake();
        if (destroyed_ || !gameObject_->activeInHierarchy())
            return;
    }
    // Awake may have switched the component off, or off and on again, which already ran OnEnable.
    if (IsEnabledFlag() && !enabledCalled_) {
        enabledCalled_ = true;
        OnEnable();
        // A pooled object that comes back before its Start ran is already in the queue.
        if (!started_ && !startQueued_)
            Engine::Current().QueueStart(this);
    }
}

void Component::Deactivate() {
    if (enabledCalled_) {
        // Cleared first, so a Deactivate from within OnDisable does not call it twice.
        enabledCalled_ = false;
        OnDisable();
    }
}

void Behaviour::SetEnabled(bool enabled) {
    if (IsEnabledFlag() == enabled)
        return;
    // Activate reads this switch, so it changes first; before Awake, recording it is enough.
    switchedOff_ = !enabled;
    if (destroyed_ || !awoken_ || !gameObject()->activeInHierarchy())
        return;
    if (enabled) {
        Activate();
    } else {
        Deactivate();
    }
}

Coroutine Component::StartCoroutine(Routine routine) {
    if (destroyed_ || !gameObject_->activeInHierarchy()) {
        Log::WarningF("routine not started: '{}' is inactive", gameObject_->name);
        return {};
    }
    return Engine::Current().scheduler().Start(this, std::move(routine));
}

void Component::StopCoroutine(Coroutine& c) {
    Engine::Current().scheduler().Stop(c);
    // Emptied so the caller's handle no longer refers to the stopped routine.
    c = {};
}

void Component::StopAllCoroutines() {
    Engine::Current().scheduler().StopAll(this);
}

void Component::Invoke(const std::string& callName, std::function<void()> fn, float delaySeconds) {
    Engine::Current().scheduler().Invoke(this, callName, std::move(fn), delaySeconds);
}

void Component::InvokeRepeating(const std::string& callName, std::function<void()> fn,
                                float delaySeconds, float repeatSeconds) {
    Engine::Current().scheduler().Invoke(this, callName, std::move(fn), delaySeconds,
                                         repeatSeconds);
}

void Component::CancelInvoke(const std::string& callName) {
    Engine::Current().scheduler().CancelInvoke(this, callName);
}

void Component::CancelInvoke() {
    Engine::Current().scheduler().CancelInvokes(this);
}

bool Component::IsInvoking(const std::string& callName) const {
    return Engine::Current().scheduler().IsInvoking(this, callName);
}

}  // namespace platform
