#pragma once
// The fish templates: nine swimming skins, three resting pufferfish skins, the fish of the
// save-fish rules and the portal of a teleport.
//
// Physics layers. A fish carries two colliders on children of its kinematic body: a solid one
// on LAYER_FISH that collides only with the fences (LAYER_FENCE, 8), so that a wall touch is a
// lasting collision, and a trigger on LAYER_FISH_TOUCH that meets only LAYER_DRAWN_FENCE, the
// layer of the line the player is drawing, which meets nothing else. Fish pass through one
// another and through balls.

#include <string>

#include "platform/scene/Resources.h"

namespace game {

/// Template names. A swimming skin is FISH_MOVING_TEMPLATE followed by its number.
inline constexpr const char* FISH_MOVING_TEMPLATE = "Fish/Moving/";
inline constexpr const char* FISH_STATIC_TEMPLATE = "Fish/Static";
inline constexpr const char* FISH_TO_KEEP_TEMPLATE = "Fish/ToKeep";
inline constexpr const char* FISH_TO_KEEP_STATIC_TEMPLATE = "Fish/ToKeepStatic";
inline constexpr const char* FISH_TO_GET_OUT_TEMPLATE = "Fish/ToGetOut";
inline constexpr const char* FISH_PORTAL_TEMPLATE = "Fish/Portal";
/// Swimming skins 0 to FISH_SKIN_COUNT - 1.
inline constexpr int FISH_SKIN_COUNT = 9;
/// Resting skins: skin 0 is FISH_STATIC_TEMPLATE, skin k > 0 is FISH_STATIC_TEMPLATE + "/" + k.
inline constexpr int FISH_STATIC_SKIN_COUNT = 3;
/// The template of a resting skin.
std::string FishStaticTemplate(int skin);
/// The pictures of a skin, for the shop: the body (and the tail of a swimming skin, else "").
std::string FishBodyPicture(bool isStatic, int skin);
std::string FishTailPicture(bool isStatic, int skin);

/// The line being drawn must carry its collider on this layer to reach the fish.
inline constexpr int LAYER_DRAWN_FENCE = 10;
inline constexpr int LAYER_FISH = 11;
inline constexpr int LAYER_FISH_TOUCH = 12;

/// Seconds a portal stays before it destroys itself.
inline constexpr float FISH_PORTAL_SECONDS = 2.5f;

/// Sets the layer collisions described above (the rows of LAYER_FISH, LAYER_FISH_TOUCH and
/// LAYER_DRAWN_FENCE). Every fish template and the drawn line's template apply them when they
/// build, so they hold after a physics reset too.
void ApplyFishLayerCollisions();

/// Registers every fish template and the portal. Registering again replaces them.
void RegisterFishTemplates();

}  // namespace game
