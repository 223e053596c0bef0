#pragma once
// A canvas on a chosen screen, boxes to put on it, and fingers to touch it with.

#include <gtest/gtest.h>

#include "platform/input/Input.h"
#include "platform/render/Screen.h"
#include "platform/scene/Engine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace platform::ui_test {

class UiTest : public ::testing::Test {
  protected:
    UiTest() {
        Screen::SetTargetSize(1080, 1920);
        canvas = Canvas::Create("Canvas");
        root = canvas->rectTransform();
    }

    /// An image box of `size` at `position` from the centre of `parent`.
    RectTransform* Box(const char* name, glm::vec2 position, glm::vec2 size,
                       RectTransform* parent = nullptr) {
        RectTransform* rt = RectTransform::Create(name, parent ? parent : root);
        rt->SetSizeDelta(size);
        rt->SetAnchoredPosition(position);
        rt->gameObject()->AddComponent<Image>();
        return rt;
    }
    void Frames(int n = 1) { engine.RunFrames(n); }
    void Down(glm::vec2 p, int finger = 0) { Pointer(finger, PointerAction::Down, p); }
    void Move(glm::vec2 p, int finger = 0) { Pointer(finger, PointerAction::Move, p); }
    void Up(glm::vec2 p, int finger = 0) { Pointer(finger, PointerAction::Up, p); }
    void Tap(glm::vec2 p, int finger = 0) {
        Down(p, finger);
        Up(p, finger);
    }
    /// Screen centre of an element.
    static glm::vec2 Centre(RectTransform* rt) { return rt->WorldRect().center(); }

    Engine engine;
    Canvas* canvas = nullptr;
    RectTransform* root = nullptr;

  private:
    void Pointer(int finger, PointerAction a, glm::vec2 p) {
        Input::QueuePointer(finger, a, p);
        Frames();
    }
};

}  // namespace platform::ui_test
