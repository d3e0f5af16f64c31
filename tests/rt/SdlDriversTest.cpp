#include "rt/platform/SdlDrivers.h"

#include <SDL2/SDL.h>

#include <gtest/gtest.h>

namespace {

// Headless runs (the "headless" setting, CI) must neither open a window nor
// need a sound device.
TEST(SdlDrivers, HeadlessRunsUseOffscreenVideoAndDummyAudio) {
    rt::chooseSdlDrivers(true);
    EXPECT_STREQ(SDL_GetHint(SDL_HINT_VIDEODRIVER), "offscreen");
    EXPECT_STREQ(SDL_GetHint(SDL_HINT_AUDIODRIVER), "dummy");
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_AUDIO), 0) << SDL_GetError();
    EXPECT_STREQ(SDL_GetCurrentAudioDriver(), "dummy");
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

} // namespace
