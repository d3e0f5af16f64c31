// objects_probe against values worked out apart from the code, from the
// written rules: tint texts (two decimals, halves up), depth keys
// (int(adj + 10 screen y + 500 push + 1000 z) at the zoom-1 tile height of
// 58) and rectangle cells at the four rotations; display-model scales of
// target sizes (target over source per axis; aspect fit the smaller
// magnitude, aspect fill the larger, each axis keeping its sign) and ATF
// header sizes (2 to the power of the size bytes at 7/8, or 13/14 in the
// newer header).

#include "objects_probe/ObjectsProbe.h"

#include "rt/image/BitmapData.h"
#include "rt/image/ImageDecoder.h"
#include "support/TempDir.h"
#include "support/TestData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <utility>
#include <string>
#include <vector>

namespace {

// What one run leaves behind. The status is 0 for success, 1 for a file that is refused and 2 for
// a usage error. A refused file is reported in output, a usage error in errors.
struct ObjectsProbeRun {
    int status = 0;
    std::string output;
    std::string errors;
};

// Runs the probe inside the test process. The screenshot test cannot use this and starts the
// executable instead.
ObjectsProbeRun objectsProbeRun(const std::vector<std::string>& arguments) {
    std::ostringstream output;
    std::ostringstream errors;
    ObjectsProbeRun run;
    run.status = objectsprobe::ObjectsProbe::run(arguments, output, errors);
    run.output = output.str();
    run.errors = errors.str();
    return run;
}

} // namespace

TEST(ObjectsProbeTest, AgreesWithPinnedValues) {
    struct Case {
        std::vector<std::string> arguments;
        const char* expected;
    };
    // Tint 1.005 prints as 1 because the nearest double lies just below it, and -0.125 rounds up
    // to -0.12. Depth takes x, y, z, push and adj: for 2, 3, 1, 1, 0 the screen y is 5 * 29 - 58 =
    // 87, so 870 + 500 + 1000 = 2370. Fractions of x and y are cut towards zero: 2.5 and 3.4 count
    // as 2 and 3, giving 1160 + 500 + 7 = 1667. The last number of model-size picks the mode: 2
    // fits, 3 fills, 0 and 1 scale each axis by itself.
    const std::vector<Case> cases = {
        {{"tint", "0.333", "0.6667", "1"}, "0.33 0.67 1\n"},
        {{"tint", "0.125", "0.5", "2"}, "0.13 0.5 2\n"},
        {{"tint", "0.005", "1.005", "-0.125"}, "0.01 1 -0.12\n"},
        {{"tint", "1", "1", "1"}, "1 1 1\n"},
        {{"tint", "0.8", "0.9", "1.25"}, "0.8 0.9 1.25\n"},
        {{"depth", "2", "3", "1", "1", "0"}, "2370\n"},
        {{"depth", "2.5", "3.4", "0.5", "0", "7"}, "1667\n"},
        {{"depth", "-1.5", "-2.5", "0", "-2", "3"}, "-1867\n"},
        {{"depth", "0", "0", "-0.0015", "0", "0"}, "-1\n"},
        {{"depth", "10", "-4", "2", "3", "-9"}, "4071\n"},
        {{"rect", "3", "2", "10", "5", "0"}, "10,5,0\n10,4,0\n9,5,0\n9,4,0\n8,5,0\n8,4,0\n"},
        {{"rect", "3", "2", "10", "5", "1"}, "10,5,0\n9,5,0\n10,6,0\n9,6,0\n10,7,0\n9,7,0\n"},
        {{"rect", "3", "2", "10", "5", "2"}, "10,5,0\n10,6,0\n11,5,0\n11,6,0\n12,5,0\n12,6,0\n"},
        {{"rect", "3", "2", "10", "5", "3"}, "10,5,0\n11,5,0\n10,4,0\n11,4,0\n10,3,0\n11,3,0\n"},
        {{"rect", "2", "1", "0", "0", "1"}, "0,0,0\n-6.123233995736766e-17,1,0\n"},
        {{"rect", "2.5", "1", "0", "0", "0"}, "0,0,0\n-1,0,0\n-2,0,0\n"},
        {{"rect", "1", "1", "4", "2", "3"}, "4,2,0\n"},
        {{"model-size", "200", "200", "100", "50", "2"}, "scale 0.25 0.25\n"},
        {{"model-size", "200", "200", "100", "50", "3"}, "scale 0.5 0.5\n"},
        {{"model-size", "200", "200", "100", "50", "1"}, "scale 0.5 0.25\n"},
        {{"model-size", "37", "91", "120", "45", "2"}, "scale 0.4945054945054945 0.4945054945054945\n"},
        {{"model-size", "37", "91", "120", "45", "3"}, "scale 3.2432432432432434 3.2432432432432434\n"},
        {{"model-size", "37", "91", "120", "45", "0"}, "scale 3.2432432432432434 0.4945054945054945\n"},
        {{"model-size", "64", "256", "-32", "128", "2"}, "scale -0.5 0.5\n"},
        {{"model-size", "640", "20", "48", "-30", "3"}, "scale 1.5 -1.5\n"},
    };
    // The text is compared exactly, trigonometric residue included: a rectangle turned at the
    // origin prints -6.123233995736766e-17, while around 10 such a residue is too small to change
    // the double.
    for (const Case& c : cases) {
        const ObjectsProbeRun run = objectsProbeRun(c.arguments);
        EXPECT_EQ(run.status, 0) << c.arguments[0] << " " << c.arguments[1];
        EXPECT_EQ(run.output, c.expected) << c.arguments[0] << " " << c.arguments[1];
    }
}

