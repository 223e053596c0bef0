#pragma once
// The game's sound effects and music, synthesised from our own recipes when the game starts,
// so that no sound files ship with it. Rendering is pure computation and safe on any thread.

#include <array>
#include <string_view>

#include "platform/audio/AudioClip.h"

namespace game {

/// Every sound the game synthesises.
enum class SoundRecipe {
    Click,      ///< button tap: a short soft tick
    Whoosh,     ///< a panel slides in: a band of noise sweeping up and down, left to right
    Pop,        ///< a ball pops into the cup: a quick rising blip
    Bonus,      ///< a bonus ball: a bright rising arpeggio
    HitFence,   ///< a fence touches a fish: a soft wooden knock
    Slice,      ///< a cut: a falling swish of noise
    Splash,     ///< a fish out of the water: a noise burst closing down, with droplets
    Chime,      ///< a single bell
    Star,       ///< two quick high bells
    Highlight,  ///< the fence lights up: a soft blip
    Win,        ///< the level is won: a happy jingle of about 1.5 s
    Lose,       ///< the level is lost: a gentle falling phrase of about 1.2 s
    MusicLoop,  ///< calm background music, 10 s, loops without a seam
};

class SoundRecipes final {
  public:
    /// Every value of SoundRecipe, in declaration order.
    static constexpr std::array<SoundRecipe, 13> ALL = {
        SoundRecipe::Click,    SoundRecipe::Whoosh,    SoundRecipe::Pop,    SoundRecipe::Bonus,
        SoundRecipe::HitFence, SoundRecipe::Slice,     SoundRecipe::Splash, SoundRecipe::Chime,
        SoundRecipe::Star,     SoundRecipe::Highlight, SoundRecipe::Win,    SoundRecipe::Lose,
        SoundRecipe::MusicLoop};

    /// The sound's name as clips carry it ("Pop", "MusicLoop").
    static std::string_view Name(SoundRecipe sound);

    /// Renders one sound into a new clip. The same sound and variant always give the same
    /// samples. A variant is a sibling for sets that the game picks from at random: another
    /// pitch for Pop and Bonus, another sweep for Slice, another grain of noise elsewhere.
    /// Variant 0 is named after the sound, variant n after the sound and "-n".
    /// Peaks stay below -1 dBFS and one-shot sounds start and end on silence.
    static platform::AudioClipPtr Make(SoundRecipe sound, int variant = 0);
    /// The same clip, made on the background worker (see AudioClip::CreateInBackground): it
    /// returns at once, and the clip's samples wait until they are made. Main thread.
    static platform::AudioClipPtr MakeInBackground(SoundRecipe sound, int variant = 0);
};

}  // namespace game
