/*
 * Drives one chest from pop-in to payout by comparing accumulated unscaled time with fixed
 * thresholds on every Update. SetUp has to run first, since it stores the area and the view and
 * clears the flags. OpenChest then starts a second clock, and once that reaches REVEAL_SECONDS the
 * view is asked for the reward. The amount is split into flights, which Fly moves each frame and
 * pays into the area's counter as they land.
 */
#include "game/meta/Chest.h"

#include <algorithm>
#include <cmath>

#include "game/meta/ChestArea.h"
#include "game/meta/ChestItemView.h"
#include "game/meta/ChestRoomView.h"
#include "game/meta/DiamondCounter.h"
#include "game/meta/KeyArea.h"
#include "platform/scene/GameObject.h"
#include "platform/time/Time.h"
#include "platform/tween/Ease.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace game {
namespace {

/// The shake before the lid goes: seconds, swings per second, degrees.
constexpr float SHAKE_SECONDS = 0.2f;
// Multiplies seconds inside a sine, so it acts as radians per second: the 0.2 second shake covers
// 8 radians, about 1.3 full swings.
constexpr float SHAKE_RATE = 40.0f;
constexpr float SHAKE_DEGREES = 7.0f;
/// The lid rises this far and turns this much as it goes, reference units and degrees.
constexpr float LID_RISE = 140.0f;
constexpr float LID_TURN = -35.0f;
/// The light: fade-in seconds, turn in degrees per second, its alpha when shown.
constexpr float LIGHT_SECONDS = 0.3f;
constexpr float LIGHT_TURN_RATE = 40.0f;
constexpr float LIGHT_ALPHA = 0.9f;
/// Diamonds sent to the counter per chest, and between two departures, seconds.
constexpr int MIN_FLYERS = 3;
constexpr int MAX_FLYERS = 8;
constexpr float FLYER_STEP = 0.07f;
constexpr float FLYER_SIZE = 64.0f;

float Clamp01(float t) {
    return std::clamp(t, 0.0f, 1.0f);
}

/// A point of the world (a screen pixel) in the local units of `layer`, from its centre.
glm::vec2 InLayer(platform::RectTransform* layer, glm::vec2 world) {
    // The floor prevents a division by zero when the layer is scaled to nothing. The x scale
    // serves both axes, so the layer must be scaled evenly. At scale 2, a point 200 pixels right
    // of the centre becomes 100.
    const float scale = std::max(layer->lossyScale().x, 1e-6f);
    return (world - layer->WorldRect().center()) / scale;
}

}  // namespace

void Chest::SetUp(ChestArea* area, ChestRoomView* view, float delay) {
    _area = area;
    _view = view;
    _open = false;
    _opening = false;
    _revealed = false;
    _appearDelay = delay;
    _age = 0.0f;
    _openedFor = 0.0f;
    _flights.clear();
    content = {};
    special = false;
    // Zero scale keeps the chest out of sight until Update has counted past the delay.
    transform()->SetLocalScale({0.0f, 0.0f, 1.0f});
    transform()->SetLocalEulerAngles(glm::vec3{0.0f});
    if (ChestItemView* item = itemView.get())
        item->SetData({}, false);
    if (auto* l = lid.get()) {
        l->SetLocalEulerAngles(glm::vec3{0.0f});
        if (auto* image = l->gameObject()->GetComponent<platform::Image>())
            image->color = platform::Color::White();
    }
    if (platform::Image* glow = light.get()) {
        glow->color = glow->color.WithAlpha(0.0f);
        glow->gameObject()->SetActive(false);
    }
    if (platform::GameObject* back = openLid.get())
        back->SetActive(false);
}

void Chest::OnTapped() {
    if (_open)
        return;
    const ChestArea* area = _area.get();
    const KeyArea* keys = area ? area->keyArea.get() : nullptr;
    ChestRoomView* view = _view.get();
    if (!view || !keys || !keys->IsAKeyAvailable())
        return;
    // Set before the call, so that a second tap arriving meanwhile returns early. UseAKey has to
    // reach OpenChest before it returns, because _opening is what tells success from failure
    // below.
    _open = true;
    view->UseAKey(this);
    // No key could be spent after all: the chest stays closed.
    if (!_opening)
        _open = false;
}

