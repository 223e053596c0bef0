/*
 * One static size serves the whole program. SetTargetSize overwrites it whatever the custom flag
 * says, so a caller that must keep a set resolution checks hasCustomResolution first.
 */
#include "platform/render/Screen.h"

#include <algorithm>

#include "platform/input/Input.h"
#include "platform/render/Renderer.h"

namespace platform {

void Screen::SetResolution(int width, int height, bool /*fullScreen*/) {
    width = std::max(1, width);
    height = std::max(1, height);
    if (Renderer::IsOffscreen()) {
        Renderer::InitOffscreen(width, height);
    }
    width_ = width;
    height_ = height;
    custom_ = true;
    Input::SetScreenSize(width_, height_);
}

// Drops only the flag: width and height keep their values until a later call sets them.
void Screen::ClearResolution() {
    custom_ = false;
}

void Screen::SetTargetSize(int width, int height) {
    width_ = width;
    height_ = height;
    Input::SetScreenSize(width_, height_);
}

void Screen::ResetForTests() {
    width_ = 1080;
    height_ = 1920;
    dpi_ = 96.0f;
    custom_ = false;
    Input::SetScreenSize(width_, height_);
}

}  // namespace platform
