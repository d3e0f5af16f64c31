#pragma once

#include "rt/geom/Point.h"
#include "rt/lang/Value.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace engine {

class IsoVec;

// Numeric toolbox: easing curves, tolerant comparison, angles in degrees on
// the playfield's plane, point and line tests, rounding, clamping, bit
// counting and unseeded random draws. Reproducible draws use Rand instead.
class MathUtils {
public:
    MathUtils() = delete;

    // Shared; callers must not change it.
    static inline const rt::Point kZeroPoint{};

    // ---- easing: t elapsed, d duration, b start, c total change -------------------
    static double easeInLinear(double t, double d, double b, double c);
    static double easeOutQuadratic(double t, double d, double b, double c);
    static double easeOutQuintic(double t, double d, double b, double c);
    static double easeInExpo(double t, double d, double b, double c);
    static double easeOutExpo(double t, double d, double b, double c);
    static double easeInOutExpo(double t, double d, double b, double c);

    // ---- comparison, sign, logarithm ----------------------------------------------
    // Within 0.001.
    static bool floatEqual(double a0, double a1);
    // -1, 1, or 0 (also for NaN).
    static int32_t sign(double value);
    static double logx(double n, double base = 10);

    // ---- minimum, maximum, clamping -------------------------------------------------
    // The first argument wins only on a strict comparison, so a NaN gives `b`.
    static double maxf(double a, double b);
    static double minf(double a, double b);
    static int32_t maxi(int32_t a, int32_t b);
    static int32_t mini(int32_t a, int32_t b);
    static uint32_t maxu(uint32_t a, uint32_t b);
    static uint32_t minu(uint32_t a, uint32_t b);
    // When min > max the result is max.
    static double clamp(double val, double min, double max);

    // ---- rounding (halves toward +infinity) ------------------------------------------
    static double round(double val, int32_t precision = 0);
    // The nearest multiple; 0 becomes `multiple` when the option "allowZero" is false.
    static int32_t roundToMultiple(double val, int32_t multiple, const rt::Value& options = rt::Value());

    // ---- angles in degrees ------------------------------------------------------------
    // atan2 in degrees, -180..180.
    static double angle(double x, double y);
    static double angleBetweenPoints(const IsoVec& p1, const IsoVec& p2);
    // Into 0..360 (360 stays 360).
    static double angleJustify(double angle);
    static double angleDelta(double a1, double a2);
    static double angleSum(double a1, double a2);
    static double angleDiff(double a1, double a2);
    // Folded into about -180..180 first.
    static double degreesToRad(double degrees);
    static double radToDegrees(double rad);
    static std::shared_ptr<IsoVec> radialVec(double angle, double r);
    // Sets x and y of `dest` as radialVec does; z is untouched.
    static IsoVec& nRadialVec(IsoVec& dest, double angle, double r);

    // ---- points, rectangles, lines, polygons --------------------------------------------
    // Edges included; negative sizes work.
    static bool isPointInRectScalar(double pointX, double pointY, double rectX, double rectY,
                                    double rectWidth, double rectHeight);
    // The box spanned by corners 0 and 2 of `rect`.
    static bool isPointInRect(const IsoVec& point, const std::vector<std::shared_ptr<IsoVec>>& rect);
    // The rectangle around the segment, `endPointRadius` diagonally beyond both ends.
    static std::vector<std::shared_ptr<IsoVec>> createRectByTwoPoints(const IsoVec& pt1, const IsoVec& pt2,
                                                                      double endPointRadius);

    // The mean of the x values and of the y values; (NaN, NaN) for no points.
    static rt::Point centerOfPolygon(const std::vector<rt::Point>& polyPoints);
    // Where segment aOne–bOne crosses segment aTwo–bTwo (end points count);
    // nothing for parallel segments or lines that cross outside them.
    static std::optional<rt::Point> lineLineIntersectionPoint(const rt::Point& aOne, const rt::Point& bOne,
                                                              const rt::Point& aTwo, const rt::Point& bTwo);
    // The crossings of segment a–b with each polygon edge, the closing edge last.
    static std::vector<rt::Point> linePolyIntersectionPoints(const rt::Point& a, const rt::Point& b,
                                                             const std::vector<rt::Point>& polyPoints);

    // ---- bits and unseeded random draws ---------------------------------------------------
    static int32_t countOnes(uint32_t val);
    // The number of one set bit chosen at random; -1 for 0.
    static int32_t pickRandomIndex(uint32_t value);
    static double randInRange(double min, double max, bool intFormat = false);
    // Both ends included.
    static int32_t randInRangeInt(int32_t min, int32_t max);
    // randInRange with a random sign.
    static double randInRange2(double min, double max, bool intFormat = false);

    // The runtime's unseeded uniform source in [0, 1). Tests install their own
    // source; null restores the default. Returns the source it replaces.
    using RandomSource = std::function<double()>;
    static double random();
    static RandomSource setRandomSource(RandomSource source);
};

} // namespace engine
