/*
 * Drives two stacks of named layers, one holding GPU sprites and one holding native sprites,
 * through their registries. A container is registered under a name, and later calls find it by
 * that name or by the container itself, so most checks look at a layer's parent or at the order of
 * the stack's children. The first two tests need no graphics context. The last one builds a stage
 * with a GL context, runs frames until the context is valid and then compares screenshot pixels
 * with a quad at a known place.
 */
#include "engine/display/Display.h"
#include "engine/display/NativeDisplay.h"
#include "gpu2d/core/Gpu2D.h"
#include "gpu2d/display/Quad.h"
#include "gpu2d/display/Sprite.h"
#include "gpu2d/display/Stage.h"
#include "gpu2d/utils/SystemUtil.h"
#include "rt/amf/ByteArray.h"
#include "rt/app/Application.h"
#include "rt/display/Sprite.h"
#include "rt/gpu/GLContext3D.h"
#include "rt/image/BitmapData.h"
#include "rt/lang/Array.h"
#include "rt/lang/Object.h"
#include "rt/lang/Vector.h"
#include "rt/platform/NativeStage.h"

#include "rt/GLTestSupport.h"
#include "rt/NativeDisplaySupport.h"
#include "support/ManualClock.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace engine {
namespace {

using GpuSprite = gpu2d::display::Sprite;

// Both stacks are reached through a static instance, so they are reset before and after a test.
// Otherwise layers registered in one test would still be found by the next.
class DisplayLayersTest : public ::testing::Test {
protected:
    void SetUp() override {
        Display::reset();
        NativeDisplay::reset();
    }
    void TearDown() override {
        Display::reset();
        NativeDisplay::reset();
    }

    // The names of the stack's children, bottom first.
    template <typename Stack>
    static std::vector<std::string> children(const Stack& stack) {
        // Index 0 is the bottom of the stack, so the last name in the result belongs to the layer
        // drawn on top.
        std::vector<std::string> out;
        for (int i = 0; i < stack.numChildren(); ++i)
            out.push_back(stack.getChildAt(i)->name());
        return out;
    }

