/*
 * Pins the numeric helpers at the places where they are easiest to break: NaN, wrapped angles,
 * halves, curve ends, touching segments and empty input. Most checks are plain calls with fixed
 * results. Random draws are made repeatable by swapping the shared random source for a scripted
 * one, which is put back when the script object goes out of scope.
 */
#include "engine/iso/IsoVec.h"
#include "engine/util/MathUtils.h"
#include "rt/lang/Object.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

using engine::IsoVec;
using engine::MathUtils;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Installs a fixed sequence as the unseeded random source for one test.
class ScriptedRandom {
public:
    explicit ScriptedRandom(std::vector<double> values) : m_Values(std::move(values)) {
        // The installed function holds this object's address, so the object must stay in place
        // while it is active. Values repeat from the start once used up, and the list must not be
        // empty because its size is the divisor.
        m_Previous = MathUtils::setRandomSource([this] { return m_Values[m_Next++ % m_Values.size()]; });
    }
    ~ScriptedRandom() { MathUtils::setRandomSource(std::move(m_Previous)); }

private:
    std::vector<double> m_Values;
    size_t m_Next = 0;
    MathUtils::RandomSource m_Previous;
};

TEST(MathUtils, ComparisonAndMinMax) {
    EXPECT_TRUE(MathUtils::floatEqual(1, 1.001));
    EXPECT_FALSE(MathUtils::floatEqual(1, 1.0011));
    EXPECT_EQ(MathUtils::sign(-3), -1);
    EXPECT_EQ(MathUtils::sign(kNaN), 0);
    // A comparison with NaN is false, and the second argument is then returned: maxf(NaN, 2) gives
    // 2, but minf(2, NaN) gives NaN.
    EXPECT_TRUE(std::isnan(MathUtils::maxf(kNaN, kNaN)));
    EXPECT_EQ(MathUtils::maxf(kNaN, 2), 2);
    EXPECT_TRUE(std::isnan(MathUtils::minf(2, kNaN)));
    // With the limits crossed the upper one wins: 5 is raised to 10, then cut to 0.
    EXPECT_EQ(MathUtils::clamp(5, 10, 0), 0);
    EXPECT_DOUBLE_EQ(MathUtils::logx(1000), 3);
}