TEST(ObjectsProbeTest, AtfHeadersAndTheirRefusals) {
    struct Case {
        const char* file;
        int status;
        const char* expected;
    };
    // Both header forms have to give the same size. The refusals tell apart a header that ends
    // early, a size above the 2^12 limit and data that is not ATF at all.
    const std::vector<Case> cases = {
        {"old.atf", 0, "512x256\n"},
        {"new.atf", 0, "512x256\n"},
        {"short.atf", 1, "error: Invalid ATF data: the header ends after 8 bytes\n"},
        {"exponent13.atf", 1, "error: Invalid ATF data: width 2^13 is above 2^12\n"},
        {"not-atf.atf", 1, "error: Invalid ATF data\n"},
    };
    for (const Case& c : cases) {
        const ObjectsProbeRun run =
            objectsProbeRun({"atf", (vex::test::testDataFolder() / "models" / c.file).string()});
        // A refusal is an answer about the file, so it comes with status 1 and not with the 2 of a
        // usage error.
        EXPECT_EQ(run.status, c.status) << c.file;
        EXPECT_EQ(run.output, c.expected) << c.file;
    }
}

TEST(ObjectsProbeTest, UsageErrors) {
    // In turn: nothing at all, a missing number, a word where a number belongs, an unknown
    // command, a screenshot option without a path, and a path without its option.
    for (const std::vector<std::string>& arguments : std::vector<std::vector<std::string>>{
             {}, {"tint", "1", "1"}, {"depth", "1", "2", "3", "4", "x"}, {"spin"}, {"scene", "--screenshot="},
             {"scene", "shot.png"}}) {
        const ObjectsProbeRun run = objectsProbeRun(arguments);
        EXPECT_EQ(run.status, 2);
        EXPECT_NE(run.errors.find("usage: objects_probe"), std::string::npos);
        // A refused command line must not leave half an answer on the output.
        EXPECT_TRUE(run.output.empty());
    }
}

namespace {

// "x,y,z" lines as numbers.
std::vector<std::vector<double>> objectsProbeCells(const std::string& text) {
    // Empty text gives no cells, which the footprint of zero height relies on. A part that is not
    // a number makes stod throw, and the running test then fails.
    std::vector<std::vector<double>> cells;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        std::vector<double> cell;
        std::istringstream parts(line);
        std::string part;
        while (std::getline(parts, part, ','))
            cell.push_back(std::stod(part));
        cells.push_back(cell);
    }
    return cells;
}

} // namespace

