// playfield_probe as a program: the headless picture of the home world (camera,
// island and clear colours on the screenshot, a zoom that keeps the centre)
// and the home level fetched from the stand-in binary printing what the
// bundled file prints.

#include "ProbeRun.h"
#include "rt/image/BitmapData.h"
#include "rt/image/ImageDecoder.h"
#include "standin/StandinProcess.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

using playfieldprobetest::ProbeRun;
using playfieldprobetest::runProbe;
using playfieldprobetest::wordsOf;

std::string joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines)
        text += line + "\n";
    return text;
}

struct Box {
    double x = 0, y = 0, w = 0, h = 0;
    bool contains(double px, double py) const { return px >= x && px <= x + w && py >= y && py <= y + h; }
};

struct ShownTile {
    int item = 0, col = 0, row = 0, footW = 0, footH = 0;
    uint32_t colour = 0;
    Box bounds;
    // A footprint reaches back from the tile's own cell.
    bool covers(int c, int r) const { return c > col - footW && c <= col && r > row - footH && r <= row; }
};

// "tile <luid> item <t> layer <l> col <c> row <r> z <z> foot <w> <h> colour #RRGGBB bounds <x> <y> <w> <h>"
// and "object <luid> class <t> bounds <x> <y> <w> <h>".
void parseShown(const ProbeRun& run, std::vector<ShownTile>& tiles, std::vector<Box>& objects) {
    for (const std::string& line : run.lines) {
        std::istringstream in(line);
        std::string word, skip, colour;
        in >> word;
        if (word == "tile") {
            ShownTile t;
            double z = 0;
            in >> skip >> skip >> t.item >> skip >> skip >> skip >> t.col >> skip >> t.row >> skip >> z >> skip >>
                t.footW >> t.footH >> skip >> colour >> skip >> t.bounds.x >> t.bounds.y >> t.bounds.w >> t.bounds.h;
            t.colour = static_cast<uint32_t>(std::stoul(colour.substr(1), nullptr, 16));
            tiles.push_back(t);
        } else if (word == "object") {
            Box b;
            in >> skip >> skip >> skip >> skip >> b.x >> b.y >> b.w >> b.h;
            objects.push_back(b);
        }
    }
}

// The screen point of a cell's centre (whole coordinates): the level's
// projection (a cell is 116 by 58 pixels at scale 1) from the playfield's origin.
std::pair<double, double> cellCentre(double camX, double camY, double scale, int col, int row) {
    return {camX + (col - row) * 58 * scale, camY + (col + row) * 29 * scale};
}

uint32_t rgbAt(const rt::BitmapData& shot, double x, double y) {
    return shot.getPixel(static_cast<int>(x), static_cast<int>(y)) & 0xFFFFFF;
}

TEST(PlayfieldProbeTest, TheHomeWorldsPictureShowsItsIslandsOnTheClearColour) {
    vex::test::TempDir folder;
    const std::string shotPath = folder.file("home.png").string();
    const ProbeRun run = runProbe("--home --headless --screenshotPath=" + shotPath);
    ASSERT_EQ(run.status, 0) << joined(run.lines);
    EXPECT_EQ(wordsOf(run, "stage"), (std::vector<std::string>{"1024", "768"}));
    EXPECT_EQ(wordsOf(run, "focus"), (std::vector<std::string>{"-7", "-5", "0"}));
    EXPECT_EQ(wordsOf(run, "camera"), (std::vector<std::string>{"581", "592", "zoom", "0.6", "scale", "0.6"}));
    const std::vector<std::string> clear = wordsOf(run, "clear");
    ASSERT_EQ(clear.size(), 1u);
    const uint32_t clearColour = static_cast<uint32_t>(std::stoul(clear[0].substr(1), nullptr, 16));

    std::vector<ShownTile> tiles;
    std::vector<Box> objects;
    parseShown(run, tiles, objects);
    const rt::ImageDecoder::Result decoded = rt::ImageDecoder::decodeFile(shotPath);
    ASSERT_TRUE(decoded) << decoded.error;
    const rt::BitmapData& shot = *decoded.bitmap;
    ASSERT_EQ(shot.width(), 1024);
    ASSERT_EQ(shot.height(), 768);

    // Each island's cells that no other tile or object covers show its colour.
    int islands = 0, islandCells = 0;
    for (size_t i = 0; i < tiles.size(); ++i) {
        const ShownTile& island = tiles[i];
        if (island.item != 0 || island.footW < 4)
            continue;
        ++islands;
        const auto [cx, cy] = cellCentre(581, 592, 0.6, island.col - (island.footW - 1) / 2,
                                         island.row - (island.footH - 1) / 2);
        EXPECT_TRUE(island.bounds.contains(cx, cy)) << "island at " << island.col << "," << island.row;
        for (int c = island.col - island.footW + 1; c <= island.col; ++c) {
            for (int r = island.row - island.footH + 1; r <= island.row; ++r) {
                bool covered = false;
                for (size_t j = 0; j < tiles.size() && !covered; ++j)
                    covered = j != i && tiles[j].covers(c, r);
                const auto [x, y] = cellCentre(581, 592, 0.6, c, r);
                for (const Box& object : objects)
                    covered = covered || object.contains(x, y);
                if (covered || x < 0 || y < 0 || x >= 1024 || y >= 768)
                    continue;
                ++islandCells;
                ASSERT_EQ(rgbAt(shot, x, y), island.colour) << "cell " << c << "," << r;
            }
        }
    }
    EXPECT_GE(islands, 3);
    EXPECT_GT(islandCells, 50);

    // Outside every tile's and object's bounds only the clear colour shows.
    int clearPoints = 0;
    for (int y = 4; y < 768; y += 16) {
        for (int x = 4; x < 1024; x += 16) {
            bool inside = false;
            for (const ShownTile& t : tiles)
                inside = inside || t.bounds.contains(x, y);
            for (const Box& object : objects)
                inside = inside || object.contains(x, y);
            if (inside)
                continue;
            ++clearPoints;
            ASSERT_EQ(rgbAt(shot, x, y), clearColour) << "at " << x << "," << y;
        }
    }
    EXPECT_GT(clearPoints, 100);
}