TEST(MathUtils, AnglesInDegrees) {
    struct Case {
        double actual;
        double expected;
    };
    // A full turn stays 360 and does not become 0. The delta is the first angle minus the second,
    // taken the short way round: 10 - 350 = -340, plus 360 gives 20.
    const Case cases[] = {
        {MathUtils::angleJustify(720), 360},   {MathUtils::angleJustify(-30), 330},
        {MathUtils::angleJustify(360), 360},   {MathUtils::angleDelta(10, 350), 20},
        {MathUtils::angleDelta(350, 10), -20}, {MathUtils::angleSum(300, 300), 240},
        {MathUtils::angleDiff(350, 10), 20},   {MathUtils::angle(0, 1), 90},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(c.actual, c.expected);
    // An angle barely above 180 keeps its value, while 190 wraps to -170.
    EXPECT_DOUBLE_EQ(MathUtils::degreesToRad(180.005), 180.005 * 3.141592653589793 / 180);
    EXPECT_DOUBLE_EQ(MathUtils::degreesToRad(190), -170 * 3.141592653589793 / 180);
}

TEST(MathUtils, RoundsHalvesUp) {
    // 1.005 has no exact binary form and times 100 falls just below 100.5, so it rounds down to 1.
    // Halves go towards positive infinity, hence -2.5 gives -2.
    EXPECT_EQ(MathUtils::round(1.005, 2), 1);
    EXPECT_EQ(MathUtils::round(-2.5), -2);
    EXPECT_EQ(MathUtils::round(2.5), 3);
    EXPECT_DOUBLE_EQ(MathUtils::round(1 / 3.0, 2), 0.33);
    EXPECT_EQ(MathUtils::roundToMultiple(7, 5), 5);
    EXPECT_EQ(MathUtils::roundToMultiple(2, 5), 0);
    auto options = rt::Object::create();
    options->set("allowZero", false);
    // 2 / 5 rounds to zero multiples; with allowZero off the result is one multiple, 5.
    EXPECT_EQ(MathUtils::roundToMultiple(2, 5, rt::Value(options)), 5);
    EXPECT_EQ(MathUtils::roundToMultiple(7, 0), 0);
}

TEST(MathUtils, EasingEnds) {
    EXPECT_EQ(MathUtils::easeInLinear(5, 10, 0, 100), 50);
    EXPECT_EQ(MathUtils::easeOutQuadratic(10, 10, 0, 100), 100);
    EXPECT_EQ(MathUtils::easeOutQuintic(10, 10, 0, 100), 100);
    // The arguments are time, duration, start and change, so the end value is 5 + 100 = 105. An
    // exponential never reaches zero by itself, which is why the ends are compared exactly.
    EXPECT_EQ(MathUtils::easeInExpo(0, 10, 5, 100), 5);
    EXPECT_EQ(MathUtils::easeOutExpo(10, 10, 5, 100), 105);
    EXPECT_EQ(MathUtils::easeInOutExpo(0, 10, 5, 100), 5);
    EXPECT_EQ(MathUtils::easeInOutExpo(10, 10, 5, 100), 105);
    EXPECT_DOUBLE_EQ(MathUtils::easeInOutExpo(5, 10, 0, 100), 50);
}

TEST(MathUtils, LineIntersections) {
    const auto crossing = MathUtils::lineLineIntersectionPoint({0, 0}, {2, 2}, {0, 2}, {2, 0});
    ASSERT_TRUE(crossing.has_value());
    EXPECT_EQ(*crossing, rt::Point(1, 1));
    EXPECT_FALSE(MathUtils::lineLineIntersectionPoint({0, 0}, {1, 1}, {2, 0}, {3, 1}).has_value());
    // The infinite lines would meet at (2, 0), but the first segment stops at (1, 0).
    EXPECT_FALSE(MathUtils::lineLineIntersectionPoint({0, 0}, {1, 0}, {2, -1}, {2, 1}).has_value());
    // An end point counts.
    EXPECT_TRUE(MathUtils::lineLineIntersectionPoint({0, 0}, {2, 0}, {2, -1}, {2, 1}).has_value());

    const std::vector<rt::Point> square = {{0, 0}, {2, 0}, {2, 2}, {0, 2}};
    // Hits come in the order of the polygon's edges, not by distance along the line: the right
    // edge gives (2, 1) first, and the implied closing edge from (0, 2) to (0, 0) gives (0, 1)
    // last.
    const auto points = MathUtils::linePolyIntersectionPoints({-1, 1}, {3, 1}, square);
    ASSERT_EQ(points.size(), 2u);
    EXPECT_EQ(points[0], rt::Point(2, 1));
    EXPECT_EQ(points[1], rt::Point(0, 1));
    EXPECT_TRUE(MathUtils::linePolyIntersectionPoints({-1, 1}, {3, 1}, {}).empty());
    EXPECT_EQ(MathUtils::centerOfPolygon(square), rt::Point(1, 1));
    EXPECT_TRUE(std::isnan(MathUtils::centerOfPolygon({}).x));
}

TEST(MathUtils, RectanglesAroundSegments) {
    EXPECT_TRUE(MathUtils::isPointInRectScalar(1, 1, 2, 2, -2, -2));
    EXPECT_TRUE(MathUtils::isPointInRectScalar(2, 2, 0, 0, 2, 2));
    EXPECT_FALSE(MathUtils::isPointInRectScalar(2.1, 1, 0, 0, 2, 2));
    // The corners lie diagonally off the ends at distance 1, so x reaches sqrt(0.5), about 0.707,
    // past each end.
    const auto rect = MathUtils::createRectByTwoPoints(IsoVec(0, 0, 0), IsoVec(4, 0, 0), 1);
    ASSERT_EQ(rect.size(), 4u);
    EXPECT_NEAR(rect[0]->x, -std::sqrt(0.5), 1e-9);
    EXPECT_NEAR(rect[2]->x, 4 + std::sqrt(0.5), 1e-9);
    EXPECT_TRUE(MathUtils::isPointInRect(IsoVec(2, 0.5, 0), rect));
    EXPECT_FALSE(MathUtils::isPointInRect(IsoVec(2, 1, 0), rect));
    IsoVec dest(9, 9, 7);
    // Only x and y are overwritten, with 2 * cos 90° and 2 * sin 90°; z keeps its 7.
    MathUtils::nRadialVec(dest, 90, 2);
    EXPECT_NEAR(dest.x, 0, 1e-12);
    EXPECT_DOUBLE_EQ(dest.y, 2);
    EXPECT_EQ(dest.z, 7);
}

TEST(MathUtils, BitsAndRandomDraws) {
    EXPECT_EQ(MathUtils::countOnes(0xFFFFFFFFu), 32);
    EXPECT_EQ(MathUtils::countOnes(0x80000000u), 1);
    // With a single bit set the choice is forced, so no scripted source is needed yet.
    EXPECT_EQ(MathUtils::pickRandomIndex(0x80000000u), 31);
    EXPECT_EQ(MathUtils::pickRandomIndex(0), -1);
    EXPECT_EQ(MathUtils::randInRange(5, 3), 5);
    EXPECT_EQ(MathUtils::randInRangeInt(2, 2), 2);

    // The order of the calls below matters, as each takes the next values: 0.99 * 6 is 5.94, cut
    // to 5 and added to 1 for 6, then 0.0 gives 1.
    ScriptedRandom random({0.99, 0.0, 0.5, 0.6});
    EXPECT_EQ(MathUtils::randInRangeInt(1, 6), 6);
    EXPECT_EQ(MathUtils::randInRangeInt(1, 6), 1);
    // With 0.5 for the value and 0.6 for the sign: negative.
    EXPECT_EQ(MathUtils::randInRange2(0, 10), -5);
}

} // namespace
