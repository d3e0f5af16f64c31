/*
 * Stateless arithmetic, apart from the random source at the end. Angles are folded before they are
 * combined or turned into radians, and the vector helpers build on that: rectangle corners come
 * from summed angles passed through radialVec. The polygon test runs the segment test once per
 * edge. All random draws pass through random(), which asks an installed source first and the
 * built-in generator otherwise, so replacing the source controls them all.
 */
#include "engine/util/MathUtils.h"

#include "engine/iso/IsoVec.h"
#include "engine/util/Utils.h"
#include "rt/lang/Num.h"

#include <bit>
#include <cmath>
#include <random>

namespace engine {

namespace {

constexpr double kPi = 3.141592653589793;

// Moves an angle one full turn toward [-180, 180] when it lies outside.
double wrapOnce(double angle) {
    // One turn is enough for the difference of two angles in 0..360. A sum can stay above 180, as
    // 300 + 300 gives 240; radialVec folds such a value again.
    if (angle > 180)
        angle -= 360;
    if (angle < -180)
        angle += 360;
    return angle;
}

MathUtils::RandomSource& randomSource() {
    // Starts out empty, which random() takes as the sign to use the built-in generator.
    static MathUtils::RandomSource s_Source;
    return s_Source;
}

double defaultRandom() {
    // Seeded once, on the first draw, and then kept, so later calls continue the same sequence.
    static std::mt19937_64 s_Engine{std::random_device{}()};
    // 53 random bits: uniform in [0, 1).
    return static_cast<double>(s_Engine() >> 11) * 0x1.0p-53;
}

} // namespace

// ---- easing -------------------------------------------------------------------------

double MathUtils::easeInLinear(double t, double d, double b, double c) {
    // Like the other curves, this goes from b at t = 0 to b + c at t = d; d must not be 0 here.
    return ((t * c) / d) + b;
}

double MathUtils::easeOutQuadratic(double t, double d, double b, double c) {
    const double x = t / d;
    // Fast at first, then slowing: halfway through, x is 0.5 and 0.75 of the change is done.
    return b - (x * c) * (x - 2);
}

double MathUtils::easeOutQuintic(double t, double d, double b, double c) {
    // x runs from -1 to 0, and its fifth power fades out: at half time it is -0.03125, so about
    // 0.97 of the change is done.
    const double x = t / d - 1;
    return b + (1 + x * (x * (x * (x * x)))) * c;
}

double MathUtils::easeInExpo(double t, double d, double b, double c) {
    // The power is still 2^-10 at t = 0, so without this test the curve would start about a
    // thousandth of c away from b.
    if (t == 0)
        return b;
    return b + std::pow(2, (t / d - 1) * 10) * c;
}

double MathUtils::easeOutExpo(double t, double d, double b, double c) {
    // The formula stops 2^-10 short of the end; with c = 1000 that would leave nearly 1 missing.
    if (t == d)
        return b + c;
    return b + (1 - std::pow(2, (t * -10) / d)) * c;
}

double MathUtils::easeInOutExpo(double t, double d, double b, double c) {
    if (t == 0)
        return b;
    if (t == d)
        return b + c;
    // s runs from 0 to 2 and the two halves meet at s = 1, where both give b + c / 2. When t and d
    // are both 0, the start test above wins and the result is b.
    const double s = t / (d * 0.5);
    if (s < 1)
        return b + (c * 0.5) * std::pow(2, 10 * (s - 1));
    return b + (c * 0.5) * (2 - std::pow(2, -10 * (s - 1)));
}

// ---- comparison, sign, logarithm --------------------------------------------------------

bool MathUtils::floatEqual(double a0, double a1) {
    // The tolerance is absolute, so 0.0001 and 0.0009 count as equal. A NaN equals nothing.
    return std::abs(a0 - a1) <= 0.001;
}

int32_t MathUtils::sign(double value) {
    if (value < 0)
        return -1;
    if (value > 0)
        return 1;
    return 0;
}

double MathUtils::logx(double n, double base) {
    // The quotient carries rounding error: for 1000 in base 10 it can land just under 3, so
    // truncating it may lose a whole unit.
    return std::log(n) / std::log(base);
}

// ---- minimum, maximum, clamping -----------------------------------------------------------

double MathUtils::maxf(double a, double b) {
    return a > b ? a : b;
}
double MathUtils::minf(double a, double b) {
    return a < b ? a : b;
}
int32_t MathUtils::maxi(int32_t a, int32_t b) {
    return a > b ? a : b;
}
int32_t MathUtils::mini(int32_t a, int32_t b) {
    return a < b ? a : b;
}
uint32_t MathUtils::maxu(uint32_t a, uint32_t b) {
    return a > b ? a : b;
}
uint32_t MathUtils::minu(uint32_t a, uint32_t b) {
    return a < b ? a : b;
}

double MathUtils::clamp(double val, double min, double max) {
    // A NaN val fails the comparison in maxf and comes out as min, provided min is not above max.
    return minf(maxf(val, min), max);
}

// ---- rounding -------------------------------------------------------------------------------

double MathUtils::round(double val, int32_t precision) {
    // precision counts decimals: 1.237 at 2 becomes 124 / 100 = 1.24. A negative one rounds to
    // tens or hundreds.
    const double p = std::pow(10.0, precision);
    return rt::num::round(p * val) / p;
}

int32_t MathUtils::roundToMultiple(double val, int32_t multiple, const rt::Value& options) {
    // With multiple 10, 37 gives 40 and 2 gives 0. When zero is not allowed, both 2 and -2 become
    // 10, since the replacement ignores the sign of val.
    double m = multiple * rt::num::round(val / multiple);
    if (m == 0 && !Utils::getObjectVal(options, "allowZero", true).toBoolean())
        m = multiple;
    return rt::num::toInt32(m);
}

// ---- angles -----------------------------------------------------------------------------------

double MathUtils::angle(double x, double y) {
    // The arguments swap places, as atan2 takes y first: (0, 1) is 90 degrees.
    return radToDegrees(std::atan2(y, x));
}

double MathUtils::angleBetweenPoints(const IsoVec& p1, const IsoVec& p2) {
    const auto delta = IsoVec::subVecs(p2, p1);
    return angle(delta->x, delta->y);
}

double MathUtils::angleJustify(double angle) {
    // Takes one pass per full turn: 800 becomes 80 after two, and -30 becomes 330.
    while (angle > 360)
        angle -= 360;
    while (angle < 0)
        angle += 360;
    return angle;
}

double MathUtils::angleDelta(double a1, double a2) {
    // The signed shorter way round from a2 to a1: for 10 and 350 the raw -340 wraps to 20.
    return wrapOnce(angleJustify(a1) - angleJustify(a2));
}

double MathUtils::angleSum(double a1, double a2) {
    return wrapOnce(angleJustify(a1) + angleJustify(a2));
}

double MathUtils::angleDiff(double a1, double a2) {
    return std::abs(angleDelta(a1, a2));
}

double MathUtils::degreesToRad(double degrees) {
    // The extra 0.01 lets an angle that rounding pushed just past 180 keep its sign instead of
    // jumping to nearly -180.
    while (degrees > 180.01)
        degrees -= 360;
    while (degrees < -180.01)
        degrees += 360;
    return (degrees * kPi) / 180;
}

double MathUtils::radToDegrees(double rad) {
    return (rad * 180) / kPi;
}

std::shared_ptr<IsoVec> MathUtils::radialVec(double angle, double r) {
    const double a = degreesToRad(angle);
    return std::make_shared<IsoVec>(std::cos(a) * r, std::sin(a) * r, 0);
}

IsoVec& MathUtils::nRadialVec(IsoVec& dest, double angle, double r) {
    const double a = degreesToRad(angle);
    dest.x = std::cos(a) * r;
    dest.y = std::sin(a) * r;
    return dest;
}

// ---- points, rectangles, lines, polygons ---------------------------------------------------------

bool MathUtils::isPointInRectScalar(double pointX, double pointY, double rectX, double rectY,
                                    double rectWidth, double rectHeight) {
    // Sorting the edges makes negative sizes work: x 10 with width -4 covers 6 to 10.
    // isPointInRect relies on this when corner 2 lies left of or above corner 0.
    const double left = minf(rectX, rectX + rectWidth);
    const double right = maxf(rectX, rectX + rectWidth);
    const double top = minf(rectY, rectY + rectHeight);
    const double bottom = maxf(rectY, rectY + rectHeight);
    return pointX >= left && pointX <= right && pointY >= top && pointY <= bottom;
}

bool MathUtils::isPointInRect(const IsoVec& point, const std::vector<std::shared_ptr<IsoVec>>& rect) {
    // at() throws when there are fewer than three corners. The box is parallel to the axes, so for
    // a tilted rectangle it is not the rectangle's own area.
    const IsoVec& a = *rect.at(0);
    const IsoVec& c = *rect.at(2);
    return isPointInRectScalar(point.x, point.y, a.x, a.y, c.x - a.x, c.y - a.y);
}

std::vector<std::shared_ptr<IsoVec>> MathUtils::createRectByTwoPoints(const IsoVec& pt1, const IsoVec& pt2,
                                                                      double endPointRadius) {
    // The corners lie on the diagonals relative to the segment's direction, so the margin on each
    // side is endPointRadius / sqrt(2). From (0, 0) to (10, 0) with radius sqrt(2) they are (-1,
    // -1), (11, -1), (11, 1) and (-1, 1), up to rounding.
    const double theta = angleBetweenPoints(pt1, pt2);
    return {
        IsoVec::addVecs(pt1, *radialVec(angleSum(225, theta), endPointRadius)),
        IsoVec::addVecs(pt2, *radialVec(angleSum(315, theta), endPointRadius)),
        IsoVec::addVecs(pt2, *radialVec(angleSum(45, theta), endPointRadius)),
        IsoVec::addVecs(pt1, *radialVec(angleSum(135, theta), endPointRadius)),
    };
}

rt::Point MathUtils::centerOfPolygon(const std::vector<rt::Point>& polyPoints) {
    double sumX = 0;
    double sumY = 0;
    for (const rt::Point& point : polyPoints) {
        sumX += point.x;
        sumY += point.y;
    }
    // This averages the corners, not the area, so extra points along one side pull the result
    // toward it.
    const double count = static_cast<double>(polyPoints.size());
    return rt::Point(sumX / count, sumY / count);
}

std::optional<rt::Point> MathUtils::lineLineIntersectionPoint(const rt::Point& aOne, const rt::Point& bOne,
                                                              const rt::Point& aTwo, const rt::Point& bTwo) {
    const rt::Point& a = aOne;
    const rt::Point& b = bOne;
    const rt::Point& e = aTwo;
    const rt::Point& f = bTwo;
    // Each line is written as a * x + b * y + c = 0. The denominator is 0 for parallel lines, for
    // overlapping ones and for a segment of no length, so these report no crossing.
    const double a1 = b.y - a.y;
    const double b1 = a.x - b.x;
    const double c1 = a.y * b.x - b.y * a.x;
    const double a2 = f.y - e.y;
    const double b2 = e.x - f.x;
    const double c2 = e.y * f.x - f.y * e.x;
    const double denominator = a1 * b2 - a2 * b1;
    if (denominator == 0)
        return std::nullopt;
    // For (0, 0)–(4, 4) and (0, 4)–(4, 0) the denominator is -32 and both numerators are -64,
    // which gives (2, 2).
    const rt::Point p((b1 * c2 - c1 * b2) / denominator, (c1 * a2 - a1 * c2) / denominator);
    const auto distanceSquared = [](const rt::Point& u, const rt::Point& v) {
        return (u.x - v.x) * (u.x - v.x) + (u.y - v.y) * (u.y - v.y);
    };
    const double lengthOne = distanceSquared(a, b);
    const double lengthTwo = distanceSquared(e, f);
    // p is already on both lines, so it lies within a segment when it is no farther from either
    // end than the segment is long. Squared distances compare the same way without a root.
    if (distanceSquared(p, b) > lengthOne || distanceSquared(p, a) > lengthOne ||
        distanceSquared(p, f) > lengthTwo || distanceSquared(p, e) > lengthTwo)
        return std::nullopt;
    return p;
}

std::vector<rt::Point> MathUtils::linePolyIntersectionPoints(const rt::Point& a, const rt::Point& b,
                                                             const std::vector<rt::Point>& polyPoints) {
    std::vector<rt::Point> crossings;
    const size_t n = polyPoints.size();
    for (size_t i = 1; i <= n; ++i) {
        const rt::Point& edgeStart = polyPoints[i - 1];
        // The last pass wraps to point 0 to close the polygon. A segment through a shared corner
        // can be listed twice, once for each edge.
        const rt::Point& edgeEnd = polyPoints[i == n ? 0 : i];
        if (auto crossing = lineLineIntersectionPoint(a, b, edgeStart, edgeEnd))
            crossings.push_back(*crossing);
    }
    return crossings;
}

// ---- bits and random draws --------------------------------------------------------------------------

int32_t MathUtils::countOnes(uint32_t val) {
    return std::popcount(val);
}

int32_t MathUtils::pickRandomIndex(uint32_t value) {
    const int32_t k = countOnes(value);
    // n is how many set bits to pass over. For value 22 (bits 1, 2 and 4) k is 3; n = 1 skips bit
    // 1 and returns 2. This needs random() below 1, or n would reach k and the loop would find
    // nothing.
    int32_t n = rt::num::toInt32(std::floor(k * random()));
    for (int32_t bit = 0; bit < 32; ++bit) {
        if (((value >> bit) & 1u) == 0)
            continue;
        if (n == 0)
            return bit;
        --n;
    }
    return -1;
}

double MathUtils::randInRange(double min, double max, bool intFormat) {
    if (intFormat)
        return randInRangeInt(rt::num::toInt32(min), rt::num::toInt32(max));
    // When max is below min, the width becomes 0 and the result is min.
    const double hi = maxf(min, max);
    return min + (hi - min) * random();
}

int32_t MathUtils::randInRangeInt(int32_t min, int32_t max) {
    if (max < min)
        return rt::num::toInt32(randInRange(max, min, false));
    // In doubles: a range as wide as the whole int range must not wrap.
    const double count = double(max) - double(min) + 1;
    // Flooring before min is added keeps the draws even for negative ranges too, where truncating
    // the sum would favour 0. For 1 to 6, a draw of 0.99 gives 1 + 5 = 6.
    return rt::num::toInt32(double(min) + std::floor(count * random()));
}

double MathUtils::randInRange2(double min, double max, bool intFormat) {
    const double v = randInRange(min, max, intFormat);
    // A second draw picks the sign, after the one for the size; a test source must supply them in
    // that order.
    return random() >= 0.5 ? -v : v;
}

double MathUtils::random() {
    if (const RandomSource& source = randomSource())
        return source();
    return defaultRandom();
}

MathUtils::RandomSource MathUtils::setRandomSource(RandomSource source) {
    // A moved-from function has no specified content, so the new source is assigned straight
    // after. If the default was active, the returned source is empty, and passing it back later
    // restores the default.
    RandomSource previous = std::move(randomSource());
    randomSource() = std::move(source);
    return previous;
}

} // namespace engine
