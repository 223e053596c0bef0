#pragma once
// The state of the level in play, shared by every part of the game.

#include <cstdint>

namespace game {

enum class GameState : std::int32_t {
    Start = 0,                ///< level built, play not yet started (also before the first level)
    Playing = 1,              ///< the player may cut
    LoseIntersect = 2,        ///< lost: a drawn cut touched a fish
    LoseByMoves = 3,          ///< lost: the moves ran out without a star
    LoseFishOutOfBorder = 4,  ///< lost: a fish was left outside the water
    Win = 5,                  ///< the level was won
};

}  // namespace game
