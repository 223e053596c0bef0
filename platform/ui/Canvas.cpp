#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <typeinfo>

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

std::uint8_t UiKindsOf(const Component& component) {
    static auto* known = new detail::TypeMemo<std::uint8_t>();
    const std::type_info* type = &typeid(component);
    std::uint8_t kinds = 0;
    if (known->Find(type, kinds))
        return kinds;
    const Component* c = &component;
    if (dynamic_cast<const CanvasGroup*>(c))
        kinds |= UI_KIND_GROUP;
    if (dynamic_cast<const RectMask2D*>(c))
        kinds |= UI_KIND_MASK;
    if (dynamic_cast<const Selectable*>(c))
        kinds |= UI_KIND_SELECTABLE;
    if (dynamic_cast<const Graphic*>(c))
        kinds |= UI_KIND_GRAPHIC;
    if (dynamic_cast<const PointerHandler*>(c))
        kinds |= UI_KIND_HANDLER;
    if (dynamic_cast<const Canvas*>(c))
        kinds |= UI_KIND_CANVAS;
    if (dynamic_cast<const RectTransform*>(c))
        kinds |= UI_KIND_RECT;
    known->Insert(type, kinds);
    return kinds;
}

namespace {

// True when `g` or an object above it has a canvas (GetComponentInParent<Canvas>, without a
// cast per component).
bool HasCanvasInParent(const GameObject* g) {
    for (; g; g = g->parentObject())
        for (const auto& c : g->components())
            if (UiKindsOf(*c) & UI_KIND_CANVAS)
                return true;
    return false;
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
    return RectTransformOf(gameObject());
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

namespace {

// Equal to the bit (0 and -0 apart), as values that are set again must be to leave them be.
template <class T>
bool Same(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

// Whether the canvas already stands as UpdateLayout would place it: then laying it out again
// (every frame, and for every touch test) is left out, so that nothing counts as moved. Under a
// parent with a rectangle the answer is no: that rectangle may have changed.
bool LaidOut(const RectTransform& rt, glm::vec2 size, glm::vec3 centre, float scale) {
    const Transform* parent = rt.parent();
    if (parent && (UiKindsOf(*parent) & UI_KIND_RECT))
        return false;
    // What Set, SetPosition and SetRotation leave in the local values.
    const glm::vec2 zero{0.0f, 0.0f};
    const glm::vec3 position = parent ? parent->InverseTransformPoint(centre) : centre;
    const glm::quat identity{1, 0, 0, 0};
    const glm::quat rotation = parent ? glm::normalize(glm::inverse(parent->rotation()) * identity)
                                      : glm::normalize(identity);
    return Same(rt.anchorMin(), zero) && Same(rt.anchorMax(), zero) &&
           Same(rt.pivot(), glm::vec2{0.5f, 0.5f}) && Same(rt.sizeDelta(), size) &&
           Same(rt.placedFrom(), zero) && Same(rt.localPosition(), position) &&
           Same(rt.localRotation(), rotation) &&
           Same(rt.localScale(), glm::vec3{scale, scale, 1.0f});
}

}  // namespace

void Canvas::UpdateLayout() {
    RectTransform* rt = rectTransform();
    if (!rt || (transform()->parent() && HasCanvasInParent(gameObject()->parentObject())))
        return;  // a canvas inside another canvas is laid out as a plain element
    glm::vec2 screen = ScreenSize();
    float s = scaleFactor();
    const glm::vec3 centre{screen.x * 0.5f, screen.y * 0.5f, 0.0f};
    if (LaidOut(*rt, screen / s, centre, s))
        return;
    rt->Set({0, 0}, {0, 0}, {0.5f, 0.5f}, {0, 0}, screen / s);
    rt->SetPosition(centre);
    rt->SetRotation({1, 0, 0, 0});
    rt->SetLocalScale({s, s, 1.0f});
}

// ---- walking the tree -----------------------------------------------------------------------

void WalkCanvas(Canvas* canvas, const std::function<void(const UiNode&)>& visit,
                const std::function<void(const UiNode&, bool)>& clip) {
    auto onClip = [&](const UiNode& node, bool enter) {
        if (clip)
            clip(node, enter);
    };
    WalkUiTree(canvas->gameObject(), UiNode{}, visit, onClip);
}

std::vector<Canvas*> CanvasesInDrawOrder() {
    std::vector<Canvas*> out;
    for (Canvas* c : Canvas::All()) {
        if (c->IsDestroyed() || !c->enabled() || !c->gameObject()->activeInHierarchy())
            continue;
        if (HasCanvasInParent(c->gameObject()->parentObject()))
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
    auto visit = [&](const UiNode& node) {
        if (node.alpha <= 0.0f || (node.clip && (node.clip->width <= 0 || node.clip->height <= 0)))
            return;
        for (const auto& c : node.object->components()) {
            if (!(UiKindsOf(*c) & UI_KIND_GRAPHIC))
                continue;
            const auto* gr = static_cast<const Graphic*>(c.get());
            if (!gr->enabled())
                continue;
            Affine2D toScreen =
                node.visual * ToAffine2D(node.object->transform()->localToWorldMatrix());
            gr->Populate(list, toScreen, node.alpha);
        }
    };
    auto clip = [&](const UiNode& node, bool enter) {
        UiDrawCommand c;
        c.kind = enter ? UiDrawCommand::Kind::PushClip : UiDrawCommand::Kind::PopClip;
        c.rect = node.clip.value_or(Rect{});
        list.Add(std::move(c));
    };
    for (Canvas* canvas : CanvasesInDrawOrder())
        WalkUiTree(canvas->gameObject(), UiNode{}, visit, clip);
    return list;
}

void CanvasSystem::Render() {
    if (Renderer::DrawsThisFrame())
        Build().Submit();
}

}  // namespace platform