TEST(PlayfieldProbeTest, ZoomingInKeepsTheWorldPointUnderTheCentre) {
    const ProbeRun far = runProbe("--home --headless --frames=1");
    const ProbeRun near = runProbe("--home --headless --frames=1 --zoom=1");
    ASSERT_EQ(far.status, 0) << joined(far.lines);
    ASSERT_EQ(near.status, 0) << joined(near.lines);
    const std::vector<std::string> a = wordsOf(far, "camera");
    const std::vector<std::string> b = wordsOf(near, "camera");
    ASSERT_EQ(a.size(), 6u);
    ASSERT_EQ(b.size(), 6u);
    EXPECT_EQ(a[3] + " " + a[5], "0.6 0.6");
    EXPECT_EQ(b[3] + " " + b[5], "1 1");
    // The world point under (512, 384) at the first zoom, in cells, is there
    // at the second.
    const double u = (512 - std::stod(a[0])) / (58 * 0.6); // x - y
    const double v = (384 - std::stod(a[1])) / (29 * 0.6); // x + y
    EXPECT_NEAR(std::stod(b[0]) + u * 58, 512, 1.0);
    EXPECT_NEAR(std::stod(b[1]) + v * 29, 384, 1.0);
}

// The tile at (col, row) of a run, by its printed line.
const ShownTile* shownAt(const std::vector<ShownTile>& tiles, int col, int row) {
    for (const ShownTile& t : tiles)
        if (t.col == col && t.row == row)
            return &t;
    return nullptr;
}

int colourDistance(uint32_t a, uint32_t b) {
    int sum = 0;
    for (int shift : {0, 8, 16}) {
        const int d = static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF);
        sum += d * d;
    }
    return sum;
}

