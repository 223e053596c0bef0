/*
 * Turns balls entering the cup's trigger into score and shows the result on the label and the
 * gauge. The trigger handler finds the ball and Catch does the rest: it works out the new count,
 * starts the effects, writes the label and restarts a timer that ends in HideLabel. Score, level
 * mode and the flag for a showing run live in the static GameData, so other code shares them. On
 * levels that are not move-based, the score changes when the timer fires, not when a ball lands.
 */
#include "game/actors/Cup.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

#include <fmt/format.h>

#include "game/actors/Ball.h"
#include "game/core/GameData.h"
#include "game/core/RemoteConfigLoader.h"
#include "game/core/StringExtension.h"
#include "game/ui/GameCanvas.h"
#include "platform/base/Mathf.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/TextMesh.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/tween/TransformTweens.h"

namespace game {
namespace {

constexpr std::int64_t INT32_TOP = std::numeric_limits<std::int32_t>::max();
constexpr std::int64_t INT32_BOTTOM = std::numeric_limits<std::int32_t>::min();

// Callers add or multiply in 64 bits first and clamp here, so the 32-bit overflow never happens:
// 2,000,000,000 times 2 becomes 2,147,483,647.
std::int32_t Saturate(std::int64_t v) {
    return static_cast<std::int32_t>(std::clamp(v, INT32_BOTTOM, INT32_TOP));
}

}  // namespace

std::int32_t Cup::Apply(std::int32_t count, std::int32_t value) {
    const std::int64_t c = count;
    const std::int64_t v = value;
    if (v == 1)
        return Saturate(c + 1);
    if (v >= 2)
        return Saturate(c * v);
    // A ball of value 0 would divide by zero: it leaves the count as it is.
    if (v == 0)
        return count;
    // Division drops the fraction: a count of 7 and a value of -2 give 7 / 2 = 3. Negating in 64
    // bits also holds for the lowest 32-bit value.
    return Saturate(c / -v);
}

void Cup::Start() {
    if (GameData::isMoveBased)
        transform()->SetPosition(MOVE_BASED_POSITION);
    const ABTestConfig& config = RemoteConfigLoader::ABTestConfig;
    if (jauge)
        jauge->SetActive(config.BetterEndLevelSlicesEnabled && !config.SaveNiceFishGameplayEnabled);
}

void Cup::Update() {
    if (!jauge || !jaugeFill || !jauge->activeSelf())
        return;
    // The share of the pool cut away so far, full when the pool reaches its goal. Before the
    // first cut nothing has been measured yet.
    float fill = 0.0f;
    // areaFilled is what is left of the pool. With area 100, areaFilled 40 and difficulty 0.8 the
    // fill is (1 - 0.4) / 0.8 = 0.75. The tests keep both divisors above zero.
    if (GameData::area > 0.0f && GameData::areaFilled > 0.0f && GameData::difficulty > 0.0f)
        fill = platform::Mathf::Clamp01((1.0f - GameData::areaFilled / GameData::area) /
                                        GameData::difficulty);
    glm::vec3 s = jaugeFill->localScale();
    // The transform is written only when the fill has changed, not on every frame.
    if (s.x != fill) {
        s.x = fill;
        jaugeFill->SetLocalScale(s);
    }
}

void Cup::OnTriggerEnter2D(platform::Collider2D* other) {
    if (!other)
        return;
    // The ball is looked for on the object that owns the rigidbody, because the collider that
    // touched may sit on a child of it.
    platform::GameObject* object =
        other->attachedRigidbody() ? other->attachedRigidbody()->gameObject() : other->gameObject();
    Ball* ball = object ? object->GetComponent<Ball>() : nullptr;
    if (!ball)
        return;
    Catch(*ball);
}

void Cup::Catch(Ball& ball) {
    GameData::ballsInCup += 1;
    const std::int32_t v = ball.value;
    count = Apply(count, v);
    if (v == 1) {
        Punch(PUNCH_ONE);
    } else {
        if (particles)
            particles->Play();
        Punch(PUNCH_SPECIAL);
        // Red covers 2 as well as 0 and the dividing values; magenta starts at 3.
        Flash(v >= 3 ? MAGENTA : platform::Color::Red());
    }

    if (ball.IsGem())
        GameData::diamonds(GameData::diamonds() + 1);

    // Only the first ball of a run gets here, as the flag stays set until HideLabel clears it.
    // That ball fades the label in and hides the score label.
    if (!GameData::isCupActive) {
        GameData::isCupActive = true;
        if (label)
            platform::Tween::To([l = label.get()] { return l->style.color; },
                                [l = label.get()](platform::Color c) { l->style.color = c; },
                                platform::Color::White(), FADE_IN_SECONDS)
                .From(platform::Color::White().WithAlpha(0.0f))
                .SetTarget(label.get());
        GameCanvas::HideScoreLabel();
    }

    if (GameData::isMoveBased) {
        GameData::scoreInLevel = count;
        GameData::score = count;
        GameCanvas::UpdateLabel(v > 1);
        if (label)
            label->text = StringExtension::ToCurrency(GameData::scoreInLevel);
    } else if (label) {
        label->text = fmt::format("+{}", count);
    }

    // Each ball cancels the pending HideLabel and starts the wait again. Without the cancel, an
    // earlier ball's timer would end the run too soon.
    CancelInvoke();
    Invoke(
        HIDE_LABEL_CALL, [this] { HideLabel(); }, RUN_SECONDS);

    // The ball's position is read for the burst before the ball is collected below.
    if (particlePop) {
        particlePop->transform()->SetPosition(ball.transform()->position());
        particlePop->Play();
    }
    ball.Destroy();

    if (cupMesh)
        platform::TweenScale(cupMesh.get(), REST_SCALE, BOUNCE_SECONDS).From(BOUNCE_SCALE);
}

void Cup::Punch(float from) {
    if (label)
        platform::TweenScale(label->transform(), 1.0f, PUNCH_SECONDS).From(from);
}

void Cup::Flash(platform::Color from) {
    if (!label)
        return;
    platform::Tween::To([l = label.get()] { return l->style.color; },
                        [l = label.get()](platform::Color c) { l->style.color = c; },
                        platform::Color::White(), FLASH_SECONDS)
        .From(from)
        .SetTarget(label.get());
}

void Cup::HideLabel() {
    GameData::isCupActive = false;
    if (label) {
        platform::TweenScale(label->transform(), HIDE_SCALE, HIDE_SECONDS);
        platform::Tween::To([l = label.get()] { return l->style.color; },
                            [l = label.get()](platform::Color c) { l->style.color = c; },
                            GREEN.WithAlpha(0.0f), HIDE_SECONDS)
            .SetTarget(label.get());
    }
    // Catch has already written the count into both scores here, so adding it again would count it
    // twice.
    if (GameData::isMoveBased) {
        GameCanvas::ShowScoreLabel();
        return;
    }
    // A run of 12 on a level score of 40 makes 52. Clearing the count afterwards lets the next run
    // start from zero.
    GameData::scoreInLevel = Saturate(std::int64_t{GameData::scoreInLevel} + count);
    GameData::score = Saturate(std::int64_t{GameData::score} + count);
    GameCanvas::UpdateLabel(false);
    count = 0;
}

}  // namespace game
