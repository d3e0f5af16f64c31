// hud_probe --economy without --bar: a laboratory slot over a scenario's home
// world, its tiles and items named by "$tile" and "$buildingItem", the item
// levels set by --item-level, and a script's taps, answers and ticks.

#include "hud_probe/HudProbe.h"

#include "art/ArtLibrary.h"
#include "support/TempDir.h"
#include "support/TestData.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

#ifndef VEX_HUD_PROBE_SCENARIOS
// The guard lets a folder set by the build win. This fallback only keeps the file compiling
// without one.
#define VEX_HUD_PROBE_SCENARIOS ""
#endif

// Overwrites both strings on each call, so a message checked after a run comes from that run and
// not from an earlier one. The art library is reset before returning.
int laboratoryProbeRun(const std::vector<std::string>& arguments, std::string& out, std::string& err) {
    std::ostringstream outStream;
    std::ostringstream errStream;
    const int status = hudprobe::run(arguments, outStream, errStream);
    out = outStream.str();
    err = errStream.str();
    art::ArtLibrary::reset();
    return status;
}

// The slot over the laboratory scenario's "lab", bound to one of its items.
std::vector<std::string> laboratoryProbeSlot(const std::string& item, std::vector<std::string> more = {}) {
    // The positions matter: tests replace entry 3, the scenario's path, and entry 7, the tile
    // binding, by index. New options belong at the end, where the extra arguments go too.
    std::vector<std::string> arguments = {"--art",
                                          vex::test::artFixture("bundled").string(),
                                          "--economy",
                                          std::string(VEX_HUD_PROBE_SCENARIOS) + "/laboratory.json",
                                          "--symbol",
                                          "CraftingItemDialogButtonMC",
                                          "--bind",
                                          R"(tile={"$tile": "lab"})",
                                          "--bind",
                                          "buildingItem=" + item,
                                          "--tree",
                                          "--geometry"};
    arguments.insert(arguments.end(), more.begin(), more.end());
    return arguments;
}

// The tree line (without its indent) that starts with `start`; "" when none does.
std::string laboratoryProbeLine(const std::string& out, const std::string& start) {
    std::istringstream stream(out);
    std::string line;
    while (std::getline(stream, line)) {
        // Tells blank lines apart before comparing, as compare throws for a position past the end.
        const auto text = line.find_first_not_of(' ');
        if (text != std::string::npos && line.compare(text, start.size(), start) == 0)
            return line.substr(text);
    }
    return {};
}

// The size test has to come first: the subtraction is unsigned and would wrap for a text shorter
// than the ending.
bool endsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

TEST(HudProbeLaboratory, AnItemAtLevelOneShowsTwoStarsAndItsNextCraftPrice) {
    std::string out;
    std::string err;
    ASSERT_EQ(laboratoryProbeRun(laboratoryProbeSlot(R"({"$buildingItem": ["lab", 1001]})", {"--item-level", "1001=1"}),
                                 out, err),
              0)
        << err;
    // Level 1 lights the first two stars and leaves the third at "none". The space after each name
    // keeps a longer clip name from matching.
    const std::vector<std::pair<std::string, std::string>> stars = {
        {"clip star0 ", "\"star\""}, {"clip star1 ", "\"star\""}, {"clip star2 ", "\"none\""}};
    for (const auto& [start, label] : stars) {
        const std::string line = laboratoryProbeLine(out, start);
        ASSERT_FALSE(line.empty()) << start << "\n" << out;
        EXPECT_NE(line.find(label), std::string::npos) << line;
    }
    // The laboratory's level is enough for item 1001, so the requirement text is there but hidden.
    const std::string requirement = laboratoryProbeLine(out, "HudText CraftingItemDialogButtonMC.labRequirement");
    EXPECT_TRUE(endsWith(requirement, " hidden")) << requirement;
    // The second of the three craft prices.
    EXPECT_EQ(laboratoryProbeLine(out, "HudText CraftingItemDialogButtonMC.buyItemButton.info$itemPrice ")
                  .rfind("HudText CraftingItemDialogButtonMC.buyItemButton.info$itemPrice = \"15\"", 0),
              0u)
        << out;
}

