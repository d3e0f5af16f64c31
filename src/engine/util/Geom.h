#pragma once

#include "rt/geom/Point.h"
#include "rt/lang/Value.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace rt {
class Graphics;
class Sprite;
} // namespace rt

namespace gpu2d::display {
class Quad;
} // namespace gpu2d::display

namespace engine {

// Simple shapes for overlays, markers and debug drawing: native vector
// sprites, and straight lines as GPU quads. Colours are 0xRRGGBB, alphas 0 to 1.
class Geom {
public:
    Geom() = delete;

    // A filled polygon; with a non-zero (x, y) it sits inside a container at that offset.
    static std::shared_ptr<rt::Sprite> drawShape(const std::vector<rt::Point>& points,
                                                 uint32_t color = 0xFFFFFF, double alpha = 1,
                                                 double lineThickness = 0, uint32_t lineColor = 0xFFFFFF,
                                                 double lineAlpha = 1, int32_t x = 0, int32_t y = 0);
    static std::shared_ptr<rt::Sprite> drawRectangle(double width, double height, uint32_t color = 0xFFFFFF,
                                                     double alpha = 1, double lineThickness = 0,
                                                     uint32_t lineColor = 0xFFFFFF, double lineAlpha = 1,
                                                     int32_t x = 0, int32_t y = 0);
    static std::shared_ptr<rt::Sprite> drawEllipse(double width, double height, uint32_t color = 0xFFFFFF,
                                                   double alpha = 1, double lineThickness = 0,
                                                   uint32_t lineColor = 0xFFFFFF, double lineAlpha = 1,
                                                   int32_t x = 0, int32_t y = 0);
    // A quad turned about its top-left corner, so the thickness lies on one side of the line.
    // The line's alpha is not applied: lines are drawn opaque.
    static std::shared_ptr<gpu2d::display::Quad> drawLine(double lineThickness = 0,
                                                          uint32_t lineColor = 0xFFFFFF, double lineAlpha = 1,
                                                          int32_t x0 = 0, int32_t y0 = 0, int32_t x1 = 0,
                                                          int32_t y1 = 0);
    // A dashed (or solid) arc around (radius, radius). Options: "percentage",
    // "startOffset" (degrees), "drawClockwise", "segments", "solidLine",
    // "lineBits", "moveBits", "lineThickness", "lineColor", "lineAlpha", "scaleX", "scaleY".
    static std::shared_ptr<rt::Sprite>
    drawDottedCircleSection(double radius, const rt::Value& options = rt::Value::undefined());

private:
    static void applyOutline(rt::Graphics& graphics, double lineThickness, uint32_t lineColor,
                             double lineAlpha);
};

} // namespace engine
