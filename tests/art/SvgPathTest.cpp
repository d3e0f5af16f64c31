/*
 * Feeds SVG path strings to SvgPath::parse and checks the resulting commands, then draws them into
 * a Shape's Graphics and compares the bounds. Relative, shorthand and arc forms are all reduced to
 * moves, lines, quadratic and cubic curves, so the expectations are written as strings of four
 * letters. Malformed input is expected to keep the commands before the fault and report an error,
 * and drawing such a string directly must log it once.
 */
#include "art/SvgPath.h"

#include "rt/app/Log.h"
#include "rt/display/Graphics.h"
#include "rt/display/Shape.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using art::SvgPath;
using Type = SvgPath::Command::Type;

// Each command's type is used as an index into "MLQC", so this depends on the numeric order of the
// enum: reordering its values changes every expected string.
std::string svgPathTypes(const std::vector<SvgPath::Command>& commands) {
    std::string types;
    for (const SvgPath::Command& command : commands)
        types += "MLQC"[static_cast<int>(command.type)];
    return types;
}

TEST(SvgPath, PathDataBecomesCommandsWithTheirBounds) {
    struct Row {
        const char* path;
        const char* types;
        double x, y, width, height;
    };
    // H, V and Z count as plain lines, and extra coordinate pairs repeat the command: "l10 0 10
    // 10" from (5, 5) goes to (15, 5) and (25, 15), a 20 by 10 box. For T, the control point (5,
    // 10) is mirrored about (10, 0) to (15, -10), which takes the curve up to y = -5. Each half
    // circle becomes two cubics, and a zero radius turns the arc into a line.
    const Row rows[] = {
        {"M0 0 L10 0 L10 5 Z", "MLLL", 0, 0, 10, 5},
        {"M10,10 h20 v10 h-20 z", "MLLLL", 10, 10, 20, 10},
        {"m5 5 l10 0 10 10", "MLL", 5, 5, 20, 10},
        {"M0 0 H40 V30 H0 V0", "MLLLL", 0, 0, 40, 30},
        {"M0-5L10-5", "ML", 0, -5, 10, 0},
        {"M.5.5L1.5.5", "ML", 0.5, 0.5, 1, 0},
        {"M0 0 C0 0 10 10 10 10 S20 10 20 0", "MCC", 0, 0, 20, 10},
        {"M0 0 Q5 10 10 0 T20 0", "MQQ", 0, -5, 20, 10},
        {"M0 0 q5 10 10 0 t10 0", "MQQ", 0, -5, 20, 10},
        // Two half circles of radius 10 about (10, 0).
        {"M0 0 A10 10 0 0 1 20 0 A10 10 0 0 1 0 0", "MCCCC", 0, -10, 20, 20},
        // Flags without separators; a radius too small grows to fit.
        {"M0 0 a1 1 0 1020 0", "MCC", 0, 0, 20, 10},
        {"M0 0 A0 5 0 0 1 10 0", "ML", 0, 0, 10, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.path);
        const SvgPath::Result result = SvgPath::parse(row.path);
        EXPECT_TRUE(result.ok()) << result.error;
        EXPECT_EQ(svgPathTypes(result.commands), row.types);
        auto shape = rt::Shape::create();
        shape->graphics().lineStyle(0, 0);
        SvgPath::draw(result.commands, shape->graphics());
        const auto bounds = shape->graphics().bounds(false);
        ASSERT_TRUE(bounds);
        // The tolerance leaves room for arcs, which cubic curves only approximate.
        EXPECT_NEAR(bounds->x, row.x, 0.05);
        EXPECT_NEAR(bounds->y, row.y, 0.05);
        EXPECT_NEAR(bounds->width, row.width, 0.05);
        EXPECT_NEAR(bounds->height, row.height, 0.05);
    }
}

TEST(SvgPath, SmoothCurvesReflectThePreviousControlPoint) {
    const SvgPath::Result cubic = SvgPath::parse("M0 0 C0 10 10 10 10 0 S20 -10 20 0");
    ASSERT_EQ(cubic.commands.size(), 3u);
    // The previous curve's second control point (10, 10) mirrored about its end (10, 0) gives (10,
    // -10).
    EXPECT_DOUBLE_EQ(cubic.commands[2].x1, 10);
    EXPECT_DOUBLE_EQ(cubic.commands[2].y1, -10);
    // Without a curve before it, the first control point is the current point.
    const SvgPath::Result alone = SvgPath::parse("M3 4 S20 -10 20 0");
    EXPECT_DOUBLE_EQ(alone.commands[1].x1, 3);
    EXPECT_DOUBLE_EQ(alone.commands[1].y1, 4);
}

TEST(SvgPath, ABadNumberEndsThePathWithOneLogLine) {
    const SvgPath::Result bad = SvgPath::parse("M0 0 L10 0 L10 x L0 10");
    EXPECT_FALSE(bad.ok());
    // The third command fails at "x" and is dropped whole; the valid "L0 10" after it is not
    // picked up again.
    EXPECT_EQ(svgPathTypes(bad.commands), "ML");
    // Each string breaks a different rule: no opening move, an unknown letter, a number after Z,
    // an arc flag other than 0 or 1, a number too large for a double, and numbers with no command.
    for (const char* faulty : {"L0 0", "M0 0 K5 5", "M0 0 Z 5", "M0 0 A5 5 0 2 0 10 10", "M1e999 0", "5 5"}) {
        const SvgPath::Result result = SvgPath::parse(faulty);
        EXPECT_FALSE(result.ok()) << faulty;
    }

    std::vector<std::string> lines;
    rt::Log::reset();
    rt::Log::setConsoleOutput(false);
    rt::Log::setSink([&lines](rt::LogLevel, std::string_view channel, std::string_view message) {
        lines.push_back(std::string(channel) + ": " + std::string(message));
    });
    auto shape = rt::Shape::create();
    shape->graphics().lineStyle(0, 0);
    SvgPath::draw("M0 0 L10 0 L10 x L0 10", shape->graphics());
    // The sink holds a reference to the local lines, so the log is reset before an assertion can
    // leave the function.
    rt::Log::reset();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("SvgPath"), std::string::npos);
    const auto bounds = shape->graphics().bounds(false);
    ASSERT_TRUE(bounds);
    EXPECT_DOUBLE_EQ(bounds->width, 10);
    // Had "L0 10" been drawn, the height would be 10.
    EXPECT_DOUBLE_EQ(bounds->height, 0);
}

} // namespace