TEST(HudProbeLaboratory, AnItemAboveTheLaboratoryShowsTheLevelItNeeds) {
    std::string out;
    std::string err;
    // The same laboratory is too low for item 1003, so the field hidden in the test above is
    // visible here and names the level.
    ASSERT_EQ(laboratoryProbeRun(laboratoryProbeSlot(R"({"$buildingItem": ["lab", 1003]})"), out, err), 0) << err;
    const std::string requirement = laboratoryProbeLine(out, "HudText CraftingItemDialogButtonMC.labRequirement");
    EXPECT_NE(requirement.find("= \"Needs laboratory level 3\""), std::string::npos) << out;
    EXPECT_FALSE(endsWith(requirement, " hidden")) << requirement;
}

TEST(HudProbeLaboratory, TileNamesTakeALuidANameOrABuildingType) {
    // The error text is read only when found is false.
    struct Case {
        std::string tile;
        bool found;
        std::string error;
    };
    // A name and a building type both lead to the laboratory. The rest fail in four ways: an
    // unknown name, a type not built, a number that is no tile, and a value of the wrong JSON
    // kind.
    const std::vector<Case> cases = {
        {R"({"$tile": "lab"})", true, ""},
        {R"({"$tile": {"type": "laboratory"}})", true, ""},
        {R"({"$tile": "forge"})", false, "no scenario building forge (buildings: lab)"},
        {R"({"$tile": {"type": "habitat"}})", false, "no building of type habitat"},
        {R"({"$tile": 999999})", false, "no tile 999999"},
        {R"({"$tile": [1]})", false, "$tile wants a luid"},
    };
    for (const Case& c : cases) {
        std::string out;
        std::string err;
        // Takes the bare value out of the tile's JSON: the prefix {"$tile": with its space is 10
        // characters long and the closing brace is one more, hence size minus 11. {"$tile": "lab"}
        // yields "lab" in its quotes, and the item binding becomes {"$buildingItem": ["lab",
        // 1001]}.
        std::vector<std::string> arguments = laboratoryProbeSlot(R"({"$buildingItem": [)" +
                                                                 c.tile.substr(10, c.tile.size() - 11) + ", 1001]}");
        // The tile binding is replaced as well, so both bindings name the building in the same
        // way.
        arguments[7] = "tile=" + c.tile;
        const int status = laboratoryProbeRun(arguments, out, err);
        if (c.found) {
            EXPECT_EQ(status, 0) << c.tile << err;
            EXPECT_NE(out.find("itemName = \""), std::string::npos) << c.tile << out;
        } else {
            // A name that cannot be resolved ends the run with status 1 and a message saying what
            // was looked for.
            EXPECT_EQ(status, 1) << c.tile;
            EXPECT_NE(err.find(c.error), std::string::npos) << c.tile << ": " << err;
        }
    }
    std::string out;
    std::string err;
    // The building is found here but has no such item, which is reported separately from an
    // unknown building.
    EXPECT_EQ(laboratoryProbeRun(laboratoryProbeSlot(R"({"$buildingItem": ["lab", 1004]})"), out, err), 1);
    EXPECT_NE(err.find("has no item 1004"), std::string::npos) << err;
    // In turn: no equals sign, a level that is not a number, no item, a negative level and an item
    // that is not accepted. Each must be refused with a message naming the option.
    for (const char* level : {"1001", "1001=x", "=1", "1001=-1", "77=1"}) {
        EXPECT_EQ(laboratoryProbeRun(laboratoryProbeSlot(R"({"$buildingItem": ["lab", 1001]})", {"--item-level", level}),
                                     out, err),
                  1)
            << level;
        EXPECT_NE(err.find("--item-level"), std::string::npos) << level << ": " << err;
    }
    // Without a player there is no tile to name.
    EXPECT_EQ(laboratoryProbeRun({"--symbol", "CraftingItemDialogButtonMC", "--bind", R"(tile={"$tile": "lab"})"},
                                 out, err),
              1);
    EXPECT_NE(err.find("wants --player-data or --economy"), std::string::npos) << err;
}

