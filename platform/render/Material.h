#pragma once
// Materials: what a mesh is drawn with. A colour, an optional texture, named values that game
// code sets and animates ("_DissolveValue", "_Color1_B"), and a shader: the game's own function
// from those values to what is drawn. Shaders also read global values set by name.

#include <functional>
#include <map>
#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "platform/base/Color.h"
#include "platform/render/Draw.h"

namespace platform {

class Material;

/// What a material's values do to the drawn result. Both parts are optional: without `tint`
/// the material's colour tints every vertex; without `vertex` the tinted vertex colour is drawn.
struct Shader {
    std::string name;
    /// Once per draw: the colour every vertex colour is multiplied by.
    std::function<Color(const Material&)> tint;
    /// Per vertex: the final colour from the tinted vertex colour, the vertex's texture
    /// coordinate and its world position (dissolves, gradients, water ripples).
    std::function<Color(const Material&, Color tinted, glm::vec2 uv, glm::vec3 world)> vertex;

    static void SetGlobalFloat(const std::string& name, float value);
    static float GetGlobalFloat(const std::string& name, float fallback = 0.0f);
    static void SetGlobalVector(const std::string& name, glm::vec4 value);
    static glm::vec4 GetGlobalVector(const std::string& name);
    static void SetGlobalColor(const std::string& name, Color value);
    static Color GetGlobalColor(const std::string& name);
    static void SetGlobalTexture(const std::string& name, TexturePtr texture);
    static TexturePtr GetGlobalTexture(const std::string& name);
    static void ResetGlobalsForTests();
};
using ShaderPtr = std::shared_ptr<const Shader>;

class Material {
  public:
    Material() = default;
    explicit Material(ShaderPtr s) : shader(std::move(s)) {}

    std::string name;
    Color color = Color::White();
    TexturePtr mainTexture;
    ShaderPtr shader;

    /// "_Color" is the material's colour; other names are the shader's own values.
    void SetColor(const std::string& property, Color value);
    Color GetColor(const std::string& property) const;
    void SetFloat(const std::string& property, float value);
    float GetFloat(const std::string& property, float fallback = 0.0f) const;
    void SetVector(const std::string& property, glm::vec4 value);
    glm::vec4 GetVector(const std::string& property) const;
    bool HasProperty(const std::string& property) const;

    /// The colour this draw multiplies vertex colours by (the shader's tint, else `color`).
    Color Tint() const { return shader && shader->tint ? shader->tint(*this) : color; }

  private:
    std::map<std::string, float> floats_;
    std::map<std::string, Color> colors_;
    std::map<std::string, glm::vec4> vectors_;
};
using MaterialPtr = std::shared_ptr<Material>;

}  // namespace platform
