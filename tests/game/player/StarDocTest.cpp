/*
 * Checks how StarDoc turns a manufacturer string into device settings, changes the frame rate as
 * the application loses and regains focus, and describes uncaught exceptions as text. These calls
 * write to process-wide state such as the globals, the application instance and the lost-context
 * flag. The fixture therefore resets that state around each test, and the tests can run in any
 * order.
 */
#include "game/player/StarDoc.h"

#include "engine/app/Globals.h"
#include "engine/display/Gpu2DUtils.h"
#include "gpu2d/core/Gpu2D.h"
#include "rt/app/Application.h"
#include "rt/app/Config.h"
#include "rt/events/Event.h"
#include "rt/lang/Error.h"
#include "rt/lang/Value.h"

#include <gtest/gtest.h>

#include <exception>
#include <stdexcept>
#include <string>

namespace {

using game::StarDoc;

class StarDocTest : public ::testing::Test {
protected:
    StarDocTest() {
        rt::Application::reset();
        StarDoc::reset();
    }
    // The frame-rate test ends deactivated, in the background at 4 frames, and the device test
    // changes the globals and the lost-context flag; all of it is put back here.
    ~StarDocTest() override {
        engine::Gpu2DUtils::setInBackground(false);
        ::gpu2d::core::Gpu2D::setHandleLostContext(true);
        game::Globals::reset();
        rt::Config::instance().reset();
        rt::Application::reset();
        StarDoc::reset();
    }

    // Throws the value by its deduced type and catches it at once, so the pointer keeps the
    // concrete type that the expected texts name, such as {int} or {std::logic_error}.
    template <typename T> static std::exception_ptr thrown(T value) {
        try {
            throw value;
        } catch (...) {
            return std::current_exception();
        }
    }
};

TEST_F(StarDocTest, TheManufacturerDecidesTheDeviceTypeAndLostContextHandling) {
    struct Case {
        const char* manufacturer;
        uint32_t deviceType;
        bool handleLostContext;
        bool isFullScreen;
    };
    // "Android Linux" and "Vexmoor Linux" differ in their first word alone, so "Linux" by itself
    // does not make a device type 2.
    for (const Case& c : {Case{"Adobe iOS", 1, false, true}, Case{"Android Linux", 2, true, true},
                          Case{"Vexmoor Linux", 0, true, false}, Case{"", 0, true, false}}) {
        SCOPED_TRACE(c.manufacturer);
        const StarDoc::DeviceSetup setup = StarDoc::deviceSetup(c.manufacturer);
        EXPECT_EQ(setup.deviceType, c.deviceType);
        EXPECT_EQ(setup.handleLostContext, c.handleLostContext);
        EXPECT_EQ(setup.isFullScreen, c.isFullScreen);
    }
}

TEST_F(StarDocTest, ThisDesktopIsAPcThatHandlesLostContexts) {
    // Both settings start at the opposite of what is expected, so the test fails if detectDevice
    // writes neither.
    game::Globals::s_DeviceType = game::Globals::kDeviceTypeiOS;
    ::gpu2d::core::Gpu2D::setHandleLostContext(false);
    StarDoc::detectDevice();
    EXPECT_EQ(game::Globals::s_DeviceType, game::Globals::kDeviceTypePc);
    EXPECT_TRUE(::gpu2d::core::Gpu2D::handleLostContext());
}

TEST_F(StarDocTest, DeactivateThenActivateRestoresThirtyFramesAndDeactivateAloneLeavesFour) {
    rt::Event deactivate(rt::Event::kDeactivate);
    rt::Event activate(rt::Event::kActivate);
    StarDoc::onDeactivateHandler(deactivate);
    EXPECT_TRUE(engine::Gpu2DUtils::getInBackground());
    EXPECT_EQ(rt::Application::instance().frameRate(), 4);
    StarDoc::onActivateHandler(activate);
    EXPECT_FALSE(engine::Gpu2DUtils::getInBackground());
    EXPECT_EQ(rt::Application::instance().frameRate(), 30);
    StarDoc::onDeactivateHandler(deactivate);
    EXPECT_EQ(rt::Application::instance().frameRate(), 4);
}

TEST_F(StarDocTest, UncaughtErrorTextsNameWhatWasThrown) {
    EXPECT_EQ(StarDoc::uncaughtErrorText(thrown(rt::Value("boom"))), "{String} boom");
    EXPECT_EQ(StarDoc::uncaughtErrorText(thrown(rt::Value(7))), "{int} 7");
    EXPECT_EQ(StarDoc::uncaughtErrorText(thrown(std::logic_error("bad state"))), "{std::logic_error} bad state");
    // The message, a newline, then the stack (which may be empty).
    const std::string errorText = StarDoc::uncaughtErrorText(thrown(rt::RangeError("index 9")));
    // "index 9" is seven characters and the newline the eighth, so the comparison stops before the
    // stack, whose content may vary.
    EXPECT_EQ(errorText.substr(0, 8), "index 9\n");
}

// The second call returns nothing even though its error differs from the first; StarDoc remembers
// between calls that it has reported, which is why the fixture resets it.
TEST_F(StarDocTest, OnlyTheFirstUncaughtErrorIsReported) {
    EXPECT_EQ(StarDoc::onUncaughtError(thrown(rt::Value("first"))), "{String} first");
    EXPECT_EQ(StarDoc::onUncaughtError(thrown(rt::Value("second"))), std::nullopt);
}

} // namespace
