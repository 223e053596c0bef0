#pragma once
// Fetches, once per process, the remote A/B switches and the advert pacing from the publisher
// SDK: when the SDK reports its initialisation finished, or, failing that, 5 seconds of real
// time after the loader was created, from whatever the SDK gives then. Until then both records
// hold their defaults, so they may be read at any time. Main thread only.
//
// The loader lives on the persistent "Main" object; one is enough per process.

#include <functional>

#include "game/core/ABTestConfig.h"
#include "game/core/AdFrequencyConfiguration.h"
#include "platform/base/Event.h"
#include "platform/scene/Component.h"

namespace game {

class RemoteConfigLoader final : public platform::Behaviour {
  public:
    using Handle = platform::Event<>::Handle;

    /// Real-time seconds the loader waits for the SDK's report before it goes on without it.
    static constexpr float BACKUP_DELAY_SECONDS = 5.0f;
    static constexpr const char* BACKUP_WARNING =
        "Remote Config initialized with backup startup - using default or local config";

    /// The records in force: defaults until initialisation, then the SDK's.
    static inline ::game::ABTestConfig ABTestConfig;
    static inline ::game::AdFrequencyConfiguration AdFrequencyConfiguration;

    /// True once the records have been taken from the SDK.
    static bool IsInitialized() { return _isInitialized; }

    /// Adds a callback to the initialisation-finished event. When already initialised, raises
    /// the event at once (every subscriber is called again, in subscription order).
    /// `owner` lets a subscriber remove its callbacks without keeping the handle.
    static Handle SubscribeOnInitFinishedEvent(std::function<void()> onInitFinished,
                                               const void* owner = nullptr);
    static void UnsubscribeOnInitFinishedEvent(Handle handle);
    static void UnsubscribeOnInitFinishedEvent(const void* owner);

    /// Takes the records from the SDK and raises the event; does nothing after the first time.
    void InitializeABTest();

    /// Defaults back in force, not initialised, no subscribers. Tests only.
    static void ResetForTests() {
        ABTestConfig = {};
        AdFrequencyConfiguration = {};
        _isInitialized = false;
        OnInitFinishedEvent.Clear();
    }

  protected:
    void Awake() override;

  private:
    platform::Routine BackupStartup(float _Delay);
    void SubscribeToSdk();
    /// Replaces both records with the SDK's (default-constructed when it has none).
    static void FetchRecords();

    static inline bool _isInitialized = false;
    static inline platform::Event<> OnInitFinishedEvent;

    platform::Coroutine mBackupStartupCoroutine;
};

}  // namespace game
