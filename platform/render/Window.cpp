/*
 * Runs the desktop window: it creates the SDL window and renderer, stores both in the shared
 * device, and turns SDL events into input, focus and size changes. PumpEvents drains the event
 * queue, converting pointer positions to frame pixels with a bottom-left origin before they are
 * queued. Window and renderer are read back from the device, so the size and position helpers need
 * Open to have filled it first. Finger and mouse state lasts between pumps and is dropped by
 * Close.
 */
#include "platform/render/Window.h"

#include <SDL.h>

#include <optional>

#include <cstdlib>
#include <map>

#include "platform/base/Application.h"
#include "platform/base/Log.h"
#include "platform/input/Input.h"
#include "platform/render/Device.h"
#include "platform/render/Renderer.h"
#include "platform/render/Screen.h"
#include "platform/scene/Engine.h"

namespace platform {
namespace {

using render_detail::CurrentDevice;

// Pointer id of each finger now down. Ids count up from 1 because the mouse is pointer 0, and
// Close does not reset the counter, so a new touch does not take an earlier one's id.
std::map<SDL_FingerID, int> g_fingers;
int g_nextFinger = 1;
// Set by a left press and cleared by its release; motion and release are queued only while it is
// set, so hovering sends nothing.
bool g_mouseDown = false;
bool g_vsync = false;

// Asks the renderer, not the window, because on a high-DPI display the output has more pixels than
// the window has points. A custom resolution is left alone, and a zero size keeps the previous
// target.
void TakeOutputSize() {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(CurrentDevice().renderer, &w, &h);
    if (!Screen::hasCustomResolution() && w > 0 && h > 0)
        Screen::SetTargetSize(w, h);
}

// Window points (mouse) to frame pixels, origin bottom-left.
glm::vec2 FromWindow(int x, int y) {
    int ww = 1, wh = 1;
    SDL_GetWindowSize(CurrentDevice().window, &ww, &wh);
    // The half aims at the middle of the window point: x = 0 in an 800-point window with a
    // 1600-pixel frame gives 0.5 / 800 * 1600 = 1. The lower bound of 1 avoids dividing by zero.
    const float fx = (static_cast<float>(x) + 0.5f) / static_cast<float>(std::max(1, ww));
    const float fy = (static_cast<float>(y) + 0.5f) / static_cast<float>(std::max(1, wh));
    return {fx * static_cast<float>(Screen::width()),
            (1.0f - fy) * static_cast<float>(Screen::height())};
}

// SDL reports touches as fractions of the window, y down, so they need only scaling and a flip.
glm::vec2 FromTouch(float x, float y) {
    return {x * static_cast<float>(Screen::width()),
            (1.0f - y) * static_cast<float>(Screen::height())};
}

// Repeated reports of the same state are ignored. On a loss, pending input is cancelled before the
// engine hears of it.
void Focus(bool has) {
    if (Application::isFocused == has)
        return;
    Application::isFocused = has;
    if (!has)
        Input::CancelAll();
    if (Engine::HasCurrent())
        Engine::Current().SetFocus(has);
}

}  // namespace

// Returns an empty string when a window can be tried. An explicitly chosen SDL driver skips the
// display check, as it may need no display; a variable set to nothing counts as unset.
std::string Window::DisplayProblem() {
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    if (driver && *driver)
        return {};
    const char* x = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if ((!x || !*x) && (!wayland || !*wayland))
        return "no display (neither DISPLAY nor WAYLAND_DISPLAY is set)";
    return {};
}

bool Window::Open(const WindowOptions& options) {
    Renderer::Shutdown();
    // Stops SDL from synthesising touches from the mouse and the reverse, which would report one
    // press as two pointers.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengl");
    // Naming the driver turns SDL's command batching off unless it is asked for.
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
    if (!SDL_WasInit(SDL_INIT_VIDEO) && SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        Log::ErrorF("window: {}", SDL_GetError());
        return false;
    }
    Uint32 flags = SDL_WINDOW_ALLOW_HIGHDPI | (options.resizable ? SDL_WINDOW_RESIZABLE : 0);
    SDL_Window* window =
        SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                         options.width, options.height, flags);
    if (!window) {
        Log::ErrorF("window: {}", SDL_GetError());
        return false;
    }
    g_vsync = Application::targetFrameRate <= 0;
    SDL_Renderer* renderer =
        SDL_CreateRenderer(window, -1,
                           SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE |
                               (g_vsync ? SDL_RENDERER_PRESENTVSYNC : 0));
    // Without an accelerated renderer the software one is tried; the device's software flag is
    // then read from the renderer actually obtained.
    if (!renderer)
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer) {
        Log::ErrorF("window renderer: {}", SDL_GetError());
        SDL_DestroyWindow(window);
        return false;
    }
    auto& d = CurrentDevice();
    d.window = window;
    d.renderer = renderer;
    SDL_RendererInfo info{};
    d.software = SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
    ++d.generation;
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    float ddpi = 0;
    if (SDL_GetDisplayDPI(SDL_GetWindowDisplayIndex(window), &ddpi, nullptr, nullptr) == 0 &&
        ddpi > 0)
        Screen::SetDpi(ddpi);
    // Must follow the device assignments above, since it reads the renderer from there.
    TakeOutputSize();
    Application::isFocused = true;
    return true;
}

