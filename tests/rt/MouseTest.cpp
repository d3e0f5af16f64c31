/*
 * Sets the mouse cursor by name, with and without a window, and checks that unknown names throw
 * and leave the current cursor in place. The cursor is process-wide state, so the fixture resets
 * it after each test.
 */
#include "rt/platform/Mouse.h"
#include "rt/lang/Error.h"

#include "GLTestSupport.h"

#include <gtest/gtest.h>

namespace {

class MouseTest : public ::testing::Test {
protected:
    ~MouseTest() override { rt::Mouse::reset(); }

    void switchThroughEveryCursor() {
        // "hand" comes twice to cover setting the cursor that is already set.
        for (const char* name : {"button", "ibeam", "arrow", "hand", "hand", "auto"}) {
            rt::Mouse::setCursor(name);
            EXPECT_EQ(rt::Mouse::cursor(), name);
        }
    }
};

TEST_F(MouseTest, CursorKeepsTheRuntimesNamesAndRefusesOthers) {
    EXPECT_EQ(rt::Mouse::cursor(), "auto");
    switchThroughEveryCursor();

    rt::Mouse::setCursor("ibeam");
    EXPECT_THROW(rt::Mouse::setCursor("pointer"), rt::ArgumentError);
    EXPECT_THROW(rt::Mouse::setCursor(""), rt::ArgumentError);
    EXPECT_EQ(rt::Mouse::cursor(), "ibeam");
}

TEST_F(MouseTest, CursorSwitchesWhileAWindowIsOpen) {
    VEX_REQUIRE_GL();
    switchThroughEveryCursor();
}

} // namespace
