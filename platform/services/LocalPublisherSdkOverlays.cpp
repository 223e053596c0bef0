// How the local SDK's overlays look: plain panels and large text, laid out on the 1080 x 1920
// design and scaled to the screen. Drawn into the screen-space draw list late in the frame, so
// they cover the world and the interface.

#include <cmath>
#include <string>

#include <fmt/format.h>

#include "platform/render/Draw.h"
#include "platform/services/LocalPublisherSdk.h"

namespace platform {
namespace {

constexpr Color BACKDROP = Color::Hex(0x0b1320, 0.94f);
constexpr Color CARD = Color::Hex(0x1d3557);
constexpr Color ACCENT = Color::Hex(0x2ec4b6);
constexpr Color MUTED = Color::Hex(0x8d99ae);
constexpr Color BUTTON = Color::Hex(0xf1faee);
constexpr Color BUTTON_TEXT = Color::Hex(0x1d3557);
constexpr Color PROMO = Color::Hex(0xf4a261);

void Box(Rect r, Color c) {
    DrawList::Image(nullptr, r, c);
}

void Label(const std::string& text, Rect r, float size, Color color,
           TextAlign align = TextAlign::MiddleCenter, bool wrap = false) {
    TextStyle style;
    style.size = size;
    style.color = color;
    style.align = align;
    style.wrap = wrap;
    DrawList::Text(text, style, r);
}

// The active flag picks the colour only; whether a press works is decided in
// LocalPublisherSdk::Press.
void Button(Rect r, const std::string& text, float size, bool active) {
    Box(r, active ? BUTTON : MUTED);
    Label(text, r, size, BUTTON_TEXT);
}

// Takes the margin off all four sides, so the size shrinks by twice as much: 960 x 400 inset by 40
// becomes 880 x 320.
Rect Inset(Rect r, float by) {
    return {r.x + by, r.y + by, r.width - 2 * by, r.height - 2 * by};
}

}  // namespace

// Later calls cover earlier ones, so the order runs from the bottom up and must agree with
// topPanel, where an advert outranks the privacy panel.
void LocalPublisherSdk::Render() {
    const Layout l = LayoutNow();
    if (banner_)
        DrawBanner(l);
    if (crossPromo_)
        DrawCrossPromo(l);
    if (privacyOpen_)
        DrawPrivacy(l);
    if (advert_)
        DrawAdvert(l);
}

// Call only while an advert is open, as advert_ is dereferenced unchecked.
void LocalPublisherSdk::DrawAdvert(const Layout& l) const {
    const float u = l.unit;
    const Advert& a = *advert_;
    const float left = AdvertSecondsLeft();
    const bool done = left <= 0;
    // Rounded up, so 2.1 s left reads 3 and the last second reads 1 until the countdown ends; a 0
    // is never shown while waiting.
    const int secondsShown = static_cast<int>(std::ceil(left));

    Box(l.screen, BACKDROP);
    const Rect card = l.advertCard;
    Box(card, CARD);
    Label(a.rewarded ? "Rewarded video" : "Advertisement",
          {card.x, card.yMax() - 220 * u, card.width, 160 * u}, 80 * u, Color::White());
    std::string body =
        a.rewarded ? (done ? "Reward earned!\nClose to collect it."
                           : fmt::format("Watch to the end\nfor your reward: {} s", secondsShown))
                   : "A word from our sponsors\nwould play here.";
    Label(body, Inset({card.x, card.y + 400 * u, card.width, 400 * u}, 40 * u), 56 * u,
          Color::White(), TextAlign::MiddleCenter, true);

    // Progress of the countdown along the card's foot.
    const Rect track{card.x + 80 * u, card.y + 200 * u, card.width - 160 * u, 36 * u};
    // A countdown of zero length counts as full, which avoids dividing by zero. The cap keeps the
    // bar inside its track when the advert stays open: 6 s of 5 would otherwise give 1.2.
    const float shown = a.seconds > 0 ? std::min(1.0f, a.watched / a.seconds) : 1.0f;
    Box(track, MUTED);
    Box({track.x, track.y, track.width * shown, track.height}, ACCENT);

    std::string close;
    if (a.rewarded)
        close = done ? "Close" : "Skip";
    else
        close = done ? "Close" : std::to_string(secondsShown);
    // Drawn as active under the same condition that lets Press close the advert; keep the two in
    // step.
    Button(l.advertClose, close, 52 * u, a.rewarded || done);
}

void LocalPublisherSdk::DrawPrivacy(const Layout& l) const {
    const float u = l.unit;
    const Rect p = l.privacyPanel;
    Box(l.screen, Color::Black().WithAlpha(0.6f));
    Box(p, Color::White());
    Label("Privacy settings", {p.x, p.yMax() - 190 * u, p.width, 130 * u}, 70 * u, CARD);
    // The text area lies between the title and the button: it starts 260 units above the panel's
    // foot, over a button that ends at 70 + 130 = 200, and stops 220 below the top, under a title
    // that ends at 190.
    Label(
        "Your progress is kept on this device only.\n\nThis build shows no real adverts and "
        "sends nothing anywhere: its adverts are stand-ins, and its analytics are written to "
        "files in the game's data folder.",
        Inset({p.x, p.y + 260 * u, p.width, p.height - 480 * u}, 60 * u), 46 * u, CARD,
        TextAlign::UpperLeft, true);
    Box(l.privacyClose, CARD);
    Label("Close", l.privacyClose, 56 * u, Color::White());
}

void LocalPublisherSdk::DrawBanner(const Layout& l) const {
    const float u = l.unit;
    const Rect s = l.bannerStrip;
    Box(s, CARD);
    // The label stops 160 units from the right edge (40 + width - 200), clear of the close button,
    // which starts at 115.
    Label("Your banner advert here", {s.x + 40 * u, s.y, s.width - 200 * u, s.height}, 48 * u,
          Color::White(), TextAlign::MiddleLeft);
    Button(l.bannerClose, "X", 48 * u, true);
}

void LocalPublisherSdk::DrawCrossPromo(const Layout& l) const {
    const float u = l.unit;
    const Rect t = l.promoTile;
    Box(t, PROMO);
    // Taking 60 off the height and insetting by 20 ends the text at 280 of the tile's 360 units,
    // just under the close button, which starts at 282.
    Label("More games\nsoon!", Inset({t.x, t.y, t.width, t.height - 60 * u}, 20 * u), 50 * u,
          Color::White(), TextAlign::MiddleCenter, true);
    Button(l.promoClose, "X", 40 * u, true);
}

}  // namespace platform
