#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/render/Renderer.h"
#include "platform/render/Screen.h"
#include "platform/scene/Engine.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/CanvasSystem.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiTree.h"

namespace platform {
namespace {

std::optional<Rect> Intersect(std::optional<Rect> a, Rect b) {
    if (!a)
        return b;
    float x0 = std::max(a->x, b.x), y0 = std::max(a->y, b.y);
    float x1 = std::min(a->xMax(), b.xMax()), y1 = std::min(a->yMax(), b.yMax());
    return Rect{x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

void Walk(GameObject* g, UiNode node, const std::function<void(const UiNode&)>& visit,
          const std::function<void(const UiNode&, bool)>& clip) {
    node.object = g;
    for (CanvasGroup* group : g->GetComponents<CanvasGroup>()) {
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
    }
    auto* rt = dynamic_cast<RectTransform*>(g->transform());
    if (rt) {
        for (Selectable* s : g->GetComponents<Selectable>()) {
            if (s->enabled() && s->IsPressed() && s->pressedScale != 1.0f) {
                glm::vec2 c = rt->WorldRect().center();
                float k = s->pressedScale;
                Affine2D shrink(glm::vec3(k, 0, 0), glm::vec3(0, k, 0),
                                glm::vec3(c.x * (1 - k), c.y * (1 - k), 1));
                node.visual = node.visual * shrink;
                break;
            }
        }
    }
    visit(node);
    bool clips = false;
    if (rt)
        for (RectMask2D* m : g->GetComponents<RectMask2D>())
            clips = clips || m->enabled();
    UiNode inner = node;
    if (clips) {
        inner.clip = Intersect(node.clip, rt->WorldRect());
        if (clip)
            clip(inner, true);
    }
    for (Transform* child : g->transform()->children()) {
        GameObject* cg = child->gameObject();
        if (cg->activeSelf() && !cg->IsDestroyed())
            Walk(cg, inner, visit, clip);
    }
    if (clips && clip)
        clip(inner, false);
}

}  // namespace

// ---- Canvas ---------------------------------------------------------------------------------

Canvas* Canvas::Create(std::string name, int order, Transform* parent) {
    RectTransform* rt = RectTransform::Create(std::move(name), parent);
    auto* c = rt->gameObject()->AddComponent<Canvas>();
    c->sortingOrder = order;
    c->UpdateLayout();
    return c;
}

namespace {
// Asked for several times a frame by layout, drawing and touches: kept, not searched for.
std::vector<Canvas*>& LiveCanvases() {
    static std::vector<Canvas*> canvases;
    return canvases;
}
}  // namespace

const std::vector<Canvas*>& Canvas::All() {
    return LiveCanvases();
}

void Canvas::OnDestroy() {
    std::erase(LiveCanvases(), this);
}

void Canvas::Awake() {
    LiveCanvases().push_back(this);
    Engine::Current().System<CanvasSystem>();
    Engine::Current().System<EventSystem>();
    UpdateLayout();
}

RectTransform* Canvas::rectTransform() const {
    return dynamic_cast<RectTransform*>(transform());
}

glm::vec2 Canvas::ScreenSize() {
    return {static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
}

float Canvas::scaleFactor() const {
    glm::vec2 screen = ScreenSize();
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screen.x <= 0 || screen.y <= 0)
        return 1.0f;
    // Blend in log space so that matching half-way treats doubling and halving alike.
    float logW = std::log2(screen.x / referenceResolution.x);
    float logH = std::log2(screen.y / referenceResolution.y);
    return std::exp2(logW + (logH - logW) * matchWidthOrHeight);
}

void Canvas::UpdateLayout() {
    RectTransform* rt = rectTransform();
    if (!rt ||
        (transform()->parent() && gameObject()->parentObject()->GetComponentInParent<Canvas>()))
        return;  // a canvas inside another canvas is laid out as a plain element
    glm::vec2 screen = ScreenSize();
    float s = scaleFactor();
    rt->Set({0, 0}, {0, 0}, {0.5f, 0.5f}, {0, 0}, screen / s);
    rt->SetPosition({screen.x * 0.5f, screen.y * 0.5f, 0.0f});
    rt->SetRotation({1, 0, 0, 0});
    rt->SetLocalScale({s, s, 1.0f});
}

// ---- walking the tree -----------------------------------------------------------------------

void WalkCanvas(Canvas* canvas, const std::function<void(const UiNode&)>& visit,
                const std::function<void(const UiNode&, bool)>& clip) {
    Walk(canvas->gameObject(), UiNode{}, visit, clip);
}

std::vector<Canvas*> CanvasesInDrawOrder() {
    std::vector<Canvas*> out;
    for (Canvas* c : Canvas::All()) {
        if (c->IsDestroyed() || !c->enabled() || !c->gameObject()->activeInHierarchy())
            continue;
        GameObject* parent = c->gameObject()->parentObject();
        if (parent && parent->GetComponentInParent<Canvas>())
            continue;  // drawn with the canvas it sits in
        out.push_back(c);
    }
    std::stable_sort(out.begin(), out.end(),
                     [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    return out;
}

// ---- CanvasSystem ---------------------------------------------------------------------------

void CanvasSystem::UpdateLayouts() {
    for (Canvas* c : CanvasesInDrawOrder())
        c->UpdateLayout();
}

void CanvasSystem::PreFrame() {
    UpdateLayouts();
}

UiDrawList CanvasSystem::Build() {
    UpdateLayouts();
    for (Selectable* s : FindObjectsOfType<Selectable>())
        s->ApplyTint();
    UiDrawList list;
    for (Canvas* canvas : CanvasesInDrawOrder()) {
        WalkCanvas(
            canvas,
            [&](const UiNode& node) {
                if (node.alpha <= 0.0f ||
                    (node.clip && (node.clip->width <= 0 || node.clip->height <= 0)))
                    return;
                for (Graphic* gr : node.object->GetComponents<Graphic>()) {
                    if (!gr->enabled())
                        continue;
                    Affine2D toScreen =
                        node.visual * ToAffine2D(node.object->transform()->localToWorldMatrix());
                    gr->Populate(list, toScreen, node.alpha);
                }
            },
            [&](const UiNode& node, bool enter) {
                UiDrawCommand c;
                c.kind = enter ? UiDrawCommand::Kind::PushClip : UiDrawCommand::Kind::PopClip;
                c.rect = node.clip.value_or(Rect{});
                list.Add(std::move(c));
            });
    }
    return list;
}

void CanvasSystem::Render() {
    if (Renderer::DrawsThisFrame())
        Build().Submit();
}

}  // namespace platform