// Repeated calls are ignored, so the clock and the lid's rest position are taken once per opening,
// before the lid moves.
void Chest::OpenChest() {
    if (_opening)
        return;
    _open = true;
    _opening = true;
    _openedFor = 0.0f;
    if (auto* l = lid.get())
        _lidRest = l->anchoredPosition();
}

void Chest::Update() {
    const float dt = platform::Time::unscaledDeltaTime();
    _age += dt;
    platform::Transform* t = transform();
    if (!_opening) {
        // Stays 0 during the delay: with a delay of 0.1, an age of 0.25 gives 0.5. OutBack
        // overshoots full size on the way, and the end uses exactly 1.
        const float k = Clamp01((_age - _appearDelay) / APPEAR_SECONDS);
        const float s = k >= 1.0f ? 1.0f : platform::Easing::Evaluate(platform::Ease::OutBack, k);
        t->SetLocalScale({s, s, 1.0f});
        return;
    }
    _openedFor += dt;
    const float shake = std::max(0.0f, SHAKE_SECONDS - _openedFor);
    t->SetLocalScale(glm::vec3{shake > 0.0f ? 1.08f : 1.0f, shake > 0.0f ? 1.08f : 1.0f, 1.0f});
    t->SetLocalEulerAngles(
        {0.0f, 0.0f, shake > 0.0f ? SHAKE_DEGREES * std::sin(_openedFor * SHAKE_RATE) : 0.0f});
    if (auto* l = lid.get(); l && l->gameObject()->activeSelf()) {
        // The lid moves only after the shake, over the remaining 0.25 seconds. At 0.325 seconds k
        // is 0.5 and e is 0.75, so the lid is 105 units up, turned by -26.25 degrees, with alpha
        // 0.75.
        const float k = Clamp01((_openedFor - SHAKE_SECONDS) / (REVEAL_SECONDS - SHAKE_SECONDS));
        const float e = platform::Easing::Evaluate(platform::Ease::OutQuad, k);
        l->SetAnchoredPosition(_lidRest + glm::vec2{0.0f, LID_RISE * e});
        l->SetLocalEulerAngles({0.0f, 0.0f, LID_TURN * e});
        if (auto* image = l->gameObject()->GetComponent<platform::Image>())
            image->color = platform::Color::White().WithAlpha(1.0f - k * k);
    }
    // The flag lets this happen once per opening. The block below then runs in the same frame, so
    // the first diamond sets off without waiting for the next one.
    if (!_revealed && _openedFor >= REVEAL_SECONDS)
        Reveal();
    if (_revealed) {
        if (platform::Image* glow = light.get()) {
            const float k = Clamp01((_openedFor - REVEAL_SECONDS) / LIGHT_SECONDS);
            glow->color = glow->color.WithAlpha(LIGHT_ALPHA * k);
            glow->transform()->SetLocalEulerAngles(
                {0.0f, 0.0f, -LIGHT_TURN_RATE * (_openedFor - REVEAL_SECONDS)});
        }
        Fly(dt);
    }
}

// The view fills in content and special, so its call has to come before SetData and
// LaunchDiamonds, which read them.
void Chest::Reveal() {
    _revealed = true;
    if (auto* l = lid.get())
        l->SetAnchoredPosition(_lidRest);
    // The view hands out the reward (saved at once) and decides what comes next.
    if (ChestRoomView* view = _view.get())
        view->OpenChest(this);
    if (ChestItemView* item = itemView.get()) {
        item->SetData({content.Amount, nullptr, {}}, special);
        item->Open();
    }
    if (platform::Image* glow = light.get())
        glow->gameObject()->SetActive(true);
    if (platform::GameObject* back = openLid.get())
        back->SetActive(true);
    LaunchDiamonds();
}

