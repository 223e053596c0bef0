#pragma once
// Decides whether an interstitial may be shown now, from the display conditions and what was
// shown before. Times are seconds of real time on the caller's clock.

#include <optional>

#include "platform/services/PublisherSdk.h"

namespace platform {

class InterstitialPacing final {
  public:
    void SetConditions(const InterstitialConditions& conditions) { conditions_ = conditions; }
    const InterstitialConditions& conditions() const { return conditions_; }

    /// True when an interstitial may be shown at `now`: the first delay is over, a rewarded
    /// video did not close too recently, and either none was shown yet, or the delay since the
    /// last one is over, or enough games finished since it.
    bool CanShow(double now) const;

    void InterstitialShown(double now);
    void RewardedVideoClosed(double now) { lastRewardedVideo_ = now; }
    void GameFinished() { ++gamesSinceInterstitial_; }

  private:
    InterstitialConditions conditions_;
    std::optional<double> lastInterstitial_;
    std::optional<double> lastRewardedVideo_;
    int gamesSinceInterstitial_ = 0;
};

}  // namespace platform
