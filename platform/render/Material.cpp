/*
 * Stores named values at two levels: one process-wide set behind Shader's static functions, and
 * one set of maps inside each Material. Both read through Find, so an unset name gives a fallback
 * and leaves the maps unchanged. The two levels are not linked: a material lookup does not fall
 * through to the globals.
 */
#include "platform/render/Material.h"

namespace platform {
namespace {

struct Globals {
    std::map<std::string, float> floats;
    std::map<std::string, glm::vec4> vectors;
    std::map<std::string, Color> colors;
    std::map<std::string, TexturePtr> textures;
};

// Built on first use, so setting a global during static initialisation elsewhere still finds live
// maps.
Globals& G() {
    static Globals g;
    return g;
}

// V is deduced from the fallback alone, so callers pass a value of the exact result type.
template <class M, class V>
V Find(const M& map, const std::string& key, V fallback) {
    auto it = map.find(key);
    return it == map.end() ? fallback : it->second;
}

}  // namespace

void Shader::SetGlobalFloat(const std::string& name, float value) {
    G().floats[name] = value;
}
float Shader::GetGlobalFloat(const std::string& name, float fallback) {
    return Find(G().floats, name, fallback);
}
void Shader::SetGlobalVector(const std::string& name, glm::vec4 value) {
    G().vectors[name] = value;
}
glm::vec4 Shader::GetGlobalVector(const std::string& name) {
    return Find(G().vectors, name, glm::vec4(0.0f));
}
void Shader::SetGlobalColor(const std::string& name, Color value) {
    G().colors[name] = value;
}
Color Shader::GetGlobalColor(const std::string& name) {
    return Find(G().colors, name, Color::Clear());
}
void Shader::SetGlobalTexture(const std::string& name, TexturePtr texture) {
    G().textures[name] = std::move(texture);
}
TexturePtr Shader::GetGlobalTexture(const std::string& name) {
    return Find(G().textures, name, TexturePtr{});
}
void Shader::ResetGlobalsForTests() {
    G() = {};
}

// "_Color" goes to the public field because Tint reads that field; a map entry under that name
// would have no effect on it.
void Material::SetColor(const std::string& property, Color value) {
    if (property == "_Color")
        color = value;
    else
        colors_[property] = value;
}
Color Material::GetColor(const std::string& property) const {
    return property == "_Color" ? color : Find(colors_, property, Color::Clear());
}
void Material::SetFloat(const std::string& property, float value) {
    floats_[property] = value;
}
float Material::GetFloat(const std::string& property, float fallback) const {
    return Find(floats_, property, fallback);
}
void Material::SetVector(const std::string& property, glm::vec4 value) {
    vectors_[property] = value;
}
glm::vec4 Material::GetVector(const std::string& property) const {
    return Find(vectors_, property, glm::vec4(0.0f));
}
// True for "_Color" even on a new material, since the field always has a value.
bool Material::HasProperty(const std::string& property) const {
    return property == "_Color" || floats_.contains(property) || colors_.contains(property) ||
           vectors_.contains(property);
}

}  // namespace platform
