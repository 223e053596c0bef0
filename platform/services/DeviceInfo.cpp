#include "platform/services/DeviceInfo.h"

#include <SDL.h>

namespace platform {

int DeviceInfo::SystemMemoryMB() {
    if (override_)
        return *override_;
    // Needs no SDL_Init; read once, it does not change while the game runs.
    static const int megabytes = SDL_GetSystemRAM();
    return megabytes;
}

}  // namespace platform
