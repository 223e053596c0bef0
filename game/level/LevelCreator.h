#pragma once
// The scene component that owns the level in play: the pool (a LevelSegment), the fence ring
// around it, the balls and the fish. Create builds a pool: the outline (fixed on levels 1 and
// 2, generated otherwise), the fence ring, ground and water, the balls, the area measure and
// the fish. Fish are placed by one of two rule sets: the classic rules, where every fish must
// stay in the water, and the save-fish rules (SaveNiceFishGameplayEnabled), where some fish
// must be cut out of the pool.
//
// Create runs right after GameData::Reset has seeded the shared random generator with the
// level number plus 1911, so a level's first pool is the same on every play; it runs again
// for each further pool of a level made of several pools. Outlines arrive as (x, 0, z); the
// pool lies in the plane z = 0, so an outline point becomes the corner (x, z, 0).

#include <array>
#include <optional>
#include <span>
#include <vector>

#include <glm/vec3.hpp>

#include "game/level/CutOutcome.h"
#include "game/level/Fence.h"
#include "platform/base/Event.h"
#include "platform/scene/Component.h"
#include "platform/scene/Resources.h"

namespace platform {
class Image;
}

namespace game {

class Ball;
class Fish;
class LevelSegment;

class LevelCreator final : public platform::Behaviour {
  public:
    /// Fish stand this far towards the camera (-z) from the point chosen for them.
    static constexpr float FISH_DEPTH = -3.0f;
    /// A fish's place keeps its neighbours at this distance inside the pool.
    static constexpr float FISH_WALL_DISTANCE = 0.75f;
    /// More fish than this lower the difficulty of the pool by DIFFICULTY_DROP_MANY_FISH.
    static constexpr int MANY_FISH = 3;
    static constexpr float DIFFICULTY_DROP_MANY_FISH = 0.075f;

    static constexpr std::array<glm::vec3, 4> LEVEL1_OUTLINE{
        {{8, 0, -12}, {8, 0, 12}, {-8, 0, 12}, {-8, 0, -12}}};
    static constexpr std::array<glm::vec3, 6> LEVEL_MAX_OUTLINE{
        {{13, 0, -11}, {11, 0, 16}, {-11, 0, 16}, {-13, 0, -11}, {-4, 0, -16}, {4, 0, -16}}};
    static constexpr std::array<glm::vec3, 6> LEVEL_VIDEO_OUTLINE{
        {{13, 0, -10}, {13, 0, 18}, {-14, 0, 18}, {-14, 0, -10}, {-4, 0, -15}, {4, 0, -15}}};
    /// Where level 1's one static fish is placed (it stands at z = FISH_DEPTH).
    static constexpr glm::vec3 LEVEL1_FISH_POSITION{0.0f, 5.0f, 0.0f};

    // ---- set in the scene ----
    /// The progress gauge that the progress judgement fills.
    platform::Ref<platform::Image> gauge;
    platform::Template levelSegment_prefab;
    platform::Template fence_prefab;
    /// The marker placed under some balls.
    platform::Template placeholder_prefab;
    /// Moving fish of the classic rules, indexed by skin number.
    std::vector<platform::Template> fish_prefabs;
    /// Static fish of the classic rules, indexed by resting skin number: skin 0 unless more
    /// resting skins are unlocked, then one of GameData::skinsStatic.
    std::vector<platform::Template> fish_static_prefabs;
    std::vector<platform::Template> ball_prefabs;
    platform::Template ballGem_prefab;

    // ---- the level in play ----
    std::vector<platform::Ref<Ball>> balls;
    /// Extra balls added by the rewarded-video button.
    std::vector<platform::Ref<Ball>> ballsAdded;
    std::vector<platform::Ref<Ball>> ballsSpecial;
    /// Every fish of the level; never replaced, so it carries the fish from pool to pool.
    std::vector<platform::Ref<Fish>> fishes;
    /// The fence ring of the current pool, in outline order.
    FenceList fences;
    platform::Ref<LevelSegment> currentLevelSegment;
    /// Markers placed under balls, used up by the progress judgement.
    std::vector<platform::Ref<platform::Transform>> placeholders;

    // ---- set in the scene: save-fish rules and effects ----
    platform::Template fishToKeep_prefabs;
    platform::Template fishToKeepStatic_prefabs;
    platform::Template fishToGetOut_prefabs;
    /// Balls released by a fish cut out of the pool.
    std::vector<platform::Template> ballSpawnedOnSavedFish_prefabs;
    /// Cheer-up effects for a good and a very good cut.
    std::vector<platform::Template> good_prefabs;
    std::vector<platform::Template> reallyGood_prefabs;
    /// The key carried by a key ball.
    platform::Template key_prefab;

    /// Raised at the end of every cut with the line's two points on the fences (world units).
    platform::Event<glm::vec3, glm::vec3> OnCut;

    /// Builds the current pool as a child of this object: new ball, placeholder and fence
    /// lists (fishes stays), the fence ring, ground and water, balls, the area measure into
    /// GameData::area, and the fish. More than three fish in `fishes` once the pool is built
    /// lower GameData::difficulty by 0.075, at every pool.
    void Create();
    /// The fence ring of the fixed outlines (level 1, level 2, and a showcase outline).
    void CreateLevel1();
    void CreateLevelMax();
    void CreateLevelVIDEO();
    /// One fence per outline point (x, 0, z), from (x_i, z_i, 0) to the next point's, the last
    /// back to the first, each appended to `fences` as a child of the current pool.
    void CreateFence(std::span<const glm::vec3> pts);
    /// Creates one fish in the current pool and appends it to `fishes`. A zero `position`
    /// asks for a random place away from the fences. Returns null when its template is missing.
    Fish* CreateFish(bool isMoving, bool isBuoy, glm::vec3 position);
    /// Moves every fish of the list into the current pool, in order.
    void TeleportFishes(const std::vector<platform::Ref<Fish>>& toTeleport);

