/*
 * Runs a plain reset function around every test by way of GoogleTest's event listeners, and
 * supplies the function that restores the engine's statics. InstallStaticsReset wraps the pointer
 * it is given in a listener, which calls it at both ends of a test. The caller picks the reset, so
 * the hook itself knows nothing of what is restored.
 */
#include "tests/support/ResetStatics.h"

#include <gtest/gtest.h>

#include "platform/audio/Audio.h"
#include "platform/base/Application.h"
#include "platform/base/Log.h"
#include "platform/base/Random.h"
#include "platform/input/Input.h"
#include "platform/physics/Physics2D.h"
#include "platform/render/QualitySettings.h"
#include "platform/render/Screen.h"
#include "platform/scene/SceneManager.h"
#include "platform/services/DeviceInfo.h"
#include "platform/services/Haptics.h"
#include "platform/services/ObjectPool.h"
#include "platform/services/PublisherSdk.h"
#include "platform/services/Reachability.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/time/Time.h"

namespace test_support {
namespace {

class StaticsReset final : public ::testing::EmptyTestEventListener {
  public:
    explicit StaticsReset(void (*reset)()) : reset_(reset) {}
    // Before the fixture is built and after it is gone, so a fixture sees fresh statics and
    // leaves nothing behind even when it fails half-way.
    void OnTestStart(const ::testing::TestInfo& /*test*/) override { reset_(); }
    void OnTestEnd(const ::testing::TestInfo& /*test*/) override { reset_(); }

  private:
    void (*reset_)();
};

}  // namespace

void ResetEngineStatics() {
    platform::Time::ResetForTests();
    platform::Physics2D::ResetForTests();
    platform::Input::ResetForTests();
    platform::Screen::ResetForTests();
    platform::QualitySettings::ResetForTests();
    platform::Audio::ResetForTests();
    platform::Haptics::ResetForTests();
    platform::DeviceInfo::ResetForTests();
    platform::Reachability::ResetForTests();
    platform::PublisherSdk::ResetForTests();
    platform::ObjectPool::ResetForTests();
    platform::SceneManager::ResetForTests();
    platform::Application::ResetForTests();
    platform::PlayerPrefs::ResetForTests();
    // A default-constructed state replaces the shared one, so a test's draws do not depend on how
    // many an earlier test made.
    platform::Random::SetState(platform::RandomState{});
    // Only the on/off switch is restored here; WarningRecorder puts the stderr level back in its
    // own destructor.
    platform::Log::SetStderrEnabled(true);
}

// Each call appends another listener, so a second reset runs as well as the first, not instead of
// it.
bool InstallStaticsReset(void (*reset)()) {
    // The listener list owns what it is given.
    ::testing::UnitTest::GetInstance()->listeners().Append(new StaticsReset(reset));
    return true;
}

}  // namespace test_support
