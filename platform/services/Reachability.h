#pragma once
// Internet reachability. The game never needs the network itself; adverts do, and the game
// covers itself with a blocking screen while the device is offline. The answer here is online
// unless the app was started offline (--offline) or a test says otherwise, but callers treat
// it as a real check: they start the status routine, wait for it, then read the status.
//
//     co_await checker->CheckStatus();
//     if (checker->status() == ReachabilityStatus::Offline) ShowNoInternet();

#include <optional>

#include "platform/scene/Component.h"
#include "platform/time/Coroutine.h"

namespace platform {

enum class ReachabilityStatus { PendingVerification, Offline, Error, Mismatch, VerifiedOnline };

class Reachability final {
  public:
    /// The app's switch: offline makes every later check end Offline.
    static void SetOffline(bool offline) { offline_ = offline; }
    static bool IsOffline() { return offline_; }
    /// Tests: every check ends with this status instead (nothing: back to the switch).
    static void SetScriptedStatusForTests(std::optional<ReachabilityStatus> status) {
        scripted_ = status;
    }
    /// The status a check that ends now reports.
    static ReachabilityStatus CurrentStatus();
    static void ResetForTests() {
        offline_ = false;
        scripted_.reset();
    }

  private:
    static inline bool offline_ = false;
    static inline std::optional<ReachabilityStatus> scripted_;
};

/// The scene's reachability checker. A check takes CHECK_SECONDS of real time, so it also
/// finishes while the game is paused.
class ReachabilityChecker final : public Behaviour {
  public:
    static constexpr float CHECK_SECONDS = 0.2f;

    /// The status routine: the status is PendingVerification while it runs and the check's
    /// answer once it has finished. Await it from a routine, or start it with StartCoroutine.
    /// Safe when the checker is destroyed meanwhile (the answer is then dropped).
    Routine CheckStatus();
    ReachabilityStatus status() const { return status_; }

  private:
    static Routine RunCheck(Ref<ReachabilityChecker> self);

    ReachabilityStatus status_ = ReachabilityStatus::PendingVerification;
};

}  // namespace platform
