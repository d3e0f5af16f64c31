// econ_sim's commands against outputs worked out by hand.

#include "econ_sim/EconSim.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <sstream>
#include <string>
#include <vector>

namespace {

// One command line and the complete text it must print, line breaks included.
struct EconSimCase {
    std::vector<std::string> arguments;
    std::string output;
};

// Runs the tool inside the test process with both streams captured. The status is checked here, so
// callers that expect a refusal pass 2, and the error text appears only when the status is wrong.
std::string econSimRun(const std::vector<std::string>& arguments, int expectedStatus = 0) {
    std::ostringstream output;
    std::ostringstream errors;
    EXPECT_EQ(econsim::EconSim::run(arguments, output, errors), expectedStatus) << errors.str();
    return output.str();
}

// Fractions are dropped and limits hold: 95 seconds at 360 dust an hour is 9.5 and prints 9, a
// farm perk of 0.5 turns 2147483647 into 1073741823, and a harvest that already holds 1005 of 1000
// prints 0, not -5.
TEST(EconSim, PinnedOutputs) {
    // In the first case, weight 30 capped at 10 moves its surplus of 20 to the next entry, 50 + 20
    // = 70. With every cap at 10 the surplus of 20 + 40 + 10 = 70 has nowhere to go and a total of
    // 30 is reported. Queue lines give index, start and duration, each job starting when the one
    // before ends. The harvest adds 1800 * 100 / 3600 = 50 and 3600 * 100 / 3600 = 100 to 150; a
    // perk of 0.2 makes it 180.
    const std::vector<EconSimCase> cases = {
        {{"breed-table", "--weights", "30,50,20", "--caps", "10,100,100"}, "10 70 20\n"},
        {{"breed-table", "--weights", "30,50,20", "--caps", "10,10,10"},
         "10 10 10\nBreedingManager left with overflow of 70 when capping breeding by player level 1\n"
         "BreedingManager total weights amounted to 30\n"},
        {{"queue", "--durations", "100,50,70"}, "0 0 100\n1 100 50\n2 150 70\n"},
        {{"queue", "--durations", "100,50,70", "--cancel", "0", "--at", "0"}, "1 0 50\n2 50 70\n"},
        {{"speedup-price", "120", "--base", "2", "--exponent", "1.5"}, "8\n"},
        {{"speedup-price", "0", "--base", "2", "--exponent", "1.5"}, "1\n"},
        {{"xp", "100", "--factor", "0.5", "--exponent", "1"}, "50\n"},
        {{"farm-time", "--perk", "1.5"}, "2147483647\n"},
        {{"farm-time", "--perk", "0.5"}, "1073741823\n"},
        {{"harvest", "--per-hour", "1800,3600", "--elapsed", "100,100", "--cap", "1000"}, "150\n"},
        {{"harvest", "--per-hour", "1800,3600", "--elapsed", "100,100", "--cap", "120"}, "120\n"},
        {{"harvest", "--per-hour", "1800,3600", "--elapsed", "100,100", "--cap", "1000", "--perk", "0.2"}, "180\n"},
        {{"harvest", "--per-hour", "1800,3600", "--elapsed", "100,100", "--cap", "1000", "--perk", "0.5",
          "--overdrive", "3"},
         "337\n"},
        {{"harvest", "--per-hour", "1800,3600", "--elapsed", "100,100", "--cap", "1000", "--held", "990", "--max",
          "1000"},
         "10\n"},
        {{"harvest", "--per-hour", "1800,3600", "--elapsed", "100,100", "--cap", "1000", "--held", "1005", "--max",
          "1000"},
         "0\n"},
        {{"dust", "--rate", "360", "--elapsed", "95", "--cap", "100"}, "9\n"},
        {{"dust", "--rate", "360", "--elapsed", "5000", "--cap", "100"}, "100\n"},
        {{"threshold", "--level", "1"}, "5\n"},
        {{"threshold", "--level", "2"}, "15\n"},
        {{"threshold", "--level", "20"}, "120\n"},
    };
    for (const EconSimCase& c : cases)
        EXPECT_EQ(econSimRun(c.arguments), c.output) << c.arguments[0];
}

TEST(EconSim, BadCommandLinesAreRefused) {
    // Status 2 covers an empty command line, a list entry that is no number, paired lists of
    // unequal length and an unknown command. econSimRun makes the check, so its returned text is
    // ignored.
    econSimRun({}, 2);
    econSimRun({"queue", "--durations", "1,x"}, 2);
    econSimRun({"breed-table", "--weights", "1,2", "--caps", "1"}, 2);
    econSimRun({"teleport"}, 2);
    econSimRun({"harvest", "--per-hour", "1800,3600", "--elapsed", "100", "--cap", "10"}, 2);
}

// A scenario's transcript, one list of lines per step (its "@<at> <do>"
// header first).
std::vector<std::vector<std::string>> econSimSteps(const std::string& scenario, int expectedStatus = 0) {
    // The folder must live until the run has read the scenario, so it is held in a local for the
    // whole function.
    vex::test::TempDir folder;
    const std::string output = econSimRun({"run", folder.write("scenario.json", scenario).string()}, expectedStatus);
    std::vector<std::vector<std::string>> steps;
    std::stringstream stream(output);
    std::string line;
    while (std::getline(stream, line)) {
        // rfind with position 0 tests only the start of the line. A line beginning with @ opens a
        // new step; lines before the first header belong to no step and are dropped by the check
        // below.
        if (line.rfind('@', 0) == 0)
            steps.emplace_back();
        if (!steps.empty())
            steps.back().push_back(line);
    }
    return steps;
}

// Matches the start of a line anywhere in the step, without regard to order or number. A trailing
// space in a prefix closes the last number: "player currency 600 " does not match 6000.
bool econSimHas(const std::vector<std::string>& step, const std::string& prefix) {
    return std::any_of(step.begin(), step.end(), [&](const std::string& line) { return line.rfind(prefix, 0) == 0; });
}

// A player past the tutorials: a new player's habitat gives no lunar until
// the training lesson ends.
TEST(EconSimRun, HousingHarvestingEggsAndCraftsOnTheBundledContent) {
    // Times are in seconds: the tap at 3600 comes one hour after the pet moved in, and the craft
    // started then takes 300 seconds, so it ends at 3900, when the lab is tapped.
    const auto steps = econSimSteps(R"({
      "player": {"level": 5, "currency": 500, "dust": 100, "tutorials": "complete"},
      "buildings": [{"name": "habitat", "tile": 306}, {"name": "lab", "tile": 311}],
      "steps": [
        {"at": 0, "do": "place-egg", "monster": 484, "auto": true},
        {"at": 0, "do": "place-pet", "monster": 21, "in": "lab"},
        {"at": 0, "do": "place-pet", "monster": 21, "in": "habitat"},
        {"at": 3600, "do": "tap", "on": "habitat"},
        {"at": 3600, "do": "confirm", "what": "craft", "on": "lab", "item": 1001},
        {"at": 3900, "do": "tap", "on": "lab"}
      ]})");
    ASSERT_EQ(steps.size(), 6u);
    // No incubator: nothing booked, counted or called back.
    EXPECT_TRUE(econSimHas(steps[0], "placed false"));
    EXPECT_TRUE(econSimHas(steps[0], "log No free incubator for egg of monster 484"));
    // Absence counts as much as the log line: a refused egg must not reach the statistics or the
    // callback.
    EXPECT_FALSE(econSimHas(steps[0], "stat new_egg") || econSimHas(steps[0], "callback"));
    // A laboratory is not offered to a creature; the habitat is.
    EXPECT_TRUE(econSimHas(steps[1], "select lab 1"));
    EXPECT_FALSE(econSimHas(steps[1], "callback") || econSimHas(steps[1], "job "));
    for (const char* line : {"select habitat 0", "sound habitat_selected", "stat new_pet", "callback",
                             "event kPlaceNewPet"})
        EXPECT_TRUE(econSimHas(steps[2], line)) << line;
    // 100 lunar an hour, collected after an hour; the farm clock restarts at the tap.
    EXPECT_TRUE(econSimHas(steps[3], "player currency 600 "));
    // The job's start moves to 3600, so the hour just paid is not counted again.
    EXPECT_TRUE(econSimHas(steps[3], "job 1073741826 3 0 running 3600 "));
    EXPECT_TRUE(econSimHas(steps[4], "dialog onCraftStarted 0 1001 1"));
    EXPECT_TRUE(econSimHas(steps[4], "job 1073741827 5 0 running 3600 300 0"));
    // The craft takes its 10 dust when it starts, 100 to 90. The lunar total stays at 600, the 500
    // from the start plus the 100 harvested.
    EXPECT_TRUE(econSimHas(steps[4], "player currency 600 currency2 -1 dust 90 "));
    // A finished laboratory is only selected; its job waits for the dialog.
    EXPECT_TRUE(econSimHas(steps[5], "screen targetTile lab"));
    // 3600 + 300 is exactly 3900, the time of the tap: a job counts as finished at its end time,
    // not a second later.
    EXPECT_TRUE(econSimHas(steps[5], "job 1073741827 5 0 finished 3600 300 0"));
}

