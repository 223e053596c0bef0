#include "platform/services/Reachability.h"

namespace platform {

ReachabilityStatus Reachability::CurrentStatus() {
    if (scripted_)
        return *scripted_;
    return offline_ ? ReachabilityStatus::Offline : ReachabilityStatus::VerifiedOnline;
}

Routine ReachabilityChecker::CheckStatus() {
    return RunCheck(Ref<ReachabilityChecker>(this));
}

// A static routine holding a weak reference: a checker destroyed mid-check leaves nothing
// dangling in the caller's routine.
Routine ReachabilityChecker::RunCheck(Ref<ReachabilityChecker> self) {
    if (ReachabilityChecker* checker = self.get())
        checker->status_ = ReachabilityStatus::PendingVerification;
    co_await WaitForSecondsRealtime{CHECK_SECONDS};
    if (ReachabilityChecker* checker = self.get())
        checker->status_ = Reachability::CurrentStatus();
}

}  // namespace platform
