/*
 * Fills the win screen's result panel and plays the climb through the leaderboard. Show draws one
 * gain and hands it to both the list's scroll and the player's own row, so the two tell the same
 * climb. When the scroll ends it calls PlaceCell, which shifts three rows and settles the player's
 * row. The list is generated on the first Show and kept through Hide for later ones.
 */
#include "game/ui/LeaderboardPopup.h"

#include <fmt/format.h>

#include "game/core/ABTestConfig.h"
#include "game/core/GameData.h"
#include "game/core/RemoteConfigLoader.h"
#include "game/core/StringExtension.h"
#include "game/ui/Feedback.h"
#include "game/ui/LeaderboardCell.h"
#include "platform/base/Random.h"
#include "platform/scene/GameObject.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Image.h"
#include "platform/ui/RecyclingScrollList.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"

namespace game {
namespace {

constexpr float POP_FROM = 0.001f;
constexpr float POP_SECONDS = 1.0f;
constexpr float POP_DELAY = 0.1f;
constexpr float POP_OVERSHOOT = 2.0f;
constexpr float SCROLL_SECONDS = 5.0f;
// Equal to POP_DELAY + POP_SECONDS (0.1 + 1.0), so the list starts to move as the panel finishes
// popping in; change the three together.
constexpr float SCROLL_DELAY = 1.1f;
constexpr float PLACE_MOVE = -100.0f;
constexpr float PLACE_SECONDS = 0.5f;

}  // namespace

std::int32_t LeaderboardPopup::RankGain(std::int32_t scoreInLevel) {
    // Drawn before the score is looked at, so a score under 25000 takes two numbers from the
    // shared generator and drops the first. Range leaves out its upper bound.
    std::int32_t d = platform::Random::Range(65, 90);
    if (scoreInLevel < 5000)
        d = platform::Random::Range(25, 40);
    else if (scoreInLevel <= 24999)
        d = platform::Random::Range(40, 65);
    return d;
}

void LeaderboardPopup::Show() {
    if (platform::Text* label = scoreLabel.get())
        label->text = fmt::format("SCORE  {}", StringExtension::ToCurrency(GameData::score));
    if (platform::Text* label = bestLabel.get())
        label->text = fmt::format("BEST  {}", StringExtension::ToCurrency(GameData::scoreBest()));
    if (platform::GameObject* word = newBest.get())
        word->SetActive(GameData::isNewBest);
    const bool hideStars = RemoteConfigLoader::ABTestConfig.BetterEndLevelSlicesEnabled;
    for (std::size_t i = 0; i < stars.size(); ++i) {
        platform::Image* star = stars[i].get();
        if (!star)
            continue;
        star->gameObject()->SetActive(!hideStars);
        // Earned stars turn white and the others keep their colour: with starsInLevel at 2, stars
        // 0 and 1 turn white.
        if (static_cast<int>(i) < GameData::starsInLevel)
            star->color = platform::Color::White();
    }
    const std::int32_t d = RankGain(GameData::scoreInLevel);

    gameObject()->SetActive(true);
    platform::RecyclingScrollList* list = unlimitedScroller.get();
    if (list && !_generated) {
        _generated = true;
        list->Generate(ROWS);
    }
    // Puts the list back at the start of the climb, because the scroll tween below begins wherever
    // the list stands.
    if (list)
        list->SetNormalizedPosition(oneRank);

    platform::TweenScale(transform(), 1.0f, POP_SECONDS)
        .From(POP_FROM)
        .SetEase(platform::Ease::OutBack, POP_OVERSHOOT)
        .SetDelay(POP_DELAY)
        .OnStart([] { PlayWhoosh(); });
    if (list) {
        const platform::Ref<platform::RecyclingScrollList> ref(list);
        const platform::Ref<LeaderboardPopup> self(this);
        // Ends one step per place beyond the start: a gain of 30 scrolls to 0.010714668 * 31,
        // about 0.332, and the largest gain, 89, to about 0.964, still short of 1.
        platform::Tween::To([ref] { return ref ? ref->normalizedPosition() : 0.0f; },
                            [ref](float p) {
                                if (ref)
                                    ref->SetNormalizedPosition(p);
                            },
                            oneRank + oneRank * static_cast<float>(d), SCROLL_SECONDS)
            .SetDelay(SCROLL_DELAY)
            .SetTarget(this)
            .OnComplete([self] {
                if (self)
                    self->PlaceCell();
            });
    }
    if (LeaderboardCell* mine = myCell.get())
        mine->Highlight(d);
}

void LeaderboardPopup::PlaceCell() {
    if (platform::RecyclingScrollList* list = unlimitedScroller.get())
        for (int number = 3; number <= 5; ++number)
            if (platform::GameObject* row = list->GetRow(number)) {
                platform::TweenLocalMoveBy(row->transform(), {0.0f, PLACE_MOVE, 0.0f},
                                           PLACE_SECONDS);
                if (LeaderboardCell* cell = row->GetComponent<LeaderboardCell>())
                    cell->ChangeRank();
            }
    if (LeaderboardCell* mine = myCell.get())
        mine->Unhighlight();
}

void LeaderboardPopup::Hide() {
    gameObject()->SetActive(false);
}

void LeaderboardPopup::OnDestroy() {
    // Two kills for two targets: the scroll tween is tied to the popup itself, the pop tween to
    // its transform.
    platform::Tween::Kill(this);
    platform::Tween::Kill(transform());
}

}  // namespace game
