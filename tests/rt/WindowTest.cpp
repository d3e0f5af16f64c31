#include "rt/platform/Window.h"

#include "GLTestSupport.h"

#include <gtest/gtest.h>

#include <utility>

namespace {

// A smaller window would ask the GPU for a back buffer it refuses.
TEST(Window, CannotShrinkBelowTheSmallestBackBuffer) {
    VEX_REQUIRE_GL();
    const auto& window = vex::test::glTestWindow().window;
    EXPECT_EQ(window->minimumSize(), std::make_pair(rt::Window::kMinimumSide, rt::Window::kMinimumSide));
    EXPECT_EQ(rt::Window::kMinimumSide, 32);
}

} // namespace
