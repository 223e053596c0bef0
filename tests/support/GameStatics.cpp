// The game's test program resets the engine's statics and the game's around every test.

#include "game/actors/Ball.h"
#include "game/core/GameData.h"
#include "game/core/RemoteConfigLoader.h"
#include "game/core/TimeHolds.h"
#include "game/flow/Main.h"
#include "game/meta/ChestRoomKeysManager.h"
#include "tests/support/ResetStatics.h"

namespace test_support {

void ResetAllStatics() {
    ResetEngineStatics();
    game::GameData::ResetForTests();
    game::RemoteConfigLoader::ResetForTests();
    game::Main::ResetForTests();
    game::Ball::ResetForTests();
    game::TimeHolds::ResetForTests();
    game::ChestRoomKeysManager::ResetForTests();
}

namespace {
[[maybe_unused]] const bool installed = InstallStaticsReset(&ResetAllStatics);
}  // namespace

}  // namespace test_support
