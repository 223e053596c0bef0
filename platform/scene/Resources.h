#pragma once
// Templates ("prefabs") and text assets by path. A template is a named builder function that
// makes an object tree and wires its fields; Instantiate runs it and wakes the new components
// once the whole tree is built. Text assets are files under the asset folder: "Levels/7" reads
// assets/Levels/7.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace platform {

class GameObject;
class Transform;

struct Template {
    std::string name;
    /// Builds the tree under `parent` (nullptr: at the root) and returns its root object.
    std::function<GameObject*(Transform* parent)> build;

    explicit operator bool() const { return static_cast<bool>(build); }
};

class Resources final {
  public:
    static void RegisterTemplate(Template t);
    static void RegisterTemplate(const std::string& name,
                                 std::function<GameObject*(Transform*)> build);
    /// The registered template of this name, or nullptr.
    static const Template* FindTemplate(const std::string& name);
    /// A copy of the registered template (empty when unknown).
    static Template Load(const std::string& name);

    /// The text of an asset file, or nothing when it is missing or unreadable.
    static std::optional<std::string> LoadText(const std::string& path);
    /// Where the assets are unless SetAssetRoot says otherwise: share/drainfall beside the
    /// folder of the running binary when there is one (an installed game), else the source
    /// tree's assets folder (a build-tree run).
    static std::filesystem::path FindAssetRoot();
    static void SetAssetRoot(std::filesystem::path root);
    static const std::filesystem::path& AssetRoot();
};

/// Builds the template under `parent` and wakes it. Returns the root (nullptr for an empty
/// template, with a log line).
GameObject* Instantiate(const Template& t, Transform* parent = nullptr);
/// Builds the template and places its root at a world position and rotation before it wakes.
GameObject* Instantiate(const Template& t, glm::vec3 position, glm::quat rotation,
                        Transform* parent = nullptr);
/// Builds the template by its registered name.
GameObject* Instantiate(const std::string& templateName, Transform* parent = nullptr);

}  // namespace platform
