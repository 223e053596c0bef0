// Rumble goes through SDL's game-controller subsystem, started on the first pulse that is felt:
// a game without controllers never starts it, and a failed start is not retried. The first
// controller that has rumble is opened and kept until it is unplugged.

#include "platform/services/Haptics.h"

#include <SDL.h>

#include "platform/time/Time.h"

namespace platform {
namespace {

struct Rumble {
    Uint16 low;
    Uint16 high;
    Uint32 milliseconds;
};

Rumble RumbleFor(HapticKind kind) {
    switch (kind) {
        case HapticKind::Light:
            return {0x1800, 0x3000, 25};
        case HapticKind::Medium:
            return {0x4000, 0x6000, 40};
        case HapticKind::Heavy:
            return {0xa000, 0xc000, 70};
    }
    return {0, 0, 0};
}

struct Device {
    bool rumbleEnabled = true;
    bool started = false;
    bool failed = false;
    SDL_GameController* controller = nullptr;
};

Device& D() {
    static Device device;
    return device;
}

void CloseController() {
    Device& d = D();
    if (d.controller)
        SDL_GameControllerClose(d.controller);
    d.controller = nullptr;
}

SDL_GameController* FindController() {
    Device& d = D();
    if (d.failed)
        return nullptr;
    if (!d.started) {
        if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
            d.failed = true;
            return nullptr;
        }
        d.started = true;
    }
    if (d.controller && SDL_GameControllerGetAttached(d.controller))
        return d.controller;
    CloseController();
    SDL_GameControllerUpdate();
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        if (!SDL_IsGameController(i))
            continue;
        SDL_GameController* c = SDL_GameControllerOpen(i);
        if (c && SDL_GameControllerHasRumble(c)) {
            d.controller = c;
            break;
        }
        if (c)
            SDL_GameControllerClose(c);
    }
    return d.controller;
}

}  // namespace

void Haptics::Pulse(HapticKind kind) {
    // A game that runs for hours pulses without end: keep only the newest records.
    if (pulses_.size() >= PULSE_RECORD_LIMIT) {
        pulses_.erase(pulses_.begin(),
                      pulses_.begin() + static_cast<std::ptrdiff_t>(PULSE_RECORD_LIMIT / 2));
    }
    pulses_.push_back({kind, enabled_, Time::time()});
    if (!enabled_ || !D().rumbleEnabled)
        return;
    if (SDL_GameController* c = FindController()) {
        const Rumble r = RumbleFor(kind);
        if (SDL_GameControllerRumble(c, r.low, r.high, r.milliseconds) == 0)
            ++rumbles_;
    }
}

void Haptics::SetRumbleEnabled(bool enabled) {
    D().rumbleEnabled = enabled;
    if (!enabled)
        CloseController();
}

void Haptics::Shutdown() {
    Device& d = D();
    CloseController();
    if (d.started)
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    d.started = false;
}

void Haptics::ResetForTests() {
    enabled_ = false;
    pulses_.clear();
    rumbles_ = 0;
}

}  // namespace platform
