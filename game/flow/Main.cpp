/*
 * Creates the process-wide object on demand and connects it to the quality, remote configuration
 * and advert services. Quality changes are applied as they arrive, while Update and FixedUpdate do
 * nothing but raise the shared hooks. Subscriptions made here carry this object as owner, which is
 * how OnDestroy finds and removes them.
 */
#include "game/flow/Main.h"

#include "game/audio/SoundManager.h"
#include "game/core/EngineOptions.h"
#include "game/core/GameData.h"
#include "game/core/RemoteConfigLoader.h"
#include "game/quality/QualityManager.h"
#include "platform/render/QualitySettings.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Resources.h"
#include "platform/services/PublisherSdk.h"

namespace game {

Main* Main::Instance() {
    if (Main* existing = _Instance.get())
        return existing;
    platform::GameObject* root = platform::Instantiate(platform::Resources::Load(TEMPLATE_NAME));
    Main* made = root ? root->GetComponent<Main>() : nullptr;
    // Stays empty when the template or its component is missing, so the next call tries again.
    _Instance = made;
    return made;
}

void Main::Awake() {
    if (QualityManager* quality = QualityManager::Instance())
        quality->OnQualityChanged.Add([this] { QualityLevelChanged(); }, this);
    // The event reports later changes only, so the level already in force is applied by hand.
    QualityLevelChanged();
}

void Main::OnDestroy() {
    if (QualityManager* quality = QualityManager::Instance())
        quality->OnQualityChanged.RemoveOwner(this);
    RemoteConfigLoader::UnsubscribeOnInitFinishedEvent(this);
    if (_Instance.get() == this)
        _Instance.reset();
}

void Main::QualityLevelChanged() {
    if (platform::QualitySettings::GetQualityLevel() != 0) {
        EngineOptions::SetSolverIterations(3, 5);
        EngineOptions::SetTweenSmoothFrameTime(true);
    } else {
        EngineOptions::SetSolverIterations(2, 4);
        EngineOptions::SetTweenSmoothFrameTime(false);
        // Set here and not cleared in the other branch, so raising the quality later restores the
        // solver and tween settings but leaves this flag on.
        GameData::lowQuality = true;
    }
}

void Main::Start() {
    SoundManager::PlayBackgroundMusic();
    RemoteConfigLoader::SubscribeOnInitFinishedEvent(
        [] {
            const auto& pacing = RemoteConfigLoader::AdFrequencyConfiguration;
            platform::PublisherSdk::Instance().SetInterstitialDisplayConditions(
                pacing.delayInSecondsBeforeFirstInterstitialAd,
                pacing.delayInSecondsBetweenInterstitialAds, pacing.maxGamesBetweenInterstitialAds,
                pacing.delayInSecondsBetweenRewardedVideoAndInterstitial);
        },
        this);
}

void Main::Update() {
    OnUpdate.Invoke();
}

void Main::FixedUpdate() {
    OnFixedUpdate.Invoke();
}

void Main::ResetForTests() {
    OnUpdate.Clear();
    // Clear also removes the callback that does nothing, so it is put back to keep the hook from
    // being empty.
    OnUpdate.Add([] {});
    OnFixedUpdate.Clear();
    OnFixedUpdate.Add([] {});
}

}  // namespace game
