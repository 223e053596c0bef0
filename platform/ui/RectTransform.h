#pragma once
// The transform of an interface element: a rectangle placed relative to its parent's rectangle.
// Anchors (anchorMin, anchorMax) are fractions of the parent's rectangle; when they coincide the
// element keeps its size (sizeDelta) and sits at anchoredPosition from that anchor point, when they
// differ it stretches with the parent and sizeDelta is what it has more than the anchored area.
// The pivot (fractions of the element's own rectangle) is the point that anchoredPosition places
// and that rotation and scale turn about.
//
// The plain transform underneath (local position, rotation, scale) stays the source of the
// element's placement, so tweens that move or scale it work as for any object. When the parent's
// rectangle changes (a new screen size), the local position follows so that anchoredPosition is
// kept. World space of a screen canvas is screen pixels, origin bottom-left, y up.

#include <array>
#include <cstdint>
#include <string>

#include <glm/vec2.hpp>

#include "platform/render/Draw.h"
#include "platform/scene/Transform.h"

namespace platform {

class RectTransform : public Transform {
  public:
    RectTransform();
    ~RectTransform() override;

    /// The two directions a rectangle is sized along.
    enum class Axis { Horizontal = 0, Vertical = 1 };

    /// A new interface object (with a RectTransform) under `parent`.
    static RectTransform* Create(std::string name, Transform* parent = nullptr);

    /// The layout values, in fractions of the parent (anchors), of the element (pivot) and in
    /// the parent's units (sizeDelta, anchoredPosition): see the note above.
    glm::vec2 anchorMin() const { return anchorMin_; }
    glm::vec2 anchorMax() const { return anchorMax_; }
    glm::vec2 pivot() const { return pivot_; }
    glm::vec2 sizeDelta() const { return sizeDelta_; }
    /// The pivot's offset from its anchor point; follows the parent's rectangle first.
    glm::vec2 anchoredPosition();
    /// Each setter keeps the other values (anchoredPosition included).
    void SetAnchorMin(glm::vec2 v);
    void SetAnchorMax(glm::vec2 v);
    void SetAnchors(glm::vec2 min, glm::vec2 max);
    void SetPivot(glm::vec2 v);
    void SetSizeDelta(glm::vec2 v);
    void SetAnchoredPosition(glm::vec2 p);
    /// Sets the size along one axis to `size`, whatever the anchors.
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    /// Anchors, pivot, size and position in one go (templates).
    void Set(glm::vec2 anchorMinValue, glm::vec2 anchorMaxValue, glm::vec2 pivotValue,
             glm::vec2 anchoredPositionValue, glm::vec2 sizeDeltaValue);

    /// The element's rectangle in its own local space (the pivot at the origin).
    Rect rect();
    /// The four corners in world space (screen pixels for a screen canvas): bottom-left,
    /// top-left, top-right, bottom-right.
    std::array<glm::vec3, 4> GetWorldCorners();
    /// The screen-aligned box around the world corners.
    Rect WorldRect();
    /// True when the screen point falls inside the element's (possibly turned) rectangle.
    bool ContainsScreenPoint(glm::vec2 screenPoint);
    /// A screen point in the element's local space.
    glm::vec2 ScreenToLocal(glm::vec2 screenPoint) const;

    /// Brings the local position in line with the parent's current rectangle.
    void SyncWithParent();
    /// Grows whenever a layout value of any rectangle changes or a rectangle is made or
    /// destroyed: equal counts at two moments mean every rectangle is as it was.
    static std::uint64_t LayoutEpoch() { return layoutEpoch_; }
    /// The point of the parent's rectangle (in the parent's space) that the local position was
    /// last placed from; 0 under a parent that has no rectangle.
    glm::vec2 placedFrom() const { return reference_; }

  private:
    glm::vec2 ParentSize();
    Rect ParentRect();
    glm::vec2 AnchorReference();
    glm::vec2 AnchorReference(const Rect& parentRect) const;
    void SyncWith(const Rect& parentRect);
    /// True when the kept rectangle still holds: no layout value of any rectangle changed and
    /// no rectangle was made or destroyed since it was computed, and neither this element nor
    /// any element up the tree moved to another parent.
    bool CachedRectValid() const;
    /// Applies a change of the layout values, keeping anchoredPosition.
    template <class F>
    void Change(F&& f);

    glm::vec2 anchorMin_{0.5f, 0.5f};
    glm::vec2 anchorMax_{0.5f, 0.5f};
    glm::vec2 pivot_{0.5f, 0.5f};
    glm::vec2 sizeDelta_{100.0f, 100.0f};
    glm::vec2 reference_{0.0f};  // the anchor point the local position was last placed from

    // A rectangle depends only on the layout values up the tree (never on positions), so it is
    // kept until one of them changes. One count for every rectangle: a change anywhere makes
    // every kept rectangle stale, which is rare next to the walks that read them each frame.
    static inline std::uint64_t layoutEpoch_ = 1;
    std::uint64_t rectEpoch_ = 0;
    const Transform* rectParent_ = nullptr;  // the parent the kept rectangle was computed under
    RectTransform* parentRect_ = nullptr;    // the same parent when it is a rectangle
    Rect rect_{};
};

}  // namespace platform