TEST(PlayfieldProbeTest, WithItsArtTheLockedExpansionWorksAndAHabitatFacing3IsMirrored) {
    vex::test::TempDir folder;
    const std::string shotPath = folder.file("art.png").string();
    const ProbeRun run = runProbe("--home --headless --art --screenshotPath=" + shotPath);
    ASSERT_EQ(run.status, 0) << joined(run.lines);
    std::vector<ShownTile> tiles;
    std::vector<Box> objects;
    parseShown(run, tiles, objects);
    const rt::ImageDecoder::Result decoded = rt::ImageDecoder::decodeFile(shotPath);
    ASSERT_TRUE(decoded) << decoded.error;
    const std::string art = std::string(VEX_SOURCE_DIR) + "/content/assets/tiles/";
    const rt::ImageDecoder::Result idle = rt::ImageDecoder::decodeFile(art + "island_floor_8.png");
    const rt::ImageDecoder::Result working = rt::ImageDecoder::decodeFile(art + "island_floor_8_working.png");
    ASSERT_TRUE(idle && working);
    const auto centreOf = [](const rt::BitmapData& picture) {
        return picture.getPixel(picture.width() / 2, picture.height() / 2) & 0xFFFFFF;
    };
    const uint32_t idleColour = centreOf(*idle.bitmap);
    const uint32_t workingColour = centreOf(*working.bitmap);
    ASSERT_GT(colourDistance(idleColour, workingColour), 300);

    // The player stands on the main island's picture (the art covers the
    // cells the footprint does).
    const rt::ImageDecoder::Result main = rt::ImageDecoder::decodeFile(art + "island_floor_16.png");
    ASSERT_TRUE(main);
    EXPECT_LT(colourDistance(rgbAt(*decoded.bitmap, 512, 384), centreOf(*main.bitmap)), 200);

    // The locked expansion and the bare island share their definition.
    const ShownTile* locked = shownAt(tiles, 0, 12);
    const ShownTile* bare = shownAt(tiles, 12, 0);
    ASSERT_TRUE(locked && bare) << joined(run.lines);
    const auto middle = [&](const ShownTile& t) {
        return rgbAt(*decoded.bitmap, t.bounds.x + t.bounds.w / 2, t.bounds.y + t.bounds.h / 2);
    };
    // Drawn scaled, the pictures' colours shift a little: each is nearer its own.
    const uint32_t lockedColour = middle(*locked);
    const uint32_t bareColour = middle(*bare);
    EXPECT_LT(colourDistance(lockedColour, workingColour), colourDistance(lockedColour, idleColour))
        << std::hex << lockedColour;
    EXPECT_LT(colourDistance(bareColour, idleColour), colourDistance(bareColour, workingColour))
        << std::hex << bareColour;
    EXPECT_LT(colourDistance(lockedColour, workingColour), 200);
    EXPECT_LT(colourDistance(bareColour, idleColour), 200);

    // Two habitats of one picture: facing 0 its hut's lit face (the hut
    // stands in the pen's back corner) is on the left; facing 3 (mirrored
    // from the same picture) on the right.
    const ShownTile* facing0 = shownAt(tiles, 0, -11);
    const ShownTile* facing3 = shownAt(tiles, -4, -11);
    ASSERT_TRUE(facing0 && facing3) << joined(run.lines);
    const auto leftMinusRight = [&](const ShownTile& t) {
        const auto brightness = [&](double x) {
            const uint32_t c = rgbAt(*decoded.bitmap, x, t.bounds.y + t.bounds.h * 0.35);
            return static_cast<int>((c >> 16) & 0xFF) + static_cast<int>((c >> 8) & 0xFF) +
                   static_cast<int>(c & 0xFF);
        };
        return brightness(t.bounds.x + t.bounds.w * 0.42) - brightness(t.bounds.x + t.bounds.w * 0.58);
    };
    EXPECT_GT(leftMinusRight(*facing0), 30);
    EXPECT_LT(leftMinusRight(*facing3), -30);
}

// The lines a script prints ("frame ...").
std::vector<std::string> scriptLines(const ProbeRun& run) {
    std::vector<std::string> lines;
    for (const std::string& line : run.lines)
        if (line.rfind("frame ", 0) == 0)
            lines.push_back(line);
    return lines;
}

// In a window the script plays as without one: the long press takes habitat
// 7 up, the tap puts it down, and the wheel's zoom lands where it lands
// windowless; the window's own lines follow.
TEST(PlayfieldProbeTest, AWindowRunPlaysTheScriptAsTheWindowlessRunDoes) {
    const std::string scripts = std::string(VEX_SOURCE_DIR) + "/apps/playfield_probe/";
    const ProbeRun plain = runProbe("--home --script=" + scripts + "move.script");
    const ProbeRun window = runProbe("--home --headless --script=" + scripts + "move.script");
    ASSERT_EQ(plain.status, 0) << joined(plain.lines);
    ASSERT_EQ(window.status, 0) << joined(window.lines);
    EXPECT_NE(joined(scriptLines(plain)).find("frame 51 tile 7 at -4 -8"), std::string::npos);
    EXPECT_EQ(joined(scriptLines(window)), joined(scriptLines(plain)));
    EXPECT_FALSE(wordsOf(window, "stage").empty()) << joined(window.lines);

    const ProbeRun wheel = runProbe("--home --headless --script=" + scripts + "wheel.script");
    ASSERT_EQ(wheel.status, 0) << joined(wheel.lines);
    const std::vector<std::string> camera = wordsOf(wheel, "camera");
    ASSERT_EQ(camera.size(), 6u) << joined(wheel.lines);
    EXPECT_EQ(camera[3], "0.4");
}

TEST(PlayfieldProbeTest, TheLevelFromTheStandInPrintsWhatTheBundledFilePrints) {
    vex::test::TempDir folder;
    standin::test::StandinProcess standin(
        {"--port=0", "--db=" + folder.file("standin.sqlite").string()});
    const int port = standin.port();
    ASSERT_GT(port, 0);
    const std::string server = "--server=http://127.0.0.1:" + std::to_string(port) + "/";
    for (const std::string& arguments : {std::string("--home"), std::string("--home --headless --frames=1")}) {
        SCOPED_TRACE(arguments);
        const ProbeRun local = runProbe(arguments);
        const ProbeRun served = runProbe(arguments + " " + server);
        ASSERT_EQ(local.status, 0) << joined(local.lines);
        ASSERT_EQ(served.status, 0) << joined(served.lines);
        EXPECT_GT(local.lines.size(), 5u);
        EXPECT_EQ(joined(served.lines), joined(local.lines));
    }
    const ProbeRun missing = runProbe("--file=nowhere.sno " + server);
    EXPECT_EQ(missing.status, 2) << "a file and a server are one source too many";
}

} // namespace