TEST(EconSimRun, ConfirmationsHatchingAndExpansions) {
    // Steps 0 and 1 only set up the pets a and b, so nothing is checked for them. Crystallising is
    // confirmed twice because the first attempt leads to the lesson; hatching and the expansion
    // are repeated to show that they do not take effect again.
    const auto steps = econSimSteps(R"({
      "player": {"level": 10, "currency": 5000, "currency2": 50, "dust": 150},
      "buildings": [{"name": "habitat", "tile": 306, "upgrade": 1}, {"name": "crystallizer", "tile": 310},
                    {"name": "fusion", "tile": 302}, {"name": "incubator", "tile": 300}],
      "steps": [
        {"at": 0, "do": "new-pet", "name": "a", "monster": 21},
        {"at": 0, "do": "new-pet", "name": "b", "monster": 484},
        {"at": 0, "do": "wayward"},
        {"at": 0, "do": "place-egg", "monster": 239, "in": "incubator"},
        {"at": 10, "do": "confirm", "what": "crystallise", "on": "crystallizer", "pet": "a"},
        {"at": 10, "do": "confirm", "what": "crystallise", "on": "crystallizer", "pet": "a"},
        {"at": 20, "do": "confirm", "what": "fuse", "on": "fusion", "pet": "b", "feeder": "b"},
        {"at": 30, "do": "confirm", "what": "sell", "pet": "b", "answer": 0},
        {"at": 2000, "do": "hatch", "on": "incubator"},
        {"at": 2000, "do": "hatch", "on": "incubator"},
        {"at": 2000, "do": "buy-expansion", "item": 9001},
        {"at": 2000, "do": "buy-expansion", "item": 9001}
      ]})");
    ASSERT_EQ(steps.size(), 12u);
    EXPECT_TRUE(econSimHas(steps[2], "log Pet (index:0) has no home."));
    EXPECT_TRUE(econSimHas(steps[2], "job 1073741826 3 1 running 0 "));
    EXPECT_TRUE(econSimHas(steps[3], "select incubator 0"));
    // The egg starts at 0 and takes 1800 seconds, so the hatch steps at 2000 come after its end.
    EXPECT_TRUE(econSimHas(steps[3], "job 1073741829 2 0 running 0 1800 0"));
    // A young creature: the lesson first, nothing booked; confirmed again it
    // is crystallised and leaves its home.
    EXPECT_TRUE(econSimHas(steps[4], "tutorial 316"));
    EXPECT_FALSE(econSimHas(steps[4], "job 1073741827"));
    EXPECT_TRUE(econSimHas(steps[5], "stat crystalize_pet"));
    EXPECT_TRUE(econSimHas(steps[5], "job 1073741827 11 0 running 10 "));
    EXPECT_FALSE(econSimHas(steps[5], "job 1073741826 3 0 "));
    // One of the two pets is gone, while both currencies and the dust are as they were at the
    // start.
    EXPECT_TRUE(econSimHas(steps[5], "player currency 5000 currency2 50 dust 150 pets 1"));
    // Pet b is given as its own feeder. The refusal reaches the log and an info dialog, and the
    // pet count in the next step shows that b was not used up.
    EXPECT_TRUE(econSimHas(steps[6], "log payForAndStartAppointment - error - That cannot be done"));
    EXPECT_TRUE(econSimHas(steps[6], "screen infoDialog "));
    EXPECT_TRUE(econSimHas(steps[7], "player currency 5000 currency2 50 dust 150 pets 1"));
    // Hatching twice gives one creature.
    EXPECT_TRUE(econSimHas(steps[8], "hatched 239"));
    EXPECT_TRUE(econSimHas(steps[9], "hatched 239"));
    // Both hatch steps print the creature, so the count is what proves a single birth: 1 pet
    // before, 2 after, not 3.
    EXPECT_TRUE(econSimHas(steps[9], "player currency 5000 currency2 50 dust 150 pets 2"));
    for (const char* line : {"playfield unlockTiles 9001", "event EVENT_PURCHASE_EXPANSION", "stat homeworld_expansion",
                             "expansion true"})
        EXPECT_TRUE(econSimHas(steps[10], line)) << line;
    EXPECT_TRUE(econSimHas(steps[11], "expansion false"));
    // The purchase is counted once; repeating item 9001 only answers false.
    EXPECT_FALSE(econSimHas(steps[11], "stat homeworld_expansion"));
}

