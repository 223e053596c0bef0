#pragma once
// Scenes by name. A scene is a builder function that makes its objects; loading one destroys
// every object that does not survive scene loads and builds the new scene at the end of the
// frame in which the load was asked for.

#include <functional>
#include <string>

#include "platform/base/Event.h"

namespace platform {

class SceneManager final {
  public:
    using Builder = std::function<void()>;

    static void RegisterScene(const std::string& name, Builder builder);
    static bool HasScene(const std::string& name);
    /// Asks for a load at the end of this frame; the last request of a frame wins.
    /// An unknown name is logged and ignored.
    static void LoadScene(const std::string& name);
    /// The scene loaded last ("" before any).
    static const std::string& ActiveSceneName();
    /// Raised with the scene's name once its objects have been built.
    static Event<const std::string&>& sceneLoaded();

    // Called by the engine's frame loop.
    static bool HasPendingLoad();
    static void PerformPendingLoad();
    /// Forgets the pending load and the active name (the registered scenes stay).
    static void ResetForTests();
};

}  // namespace platform
