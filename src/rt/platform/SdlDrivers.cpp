/*
 * Forces SDL's drivers for headless runs through overriding hints and otherwise leaves the hints
 * alone.
 */
#include "rt/platform/SdlDrivers.h"

#include <SDL2/SDL.h>

namespace rt {

void chooseSdlDrivers(bool isHeadless) {
    if (!isHeadless)
        return;
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
}

} // namespace rt
