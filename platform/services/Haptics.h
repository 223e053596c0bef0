#pragma once
// Haptic pulses: light, medium and heavy, behind the player's on/off switch. Every request is
// recorded so that tests can see what the game asked for; a pulse is felt only while haptics
// are on, and it reaches the hand as rumble when a game controller with rumble is connected.
// Main thread only.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform {

enum class HapticKind { Light, Medium, Heavy };

struct HapticPulse {
    HapticKind kind = HapticKind::Light;
    /// False when haptics were off (the request was recorded, nothing was felt).
    bool felt = false;
    /// Scaled game time of the request.
    float time = 0;
    bool operator==(const HapticPulse&) const = default;
};

class Haptics final {
  public:
    static void Light() { Pulse(HapticKind::Light); }
    static void Medium() { Pulse(HapticKind::Medium); }
    static void Heavy() { Pulse(HapticKind::Heavy); }
    static void Pulse(HapticKind kind);

    /// The player's switch; off by default until the saved preference is read.
    static void SetEnabled(bool enabled) { enabled_ = enabled; }
    static bool IsEnabled() { return enabled_; }

    /// Controller rumble on or off (tests and headless runs turn it off to leave the
    /// controller subsystem alone). On by default.
    static void SetRumbleEnabled(bool enabled);
    /// Closes the controller, if one was opened.
    static void Shutdown();

    /// The record keeps at most this many pulses; past it, the oldest half is forgotten.
    static constexpr std::size_t PULSE_RECORD_LIMIT = 4096;

    /// The pulses requested since the last ResetForTests, oldest first: all of them, or the
    /// newest when there were more than PULSE_RECORD_LIMIT.
    static const std::vector<HapticPulse>& PulsesForTests() { return pulses_; }
    /// Pulses that reached a controller since the last ResetForTests.
    static int RumblesForTests() { return rumbles_; }
    /// Forgets the recorded pulses and switches haptics off.
    static void ResetForTests();

  private:
    static inline bool enabled_ = false;
    static inline std::vector<HapticPulse> pulses_;
    static inline int rumbles_ = 0;
};

}  // namespace platform
