#pragma once

// Shared by the native display list tests: the bundled fonts and small art.

#include "rt/display/Shape.h"
#include "rt/display/Sprite.h"
#include "rt/text/Font.h"
#include "support/TestData.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

namespace vex::test {

// Registers the content's fonts, again after a test that reset the registry.
inline void useBundledFonts() {
    if (rt::Font::find("GameFont"))
        return;
    ASSERT_TRUE(rt::Font::loadBundledFonts(bundledFontFolder())) << "no fonts in " << bundledFontFolder();
}

// A shape with one filled rectangle.
inline std::shared_ptr<rt::Shape> filledRect(double x, double y, double width, double height,
                                             uint32_t color = 0xFF0000, double alpha = 1) {
    auto shape = rt::Shape::create();
    shape->graphics().beginFill(color, alpha);
    shape->graphics().drawRect(x, y, width, height);
    shape->graphics().endFill();
    return shape;
}

// A sprite whose own drawing is one filled rectangle.
inline std::shared_ptr<rt::Sprite> filledSprite(double x, double y, double width, double height,
                                                uint32_t color = 0x00FF00, double alpha = 1) {
    auto sprite = rt::Sprite::create();
    sprite->graphics().beginFill(color, alpha);
    sprite->graphics().drawRect(x, y, width, height);
    sprite->graphics().endFill();
    return sprite;
}

} // namespace vex::test
