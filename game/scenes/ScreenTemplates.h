#pragma once
// The screens: the templates that the screen manager makes when they are asked for, and the
// two screens that are part of the game scene (the HUD and the home screen).

namespace platform {
class Image;
class Transform;
}  // namespace platform

namespace game {

class GameCanvas;
class HomeCanvas;

inline constexpr const char* SHADOW_CANVAS_TEMPLATE = "ShadowCanvas";
inline constexpr const char* WIN_CANVAS_TEMPLATE = "WinCanvas";
inline constexpr const char* LOSE_CANVAS_TEMPLATE = "LoseCanvas";
inline constexpr const char* NO_INTERNET_CANVAS_TEMPLATE = "NoInternetCanvas";
inline constexpr const char* ERROR_CANVAS_TEMPLATE = "ErrorCanvas";
inline constexpr const char* PAUSE_CANVAS_TEMPLATE = "PauseCanvas";
inline constexpr const char* MOVES_BONUS_TEXT_TEMPLATE = "HUD/MovesBonusText";
inline constexpr const char* REVIVED_EFFECT_TEMPLATE = "RevivedEffect";

/// Registers every screen template. Idempotent.
void RegisterScreenTemplates();
/// The HUD under `parent`, inactive until play starts; `gauge` receives the pool's progress
/// gauge (a ring around the level's number) when given.
GameCanvas* BuildGameCanvas(platform::Transform* parent, platform::Image** gauge = nullptr);
/// The home screen under `parent`.
HomeCanvas* BuildHomeCanvas(platform::Transform* parent);

}  // namespace game
