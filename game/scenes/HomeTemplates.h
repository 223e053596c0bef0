#pragma once
// The home screen and the screens it opens (shop, settings, leaderboard), the win screen's
// leaderboard popup and the HUD's bonus bubble.

#include <glm/vec2.hpp>

namespace platform {
class Transform;
}

namespace game {

class HomeCanvas;
class LeaderboardPopup;

inline constexpr const char* SHOP_CANVAS_TEMPLATE = "ShopCanvas";
inline constexpr const char* SETTINGS_CANVAS_TEMPLATE = "SettingsCanvas";
inline constexpr const char* LEADERBOARD_CANVAS_TEMPLATE = "LeaderboardCanvas";

/// Registers the shop, settings and leaderboard templates. Idempotent.
void RegisterHomeTemplates();
/// The win screen's leaderboard popup, inactive, centred at `position` of `parent`.
LeaderboardPopup* BuildLeaderboardPopup(platform::Transform* parent, const char* name,
                                        glm::vec2 position);
/// The bonus bubble on the HUD's root.
void BuildMultiplierBubble(platform::Transform* hudRoot);

}  // namespace game
