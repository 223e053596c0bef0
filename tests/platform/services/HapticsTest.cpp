/*
 * Checks the haptic pulse record and the system memory override, both of which are static state
 * shared by the whole process. Pulses are noted whether or not they are felt, and the tests read
 * them back through the accessors meant for tests. Each test clears or shuts down what it changed,
 * so that the next one does not see it.
 */
#include "platform/services/Haptics.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/services/DeviceInfo.h"

namespace platform {
namespace {

TEST(HapticsTest, EveryPulseIsRecordedAndFeltOnlyWhenOn) {
    // Comes before anything is switched on, so it also shows that haptics start off.
    Haptics::Medium();
    Haptics::SetEnabled(true);
    Haptics::Light();
    Haptics::Heavy();
    Haptics::SetEnabled(false);
    Haptics::Pulse(HapticKind::Medium);
    std::vector<std::pair<HapticKind, bool>> seen;
    for (const HapticPulse& p : Haptics::PulsesForTests())
        seen.emplace_back(p.kind, p.felt);
    EXPECT_EQ(seen, (std::vector<std::pair<HapticKind, bool>>{{HapticKind::Medium, false},
                                                              {HapticKind::Light, true},
                                                              {HapticKind::Heavy, true},
                                                              {HapticKind::Medium, false}}));
    EXPECT_EQ(Haptics::RumblesForTests(), 0) << "no controller is connected here";
    Haptics::Shutdown();
}

// A game left running pulses for hours: the record keeps the newest few thousand only.
TEST(HapticsTest, TheRecordOfPulsesKeepsTheNewestOnly) {
    Haptics::ResetForTests();
    // Only the last pulse is Heavy, which marks the newest entry.
    for (int i = 0; i < 100000; ++i)
        Haptics::Pulse(i == 99999 ? HapticKind::Heavy : HapticKind::Light);
    const auto& pulses = Haptics::PulsesForTests();
    // The range leaves room for dropping old entries in blocks instead of one for each new pulse.
    EXPECT_LE(pulses.size(), 4096u);
    EXPECT_GE(pulses.size(), 2048u);
    EXPECT_EQ(pulses.back().kind, HapticKind::Heavy);
    Haptics::ResetForTests();
}

TEST(DeviceInfoTest, MemoryIsThePlatformsUnlessOverridden) {
    EXPECT_GT(DeviceInfo::SystemMemoryMB(), 0);
    // Replaces the platform's figure until the reset below.
    DeviceInfo::OverrideSystemMemoryMB(2048);
    EXPECT_EQ(DeviceInfo::SystemMemoryMB(), 2048);
    DeviceInfo::ResetForTests();
    EXPECT_NE(DeviceInfo::SystemMemoryMB(), 2048);
}

}  // namespace
}  // namespace platform
