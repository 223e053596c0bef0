/*
 * Keeps one table of templates by name, reads text assets from one root folder and builds scene
 * objects from templates. Instantiate opens a build on the engine, runs the template's function
 * and closes the build, so the new components wake only once the tree is complete. The table and
 * the root are function-local statics made on first use, so templates can be registered even
 * during static initialisation.
 */
#include "platform/scene/Resources.h"

#include <SDL.h>

#include <fstream>
#include <map>
#include <sstream>
#include <system_error>

#include "platform/base/Log.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Transform.h"

#ifndef DRAINFALL_ASSET_DIR
#define DRAINFALL_ASSET_DIR "assets"
#endif
#ifndef DRAINFALL_INSTALLED_ASSET_DIR
#define DRAINFALL_INSTALLED_ASSET_DIR "../share/drainfall"
#endif

namespace platform {
namespace {

std::map<std::string, Template>& Templates() {
    static std::map<std::string, Template> t;
    return t;
}

std::filesystem::path& Root() {
    static std::filesystem::path root = Resources::FindAssetRoot();
    return root;
}

}  // namespace

void Resources::RegisterTemplate(Template t) {
    std::string key = t.name;
    // A second template of the same name replaces the first.
    Templates()[key] = std::move(t);
}

void Resources::RegisterTemplate(const std::string& name,
                                 std::function<GameObject*(Transform*)> build) {
    RegisterTemplate(Template{name, std::move(build)});
}

const Template* Resources::FindTemplate(const std::string& name) {
    auto it = Templates().find(name);
    return it == Templates().end() ? nullptr : &it->second;
}

Template Resources::Load(const std::string& name) {
    const Template* t = FindTemplate(name);
    // An unknown name gives a template that has no builder but keeps the name, so the error in
    // Instantiate can say which one was missing.
    return t ? *t : Template{name, {}};
}

std::optional<std::string> Resources::LoadText(const std::string& path) {
    // Asset paths are names inside the asset folder, never a way out of it.
    if (path.empty() || path.find("..") != std::string::npos || path.front() == '/') {
        return std::nullopt;
    }
    for (const char* ext : {"", ".txt"}) {
        std::filesystem::path file = Root() / (path + ext);
        std::ifstream in(file, std::ios::binary);
        if (!in)
            continue;
        std::ostringstream ss;
        ss << in.rdbuf();
        if (in.bad())
            return std::nullopt;
        // An empty file still yields an empty string: inserting no characters sets a fail flag on
        // ss, which is not tested.
        return ss.str();
    }
    return std::nullopt;
}

std::filesystem::path Resources::FindAssetRoot() {
    // An installed game keeps its assets beside its binary's folder (bin/ and share/drainfall/
    // under one prefix), wherever that prefix has been put. A build-tree binary has no such
    // folder and reads the source tree's assets.
    std::filesystem::path found = DRAINFALL_ASSET_DIR;
    if (char* base = SDL_GetBasePath()) {
        // With a base of /opt/game/bin/ and the default folder this gives
        // /opt/game/share/drainfall, worked out from the text alone.
        const auto installed =
            (std::filesystem::path(base) / DRAINFALL_INSTALLED_ASSET_DIR).lexically_normal();
        SDL_free(base);
        std::error_code ec;
        // Passing ec makes a folder that cannot be examined count as absent instead of throwing.
        if (std::filesystem::is_directory(installed, ec))
            found = installed;
    }
    Log::InfoF("Resources: assets in {}", found.string());
    return found;
}

void Resources::SetAssetRoot(std::filesystem::path root) {
    // Root() searches for the folder on its first call, so the search and its log line run even
    // when the root is set before anything is loaded.
    Root() = std::move(root);
}
const std::filesystem::path& Resources::AssetRoot() {
    return Root();
}

GameObject* Instantiate(const Template& t, Transform* parent) {
    if (!t) {
        Log::ErrorF("template '{}' is empty or not registered", t.name);
        return nullptr;
    }
    Engine& e = Engine::Current();
    e.BeginBuild();
    GameObject* root = t.build(parent);
    e.EndBuild();
    return root;
}

GameObject* Instantiate(const Template& t, glm::vec3 position, glm::quat rotation,
                        Transform* parent) {
    if (!t) {
        Log::ErrorF("template '{}' is empty or not registered", t.name);
        return nullptr;
    }
    Engine& e = Engine::Current();
    e.BeginBuild();
    GameObject* root = t.build(parent);
    if (root) {
        // Placed before EndBuild, so components that wake there already find the final position
        // and rotation.
        root->transform()->SetPosition(position);
        root->transform()->SetRotation(rotation);
    }
    e.EndBuild();
    return root;
}

GameObject* Instantiate(const std::string& templateName, Transform* parent) {
    return Instantiate(Resources::Load(templateName), parent);
}

}  // namespace platform
