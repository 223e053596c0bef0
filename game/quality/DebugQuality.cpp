/*
 * Rewrites a text label every frame: Update gathers the quality level, the target frame rate and
 * the last real frame time, and the static Caption turns them into text without reading any engine
 * state.
 */
#include "game/quality/DebugQuality.h"

#include <fmt/format.h>

#include "platform/base/Application.h"
#include "platform/render/QualitySettings.h"
#include "platform/time/Time.h"
#include "platform/ui/Text.h"

namespace game {

std::string DebugQuality::Caption(const std::string& levelName, int targetFrameRate,
                                  float unscaledDeltaTime) {
    // A frame time of 0 reads as 0 FPS instead of dividing by zero; 0.02 s gives 50.0.
    const float fps = unscaledDeltaTime > 0.0f ? 1.0f / unscaledDeltaTime : 0.0f;
    // One decimal with thousands separators, the same in every locale: 1,234.5.
    const std::string plain = fmt::format("{:.1f}", fps);
    const std::size_t digitsStart = plain[0] == '-' ? 1 : 0;
    const std::size_t point = plain.find('.');
    std::string number = plain.substr(0, digitsStart);
    for (std::size_t i = digitsStart; i < point; ++i) {
        // A comma goes in where the digits left before the point are a multiple of three: in
        // 1234.5 the point is at 4, so it comes before i = 1.
        if (i > digitsStart && (point - i) % 3 == 0)
            number += ',';
        number += plain[i];
    }
    number += plain.substr(point);
    return fmt::format("Quality: {} FPS(tgt={}): {} ", levelName, targetFrameRate, number);
}

void DebugQuality::Update() {
    platform::Text* text = label.get();
    if (!text)
        return;
    const int level = platform::QualitySettings::GetQualityLevel();
    const auto names = platform::QualitySettings::names();
    // A level outside the name list is shown as its number.
    const std::string name = level >= 0 && level < static_cast<int>(names.size())
                                 ? names[static_cast<std::size_t>(level)]
                                 : std::to_string(level);
    text->text =
        Caption(name, platform::Application::targetFrameRate, platform::Time::unscaledDeltaTime());
}

}  // namespace game
