#pragma once
// What the interface submits to the screen-space draw list, kept as plain commands first so the
// geometry of a frame can be looked at (tests, debugging) before it is handed to the renderer.

#include <string>
#include <vector>

#include "platform/render/Draw.h"

namespace platform {

class Graphic;

/// One drawing step of the interface; which fields count depends on its kind.
struct UiDrawCommand {
    /// A sprite in a rectangle, textured triangles, a text, or the start or end of a clip.
    enum class Kind { Image, Triangles, Text, PushClip, PopClip };
    Kind kind = Kind::Image;
    /// The element that made it (nullptr for clips).
    const Graphic* source = nullptr;
    SpritePtr sprite;                  ///< Image
    const Texture* texture = nullptr;  ///< Triangles
    Rect rect;                         ///< Image and Text: local rectangle; clips: screen rectangle
    Color color;                       ///< Image
    Affine2D transform{1.0f};          ///< Image and Text: local to screen
    std::vector<Vertex2D> vertices;    ///< Triangles, in screen pixels
    std::string text;                  ///< Text
    TextStyle style;                   ///< Text
};

/// The interface's drawing for one frame, in order.
class UiDrawList {
  public:
    /// Adds a command after the others.
    void Add(UiDrawCommand c) { commands_.push_back(std::move(c)); }
    const std::vector<UiDrawCommand>& commands() const { return commands_; }
    void Clear() { commands_.clear(); }
    /// Hands every command to the renderer's DrawList, in order.
    void Submit() const;

  private:
    std::vector<UiDrawCommand> commands_;
};

/// A glm 4x4 world matrix reduced to the 2D screen transform.
Affine2D ToAffine2D(const glm::mat4& m);
/// Area of the triangles (consecutive triples), for checking coverage.
float TriangleArea(const std::vector<Vertex2D>& triangles);

}  // namespace platform
