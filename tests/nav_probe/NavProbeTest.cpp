// nav_probe against routes, look-up counts and heights worked out by hand
// on small maps (rows joined by "/"), and on two generated large maps.

#include "nav_probe/NavProbe.h"

#include "engine/iso/IsoVec.h"
#include "engine/nav/Nav.h"
#include "rt/lang/Object.h"
#include "rt/lang/Value.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

// What one run leaves behind. The status is 0 for an answered query, even when the answer is
// "null", 1 for a map that cannot be read and 2 for bad arguments.
struct NavProbeRun {
    int status = 0;
    std::string output;
    std::string errors;
};

// Runs the probe inside the test process with string streams for its output and errors, so both
// can be compared as text.
NavProbeRun navProbeRun(const std::vector<std::string>& arguments) {
    std::ostringstream output;
    std::ostringstream errors;
    NavProbeRun run;
    run.status = navprobe::NavProbe::run(arguments, output, errors);
    run.output = output.str();
    run.errors = errors.str();
    return run;
}

// "path N" and its lines, or "null"; then the look-up count.
std::string navProbeExpected(const std::vector<std::string>& cells, int lookups, bool found = true) {
    // One cell "2,2,0" with one look-up becomes "path 1", "2,2,0", "lookups 1", each on its own
    // line. With found false the cells should be empty, since they would still be written after
    // "null".
    std::string text = found ? "path " + std::to_string(cells.size()) + "\n" : "null\n";
    for (const std::string& cell : cells)
        text += cell + "\n";
    return text + "lookups " + std::to_string(lookups) + "\n";
}

// 100 x 100 level-0 floor; walls where y mod 10 = 5 and (x + 3y) mod 25 > 3.
std::string navProbeWalledMap() {
    // Each wall row has gaps four tiles wide, 25 apart: in row 5 they are x = 10 to 13, 35 to 38,
    // 60 to 63 and 85 to 88. From one wall row to the next they move 5 to the left, so a route has
    // to bend to find them.
    std::string text;
    for (int y = 0; y < 100; ++y) {
        // The separator goes before each row but the first; one at the end would add an empty row.
        if (y)
            text += "/";
        for (int x = 0; x < 100; ++x)
            text += (y % 10 == 5 && (x + 3 * y) % 25 > 3) ? '#' : '0';
    }
    return text;
}

std::string navProbeOpenMap(int width, int height) {
    std::string text;
    for (int y = 0; y < height; ++y)
        text += (y ? "/" : "") + std::string(static_cast<size_t>(width), '0');
    return text;
}

} // namespace

