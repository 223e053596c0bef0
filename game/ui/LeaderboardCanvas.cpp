/*
 * Fills a fixed column of leaderboard rows around the player and handles opening and closing it.
 * Start works outwards from the player's row, so the made-up scores always fit the player's total,
 * then gives each row its rank and name. Show blocks the input behind the popup, and OnClickBack
 * must be reached to release it, since nothing else here does.
 */
#include "game/ui/LeaderboardCanvas.h"

#include <algorithm>
#include <cstdint>

#include "game/core/GameData.h"
#include "game/core/StringExtension.h"
#include "game/ui/Feedback.h"
#include "game/ui/LeaderboardCell.h"
#include "game/ui/UIManager.h"
#include "platform/base/Random.h"
#include "platform/scene/GameObject.h"
#include "platform/tween/TransformTweens.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace game {
namespace {

// The upper bound is left out, so neighbouring rows differ by 10 to 999 points, apart from those
// stopped at 0.
constexpr int STEP_FROM = 10;
constexpr int STEP_TO = 1000;
constexpr float POP_FROM = 0.5f;
constexpr float POP_SECONDS = 0.25f;
constexpr float POP_OVERSHOOT = 2.0f;
constexpr platform::Color YOU_GREEN = platform::Color::Hex(0x2e9e3e);

void SetScore(LeaderboardCell* cell, std::int64_t score) {
    if (platform::Text* label = cell ? cell->scoreLabel.get() : nullptr)
        label->text = StringExtension::ToCurrency(score);
}

}  // namespace

void LeaderboardCanvas::Start() {
    if (platform::Text* label = scoreLabel.get())
        label->text = StringExtension::ToCurrency(GameData::score);
    if (platform::Text* label = scoreBestLabel.get())
        label->text = StringExtension::ToCurrency(GameData::scoreBest());
    const std::int64_t total = GameData::totalScore();
    const int n = static_cast<int>(cells.size());
    std::int64_t running = total;
    // Walks down from the row under the player. The clamped value is carried on: from a total of
    // 500, steps of 300 and 400 give 200, then 0, and every row below stays at 0.
    for (int i = PLAYER_ROW + 1; i < n; ++i) {
        running = std::max<std::int64_t>(0, running - platform::Random::Range(STEP_FROM, STEP_TO));
        SetScore(cells[static_cast<std::size_t>(i)].get(), running);
    }
    running = total;
    // Starts again from the total and walks up, so each row beats the one under it. The minimum
    // keeps the first index inside a column shorter than the player's row.
    for (int i = std::min(PLAYER_ROW, n) - 1; i >= 0; --i) {
        running += platform::Random::Range(STEP_FROM, STEP_TO);
        SetScore(cells[static_cast<std::size_t>(i)].get(), running);
    }
    for (int i = 0; i < n; ++i) {
        LeaderboardCell* cell = cells[static_cast<std::size_t>(i)].get();
        if (!cell)
            continue;
        // Ranks count up down the column: with the player at 120, row 0 is 115 and row 6 is 121.
        const std::int32_t rank = GameData::rank + i - PLAYER_ROW;
        cell->rank = rank;
        if (platform::Text* label = cell->rankLabel.get())
            label->text = LeaderboardCell::RankText(rank);
        if (i == PLAYER_ROW) {
            if (platform::Image* image = cell->background.get())
                image->color = platform::Color::White();
            if (platform::Text* label = cell->nameLabel.get()) {
                label->text = "YOU";
                label->color = YOU_GREEN;
            }
            // Both loops above leave the player's row out, so its real total is written here.
            SetScore(cell, total);
        } else if (platform::Text* label = cell->nameLabel.get()) {
            label->text = LeaderboardCell::NameOf(rank);
        }
    }
}

void LeaderboardCanvas::Show() {
    PlayWhoosh();
    UIManager::SetInputEnabled(false);
    gameObject()->SetActive(true);
    if (platform::Transform* panel = popup.get())
        platform::TweenScale(panel, 1.0f, POP_SECONDS)
            .From(POP_FROM)
            .SetEase(platform::Ease::OutBack, POP_OVERSHOOT);
}

void LeaderboardCanvas::OnClickBack() {
    // A second tap would report the popup closed twice.
    if (_closed)
        return;
    _closed = true;
    PlayClick();
    UIManager::SetInputEnabled(true);
    // From here on only static calls follow, so nothing of the destroyed object is used.
    platform::Destroy(gameObject());
    UIManager::PopupClosed();
    UIManager::ShowCrossPromo();
}

}  // namespace game
