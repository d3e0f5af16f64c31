// hud_probe --print-player over a scenario's home world: the wallet line at
// frame 0, the pets from frame 1 (with the scenario's own pet keys), nothing
// more for frames that change nothing; and the options' refusals.

#include "hud_probe/HudProbe.h"
#include "hud_probe/HudProbePets.h"

#include "art/ArtLibrary.h"
#include "econ_sim/EconSim.h"
#include "engine/creatures/Pet.h"
#include "game/player/Player.h"
#include "support/TempDir.h"
#include "support/TestData.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

#ifndef VEX_HUD_PROBE_SCENARIOS
#define VEX_HUD_PROBE_SCENARIOS ""
#endif

// Runs the probe in this process and hands back what it wrote. The art library is reset after the
// run, so a later test with other art does not start from this one's.
int petsProbeRun(const std::vector<std::string>& arguments, std::string& out, std::string& err) {
    std::ostringstream outStream;
    std::ostringstream errStream;
    const int status = hudprobe::run(arguments, outStream, errStream);
    out = outStream.str();
    err = errStream.str();
    art::ArtLibrary::reset();
    return status;
}

// Matches from the first column and keeps the order of the output. Callers end a frame number with
// a space, so that "2 " does not also take the lines of frame 20.
std::vector<std::string> petsProbeLines(const std::string& out, const std::string& start) {
    std::vector<std::string> lines;
    std::istringstream stream(out);
    std::string line;
    while (std::getline(stream, line))
        if (line.compare(0, start.size(), start) == 0)
            lines.push_back(line);
    return lines;
}

TEST(HudProbePets, TheCardScenarioPrintsItsWalletAtFrameZeroAndItsPetsAtFrameOneOnly) {
    std::string out;
    std::string err;
    ASSERT_EQ(petsProbeRun({"--art", vex::test::artFixture("bundled").string(), "--economy",
                            std::string(VEX_HUD_PROBE_SCENARIOS) + "/pet_card.json", "--print-player", "--frames",
                            "3"},
                           out, err),
              0)
        << err;
    // The wallet has to be there once, at frame 0, before any pet line. Here and below, rfind with
    // position 0 can only match at the start of the line, so comparing it with 0 is a prefix test;
    // the rest of the line stays open.
    const auto wallet = petsProbeLines(out, "0 player ");
    ASSERT_EQ(wallet.size(), 1u) << out;
    EXPECT_EQ(wallet[0].rfind("0 player currency 1000 currency2 ", 0), 0u) << wallet[0];
    EXPECT_NE(wallet[0].find(" level 10 xp "), std::string::npos) << wallet[0];
    EXPECT_NE(wallet[0].find(" fuel "), std::string::npos) << wallet[0];
    const auto pets = petsProbeLines(out, "1 pet ");
    ASSERT_EQ(pets.size(), 3u) << out;
    // Pets are numbered from 0 in the player's order. The third one's line is checked in two
    // pieces, because its xp, which stands between level and stage, is not fixed here.
    const std::vector<std::string> starts = {"1 pet 0 monster 21 level 3 xp 0 stage 0 options a/",
                                             "1 pet 1 monster 484 level 9 xp 0 stage 0 options a/",
                                             "1 pet 2 monster 239 level 25 "};
    for (size_t index = 0; index < starts.size(); ++index)
        EXPECT_EQ(pets[index].rfind(starts[index], 0), 0u) << pets[index];
    EXPECT_NE(pets[2].find(" stage 2 "), std::string::npos) << pets[2];
    for (const std::string& pet : pets)
        EXPECT_NE(pet.find(" attack "), std::string::npos) << pet;
    // Nothing changed after the first frame: no more lines.
    EXPECT_TRUE(petsProbeLines(out, "2 ").empty()) << out;
    EXPECT_TRUE(petsProbeLines(out, "3 ").empty()) << out;
}

TEST(HudProbePets, AScenarioPetTakesItsXpStageOptionsAndName) {
    vex::test::TempDir dir;
    const auto scenario = dir.path() / "pets.json";
    // The first step sets the pet's keys one by one, the second gives only the monster, so the two
    // printed lines show the given values next to the defaults.
    std::ofstream(scenario) << R"({"player": {"level": 10, "tutorials": "complete", "evoItems": {}},
        "buildings": [{"name": "habitat", "tile": 306}],
        "steps": [{"at": 0, "do": "place-pet", "name": "a", "monster": 239, "level": 10, "stage": 1,
                   "options": ["", "b"], "xp": 2, "enhancement": 3, "petName": "Nova", "in": "habitat"},
                  {"at": 0, "do": "new-pet", "name": "b", "monster": 21}]})";
    std::string out;
    std::string err;
    ASSERT_EQ(petsProbeRun({"--art", vex::test::artFixture("bundled").string(), "--economy", scenario.string(),
                            "--print-player", "--frames", "1"},
                           out, err),
              0)
        << err;
    const auto pets = petsProbeLines(out, "1 pet ");
    ASSERT_EQ(pets.size(), 2u) << out;
    // The two options are printed with a slash between them: an empty first and "b" second give
    // "/b", while the pet without options prints a lone slash.
    EXPECT_EQ(pets[0].rfind("1 pet 0 monster 239 level 10 xp 2 stage 1 options /b attack ", 0), 0u) << pets[0];
    // Left out of the scenario, the level is 1 and the xp and stage are 0.
    EXPECT_EQ(pets[1].rfind("1 pet 1 monster 21 level 1 xp 0 stage 0 options / attack ", 0), 0u) << pets[1];
}

