/*
 * Builds the log overlay in code when the component starts, then drives it by polling. Each frame
 * the keys call the console's Toggle, the canvas is switched to match the console's visible flag,
 * and the text is rebuilt while the overlay is shown. The flag belongs to the console and shown_
 * is only the last value seen, so a change made elsewhere moves the overlay too.
 */
#include "game/diagnostics/LogConsolePanel.h"

#include <string>

#include "game/diagnostics/LogConsole.h"
#include "game/quality/DebugQuality.h"
#include "platform/input/Input.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace game {

void LogConsolePanel::Start() {
    console_ = gameObject()->GetComponent<LogConsole>();
    // Above every screen of the game; the canvas is a child, so it survives scene loads with us.
    platform::Canvas* canvas = platform::Canvas::Create("LogConsoleCanvas", 32000, transform());
    canvas_ = canvas;
    auto* panel = platform::RectTransform::Create("Panel", canvas->transform());
    panel->Set({0, 0.55f}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 0});
    auto* background = panel->gameObject()->AddComponent<platform::Image>();
    background->color = platform::Color::Hex(0x0b1020, 0.82f);
    // As a raycast target the dark area would count as a control under the finger, and
    // InputManager would refuse a first touch there.
    background->raycastTarget = false;

    auto* label = platform::RectTransform::Create("Lines", panel);
    label->Set({0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -40});
    auto* text = label->gameObject()->AddComponent<platform::Text>();
    text->fontSize = 30;
    text->alignment = platform::TextAlign::UpperLeft;
    text->style.bold = false;
    text->style.wrap = true;
    text->color = platform::Color::Hex(0xd8e4ff);
    text_ = text;

    // The quality line sits under the panel, so both come and go together.
    auto* quality = platform::RectTransform::Create("Quality", panel);
    quality->Set({0, 0}, {1, 0}, {0.5f, 1}, {0, 0}, {-40, 48});
    auto* qualityText = quality->gameObject()->AddComponent<platform::Text>();
    qualityText->fontSize = 30;
    qualityText->alignment = platform::TextAlign::UpperLeft;
    qualityText->color = platform::Color::Hex(0xffd36b);
    quality->gameObject()->AddComponent<DebugQuality>()->label = qualityText;
    // Matches shown_, which starts false. Update touches the canvas only when the two flags
    // differ, so a canvas left active here would stay up until the console had been shown and
    // hidden once.
    canvas->gameObject()->SetActive(false);
}

void LogConsolePanel::Update() {
    LogConsole* console = console_.get();
    if (!console)
        return;
    if (platform::Input::GetKeyDown(platform::KeyCode::Backquote) ||
        platform::Input::GetKeyDown(platform::KeyCode::F1))
        console->Toggle();
    if (console->visible != shown_) {
        shown_ = console->visible;
        if (platform::Canvas* canvas = canvas_.get())
            canvas->gameObject()->SetActive(shown_);
    }
    if (shown_)
        Refresh();
}

void LogConsolePanel::Refresh() {
    platform::Text* text = text_.get();
    LogConsole* console = console_.get();
    if (!text || !console)
        return;
    std::string lines;
    for (const std::string& line : console->RecentLines(LINES)) {
        lines += line;
        lines += '\n';
    }
    // Each log line adds at least its newline, so the string is empty only when RecentLines
    // returned nothing, not when the lines themselves are blank.
    if (lines.empty())
        lines = "(no log lines yet)";
    text->text = std::move(lines);
}

}  // namespace game
