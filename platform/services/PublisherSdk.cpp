/*
 * Keeps the one installed SDK in a shared pointer and ties it to the engine's frame: an engine
 * system reads that pointer afresh on each hook, so a replacement SDK takes over without
 * registering again. Analytics values are turned into JSON here too, and the initialisation event
 * is raised once, with late subscribers called directly.
 */
#include "platform/services/PublisherSdk.h"

#include <utility>

#include "platform/scene/Engine.h"
#include "platform/services/LocalPublisherSdk.h"
#include "platform/storage/Json.h"

namespace platform {
namespace {

std::shared_ptr<PublisherSdk>& Installed() {
    static std::shared_ptr<PublisherSdk> sdk;
    return sdk;
}

// Drives the installed SDK: its Update after the game's (and the tweens') work of the frame,
// and its overlays late in the draw, over the interface.
class PublisherSdkSystem final : public EngineSystem {
  public:
    int Order() const override { return 900; }
    void LateFrame() override {
        // The copied shared pointer keeps the SDK alive through its own Update, even if that call
        // installs another one.
        if (auto sdk = Installed())
            sdk->Update();
    }
    void Render() override {
        if (auto sdk = Installed())
            sdk->Render();
    }
};

void EnsureDriven() {
    if (Engine::HasCurrent())
        Engine::Current().System<PublisherSdkSystem>();
}

}  // namespace

std::string_view ToString(AnalyticsProvider provider) {
    switch (provider) {
        case AnalyticsProvider::GameAnalytics:
            return "GameAnalytics";
        case AnalyticsProvider::PublisherAnalytics:
            return "PublisherAnalytics";
        case AnalyticsProvider::Mixpanel:
            return "Mixpanel";
    }
    return "Unknown";
}

std::string_view ToString(AnalyticsEventType type) {
    switch (type) {
        case AnalyticsEventType::Custom:
            return "custom";
    }
    return "unknown";
}

nlohmann::json AnalyticsValue::ToJson() const {
    return std::visit(
        [](const auto& v) -> nlohmann::json {
            using V = std::decay_t<decltype(v)>;
            // Plain widening to double would write 0.2f as 0.20000000298023224.
            if constexpr (std::is_same_v<V, float>)
                return JsonFloat(v);
            else
                return v;
        },
        value_);
}

PublisherSdk& PublisherSdk::Instance() {
    auto& sdk = Installed();
    if (!sdk)
        sdk = std::make_shared<LocalPublisherSdk>();
    // Repeated on each call, since an SDK installed before the engine existed is not driven yet.
    EnsureDriven();
    return *sdk;
}

PublisherSdk* PublisherSdk::Current() {
    return Installed().get();
}

void PublisherSdk::SetInstance(std::shared_ptr<PublisherSdk> sdk) {
    Installed() = std::move(sdk);
    if (Installed())
        EnsureDriven();
}

Event<>::Handle PublisherSdk::SubscribeOnInitFinished(std::function<void()> callback,
                                                      const void* owner) {
    // Copied rather than moved, since the callback may still be called below.
    const Event<>::Handle handle = onInitFinished_.Add(callback, owner);
    if (initialized_ && callback)
        callback();
    return handle;
}

void PublisherSdk::ReportInitialized() {
    if (initialized_)
        return;
    // Set before the event is raised, so a callback sees IsInitialized() true and a nested report
    // returns at once.
    initialized_ = true;
    onInitFinished_.Invoke();
}

}  // namespace platform