TEST(EconSimRun, StorePurchasesPayGrantAndPushTheSaveForStarGems) {
    const auto steps = econSimSteps(R"({
      "player": {"level": 10, "currency": 5000, "currency2": 50, "dust": 500},
      "steps": [
        {"at": 0, "do": "buy", "item": 103},
        {"at": 0, "do": "buy", "item": 102},
        {"at": 0, "do": "buy", "item": 121, "receipt": "ok"},
        {"at": 0, "do": "buy", "item": 121, "receipt": "refused"},
        {"at": 0, "do": "buy", "item": 121, "receipt": "cancelled"},
        {"at": 0, "do": "buy", "item": 101}
      ]})");
    ASSERT_EQ(steps.size(), 6u);
    // Star gems: paid, granted, the save sent now.
    for (const char* line : {"result 0", "paid 2:10", "granted 4:0:1000", "save-now 1"})
        EXPECT_TRUE(econSimHas(steps[0], line)) << line;
    EXPECT_TRUE(econSimHas(steps[0], "stamps cooldown 0 regular-start "));
    // Lunar alone waits for the regular save.
    EXPECT_TRUE(econSimHas(steps[1], "result 0"));
    EXPECT_TRUE(econSimHas(steps[1], "save-now 0"));
    // A real-money pack: granted for an accepted receipt only, nothing paid.
    for (const char* line : {"result 0", "granted 4:0:550", "save-now 1"})
        EXPECT_TRUE(econSimHas(steps[2], line)) << line;
    EXPECT_FALSE(econSimHas(steps[2], "paid "));
    // A refused and a cancelled receipt end alike, with result 1 and nothing granted.
    for (size_t refused : {3u, 4u}) {
        EXPECT_TRUE(econSimHas(steps[refused], "result 1")) << refused;
        EXPECT_FALSE(econSimHas(steps[refused], "granted ")) << refused;
    }
    // A tile item with no playfield to put it on: answered, nothing paid.
    EXPECT_TRUE(econSimHas(steps[5], "result 0"));
    // The result is 0 although nothing was placed, so the result alone does not prove a purchase;
    // the absent lines show what happened.
    for (const char* line : {"placing ", "paid ", "granted "})
        EXPECT_FALSE(econSimHas(steps[5], line)) << line;
}