    // Wraps the items in an rt::Array, the form in which showAllExcept takes several exceptions at
    // once. Names and containers may be mixed.
    static rt::Value list(std::initializer_list<rt::Value> items) {
        auto array = rt::Array::create();
        for (const auto& item : items)
            array->push(item);
        return rt::Value(array);
    }
};

TEST_F(DisplayLayersTest, RegistryKeepsFirstRecordsAndActsOnUnregisteredContainers) {
    EXPECT_EQ(Display::getInstance(), nullptr);
    Display::create();
    auto display = Display::create();
    EXPECT_EQ(Display::getInstance(), display);

    auto a = std::make_shared<GpuSprite>();
    auto b = std::make_shared<GpuSprite>();
    auto older = std::make_shared<GpuSprite>();
    // A container has one record: adding it again under another name changes neither the count nor
    // its name, and a null container is ignored.
    display->addLayer(a, "a");
    display->addLayer(a, "again");
    display->addLayer(nullptr, "none");
    EXPECT_EQ(display->displayLayers.size(), 1u);
    EXPECT_EQ(a->name(), "a");
    // Names need not be unique. With two records called "twin", the lookup gives the one
    // registered first.
    display->addLayer(older, "twin");
    display->addLayer(b, "twin");
    EXPECT_EQ(display->resolveClip("twin"), older);
    EXPECT_EQ(display->resolveClip("spotlights"), nullptr);
    // A value that is neither a known name nor a container resolves to null instead of throwing.
    EXPECT_EQ(display->resolveClip(rt::Value(42)), nullptr);
    EXPECT_EQ(display->getScreenShot("spotlights", rt::Value::null()), nullptr);

    // Showing a layer that is already in the stack moves it to the top, so "a", registered first,
    // now comes after both twins.
    display->showLayer("a");
    EXPECT_EQ(children(*display), (std::vector<std::string>{"twin", "twin", "a"}));
    // Moving a to the back gives a, older, b. Moving older to the front then gives a, b, older,
    // which puts older at index 2.
    display->moveLayerToBack("a");
    display->moveLayerToFront(rt::Value(older));
    EXPECT_EQ(display->getChildAt(2), older);
    // Showing everything puts the layers back in the order of registration: a, older, b.
    display->showAllLayers();
    EXPECT_EQ(display->getChildAt(0), a);
    EXPECT_EQ(display->getChildAt(1), older);

    // Show and hide work on the container they are given, even without a record. Removal goes by
    // the record, so it leaves the unregistered sprite where it is.
    auto stray = std::make_shared<GpuSprite>();
    stray->setName("stray");
    display->showLayer(rt::Value(stray));
    EXPECT_EQ(stray->parent(), display.get());
    display->removeLayer(rt::Value(stray));
    EXPECT_EQ(stray->parent(), display.get());
    display->hideLayer(rt::Value(stray));
    EXPECT_EQ(stray->parent(), nullptr);

    // Removal by name takes one record only. The second "twin" stays and is what the name now
    // resolves to.
    display->removeLayer("twin");
    EXPECT_EQ(older->parent(), nullptr);
    EXPECT_EQ(display->resolveClip("twin"), b);

    // One exception is given by name and the other by container. Together they cover both
    // remaining layers, so the stack ends up empty.
    display->showAllExcept(list({"a", rt::Value(b)}));
    EXPECT_EQ(children(*display), (std::vector<std::string>{}));
    display->showAllExcept(rt::Value::null());
    EXPECT_EQ(display->numChildren(), 2);
    display->hideAllLayers();
    // An exception that matches no layer excludes nothing, so both layers come back after being
    // hidden.
    display->showAllExcept("unknown");
    EXPECT_EQ(display->numChildren(), 2);
    // A vector is not an Array: one element that matches nothing.
    auto vector = rt::VectorObject::create("String");
    vector->push(rt::Value("a"));
    display->showAllExcept(rt::Value(vector));
    EXPECT_EQ(a->parent(), display.get());
}

TEST_F(DisplayLayersTest, NativeStackTogglesShowsOnlyTheExceptionsAndDrawsItsScreenshots) {
    auto native = NativeDisplay::create();
    auto hud = rt::Sprite::create();
    // The native stack leaves the container's own name alone. The layer is still found as "hud",
    // so the lookup uses the registered name and not the sprite's.
    hud->setName("hudRoot");
    auto dialogs = vex::test::filledSprite(0, 0, 4, 4, 0xFF0000);
    native->addLayer(hud, "hud");
    native->addLayer(dialogs, "dialogs");
    EXPECT_EQ(hud->name(), "hudRoot");

    native->hideAllExcept("hud");
    EXPECT_EQ(hud->parent(), native.get());
    EXPECT_EQ(dialogs->parent(), nullptr);
    // Toggling goes by whether the layer is in the stack at that moment: dialogs was out and comes
    // in, hud was in and goes out.
    native->toggleLayer("dialogs");
    EXPECT_EQ(dialogs->parent(), native.get());
    native->toggleLayer("hud");
    EXPECT_EQ(hud->parent(), nullptr);

    // Off stage: both sizes given is enough; a missing one gives null.
    auto options = rt::Object::create();
    options->set("width", 8);
    // Fractional sizes are cut down and not rounded: 6.9 gives a height of 6.
    options->set("height", 6.9);
    auto shot = native->getScreenShot("dialogs", rt::Value(options));
    ASSERT_TRUE(shot);
    EXPECT_EQ(shot->width(), 8);
    EXPECT_EQ(shot->height(), 6);
    // The red art covers 4 by 4 pixels at the top left, so (1, 1) is red, while (6, 5) lies
    // outside it and shows the opaque white background.
    EXPECT_TRUE(vex::test::colorNear(shot->getPixel32(1, 1), 0xFFFF0000));
    EXPECT_EQ(shot->getPixel32(6, 5), 0xFFFFFFFFu);
    options->set("height", rt::Value());
    options->deleteProperty("height");
    EXPECT_EQ(native->getScreenShot("dialogs", rt::Value(options)), nullptr);
    EXPECT_EQ(native->getScreenShotAsJpeg("dialogs"), nullptr);
    EXPECT_EQ(Display::create()->getScreenShot(rt::Value::null(), rt::Value(options)), nullptr);
}

// The GPU screenshot draws the layer into the back buffer and reads it back.
TEST_F(DisplayLayersTest, GpuScreenshotKeepsTheBackBuffersTopLeftAndIsTransparentBeyond) {
    VEX_REQUIRE_GL();
    // Time moves only when the test advances this clock, which keeps the frames below repeatable.
    vex::test::ManualClock::Installed clock;
    rt::Application::reset();
    gpu2d::utils::SystemUtil::reset();
    gpu2d::core::Gpu2D::resetForTests();
    const auto window = vex::test::glTestWindow().window;
    auto nativeStage = rt::NativeStage::create(64, 48, [window](std::string_view, std::string_view profile) {
        rt::GLContext3D::Options options;
        options.profile = std::string(profile);
        return std::static_pointer_cast<rt::Context3D>(rt::GLContext3D::create(window, options));
    });
    auto gpu = gpu2d::core::Gpu2D::create(gpu2d::core::Gpu2D::RootClass::of<GpuSprite>("[class Sprite]"),
                                          nativeStage, std::nullopt, nullptr, "auto", std::string("baseline"));
    // The context becomes valid only while frames run. The limit of 10 turns a context that never
    // arrives into a failed assertion instead of an endless loop.
    for (int i = 0; i < 10 && !gpu->contextValid(); ++i) {
        clock->advance(1);
        rt::Application::instance().runFrame();
    }
    ASSERT_TRUE(gpu->contextValid());

    auto display = Display::create();
    static_cast<GpuSprite&>(*gpu->root()).addChild(display);
    auto layer = std::make_shared<GpuSprite>();
    auto quad = std::make_shared<gpu2d::display::Quad>(10, 10);
    quad->setColor(0x00FF00);
    layer->addChild(quad);
    // The 10 by 10 quad now covers columns 20 to 29 and rows 10 to 19 of the stage.
    layer->setX(20);
    layer->setY(10);
    display->addLayer(layer, "playfield");

    auto options = rt::Object::create();
    // Only the width is given. It is larger than the 64 pixel stage, while the missing height
    // falls back to the stage's 48.
    options->set("width", 80);
    auto shot = display->getScreenShot("playfield", rt::Value(options));
    ASSERT_TRUE(shot);
    EXPECT_EQ(shot->width(), 80);
    EXPECT_EQ(shot->height(), 48);
    EXPECT_TRUE(vex::test::colorNear(shot->getPixel32(25, 15), 0xFF00FF00));
    // Inside the back buffer but beside the quad, only the alpha is checked to be zero. Column 70
    // lies past the 64 columns of the buffer, so there the whole pixel must be zero.
    EXPECT_EQ(shot->getPixel32(5, 5) >> 24, 0u);
    EXPECT_EQ(shot->getPixel32(70, 15), 0u);
    // Null in place of a layer still gives an image here, because the display is on a live stage.
    auto jpeg = display->getScreenShotAsJpeg(rt::Value::null());
    ASSERT_TRUE(jpeg);
    EXPECT_GT(jpeg->length(), 100u);
    gpu->dispose();
    gpu2d::core::Gpu2D::resetForTests();
}

} // namespace
} // namespace engine
