/*
 * Converts the advert pacing record between JSON and its struct, with one field list serving both
 * the reader and the writer. A record that names only some fields is accepted, and the rest keep
 * their defaults.
 */
#include "game/core/AdFrequencyConfiguration.h"

#include <nlohmann/json.hpp>

#include "platform/storage/Json.h"

namespace game {
namespace {

// The config type is deduced, so the same list binds to a mutable object when reading and a const
// one when writing. A new field needs its line here, or it is neither read nor written.
template <class Visitor>
void VisitFields(Visitor&& visit, auto& c) {
    visit("delayInSecondsBeforeFirstInterstitialAd", c.delayInSecondsBeforeFirstInterstitialAd);
    visit("delayInSecondsBetweenInterstitialAds", c.delayInSecondsBetweenInterstitialAds);
    visit("maxGamesBetweenInterstitialAds", c.maxGamesBetweenInterstitialAds);
    visit("delayInSecondsBetweenRewardedVideoAndInterstitial",
          c.delayInSecondsBetweenRewardedVideoAndInterstitial);
    visit("crossPromoInterstitialEnabled", c.crossPromoInterstitialEnabled);
    visit("houseAdsInterstitialEnabled", c.houseAdsInterstitialEnabled);
    visit("delayInSecondsBetweenCrossPromoAndInterstitial",
          c.delayInSecondsBetweenCrossPromoAndInterstitial);
}

}  // namespace

AdFrequencyConfiguration AdFrequencyConfiguration::FromJson(const nlohmann::json& object,
                                                            std::vector<std::string>* problems) {
    AdFrequencyConfiguration config;
    platform::JsonReader reader(object, REMOTE_KEY, platform::MissingFields::Allow);
    // For example, a record holding just maxGamesBetweenInterstitialAds set to 5 gives 5 for that
    // field, while the delay between interstitials stays 30.
    VisitFields([&](const char* name, auto& field) { reader.Field(name, field); }, config);
    // Appends to the caller's list without clearing it; null discards the problems.
    if (problems)
        problems->insert(problems->end(), reader.Problems().begin(), reader.Problems().end());
    return config;
}

nlohmann::json AdFrequencyConfiguration::ToJson() const {
    platform::JsonWriter writer;
    VisitFields([&](const char* name, const auto& field) { writer.Field(name, field); }, *this);
    return writer.Json();
}

}  // namespace game