// The cancel value picks the placement that is broken off: true stops the first one, and 1 lets
// one tile be put down and stops the next. Without it, lamps go on being placed until money or the
// limit ends it. Money and tiles carry over from step to step, so the order of the steps matters.
TEST(EconSimRun, TileItemsArePlacedOnTheHomePlayfield) {
    // A crystal rock (1500 lunar) and moon lamps (a decoration: 250, then 1000).
    const auto steps = econSimSteps(R"({
      "player": {"level": 10, "currency": 2800, "currency2": 50},
      "playfield": "home",
      "steps": [
        {"at": 0, "do": "buy", "item": 101, "cell": [5, 5], "cancel": true},
        {"at": 0, "do": "buy", "item": 101, "cell": [5, 5]},
        {"at": 0, "do": "buy", "item": 102, "cell": [5, 5], "cancel": 1},
        {"at": 0, "do": "buy", "item": 102, "cell": [5, 5]}
      ]})");
    ASSERT_EQ(steps.size(), 4u);
    // Returns the matching lines in order, so comparing with a list also fixes how many there are;
    // econSimHas would accept a second payment unnoticed.
    const auto lines = [&](size_t index, const char* prefix) {
        std::vector<std::string> found;
        for (const std::string& line : steps[index])
            if (line.rfind(prefix, 0) == 0)
                found.push_back(line);
        return found;
    };
    // Cancelled: placed from the nearest valid cell, nothing paid or granted.
    EXPECT_EQ(lines(0, "placing "), std::vector<std::string>{"placing 101 at 5 0"});
    EXPECT_TRUE(econSimHas(steps[0], "result 0"));
    EXPECT_TRUE(econSimHas(steps[0], "cancelled"));
    for (const char* line : {"paid ", "granted ", "placed "})
        EXPECT_FALSE(econSimHas(steps[0], line)) << line;
    EXPECT_TRUE(econSimHas(steps[0], "player currency 2800 "));
    // Put down: paid once, the tile granted where it was put; a rock is not placed again.
    EXPECT_EQ(lines(1, "placing "), std::vector<std::string>{"placing 101 at 5 0"});
    EXPECT_EQ(lines(1, "paid "), std::vector<std::string>{"paid 1:1500"});
    EXPECT_EQ(lines(1, "granted "), std::vector<std::string>{"granted 16:6:1"});
    EXPECT_EQ(lines(1, "placed "), std::vector<std::string>{"placed 5 0"});
    EXPECT_FALSE(econSimHas(steps[1], "cancelled"));
    // A lamp put down starts again beside the rock; the second is cancelled, unpaid.
    EXPECT_EQ(lines(2, "placing "), (std::vector<std::string>{"placing 102 at 6 0", "placing 102 at 6 -1"}));
    EXPECT_EQ(lines(2, "paid "), std::vector<std::string>{"paid 1:250"});
    EXPECT_EQ(lines(2, "placed "), std::vector<std::string>{"placed 6 0"});
    // 2800 - 1500 for the rock - 250 for the lamp = 1050.
    EXPECT_TRUE(econSimHas(steps[2], "player currency 1050 "));
    // Uncancelled, lamps repeat until the next one cannot be paid.
    EXPECT_EQ(lines(3, "paid "), std::vector<std::string>{"paid 1:1000"});
    EXPECT_EQ(lines(3, "placed "), std::vector<std::string>{"placed 7 0"});
    EXPECT_FALSE(econSimHas(steps[3], "cancelled"));
    // 1050 - 1000 = 50, which cannot pay for another lamp, so placing stops without a cancel.
    EXPECT_TRUE(econSimHas(steps[3], "player currency 50 "));
}

