#pragma once
// Dresses each pool when the level builder makes it: a diamond somewhere in the water (from
// level 2 on), which the balls of a cut pick up when they fall through it, and grass and seeds
// on the ground just outside the fences. Positions come from a generator of its own, seeded by
// the level and the pool, so the level's shared random sequence (and so its balls and fish) is
// the same with or without the dressing.

#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Resources.h"

namespace game {

class LevelCreator;
class LevelSegment;

class PoolDressing final : public platform::Behaviour {
  public:
    /// Attempts at a point inside the water for the diamond before the pool goes without one.
    static constexpr int DIAMOND_DRAWS = 40;
    /// How far from the fences, outward, the grass and seeds stand (units).
    static constexpr float EDGE_OFFSET = 1.4f;
    /// The first level that has a diamond.
    static constexpr int FIRST_DIAMOND_LEVEL = 2;

    platform::Ref<LevelCreator> levelCreator;
    platform::Template diamond_prefab;
    platform::Template seed_prefab;
    std::vector<platform::Template> grass_prefabs;

  protected:
    void Update() override;

  private:
    void Dress(LevelSegment& segment);

    platform::Ref<LevelSegment> _dressed;
    int _pools = 0;
};

}  // namespace game