// Tile footprints, sort positions and sizes against cells worked out from
// the offsets per rotation ((-i,-j), (+j,+i), (+i,+j), (-j,-i) for cell i of
// the definition's x and j of its y), halves rounding up, floors, ramps and
// walls sorting 4 back plus both |depthPush|, and rotation 3 alone swapping
// the two sizes. Cells at right angles carry tiny trigonometric residues,
// hence the tolerance.
TEST(ObjectsProbeTest, TileGeometryAgreesWithPinnedValues) {
    struct Case {
        std::vector<std::string> arguments;
        const char* expected;
    };
    // The numbers of tile-grid are the two sizes, x, y, z, rotation and scale. Scale 2 turns 3 by
    // 2 into 6 by 4, so 24 cells; edgesOnly keeps 12 of 16. flattenZ trades height for position:
    // 4,4 at z 1 becomes 3,3 at z 0. A single tile snaps to whole numbers unless noRound is given,
    // while the 2 by 2 one at 5.5 keeps its halves either way. tile-sort takes a type, two pushes
    // and the position: type 1 with push -2 at 5,5 gives 5 - 4 - 2 = -1, and type 3 with push -3
    // at 10,10 gives 7, without the 4.
    const std::vector<Case> cases = {
        {{"tile-grid", "3", "2", "10", "10", "0", "0", "1"}, "10,10,0 10,9,0 9,10,0 9,9,0 8,10,0 8,9,0"},
        {{"tile-grid", "3", "2", "10", "10", "0", "1", "1"}, "10,10,0 11,10,0 10,11,0 11,11,0 10,12,0 11,12,0"},
        {{"tile-grid", "3", "2", "10", "10", "0", "2", "1"}, "10,10,0 10,11,0 11,10,0 11,11,0 12,10,0 12,11,0"},
        {{"tile-grid", "3", "2", "10", "10", "0", "3", "1"}, "10,10,0 9,10,0 10,9,0 9,9,0 10,8,0 9,8,0"},
        {{"tile-grid", "3", "2", "0", "0", "0", "0", "2"},
         "0,0,0 0,-1,0 0,-2,0 0,-3,0 -1,0,0 -1,-1,0 -1,-2,0 -1,-3,0 -2,0,0 -2,-1,0 -2,-2,0 -2,-3,0 -3,0,0 "
         "-3,-1,0 -3,-2,0 -3,-3,0 -4,0,0 -4,-1,0 -4,-2,0 -4,-3,0 -5,0,0 -5,-1,0 -5,-2,0 -5,-3,0"},
        {{"tile-grid", "3", "2", "0", "0", "0", "3", "2"},
         "0,0,0 -1,0,0 -2,0,0 -3,0,0 0,-1,0 -1,-1,0 -2,-1,0 -3,-1,0 0,-2,0 -1,-2,0 -2,-2,0 -3,-2,0 0,-3,0 "
         "-1,-3,0 -2,-3,0 -3,-3,0 0,-4,0 -1,-4,0 -2,-4,0 -3,-4,0 0,-5,0 -1,-5,0 -2,-5,0 -3,-5,0"},
        {{"tile-grid", "4", "4", "0", "0", "0", "0", "1", "edgesOnly"},
         "0,0,0 0,-1,0 0,-2,0 0,-3,0 -1,0,0 -1,-3,0 -2,0,0 -2,-3,0 -3,0,0 -3,-1,0 -3,-2,0 -3,-3,0"},
        {{"tile-grid", "1", "1", "4", "4", "1", "0", "1", "flattenZ"}, "3,3,0"},
        {{"tile-grid", "2", "1", "4", "4", "1", "0", "1", "flattenZ"}, "3,3,0 2,3,0"},
        {{"tile-grid", "1", "1", "3.4", "7.6", "0", "0", "1"}, "3,8,0"},
        {{"tile-grid", "1", "1", "3.4", "7.6", "0", "0", "1", "noRound"}, "3.4,7.6,0"},
        {{"tile-grid", "1", "1", "2.5", "-2.5", "0", "0", "1"}, "3,-2,0"},
        {{"tile-grid", "2", "2", "5.5", "5.5", "0", "0", "1"}, "5.5,5.5,0 5.5,4.5,0 4.5,5.5,0 4.5,4.5,0"},
        {{"tile-grid", "2", "2", "5.5", "5.5", "0", "0", "1", "noRound"}, "5.5,5.5,0 5.5,4.5,0 4.5,5.5,0 4.5,4.5,0"},
        {{"tile-grid", "2", "0", "1", "1", "0", "0", "1"}, ""},
        {{"tile-sort", "1", "-2", "0", "5", "5", "0"}, "-1,-1,0"},
        {{"tile-sort", "0", "0", "0", "2.4", "3.6", "0"}, "-2,0,0"},
        {{"tile-sort", "3", "0", "-3", "10", "10", "2"}, "7,7,2"},
        {{"tile-sort", "4", "1.5", "1", "0", "0", "0"}, "-2.5,-2.5,0"},
        {{"tile-sort", "9", "0", "0", "1", "1", "1"}, "-3,-3,1"},
    };
    for (const Case& c : cases) {
        const ObjectsProbeRun run = objectsProbeRun(c.arguments);
        // Ends the test at the first refused command, since its output would hold no cells to
        // compare.
        ASSERT_EQ(run.status, 0) << c.arguments[0] << " " << run.errors;
        std::string expected(c.expected);
        // The table parts cells with spaces to stay readable and the probe with line breaks; after
        // this swap one parser reads both.
        std::replace(expected.begin(), expected.end(), ' ', '\n');
        const auto want = objectsProbeCells(expected);
        const auto got = objectsProbeCells(run.output);
        // The counts must agree before the loop, which uses one index for both lists. The order of
        // the cells is part of the result too.
        ASSERT_EQ(got.size(), want.size()) << run.output;
        for (size_t i = 0; i < want.size(); ++i) {
            ASSERT_EQ(got[i].size(), 3u) << run.output;
            for (size_t k = 0; k < 3; ++k)
                EXPECT_NEAR(got[i][k], want[i][k], 1e-9) << "cell " << i << " of " << c.arguments[1];
        }
    }
    // The arguments are the two sizes, rotation and scale. In the last case the sizes swap to 2
    // and 3, and times 1.5 they become 3 and 4.5, which rounds up to 5.
    const std::pair<std::vector<std::string>, const char*> sizes[] = {
        {{"tile-size", "3", "2", "3", "1"}, "xTiles 2 yTiles 3\n"},
        {{"tile-size", "3", "2", "1", "1"}, "xTiles 3 yTiles 2\n"},
        {{"tile-size", "3", "2", "0", "2"}, "xTiles 6 yTiles 4\n"},
        {{"tile-size", "3", "2", "3", "1.5"}, "xTiles 3 yTiles 5\n"},
    };
    for (const auto& [arguments, expected] : sizes)
        EXPECT_EQ(objectsProbeRun(arguments).output, expected);
    // An unknown flag is refused as a usage error and not ignored.
    EXPECT_EQ(objectsProbeRun({"tile-grid", "1", "1", "0", "0", "0", "0", "1", "sideways"}).status, 2);
}

