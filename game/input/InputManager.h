#pragma once
// Turns a one-finger drag into a cut. While the finger is down two markers stand at the start
// and at the finger, a dotted line joins them and a hand picture follows the finger. Each frame
// a 2D ray from the start marker to the finger looks for fences (layer 8); as soon as the line
// crosses two different fences more than 2.5 apart the cut is made, without waiting for the
// finger to lift: the placeholder is set between the two crossings and handed with both fences
// to `connect`. A touch that begins within 1.25 of a fence snaps its start onto that fence.
// The first touch of a level starts play (UIManager::StartPlaying) unless it lands on an
// interface control.
//
// States: idle (no finger, touchEnded set); drawing (finger down, fenceBuilt clear); cut made
// (fenceBuilt set: the rest of the touch is ignored; the first frame without a finger hides
// the drawing, the second clears fenceBuilt); lost (disabled until Revived or a new level).
//
// The per-frame handler runs on the shared hook Main::OnUpdate, subscribed before the first
// frame and removed when the component is destroyed; it returns at once while the component is
// disabled. Main thread only.

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/physics/Physics2D.h"
#include "platform/render/Ray.h"
#include "platform/scene/Component.h"

namespace platform {
class Camera;
class Collider2D;
class LineRenderer;
class RendererComponent;
}  // namespace platform

namespace game {

class Fence;
class FencePlaceholder;
class LevelCreator;

class InputManager final : public platform::Behaviour {
  public:
    /// The fence layer's mask: the ray cast and the snap test look at layer 8 only.
    static constexpr std::uint32_t FENCE_LAYER_MASK = 256;
    /// A touch that begins this close to a fence's collider snaps onto the fence, units.
    static constexpr float SNAP_RADIUS = 1.25f;
    /// Two crossings must be farther apart than this to make a cut, units.
    static constexpr float MIN_CUT_LENGTH = 2.5f;
    /// Depth of the touch plane (normal (0, 0, -1) through (0, 0, -5)).
    static constexpr float TOUCH_PLANE_Z = -5.0f;
    /// The hand picture stands this far from the finger, and grows to HAND_SCALE in
    /// HAND_GROW_SECONDS when a touch begins.
    static constexpr glm::vec3 HAND_OFFSET{2.0f, -2.0f, -1.92f};
    static constexpr float HAND_SCALE = 2.5f;
    static constexpr float HAND_GROW_SECONDS = 0.25f;
    /// A cut through a fish flashes the drawn fence red: one flash per BLINK_SECONDS, BLINK_LOOPS
    /// times.
    static constexpr float BLINK_SECONDS = 0.5f;
    static constexpr int BLINK_LOOPS = 100;
    /// Capacities of the result arrays.
    static constexpr int MAX_HITS = 3;
    static constexpr int MAX_COLLIDERS = 1;

    /// The input manager of the scene; empty once it is destroyed.
    static inline platform::Ref<InputManager> Instance;

    // ---- set in the scene, or before the first frame ----
    /// The hand picture beside the finger; taken from the placeholder before the first frame.
    platform::Ref<platform::GameObject> gesture;
    /// The main camera, taken before the first frame when not set.
    platform::Ref<platform::Camera> camera;
    /// The touch plane z = -5.
    platform::Plane plane{{0.0f, 0.0f, -1.0f}, {0.0f, 0.0f, TOUCH_PLANE_Z}};
    /// The drawn line as a fence; hidden before the first frame.
    platform::Ref<FencePlaceholder> fencePlaceholder;
    /// The fence at which the current line begins.
    platform::Ref<Fence> fence;
    /// Markers at the start point and at the finger. The input's template carries them, the
    /// dotted line and its renderer (asserted when the input wakes).
    platform::Ref<platform::GameObject> pole1;
    platform::Ref<platform::GameObject> pole2;
    /// The dotted line between the markers: its object's local y runs from pole1 to pole2 and
    /// is stretched to their distance.
    platform::Ref<platform::GameObject> line;
    /// The dotted line's renderer.
    platform::Ref<platform::LineRenderer> lineMaterialScaleRenderer;
    /// Dots per unit of line.
    float dotlineScale = 1.0f;
    /// The level creator whose fence ring is being cut; taken from the game manager before the
    /// first frame when not set. With no level creator a cut is not tested against the water.
    platform::Ref<LevelCreator> levelCreator;
    /// Carries out a cut: the two fences the line crosses and the placeholder whose point1 lies
    /// on the first and point2 on the second; returns whether the pool was cut. The game scene
    /// sets it to the level creator's Connect. A line that cuts nothing keeps following the
    /// finger; when `connect` is empty every line that meets the rules counts as a cut.
    std::function<bool(Fence& fence1, Fence& fence2, FencePlaceholder& placeholder)> connect;

