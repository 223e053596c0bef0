#pragma once
// The HUD's progress bar: it fills with the share of the pool cut away (or of the fish cut out,
// under the save-fish rules), awards the three stars at 60 %, 70 % and 80 % while the level is
// played, marks the finish line and shows the pools passed. Static operations act on Instance
// and do nothing without a bar.

#include <array>

#include "platform/scene/Component.h"

namespace platform {
class Image;
class ParticleSystem;
class RectTransform;
class Text;
class Transform;
}  // namespace platform

namespace game {

class SegmentIndicator;

class ProgresBar final : public platform::Behaviour {
  public:
    /// The progress at which each star is awarded.
    static constexpr std::array<float, 3> STAR_THRESHOLDS{0.6f, 0.7f, 0.8f};

    static inline platform::Ref<ProgresBar> Instance;

    /// The bar; its width is the x of its size.
    platform::Ref<platform::RectTransform> rect;
    /// The pointer that moves along the bar (anchored at the bar's left end).
    platform::Ref<platform::RectTransform> waterEffect;
    /// The finish marker (anchored at the bar's left end).
    platform::Ref<platform::RectTransform> finish;
    /// The filled part, by fill amount.
    platform::Ref<platform::Image> fill;
    platform::Ref<platform::Text> levelLabel;
    /// The star markers; an entry is cleared once its star is awarded or switched off.
    std::array<platform::Ref<platform::Transform>, 3> stars;
    std::array<platform::Ref<platform::GameObject>, 3> lines;
    /// May be empty.
    std::array<platform::Ref<platform::ParticleSystem>, 3> starsParticles;
    platform::Ref<SegmentIndicator> segmentIndicator;

    /// Sets the bar up for the level (before its first frame).
    void Init();
    /// After a cut: the bar moves to the progress made and awards the stars reached.
    static void UpdatePointer();
    /// Refreshes the indicator of the pools passed.
    static void UpdateSegments();
    /// The next pool is built: the finish moves to the new difficulty and the bar empties.
    static void ResetPointer();

  protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

  private:
    float Width() const;
    void MoveTo(float progress);
    void AnimateStar(std::size_t i);
};

}  // namespace game
