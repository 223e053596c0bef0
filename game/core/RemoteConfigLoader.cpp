/*
 * Fills the two remote records once, from whichever comes first: the SDK's report or the backup
 * timer started in Awake. Both paths meet in InitializeABTest, where the shared static flag lets
 * only the first through; it fetches the records, adjusts one switch, logs them and then raises
 * the event.
 */
#include "game/core/RemoteConfigLoader.h"

#include "platform/base/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/services/PublisherSdk.h"
#include "platform/storage/Json.h"

namespace game {

RemoteConfigLoader::Handle RemoteConfigLoader::SubscribeOnInitFinishedEvent(
    std::function<void()> onInitFinished, const void* owner) {
    // Added before the flag is tested, so a late subscriber is included in the event raised just
    // below.
    const Handle handle = OnInitFinishedEvent.Add(std::move(onInitFinished), owner);
    if (_isInitialized)
        OnInitFinishedEvent.Invoke();
    return handle;
}

void RemoteConfigLoader::UnsubscribeOnInitFinishedEvent(Handle handle) {
    OnInitFinishedEvent.Remove(handle);
}

void RemoteConfigLoader::UnsubscribeOnInitFinishedEvent(const void* owner) {
    OnInitFinishedEvent.RemoveOwner(owner);
}

void RemoteConfigLoader::Awake() {
    platform::DontDestroyOnLoad(gameObject());
    // The timer starts before the SDK subscription, so a report arriving during that call already
    // finds a coroutine to stop.
    mBackupStartupCoroutine = StartCoroutine(BackupStartup(BACKUP_DELAY_SECONDS));
    SubscribeToSdk();
}

void RemoteConfigLoader::SubscribeToSdk() {
    // The SDK raises its event once and may outlive the loader; a weak reference keeps a late
    // report from reaching a destroyed loader.
    platform::PublisherSdk::Instance().SubscribeOnInitFinished(
        [self = platform::Ref<RemoteConfigLoader>(this)] {
            if (self)
                self->InitializeABTest();
        });
}

void RemoteConfigLoader::FetchRecords() {
    const platform::PublisherSdk& sdk = platform::PublisherSdk::Instance();
    ABTestConfig = sdk.GetRemoteConfig<::game::ABTestConfig>();
    AdFrequencyConfiguration = sdk.GetRemoteConfig<::game::AdFrequencyConfiguration>();
}

platform::Routine RemoteConfigLoader::BackupStartup(float _Delay) {
    co_await platform::WaitForSecondsRealtime{_Delay};
    // Cleared first because this coroutine is the one running: InitializeABTest would otherwise
    // try to stop its own caller.
    mBackupStartupCoroutine = {};
    if (!_isInitialized) {
        platform::Log::Warning(BACKUP_WARNING);
        InitializeABTest();
    }
}

void RemoteConfigLoader::InitializeABTest() {
    if (_isInitialized)
        return;
    _isInitialized = true;
    if (mBackupStartupCoroutine) {
        StopCoroutine(mBackupStartupCoroutine);
        mBackupStartupCoroutine = {};
    }
    FetchRecords();
    // Saving fish implies not losing on a cut fish, whatever the SDK sent for the second switch;
    // done before subscribers read the records.
    if (ABTestConfig.SaveNiceFishGameplayEnabled)
        ABTestConfig.DontLoseWhenCuttingFish = true;
    platform::Log::InfoF("RemoteConfigLoader: {} {}, {} {}", ::game::ABTestConfig::REMOTE_KEY,
                         platform::JsonText(ABTestConfig.ToJson()),
                         ::game::AdFrequencyConfiguration::REMOTE_KEY,
                         platform::JsonText(AdFrequencyConfiguration.ToJson()));
    if (OnInitFinishedEvent.Count() > 0)
        OnInitFinishedEvent.Invoke();
}

}  // namespace game
