// The crystallizer's crystal list as hud_probe drives it on the stored player
// of the load fixture: the order of the stored crystals, the entries' names,
// the choice while dragging, and a crystal sold from its entry through the
// stand-in sell dialog's answer.

#include "hud_probe/HudProbe.h"

#include "art/ArtLibrary.h"
#include "support/TempDir.h"
#include "support/TestData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Each entry is element:attack:defence. The storage order differs from the list order on purpose
// of the checks below, and the two crystals of element 1 have equal sums, 5 + 3 and 4 + 4, to
// exercise the tie.
const char* const kCrystalStorage = "1:5:3,3:6:6,1:4:4,5:1:1";
const char* const kCrystallizer = R"(tile={"$tile": {"type": "crystallizer"}})";

// Loads both art sets and the stored player, then appends the test's own options. Output and
// errors stay apart here, since the traces are compared with the output alone.
int crystalListRun(const std::vector<std::string>& extra, std::string& out, std::string& err) {
    const std::string reply = (std::filesystem::path(VEX_PLAYER_FIXTURE_FOLDER) / "load.amf").string();
    std::vector<std::string> arguments = {"--art",         vex::test::artFixture("bundled").string(),
                                          "--art",         vex::test::artFixture("hud_test").string(),
                                          "--player-data", reply};
    arguments.insert(arguments.end(), extra.begin(), extra.end());
    std::ostringstream outStream;
    std::ostringstream errStream;
    const int status = hudprobe::run(arguments, outStream, errStream);
    out = outStream.str();
    err = errStream.str();
    art::ArtLibrary::reset();
    return status;
}

// Splits the output without dropping blank lines, so neighbouring elements are neighbouring lines
// of the output; the sale test relies on that to read the line after a match.
std::vector<std::string> crystalListLines(const std::string& out) {
    std::vector<std::string> lines;
    std::istringstream stream(out);
    std::string line;
    while (std::getline(stream, line))
        lines.push_back(line);
    return lines;
}

// The lines of the trace that start with one of the words after their frame.
std::vector<std::string> crystalListTrace(const std::string& out, const std::vector<std::string>& words) {
    std::vector<std::string> picked;
    for (const auto& line : crystalListLines(out)) {
        // The first character that is not a digit must be the first space, so "3 built ..." passes
        // and "frame 3 layer ..." is dropped.
        const auto space = line.find(' ');
        if (space == std::string::npos || line.find_first_not_of("0123456789") != space)
            continue;
        const std::string rest = line.substr(space + 1);
        // The added space makes the word match whole. The picked line keeps its frame number, so
        // the expectations check when a thing happened as well as what.
        if (std::any_of(words.begin(), words.end(),
                        [&](const std::string& word) { return rest.starts_with(word + " "); }))
            picked.push_back(line);
    }
    return picked;
}

// Writes the script and closes it before returning its path; the folder belongs to the test and
// has to outlast the run.
std::string crystalListScript(const vex::test::TempDir& folder, const std::string& text) {
    const auto path = folder.path() / "script.txt";
    std::ofstream(path) << text;
    return path.string();
}

// Entry 0 is 5:1:1, the highest element, although it is stored last. Its sale must remove it from
// storage, pay for it, rebuild the list and announce the new first entry, in that order. The 9
// lunar paid bring the balance to 509, so it stood at 500.
TEST(HudProbeCrystalList, ACrystalSoldFromItsEntryPaysItsValueAndRebuildsTheList) {
    const vex::test::TempDir folder;
    std::string out;
    std::string err;
    ASSERT_EQ(crystalListRun({"--crystals", kCrystalStorage, "--symbol", "CrystalListTestMC", "--bind",
                              kCrystallizer, "--trace-list", "--print-crystals", "--print-dialogs",
                              "--script", crystalListScript(folder, "2 tap-entry 0\n3 answer 1\n")},
                             out, err),
              0)
        << err;
    // Element descending; 1:5:3 before 1:4:4 (both 8) by storage order; the first chosen without a word.
    EXPECT_EQ(crystalListTrace(out, {"storage", "lunar", "built", "centre"}),
              (std::vector<std::string>{"0 storage 1:5:3,3:6:6,1:4:4,5:1:1",
                                        "0 built 5:1:1,3:6:6,1:5:3,1:4:4", "3 storage 1:5:3,3:6:6,1:4:4",
                                        "3 lunar 509", "3 built 3:6:6,1:5:3,1:4:4", "3 centre 3:6:6"}))
        << out;
    // The sale is asked on frame 2 (5 + 2 x (1 + 1) = 9 lunar).
    const auto lines = crystalListLines(out);
    // Finds the exact line of the frame on which the question appears; the dialog's own line is
    // expected directly below it.
    const auto asked =
        std::find(lines.begin(), lines.end(), "frame 2 layer SellCrystalDialog* cover on held -");
    ASSERT_NE(asked, lines.end()) << out;
    // Checked after the iterator itself is known to be valid, since stepping past the end is
    // undefined, and before the next line is read.
    ASSERT_NE(asked + 1, lines.end()) << out;
    EXPECT_EQ(*(asked + 1), "dialog SellCrystalDialog flags 6")
        << out;
}

