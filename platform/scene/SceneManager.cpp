/*
 * Holds a table of named scene builders and one slot for a wanted load. A request only fills the
 * slot. PerformPendingLoad later empties it, destroys the old scene's objects, runs the builder
 * between BeginBuild and EndBuild, and then announces the name.
 */
#include "platform/scene/SceneManager.h"

#include <map>

#include "platform/base/Log.h"
#include "platform/scene/Engine.h"

namespace platform {
namespace {

struct SceneState {
    std::map<std::string, SceneManager::Builder> scenes;
    std::string pending;
    bool hasPending = false;
    std::string active;
    Event<const std::string&> loaded;
};

SceneState& State() {
    static SceneState s;
    return s;
}

}  // namespace

void SceneManager::RegisterScene(const std::string& name, Builder builder) {
    State().scenes[name] = std::move(builder);
}

bool SceneManager::HasScene(const std::string& name) {
    return State().scenes.count(name) > 0;
}

void SceneManager::LoadScene(const std::string& name) {
    if (!HasScene(name)) {
        Log::ErrorF("scene '{}' is not registered; load ignored", name);
        return;
    }
    State().pending = name;
    State().hasPending = true;
}

const std::string& SceneManager::ActiveSceneName() {
    return State().active;
}
Event<const std::string&>& SceneManager::sceneLoaded() {
    return State().loaded;
}
bool SceneManager::HasPendingLoad() {
    return State().hasPending;
}

void SceneManager::PerformPendingLoad() {
    SceneState& s = State();
    if (!s.hasPending)
        return;
    // Cleared before the builder runs, so a LoadScene made by the builder or a sceneLoaded
    // listener stays pending for the next call.
    s.hasPending = false;
    // A copy, because such a LoadScene overwrites pending while this name is still needed.
    const std::string name = s.pending;
    Engine& engine = Engine::Current();
    engine.DestroySceneObjects();
    engine.BeginBuild();
    s.scenes[name]();
    engine.EndBuild();
    s.active = name;
    s.loaded.Invoke(name);
}

void SceneManager::ResetForTests() {
    State().hasPending = false;
    State().pending.clear();
    State().active.clear();
}

}  // namespace platform
