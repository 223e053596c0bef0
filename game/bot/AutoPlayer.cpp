/*
 * Plays the game unattended by feeding it pointer events, and reports on the levels it finishes or
 * gives up. Update picks one job per frame from the state of the screens and the level: release a
 * tap, handle a chest room, a home or an end screen, or move on a drag. For a cut, NextPlan
 * snapshots the pool, PlanCut samples random lines and keeps the best one that CutOutcome predicts
 * will not end the level, and Drag plays it back over several frames. The phase_ field ties these
 * calls together, and BeginLevel resets the per-level state whenever a new GameManager appears.
 */
#include "game/bot/AutoPlayer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>

#include <fmt/format.h>
#include <glm/geometric.hpp>

#include "game/actors/Fish.h"
#include "game/core/GameData.h"
#include "game/core/RemoteConfigLoader.h"
#include "game/flow/GameManager.h"
#include "game/input/InputManager.h"
#include "game/level/Fence.h"
#include "game/level/LevelCreator.h"
#include "game/meta/Chest.h"
#include "game/meta/ChestArea.h"
#include "game/meta/ChestRoomAdapter.h"
#include "game/meta/ChestRoomKeysManager.h"
#include "game/meta/ChestRoomView.h"
#include "game/meta/KeyArea.h"
#include "game/ui/ErrorCanvas.h"
#include "game/ui/FishPopup.h"
#include "game/ui/GameCanvas.h"
#include "game/ui/HomeCanvas.h"
#include "game/ui/LeaderboardCanvas.h"
#include "game/ui/LoseCanvas.h"
#include "game/ui/PauseCanvas.h"
#include "game/ui/ReviveCountdown.h"
#include "game/ui/SettingsCanvas.h"
#include "game/ui/ShopCanvas.h"
#include "game/ui/UIManager.h"
#include "game/ui/WinCanvas.h"
#include "platform/geometry/Polygon.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/services/PublisherSdk.h"
#include "platform/time/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"