TEST(NavProbeTest, PlansTheRoutesOfTheSmallMaps) {
    const std::string open = "00000/00000/00000/00000/00000";
    const std::string ramps = "111L000/111L000";
    // The defaults describe a route found without a log message, so a case spells out found and
    // log only where it differs.
    struct Case {
        std::vector<std::string> arguments;
        std::vector<std::string> path;
        int lookups;
        bool found = true;
        const char* log = "";
    };
    // A route leaves out its start and ends with the goal exactly as given, fractions included; a
    // start equal to the goal gives that one cell. Diagonal steps do not cut wall corners: on
    // "0#0/000/000" the way from 0,0 to 2,0 goes down to row 1 first. Levels join only through a
    // ramp, so "0001111" has no route. In the last case the search may end within 2.5 of the goal:
    // 2,0,0 is 2 away, and the goal is then added behind the wall.
    const std::vector<Case> cases = {
        {{open, "path", "0,0,0", "2,2,0"}, {"1,1,0", "2,2,0"}, 9},
        {{open, "path", "0,0,0", "3,1,0"}, {"1,1,0", "2,1,0", "3,1,0"}, 12},
        {{open, "path", "4,4,0", "0,1,0"}, {"3,3,0", "2,2,0", "1,2,0", "0,1,0"}, 17},
        {{open, "path", "2,2,0", "2,2,0"}, {"2,2,0"}, 1},
        {{open, "path", "0,0,0", "2.4,0.5,0"}, {"1,1,0", "2.4,0.5,0"}, 9},
        {{open, "path", "0,0,0", "4,4,0", "--maxIterations=5"}, {}, 10, false,
         "Nav: too many iterations, aborting.\n"},
        {{open, "path", "0,0,0", "4,4,0", "--maxTileLookups=3"}, {}, 5, false,
         "Nav: too many tile lookups, aborting.\n"},
        {{"0#0/000/000", "path", "0,0,0", "2,0,0"}, {"0,1,0", "1,1,0", "2,1,0", "2,0,0"}, 9},
        {{"00##/0000/0000", "path", "3,2,0", "0,1,0"}, {"2,2,0", "1,2,0", "0,1,0"}, 8},
        {{"0000/00#0/0#00", "path", "3,0,0", "2,2,0"}, {"3,1,0", "3,2,0", "2,2,0"}, 6},
        {{"0000/#0#0/0000", "path", "3,2,0", "1,0,0"}, {"3,1,0", "3,0,0", "2,0,0", "1,0,0"}, 7},
        {{"000000/0#0000/0#0000/00#000", "path", "5,1,0", "1,3,0"},
         {"4,2,0", "3,2,0", "2,1,0", "2,0,0", "1,0,0", "0,0,0", "0,1,0", "0,2,0", "0,3,0", "1,3,0"},
         24},
        {{ramps, "path", "6,0,0", "0,0,1"}, {"5,0,0", "4,0,0", "3,0,0", "2,0,1", "1,0,1", "0,0,1"}, 18},
        {{ramps, "path", "0,1,1", "6,1,0"}, {"1,1,1", "2,1,1", "3,1,0", "4,1,0", "5,1,0", "6,1,0"}, 18},
        {{"111/RRR/000", "path", "1,2,0", "1,0,1"}, {"1,1,0", "1,0,1"}, 10},
        {{"0001111", "path", "0,0,0", "6,0,1"}, {}, 4, false},
        {{"00000/00000/0000#/00000", "path", "0,2,0", "4,2,0"}, {"1,2,0", "2,2,0", "4,2,0"}, 18},
        {{"#0#/0#0/000", "path", "0,2,0", "2,0,0"}, {"1,2,0", "2,2,0", "2,0,0"}, 13},
        {{"0....", "path", "0,0,0", "4,0,0"}, {}, 14, false},
        {{"000#0", "path", "0,0,0", "4,0,0", "--ignoreGoalPosCollision"}, {}, 4, false},
        {{"000#0", "path", "0,0,0", "4,0,0", "--ignoreGoalPosCollision", "--distThresh=2.5"},
         {"1,0,0", "2,0,0", "4,0,0"}, 3},
    };
    for (const Case& c : cases) {
        const NavProbeRun run = navProbeRun(c.arguments);
        // Each case has at least a map, a command and two positions, so these indices exist.
        const std::string label = c.arguments[0] + " " + c.arguments[2] + " " + c.arguments[3];
        EXPECT_EQ(run.status, 0) << label;
        EXPECT_EQ(run.output, navProbeExpected(c.path, c.lookups, c.found)) << label;
        // Compared exactly, so a search that should be quiet fails here if it logs anything.
        EXPECT_EQ(run.errors, c.log) << label;
    }
}

TEST(NavProbeTest, CrossesTheWalledLargeMap) {
    // Loaded once: ten thousand tiles take a while under the sanitizers.
    navprobe::NavProbeMap map(navProbeWalledMap());
    // A map that could not be read would make the route checks below meaningless, so the test ends
    // here.
    ASSERT_EQ(map.failure(), "");
    struct Case {
        engine::IsoVec start;
        engine::IsoVec goal;
        size_t positions;
        int lookups;
    };
    // Naming Case on the first element fixes the type of the list; the others can then be bare
    // braces.
    for (const Case& c : {Case{{0, 0, 0}, {99, 99, 0}, 194, 887}, {{0, 99, 0}, {99, 0, 0}, 180, 1038},
                          {{50, 0, 0}, {50, 99, 0}, 139, 683}}) {
        // The search takes no map argument: it runs on the tiles that the map object above has put
        // in place, so that object has to outlive the loop. The null value stands for default
        // options.
        auto path = engine::Nav::makeNavPath(c.start, c.goal, nullptr, rt::Value());
        ASSERT_TRUE(path) << c.start.toString();
        // At least 99 steps are needed from side to side even with diagonals; the rest of each
        // count is the detour through the gaps.
        EXPECT_EQ(path->size(), c.positions) << c.start.toString();
        EXPECT_TRUE(path->back()->equals(c.goal)) << c.start.toString();
        // The counter belongs to the latest search: the third figure, 683, is below the second,
        // 1038, so it does not add up over the loop.
        EXPECT_EQ(engine::Nav::tileLookUpCnt(), c.lookups) << c.start.toString();
    }
}

