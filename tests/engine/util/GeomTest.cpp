/*
 * Builds simple vector shapes and checks them through their bounds and placement instead of their
 * pixels. Bounds are measured in the shape's own coordinate space, so offsets passed to the
 * drawing call show up in them.
 */
#include "engine/util/Geom.h"

#include "gpu2d/display/Quad.h"
#include "rt/display/Sprite.h"
#include "rt/lang/Object.h"

#include <gtest/gtest.h>

#include <numbers>

namespace {

using engine::Geom;

TEST(Geom, DrawShapeWrapsTheShapeOnlyForAnOffset) {
    const std::vector<rt::Point> triangle = {{0, 0}, {10, 0}, {0, 10}};
    auto plain = Geom::drawShape(triangle);
    EXPECT_EQ(plain->numChildren(), 0);
    EXPECT_EQ(plain->getBounds(plain.get()), rt::Rectangle(0, 0, 10, 10));
    // An offset of (5, 0) is carried by a child object, while the shape without one stays a single
    // object with no children.
    auto shifted = Geom::drawShape(triangle, 0xFF0000, 1, 0, 0xFFFFFF, 1, 5, 0);
    ASSERT_EQ(shifted->numChildren(), 1);
    EXPECT_EQ(shifted->getChildAt(0)->x(), 5);
    EXPECT_EQ(shifted->getChildAt(0)->y(), 0);
}

TEST(Geom, OutlinesAppearOnlyWithAThickness) {
    auto plain = Geom::drawRectangle(20, 10, 0x00FF00, 1, 0, 0xFF0000, 1, 3, 4);
    EXPECT_EQ(plain->getBounds(plain.get()), rt::Rectangle(3, 4, 20, 10));
    auto outlined = Geom::drawRectangle(20, 10, 0x00FF00, 1, 2, 0xFF0000, 1, 3, 4);
    // The outline reaches beyond the fill, so the width must exceed 20.
    EXPECT_GT(outlined->getBounds(outlined.get()).width, 20);
    auto ellipse = Geom::drawEllipse(20, 10);
    EXPECT_EQ(ellipse->getRect(ellipse.get()), rt::Rectangle(0, 0, 20, 10));
}

TEST(Geom, DrawLineTurnsAQuadAboutItsStart) {
    // From (0, 0) to (0, 10) the line points along y, a quarter turn in radians. The rotation is
    // undone below so that width reads as length 10 and height as thickness 2.
    auto line = Geom::drawLine(2, 0xFF0000, 1, 0, 0, 0, 10);
    EXPECT_DOUBLE_EQ(line->x(), 0);
    EXPECT_DOUBLE_EQ(line->y(), 0);
    EXPECT_NEAR(line->rotation(), std::numbers::pi / 2, 1e-12);
    line->setRotation(0);
    EXPECT_DOUBLE_EQ(line->width(), 10);
    EXPECT_DOUBLE_EQ(line->height(), 2);
}

TEST(Geom, DottedCircleSectionDrawsDashesAroundTheCentre) {
    auto arc = Geom::drawDottedCircleSection(10);
    const rt::Rectangle bounds = arc->getRect(arc.get());
    // Dashes of a circle of radius 10 around (10, 10), thickness 2.
    EXPECT_GE(bounds.x, -1);
    // The circle spans 0 to 20, and half the thickness adds 1 on either side, giving the limits -1
    // and 21.
    EXPECT_LE(bounds.right(), 21);
    EXPECT_GT(bounds.width, 15);
    EXPECT_GT(bounds.height, 15);
    auto options = rt::Object::create();
    // Zero percent draws no dashes, yet the scale option is still applied to the empty result.
    options->set("percentage", rt::Value(0));
    options->set("scaleX", rt::Value(2));
    auto empty = Geom::drawDottedCircleSection(10, rt::Value(options));
    EXPECT_TRUE(empty->getRect(empty.get()).isEmpty());
    EXPECT_DOUBLE_EQ(empty->scaleX(), 2);
}

} // namespace