namespace game::bot {
namespace {

using game::GameData;
using game::GameState;
using platform::Polygon;

/// Crossings stay this far from the ends of their fences, where the bars of two fences meet.
constexpr float END_MARGIN = 0.7f;
/// The line's crossings must be farther apart than the input's 2.5, with room to spare.
constexpr float MIN_LINE = 3.2f;
/// Least sine of the angle between the line and a fence it crosses.
constexpr float MIN_CROSSING_SINE = 0.25f;
/// The line keeps this far from every corner.
constexpr float CORNER_CLEARANCE = 0.5f;
/// The line keeps this far from a fish that stays put, and from one that swims.
constexpr float STILL_FISH_CLEARANCE = 1.5f;
constexpr float MOVING_FISH_CLEARANCE = 2.5f;
/// The finger goes down this far out along the line's extension (the first that fits)...
constexpr float START_DISTANCES[] = {2.0f, 3.0f, 4.5f};
/// ...where no fence lies within the input's snap reach (1.25 from the bar, 0.225 wide)...
constexpr float NO_SNAP_DISTANCE = 1.75f;
/// ...and lifts this far past the second crossing.
constexpr float END_OVERSHOOT = 1.2f;
/// Plans in a row that find no cut before the level is given up.
constexpr int MAX_FAILED_PLANS = 30;
/// Pixels kept clear of the screen's edges for the finger.
constexpr float SCREEN_MARGIN = 8.0f;

// Takes the point first, whereas Polygon::DistanceToSegment takes it last.
float DistanceToSegment(glm::vec2 p, glm::vec2 a, glm::vec2 b) {
    return Polygon::DistanceToSegment(a, b, p);
}

// The 2D cross product. For two unit vectors its absolute value is the sine of the angle between
// them, which is how PlanCut uses it.
float Cross(glm::vec2 a, glm::vec2 b) {
    return a.x * b.y - a.y * b.x;
}

}  // namespace

// Negative fence indices mean no cut. They must be turned away before the casts, since -1 as a
// std::size_t becomes a huge index.
std::optional<game::CutOutcome> PredictCut(const PoolSnapshot& pool, int fence1, glm::vec2 p1,
                                           int fence2, glm::vec2 p2) {
    if (fence1 < 0 || fence2 < 0)
        return std::nullopt;
    std::vector<game::CutFish> fish;
    fish.reserve(pool.fish.size());
    for (const auto& f : pool.fish)
        fish.push_back({f.position, f.isBuoy});
    return game::CutOutcome::Compute(pool.corners, static_cast<std::size_t>(fence1), p1,
                                     static_cast<std::size_t>(fence2), p2, fish,
                                     pool.saveFishRules);
}

// Reduces PredictCut to a single answer. A cut that ends the level is Lost whichever side it would
// keep, so that test comes before keepA.
KeptSide PredictKeptSide(const PoolSnapshot& pool, int fence1, glm::vec2 p1, int fence2,
                         glm::vec2 p2) {
    const auto cut = PredictCut(pool, fence1, p1, fence2, p2);
    if (!cut)
        return KeptSide::NoCut;
    if (cut->endsLevel)
        return KeptSide::Lost;
    return cut->keepA ? KeptSide::A : KeptSide::B;
}

// Tries random pairs of points on two different fences, drops those that break a margin, and keeps
// the highest score. The result may be empty even where a cut exists, because only the given
// number of samples is tried. The same pool, seed and reachable answers give the same plan, so a
// caller that wants another try must change the seed.
std::optional<CutPlan> PlanCut(const PoolSnapshot& pool, std::uint32_t seed, int samples,
                               const std::function<bool(glm::vec2)>& reachable) {
    const auto& c = pool.corners;
    const int n = static_cast<int>(c.size());
    if (n < 3)
        return std::nullopt;
    // Indices run up to twice round the ring (a fence's far end, the next corner).
    const auto corner = [&](int k) { return c[static_cast<std::size_t>(k < n ? k : k - n)]; };
    // An empty reachable function accepts every point.
    const auto canReach = [&](glm::vec2 p) { return !reachable || reachable(p); };
    const float totalArea = Polygon::Area(c);
    // What every sample asks of the fences and the fish, worked out once.
    std::vector<float> fenceLength(static_cast<std::size_t>(n));
    std::vector<glm::vec2> fenceDirection(static_cast<std::size_t>(n));
    for (int f = 0; f < n; ++f) {
        fenceLength[static_cast<std::size_t>(f)] = glm::distance(corner(f), corner(f + 1));
        // A fence of zero length has no usable direction, but pointOn rejects it as too short
        // before the direction is read.
        fenceDirection[static_cast<std::size_t>(f)] = glm::normalize(corner(f + 1) - corner(f));
    }
    std::vector<game::CutFish> cutFish;
    cutFish.reserve(pool.fish.size());
    // Kept in the order of pool.fish, because the indices in fishRemoved() are later used to look
    // fish up in pool.fish.
    for (const auto& f : pool.fish)
        cutFish.push_back({f.position, f.isBuoy});

    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> pickFence(0, n - 1);
    std::uniform_real_distribution<float> along(0.0f, 1.0f);
    std::optional<CutPlan> best;
    float bestScore = 0.0f;

    for (int s = 0; s < samples; ++s) {
        int f1 = pickFence(rng), f2 = pickFence(rng);
        if (f1 == f2)
            continue;
        // The pair is put in ascending order for the prediction. Which end the finger starts from
        // is settled separately further down.
        if (f1 > f2)
            std::swap(f1, f2);
        const auto pointOn = [&](int f) -> std::optional<glm::vec2> {
            const glm::vec2 a = corner(f), b = corner(f + 1);
            const float length = fenceLength[static_cast<std::size_t>(f)];
            // A fence must be at least 1.4 long to leave room between its two margins. On a fence
            // of length 5 the crossing falls between 0.7 and 4.3 from its first corner.
            if (length < 2.0f * END_MARGIN)
                return std::nullopt;
            const float t = END_MARGIN + along(rng) * (length - 2.0f * END_MARGIN);
            return a + (b - a) * (t / length);
        };
        const auto q1 = pointOn(f1);
        const auto q2 = pointOn(f2);
        if (!q1 || !q2)
            continue;
        const glm::vec2 p1 = *q1, p2 = *q2;
        // Besides meeting the input's minimum, this keeps the normalize below from dividing by
        // zero.
        if (glm::distance(p1, p2) <= MIN_LINE)
            continue;
        const glm::vec2 dir = glm::normalize(p2 - p1);
        // The absolute value makes the test independent of which way round the fence runs. A sine
        // of 0.25 is an angle of about 14.5 degrees.
        const auto crossesSteeply = [&](int f) {
            return std::abs(Cross(dir, fenceDirection[static_cast<std::size_t>(f)])) >=
                   MIN_CROSSING_SINE;
        };
        if (!crossesSteeply(f1) || !crossesSteeply(f2))
            continue;

        // The line runs through the water only: it meets no other fence and passes no corner.
        bool clear = Polygon::Contains(c, (p1 + p2) * 0.5f);
        // The two crossed fences are left out of the intersection test, since the line ends on
        // them by design. With no other fence met, the line lies wholly inside or wholly outside
        // the pool, so testing its midpoint alone is enough.
        for (int k = 0; clear && k < n; ++k) {
            if (DistanceToSegment(corner(k), p1, p2) < CORNER_CLEARANCE)
                clear = false;
            else if (k != f1 && k != f2 &&
                     Polygon::SegmentsIntersect(p1, p2, corner(k), corner(k + 1)))
                clear = false;
        }
        for (const auto& fish : pool.fish) {
            // The plan is fixed before the drag starts, so a fish that moves gets more room for
            // where it may be when the line is drawn.
            const float clearance = fish.moving ? MOVING_FISH_CLEARANCE : STILL_FISH_CLEARANCE;
            if (clear && DistanceToSegment(fish.position, p1, p2) < clearance)
                clear = false;
        }
        if (!clear)
            continue;

        // This is the same computation PredictCut uses. It comes after the cheaper geometric
        // tests, so only lines that passed them pay for it.
        const auto cut = game::CutOutcome::Compute(c, static_cast<std::size_t>(f1), p1,
                                                   static_cast<std::size_t>(f2), p2, cutFish,
                                                   pool.saveFishRules);
        if (!cut || cut->endsLevel)
            continue;
        CutPlan plan;
        plan.fence1 = f1;
        plan.fence2 = f2;
        plan.removedArea = Polygon::Area(cut->removedRing());
        plan.keptArea = Polygon::Area(cut->keptRing());
        if (pool.saveFishRules)
            for (const std::size_t i : cut->fishRemoved())
                plan.buoysDrained += pool.fish[i].isBuoy;
        // Each drained buoy counts as much as the whole pool, so buoys outrank area. In a pool of
        // 100, draining one buoy while removing 10 scores 110 and beats removing 90 with no buoy.
        const float score = plan.removedArea + static_cast<float>(plan.buoysDrained) * totalArea;
        // On a tie the earlier plan stays. Leaving here also saves the search for a finger path
        // when the candidate could not win anyway.
        if (best && score <= bestScore)
            continue;

        // Either end may be the one the finger starts from; the first that fits is used.
        bool found = false;
        for (const bool reversed : {false, true}) {
            const glm::vec2 from = reversed ? p2 : p1, to = reversed ? p1 : p2;
            const int fromFence = reversed ? f2 : f1;
            const glm::vec2 d = reversed ? -dir : dir;
            for (const float back : START_DISTANCES) {
                // Start and end lie on the line's own extension, so the straight drag passes
                // through both crossings. With the first crossing at (0, 0), the second at (5, 0)
                // and a distance of 2, the finger goes from (-2, 0) to (6.2, 0).
                const glm::vec2 start = from - d * back;
                const glm::vec2 end = to + d * END_OVERSHOOT;
                bool ok = !Polygon::Contains(c, start) && canReach(start) && canReach(end);
                for (int k = 0; ok && k < n; ++k) {
                    // The fence being crossed is tested too, so slanted lines need a longer
                    // run-up. At 2 units out the finger is 1.75 from that fence's line only if the
                    // sine is at least 0.875; at 4.5 units about 0.39 is enough.
                    if (DistanceToSegment(start, corner(k), corner(k + 1)) < NO_SNAP_DISTANCE)
                        ok = false;
                    else if (k != fromFence &&
                             Polygon::SegmentsIntersect(start, from, corner(k), corner(k + 1)))
                        ok = false;
                }
                if (!ok)
                    continue;
                plan.p1 = from;
                plan.p2 = to;
                // The fences are stored again in drag order, so that fence1 belongs to p1 and
                // fence2 to p2 even when the line is reversed. The areas and the buoy count do not
                // depend on the direction.
                plan.fence1 = fromFence;
                plan.fence2 = reversed ? f1 : f2;
                plan.start = start;
                plan.end = end;
                found = true;
                break;
            }
            if (found)
                break;
        }
        // A line with no room for the finger is dropped however well it scored, and the previous
        // best stays.
        if (!found)
            continue;
        best = plan;
        bestScore = score;
    }
    return best;
}

// The switch has no default, so a compiler can warn when a new state is not handled. The last
// return covers values outside the enum.
const char* GameStateName(GameState state) {
    switch (state) {
        case GameState::Start:
            return "Start";
        case GameState::Playing:
            return "Playing";
        case GameState::LoseIntersect:
            return "LoseIntersect";
        case GameState::LoseByMoves:
            return "LoseByMoves";
        case GameState::LoseFishOutOfBorder:
            return "LoseFishOutOfBorder";
        case GameState::Win:
            return "Win";
    }
    return "Unknown";
}

// areaRemoved is a fraction, so 0.425 prints as 42.5%.
std::string FormatReport(const LevelReport& report) {
    return fmt::format("level {} {} cuts {} removed {:.1f}% score {}", report.level,
                       GameStateName(report.outcome), report.cuts, report.areaRemoved * 100.0f,
                       report.score);
}

// The object is kept across scene loads, so one player goes on from level to level. The options
// are set after AddComponent, so code that runs during that call still sees the defaults.
AutoPlayer* AutoPlayer::Install(AutoPlayerOptions options) {
    auto* go = platform::GameObject::Create("AutoPlayer");
    platform::DontDestroyOnLoad(go);
    auto* player = go->AddComponent<AutoPlayer>();
    player->options = std::move(options);
    return player;
}

// The order of the checks is the order of priority. Most branches return, so that one frame does
// not send input for two different screens.
void AutoPlayer::Update() {
    // The release goes out one Update after the press, and nothing else happens in that frame, so
    // the two halves of a tap are never mixed with other input.
    if (tapDown_) {
        platform::Input::QueuePointer(0, platform::PointerAction::Up, tapAt_);
        tapDown_ = false;
        return;
    }
    game::GameManager* manager = game::GameManager::Instance.get();
    if (!manager)
        return;
    // A different GameManager instance marks a new level or a retry, so the per-level state is
    // reset before anything below reads it.
    if (level_.get() != manager) {
        level_ = manager;
        BeginLevel();
    }
    // The chest room comes before play: its chests and buttons first.
    if (game::ChestRoomKeysManager::IsChestRoomOpen()) {
        TapChestRoom();
        return;
    }
    const float now = platform::Time::time();
    // With an area of 80 and 60 still filled this gives 0.25. While either value is zero the last
    // figure is kept, which also avoids dividing by zero.
    if (GameData::area > 0.0f && GameData::areaFilled > 0.0f)
        current_.areaRemoved = std::clamp(1.0f - GameData::areaFilled / GameData::area, 0.0f, 1.0f);

    const GameState state = GameData::state;
    if (phase_ == Phase::Ending || phase_ == Phase::GivingUp) {
        // A revive puts the level back into play.
        if (phase_ == Phase::Ending && state == GameState::Playing) {
            phase_ = Phase::Waiting;
            return;
        }
        if (phase_ == Phase::GivingUp)
            GiveUp();
        else
            TapScreens();
        return;
    }
    if (phase_ == Phase::Waiting && HomeUp()) {
        LeaveHome();
        return;
    }
    // Runs before the state is checked, so that a cut which ends the level is counted before
    // EndLevel leaves the Dragging phase.
    if (phase_ == Phase::Dragging)
        Drag();
    if (state != GameState::Playing && state != GameState::Start) {
        EndLevel(state);
        return;
    }
    // The outcome is recorded as Playing because the level was left unfinished. EndLevel sets the
    // phase to Ending, so GivingUp has to be assigned after it.
    if (now - levelStartedAt_ > options.levelTimeLimit || failedPlans_ > MAX_FAILED_PLANS) {
        EndLevel(GameState::Playing);
        phase_ = Phase::GivingUp;
        return;
    }
    // There is no return here, so the next cut can be planned in the same frame the pause runs
    // out.
    if (phase_ == Phase::Pausing && now - phaseStartedAt_ >= options.pauseSeconds)
        phase_ = Phase::Waiting;
    if (phase_ == Phase::Waiting && state == GameState::Playing)
        Play();
}

// Queues only the press. The next Update sends the release at the same place, so a caller must not
// queue another pointer event in this frame.
void AutoPlayer::Tap(glm::vec2 screen) {
    platform::Input::QueuePointer(0, platform::PointerAction::Down, screen);
    tapAt_ = screen;
    tapDown_ = true;
}

// Writes at most one report per level, however often it is called. Callers invoke it just before
// the tap that leaves the level, while GameData still holds that level's score.
void AutoPlayer::Report() {
    if (reported_)
        return;
    reported_ = true;
    current_.score = GameData::scoreInLevel;
    reports.push_back(current_);
    const std::string line = FormatReport(current_);
    if (options.print) {
        options.print(line);
    } else {
        std::puts(line.c_str());
        std::fflush(stdout);
    }
}

namespace {

/// The alpha of an element after every canvas group above it.
float ShownAlpha(const platform::GameObject* object) {
    float alpha = 1.0f;
    // The walk starts at the object itself, so its own groups count too. Two enabled groups at
    // alpha 0.5 give 0.25, and disabled groups are ignored.
    for (const platform::GameObject* g = object; g; g = g->parentObject())
        for (const platform::CanvasGroup* group : g->GetComponents<platform::CanvasGroup>())
            if (group->enabled())
                alpha *= group->alpha;
    return alpha;
}

/// The button under `root` named `name` (any when empty), when a player could press it now:
/// shown in full, grown to its size, interactable.
platform::Button* Pressable(const platform::GameObject* root, const char* name = nullptr) {
    if (!root || !root->activeInHierarchy())
        return nullptr;
    for (platform::Button* button : root->GetComponentsInChildren<platform::Button>()) {
        if (name && button->gameObject()->name != name)
            continue;
        auto* rt = dynamic_cast<platform::RectTransform*>(button->transform());
        if (!rt || !button->isActiveAndEnabled() || !button->IsInteractable())
            continue;
        const platform::Rect r = rt->WorldRect();
        // A world scale equal to the parent's means the button's own scale is back to about 1. The
        // parent is read without a check, so buttons must sit under another transform.
        const bool grown =
            std::abs(rt->lossyScale().x - rt->parent()->lossyScale().x) < 1e-3f && r.width > 1.0f;
        if (grown && ShownAlpha(button->gameObject()) >= 0.99f)
            return button;
    }
    return nullptr;
}

bool VideoAvailable() {
    return platform::PublisherSdk::Instance().IsRewardedVideoAvailable();
}

// The cast is not checked, so pass only buttons that Pressable returned, which are known to have a
// RectTransform.
glm::vec2 CentreOf(const platform::Button* button) {
    return dynamic_cast<platform::RectTransform*>(button->transform())->WorldRect().center();
}

}  // namespace

// Sends at most one tap per call, trying the pause screen, then errors, then the win and lose
// screens. A button that is still fading or growing is not pressable yet, and a later frame tries
// it again.
void AutoPlayer::TapScreens() {
    const game::UIManager* screens = game::UIManager::Instance.get();
    if (!screens || game::UIManager::IsReloading())
        return;
    const auto tap = [this](const platform::Button* button, bool finishesLevel) {
        if (!button)
            return false;
        if (finishesLevel)
            Report();
        Tap(CentreOf(button));
        return true;
    };
    if (const game::PauseCanvas* pause = screens->pauseCanvas.get();
        pause && pause->IsPaused() && tap(Pressable(pause->gameObject()), false))
        return;
    if (const game::ErrorCanvas* error = screens->errorCanvas.get();
        error && tap(Pressable(error->gameObject()), false))
        return;
    if (const game::WinCanvas* win = screens->winCanvas.get()) {
        if (const game::FishPopup* popup = win->fishPopup.get();
            popup && tap(Pressable(popup->gameObject()), true))
            return;
        const platform::CanvasGroup* video = win->nextButtonRV.get();
        // Without a video to show the button only opens the error popup, again and again.
        if (current_.level % 3 == 0 && VideoAvailable() && video &&
            tap(Pressable(video->gameObject()), true))
            return;
        if (const platform::CanvasGroup* next = win->nextButton.get();
            next && tap(Pressable(next->gameObject()), true))
            return;
    }
    if (const game::LoseCanvas* lose = screens->loseCanvas.get()) {
        if (const game::ReviveCountdown* offer = lose->reviveCountdown.get();
            offer && offer->gameObject()->activeInHierarchy()) {
            // Odd levels take the revive and even levels refuse it. The return stands even when
            // the button is not ready, so the retry button is not pressed while the offer is up.
            // Nothing is reported here because a revive may continue the level.
            tap(Pressable(offer->gameObject(), current_.level % 2 == 1 ? "Revive" : "No"), false);
            return;
        }
        if (const platform::CanvasGroup* retry = lose->retryButton.get();
            retry && tap(Pressable(retry->gameObject()), true))
            return;
    }
}

// Chests are opened only when neither the video button nor the refusal button was tapped. Each
// call makes one tap at most, so a room is emptied over several frames.
void AutoPlayer::TapChestRoom() {
    const game::ChestRoomAdapter* room = game::ChestRoomAdapter::Instance();
    if (!room || !room->IsShown())
        return;
    // Every third level the bot watches the video for more keys, once.
    if (const platform::Button* video = Pressable(room->rvButton.get());
        video && current_.level % 3 == 0 && chestVideos_ == 0 && VideoAvailable()) {
        // Counted before the tap, and cleared only by BeginLevel, which limits the bot to one
        // video per level.
        ++chestVideos_;
        Tap(CentreOf(video));
        return;
    }
    if (const platform::Button* no = Pressable(room->noThanksButton.get())) {
        Tap(CentreOf(no));
        return;
    }
    const game::ChestRoomView* view = room->chestRoomView.get();
    const game::ChestArea* area = view ? view->chestArea.get() : nullptr;
    const game::KeyArea* keys = view ? view->keyArea.get() : nullptr;
    if (!area || !keys || !keys->IsAKeyAvailable())
        return;
    for (const auto& chest : area->chests)
        if (chest && !chest->IsOpen())
            if (const platform::Button* button = Pressable(chest->gameObject())) {
                Tap(CentreOf(button));
                return;
            }
}

// The shop, settings and leaderboard count as home because LeaveHome is what closes them. A home
// screen whose canvas group no longer blocks raycasts does not count as up.
bool AutoPlayer::HomeUp() const {
    const game::UIManager* screens = game::UIManager::Instance.get();
    if (!screens)
        return false;
    if (screens->shopCanvas || screens->settingsCanvas || screens->leaderboardCanvas)
        return true;
    const game::HomeCanvas* home = screens->homeCanvas.get();
    if (!home || !home->gameObject()->activeInHierarchy())
        return false;
    const platform::CanvasGroup* group = home->canvasGroup.get();
    return !group || group->blocksRaycasts;
}

// Closes whatever lies over the home screen first, then makes at most one visit per level, and
// finally starts play.
void AutoPlayer::LeaveHome() {
    const game::UIManager* screens = game::UIManager::Instance.get();
    if (!screens || game::UIManager::IsReloading())
        return;
    const float now = platform::Time::time();
    constexpr float LOOK_SECONDS = 0.6f;
    // A screen opened from the home screen: looked at for a moment, then left by its back button.
    platform::GameObject* open = nullptr;
    if (const game::SettingsCanvas* settings = screens->settingsCanvas.get())
        open = settings->gameObject();
    else if (const game::LeaderboardCanvas* board = screens->leaderboardCanvas.get())
        open = board->gameObject();
    else if (const game::ShopCanvas* shop = screens->shopCanvas.get())
        open = shop->gameObject();
    if (open) {
        if (now - visitedAt_ >= LOOK_SECONDS)
            if (const platform::Button* back = Pressable(open, "Back"))
                Tap(CentreOf(back));
        return;
    }
    if (const game::ErrorCanvas* error = screens->errorCanvas.get()) {
        if (const platform::Button* button = Pressable(error->gameObject()))
            Tap(CentreOf(button));
        return;
    }
    // The level is marked as visited before the button is looked up, so a button that cannot be
    // pressed costs one attempt and play starts instead. Level 8 opens the settings (8 % 6 = 2),
    // level 10 the leaderboard, level 12 the shop, and level 9 nothing.
    if (visitedLevel_ != current_.level) {
        visitedLevel_ = current_.level;
        const char* visit = nullptr;
        switch (current_.level % 6) {
            case 2:
                visit = "SettingsButton";
                break;
            case 4:
                visit = "LeaderboardButton";
                break;
            case 0:
                visit = "ShopButton";
                break;
            default:
                break;
        }
        const game::HomeCanvas* home = screens->homeCanvas.get();
        if (const platform::Button* button =
                visit && home ? Pressable(home->gameObject(), visit) : nullptr) {
            Tap(CentreOf(button));
            visitedAt_ = now;
            return;
        }
    }
    // The pool's lower edge, clear of every control: play starts.
    Tap({platform::Screen::width() * 0.5f, SCREEN_MARGIN});
}

// Leaves the level through the HUD's retry button. If the HUD exists but the button is not
// pressable yet, nothing is sent and the next frame tries again.
void AutoPlayer::GiveUp() {
    const game::GameCanvas* hud = game::GameCanvas::Instance.get();
    const platform::GameObject* retry = hud ? hud->retryButton.get() : nullptr;
    if (const platform::Button* button = retry ? Pressable(retry) : nullptr) {
        Report();
        Tap(CentreOf(button));
        return;
    }
    // The HUD comes up with the first touch of a level.
    if (!hud)
        Tap({platform::Screen::width() * 0.5f, SCREEN_MARGIN});
}

// attempt_ and visitedLevel_ are left alone on purpose of their use: a retry plans with fresh
// seeds and does not visit the same screen again.
void AutoPlayer::BeginLevel() {
    current_ = {};
    reported_ = false;
    current_.level = GameData::level;
    levelStartedAt_ = platform::Time::time();
    phase_ = Phase::Waiting;
    failedPlans_ = 0;
    chestVideos_ = 0;
}

// Waits until the input is enabled, no built fence is pending and the last touch has ended. Such
// waiting does not count as a failed plan; only an empty result from NextPlan does.
void AutoPlayer::Play() {
    const game::InputManager* input = game::InputManager::Instance.get();
    if (!input || !input->isActiveAndEnabled() || input->fenceBuilt || !input->touchEnded)
        return;
    const auto plan = NextPlan();
    if (!plan) {
        ++failedPlans_;
        return;
    }
    failedPlans_ = 0;
    plan_ = *plan;
    phase_ = Phase::Dragging;
    dragFrame_ = 0;
    cutThisDrag_ = false;
    Drag();
}

// Each call sends one step of the drag. With dragFrames at 4 the finger goes down, moves to 25,
// 50, 75 and 100% of the way, then lifts on the sixth call. Without a camera the step is not used
// up.
void AutoPlayer::Drag() {
    const platform::Camera* camera = platform::Camera::main();
    if (!camera)
        return;
    const auto screen = [&](glm::vec2 p) {
        const glm::vec3 s =
            camera->WorldToScreenPoint({p.x, p.y, game::InputManager::TOUCH_PLANE_Z});
        return glm::vec2{s.x, s.y};
    };
    // fenceBuilt can stay set over several frames, so cutThisDrag_ keeps one drag from counting as
    // more than one cut.
    if (const game::InputManager* input = game::InputManager::Instance.get())
        if (input->fenceBuilt && !cutThisDrag_ && dragFrame_ > 0) {
            cutThisDrag_ = true;
            ++current_.cuts;
        }
    const int moves = std::max(1, options.dragFrames);
    if (dragFrame_ == 0) {
        platform::Input::QueuePointer(0, platform::PointerAction::Down, screen(plan_.start));
    } else if (dragFrame_ <= moves) {
        const float t = static_cast<float>(dragFrame_) / static_cast<float>(moves);
        platform::Input::QueuePointer(0, platform::PointerAction::Move,
                                      screen(plan_.start + (plan_.end - plan_.start) * t));
    } else {
        platform::Input::QueuePointer(0, platform::PointerAction::Up, screen(plan_.end));
        phase_ = Phase::Pausing;
        phaseStartedAt_ = platform::Time::time();
    }
    ++dragFrame_;
}

// A drag in progress is released first, so that the pointer is not left down on the screens that
// follow.
void AutoPlayer::EndLevel(GameState outcome) {
    if (phase_ == Phase::Dragging)
        platform::Input::QueuePointer(0, platform::PointerAction::Up, {0.0f, 0.0f});
    current_.outcome = outcome;
    phase_ = Phase::Ending;
    phaseStartedAt_ = platform::Time::time();
}

// Builds the snapshot anew for each plan, since cuts change the fences and fish move.
std::optional<CutPlan> AutoPlayer::NextPlan() {
    game::GameManager* manager = level_.get();
    game::LevelCreator* creator = manager ? manager->levelCreator.get() : nullptr;
    const platform::Camera* camera = platform::Camera::main();
    if (!creator || !camera)
        return std::nullopt;
    PoolSnapshot pool;
    // PlanCut takes fence k to run from corner k to corner k + 1, so the fences must be listed in
    // order round the pool, each starting where the one before it ends.
    for (const auto& fence : creator->fences)
        if (fence)
            pool.corners.emplace_back(fence->point1.x, fence->point1.y);
    // Every fish the cut itself weighs (LevelCreator::PlanCut), so the prediction is its answer.
    for (const auto& fish : creator->fishes) {
        if (!fish)
            continue;
        const glm::vec3 p = fish->transform()->position();
        pool.fish.push_back({{p.x, p.y}, fish->isBuoy, fish->shouldMove});
    }
    pool.saveFishRules = game::RemoteConfigLoader::ABTestConfig.SaveNiceFishGameplayEnabled;
    const float width = static_cast<float>(camera->pixelWidth());
    const float height = static_cast<float>(camera->pixelHeight());
    const auto onScreen = [&](glm::vec2 p) {
        const glm::vec3 s =
            camera->WorldToScreenPoint({p.x, p.y, game::InputManager::TOUCH_PLANE_Z});
        // A depth of zero or less is not in front of the camera, where the projected x and y would
        // mean nothing.
        return s.z > 0.0f && s.x >= SCREEN_MARGIN && s.y >= SCREEN_MARGIN &&
               s.x <= width - SCREEN_MARGIN && s.y <= height - SCREEN_MARGIN;
    };
    // attempt_ grows with every plan, so a failed search is followed by different samples. Level 3
    // at attempt 2 gives 23757 + 209458 + 17 = 233232.
    const std::uint32_t seed =
        static_cast<std::uint32_t>(current_.level) * 7919u + attempt_++ * 104729u + 17u;
    return PlanCut(pool, seed, 600, onScreen);
}

}  // namespace game::bot