namespace {

// The "name X,Y" line of the probe's output as a pixel, or (-1, -1).
std::pair<int, int> objectsProbePixelLine(const std::string& output, const std::string& name) {
    std::istringstream lines(output);
    std::string line;
    while (std::getline(lines, line)) {
        // The space after the name keeps a longer name with the same beginning from matching, and
        // a line counts only if both numbers can be read. No pixel has a negative position, so
        // callers can take -1 as "not found".
        int x = -1, y = -1;
        if (line.rfind(name + " ", 0) == 0 && std::sscanf(line.c_str() + name.size() + 1, "%d,%d", &x, &y) == 2)
            return {x, y};
    }
    return {-1, -1};
}

std::string objectsProbeFileText(const std::filesystem::path& path) {
    // A file that cannot be opened reads as empty text, so a run that left no error file simply
    // has no message.
    std::ifstream input(path);
    return {std::istreambuf_iterator<char>(input), std::istreambuf_iterator<char>()};
}

// Each channel of the pixel within tolerance of the colour's.
testing::AssertionResult objectsProbeColourNear(uint32_t pixel, uint32_t colour, int tolerance) {
    // Only red, green and blue are compared; the top eight bits of the pixel, its alpha, are left
    // out. The first channel that is too far off ends the check.
    for (int shift : {16, 8, 0}) {
        const int got = static_cast<int>((pixel >> shift) & 0xFF);
        const int want = static_cast<int>((colour >> shift) & 0xFF);
        if (std::abs(got - want) > tolerance)
            return testing::AssertionFailure() << std::hex << "pixel 0x" << pixel << " is not 0x" << colour;
    }
    return testing::AssertionSuccess();
}

} // namespace