// Covers both ways out of the question: answer 0 on frame 3, and closing the dialog on frame 13
// after a second tap. The second tap also shows that the entry can still be tapped after a
// refusal.
TEST(HudProbeCrystalList, DecliningOrClosingTheQuestionSellsNothing) {
    const vex::test::TempDir folder;
    std::string out;
    std::string err;
    ASSERT_EQ(crystalListRun(
                  {"--crystals", kCrystalStorage, "--symbol", "CrystalListTestMC", "--bind", kCrystallizer,
                   "--trace-list", "--print-crystals", "--print-dialogs", "--script",
                   crystalListScript(folder, "2 tap-entry 0\n3 answer 0\n12 tap-entry 0\n13 close-active\n")},
                  out, err),
              0)
        << err;
    // No storage, lunar, built or centre line may follow frame 0, so neither way out changes the
    // crystals, the balance or the choice.
    EXPECT_EQ(
        crystalListTrace(out, {"storage", "lunar", "built", "centre"}),
        (std::vector<std::string>{"0 storage 1:5:3,3:6:6,1:4:4,5:1:1", "0 built 5:1:1,3:6:6,1:5:3,1:4:4"}))
        << out;
    // Both questions were asked and closed.
    const auto lines = crystalListLines(out);
    // A dash in the layer's place means no dialog is left on that frame; the count of one also
    // rules out a repeated report.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "frame 3 layer - cover on held -"), 1) << out;
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "frame 13 layer - cover on held -"), 1) << out;
}

// The sale takes 3:6:6 out of the middle, and 29 lunar bring the balance to 529. The first entry
// is the same before and after, yet a centre line is still expected, because the owner is told
// after the rebuild whether or not the choice changed.
TEST(HudProbeCrystalList, ASaleTellsTheOwnerOfTheChoiceEvenWhenItStaysTheSame) {
    const vex::test::TempDir folder;
    std::string out;
    std::string err;
    // The second entry (3:6:6, 5 + 2 x 12 = 29 lunar) is sold; 5:1:1 stays first and chosen.
    ASSERT_EQ(crystalListRun({"--crystals", kCrystalStorage, "--symbol", "CrystalListTestMC", "--bind",
                              kCrystallizer, "--trace-list", "--print-crystals", "--script",
                              crystalListScript(folder, "2 tap-entry 1\n3 answer 1\n")},
                             out, err),
              0)
        << err;
    EXPECT_EQ(crystalListTrace(out, {"storage", "lunar", "built", "centre"}),
              (std::vector<std::string>{"0 storage 1:5:3,3:6:6,1:4:4,5:1:1",
                                        "0 built 5:1:1,3:6:6,1:5:3,1:4:4", "3 storage 1:5:3,1:4:4,5:1:1",
                                        "3 lunar 529", "3 built 5:1:1,1:5:3,1:4:4", "3 centre 5:1:1"}))
        << out;
}

