#pragma once

namespace rt {

// Chooses SDL's drivers for the whole process before any SDL subsystem
// starts. Headless runs (the "headless" setting, tests, CI) use the
// offscreen video driver (EGL; Mesa's software renderer where there is no
// GPU) and the dummy audio driver (sound plays into nothing, at the right
// pace), overriding SDL_VIDEODRIVER and SDL_AUDIODRIVER. Otherwise SDL's
// own choice (or those variables) stands. SDL hints are process-wide, so
// the choice made when the window opens holds for the sound started later.
void chooseSdlDrivers(bool isHeadless);

} // namespace rt