TEST(HudProbePets, AFrameThatChangesThePlayerPrintsOnlyWhatChangedAndADeletedPetOnce) {
    // Works on the trace object directly, because the player has to be changed between two frames.
    // The home comes first and outlives the trace: it loads the scenario whose player is fetched
    // below.
    econsim::EconSimHome home(std::string(VEX_HUD_PROBE_SCENARIOS) + "/pet_card.json");
    std::ostringstream out;
    int frame = 0;
    {
        hudprobe::ProbePetTrace trace({true, false}, frame, out);
        // The start and the flushes of frames 0 and 1 use up the first wallet line and the first
        // line of each pet. Clearing the stream afterwards leaves only what later changes print.
        trace.start();
        trace.flush(0);
        trace.flush(frame = 1);
        out.str("");
        const auto& player = game::Player::player();
        ASSERT_TRUE(player);
        ASSERT_EQ(player->pets().size(), 3u);
        player->setCurrency(980);
        // The frame moves on before the pets are changed, so that the counter given to the trace
        // and the flush below agree on frame 2.
        frame = 2;
        // Pet 0 stands at level 3 with 0 xp; the 4 given here are just enough for level 4, which
        // is why its line reads level 4 xp 0.
        player->pets()[0]->setXP(4, "probe test");
        // Deleted last, so both indexes used here still count in the original list of three.
        player->pets()[1]->deleteFromOwner();
        trace.flush(2);
        // Nothing changes before this flush. It shows that the deleted pet is reported as gone on
        // frame 2 and not again.
        trace.flush(frame = 3);
    }
    // Read after the block, when the trace has already been destroyed, so anything it might write
    // on its way out is checked too.
    const std::string text = out.str();
    EXPECT_EQ(petsProbeLines(text, "2 player "),
              std::vector<std::string>{"2 player currency 980 currency2 0 level 10 xp 3000 dust 0 fuel 30/30 eggs 0 crystals 0"})
        << text;
    // Two lines for three pets: the third was not touched and must stay silent.
    const auto pets = petsProbeLines(text, "2 pet ");
    ASSERT_EQ(pets.size(), 2u) << text;
    EXPECT_EQ(pets[0].rfind("2 pet 0 monster 21 level 4 xp 0 ", 0), 0u) << pets[0];
    EXPECT_EQ(pets[1], "2 pet 1 gone");
    const auto statistics = petsProbeLines(text, "2 statistic xp_monster_gain ");
    ASSERT_EQ(statistics.size(), 1u) << text;
    EXPECT_NE(statistics[0].find(R"("monster_ID":21)"), std::string::npos) << statistics[0];
    EXPECT_LT(statistics[0].find("\"monster_ID\""), statistics[0].find("\"xp_source\"")) << "keys in order";
    EXPECT_TRUE(petsProbeLines(text, "3 ").empty()) << text;
}

// --clicks gives the button its click function: without one it is disabled.
TEST(HudProbePets, PrintSoundsShowsTheSoundAButtonAsksForById) {
    vex::test::TempDir dir;
    const auto script = dir.path() / "tap.txt";
    std::ofstream(script) << "2 tap ok\n";
    std::string out;
    std::string err;
    ASSERT_EQ(petsProbeRun({"--art", vex::test::artFixture("hud_test").string(), "--symbol", "ButtonTestMC",
                            "--clicks", "--print-sounds", "--script", script.string()},
                           out, err),
              0)
        << err;
    // The button's sound has a number and no name, and is printed with a # in front. Exactly one
    // line on the tap's frame, and none on the frame before it, ties the sound to the tap.
    EXPECT_EQ(petsProbeLines(out, "2 play"), std::vector<std::string>{"2 play #0"}) << out;
    EXPECT_TRUE(petsProbeLines(out, "1 play").empty()) << out;
}

TEST(HudProbePets, BadPetKeysAndAPlayerlessRunAreRefused) {
    vex::test::TempDir dir;
    // Each scenario has one bad value, paired with a word its error must contain. Some are wrong
    // only by range: 999999 is a well-formed item number, 2147483648 is one more than a 32-bit
    // signed integer holds, and the options list fails with its only filled entry in sixth place.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {R"({"player": {"tutorials": "some"}})", "tutorials"},
        {R"({"player": {"evoItems": {"x": 1}}})", "evoItems"},
        {R"({"player": {"evoItems": {"999999": 1}}})", "evoItems"},
        {R"({"player": {"evoItems": {"1": -1}}})", "evoItems"},
        {R"({"steps": [{"at": 0, "do": "new-pet", "monster": 21, "stage": 9}]})", "stage"},
        {R"({"steps": [{"at": 0, "do": "new-pet", "monster": 21, "xp": -1}]})", "xp"},
        {R"({"steps": [{"at": 0, "do": "new-pet", "monster": 21, "enhancement": 2147483648}]})", "enhancement"},
        {R"({"steps": [{"at": 0, "do": "new-pet", "monster": 21, "options": ["", "", "", "", "", "b"]}]})",
         "options"},
    };
    for (const auto& [json, word] : cases) {
        const auto scenario = dir.path() / "bad.json";
        // The same file is rewritten for each case. The unnamed stream closes at the end of this
        // statement, so the text is on disk before the probe opens it.
        std::ofstream(scenario) << json;
        std::string out;
        std::string err;
        // An expectation and not an assertion, so one accepted scenario does not hide the cases
        // after it.
        EXPECT_EQ(petsProbeRun({"--economy", scenario.string(), "--print-player", "--frames", "1"}, out, err), 1)
            << json;
        EXPECT_NE(err.find(word), std::string::npos) << json << "\n" << err;
    }
    std::string out;
    std::string err;
    // With neither a scenario nor player data there is no player to print, and the run is refused.
    EXPECT_EQ(petsProbeRun({"--print-player", "--frames", "1"}, out, err), 1);
    EXPECT_NE(err.find("--print-player wants --economy or --player-data"), std::string::npos) << err;
}

} // namespace
