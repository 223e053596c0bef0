#pragma once
// Colours a level when the game scene starts: every block of five levels has a scheme of its
// own, taken in turn from `levelSchemes` and wrapping around, and a bonus level (every fifth
// level while bonus levels are switched on) takes the water, the cup and the fences from
// `bonusLevelScheme` while keeping the ground and the slides of its block.

#include <vector>

#include "game/actors/LevelScheme.h"
#include "platform/scene/Component.h"

namespace platform {
class MeshRenderer;
}  // namespace platform

namespace game {

class LevelColors final : public platform::Behaviour {
  public:
    /// The fence material's upward face, and its five other faces.
    static constexpr const char* FENCE_UP = "_Color1_B";
    static constexpr const char* FENCE_SIDES[] = {"_Color1_D", "_Color1_F", "_Color1_L",
                                                  "_Color1_R", "_Color1_T"};
    /// Levels that share a scheme.
    static constexpr int LEVELS_PER_SCHEME = 5;

    /// At least one entry.
    std::vector<LevelScheme> levelSchemes;
    LevelScheme bonusLevelScheme;
    platform::Ref<platform::MeshRenderer> ground;
    /// The water material that every pool of the scene draws with (pools are made one after the
    /// other, so the scheme colours the material they share rather than one pool's renderer);
    /// a bonus level copies its scheme's water into it.
    platform::MaterialPtr water;
    /// At least two entries; entries 0 and 1 are coloured.
    std::vector<platform::Ref<platform::MeshRenderer>> slides;
    /// The cup's and the fences' shared materials.
    platform::MaterialPtr cup;
    platform::MaterialPtr fence;

    /// The scheme of a level among `count` schemes: levels 1-5 take 0, 6-10 take 1, and so on,
    /// wrapping around. Levels below 1 count as level 1.
    static int SchemeIndex(int level, int count);
    /// Applies the scheme of the saved level to the renderers and materials above.
    void Apply();

  protected:
    void Start() override { Apply(); }

  private:
    void ApplyColors(const LevelScheme& scheme);
};

}  // namespace game
