#pragma once
// Facts about the device the game runs on.

#include <optional>

namespace platform {

class DeviceInfo final {
  public:
    /// The device's memory in megabytes (the platform's figure, or the test override).
    static int SystemMemoryMB();
    /// Tests (and tuning experiments): pretend the device has this much memory; nothing goes
    /// back to the real figure.
    static void OverrideSystemMemoryMB(std::optional<int> megabytes) { override_ = megabytes; }
    static void ResetForTests() { override_.reset(); }

  private:
    static inline std::optional<int> override_;
};

}  // namespace platform
