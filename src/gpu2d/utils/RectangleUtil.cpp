/*
 * Computes overlaps, scaled placements and transformed bounds of rectangles. fit picks a factor by
 * mode, has nextSuitableScaleFactor snap it when pixelPerfect is set, and centres the scaled
 * result. getBounds relies on MatrixUtil for mapping the corners. No state is kept between calls.
 */
#include "gpu2d/utils/RectangleUtil.h"

#include "gpu2d/utils/MatrixUtil.h"
#include "gpu2d/utils/ScaleMode.h"
#include "rt/lang/Error.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace gpu2d::utils {

rt::Rectangle RectangleUtil::intersect(const rt::Rectangle& rect1, const rt::Rectangle& rect2) {
    const double left = std::max(rect1.x, rect2.x);
    const double right = std::min(rect1.x + rect1.width, rect2.x + rect2.width);
    const double top = std::max(rect1.y, rect2.y);
    const double bottom = std::min(rect1.y + rect1.height, rect2.y + rect2.height);
    // The strict comparison lets touching edges through: x spans 0 to 10 and 10 to 20 give left =
    // right = 10 and width 0.
    if (left > right || top > bottom)
        return rt::Rectangle();
    return rt::Rectangle(left, top, right - left, bottom - top);
}

rt::Rectangle RectangleUtil::fit(const rt::Rectangle& rectangle, const rt::Rectangle& into,
                                 std::string_view scaleMode, bool pixelPerfect) {
    if (!ScaleMode::isValid(scaleMode))
        throw rt::ArgumentError("Invalid scaleMode: " + std::string(scaleMode));
    const double factorX = into.width / rectangle.width;
    const double factorY = into.height / rectangle.height;
    double factor = 1.0;
    if (scaleMode == ScaleMode::SHOW_ALL) {
        // The smaller factor keeps the whole rectangle inside: 100x50 into 200x200 gives factors 2
        // and 4, so 2 is used and the result is 200x100. Snapping goes down so that it still fits.
        factor = factorX < factorY ? factorX : factorY;
        if (pixelPerfect)
            factor = nextSuitableScaleFactor(factor, false);
    } else if (scaleMode == ScaleMode::NO_BORDER) {
        // The larger factor covers the target: the same 100x50 becomes 400x200 and overhangs by
        // 100 on the left and right. Snapping goes up to keep the cover.
        factor = factorX > factorY ? factorX : factorY;
        if (pixelPerfect)
            factor = nextSuitableScaleFactor(factor, true);
    }
    const double width = rectangle.width * factor;
    const double height = rectangle.height * factor;
    return rt::Rectangle(into.x + (into.width - width) * 0.5, into.y + (into.height - height) * 0.5, width,
                         height);
}

double RectangleUtil::nextSuitableScaleFactor(double factor, bool up) {
    // A factor of 0 or below (an empty rectangle) has no suitable answer; 1
    // keeps the result finite instead of looping for ever.
    if (!(factor > 0))
        return 1.0;
    double divisor = 1.0;
    if (up) {
        if (factor >= 0.5)
            return std::ceil(factor);
        // Finds the smallest 1/n not below the factor: 0.3 stops at n = 3, because 1/4 is already
        // too small.
        while (1.0 / (divisor + 1) > factor)
            ++divisor;
    } else {
        if (factor >= 1.0)
            return std::floor(factor);
        // Finds the largest 1/n not above the factor: 0.3 stops at n = 4, giving 0.25.
        while (1.0 / divisor > factor)
            ++divisor;
    }
    return 1.0 / divisor;
}

void RectangleUtil::normalize(rt::Rectangle& rect) {
    if (rect.width < 0) {
        rect.width = -rect.width;
        // Uses the width after its sign change: x = 5 with width -10 becomes x = -5 with width 10.
        rect.x -= rect.width;
    }
    if (rect.height < 0) {
        rect.height = -rect.height;
        rect.y -= rect.height;
    }
}

rt::Rectangle RectangleUtil::getBounds(const rt::Rectangle& rectangle,
                                       const rt::Matrix& transformationMatrix) {
    double minX = std::numeric_limits<double>::max();
    double maxX = -std::numeric_limits<double>::max();
    double minY = std::numeric_limits<double>::max();
    double maxY = -std::numeric_limits<double>::max();
    // All four corners are needed, since under rotation or skew any of them can be the extreme
    // one.
    static constexpr double kPositions[4][2] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
    for (const auto& position : kPositions) {
        rt::Point point = MatrixUtil::transformCoords(transformationMatrix, position[0] * rectangle.width,
                                                      position[1] * rectangle.height);
        minX = std::min(minX, point.x);
        maxX = std::max(maxX, point.x);
        minY = std::min(minY, point.y);
        maxY = std::max(maxY, point.y);
    }
    return rt::Rectangle(minX, minY, maxX - minX, maxY - minY);
}

} // namespace gpu2d::utils
