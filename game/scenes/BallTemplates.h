#pragma once
// The balls, the markers that stand for ordinary balls, and the cup with its slides.
//
// Every kind of ball is told apart at a glance by colour and symbol: the ordinary ball is
// plain and pale (tinted at random), "+1" blue, "×2" green, "×3" orange, "÷2" red, the mystery
// ball purple with a question mark, the gem a cyan diamond.
//
// Physics: released balls meet LAYER_CUP, which holds the slides, the cup's trigger and the
// drain below it, and each other within one of three lanes (layers): a ball lands on, rolls
// against and piles with a third of the balls around it, so a drained side pours down the
// slides as a stream that piles and flows, and the mouth passes it as fast as the cup can
// count. Balls never touch the fences or the fish, and balls left by a cut fall straight
// across the pool that stays.

#include "platform/scene/Resources.h"

namespace game {

inline constexpr const char* BALL_PLAIN_TEMPLATE = "Ball/Plain";
inline constexpr const char* BALL_PLUS1_TEMPLATE = "Ball/Plus1";
inline constexpr const char* BALL_TIMES2_TEMPLATE = "Ball/Times2";
inline constexpr const char* BALL_TIMES3_TEMPLATE = "Ball/Times3";
inline constexpr const char* BALL_DIVIDE2_TEMPLATE = "Ball/Divide2";
inline constexpr const char* BALL_MYSTERY_TEMPLATE = "Ball/Mystery";
inline constexpr const char* BALL_GEM_TEMPLATE = "Ball/Gem";
inline constexpr const char* BALL_MARKER_TEMPLATE = "Ball/Marker";
inline constexpr const char* BALL_GEM_COUNT_TEMPLATE = "Ball/GemCount";
inline constexpr const char* KEY_TEMPLATE = "Key/Collectable";
inline constexpr const char* CUP_TEMPLATE = "Cup";

/// Released balls; they collide with LAYER_CUP and with the balls of their own lane.
inline constexpr int LAYER_BALL = 13;
/// The slides, the cup's trigger and the drain.
inline constexpr int LAYER_CUP = 14;
/// The lanes of the stream: the layers a released ball takes, LAYER_BALL first.
inline constexpr int BALL_LANE_LAYERS[] = {LAYER_BALL, 15, 16};
/// Radius of every ball, world units.
inline constexpr float BALL_RADIUS = 0.45f;
/// Where the cup waits in the game scene.
inline constexpr float CUP_Y = -28.0f;

/// Balls meet the cup's layer and the balls of their own lane. Every ball template applies
/// this when it builds, so it holds after a physics reset too.
void ApplyBallLayerCollisions();

/// The level builder's ball list in the order it indexes it: 0 the pooled ordinary ball, 1 ×2,
/// 2 ×3, 3 "+1", 4 ÷2, 5 the mystery ball.
std::vector<platform::Template> LevelBallTemplates();

/// Registers every ball, the marker, the gem count, the key and the cup. Registering again
/// replaces them.
void RegisterBallTemplates();

class Cup;
/// The cup from its template, standing where the game scene keeps it; nullptr when the template
/// is missing.
Cup* PlaceCup();

}  // namespace game
