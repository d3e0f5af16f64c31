/*
 * Builds each shape in a single call and returns it as a display object; nothing is kept between
 * calls. The sprite shapes follow one order: stroke style first, then fill, then path, since a
 * style applies to what is drawn after it. Polygon, rectangle and ellipse share the outline
 * helper, while the dotted arc sets its own stroke and has no fill. A straight line uses no vector
 * graphics at all and comes back as a rotated quad.
 */
#include "engine/util/Geom.h"

#include "engine/util/Utils.h"
#include "gpu2d/display/Quad.h"
#include "rt/display/Graphics.h"
#include "rt/display/Sprite.h"
#include "rt/lang/Error.h"
#include "rt/lang/Num.h"

#include <cmath>
#include <numbers>

namespace engine {

namespace {

constexpr double kRadiansPerDegree = 0.017453292519943295;
constexpr double kMiterLimit = 3;

// The default is wrapped as a runtime value and the result converted afterwards, so an option
// given in another type still arrives here as a number.
double numberOption(const rt::Value& options, std::string_view key, double defaultValue) {
    return Utils::getObjectVal(options, key, rt::Value(defaultValue)).toNumber();
}

bool booleanOption(const rt::Value& options, std::string_view key, bool defaultValue) {
    return Utils::getObjectVal(options, key, rt::Value(defaultValue)).toBoolean();
}

} // namespace

void Geom::applyOutline(rt::Graphics& graphics, double lineThickness, uint32_t lineColor, double lineAlpha) {
    // A thickness of 0, a negative one or NaN sets no style at all, so the shape stays without an
    // outline.
    if (lineThickness > 0)
        graphics.lineStyle(lineThickness, lineColor, lineAlpha, false, "normal", "", "", kMiterLimit);
}

std::shared_ptr<rt::Sprite> Geom::drawShape(const std::vector<rt::Point>& points, uint32_t color,
                                            double alpha, double lineThickness, uint32_t lineColor,
                                            double lineAlpha, int32_t x, int32_t y) {
    // points[0] is read below for both the start and the closing side, so an empty list is refused
    // before any sprite is made.
    if (points.empty())
        throw rt::TypeError("Error #1009: Cannot access a property or method of a null object reference.",
                            1009);
    auto shape = rt::Sprite::create();
    rt::Graphics& graphics = shape->graphics();
    applyOutline(graphics, lineThickness, lineColor, lineAlpha);
    graphics.beginFill(color, alpha);
    graphics.moveTo(points[0].x, points[0].y);
    for (size_t index = 1; index < points.size(); ++index)
        graphics.lineTo(points[index].x, points[index].y);
    // Goes back to the first point so that the outline gets its last side too: a triangle takes
    // two lines from the loop and this third one.
    graphics.lineTo(points[0].x, points[0].y);
    graphics.endFill();
    // The offset is put on the inner sprite, so the returned holder keeps its own position at the
    // origin and can be placed without losing the offset.
    if (x == 0 && y == 0)
        return shape;
    auto holder = rt::Sprite::create();
    shape->setX(x);
    shape->setY(y);
    holder->addChild(shape);
    return holder;
}

std::shared_ptr<rt::Sprite> Geom::drawRectangle(double width, double height, uint32_t color, double alpha,
                                                double lineThickness, uint32_t lineColor, double lineAlpha,
                                                int32_t x, int32_t y) {
    auto sprite = rt::Sprite::create();
    rt::Graphics& graphics = sprite->graphics();
    applyOutline(graphics, lineThickness, lineColor, lineAlpha);
    graphics.beginFill(color, alpha);
    // Unlike the polygon, the offset goes into the path itself: the sprite is not moved and needs
    // no holder.
    graphics.drawRect(x, y, width, height);
    graphics.endFill();
    return sprite;
}

std::shared_ptr<rt::Sprite> Geom::drawEllipse(double width, double height, uint32_t color, double alpha,
                                              double lineThickness, uint32_t lineColor, double lineAlpha,
                                              int32_t x, int32_t y) {
    auto sprite = rt::Sprite::create();
    rt::Graphics& graphics = sprite->graphics();
    applyOutline(graphics, lineThickness, lineColor, lineAlpha);
    graphics.beginFill(color, alpha);
    graphics.drawEllipse(x, y, width, height);
    graphics.endFill();
    return sprite;
}

std::shared_ptr<gpu2d::display::Quad> Geom::drawLine(double lineThickness, uint32_t lineColor,
                                                     double /*lineAlpha*/, int32_t x0, int32_t y0, int32_t x1,
                                                     int32_t y1) {
    // Widening to double before subtracting keeps far-apart int32 coordinates from overflowing.
    // From (0, 0) to (30, 40) the quad is 50 long.
    const double deltaX = static_cast<double>(x1) - x0;
    const double deltaY = static_cast<double>(y1) - y0;
    const double length = std::sqrt(deltaY * deltaY + deltaX * deltaX);
    auto quad = std::make_shared<gpu2d::display::Quad>(length, lineThickness, lineColor, true);
    quad->setX(x0);
    quad->setY(y0);
    // atan2 yields radians for all four quadrants, and 0 when both points coincide.
    quad->setRotation(std::atan2(deltaY, deltaX));
    return quad;
}

std::shared_ptr<rt::Sprite> Geom::drawDottedCircleSection(double radius, const rt::Value& options) {
    // A fraction of the circle, not a number out of 100: 0.5 draws half of it.
    const double percentage = numberOption(options, "percentage", 1);
    const double startOffset = numberOption(options, "startOffset", 0);
    const bool isClockwise = booleanOption(options, "drawClockwise", true);
    const double segments = numberOption(options, "segments", 1);
    const bool isSolidLine = booleanOption(options, "solidLine", false);
    const int32_t lineBits = rt::num::toInt32(numberOption(options, "lineBits", 1));
    const int32_t moveBits = rt::num::toInt32(numberOption(options, "moveBits", 1));

    auto sprite = rt::Sprite::create();
    rt::Graphics& graphics = sprite->graphics();
    graphics.lineStyle(numberOption(options, "lineThickness", 2),
                       rt::num::toUint32(numberOption(options, "lineColor", 0xFFFFFF)),
                       numberOption(options, "lineAlpha", 1), false, "normal", "", "", kMiterLimit);
    // A full turn has segments * radius steps, so larger circles get proportionally more points.
    // With radius 50, segments 1 and percentage 0.5, full is 50 and total 25: steps 0 to 24 are
    // visited, each 1/50 of a turn.
    const double full = segments * radius;
    const double total = percentage * full;
    const auto pointOf = [&](double step) {
        // Only the travelled share changes sign with the direction; startOffset is the same angle
        // either way. At offset 0 the arc starts at (2 * radius, radius).
        const double share = isClockwise ? step / full : -(step / full);
        const double angle = startOffset * kRadiansPerDegree + share * std::numbers::pi * 2;
        return rt::Point(radius + std::cos(angle) * radius, radius + std::sin(angle) * radius);
    };
    bool isMoveNext = true;
    int32_t drawn = 0;
    for (double step = 0; step < total; step += 1) {
        if (isMoveNext) {
            const rt::Point point = pointOf(step);
            graphics.moveTo(point.x, point.y);
            isMoveNext = false;
            continue;
        }
        // A solid line never raises the count, so with lineBits of 0 or more the gap below is not
        // reached. With lineBits 2 and moveBits 3, step 0 moves, 1 and 2 draw, 3 to 5 are skipped
        // and 6 moves again.
        const int32_t next = drawn + (isSolidLine ? 0 : 1);
        if (lineBits < next) {
            // The gap: this step and moveBits - 1 more are skipped, the next dash starts with a move.
            step = rt::num::toInt32((moveBits - 1) + step);
            drawn = 0;
            isMoveNext = true;
            continue;
        }
        drawn = next;
        const rt::Point point = pointOf(step);
        graphics.lineTo(point.x, point.y);
    }
    // Scaling comes after drawing and acts from the sprite's origin, so the arc's centre shifts to
    // (radius * scaleX, radius * scaleY).
    sprite->setScaleX(numberOption(options, "scaleX", 1));
    sprite->setScaleY(numberOption(options, "scaleY", 1));
    return sprite;
}

} // namespace engine
