#pragma once
// The publisher's pacing of interstitial adverts. The game uses the first four fields; the
// others belong to secondary advert sources and keep their zero values.

#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace game {

struct AdFrequencyConfiguration {
    /// Name of the record in the remote configuration.
    static constexpr const char* REMOTE_KEY = "AdFrequencyConfiguration";

    std::int32_t delayInSecondsBeforeFirstInterstitialAd = 30;
    std::int32_t delayInSecondsBetweenInterstitialAds = 30;
    std::int32_t maxGamesBetweenInterstitialAds = 3;
    std::int32_t delayInSecondsBetweenRewardedVideoAndInterstitial = 5;
    bool crossPromoInterstitialEnabled = false;
    bool houseAdsInterstitialEnabled = false;
    std::int32_t delayInSecondsBetweenCrossPromoAndInterstitial = 0;

    /// As ABTestConfig::FromJson: absent members keep their defaults, wrong ones are reported.
    static AdFrequencyConfiguration FromJson(const nlohmann::json& object,
                                             std::vector<std::string>* problems);
    nlohmann::json ToJson() const;

    bool operator==(const AdFrequencyConfiguration&) const = default;
};

}  // namespace game
