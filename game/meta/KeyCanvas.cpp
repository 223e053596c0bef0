/*
 * Hides the icon row at the start and shows it for a while after each key event from the keys
 * manager. Each event redraws the icons from the manager's count and restarts the hiding
 * coroutine.
 */
#include "game/meta/KeyCanvas.h"

#include "game/meta/ChestRoomKeysManager.h"
#include "platform/scene/GameObject.h"

namespace game {

void KeyCanvas::Awake() {
    if (platform::GameObject* root = Root.get())
        root->SetActive(false);
    if (ChestRoomKeysManager* keys = ChestRoomKeysManager::Instance()) {
        _keys = keys;
        _subscription = keys->OnKeyCollected.Add([this] { OnKeyCollected(); }, this);
    }
}

void KeyCanvas::OnDestroy() {
    if (ChestRoomKeysManager* keys = _keys.get())
        keys->OnKeyCollected.Remove(_subscription);
}

void KeyCanvas::OnKeyCollected() {
    const ChestRoomKeysManager* keys = _keys.get();
    const int held = keys ? keys->CurrentKeys() : 0;
    for (std::size_t i = 0; i < DisabledKeys.size(); ++i) {
        // With 2 keys held, slots 0 and 1 are lit and the later ones dim.
        const bool lit = static_cast<int>(i) < held;
        if (platform::GameObject* dim = DisabledKeys[i].get())
            dim->SetActive(!lit);
        if (i < EnableKeys.size())
            if (platform::GameObject* on = EnableKeys[i].get())
                on->SetActive(lit);
    }
    if (platform::GameObject* root = Root.get())
        root->SetActive(true);
    // A key collected while the row is up gets the full wait; the older routine would hide it too
    // soon.
    if (_hiding)
        StopCoroutine(_hiding);
    _hiding = StartCoroutine(HideLater());
}

platform::Routine KeyCanvas::HideLater() {
    co_await platform::WaitForSecondsRealtime{SHOW_SECONDS};
    // Forgets the ending routine, so the next key does not try to stop it.
    _hiding = {};
    if (platform::GameObject* root = Root.get())
        root->SetActive(false);
}

}  // namespace game
