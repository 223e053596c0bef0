#include "platform/ui/EventSystem.h"

#include <algorithm>

#include "platform/input/Input.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiTree.h"

namespace platform {
namespace {

/// The nearest component up the tree from `g` that handles presses (or drags).
Component* FindHandler(GameObject* g, bool drag) {
    for (; g; g = g->parentObject()) {
        for (auto& c : g->components()) {
            if (!(UiKindsOf(*c) & UI_KIND_HANDLER))
                continue;
            auto* h = dynamic_cast<PointerHandler*>(c.get());
            if (!h || !c->isActiveAndEnabled())
                continue;
            if (drag ? h->HandlesDrag() : h->HandlesPress())
                return c.get();
        }
    }
    return nullptr;
}

PointerHandler* AsHandler(const Ref<Component>& c) {
    return dynamic_cast<PointerHandler*>(c.get());
}

bool IsUnder(const GameObject* g, const GameObject* ancestor) {
    for (; g; g = g->parentObject())
        if (g == ancestor)
            return true;
    return false;
}

}  // namespace

EventSystem& EventSystem::current() {
    return Engine::Current().System<EventSystem>();
}

std::vector<RaycastHit> EventSystem::RaycastAll(glm::vec2 p) const {
    auto canvases = CanvasesInDrawOrder();
    for (Canvas* c : canvases)
        c->UpdateLayout();
    std::vector<RaycastHit> hits;
    std::vector<RaycastHit> inCanvas;
    auto visit = [&](const UiNode& node) {
        if (!node.blocksRaycasts || (node.clip && !node.clip->Contains(p)))
            return;
        for (const auto& c : node.object->components()) {
            if (!(UiKindsOf(*c) & UI_KIND_GRAPHIC))
                continue;
            auto* gr = static_cast<Graphic*>(c.get());
            if (!gr->enabled() || !gr->raycastTarget)
                continue;
            RectTransform* rt = node.rectTransform;  // the graphic's own rectangle
            if (rt && rt->ContainsScreenPoint(p))
                inCanvas.push_back({gr, node.object});
        }
    };
    auto noClip = [](const UiNode&, bool) {};
    // Topmost canvas first; within a canvas, the element drawn last is on top.
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
        inCanvas.clear();
        WalkUiTree((*it)->gameObject(), UiNode{}, visit, noClip);
        hits.insert(hits.end(), inCanvas.rbegin(), inCanvas.rend());
    }
    return hits;
}

void EventSystem::PreFrame() {
    for (auto& [id, p] : pointers_)
        p.seen = false;
    for (const Touch& t : Input::touches())
        Process(t);
    std::erase_if(pointers_, [](const auto& entry) { return !entry.second.seen; });
}

void EventSystem::Process(const Touch& t) {
    Pointer& p = pointers_[t.fingerId];
    p.seen = true;
    auto hits = RaycastAll(t.position);
    GameObject* over = hits.empty() ? nullptr : hits.front().gameObject;
    p.over = over;
    PointerEventData& e = p.data;
    e.fingerId = t.fingerId;
    e.delta = t.deltaPosition;
    e.position = t.position;
    e.pointerEnter = over;

    if (t.phase == TouchPhase::Began) {
        e = PointerEventData{t.fingerId, t.position, t.position, {0, 0}, over, true, false};
        p.press = FindHandler(over, false);
        p.drag = FindHandler(over, true);
        p.inside = p.press.get() != nullptr;
        GameObject* pressed = p.press ? p.press->gameObject() : nullptr;
        if (selected_.get() != pressed)
            selected_ = nullptr;  // a control pressed below selects itself
        if (auto* h = AsHandler(p.press))
            h->OnPointerDown(e);
        return;
    }

    bool ending = t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
    if (auto* h = AsHandler(p.press)) {
        bool inside = over && IsUnder(over, p.press->gameObject());
        if (inside != p.inside) {
            p.inside = inside;
            h->OnPointerInside(inside);
        }
    }
    if (auto* d = AsHandler(p.drag)) {
        if (!e.dragging && t.phase == TouchPhase::Moved &&
            glm::length(t.position - e.pressPosition) >= dragThreshold) {
            e.dragging = true;
            e.eligibleForClick = false;
            d->OnBeginDrag(e);
        }
        if (e.dragging && t.phase == TouchPhase::Moved)
            d->OnDrag(e);
    }
    if (!ending)
        return;
    if (auto* h = AsHandler(p.press)) {
        h->OnPointerUp(e);
        if (e.eligibleForClick && t.phase == TouchPhase::Ended &&
            FindHandler(over, false) == p.press.get())
            h->OnPointerClick(e);
    }
    if (auto* d = AsHandler(p.drag); d && e.dragging)
        d->OnEndDrag(e);
    e.dragging = false;
    p.press = nullptr;
    p.drag = nullptr;
}

bool EventSystem::IsPointerOverGameObject(int fingerId) const {
    return GetPointerOver(fingerId) != nullptr;
}

GameObject* EventSystem::GetPointerOver(int fingerId) const {
    auto it = pointers_.find(fingerId);
    return it == pointers_.end() ? nullptr : it->second.over.get();
}

std::vector<int> EventSystem::FingersOver(const GameObject* element) const {
    std::vector<int> out;
    for (const auto& [id, p] : pointers_)
        if (p.over && IsUnder(p.over.get(), element))
            out.push_back(id);
    return out;
}

void EventSystem::SceneUnloaded() {
    pointers_.clear();
    selected_ = nullptr;
}

}  // namespace platform