TEST(NavProbeTest, AShortRangeSearchStopsAfterItsOwnLimit) {
    const NavProbeRun run =
        navProbeRun({navProbeOpenMap(60, 10), "path", "0,5,0", "59,5,0", "--shortRange", "--maxIterations=5000"});
    EXPECT_EQ(run.status, 0);
    // Only the start of the text is tested, since the look-up count after it is not pinned here.
    EXPECT_EQ(run.output.rfind("null\n", 0), 0u);
    EXPECT_EQ(run.errors, "Nav: too many iterations, aborting.\n");

    // The probe prints no evaluation count, so the same search is run again directly, with the two
    // command-line options as an options object.
    navprobe::NavProbeMap map(navProbeOpenMap(60, 10));
    auto options = rt::Object::create();
    options->set("shortRange", true);
    options->set("maxIterations", 5000);
    EXPECT_FALSE(engine::Nav::makeNavPath({0, 5, 0}, {59, 5, 0}, nullptr, rt::Value(options)));
    // The 251st evaluation is the one refused.
    EXPECT_EQ(engine::Nav::evaluationCnt(), 251);
}

TEST(NavProbeTest, ReadsTheGroundAndTestsStraightWalks) {
    const std::string open = "00000/00000/00000/00000/00000";
    struct Case {
        std::vector<std::string> arguments;
        const char* expected;
    };
    // A ramp falls evenly across its tile: the L at x = 3 spans 2.5 to 3.5, so its height is 3.5 -
    // x, 0.5 in the middle and 0.75 at 2.75. Off the map, at x = 9, the answer is the z passed in,
    // or currentGroundZ when that is given. A straight walk is stricter than a route: the ramp map
    // has a path between the levels, yet the walk is refused. A height difference of 0.5 still
    // passes and 0.6 does not.
    const std::vector<Case> cases = {
        {{"111L000", "ground", "3,0,5"}, "0.5\n"},
        {{"111L000", "ground", "2.75,0,0"}, "0.75\n"},
        {{"111L000", "ground", "1,0,0"}, "1\n"},
        {{"111L000", "ground", "9,0,2"}, "2\n"},
        {{"111L000", "ground", "9,0,2", "--currentGroundZ=3"}, "3\n"},
        {{"111/RRR/000", "ground", "1,0.75,0"}, "0.75\n"},
        {{"000#0", "walk", "0,0,0", "4,0,0"}, "false\n"},
        {{open, "walk", "0,0,0", "4,4,0"}, "true\n"},
        {{"111L000/111L000", "walk", "6,0,0", "0,0,1"}, "false\n"},
        {{"00000", "walk", "1,0,0", "1.3,0,0.5"}, "true\n"},
        {{"00000", "walk", "1,0,0", "1.3,0,0.6"}, "false\n"},
    };
    for (const Case& c : cases) {
        const NavProbeRun run = navProbeRun(c.arguments);
        EXPECT_EQ(run.status, 0) << c.arguments[0] << " " << c.arguments[2];
        EXPECT_EQ(run.output, c.expected) << c.arguments[0] << " " << c.arguments[1] << " " << c.arguments[2];
    }
}

TEST(NavProbeTest, RefusesBadArgumentsAndMaps) {
    // In turn: no command, a missing goal, an unknown command, too few coordinates, a coordinate
    // that is no number, an option without its value, and a path option given to walk.
    for (const std::vector<std::string>& arguments :
         std::vector<std::vector<std::string>>{{"000"},
                                               {"000", "path", "0,0,0"},
                                               {"000", "fly", "0,0,0"},
                                               {"000", "ground", "0,0"},
                                               {"000", "ground", "0,x,0"},
                                               {"000", "path", "0,0,0", "1,0,0", "--maxIterations="},
                                               {"000", "walk", "0,0,0", "1,0,0", "--shortRange"}}) {
        const NavProbeRun run = navProbeRun(arguments);
        EXPECT_EQ(run.status, 2) << arguments.size();
        // The usage text has to open the error output; what follows it is left free.
        EXPECT_EQ(run.errors.rfind("usage: nav_probe", 0), 0u);
    }
    // These arguments are well formed, so the run gets as far as reading the map and fails with
    // status 1 and a message of its own instead of the usage text.
    const NavProbeRun run = navProbeRun({"00?", "ground", "0,0,0"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.errors, "nav_probe: unknown map character '?'\n");
}
