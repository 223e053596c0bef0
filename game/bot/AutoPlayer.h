#pragma once
// The player bot of `--autoplay`: it plays level after level through the real input path, as a
// finger would. For each cut it samples candidate lines across the pool, predicts with the
// game's own cut step which side would stay, and drags the best one: a large cut that keeps every
// fish (on save-fish levels one that also drains the fish to get out), with its line well
// away from the fish. The drag is a stream of scripted pointer events
// (platform::Input::QueuePointer), so the cut goes through the input's own rules.
//
// One line is printed per finished level: its number, the outcome as the GameState name, the
// cuts made, the share of the last pool's area removed and the level's score. When a level
// ends the bot goes through the screens as a player would, with taps on their real buttons:
// on the win screen the next button (the video button on every third level when a video can
// be shown), the fish popup's button after level 1; on the lose screen it accepts the revive on
// odd levels and declines it on even ones, then taps retry; it closes the error popup and the
// pause screen. Each level starts from the home screen with a tap on the pool; on some levels
// the bot first opens the settings, the leaderboard or the shop there and leaves them again.
// When the chest room opens before a level, the bot taps closed chests while a key is lit,
// watches the video for more keys once on every third level (when a video can be shown), and
// otherwise takes the no-thanks button when it comes. It never loads a scene itself. A level in
// which no cut can be found, or that runs past its time limit, is abandoned with the HUD's
// retry button and reported with outcome "Playing".

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "game/core/GameState.h"
#include "game/level/CutOutcome.h"
#include "platform/scene/Component.h"

namespace game {
class GameManager;
}

namespace game::bot {

/// A pool as the bot sees it: the fence ring's corners in ring order (corner k is fence k's
/// point1) and the fish of the level creator's list, which the cut weighs.
struct PoolSnapshot {
    struct FishAt {
        glm::vec2 position{0.0f};
        bool isBuoy = false;
        bool moving = false;
    };
    std::vector<glm::vec2> corners;
    std::vector<FishAt> fish;
    /// The save-fish rules: a buoy fish is one to drain, the others must stay.
    bool saveFishRules = false;
};

/// One cut to drag: the crossings on two fences of the ring, where the finger goes down
/// (outside the pool, on the line's extension) and where it drags to.
struct CutPlan {
    int fence1 = -1;
    int fence2 = -1;
    glm::vec2 p1{0.0f};
    glm::vec2 p2{0.0f};
    glm::vec2 start{0.0f};
    glm::vec2 end{0.0f};
    /// Area of the side that would drain, and of the side that would stay, units squared.
    float removedArea = 0.0f;
    float keptArea = 0.0f;
    /// Buoy fish on the draining side (save-fish rules).
    int buoysDrained = 0;
};

/// Which side of a line the game keeps: ring A holds the ring's head, ring B the corners
/// between the two fences. Lost means the level would end; NoCut that the game would not cut.
enum class KeptSide { A, B, Lost, NoCut };

/// What the game would do with a cut from `p1` on fence `fence1` to `p2` on fence `fence2`:
/// the game's own pure step (game::CutOutcome::Compute) on the snapshot. Nothing when the line
/// makes no cut.
std::optional<game::CutOutcome> PredictCut(const PoolSnapshot& pool, int fence1, glm::vec2 p1,
                                           int fence2, glm::vec2 p2);
/// The side the game keeps for that cut, from PredictCut: the side with the fish that must stay;
/// such fish on both sides lose; otherwise the side with the larger area measure stays.
KeptSide PredictKeptSide(const PoolSnapshot& pool, int fence1, glm::vec2 p1, int fence2,
                         glm::vec2 p2);

/// Samples `samples` candidate lines and returns the best one that keeps every fish, or
/// nothing. `reachable` says whether the finger can go down at a point of the pool plane (on
/// screen); empty means everywhere. The same seed gives the same plan.
std::optional<CutPlan> PlanCut(const PoolSnapshot& pool, std::uint32_t seed, int samples = 600,
                               const std::function<bool(glm::vec2)>& reachable = {});

/// One finished level.
struct LevelReport {
    int level = 0;
    game::GameState outcome = game::GameState::Start;
    int cuts = 0;
    /// Share of the last pool's area removed, 0 to 1.
    float areaRemoved = 0.0f;
    int score = 0;
};

/// The GameState's name ("Win", "LoseByMoves").
const char* GameStateName(game::GameState state);
/// The printed line of a finished level.
std::string FormatReport(const LevelReport& report);

struct AutoPlayerOptions {
    /// Receives one line per finished level; empty prints to standard output.
    std::function<void(const std::string&)> print;
    /// Game seconds a level may take before the bot gives up on it.
    float levelTimeLimit = 240.0f;
    /// Frames of one drag, from the touch to the lift.
    int dragFrames = 10;
    /// Game seconds between the end of one drag and the next.
    float pauseSeconds = 0.35f;
};

class AutoPlayer final : public platform::Behaviour {
  public:
    /// Makes the bot: a persistent object that survives scene loads. Call once, after start-up.
    static AutoPlayer* Install(AutoPlayerOptions options = {});

    AutoPlayerOptions options;
    /// Every finished level so far, oldest first.
    std::vector<LevelReport> reports;

  protected:
    void Update() override;

  private:
    enum class Phase { Waiting, Dragging, Pausing, Ending, GivingUp };

    void BeginLevel();
    void Play();
    void Drag();
    void EndLevel(game::GameState outcome);
    std::optional<CutPlan> NextPlan();
    /// Taps the button the screens offer now, if any; a finger down this frame lifts the next.
    void TapScreens();
    /// Taps a chest of the chest room, its video button or its no-thanks button.
    void TapChestRoom();
    /// Whether the home screen stands before the level (no touch has started it yet), or a
    /// screen opened from it is up.
    bool HomeUp() const;
    /// Before the first touch of a level: on some levels a visit to the settings, the
    /// leaderboard or the shop and back, then a tap on the pool that starts play.
    void LeaveHome();
    /// Taps the HUD's retry button (after a first touch brings the HUD up).
    void GiveUp();
    void Tap(glm::vec2 screen);
    void Report();

    platform::Ref<game::GameManager> level_;
    Phase phase_ = Phase::Waiting;
    LevelReport current_;
    float levelStartedAt_ = 0.0f;
    float phaseStartedAt_ = 0.0f;
    int dragFrame_ = 0;
    bool cutThisDrag_ = false;
    CutPlan plan_;
    std::uint32_t attempt_ = 0;
    int failedPlans_ = 0;
    bool tapDown_ = false;
    glm::vec2 tapAt_{0.0f};
    bool reported_ = false;
    int chestVideos_ = 0;
    /// The level whose home-screen visit has been made, and when the screen was opened.
    int visitedLevel_ = 0;
    float visitedAt_ = 0.0f;
};

}  // namespace game::bot
