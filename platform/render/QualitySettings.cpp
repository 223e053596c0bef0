/*
 * Holds a fixed table of three presets and the index of the one in force. Other code reads the
 * current preset when it needs a limit, so a new level counts from the next read.
 */
#include "platform/render/QualitySettings.h"

#include <algorithm>
#include <array>

namespace platform {
namespace {

const std::array<QualityPreset, 3>& Presets() {
    static const std::array<QualityPreset, 3> presets{{
        {"Low", 0.75f, 150, 0},
        {"Medium", 1.0f, 400, 1},
        {"High", 1.0f, 1000, 2},
    }};
    return presets;
}

}  // namespace

void QualitySettings::SetQualityLevel(int level, bool /*applyExpensiveChanges*/) {
    // Out-of-range levels stop at the ends: with three presets, 7 becomes 2 and −1 becomes 0.
    // IncreaseLevel and DecreaseLevel rely on this at the top and bottom.
    level_ = std::clamp(level, 0, count() - 1);
}

void QualitySettings::IncreaseLevel(bool applyExpensiveChanges) {
    SetQualityLevel(level_ + 1, applyExpensiveChanges);
}

void QualitySettings::DecreaseLevel(bool applyExpensiveChanges) {
    SetQualityLevel(level_ - 1, applyExpensiveChanges);
}

std::vector<std::string> QualitySettings::names() {
    std::vector<std::string> out;
    for (const QualityPreset& p : Presets())
        out.push_back(p.name);
    return out;
}

const QualityPreset& QualitySettings::current() {
    // Needs no clamp, as level_ is written only by SetQualityLevel and ResetForTests.
    return Presets()[static_cast<std::size_t>(level_)];
}

const QualityPreset& QualitySettings::preset(int level) {
    return Presets()[static_cast<std::size_t>(std::clamp(level, 0, count() - 1))];
}

int QualitySettings::count() {
    return static_cast<int>(Presets().size());
}

void QualitySettings::ResetForTests() {
    level_ = 2;
}

}  // namespace platform
