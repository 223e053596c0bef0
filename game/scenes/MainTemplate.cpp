// The "Main" template: the persistent start-up object. The quality manager comes first, so
// that it has loaded its configuration and set the starting level when Main wakes and asks
// for it; development builds add the log console as a child.

#include "game/core/RemoteConfigLoader.h"
#include "game/diagnostics/DevelopmentModeOnly.h"
#include "game/diagnostics/LogConsole.h"
#include "game/diagnostics/LogConsolePanel.h"
#include "game/flow/Main.h"
#include "game/quality/QualityManager.h"
#include "game/scenes/CoreTemplates.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Resources.h"

namespace game {
namespace {

platform::GameObject* BuildMain(platform::Transform* parent) {
    auto* go = platform::GameObject::Create(Main::TEMPLATE_NAME, parent);
    go->AddComponent<QualityManager>()->isDebugEnabled = false;
    go->AddComponent<RemoteConfigLoader>();
    go->AddComponent<Main>();

    auto* console = platform::GameObject::Create("LogConsole", go->transform());
    console->AddComponent<DevelopmentModeOnly>();
    console->AddComponent<LogConsole>();
    console->AddComponent<LogConsolePanel>();
    return go;
}

}  // namespace

void RegisterMainTemplate() {
    platform::Resources::RegisterTemplate(Main::TEMPLATE_NAME, BuildMain);
}

}  // namespace game