// Buildings bought from the store land on the home playfield headless: the
// breeder, then the incubator, whose construction starts and shows its timer
// (the timer's text needs the 2D framework, which the tool brings along).
TEST(EconSimRun, BuildingsBoughtOnTheHomePlayfieldArePutDown) {
    const auto steps = econSimSteps(R"({
      "player": {"level": 10, "currency": 5000, "currency2": 50},
      "playfield": "home",
      "steps": [
        {"at": 0, "do": "buy", "item": 114, "cell": [5, 5]},
        {"at": 5, "do": "buy", "item": 113, "cell": [9, 5]}
      ]})");
    ASSERT_EQ(steps.size(), 2u);
    for (const char* line : {"result 0", "paid 1:1500", "granted 16:301:1", "placed "})
        EXPECT_TRUE(econSimHas(steps[0], line)) << line;
    for (const char* line : {"result 0", "paid 1:1000", "granted 16:300:1", "event kEventScheduleAppointment", "placed "})
        EXPECT_TRUE(econSimHas(steps[1], line)) << line;
    // 5000 - 1500 - 1000 = 2500, so each building is paid for once.
    EXPECT_TRUE(econSimHas(steps[1], "player currency 2500 "));
}

TEST(EconSimRun, TheMoonLampIsSoldUpToItsLimit) {
    // Item 102, the moon lamp, limit 3; the home world holds one already.
    // Bought four times, each put down once: two are paid, then the limit.
    const auto steps = econSimSteps(R"({
      "player": {"level": 10, "currency": 90000, "currency2": 50},
      "playfield": "home",
      "steps": [
        {"at": 0, "do": "buy", "item": 102, "cell": [5, 5], "cancel": 1},
        {"at": 0, "do": "buy", "item": 102, "cell": [5, 5], "cancel": 1},
        {"at": 0, "do": "buy", "item": 102, "cell": [5, 5], "cancel": 1},
        {"at": 0, "do": "buy", "item": 102, "cell": [5, 5], "cancel": 1}
      ]})");
    ASSERT_EQ(steps.size(), 4u);
    EXPECT_TRUE(econSimHas(steps[0], "result 0"));
    EXPECT_TRUE(econSimHas(steps[0], "paid 1:250"));
    EXPECT_TRUE(econSimHas(steps[0], "cancelled")) << "the second put-down, cancelled";
    // The second reaches the limit: paid, and the repeat placement ends by itself.
    EXPECT_TRUE(econSimHas(steps[1], "paid 1:1000"));
    EXPECT_TRUE(econSimHas(steps[1], "placed "));
    // This step also asks for a cancel after one lamp, but three are owned by then, 1 + 2, so no
    // further placement starts and there is nothing to cancel.
    EXPECT_FALSE(econSimHas(steps[1], "cancelled"));
    // Then refused with the store's limit text, nothing paid or placed.
    for (size_t index : {2u, 3u}) {
        // At the limit the result is 3, and the missing placing line shows that the purchase is
        // refused before any placement begins.
        EXPECT_TRUE(econSimHas(steps[index], "result 3")) << index;
        EXPECT_TRUE(econSimHas(steps[index],
                               "dialog Store Limit: You already own 3 of these, the most you may have."))
            << index;
        for (const char* line : {"paid ", "granted ", "placing ", "placed "})
            EXPECT_FALSE(econSimHas(steps[index], line)) << index << " " << line;
    }

    // Put down again and again, the lamps stop at three owned.
    const auto repeat = econSimSteps(R"({
      "player": {"level": 10, "currency": 90000, "currency2": 50},
      "playfield": "home",
      "steps": [{"at": 0, "do": "buy", "item": 102, "cell": [5, 5]}]})");
    ASSERT_EQ(repeat.size(), 1u);
    size_t placed = 0;
    for (const std::string& line : repeat[0])
        placed += line.rfind("placed ", 0) == 0 ? 1 : 0;
    // Money is no bound here, as 90000 is far above the 1250 spent. One lamp owned plus two placed
    // makes the limit of 3.
    EXPECT_EQ(placed, 2u);
    EXPECT_FALSE(econSimHas(repeat[0], "cancelled"));
}

