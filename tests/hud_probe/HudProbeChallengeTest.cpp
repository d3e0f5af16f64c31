// hud_probe --map challenge over the stored challenge state, in process, on
// SDL's offscreen driver: every printed cell recomputed from the printed
// geometry and draws, the owners' colours, a tap and the capture sound.
#include "hud_probe/HudProbe.h"

#include "art/ArtLibrary.h"
#include "rt/image/BitmapData.h"
#include "rt/image/ImageDecoder.h"
#include "support/TempDir.h"
#include "support/TestData.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct ChallengeProbeCell {
    int column = 0, row = 0;
    double x = 0, y = 0;
    bool hasDraw = false;
    double draw = 0;
    bool eligible = false;
    std::string planet;
};

struct ChallengeProbeTile {
    std::string id;
    double x = 0, y = 0, w = 0, h = 0;
    int owner = 0;
    std::string color;
};

struct ChallengeProbeRun {
    std::string out;
    int columns = 0, planets = 0;
    double marker = 0, pitchW = 0, pitchH = 0, bottom = 0;
    std::vector<ChallengeProbeCell> cells;
    std::vector<ChallengeProbeTile> tiles;
};

ChallengeProbeRun challengeProbeRun(const std::vector<std::string>& extra) {
    setenv("LP_NUM_THREADS", "0", 0);
    setenv("MESA_SHADER_CACHE_DISABLE", "true", 0);
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    const std::string state = (vex::test::testDataFolder() / "challenge" / "state.json").string();
    std::vector<std::string> arguments = {"--map", "challenge",  "--state", state,         "--player",
                                          "7",     "--alliance", "5",       "--print-grid"};
    arguments.insert(arguments.end(), extra.begin(), extra.end());
    std::ostringstream out;
    std::ostringstream err;
    const int status = hudprobe::run(arguments, out, err);
    art::ArtLibrary::reset();
    EXPECT_EQ(status, 0) << err.str();
    ChallengeProbeRun run;
    run.out = out.str();
    std::istringstream lines(run.out);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream words(line);
        std::string word;
        words >> word;
        if (word == "grid") {
            words >> word >> run.columns >> word >> run.planets >> word >> run.marker >> word >> run.pitchW >>
                run.pitchH >> word >> run.bottom;
        } else if (word == "cell") {
            ChallengeProbeCell cell;
            std::string draw;
            int eligible = 0;
            words >> word >> word >> cell.column >> word >> cell.row >> word >> cell.x >> word >> cell.y >>
                word >> draw >> word >> eligible >> word >> cell.planet;
            cell.hasDraw = draw != "-";
            cell.draw = cell.hasDraw ? std::stod(draw) : 0;
            cell.eligible = eligible == 1;
            run.cells.push_back(cell);
        } else if (word == "tile") {
            ChallengeProbeTile tile;
            std::string rx;
            words >> tile.id >> word >> rx;
            if (rx == "-")
                continue;
            tile.x = std::stod(rx);
            words >> tile.y >> tile.w >> tile.h >> word >> tile.owner >> word >> tile.color;
            run.tiles.push_back(tile);
        }
    }
    return run;
}

TEST(HudProbeChallenge, EveryCellFollowsFromThePrintedGeometryAndDraws) {
    const ChallengeProbeRun run = challengeProbeRun({});
    ASSERT_GT(run.planets, 0) << run.out;
    ASSERT_FALSE(run.cells.empty()) << run.out;
    ASSERT_GT(run.pitchH, 1) << run.out;
    const int finalColumn = run.cells.back().column;
    EXPECT_EQ(run.columns, finalColumn + 1);
    int counter = 0;
    int placed = 0;
    for (const ChallengeProbeCell& cell : run.cells) {
        // Long columns (the even ones) half a cell up, each cell one pixel closer.
        const bool longColumn = cell.column % 2 == 0;
        double y = run.marker + run.pitchH * cell.row + 10 - (longColumn ? run.pitchH / 2 : 0);
        if (cell.row > 0)
            y -= cell.row;
        EXPECT_NEAR(cell.y, y, 1e-6) << cell.column << "/" << cell.row;
        EXPECT_EQ(cell.x, std::trunc(cell.column * run.pitchW));
        const bool eligible = y + run.pitchH < run.bottom && y > run.marker;
        EXPECT_EQ(cell.eligible, eligible) << cell.column << "/" << cell.row;
        EXPECT_EQ(cell.hasDraw, cell.column != finalColumn);
        bool planet = false;
        if (eligible && cell.column > 0 && cell.column != finalColumn && placed < run.planets) {
            planet = counter > 3 || (cell.draw + run.planets * 0.4 / 100) * (counter + 1) > 0.6;
            counter = planet ? 0 : counter + 1;
        }
        placed += planet ? 1 : 0;
        EXPECT_EQ(cell.planet != "none", planet) << cell.column << "/" << cell.row << "\n" << run.out;
    }
    EXPECT_EQ(placed, run.planets);
    // Colours follow the owners: the viewer's alliance 5, the others, nobody.
    ASSERT_EQ(static_cast<int>(run.tiles.size()), run.planets) << run.out;
    for (const ChallengeProbeTile& tile : run.tiles) {
        const std::string expected = tile.owner == 0 ? "none" : tile.owner == 5 ? "0x009966" : "0xED9B21";
        EXPECT_EQ(tile.color, expected) << tile.id;
        EXPECT_GT(tile.w, 0);
    }
    EXPECT_NE(run.out.find("counts mine "), std::string::npos);
}