TEST(HudProbeLaboratory, AnUpgradeTapIsAskedWithItsPriceAndClosesOnTheAnswer) {
    vex::test::TempDir folder;
    const auto script = folder.path() / "script.txt";
    {
        std::ofstream file(script);
        // The tap on frame 1 opens the question and the answer on frame 2 closes it, so the layer
        // traces of the two frames must differ.
        file << "1 tap upgradeItemButton\n2 answer 1\n";
    }
    std::string out;
    std::string err;
    ASSERT_EQ(laboratoryProbeRun(laboratoryProbeSlot(R"({"$buildingItem": ["lab", 1001]})",
                                                     {"--script", script.string(), "--print-dialogs", "--trace-art"}),
                                 out, err),
              0)
        << err;
    // On frame 1 the dialog is named as the layer. On frame 2 the dash stands in its place, which
    // shows that the answer closed it.
    EXPECT_NE(out.find("frame 1 layer ConfirmationDialogUpgradeItem* "), std::string::npos) << out;
    EXPECT_NE(out.find("1 text ConfirmationDialogUpgradeItem.info$infoText \"Upgrade this potion for 20 cosmic dust?\"\n"),
              std::string::npos)
        << out;
    EXPECT_NE(out.find("frame 2 layer - "), std::string::npos) << out;
}

// The scenario books 1001's first upgrade (600 s) before frame 1; each tick is one second of it.
TEST(HudProbeLaboratory, TicksCountARunningUpgradeDown) {
    vex::test::TempDir folder;
    const auto scenario = folder.path() / "upgrading.json";
    const auto script = folder.path() / "script.txt";
    {
        std::ofstream file(scenario);
        // The building is already upgraded once, and the step at 0 books the item's upgrade before
        // the slot is shown.
        file << R"({"player": {"level": 5, "dust": 500}, "buildings": [{"name": "lab", "tile": 311, "upgrade": 1}],
                   "steps": [{"at": 0, "do": "confirm", "what": "upgrade-item", "on": "lab", "item": 1001}]})";
        std::ofstream steps(script);
        // Two ticks take the 600 s down to 598 s, which prints as "09m 58s".
        steps << "1 tick\n2 tick\n";
    }
    std::vector<std::string> arguments =
        laboratoryProbeSlot(R"({"$buildingItem": ["lab", 1001]})", {"--script", script.string()});
    // Entry 3 is the scenario's path, so the slot is shown over the file written above instead of
    // the shared laboratory scenario.
    arguments[3] = scenario.string();
    std::string out;
    std::string err;
    ASSERT_EQ(laboratoryProbeRun(arguments, out, err), 0) << err;
    EXPECT_NE(laboratoryProbeLine(out, "HudText CraftingItemDialogButtonMC.upgradeTimeRemaining").find("= \"09m 58s\""),
              std::string::npos)
        << out;
    // While the upgrade runs, the button to speed it up takes the place of the one that starts it.
    EXPECT_FALSE(endsWith(laboratoryProbeLine(out, "ButtonElement CraftingItemDialogButtonMC.speedUpUpgradeButton"),
                          " hidden"))
        << out;
    EXPECT_TRUE(endsWith(laboratoryProbeLine(out, "ButtonElement CraftingItemDialogButtonMC.upgradeItemButton"),
                         " hidden"))
        << out;
    // --clock moves the server time of frame 1: the scenario's clock starts at 1000000 s.
    std::vector<std::string> clocked = laboratoryProbeSlot(R"({"$buildingItem": ["lab", 1001]})", {"--clock", "1000100"});
    // This run has no script and so no ticks. The clock stands 100 s after the scenario's start,
    // which leaves 500 s of the 600 and prints as "08m 20s".
    clocked[3] = scenario.string();
    ASSERT_EQ(laboratoryProbeRun(clocked, out, err), 0) << err;
    EXPECT_NE(laboratoryProbeLine(out, "HudText CraftingItemDialogButtonMC.upgradeTimeRemaining").find("= \"08m 20s\""),
              std::string::npos)
        << out;
    // A tick wants the scenario's world.
    EXPECT_EQ(laboratoryProbeRun({"--art", vex::test::artFixture("bundled").string(), "--symbol",
                                  "CraftingItemDialogButtonMC", "--script", script.string()},
                                 out, err),
              1);
    EXPECT_NE(err.find("tick wants --economy"), std::string::npos) << err;
}