void Chest::LaunchDiamonds() {
    ChestArea* area = _area.get();
    DiamondCounter* counter = area ? area->counter.get() : nullptr;
    platform::RectTransform* layer = area ? area->flyLayer.get() : nullptr;
    platform::RectTransform* to = counter ? counter->target.get() : nullptr;
    auto* self = dynamic_cast<platform::RectTransform*>(transform());
    // If an end of the path or the layer is missing, or the amount is not positive, no flight is
    // made and this chest adds nothing to the counter.
    if (!counter || !layer || !to || !self || content.Amount <= 0)
        return;
    // One flyer for every ten diamonds, within the limits: 25 gives 3 and 200 gives 8.
    const int flyers = std::clamp(content.Amount / 10, MIN_FLYERS, MAX_FLYERS);
    const glm::vec2 from = InLayer(layer, self->WorldRect().center());
    const glm::vec2 end = InLayer(layer, to->WorldRect().center());
    int left = content.Amount;
    for (int i = 0; i < flyers; ++i) {
        // The last flyer takes what integer division leaves over, so the shares add up to the full
        // amount: 25 becomes 8, 8 and 9, and 2 becomes 0, 0 and 2.
        const int share = i == flyers - 1 ? left : content.Amount / flyers;
        left -= share;
        platform::RectTransform* gem = platform::RectTransform::Create("FlyingDiamond", layer);
        // Centred anchors match InLayer, which measures from the layer's centre.
        gem->Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, from, {FLYER_SIZE, FLYER_SIZE});
        auto* image = gem->gameObject()->AddComponent<platform::Image>();
        // Keeps a flying picture from catching taps meant for what lies beneath it.
        image->raycastTarget = false;
        image->preserveAspect = true;
        if (const platform::Image* icon = diamondIcon.get())
            image->sprite = icon->sprite;
        gem->SetLocalScale({0.0f, 0.0f, 1.0f});
        // Each leaves a little to the side, so that they fan out before they gather.
        const float side = (static_cast<float>(i) - static_cast<float>(flyers - 1) / 2.0f) * 30.0f;
        // Three flyers start at offsets -30, 0 and 30, leaving at 0, 0.07 and 0.14 seconds.
        _flights.push_back(
            {gem, from + glm::vec2{side, 0.0f}, end, FLYER_STEP * static_cast<float>(i), share});
    }
    _flightClock = 0.0f;
}

void Chest::Fly(float dt) {
    if (_flights.empty())
        return;
    _flightClock += dt;
    ChestArea* area = _area.get();
    DiamondCounter* counter = area ? area->counter.get() : nullptr;
    for (Flight& f : _flights) {
        platform::RectTransform* gem = f.diamond.get();
        if (!gem)
            continue;
        const float k = Clamp01((_flightClock - f.start) / FLIGHT_SECONDS);
        // Not departed yet, so the diamond keeps the zero scale it was created with.
        if (k <= 0.0f)
            continue;
        const float e = platform::Easing::Evaluate(platform::Ease::InQuad, k);
        // An arc: up first, then in to the counter.
        const glm::vec2 p =
            f.from + (f.to - f.from) * e + glm::vec2{0.0f, 160.0f * std::sin(k * 3.14159f)};
        gem->SetAnchoredPosition(p);
        // Full size is reached after a quarter of the flight.
        const float s = std::min(1.0f, k * 4.0f);
        gem->SetLocalScale({s, s, 1.0f});
        if (k >= 1.0f) {
            platform::Destroy(gem->gameObject());
            // An empty reference marks the flight as landed, so its share is added once and the
            // check below can tell when all are done.
            f.diamond.reset();
            if (counter)
                counter->Add(f.amount);
        }
    }
    // Emptying the list makes later calls return at the top, so Sync runs once per launch, after
    // the last share.
    if (std::none_of(_flights.begin(), _flights.end(), [](const Flight& f) { return f.diamond; })) {
        _flights.clear();
        if (counter)
            counter->Sync();
    }
}

}  // namespace game
