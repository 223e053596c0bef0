#pragma once
// A picture element: a sprite (or a plain colour without one) filling the element's rectangle.
// Simple stretches it (or fits it, with preserveAspect), Sliced keeps the sprite's nine-slice
// borders, Filled shows only a part of it: fillAmount (0..1) of the width, the height, or of a
// full turn about the centre starting at fillOrigin and running clockwise or not. An enabled
// UiMeshEffect on the same object reshapes the picture, which is then drawn as triangles.

#include <vector>

#include "platform/render/Draw.h"
#include "platform/ui/Graphic.h"

namespace platform {

class Image : public Graphic {
  public:
    /// How the sprite covers the rectangle (see the note above).
    enum class Type { Simple, Sliced, Filled };
    /// What a Filled image fills: a share of the width, of the height, or of a full turn.
    enum class FillMethod { Horizontal, Vertical, Radial360 };
    /// Horizontal: Left, Right. Vertical: Bottom, Top. Radial360: Bottom, Right, Top, Left.
    enum class Origin { Left, Right, Bottom, Top };

    /// The picture; without one the rectangle is filled with the colour.
    SpritePtr sprite;
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    /// Where the filled part starts.
    Origin fillOrigin = Origin::Bottom;
    /// Radial360: the direction the filled part grows in.
    bool fillClockwise = true;
    /// Simple: fit the sprite inside the rectangle at its own aspect instead of stretching it.
    bool preserveAspect = false;

    /// The share a Filled image shows, 0..1 (the setter clamps).
    float fillAmount() const { return fillAmount_; }
    void SetFillAmount(float amount);

    void Populate(UiDrawList& out, const Affine2D& toScreen, float alpha) const override;

    /// The filled part of `rect` as triangles (consecutive triples) with texture coordinates
    /// taken from `uv` (normalised, y down), before any transform.
    static std::vector<Vertex2D> FillTriangles(Rect rect, Rect uv, FillMethod method, Origin origin,
                                               bool clockwise, float amount, Color color);
    /// The part of `rect` a picture of this aspect (width / height) fills when fitted inside.
    static Rect FitAspect(Rect rect, float aspect);

  private:
    float fillAmount_ = 1.0f;
};

}  // namespace platform