TEST(HudProbeChallenge, ATapOnTheFirstTileOpensItAndACaptureIsAnnounced) {
    vex::test::TempDir folder;
    const ChallengeProbeRun layout = challengeProbeRun({});
    ASSERT_FALSE(layout.tiles.empty()) << layout.out;
    const ChallengeProbeTile& first = layout.tiles.front();
    const double x = first.x + first.w * 0.5;
    const double y = first.y + first.h * 0.5;
    const auto script = folder.path() / "tap.txt";
    std::ofstream(script) << "1 down " << x << ' ' << y << "\n1 up " << x << ' ' << y << "\n";
    const ChallengeProbeRun tapped = challengeProbeRun({"--script", script.string()});
    EXPECT_NE(tapped.out.find("1 tap " + first.id + "\n"), std::string::npos) << tapped.out;
    EXPECT_NE(tapped.out.find("1 view " + first.id + "\n"), std::string::npos) << tapped.out;
    EXPECT_NE(tapped.out.find("1 sound "), std::string::npos) << tapped.out;
    // Planet 1 of the state is held by player 7: returning to it in mode 2 plays the capture once.
    const ChallengeProbeRun returned = challengeProbeRun({"--return", "1", "--mode", "2"});
    const auto at = returned.out.find("sound alliance_challenge_planetcaptured");
    EXPECT_NE(at, std::string::npos) << returned.out;
    EXPECT_EQ(returned.out.find("sound alliance_challenge_planetcaptured", at + 1), std::string::npos);
}

// The owner's colour shows in the picture: the hex under the badge, tinted and
// at alpha 0.8, over the dark star field. Tiles' rectangles overlap (the planet
// art reaches past its hex), so "none of the other colour" is judged where no
// other tile's rectangle reaches.
TEST(HudProbeChallenge, EachTilesOwnerColourShowsInThePicture) {
    vex::test::TempDir folder;
    const std::string shot = (folder.path() / "challenge.png").string();
    const ChallengeProbeRun run = challengeProbeRun({"--screenshot", shot});
    const auto decoded = rt::ImageDecoder::decodeFile(shot);
    ASSERT_TRUE(decoded.bitmap) << decoded.error;
    const rt::BitmapData& picture = *decoded.bitmap;
    // 0.8 of the owner's colour over the hex grid and the star field (0.2 of at most 90).
    const auto isTinted = [](uint32_t pixel, int r, int g, int b) {
        const int pr = (pixel >> 16) & 0xFF, pg = (pixel >> 8) & 0xFF, pb = pixel & 0xFF;
        const auto near = [](int value, int colour) {
            const int low = static_cast<int>(colour * 0.8);
            return value >= low - 3 && value <= low + 18;
        };
        return near(pr, r) && near(pg, g) && near(pb, b);
    };
    int ownTiles = 0, enemyTiles = 0;
    for (const ChallengeProbeTile& tile : run.tiles) {
        if (tile.owner == 0)
            continue;
        const bool own = tile.owner == 5;
        int mine = 0, other = 0;
        for (int y = static_cast<int>(tile.y); y < static_cast<int>(tile.y + tile.h) && y < picture.height(); ++y) {
            for (int x = static_cast<int>(tile.x); x < static_cast<int>(tile.x + tile.w) && x < picture.width(); ++x) {
                const uint32_t pixel = picture.getPixel32(x, y);
                const bool teal = isTinted(pixel, 0, 153, 102);
                const bool orange = isTinted(pixel, 237, 155, 33);
                mine += own ? teal : orange;
                bool alone = true;
                for (const ChallengeProbeTile& neighbour : run.tiles) {
                    if (&neighbour != &tile && x >= neighbour.x && x < neighbour.x + neighbour.w &&
                        y >= neighbour.y && y < neighbour.y + neighbour.h)
                        alone = false;
                }
                other += alone && (own ? orange : teal);
            }
        }
        EXPECT_GT(mine, 20) << "tile " << tile.id;
        EXPECT_EQ(other, 0) << "tile " << tile.id;
        (own ? ownTiles : enemyTiles) += 1;
    }
    EXPECT_GT(ownTiles, 0) << run.out;
    EXPECT_GT(enemyTiles, 0) << run.out;
}