// Without ticks the server time flows with the frames (33 ms each) from --clock on frame 1, and
// the second timer fires from it: the running upgrade counts down on its own.
TEST(HudProbeLaboratory, TheServerTimeFlowsWithTheFrames) {
    vex::test::TempDir folder;
    const auto scenario = folder.path() / "upgrading.json";
    {
        std::ofstream file(scenario);
        file << R"({"player": {"level": 5, "dust": 500}, "buildings": [{"name": "lab", "tile": 311, "upgrade": 1}],
                   "steps": [{"at": 0, "do": "confirm", "what": "upgrade-item", "on": "lab", "item": 1001}]})";
    }
    // From frame 1 to frame 100 there are 99 steps of 33 ms, about 3.3 s. That is enough for three
    // seconds to pass but not a fourth.
    std::vector<std::string> arguments =
        laboratoryProbeSlot(R"({"$buildingItem": ["lab", 1001]})", {"--clock", "1000100", "--frames", "100", "--trace-art"});
    arguments[3] = scenario.string();
    std::string out;
    std::string err;
    ASSERT_EQ(laboratoryProbeRun(arguments, out, err), 0) << err;
    // Frame 1 at 1000100 (08m 20s left); the ticks after 1 s, 2 s and 3 s (frames 32, 62, 92).
    for (const std::string line : {"0 text CraftingItemDialogButtonMC.upgradeTimeRemaining \"08m 20s\"",
                                   "32 text CraftingItemDialogButtonMC.upgradeTimeRemaining \"08m 19s\"",
                                   "62 text CraftingItemDialogButtonMC.upgradeTimeRemaining \"08m 18s\"",
                                   "92 text CraftingItemDialogButtonMC.upgradeTimeRemaining \"08m 17s\""})
        EXPECT_NE(out.find(line + "\n"), std::string::npos) << line << "\n" << out;
    // The tree shows the state at the end of the run and must agree with the last traced change.
    EXPECT_NE(laboratoryProbeLine(out, "HudText CraftingItemDialogButtonMC.upgradeTimeRemaining").find("= \"08m 17s\""),
              std::string::npos)
        << out;
}