void Window::Close() {
    auto& d = CurrentDevice();
    // Taken before the renderer is shut down, so that the window can still be destroyed
    // afterwards, whatever the shutdown does to the device.
    SDL_Window* window = d.window;
    Renderer::Shutdown();
    if (window)
        SDL_DestroyWindow(window);
    d.window = nullptr;
    g_fingers.clear();
    g_mouseDown = false;
}

bool Window::IsOpen() {
    return CurrentDevice().window != nullptr;
}

// Applies a changed frame-rate target to the open renderer: zero or less means vsync paces the
// frames. SDL is called only when the wanted setting differs from the last one requested.
void Window::UpdateVsync() {
    const bool want = Application::targetFrameRate <= 0;
    if (want != g_vsync && CurrentDevice().renderer) {
        SDL_RenderSetVSync(CurrentDevice().renderer, want ? 1 : 0);
        g_vsync = want;
    }
}

namespace {

std::optional<KeyCode> ToKeyCode(SDL_Keycode sym) {
    switch (sym) {
        case SDLK_ESCAPE:
            return KeyCode::Escape;
        case SDLK_SPACE:
            return KeyCode::Space;
        case SDLK_RETURN:
            return KeyCode::Return;
        case SDLK_BACKQUOTE:
            return KeyCode::Backquote;
        case SDLK_F1:
            return KeyCode::F1;
        case SDLK_F2:
            return KeyCode::F2;
        case SDLK_F3:
            return KeyCode::F3;
        case SDLK_F4:
            return KeyCode::F4;
        default:
            return std::nullopt;
    }
}

}  // namespace

void Window::PumpEvents() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                Application::Quit();
                break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED)
                    Focus(true);
                else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
                    Focus(false);
                else if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
                    TakeOutputSize();
                break;
            case SDL_MOUSEBUTTONDOWN:
                if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT) {
                    g_mouseDown = true;
                    Input::QueuePointer(0, PointerAction::Down, FromWindow(e.button.x, e.button.y));
                }
                break;
            case SDL_MOUSEMOTION:
                if (e.motion.which != SDL_TOUCH_MOUSEID && g_mouseDown)
                    Input::QueuePointer(0, PointerAction::Move, FromWindow(e.motion.x, e.motion.y));
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT &&
                    g_mouseDown) {
                    g_mouseDown = false;
                    Input::QueuePointer(0, PointerAction::Up, FromWindow(e.button.x, e.button.y));
                }
                break;
            case SDL_FINGERDOWN: {
                if (e.tfinger.touchId == SDL_MOUSE_TOUCHID)
                    break;
                // A second down for the same finger replaces its id, so later moves and the
                // release go to the newer pointer.
                const int id = g_fingers[e.tfinger.fingerId] = g_nextFinger++;
                Input::QueuePointer(id, PointerAction::Down, FromTouch(e.tfinger.x, e.tfinger.y));
                break;
            }
            case SDL_FINGERMOTION:
                // Moves and releases of a finger with no recorded press, such as one held down
                // across Close, are dropped.
                if (auto it = g_fingers.find(e.tfinger.fingerId); it != g_fingers.end())
                    Input::QueuePointer(it->second, PointerAction::Move,
                                        FromTouch(e.tfinger.x, e.tfinger.y));
                break;
            case SDL_FINGERUP:
                if (auto it = g_fingers.find(e.tfinger.fingerId); it != g_fingers.end()) {
                    Input::QueuePointer(it->second, PointerAction::Up,
                                        FromTouch(e.tfinger.x, e.tfinger.y));
                    g_fingers.erase(it);
                }
                break;
            case SDL_KEYDOWN:
                // Auto-repeat is filtered out, so a held key is queued once; keys without a
                // mapping are ignored.
                if (!e.key.repeat)
                    if (auto key = ToKeyCode(e.key.keysym.sym))
                        Input::QueueKey(*key);
                break;
            default:
                break;
        }
    }
}

}  // namespace platform
