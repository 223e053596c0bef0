// The flow of a level once play has started: moves, the wait for the cup when they run out, the
// move on to the next pool of a level of several pools, and the end of the level. Win and Lose
// act only while the state is Playing, so the first outcome of a level stands until a revive.

#include <string>
#include <vector>

#include <fmt/format.h>

#include "game/actors/Cup.h"
#include "game/actors/Fish.h"
#include "game/core/GameData.h"
#include "game/core/TimeHolds.h"
#include "game/flow/GameManager.h"
#include "game/input/InputManager.h"
#include "game/level/LevelCreator.h"
#include "game/level/LevelSegment.h"
#include "game/ui/GameCanvas.h"
#include "game/ui/ProgresBar.h"
#include "game/ui/UIManager.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleSystem.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/services/Haptics.h"
#include "platform/services/PublisherSdk.h"
#include "platform/time/Time.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/Tween.h"

namespace game {
namespace {

constexpr float WAIT_AFTER_LAST_MOVE = 2.5f;
constexpr float CUP_IDLE_SECONDS = 0.25f;
/// Moves given back by a revive of a move-based level that had none left.
constexpr int REVIVE_MOVES = 2;
/// The next pool is built this far above the view, which glides up to it.
constexpr glm::vec3 NEXT_POOL_OFFSET{0.0f, 50.0f, 0.0f};
constexpr float SHRINK_DELAY = 1.0f;
constexpr float SHRINK_SECONDS = 0.25f;
constexpr float GLIDE_DELAY = 1.0f;
constexpr float GLIDE_SECONDS = 3.0f;
constexpr float DIFFICULTY_DROP_PER_POOL = 0.02f;
/// Wins with more stars than this do not vibrate.
constexpr int QUIET_WIN_STARS = 2;

std::string LevelText() {
    return fmt::format("{:05d}", GameData::level);
}

void SetInputEnabled(bool enabled) {
    if (InputManager* input = InputManager::Instance.get())
        input->SetEnabled(enabled);
}

}  // namespace

void GameManager::FirstTouch() {
    UIManager::StartPlaying();
}

bool GameManager::Connect(Fence& fence1, Fence& fence2, Fence& fencePlaceholder) {
    return levelCreator && levelCreator->Connect(fence1, fence2, fencePlaceholder);
}

void GameManager::DecreaseMoves() {
    --GameData::moves;
    GameCanvas::UpdateMoves(true);
    if (GameData::moves != 0)
        return;
    SetInputEnabled(false);
    StartCoroutine(WaitForCupToEnd());
}

platform::Routine GameManager::WaitForCupToEnd() {
    co_await platform::WaitForSeconds{WAIT_AFTER_LAST_MOVE};
    // A ball that drops in while the cup seems idle sends the wait back to the start.
    do {
        co_await platform::WaitUntil{[this] { return CheckIfCupIsActive(); }};
        co_await platform::WaitForSeconds{CUP_IDLE_SECONDS};
    } while (!CheckIfCupIsActive());
    if (GameData::starsInLevel <= 0)
        Lose(GameState::LoseByMoves);
    else
        Win();
}

bool GameManager::CheckIfCupIsActive() const {
    return !GameData::isCupActive;
}

void GameManager::MoveToAnotherSegment() {
    TimeHolds::Take(TimeHold::NextPoolAdvert);
    platform::Ref<GameManager> self(this);
    platform::PublisherSdk::Instance().ShowInterstitial([self] {
        if (self)
            self->MoveToAnotherSegmentAfterInterstitial();
        else
            TimeHolds::Release(TimeHold::NextPoolAdvert);
    });
}

void GameManager::MoveToAnotherSegmentAfterInterstitial() {
    TimeHolds::Release(TimeHold::NextPoolAdvert);
    LevelCreator* creator = levelCreator.get();
    if (!creator)
        return;
    LevelSegment* previous = creator->currentLevelSegment.get();
    platform::Transform* cupTransform = cup ? cup->transform() : nullptr;
    platform::Camera* camera = platform::Camera::main();

    for (platform::Transform* t : {previous ? previous->transform() : nullptr, cupTransform,
                                   camera ? camera->transform() : nullptr})
        if (t)
            t->Translate(-NEXT_POOL_OFFSET, platform::Space::World);
    SetInputEnabled(false);

    const std::vector<platform::Ref<Fish>> travellers = creator->fishes;
    creator->Create();
    creator->TeleportFishes(travellers);

    if (previous)
        platform::TweenScale(previous->transform(), 0.0f, SHRINK_SECONDS).SetDelay(SHRINK_DELAY);
    if (cupTransform)
        platform::TweenMoveBy(cupTransform, NEXT_POOL_OFFSET, GLIDE_SECONDS).SetDelay(GLIDE_DELAY);
    if (camera)
        platform::TweenMoveBy(camera->transform(), NEXT_POOL_OFFSET, GLIDE_SECONDS)
            .SetDelay(GLIDE_DELAY)
            .OnComplete([] { SetInputEnabled(true); });
    else
        SetInputEnabled(true);

    GameData::difficulty -= DIFFICULTY_DROP_PER_POOL;
    GameData::areaFilled = 0.0f;
    ProgresBar::ResetPointer();
}

void GameManager::Win() {
    if (GameData::state != GameState::Playing)
        return;
    GameData::state = GameState::Win;
    UIManager::ShowWin();
    if (GameData::starsInLevel <= QUIET_WIN_STARS && GameData::vibration())
        platform::Haptics::Heavy();
    if (winParticles)
        winParticles->Play();
    platform::PublisherSdk::Instance().GameFinished(true, 1.0f, LevelText());
    ++GameData::winRate;
    GameData::_level(GameData::_level() + 1);
}

void GameManager::Lose(GameState state) {
    if (GameData::state != GameState::Playing)
        return;
    GameData::state = state;
    UIManager::ShowLose();
    if (GameData::vibration())
        platform::Haptics::Heavy();
    platform::PublisherSdk::Instance().GameFinished(false, 1.0f, LevelText());
    ++GameData::failRate;
}

void GameManager::Revive() {
    if (GameData::isMoveBased && GameData::moves == 0) {
        GameData::moves = REVIVE_MOVES;
        GameCanvas::UpdateMoves(true);
    }
    if (LevelCreator* creator = levelCreator.get()) {
        std::vector<Fish*> out;
        for (const auto& fish : creator->fishes)
            if (fish && fish->isOut)
                out.push_back(fish.get());
        for (Fish* fish : out) {
            fish->Hide();
            std::erase_if(creator->fishes,
                          [fish](const platform::Ref<Fish>& f) { return f == fish; });
        }
    }
    GameData::state = GameState::Playing;
    GameData::revived = true;
    UIManager::Revived();
    if (InputManager* input = InputManager::Instance.get())
        input->Revived();
}

}  // namespace game