    // ---- state of the touch ----
    /// Screen position of the current touch (z = 0); (1, 1, 1) in frames without a touch.
    glm::vec3 touchPosition{1.0f, 1.0f, 1.0f};
    std::array<platform::RaycastHit2D, MAX_HITS> hits{};
    std::array<platform::Collider2D*, MAX_COLLIDERS> colliders{};
    /// The touch began this frame.
    bool touchStarted = false;
    /// A cut was made (or input is held back): the rest of the touch is ignored.
    bool fenceBuilt = false;
    /// The first touch of the level has happened.
    bool firstTouch = false;
    /// The next touch start clears the red flashing left by a cut through a fish.
    bool waitForTutorial = false;
    /// The drag began near a fence and its start was snapped onto it.
    bool forcedFence = false;
    /// The end of the last touch has been handled.
    bool touchEnded = true;
    /// The pending first touch did not land on an interface control.
    bool noUIcontrolsInUse = false;
    /// A finger is down this frame.
    bool touch = false;

    using platform::Behaviour::SetEnabled;

    /// The per-frame handler (raised by Main::OnUpdate).
    void OnUpdate();
    /// The point of the touch plane z = -5 under a screen position (pixels, origin bottom-left).
    glm::vec3 GetWorldPosition(glm::vec3 position) const;
    /// Whether the current touch is over any interface element.
    bool IsPointerOverUIObject() const;

    /// Enables the input and holds it until the finger lifts; the next touch start then clears
    /// the red flashing and the HUD's tutorial bar. After a cut through a fish on level 1.
    void WaitForNextTouch();
    /// When enabled: hides the hand, disables the input and flashes the drawn fence red. After
    /// a cut through a fish.
    void Lose();
    /// Enables the input and ends the red flashing. On revive.
    void Revived();
    /// Enable or disable the input (for interface bindings).
    void SetEnabled();
    void SetDisabled();
    /// Hides the placeholder, the hand, both markers and the line.
    void HideAll();

  protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

  private:
    /// Where a hit of the ray crosses the boundary: the point of the hit fence's line that the
    /// ray passes, so that a cut's end points lie exactly on their fences.
    glm::vec2 CrossingPoint(const Fence& hitFence, const platform::RaycastHit2D& hit) const;
    /// Whether the stretch between two crossings of the border lies in the water. True without
    /// a level creator.
    bool StretchInWater(glm::vec2 a, glm::vec2 b);
    void BeginLine(glm::vec3 world);
    void FollowFinger(glm::vec3 world);
    void CastForFences(glm::vec3 world, float length);
    /// Sets the placeholder between two points of the pool plane.
    void SetPlaceholder(glm::vec2 from, glm::vec2 to);
    void ShowPlaceholderAsNew();
    /// Hands the cut over; false (and the line shown again) when nothing was cut.
    bool Cut(Fence& first, Fence& second);
    void FinishCut();
    void NoFinger();
    void HideDrawing();
    /// Starts or stops the red flashing on the placeholder's bar and its second child.
    void Blink();
    /// Ends every red flashing this input started, and any on the placeholder's poles.
    void StopBlinking(bool includePoles);

    /// Renderers flashed by the last Lose.
    std::vector<platform::Ref<platform::RendererComponent>> blinking_;
    /// The ring's corners, reused for the water test.
    std::vector<glm::vec2> ringCorners_;
};

}  // namespace game
