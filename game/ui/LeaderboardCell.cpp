/*
 * Drives one leaderboard row, including the animated climb of the player's row. OnGenerated fills
 * a row from its index in a generated list, while Highlight lowers the stored rank and rolls the
 * label to the new one as the row grows and changes colour. Unhighlight brings the size back with
 * confetti. The tweens are targeted at the cell, its transform or its graphics, and OnDestroy
 * kills them by those targets.
 */
#include "game/ui/LeaderboardCell.h"

#include <cmath>

#include <fmt/format.h>

#include "game/core/GameData.h"
#include "game/core/StringExtension.h"
#include "platform/base/Random.h"
#include "platform/render/ParticleSystem.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/services/NameGenerator.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace game {
namespace {

// The player's index in the generated list, separate from LeaderboardCanvas::PLAYER_ROW, which is
// 5.
constexpr int PLAYER_ROW = 95;
constexpr float CLIMB_DELAY = 1.1f;
constexpr float CLIMB_SECONDS = 5.0f;
constexpr float GROW_TO = 1.2f;
constexpr float GROW_SECONDS = 0.5f;
constexpr std::int32_t FRESH_RANK_FROM = 150;
constexpr std::int32_t FRESH_RANK_TO = 500;
constexpr platform::Color GREEN = platform::Color::Hex(0x5cc86a);

// A template so that texts and images share it; each only needs a color member. The graphic is the
// tween's target, which is how OnDestroy finds it.
template <class G>
void TweenColor(G* graphic, platform::Color to, float seconds, float delay) {
    const platform::Ref<G> ref(graphic);
    platform::Tween::To([ref] { return ref ? ref->color : platform::Color::White(); },
                        [ref](platform::Color c) {
                            if (ref)
                                ref->color = c;
                        },
                        to, seconds)
        .SetDelay(delay)
        .SetTarget(graphic);
}

}  // namespace

std::string LeaderboardCell::NameOf(std::int32_t rank) {
    return platform::NameGenerator::Generate(rank);
}

std::string LeaderboardCell::RankText(std::int32_t rank) {
    return fmt::format("#{}", rank);
}

void LeaderboardCell::OnGenerated(int index) {
    // With the player at rank 300, index 95 gets 300 and index 90 gets 295.
    rank = index + GameData::rank - PLAYER_ROW;
    if (platform::Text* label = nameLabel.get())
        label->text = NameOf(rank);
    if (platform::Text* label = rankLabel.get())
        label->text = RankText(rank);
    // The player's own row is filled in like the others but scaled to nothing.
    transform()->SetLocalScale(glm::vec3{index == PLAYER_ROW ? 0.0f : 1.0f});
}

// Shows the row one place lower. The rank field is untouched, so a repeated call shows the same
// number.
void LeaderboardCell::ChangeRank() {
    if (platform::Text* label = rankLabel.get())
        label->text = RankText(rank + 1);
}

// Each call lowers the stored rank again, so it belongs once to each climb. With both ranks at 300
// and a decrease of 40, 260 is stored and the label rolls from 300 to 260.
void LeaderboardCell::Highlight(std::int32_t decreaseBy) {
    if (platform::Text* label = scoreLabel.get())
        label->text = StringExtension::ToCurrency(GameData::totalScore());
    rank = GameData::rank;
    if (platform::Text* label = rankLabel.get())
        label->text = RankText(rank);
    GameData::_rank(GameData::_rank() - decreaseBy);
    // A climb that would reach 0 or less starts over from a fresh rank of 150 to 499. Stored 40
    // less 60 gives -20; if 320 is drawn, the label restarts at 320 and 260 is stored.
    if (GameData::_rank() <= 0) {
        GameData::_rank(platform::Random::Range(FRESH_RANK_FROM, FRESH_RANK_TO));
        rank = GameData::_rank();
        if (platform::Text* label = rankLabel.get())
            label->text = RankText(rank);
        GameData::_rank(GameData::_rank() - decreaseBy);
    }
    const platform::Ref<platform::Text> label(rankLabel.get());
    platform::Tween::Virtual(
        static_cast<float>(rank), static_cast<float>(rank - decreaseBy), CLIMB_SECONDS,
        [label](float value) {
            // Rounds to the nearest rank, so the last frames settle on the exact target instead of
            // being cut down to a whole number.
            if (label)
                label->text = RankText(static_cast<std::int32_t>(std::lround(value)));
        })
        .SetDelay(CLIMB_DELAY)
        .SetTarget(this);
    // Growth and colours share the climb's delay, so they begin together but finish in 0.5 s while
    // the number rolls on for 5 s.
    platform::TweenScale(transform(), GROW_TO, GROW_SECONDS).SetDelay(CLIMB_DELAY);
    if (platform::Text* name = nameLabel.get())
        TweenColor(name, GREEN, GROW_SECONDS, CLIMB_DELAY);
    if (platform::Image* image = backgroundRank.get())
        TweenColor(image, GREEN, GROW_SECONDS, CLIMB_DELAY);
    if (platform::Image* image = background.get())
        TweenColor(image, platform::Color::White(), GROW_SECONDS, CLIMB_DELAY);
}

// Only the size goes back; the colours set by Highlight stay.
void LeaderboardCell::Unhighlight() {
    platform::TweenScale(transform(), 1.0f, GROW_SECONDS);
    if (platform::ParticleSystem* confetti = confettiParticles.get())
        confetti->Play();
}

void LeaderboardCell::AnimateStars() {
    if (platform::ParticleSystem* stars = particles.get())
        stars->Play();
}

void LeaderboardCell::OnDestroy() {
    platform::Tween::Kill(this);
    platform::Tween::Kill(transform());
    // The casts give the list one element type. The rank label is not in it because its roll is
    // targeted at the cell.
    for (platform::Graphic* g : {static_cast<platform::Graphic*>(nameLabel.get()),
                                 static_cast<platform::Graphic*>(backgroundRank.get()),
                                 static_cast<platform::Graphic*>(background.get())})
        if (g)
            platform::Tween::Kill(g);
}

}  // namespace game
