#pragma once
// The water effects as the screens carry them: the loading screen's breathing title and its
// lake picture over rippling water (with the development panel that switches the picture), the
// lose screen's draining water, and the win screen's star bursts drawn through a particle
// camera into an interface image.

namespace platform {
class RectTransform;
class Text;
}  // namespace platform

namespace game {

class StarsWinAnimation;

/// The layer of the particles that screens draw through their own cameras; the world's
/// cameras leave it out.
inline constexpr int LAYER_SCREEN_PARTICLES = 21;

/// The title swells and shrinks gently.
void AddBreathingTitle(platform::Text* title);
/// A lake picture across the bottom of `root` with its water under it, and, in development
/// builds, the panel of buttons that switches pictures.
void AddLakeWithWater(platform::RectTransform* root);
/// Water across the bottom of `root` that drains away over 20 s with its percentage.
void AddDrainingWater(platform::RectTransform* root);
/// A burst of sparkles behind each star of `stars` as it pops in, drawn by a particle camera of
/// the screen into an image laid over `starsBox`.
void AddStarBursts(platform::RectTransform* starsBox, StarsWinAnimation* stars);

}  // namespace game
