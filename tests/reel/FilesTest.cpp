/*
 * Checks by table how Files splits file names and how AtlasMold reads a scale factor from one.
 * Each row pairs an input with its expected results, and the input is printed when a check fails.
 */
#include "reel/mold/Files.h"
#include "reel/mold/AtlasMold.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using reel::mold::AtlasMold;
using reel::mold::Files;

TEST(Files, SplitsNamesAtTheLastSeparatorAndDot) {
    struct Case {
        std::string name;
        std::string dotSuffix;
        std::string withoutDotSuffix;
        std::string withoutPath;
    };
    // The suffix is lower-cased and ends before a "?", so "A.PNG?x" gives "png". Only the last dot
    // counts: "a.b.Json" keeps "a.b". Without a dot the suffix is empty and the name stays whole.
    const std::vector<Case> cases = {
        {"A.PNG?x", "png", "A", "A.PNG?x"},
        {"dir/sub/atlas@2x.atf", "atf", "dir/sub/atlas@2x", "atlas@2x.atf"},
        {"a.b.Json", "json", "a.b", "a.b.Json"},
        {"noSuffix", "", "noSuffix", "noSuffix"},
        {"x/y.", "", "x/y", "y."},
        {"file.?v=1", "?v=1", "file", "file.?v=1"}, // a "?" right after the dot is kept
        {"dir/", "", "dir/", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Files::getDotSuffix(c.name), c.dotSuffix) << c.name;
        EXPECT_EQ(Files::stripDotSuffix(c.name), c.withoutDotSuffix) << c.name;
        EXPECT_EQ(Files::stripPath(c.name), c.withoutPath) << c.name;
    }
    EXPECT_EQ(Files::stripPathAndDotSuffix("dir/sub/atlas@2x.atf"), "atlas@2x");
    EXPECT_EQ(Files::stripPath("C:\\art\\a.png", "\\"), "a.png");
}

TEST(AtlasMold, ReadsTheScaleFactorFromTheStem) {
    struct Case {
        std::string file;
        int32_t scaleFactor;
    };
    const std::vector<Case> cases = {
        {"dir/a@4x.atf", 4}, {"a@x", 1},        {"atlas0@2x.png", 2}, {"atlas0@2x", 2}, {"atlas0.png", 1},
        {"a@12x.png", 12},   {"a@2x.b.png", 1}, {"a@2xx.png", 1},     {"@3x", 3},       {"a2x.png", 1},
        {"a@2X.png", 1},     {"2x@/a@8x", 8},   {"a@@5x", 5},         {"", 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(AtlasMold::extractScaleFactor(c.file), c.scaleFactor) << c.file;
        // The member has to agree with the static function for the same name.
        AtlasMold atlas;
        atlas.m_File = c.file;
        EXPECT_EQ(atlas.scaleFactor(), c.scaleFactor) << c.file;
    }
    EXPECT_EQ(AtlasMold::scaleFactorSuffix(1), "");
    EXPECT_EQ(AtlasMold::scaleFactorSuffix(2), "@2x");
    EXPECT_EQ(AtlasMold::extractScaleFactor("a" + AtlasMold::scaleFactorSuffix(3) + ".png"), 3);
}
