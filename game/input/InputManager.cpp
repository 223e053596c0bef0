/*
 * Turns the drag of one finger into a cut between two fences. Main's frame hook calls OnUpdate,
 * which reads the first touch, places the markers and the dotted line, and lets CastForFences
 * decide what the line crosses. The placeholder shows the stretch so far; when it joins two
 * different fences through water, Cut offers it to the connect callback. The fields fence,
 * forcedFence, fenceBuilt and touchEnded carry the gesture from frame to frame, and NoFinger
 * resets them after the finger lifts.
 */
#include "game/input/InputManager.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include <glm/geometric.hpp>

#include "game/audio/SoundManager.h"
#include "game/core/ABTestConfig.h"
#include "game/core/RemoteConfigLoader.h"
#include "game/flow/GameManager.h"
#include "game/flow/Main.h"
#include "game/level/Fence.h"
#include "game/level/FencePlaceholder.h"
#include "game/level/LevelCreator.h"
#include "game/ui/GameCanvas.h"
#include "game/ui/UIManager.h"
#include "platform/base/Mathf.h"
#include "platform/geometry/Polygon.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider2D.h"
#include "platform/render/Camera.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/services/Haptics.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/Tween.h"
#include "platform/ui/EventSystem.h"

namespace game {
namespace {

using platform::Color;

/// Crossings closer than this to the border do not count as lying in the water, units.
constexpr float BORDER_TOLERANCE = 1e-3f;

glm::vec2 XY(glm::vec3 p) {
    return {p.x, p.y};
}

glm::vec3 OnPool(glm::vec2 p) {
    return {p.x, p.y, 0.0f};
}

void PlayFenceHighlight() {
    if (SoundManager* sound = SoundManager::Instance())
        SoundManager::PlayOneShot(sound->fenceHighlight);
}

void SetActive(const platform::Ref<platform::GameObject>& object, bool active) {
    if (object)
        object->SetActive(active);
}

/// The colour a flash animates on a renderer: a mesh's own material, or a sprite's tint. Null
/// for other renderers.
const void* FlashTarget(platform::RendererComponent* renderer) {
    // The returned address serves as the tween's key, so StartFlash and EndFlash must both get it
    // from here or a flash could not be found again.
    if (auto* mesh = dynamic_cast<platform::MeshRenderer*>(renderer))
        return &mesh->material();
    if (auto* sprite = dynamic_cast<platform::SpriteRenderer*>(renderer))
        return sprite;
    return nullptr;
}

/// Ends the renderer's flash, leaving it in its own colour.
void EndFlash(platform::RendererComponent* renderer) {
    // The true completes the tween instead of stopping it midway, which would leave the renderer
    // partly red.
    if (const void* target = renderer ? FlashTarget(renderer) : nullptr)
        platform::Tween::Kill(target, true);
}

/// Flashes the renderer red: from red back to its own colour, BLINK_LOOPS times. Returns the
/// tween's target, or null when the renderer has no colour to flash.
const void* StartFlash(platform::RendererComponent* renderer) {
    const void* target = FlashTarget(renderer);
    if (!target)
        return nullptr;
    // A flash already under way ends first, so the colour returned to is the real one.
    EndFlash(renderer);
    platform::Tween flash;
    if (auto* mesh = dynamic_cast<platform::MeshRenderer*>(renderer)) {
        platform::Material* m = &mesh->material();
        flash = platform::Tween::To([m] { return m->color; }, [m](Color c) { m->color = c; },
                                    m->color, InputManager::BLINK_SECONDS);
    } else {
        // FlashTarget found something to colour and it is not a mesh, so a sprite is the only kind
        // left for this cast.
        auto* sprite = static_cast<platform::SpriteRenderer*>(renderer);
        flash = platform::Tween::To([sprite] { return sprite->color; },
                                    [sprite](Color c) { sprite->color = c; }, sprite->color,
                                    InputManager::BLINK_SECONDS);
    }
    // The tween was built with the renderer's present colour as its end value; From makes red the
    // start, so each loop ends on the real colour.
    flash.From(Color::Red())
        .SetLoops(InputManager::BLINK_LOOPS, platform::LoopType::Restart)
        .SetTarget(target, renderer);
    return target;
}

void EndFlashesUnder(const platform::Ref<platform::GameObject>& object) {
    if (!object)
        return;
    for (auto* renderer : object->GetComponentsInChildren<platform::RendererComponent>(true))
        EndFlash(renderer);
}

}  // namespace

void InputManager::Awake() {
    assert(pole1 && pole2 && line && lineMaterialScaleRenderer &&
           "the input template carries both markers and the dotted line");
    Instance = this;
}

void InputManager::Start() {
    if (fencePlaceholder)
        gesture = fencePlaceholder->gesture();
    if (!camera)
        camera = platform::Camera::main();
    // GameManager sets its Instance in Awake, so the lookup waits for Start. A creator that is
    // already assigned is kept.
    if (!levelCreator && GameManager::Instance)
        levelCreator = GameManager::Instance->levelCreator;
    if (fencePlaceholder)
        fencePlaceholder->Hide();
    platform::Ref<InputManager> self(this);
    Main::OnUpdate.Add(
        [self] {
            if (InputManager* input = self.get())
                input->OnUpdate();
        },
        this);
}

void InputManager::OnDestroy() {
    Main::OnUpdate.RemoveOwner(this);
    if (Instance.get() == this)
        Instance.reset();
}

void InputManager::OnUpdate() {
    // Main raises its hook whether or not this component is enabled, so the check has to be made
    // here. While disabled, the gesture fields and the placeholder stay as they were.
    if (!isActiveAndEnabled())
        return;
    touchPosition = {1.0f, 1.0f, 1.0f};
    touchStarted = false;
    touch = platform::Input::touchCount() > 0;
    if (!touch) {
        NoFinger();
        return;
    }
    const platform::Touch& first = platform::Input::touches().front();
    touchPosition = {first.position.x, first.position.y, 0.0f};
    touchStarted = first.phase == platform::TouchPhase::Began;

    // Only where a touch lands decides whether it is on a control: a press on a button that
    // slides off it must not start drawing from wherever the markers were left.
    if (!firstTouch && touchStarted) {
        const platform::EventSystem& events = platform::EventSystem::current();
        // Any one of the three tests, a UI ray at the touch, the finger's own pointer or a
        // selected control, keeps the touch from starting play. The first reads touchPosition,
        // which must therefore be set before this.
        noUIcontrolsInUse = !IsPointerOverUIObject() &&
                            !events.IsPointerOverGameObject(first.fingerId) &&
                            events.currentSelectedGameObject() == nullptr;
    }
    // Set after a cut and by WaitForNextTouch: the finger that is down draws nothing more until it
    // has been lifted.
    if (fenceBuilt)
        return;
    touchEnded = false;
    if (!firstTouch) {
        if (!noUIcontrolsInUse)
            return;
        // Once this is set, touches are no longer tested against controls. The touch that starts
        // play also goes on to draw its line below.
        firstTouch = true;
        UIManager::StartPlaying();
    }

    const glm::vec3 w = GetWorldPosition(touchPosition);
    if (touchStarted)
        BeginLine(w);
    else
        FollowFinger(w);
    if (gesture)
        gesture->transform()->SetPosition(pole2->transform()->position() + HAND_OFFSET);

    // Measured after the markers have moved. On the frame a touch lands both stand on the same
    // spot, so the length is 0.
    const float length =
        glm::distance(pole1->transform()->position(), pole2->transform()->position());
    CastForFences(w, length);
}

void InputManager::BeginLine(glm::vec3 w) {
    platform::Haptics::Light();
    for (auto* marker : {pole1.get(), pole2.get(), line.get()}) {
        marker->transform()->SetPosition(w);
        marker->SetActive(true);
    }
    line->transform()->SetLocalScale({1.0f, 0.0f, 1.0f});
    line->transform()->SetRotation(platform::Rotation::Identity());
    // One dot and its gap together span 1 / dotlineScale, so a scale of 2 with a width of 0.3
    // gives a gap of 0.5 - 0.3 = 0.2. The inner limit avoids dividing by zero, and the outer one
    // keeps the gap from going negative when the dots are wider than the span.
    lineMaterialScaleRenderer->gapLength =
        std::max(0.0f, 1.0f / std::max(dotlineScale, 1e-3f) - lineMaterialScaleRenderer->width);
    if (gesture) {
        gesture->SetActive(true);
        // A quick second touch can arrive while the hand is still growing; the old tween goes
        // first so that two do not set the scale at once.
        platform::Tween::Kill(gesture->transform());
        platform::TweenScale(gesture->transform(), HAND_SCALE, HAND_GROW_SECONDS).From(0.0f);
    }
    if (waitForTutorial) {
        waitForTutorial = false;
        StopBlinking(true);
        if (!RemoteConfigLoader::ABTestConfig.SaveNiceFishGameplayEnabled)
            GameCanvas::HideTutorialBar();
    }
}

void InputManager::FollowFinger(glm::vec3 w) {
    pole2->transform()->SetPosition(w);
    const glm::vec3 from = pole1->transform()->position();
    const glm::vec3 along = w - from;
    // Zero while the finger has not left its starting point. A zero vector has no direction to
    // look along, so the rotation falls back to identity.
    const float length = glm::length(along);
    platform::Transform* t = line->transform();
    t->SetPosition((from + w) * 0.5f);
    // As a fence's bar: local y runs along the line, local z stays towards the pool.
    t->SetRotation(length > 0.0f ? platform::Rotation::LookRotation(along, {0.0f, 0.0f, -1.0f}) *
                                       platform::Rotation::AngleAxis(90.0f, {1.0f, 0.0f, 0.0f})
                                 : platform::Rotation::Identity());
    t->SetLocalScale({1.0f, length, 1.0f});
}

// Chooses by the number of fences between the start marker and the finger. With forcedFence set
// the start is pinned to a fence, so one further crossing can complete a cut; otherwise it takes
// two. Every refused cut falls back to a placeholder that follows the finger.
void InputManager::CastForFences(glm::vec3 w, float length) {
    // A line of no length crosses nothing: a touch that lands on a fence's bar is snapped onto
    // the fence like one that lands beside it.
    int count = 0;
    if (length > 0.0f) {
        const glm::vec2 origin = XY(pole1->transform()->position());
        const glm::vec2 direction = XY(pole2->transform()->position()) - origin;
        const int found =
            platform::Physics2D::RaycastNonAlloc(origin, direction, hits, length, FENCE_LAYER_MASK);
        // Keep only hits on fences, nearest first.
        for (int i = 0; i < found; ++i) {
            const auto& hit = hits[static_cast<std::size_t>(i)];
            if (hit.collider && hit.collider->GetComponent<Fence>())
                hits[static_cast<std::size_t>(count++)] = hit;
        }
    }
    FencePlaceholder* placeholder = fencePlaceholder.get();
    const glm::vec2 finger = XY(pole2->transform()->position());
    const auto fenceOf = [&](int i) {
        return hits[static_cast<std::size_t>(i)].collider->GetComponent<Fence>();
    };

    if (count == 1 && !forcedFence) {
        Fence* candidate = fenceOf(0);
        // An empty fence means the stretch begins on this frame, so the sound and the vibration
        // come once and not on every frame of the drag.
        if (!fence)
            ShowPlaceholderAsNew();
        SetPlaceholder(CrossingPoint(*candidate, hits[0]), finger);
        fence = candidate;
    } else if (count == 1) {
        Fence* other = fenceOf(0);
        // The placeholder's first point still holds the place the touch was snapped to, and is the
        // only record of it.
        const glm::vec2 start = placeholder ? XY(placeholder->point1) : XY(w);
        const glm::vec2 crossing = CrossingPoint(*other, hits[0]);
        // The line starts on its own fence and may hit that one again, so the other fence must
        // differ from it. Very short stretches and those outside the water are refused as well.
        const bool cuts = glm::distance(start, crossing) > MIN_CUT_LENGTH && fence &&
                          other != fence.get() && StretchInWater(start, crossing);
        if (cuts)
            SetPlaceholder(start, crossing);
        // Cut runs only when the checks passed. If it refuses, the placeholder, already set to the
        // exact cut, is stretched back to the finger.
        if (!cuts || !Cut(*fence, *other)) {
            if (placeholder)
                placeholder->Show();
            SetPlaceholder(start, finger);
        }
    } else if (count >= 2) {
        Fence* first = fenceOf(0);
        Fence* second = fenceOf(1);
        const glm::vec2 a = CrossingPoint(*first, hits[0]);
        const glm::vec2 b = CrossingPoint(*second, hits[1]);
        // Only the two nearest crossings are considered, however many fences the line passes.
        const bool cuts =
            glm::distance(a, b) > MIN_CUT_LENGTH && first != second && StretchInWater(a, b);
        if (cuts) {
            SetPlaceholder(a, b);
            fence = first;
        }
        if (!cuts || !Cut(*first, *second)) {
            if (placeholder)
                placeholder->Show();
            SetPlaceholder(a, finger);
            fence = first;
        }
    } else if (touchStarted) {
        // The markers coincide when a touch lands, so no ray was cast and the count is 0. A fence
        // within SNAP_RADIUS then becomes the start of the stretch.
        const int found = platform::Physics2D::OverlapCircleNonAlloc(XY(w), SNAP_RADIUS, colliders,
                                                                     FENCE_LAYER_MASK);
        Fence* near = found > 0 && colliders[0] ? colliders[0]->GetComponent<Fence>() : nullptr;
        if (!near)
            return;
        forcedFence = true;
        if (!fence)
            ShowPlaceholderAsNew();
        fence = near;
        const glm::vec3 p = near->GetNearestPointOnLine(w);
        SetPlaceholder(XY(p), XY(p));
        // Moves the start marker onto the fence, so the rays of the following frames begin at the
        // snapped point and not where the finger came down.
        pole1->transform()->SetPosition({p.x, p.y, TOUCH_PLANE_Z});
    } else if (!forcedFence) {
        if (placeholder)
            placeholder->Hide();
        // The finger has drawn back over the fence. Forgetting it makes the next crossing count as
        // a new stretch, with its sound and vibration.
        fence = nullptr;
    } else {
        if (placeholder)
            placeholder->Show();
        // The pinned start is kept while the finger is over open water.
        SetPlaceholder(placeholder ? XY(placeholder->point1) : XY(w), finger);
    }
}

// Intersects the drawn line with the fence's segment from point1 to point2, because the physics
// hit lies on the collider's outline. For a fence from (0,0) to (4,0) and a line from (1,-1) to
// (1,1), the denominator is -8 and u is -2 / -8 = 0.25, which gives (1,0).
glm::vec2 InputManager::CrossingPoint(const Fence& hitFence,
                                      const platform::RaycastHit2D& hit) const {
    const glm::vec2 a = XY(hitFence.point1);
    const glm::vec2 b = XY(hitFence.point2);
    const glm::vec2 along = b - a;
    const glm::vec2 origin = XY(pole1->transform()->position());
    const glm::vec2 direction = XY(pole2->transform()->position()) - origin;
    const float denominator = direction.x * along.y - direction.y * along.x;
    // The limit scales with both lengths, so it tests the angle between the lines and not their
    // size. A fence or line of zero length fails it too and takes the fallback.
    if (std::abs(denominator) > 1e-6f * glm::length(direction) * glm::length(along)) {
        const glm::vec2 d = a - origin;
        const float u = (d.x * direction.y - d.y * direction.x) / denominator;
        if (u >= 0.0f && u <= 1.0f)
            return a + u * along;
    }
    // Along the fence, or past one of its ends: the fence's point nearest to the hit.
    return XY(hitFence.GetNearestPointOnLine(OnPool(hit.point)));
}

bool InputManager::StretchInWater(glm::vec2 a, glm::vec2 b) {
    if (!levelCreator)
        return true;
    ringCorners_.clear();
    // Takes one corner per fence, which gives the pool's outline only if the list runs in order
    // round the pool.
    for (const auto& f : levelCreator->fences)
        if (f)
            ringCorners_.push_back(XY(f->point1));
    // Fewer than three corners enclose no area, so there is nothing to test against and the
    // stretch is accepted.
    if (ringCorners_.size() < 3)
        return true;
    // Two neighbouring crossings bound a stretch that lies wholly inside the water or wholly
    // outside it (or along the border); its middle tells which.
    const glm::vec2 middle = (a + b) * 0.5f;
    if (!platform::Polygon::Contains(ringCorners_, middle, 0.0f))
        return false;
    for (std::size_t i = 0; i < ringCorners_.size(); ++i) {
        const glm::vec2 p = ringCorners_[i];
        // The remainder closes the ring: with four corners, the last one pairs with corner 0.
        const glm::vec2 q = ringCorners_[(i + 1) % ringCorners_.size()];
        // A stretch running along a fence has its middle on the border, where Contains alone could
        // answer either way. A middle 0.0005 units from an edge is refused.
        if (glm::distance(platform::Polygon::NearestPointOnSegment(p, q, middle), middle) <
            BORDER_TOLERANCE)
            return false;
    }
    return true;
}

void InputManager::SetPlaceholder(glm::vec2 from, glm::vec2 to) {
    if (fencePlaceholder)
        fencePlaceholder->SetPoints(OnPool(from), OnPool(to));
}

void InputManager::ShowPlaceholderAsNew() {
    if (fencePlaceholder)
        fencePlaceholder->Show();
    platform::Haptics::Medium();
    PlayFenceHighlight();
}

bool InputManager::Cut(Fence& first, Fence& second) {
    if (!fencePlaceholder)
        return false;
    fencePlaceholder->Hide();
    // The callback reads the cut from the placeholder, so the caller must have set both points
    // already. With no callback set, nothing can refuse and the gesture finishes all the same.
    if (connect && !connect(first, second, *fencePlaceholder)) {
        fencePlaceholder->Show();
        return false;
    }
    PlayFenceHighlight();
    platform::Haptics::Medium();
    FinishCut();
    return true;
}

void InputManager::FinishCut() {
    SetActive(gesture, false);
    SetActive(pole1, false);
    SetActive(pole2, false);
    SetActive(line, false);
    forcedFence = false;
    // Makes OnUpdate return early, so the same drag cannot go on to a second cut.
    fenceBuilt = true;
}

void InputManager::NoFinger() {
    // Works over two frames. The first without a finger hides everything and sets touchEnded; the
    // next one clears fenceBuilt. Drawing after a cut therefore needs two frames without a touch.
    if (touchEnded) {
        forcedFence = false;
        fenceBuilt = false;
        fence = nullptr;
        return;
    }
    forcedFence = false;
    touchEnded = true;
    fence = nullptr;
    HideAll();
}

glm::vec3 InputManager::GetWorldPosition(glm::vec3 position) const {
    const platform::Camera* view = camera ? camera.get() : platform::Camera::main();
    if (!view)
        return {position.x, position.y, TOUCH_PLANE_Z};
    const platform::Ray ray = view->ScreenPointToRay(position);
    // The distance along the ray to the touch plane. If Raycast leaves it unwritten, the result is
    // the ray's origin.
    float enter = 0.0f;
    plane.Raycast(ray, enter);
    return ray.GetPoint(enter);
}

bool InputManager::IsPointerOverUIObject() const {
    return !platform::EventSystem::current().RaycastAll(XY(touchPosition)).empty();
}

void InputManager::WaitForNextTouch() {
    SetEnabled(true);
    // Borrows the flag of a finished cut, so a finger already down cannot draw. Once it has
    // lifted, the next BeginLine ends the wait.
    fenceBuilt = true;
    waitForTutorial = true;
}

void InputManager::Lose() {
    // A second call finds the component disabled and leaves the running flash alone.
    if (!enabled())
        return;
    SetActive(gesture, false);
    SetEnabled(false);
    Blink();
}

void InputManager::Revived() {
    SetEnabled(true);
    // Flashes under the placeholder's poles are not ended here; BeginLine does that when a
    // tutorial wait ends.
    StopBlinking(false);
}

void InputManager::SetEnabled() {
    SetEnabled(true);
}

void InputManager::SetDisabled() {
    SetEnabled(false);
}

void InputManager::HideAll() {
    if (fencePlaceholder)
        fencePlaceholder->Hide();
    SetActive(gesture, false);
    SetActive(pole1, false);
    SetActive(pole2, false);
    SetActive(line, false);
}

void InputManager::Blink() {
    StopBlinking(false);
    if (!fencePlaceholder)
        return;
    // A missing mesh gives no target, so nothing is recorded for it.
    if (StartFlash(fencePlaceholder->mesh.get()))
        blinking_.emplace_back(fencePlaceholder->mesh.get());
    platform::Transform* t = fencePlaceholder->transform();
    if (t->childCount() > 1)
        if (auto* renderer =
                t->GetChild(1)->gameObject()->GetComponent<platform::RendererComponent>())
            if (StartFlash(renderer))
                blinking_.emplace_back(renderer);
}

void InputManager::StopBlinking(bool includePoles) {
    // A renderer may have been destroyed since its flash began; its Ref then yields null, which
    // EndFlash ignores.
    for (const auto& renderer : blinking_)
        EndFlash(renderer.get());
    blinking_.clear();
    if (!fencePlaceholder)
        return;
    EndFlash(fencePlaceholder->mesh.get());
    if (includePoles) {
        EndFlashesUnder(fencePlaceholder->pole1);
        EndFlashesUnder(fencePlaceholder->pole2);
    }
}

}  // namespace game