    /// Chooses, from candidate places, the places of the fish to keep and of those to get
    /// out. One fish to keep: the candidate nearest the candidates' centroid (the earliest on a
    /// tie). Otherwise the two candidates farthest apart (the first pair of the scan on a tie),
    /// then random ones until there are `numberFishToKeep`. The rest, in order, are to get out.
    static void ChooseFishPositions(std::vector<glm::vec3> candidates, int numberFishToKeep,
                                    std::vector<glm::vec3>& fishToKeepPositions,
                                    std::vector<glm::vec3>& fishToGetOutPosition);

    // ---- cutting (Slicing.cpp) ----
    /// Cuts the pool along the line from the placeholder's point1 on `fence1` to its point2 on
    /// `fence2` (either order): PlanCut, then splits both fences, keeps the side the fish choose,
    /// drains the other, rebuilds the ground, releases the balls left outside, measures the pool,
    /// counts the move and judges progress. Returns false and changes nothing when the line does
    /// not cut the water in two (CutGeometry::Resolve). The placeholder is only read.
    bool Connect(Fence& fence1, Fence& fence2, Fence& fencePlaceholder);
    /// What Connect would do with the line from `point1` on `fence1` to `point2` on `fence2`,
    /// computed without changing anything: the ring is `fences`, the fish are the live entries
    /// of `fishes` in order (the outcome's fish indices count those). Nothing when the line makes
    /// no cut, or a fence is not in the ring.
    std::optional<CutOutcome> PlanCut(const Fence& fence1, glm::vec3 point1, const Fence& fence2,
                                      glm::vec3 point2) const;
    /// The fish inside the ring, in `fishes` order; leaves the ring's outline in the ground
    /// collider. (The cut itself tests its rings without the collider: PlanCut.)
    std::vector<Fish*> GetObstacles(const FenceList& linkedList);
    /// Whether the ring holds a fish; with SaveNiceFishGameplayEnabled only a fish that is not a
    /// buoy counts.
    bool HasObstacle(const FenceList& linkedList);
    /// Splashes every fish of `fishes` that lies outside the ring.
    void SplashFishes(const FenceList& linkedList);
    /// Splashes the fish; on save-fish levels each also leaves `fishes` and turns into one to
    /// three balls of ballSpawnedOnSavedFish_prefabs 2 s later.
    void SplashFishes(const std::vector<Fish*>& fishList);

    // ---- progress (Progress.cpp) ----
    /// After a cut: the removed share into diamondsInLevel, the gauge, and a passed pool or a
    /// won level.
    void UpdateProgressionAndWinCondition();
    /// Releases the balls, and turns into released balls the placeholders, that the ground
    /// collider no longer holds.
    void CheckIfBallsAreOutside();
    /// Shows a word of praise for a cut that removed at least 30 % of the two sides' area
    /// measures.
    void PlayCheerUps(float areaDestroyed, float areaKept);
    /// Resumes play after the advert a cut may show (time scale 1).
    void AfterInterstitial();

    // ---- ball spawning (BallSpawning.cpp) ----
    /// Fills the new pool with balls: light markers for the ordinary balls, gems on bonus
    /// levels, the key ball when one is due, and the special balls (indexes 1, 2 and 5 of
    /// ball_prefabs) placed away from static fish and fences. Adds to GameData::balls.
    void SpawnBalls();
    /// Adds GameData::addxBalls balls of ball_prefabs index 1, placed as special balls, to
    /// balls, ballsSpecial and ballsAdded, each popping in.
    void SpawnxBallsRV();
    /// Takes every ball of ballsAdded out of balls and ballsSpecial and destroys it.
    void RemoveBallsRV();

  private:
    /// Carries out a planned cut on the scene: fences, meshes, collider, fish, balls, measures,
    /// progress and sounds. False, with the ring unchanged, when no fence can be made.
    bool ApplyCut(const CutOutcome& cut);
    /// The entries of `fishes` that are still alive, in order.
    std::vector<Fish*> LiveFishes() const;
    /// A ball of the template at a random place in the pool, clear of static fish and fences
    /// (the best of a bounded number of draws when none is clear). Null without a ball.
    Ball* PlaceSpecialBall(const platform::Template& ballTemplate);
    /// A ball of the template at `point` under the current pool, turned by a random angle.
    Ball* CreateBall(const platform::Template& ballTemplate, glm::vec3 point);
    void GenerateClassicLevels();
    void GenerateSaveFishLevels();
    /// Draws numberFishToKeep + numberFishToGetOut places in the pool, then chooses among them
    /// (ChooseFishPositions).
    void GenerateFishPositions(int numberFishToKeep, int numberFishToGetOut,
                               std::vector<glm::vec3>& fishToKeepPositions,
                               std::vector<glm::vec3>& fishToGetOutPosition);
    int StaticFishCount() const;
};

}  // namespace game