// The tinted white art reads grey 127 on the screen and the collision
// outline its blue; the GPU window lives in the probe's own process.
TEST(ObjectsProbeTest, SceneScreenshotShowsTheTintAndTheOutline) {
    vex::test::TempDir folder;
    const std::filesystem::path png = folder.file("scene.png");
    const std::filesystem::path out = folder.file("out.txt");
    const std::filesystem::path err = folder.file("err.txt");
    // The variables before the program apply to this one command: SDL needs neither a display nor
    // a sound device, and Mesa's software renderer works without extra threads or a shader cache
    // on disk. The paths are quoted for the shell, and both output streams go to files because
    // std::system returns only a status.
    const std::string command = "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy LP_NUM_THREADS=0 "
                                "MESA_SHADER_CACHE_DISABLE=true '" OBJECTS_PROBE_EXECUTABLE "' scene '--screenshot=" +
                                png.string() + "' >'" + out.string() + "' 2>'" + err.string() + "'";
    const int status = std::system(command.c_str());
    const std::string errors = objectsProbeFileText(err);
    // Only a failed run that names a missing window or GPU context is skipped. Any other failure
    // falls through to the assertion below, so a crash of the probe is not mistaken for a machine
    // without graphics.
    if (status != 0 && (errors.find("no window") != std::string::npos ||
                        errors.find("no GPU context") != std::string::npos))
        GTEST_SKIP() << "no GPU window here: " << errors;
    ASSERT_EQ(status, 0) << errors;
    const std::string output = objectsProbeFileText(out);
    const rt::ImageDecoder::Result frame = rt::ImageDecoder::decodeFile(png);
    ASSERT_TRUE(frame) << frame.error;

    // The probe prints where it drew each sample, so the test does not have to repeat the layout
    // of the scene.
    const auto [tintedX, tintedY] = objectsProbePixelLine(output, "tinted");
    const auto [outlineX, outlineY] = objectsProbePixelLine(output, "outline");
    // A missing line gives -1, and reading a pixel there would say nothing about the drawing.
    ASSERT_GE(tintedX, 0) << output;
    ASSERT_GE(outlineX, 0) << output;
    // The tinted grey has to match exactly, 0x7F being 127 in each channel, while the outline may
    // be off by 2 per channel.
    EXPECT_TRUE(objectsProbeColourNear(frame.bitmap->getPixel32(tintedX, tintedY), 0x7F7F7F, 0)) << output;
    EXPECT_TRUE(objectsProbeColourNear(frame.bitmap->getPixel32(outlineX, outlineY), 0x0044CC, 2)) << output;
}
