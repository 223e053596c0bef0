#include "platform/ui/EventSystem.h"

#include <algorithm>
#include <optional>

#include <glm/gtc/quaternion.hpp>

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

// The canvas walk of a touch test. It sees what the drawing walk sees (active objects, canvas
// groups, masks) but skips what only drawing needs, and carries the point down the tree in each
// element's own space, one step per level, instead of bringing it in from the screen through
// every parent at every element. Each step is the one InverseTransformPoint takes, so the
// answers are the same to the bit. Rectangles are asked for at the same elements and in the
// same order as the drawing walk and the plain test do (asking may lay an element out, which
// moves it); when anything moved, the points are brought in afresh.
class RaycastWalk {
  public:
    RaycastWalk(glm::vec2 screen, std::vector<RaycastHit>& out) : screen_(screen), out_(out) {}

    void Run(GameObject* canvasRoot) {
        path_.clear();
        Visit(canvasRoot, true, std::nullopt);
    }

  private:
    struct Level {
        const Transform* transform = nullptr;
        glm::vec3 point{0.0f};  // the screen point in this transform's space
        bool known = false;
    };

    static glm::vec3 IntoLocal(const Transform& t, glm::vec3 p) {
        const glm::vec3 s = t.localScale();
        auto safeDiv = [](float a, float b) { return b == 0.0f ? 0.0f : a / b; };
        const glm::vec3 unrotated = glm::inverse(t.localRotation()) * (p - t.localPosition());
        return {safeDiv(unrotated.x, s.x), safeDiv(unrotated.y, s.y), safeDiv(unrotated.z, s.z)};
    }

    // The screen point in the space of the deepest transform on the path.
    glm::vec2 LocalPoint() {
        if (Transform::ChangeEpoch() != epoch_) {
            for (Level& l : path_)
                l.known = false;
            epoch_ = Transform::ChangeEpoch();
        }
        std::size_t i = path_.size();
        while (i > 0 && !path_[i - 1].known)
            --i;
        for (; i < path_.size(); ++i) {
            Level& l = path_[i];
            if (i == 0) {
                const Transform* above = l.transform->parent();
                const glm::vec3 world{screen_.x, screen_.y, 0.0f};
                l.point =
                    IntoLocal(*l.transform, above ? above->InverseTransformPoint(world) : world);
            } else {
                l.point = IntoLocal(*l.transform, path_[i - 1].point);
            }
            l.known = true;
        }
        return {path_.back().point.x, path_.back().point.y};
    }

    void Visit(GameObject* g, bool blocks, std::optional<Rect> clip) {
        RectTransform* rt = RectTransformOf(g);
        bool clips = false, shrunk = false;
        std::uint8_t present = 0;  // the kinds of all the element's components
        for (const auto& c : g->components()) {
            const std::uint8_t kinds = UiKindsOf(*c);
            present |= kinds;
            if (kinds & UI_KIND_GROUP) {
                const auto* group = static_cast<const CanvasGroup*>(c.get());
                if (!group->enabled())
                    continue;
                blocks = group->ignoreParentGroups ? group->blocksRaycasts
                                                   : blocks && group->blocksRaycasts;
            } else if ((kinds & UI_KIND_SELECTABLE) && rt && !shrunk) {
                // Drawing asks a pressed control's rectangle for its shrink: so do we, as it
                // may lay the control out.
                const auto* s = static_cast<const Selectable*>(c.get());
                if (s->enabled() && s->IsPressed() && s->pressedScale != 1.0f) {
                    rt->rect();
                    shrunk = true;
                }
            } else if ((kinds & UI_KIND_MASK) && rt) {
                clips = clips || static_cast<const RectMask2D*>(c.get())->enabled();
            }
        }
        path_.push_back({g->transform()});
        if (blocks && (present & UI_KIND_GRAPHIC) && !(clip && !clip->Contains(screen_)))
            for (const auto& c : g->components()) {
                if (!(UiKindsOf(*c) & UI_KIND_GRAPHIC))
                    continue;
                auto* gr = static_cast<Graphic*>(c.get());
                if (!gr->enabled() || !gr->raycastTarget || !rt)
                    continue;
                const Rect r = rt->rect();
                if (r.Contains(LocalPoint()))
                    out_.push_back({gr, g});
            }
        if (clips) {
            const Rect b = rt->WorldRect();
            if (!clip) {
                clip = b;
            } else {
                const Rect a = *clip;
                float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
                float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
                clip = Rect{x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
            }
        }
        for (Transform* child : g->transform()->children()) {
            GameObject* cg = child->gameObject();
            if (cg->activeSelf() && !cg->IsDestroyed())
                Visit(cg, blocks, clip);
        }
        path_.pop_back();
    }

    glm::vec2 screen_;
    std::vector<RaycastHit>& out_;
    std::vector<Level> path_;
    std::uint64_t epoch_ = Transform::ChangeEpoch();
};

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
    RaycastWalk walk(p, inCanvas);
    // Topmost canvas first; within a canvas, the element drawn last is on top.
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
        inCanvas.clear();
        walk.Run((*it)->gameObject());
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