// Two crafts booked at 0; frame 1 at server second 140 of the scenario; a tick each frame from 2.
TEST(HudProbeLaboratory, TheQueueTracesTheRunningCraftsTimeAndFallingPrice) {
    vex::test::TempDir folder;
    const auto script = folder.path() / "script.txt";
    {
        std::ofstream file(script);
        file << "1 open craftItemsDialog [{\"$tile\": \"lab\"}]\n";
        // Ticks start on frame 2, so frame n shows the time after n - 1 of them.
        for (int frame = 2; frame <= 12; ++frame)
            file << frame << " tick\n";
    }
    std::string out;
    std::string err;
    ASSERT_EQ(laboratoryProbeRun({"--art", vex::test::artFixture("bundled").string(), "--economy",
                                  std::string(VEX_HUD_PROBE_SCENARIOS) + "/laboratory-crafting.json", "--clock",
                                  "1000140", "--trace-art", "--print-player", "--script", script.string()},
                                 out, err),
              0)
        << err;
    // At second 140 the running craft has 160 s left, "02m 40s". Eleven ticks later, on frame 12,
    // 149 s are left, "02m 29s", and finishing it costs 2 instead of 3. The second craft waits
    // with the text "Queued" instead of a time, and the last two places name the laboratory level
    // they need.
    for (const std::string line : {
             "1 text CraftItemsDialog.queue0.queueTime \"02m 40s\"",
             "1 text CraftItemsDialog.queue0.queueFinishNow.cost$ \"3\"",
             "1 text CraftItemsDialog.queue1.queueFinishNow.cost$ \"15\"",
             "1 text CraftItemsDialog.queue1.queueTime \"Queued\"",
             "1 text CraftItemsDialog.queue2.itemName \"Needs laboratory level 3\"",
             "1 text CraftItemsDialog.queue3.itemName \"Needs laboratory level 4\"",
             "12 text CraftItemsDialog.queue0.queueTime \"02m 29s\"",
             "12 text CraftItemsDialog.queue0.queueFinishNow.cost$ \"2\"",
         })
        EXPECT_NE(out.find(line + "\n"), std::string::npos) << line << "\n" << out;
    EXPECT_NE(out.find("0 player currency "), std::string::npos) << out;
    EXPECT_NE(out.find(" currency2 10 "), std::string::npos) << out;
    EXPECT_NE(out.find(" dust 70 "), std::string::npos) << "10 and 20 dust paid\n" << out;
    // One time line a frame, one second down each.
    for (int frame = 2; frame <= 12; ++frame) {
        // Frame 2 has had one tick and shows 159 s, "02m 39s". Frame 12 has had eleven and shows
        // 149 s.
        const int left = 160 - (frame - 1);
        // The longest line built here has 52 characters with its line break, so it fits. A longer
        // path in the text could be cut short by snprintf and then needs a larger buffer.
        char expected[64];
        std::snprintf(expected, sizeof expected, "%d text CraftItemsDialog.queue0.queueTime \"%02dm %02ds\"\n", frame,
                      left / 60, left % 60);
        EXPECT_NE(out.find(expected), std::string::npos) << expected << out;
    }
}

// A craft short of dust: the dust shortage dialog (never lunar), its purchase and the retried craft.
TEST(HudProbeLaboratory, ACraftShortOfDustBuysTheMissingDustAndStartsTheCraft) {
    vex::test::TempDir folder;
    const auto scenario = folder.path() / "short.json";
    const auto script = folder.path() / "script.txt";
    {
        std::ofstream file(scenario);
        // The 5 dust do not pay for the craft, and the 10 of currency2 are there to buy the rest.
        file << R"({"player": {"level": 5, "dust": 5, "currency2": 10}, "buildings": [{"name": "lab", "tile": 311}]})";
        std::ofstream steps(script);
        // Each step needs the dialog opened by the one before it: the item's button asks for
        // confirmation, the confirmation finds the dust short, and the last tap buys it. The steps
        // therefore sit on separate frames.
        steps << "1 open craftItemsDialog [{\"$tile\": \"lab\"}]\n"
                 "2 tap CraftItemsDialog.item0.buyItemButton\n"
                 "3 tap CraftThisItemButtonMC\n"
                 "4 tap PurchaseRemainingLunarButtonMC\n";
    }
    std::string out;
    std::string err;
    ASSERT_EQ(laboratoryProbeRun({"--art", vex::test::artFixture("bundled").string(), "--economy", scenario.string(),
                                  "--clock", "0", "--print-player", "--print-dialogs", "--trace-art", "--script",
                                  script.string()},
                                 out, err),
              0)
        << err;
    // The added line break makes the text match only at the end of a line, so "flags 2" does not
    // match "flags 25".
    const auto at = [&out](const std::string& line) { return out.find(line + "\n"); };
    // The queue's time on frame 4 shows that the craft starts on the same frame as the purchase,
    // with no second confirmation. Its full 5 minutes are still left because the script has no
    // ticks.
    for (const std::string line : {
             "dialog ConfirmationDialogCraftItem flags 2",
             "2 text ConfirmationDialogCraftItem.info$craftingTimeInfo \"05m 00s\"",
             "dialog InsufficientFundsDustDialog flags 38",
             "4 text CraftItemsDialog.queue0.queueTime \"05m 00s\"",
         })
        EXPECT_NE(at(line), std::string::npos) << line << "\n" << out;
    EXPECT_EQ(out.find("dialog InsufficientFundsLunarDialog"), std::string::npos) << out;
    // Compares positions in the output: the dialog's line has to come after the first mark of
    // frame 3, the frame of the confirming tap.
    const auto frame3 = out.find("frame 3 ");
    const auto dust = out.find("dialog InsufficientFundsDustDialog flags 38");
    EXPECT_TRUE(frame3 != std::string::npos && dust > frame3) << "on frame 3\n" << out;
    const auto wallet = out.find("4 player currency ");
    ASSERT_NE(wallet, std::string::npos) << out;
    // Cut to this one line, so that amounts printed for another frame cannot satisfy the checks.
    const std::string line = out.substr(wallet, out.find('\n', wallet) - wallet);
    // One unit of currency2 is spent, from 10 to 9, and no dust is left: the purchase covers what
    // was missing and the craft uses it up.
    EXPECT_NE(line.find(" currency2 9 "), std::string::npos) << line;
    EXPECT_NE(line.find(" dust 0"), std::string::npos) << line;
}