TEST(EconSimRun, APlayerWithoutTheHomeWorldsLampBuysThreeAndTheFourthIsRefused) {
    // The home level's lamp 19 is the player's own and counts toward the
    // limit; a player who sold it holds none, so three are sold.
    const auto steps = econSimSteps(R"({
      "player": {"level": 10, "currency": 90000, "currency2": 50, "removedTiles": [19]},
      "playfield": "home",
      "steps": [
        {"at": 0, "do": "buy", "item": 102, "cell": [5, 5], "cancel": 1},
        {"at": 0, "do": "buy", "item": 102, "cell": [5, 5], "cancel": 1},
        {"at": 0, "do": "buy", "item": 102, "cell": [5, 5], "cancel": 1},
        {"at": 0, "do": "buy", "item": 102, "cell": [5, 5], "cancel": 1}
      ]})");
    ASSERT_EQ(steps.size(), 4u);
    // The price follows the number owned: 250 with none or one, 1000 with two. In the test before,
    // the lamp already in the home world makes the first one bought the second one owned, so 250
    // is charged only once there.
    const char* const paid[] = {"paid 1:250", "paid 1:250", "paid 1:1000"};
    for (size_t index = 0; index < 3; ++index) {
        EXPECT_TRUE(econSimHas(steps[index], "result 0")) << index;
        EXPECT_TRUE(econSimHas(steps[index], paid[index])) << index;
        EXPECT_TRUE(econSimHas(steps[index], "placed ")) << index;
    }
    EXPECT_TRUE(econSimHas(steps[3], "result 3"));
    EXPECT_TRUE(
        econSimHas(steps[3], "dialog Store Limit: You already own 3 of these, the most you may have."));
    for (const char* line : {"paid ", "granted ", "placing ", "placed "})
        EXPECT_FALSE(econSimHas(steps[3], line)) << line;
    EXPECT_TRUE(econSimHas(steps[3], "player currency 88500 ")) << "250 + 250 + 1000 paid";

    // Put down again and again, the lamps stop at three.
    const auto repeat = econSimSteps(R"({
      "player": {"level": 10, "currency": 90000, "currency2": 50, "removedTiles": [19]},
      "playfield": "home",
      "steps": [{"at": 0, "do": "buy", "item": 102, "cell": [5, 5]}]})");
    ASSERT_EQ(repeat.size(), 1u);
    size_t placed = 0;
    for (const std::string& line : repeat[0])
        placed += line.rfind("placed ", 0) == 0 ? 1 : 0;
    // None is owned at the start, so all three can be put down, one more than with lamp 19 in
    // place.
    EXPECT_EQ(placed, 3u);
}

TEST(EconSimRun, BadScenariosAreRefused) {
    econSimRun({"run", "/nonexistent/scenario.json"}, 2);
    // Refused in turn: broken JSON, times that go backwards (5, then 1), an unknown action, a tap
    // on a building that is not there, a building x at tile 20, an unknown playfield, a cell with
    // one coordinate, and removed tiles given as 0, as text or as 2147483648, one above the
    // largest signed 32-bit integer. econSimSteps makes the check through its expected status.
    for (const char* scenario :
         {"{", R"({"steps": [{"at": 5, "do": "wayward"}, {"at": 1, "do": "wayward"}]})",
          R"({"steps": [{"at": 0, "do": "teleport"}]})",
          R"({"steps": [{"at": 0, "do": "tap", "on": "nowhere"}]})",
          R"({"buildings": [{"name": "x", "tile": 20}]})", R"({"playfield": "moon"})",
          R"({"playfield": "home", "steps": [{"at": 0, "do": "buy", "item": 101, "cell": [5]}]})",
          R"({"player": {"removedTiles": [0]}})", R"({"player": {"removedTiles": "19"}})",
          R"({"player": {"removedTiles": [2147483648]}})"})
        econSimSteps(scenario, 2);
}

} // namespace
