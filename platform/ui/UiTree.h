#pragma once
// Internal to platform/ui: the walk over a canvas's elements shared by drawing and touch tests.

#include <cstdint>
#include <functional>
#include <optional>

#include "platform/render/Draw.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"

namespace platform {

class Canvas;

/// One element of a canvas as the walk reaches it, with what the groups above it decide.
struct UiNode {
    GameObject* object = nullptr;
    /// The element's rectangle (nullptr if its object has a plain transform).
    RectTransform* rectTransform = nullptr;
    /// The product of the canvas groups' alphas down to here.
    float alpha = 1.0f;
    /// False when a canvas group above turns controls off.
    bool interactable = true;
    /// False when a canvas group above lets touches through.
    bool blocksRaycasts = true;
    /// The screen rectangle drawing and touches are limited to, if any.
    std::optional<Rect> clip;
    /// Extra screen-space transform for drawing only (a pressed button's shrink).
    Affine2D visual{1.0f};
};

/// What a component is to the interface, as flags: the walks run over every element every
/// frame, and asking a type once is much cheaper than a cast per component per question.
enum UiKind : std::uint8_t {
    UI_KIND_GROUP = 1,       // CanvasGroup
    UI_KIND_MASK = 2,        // RectMask2D
    UI_KIND_SELECTABLE = 4,  // Selectable
    UI_KIND_GRAPHIC = 8,     // Graphic
    UI_KIND_HANDLER = 16,    // PointerHandler
    UI_KIND_CANVAS = 32,     // Canvas
    UI_KIND_RECT = 64,       // RectTransform
};
/// The UiKind flags of the component's own type (found with casts once per type).
std::uint8_t UiKindsOf(const Component& component);

/// The object's rectangle, or nullptr when its transform is a plain one.
inline RectTransform* RectTransformOf(GameObject* g) {
    Transform* t = g->transform();
    return (UiKindsOf(*t) & UI_KIND_RECT) ? static_cast<RectTransform*>(t) : nullptr;
}

/// Visits `g` and every active object below it, depth first in sibling order. `clip(node, true)`
/// is called before the children of a clipping element and `clip(node, false)` after them.
template <class Visit, class Clip>
void WalkUiTree(GameObject* g, UiNode node, Visit& visit, Clip& clip) {
    node.object = g;
    RectTransform* rt = RectTransformOf(g);
    node.rectTransform = rt;
    bool clips = false, shrunk = false;
    for (const auto& c : g->components()) {
        const std::uint8_t kinds = UiKindsOf(*c);
        if (kinds & UI_KIND_GROUP) {
            const auto* group = static_cast<const CanvasGroup*>(c.get());
            if (!group->enabled())
                continue;
            if (group->ignoreParentGroups) {
                node.alpha = group->alpha;
                node.interactable = group->interactable;
                node.blocksRaycasts = group->blocksRaycasts;
            } else {
                node.alpha *= group->alpha;
                node.interactable = node.interactable && group->interactable;
                node.blocksRaycasts = node.blocksRaycasts && group->blocksRaycasts;
            }
        } else if ((kinds & UI_KIND_SELECTABLE) && rt && !shrunk) {
            const auto* s = static_cast<const Selectable*>(c.get());
            if (s->enabled() && s->IsPressed() && s->pressedScale != 1.0f) {
                glm::vec2 center = rt->WorldRect().center();
                float k = s->pressedScale;
                Affine2D shrink(glm::vec3(k, 0, 0), glm::vec3(0, k, 0),
                                glm::vec3(center.x * (1 - k), center.y * (1 - k), 1));
                node.visual = node.visual * shrink;
                shrunk = true;
            }
        } else if ((kinds & UI_KIND_MASK) && rt) {
            clips = clips || static_cast<const RectMask2D*>(c.get())->enabled();
        }
    }
    visit(node);
    UiNode inner = node;
    if (clips) {
        const Rect b = rt->WorldRect();
        if (!inner.clip) {
            inner.clip = b;
        } else {
            const Rect a = *inner.clip;
            float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
            float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
            inner.clip = Rect{x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
        }
        clip(inner, true);
    }
    for (Transform* child : g->transform()->children()) {
        GameObject* cg = child->gameObject();
        if (cg->activeSelf() && !cg->IsDestroyed())
            WalkUiTree(cg, inner, visit, clip);
    }
    if (clips)
        clip(inner, false);
}

/// Visits every active object of the canvas's tree depth first in sibling order. `clip` is called
/// with true before the children of a clipping element and with false after them.
void WalkCanvas(Canvas* canvas, const std::function<void(const UiNode&)>& visit,
                const std::function<void(const UiNode&, bool enter)>& clip = {});

/// The root canvases that are active, in drawing order.
std::vector<Canvas*> CanvasesInDrawOrder();

}  // namespace platform