// A habitat's information over a scenario's pet placed at its start: an hour on, the lunar
// stored and the time to full; each tick a second more, so the 36th second adds one lunar.
TEST(HudProbeLaboratory, TheHabitatInformationFillsWithTheSeconds) {
    vex::test::TempDir folder;
    const auto scenario = folder.path() / "habitat.json";
    const auto script = folder.path() / "script.txt";
    {
        std::ofstream file(scenario);
        // The pet is placed at 0, so its production counts from the scenario's start.
        file << R"({"player": {"level": 5}, "buildings": [{"name": "habitat", "tile": 306}],
                   "steps": [{"at": 0, "do": "place-pet", "monster": 21, "in": "habitat"}]})";
    }
    {
        std::ofstream file(script);
        file << "1 open tileInfoDialog [{\"$tile\": \"habitat\"}]\n";
        // Frames 2 to 40 give 39 ticks, a few more than the 36 that the next lunar needs.
        for (int frame = 2; frame <= 40; ++frame)
            file << frame << " tick\n";
    }
    std::string out;
    std::string err;
    // The scenario's clock starts at 1000000 s: an hour after the pet's placing.
    ASSERT_EQ(laboratoryProbeRun({"--art", vex::test::artFixture("bundled").string(), "--economy", scenario.string(),
                                  "--clock", "1003600", "--trace-art", "--script", script.string()},
                                 out, err),
              0)
        << err;
    // The pet makes 100 an hour, one every 36 s. After 3600 s it has stored 100, and the missing
    // 900 take 9 hours. Frame 37 follows the 36th tick: 101 are stored, and the missing 899 take
    // 32364 s, which is 8 h 59 min 24 s and prints without the seconds.
    for (const std::string line : {
             "1 text HabitatInfoDialog.capacity \"100/1000\"",
             "1 text HabitatInfoDialog.info$totalLunarProduction \"100\"",
             "1 text HabitatInfoDialog.maxLunarCount \"Full in 09h 00m \"",
             "37 text HabitatInfoDialog.capacity \"101/1,000\"",
             "37 text HabitatInfoDialog.maxLunarCount \"Full in 08h 59m \"",
         })
        EXPECT_NE(out.find(line + "\n"), std::string::npos) << line << "\n" << out;
    // Frame 36 has had only 35 ticks, one second short of the next lunar. The text is unchanged
    // there, so no line for it may be traced.
    EXPECT_EQ(out.find("36 text HabitatInfoDialog.capacity"), std::string::npos) << "no change before its second";
}

} // namespace
