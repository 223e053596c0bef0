/*
 * Runs the registered callbacks once a frame and gathers what they draw in one list, which Render
 * submits later. While they run, current_ points at the system; GUI calls find the pass through it
 * and do nothing when it is null.
 */
#include "platform/ui/ImmediateGui.h"

#include <algorithm>
#include <string>

#include "platform/input/Input.h"
#include "platform/render/Screen.h"

namespace platform {

void ImmediateGui::LateFrame() {
    // Cleared here rather than after Render, so LastPass can still read the drawing between
    // passes.
    drawn_.Clear();
    current_ = this;
    onGui_.Invoke();
    current_ = nullptr;
}

void ImmediateGui::Render() {
    drawn_.Submit();
}

void ImmediateGui::Add(const void* owner, std::function<void()> onGui) {
    if (Engine::HasCurrent())
        Engine::Current().System<ImmediateGui>().onGui_.Add(std::move(onGui), owner);
}

void ImmediateGui::Remove(const void* owner) {
    if (!Engine::HasCurrent())
        return;
    // Looks the system up without making one, as there is nothing to remove before the first Add.
    if (ImmediateGui* gui = Engine::Current().FindSystem<ImmediateGui>())
        gui->onGui_.RemoveOwner(owner);
}

const UiDrawList& ImmediateGui::LastPass() {
    static const UiDrawList none;
    if (!Engine::HasCurrent())
        return none;
    const ImmediateGui* gui = Engine::Current().FindSystem<ImmediateGui>();
    return gui ? gui->drawn_ : none;
}

namespace GUI {

// On a screen 600 pixels high, a rect with y 20 and height 40 gets an area starting at y 540.
bool Button(Rect rect, std::string_view caption) {
    ImmediateGui* pass = ImmediateGui::Current();
    if (!pass)
        return false;
    // From the panel's top-left layout to the screen's bottom-left pixels.
    const Rect area{rect.x, static_cast<float>(Screen::height()) - rect.y - rect.height, rect.width,
                    rect.height};
    bool held = false, pressed = false;
    for (const Touch& t : Input::touches()) {
        if (!area.Contains(t.rawPosition))
            continue;
        // Lifting counts only if the finger is still inside; sliding off first cancels the press.
        if (t.phase == TouchPhase::Ended && area.Contains(t.position))
            pressed = true;
        else if (t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled)
            held = true;
    }

    UiDrawCommand back;
    back.kind = UiDrawCommand::Kind::Image;
    back.rect = area;
    back.color = held ? Color::Hex(0x4a6a96, 0.92f) : Color::Hex(0x1c2636, 0.85f);
    pass->Draw(std::move(back));
    UiDrawCommand label;
    label.kind = UiDrawCommand::Kind::Text;
    label.rect = area;
    label.text = std::string(caption);
    // A height of 30 gives size 15; a height of 16 gives 10, not 8.
    label.style.size = std::max(10.0f, rect.height * 0.5f);
    label.style.color = Color::White();
    label.style.bold = false;
    pass->Draw(std::move(label));
    return pressed;
}

}  // namespace GUI

}  // namespace platform
