// hud_probe --map challenge with the planet's card opened over the screen for
// every planet of the map: its star clips follow the planet's stars
// as the map's tile line prints them, and the time held shows exactly for a
// held planet.
#include "hud_probe/HudProbe.h"

#include "art/ArtLibrary.h"
#include "support/TempDir.h"
#include "support/TestData.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

// Owner 0 stands for a planet nobody holds.
struct PlanetProbeTile {
    int owner = 0;
    int stars = 0;
};

// Returns the printed output of one run on the stored challenge state; an empty script leaves the
// --script option out. The status is checked with EXPECT because the fatal ASSERT macros cannot be
// used in a function that returns a value.
std::string planetProbeRun(const std::string& script) {
    // The last argument 0 keeps a value already set in the environment. The variables are set
    // before the run so that the graphics libraries find them when they start.
    setenv("LP_NUM_THREADS", "0", 0);
    setenv("MESA_SHADER_CACHE_DISABLE", "true", 0);
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    vex::test::TempDir folder;
    std::vector<std::string> arguments = {"--map",     "challenge",    "--state", (vex::test::testDataFolder() / "challenge" / "state.json").string(),
                                          "--player",  "7",            "--alliance", "5", "--print-grid", "--trace-art", "--tree"};
    if (!script.empty()) {
        const auto path = folder.path() / "script.txt";
        std::ofstream(path) << script;
        arguments.push_back("--script");
        arguments.push_back(path.string());
    }
    std::ostringstream out;
    std::ostringstream err;
    const int status = hudprobe::run(arguments, out, err);
    art::ArtLibrary::reset();
    EXPECT_EQ(status, 0) << err.str();
    return out.str();
}

// The map's tile lines: planet id, owner and stars.
std::map<int, PlanetProbeTile> planetProbeTiles(const std::string& out) {
    std::map<int, PlanetProbeTile> tiles;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        std::string first;
        words >> first;
        if (first != "tile")
            continue;
        int id = 0;
        words >> id;
        // Words are read by name rather than by position, so other fields in the line are passed
        // over.
        for (std::string word; words >> word;) {
            if (word == "owner")
                words >> tiles[id].owner;
            else if (word == "stars")
                words >> tiles[id].stars;
        }
    }
    return tiles;
}

// Works in two runs: the first reads the tiles off the map, the second opens one card per tile.
// Both loops walk the same map in ascending id, so the nth card opened belongs to the nth entry.
TEST(HudProbeChallengePlanet, EachCardShowsItsPlanetsStarsAndTheTimeHeldOnlyWhenHeld) {
    const std::map<int, PlanetProbeTile> tiles = planetProbeTiles(planetProbeRun(""));
    ASSERT_FALSE(tiles.empty());
    bool neutral = false;
    bool held = false;
    std::string script;
    int frame = 0;
    for (const auto& [id, tile] : tiles) {
        // Each card gets a frame of its own, counted from 1, which fixes the opening order.
        script += std::to_string(++frame) + " open challengePlanetInfoDialog [{\"$challengePlanet\": " +
                  std::to_string(id) + "}]\n";
        (tile.owner == 0 ? neutral : held) = true;
    }
    // With only one kind of planet, the check of the time label would cover just one of its two
    // outcomes.
    ASSERT_TRUE(neutral && held) << "the state holds neutral and held planets";
    const std::string out = planetProbeRun(script);
    // The last frame label of each card's star clip: card (in opening order), star.
    std::map<std::pair<int, int>, std::string> stars;
    std::vector<bool> timeHidden;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);) {
        const std::string clip = " clip ChallengePlanetInfoDialog.star";
        if (const auto at = line.find(clip); at != std::string::npos) {
            // The digit after the name is the star, and a "#n" behind it is the card, left out for
            // the first. So "star2#3" is star 2 of card 3, and "star2" alone is star 2 of card 1.
            const int star = line[at + clip.size()] - '0';
            int card = 1;
            if (line[at + clip.size() + 1] == '#')
                card = std::stoi(line.substr(at + clip.size() + 2));
            const auto open = line.find('"');
            // A later line for the same clip overwrites the earlier one, so the last label counts.
            stars[std::make_pair(card, star)] = line.substr(open + 1, line.find('"', open + 1) - open - 1);
            continue;
        }
        if (line.find("HudText") != std::string::npos && line.find(".timeOwnedLabel") != std::string::npos)
            timeHidden.push_back(line.size() > 7 && line.compare(line.size() - 7, 7, " hidden") == 0);
    }
    // One label per card is required before the list is indexed by card below.
    ASSERT_EQ(timeHidden.size(), tiles.size()) << out;
    int card = 0;
    for (const auto& [id, tile] : tiles) {
        SCOPED_TRACE(id);
        ++card;
        // A planet with 2 stars wants "star", "star", "none". A clip that was not printed reads as
        // an empty label and fails either way.
        for (int star = 1; star <= 3; ++star)
            EXPECT_EQ(stars[std::make_pair(card, star)], star <= tile.stars ? "star" : "none") << "star " << star;
        EXPECT_EQ(timeHidden[static_cast<size_t>(card - 1)], tile.owner == 0) << out;
    }
}

} // namespace
