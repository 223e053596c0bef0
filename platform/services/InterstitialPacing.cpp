/*
 * Refuses first, then allows: the two early waits can't be overridden by the later rules, of which
 * either one is enough.
 */
#include "platform/services/InterstitialPacing.h"

namespace platform {

bool InterstitialPacing::CanShow(double now) const {
    const InterstitialConditions& c = conditions_;
    if (now < c.delayInSecondsBeforeFirstInterstitialAd)
        return false;
    if (lastRewardedVideo_ &&
        now - *lastRewardedVideo_ < c.delayInSecondsBetweenRewardedVideoAndInterstitial) {
        return false;
    }
    if (!lastInterstitial_)
        return true;
    if (now - *lastInterstitial_ >= c.delayInSecondsBetweenInterstitialAds)
        return true;
    // A limit of zero or less switches the games rule off; unchecked, a limit of 0 would be met at
    // once.
    return c.maxGamesBetweenInterstitialAds > 0 &&
           gamesSinceInterstitial_ >= c.maxGamesBetweenInterstitialAds;
}

void InterstitialPacing::InterstitialShown(double now) {
    lastInterstitial_ = now;
    gamesSinceInterstitial_ = 0;
}

}  // namespace platform