// The duration text of the client with the bundled English labels: each part from the first
// that is not 0 (seconds when all are), two digits and its label, a space after all but the
// seconds; the seconds left out from a minute on.
std::string challengeProbeTimeLeft(int seconds) {
    std::ifstream file(vex::test::bundledContentFolder() / "texts" / "en.json");
    const nlohmann::json texts = nlohmann::json::parse(file);
    const auto& messages = texts.at("messages");
    const std::string labels[] = {messages.at("time_abbreviated_day"), messages.at("time_abbreviated_hours"),
                                  messages.at("time_abbreviated_minutes"), messages.at("time_abbreviated_seconds")};
    const int values[] = {seconds / 86400, seconds / 3600 % 24, seconds / 60 % 60, seconds % 60};
    const int last = seconds >= 60 ? 2 : 3;
    int first = 0;
    while (first < 3 && values[first] == 0)
        ++first;
    std::string text;
    for (int part = std::min(first, last); part <= last; ++part) {
        char digits[16];
        std::snprintf(digits, sizeof digits, "%02d", values[part]);
        text += digits + labels[part] + (part < 3 ? " " : "");
    }
    return text;
}

// --hud: the challenge screen over the map of the alliance service. The viewer (player 7 of
// alliance 5) holds planets 1 and 2, alliance 9 planets 3 and 4; the event ends at 1000065, 65 s
// after frame 1. The server time flows with the frames: a second tick each 1000 ms.
TEST(HudProbeChallenge, TheScreenTracesTheTimeLeftTheFuelAndTheCounts) {
    vex::test::TempDir folder;
    const auto script = folder.path() / "update.txt";
    std::ofstream(script) << "100 update\n";
    const std::string shot = (folder.path() / "screen.png").string();
    const ChallengeProbeRun run = challengeProbeRun({"--hud", "--trace-challenge", "--tree", "--frames", "200",
                                                     "--script", script.string(), "--screenshot", shot});
    // The picture is the window's: the own alliance's blue badge over the top left of the map.
    const auto decoded = rt::ImageDecoder::decodeFile(shot);
    ASSERT_TRUE(decoded.bitmap) << decoded.error;
    int blue = 0, all = 0;
    for (int y = 12; y < 84; y += 4) {
        for (int x = 20; x < 260; x += 4, ++all)
        {
            const uint32_t pixel = decoded.bitmap->getPixel32(x, y);
            blue += (pixel & 0xFF) > 120 && ((pixel >> 16) & 0xFF) < 120 ? 1 : 0;
        }
    }
    EXPECT_GT(blue, all / 2) << blue << " of " << all;
    EXPECT_NE(run.out.find("\ncounts mine 2 enemy 2\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("\n100 counts mine 2 enemy 2\n"), std::string::npos) << run.out;
    std::istringstream lines(run.out);
    std::string line;
    std::vector<int> secondFrames;
    std::vector<int> remaining;
    int fuelLines = 0;
    bool myCount = false, enemyCount = false;
    while (std::getline(lines, line)) {
        std::istringstream words(line);
        int frame = 0;
        std::string kind;
        if (line.find("info$s_MyAlliancePlanets") != std::string::npos)
            myCount = line.find("= \"2\"") != std::string::npos;
        if (line.find("info$s_EnemyAlliancePlanets") != std::string::npos)
            enemyCount = line.find("= \"2\"") != std::string::npos;
        if (!(words >> frame >> kind))
            continue;
        if (kind == "second") {
            std::string word;
            int left = 0;
            words >> word >> left;
            secondFrames.push_back(frame);
            remaining.push_back(left);
            EXPECT_NE(line.find(" text \"" + challengeProbeTimeLeft(left) + "\""), std::string::npos) << line;
        } else if (kind == "fuel") {
            ++fuelLines;
            EXPECT_NE(line.find(" period "), std::string::npos) << line;
        }
    }
    // Ticks after 1 s to 6 s of frames (frame n at 33 (n - 1) ms), one second less left each.
    EXPECT_EQ(secondFrames, (std::vector<int>{32, 62, 92, 123, 153, 183})) << run.out;
    EXPECT_EQ(remaining, (std::vector<int>{64, 63, 62, 61, 60, 59})) << run.out;
    EXPECT_EQ(fuelLines, 1) << run.out;
    EXPECT_TRUE(myCount) << run.out;
    EXPECT_TRUE(enemyCount) << run.out;
    // The player's own values read the run's player: a new one has no fuel.
    EXPECT_NE(run.out.find("HudText ChallengeHud.player$getChallengeFuelInt = \"0\"\n"), std::string::npos) << run.out;
}

TEST(HudProbeChallenge, TheScreensTraceWantsTheScreen) {
    const std::string state = (vex::test::testDataFolder() / "challenge" / "state.json").string();
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(hudprobe::run({"--map", "challenge", "--state", state, "--trace-challenge"}, out, err), 1);
    EXPECT_NE(err.str().find("want --hud"), std::string::npos) << err.str();
}

} // namespace
