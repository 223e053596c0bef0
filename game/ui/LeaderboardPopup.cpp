#include "game/ui/LeaderboardPopup.h"

#include <fmt/format.h>

#include "game/core/GameData.h"
#include "game/core/StringExtension.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Text.h"

namespace game {

void LeaderboardPopup::Show() {
    gameObject()->SetActive(true);
    if (platform::Text* label = scoreLabel.get())
        label->text = fmt::format("SCORE  {}", StringExtension::ToCurrency(GameData::score));
    if (platform::Text* label = bestLabel.get())
        label->text = fmt::format("BEST  {}", StringExtension::ToCurrency(GameData::scoreBest()));
    if (platform::GameObject* word = newBest.get())
        word->SetActive(GameData::isNewBest);
}

void LeaderboardPopup::Hide() {
    gameObject()->SetActive(false);
}

}  // namespace game