TEST(HudProbeCrystalList, EachEntryShowsItsCrystalsLootNameAttackAndDefence) {
    std::string out;
    std::string err;
    ASSERT_EQ(crystalListRun({"--crystals", kCrystalStorage, "--symbol", "CrystalListTestMC", "--bind",
                              kCrystallizer, "--tree"},
                             out, err),
              0)
        << err;
    // Gathered in the order the tree prints them, which follows the list from its first entry
    // down.
    std::vector<std::string> names;
    std::vector<std::string> stats;
    for (const auto& line : crystalListLines(out)) {
        // Cuts the value out from between " = " and " at ", quotes included. With those found at
        // 10 and 27, it takes 27 - 10 - 3 = 14 characters from 13, the length of "Fire Crystal"
        // with its quotes.
        if (line.find(".crystalName = ") != std::string::npos)
            names.push_back(line.substr(line.find(" = ") + 3, line.find(" at ") - line.find(" = ") - 3));
        if (line.find(".crystal$getAttack = ") != std::string::npos ||
            line.find(".crystal$getDefense = ") != std::string::npos)
            stats.push_back(line.substr(line.find(" = ") + 3, line.find(" at ") - line.find(" = ") - 3));
    }
    // List order again: element 5 is Terra, 3 is Aquatic, and both crystals of element 1 are Fire.
    EXPECT_EQ(names, (std::vector<std::string>{"\"Terra Crystal\"", "\"Aquatic Crystal\"", "\"Fire Crystal\"",
                                               "\"Fire Crystal\""}))
        << out;
    // Attack comes before defence for each entry, so the third pair, 5 and 3, is 1:5:3 and shows
    // that the two are not swapped.
    EXPECT_EQ(stats, (std::vector<std::string>{"\"1\"", "\"1\"", "\"6\"", "\"6\"", "\"5\"", "\"3\"", "\"4\"",
                                               "\"4\""}))
        << out;
}

TEST(HudProbeCrystalList, ADragChoosesTheEntryItBringsOutAndTheFirstWhenNoneSticksOut) {
    const vex::test::TempDir folder;
    std::string out;
    std::string err;
    // Entries 100 pixels apart stick out within 30 pixels of the centre: 80 pixels up brings out the
    // second, 50 more none.
    ASSERT_EQ(crystalListRun({"--crystals", kCrystalStorage, "--symbol", "CrystalListTestMC", "--bind",
                              kCrystallizer, "--protrude", "1", "10", "--trace-list", "--script",
                              crystalListScript(folder, "2 down 150 200\n3 move 150 180\n4 move 150 100\n"
                                                        "5 move 150 50\n")},
                             out, err),
              0)
        << err;
    // The 80 pixels count from frame 3's position, 180. On frame 4 the second entry is 100 - 80 =
    // 20 from the centre and sticks out. On frame 5 the shift is 130: the second is 30 away, no
    // longer within reach, and the third 70, so the choice falls back to the first. Frame 3 leaves
    // the first chosen and prints nothing.
    EXPECT_EQ(
        crystalListTrace(out, {"built", "centre"}),
        (std::vector<std::string>{"0 built 5:1:1,3:6:6,1:5:3,1:4:4", "4 centre 3:6:6", "5 centre 5:1:1"}))
        << out;
}

// Two causes with one result: a tile with no crystals, and crystals with no tile. Both run the
// same full drag, press to release.
TEST(HudProbeCrystalList, AnEmptyStorageOrNoTileListsNothingAndDragsChangeNothing) {
    const vex::test::TempDir folder;
    const std::string drag =
        crystalListScript(folder, "2 down 150 200\n3 move 150 150\n4 move 150 60\n5 up 150 60\n");
    struct Case {
        const char* name;
        const char* storage;
        bool tile;
    };
    // One script file serves both cases, as the run just reads it. The case name is put into each
    // failure message to tell them apart.
    for (const Case& c : {Case{"empty storage", "", true}, Case{"no tile", kCrystalStorage, false}}) {
        std::vector<std::string> arguments = {"--crystals",   c.storage,    "--symbol", "CrystalListTestMC",
                                              "--trace-list", "--protrude", "1",        "55",
                                              "--script",     drag};
        // Leaving the bind out is what makes the "no tile" case; its storage is the full one, so
        // the empty list comes from the missing tile.
        if (c.tile)
            arguments.insert(arguments.end(), {"--bind", kCrystallizer});
        std::string out;
        std::string err;
        ASSERT_EQ(crystalListRun(arguments, out, err), 0) << c.name << err;
        // The list is built once, empty, and the drag adds no centre or entries line, so there is
        // no choice to announce.
        EXPECT_EQ(crystalListTrace(out, {"built", "centre", "entries"}),
                  std::vector<std::string>{"0 built -"})
            << c.name << "\n"
            << out;
    }
}

} // namespace
