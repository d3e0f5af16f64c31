// The talisman and crystal lists and their pickers as hud_probe drives them on
// the stored player of the load fixture: which crystals a socket is offered
// and in which order, which talismans the lists show, the crystal moved from
// storage into its socket, the pop-ups' places and the pet panel's slot.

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

// Drives lists, pickers and dialogs of talismans and crystals through the probe and checks the
// lines it prints. The tests share one stored player and, where crystals matter, the storage
// below, whose order is significant because equal crystals keep it. pickerProbeRun performs a run
// and returns its text; the other helpers cut that text into lines, look for an exact line or
// fetch one element's line from the tree. Traced lines begin with their frame number, so the
// checks cover when something happens as well as what. Scripted frames leave gaps between taps
// because buttons share a press lock.
const char* const kStorage = "1:5:3,2:2:9,408:1:1,1:4:4,3:6:6";
// Binds "crystal" to the first socket of talisman 2. The same pair appears in the output as
// "socket 2:0".
const char* const kFirstSocket = R"(crystal={"$socket": [2, 0]})";

// Both art folders are loaded, since the test symbols are used next to the bundled ones. The extra
// options go after the common ones, and the art library is reset before the return so that the
// next run starts anew.
int pickerProbeRun(const std::vector<std::string>& extra, std::string& out, std::string& err) {
    const std::string reply = (std::filesystem::path(VEX_PLAYER_FIXTURE_FOLDER) / "load.amf").string();
    std::vector<std::string> arguments = {"--art", vex::test::artFixture("bundled").string(),
                                          "--art", vex::test::artFixture("hud_test").string(),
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

// The lines come back without their newlines. Empty output gives an empty vector, which is why
// callers check the size before they read the first line.
std::vector<std::string> pickerProbeLines(const std::string& out) {
    std::vector<std::string> lines;
    std::istringstream stream(out);
    std::string line;
    while (std::getline(stream, line))
        lines.push_back(line);
    return lines;
}

// Compares whole lines, unlike a plain search in the output: "11 socket 2:0 1:5:3" does not match
// inside a longer line, and "1 event" does not match the end of "11 event".
bool pickerProbeHas(const std::string& out, const std::string& line) {
    const auto lines = pickerProbeLines(out);
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// The tree line (without its indent) that starts with `start`; "" when none.
std::string pickerProbeTreeLine(const std::string& out, const std::string& start) {
    for (const auto& line : pickerProbeLines(out)) {
        // A line of nothing but spaces gives npos and is skipped; otherwise the comparison begins
        // at the first visible character, at whatever depth the element stands. The first match in
        // print order wins, so a longer name with the same beginning could be returned if it came
        // earlier.
        const auto text = line.find_first_not_of(' ');
        if (text != std::string::npos && line.compare(text, start.size(), start) == 0)
            return line.substr(text);
    }
    return {};
}

std::string pickerProbeScript(const vex::test::TempDir& folder, const std::string& text) {
    const auto path = folder.path() / "script.txt";
    // The temporary stream closes at the end of this statement, so the text is in the file before
    // the path is handed to the probe.
    std::ofstream(path) << text;
    return path.string();
}

// A crystal's first number decides the match and the sum of the other two its rank: 3:6:6 counts
// 12 and 2:2:9 counts 11. A socket of kind 1 takes 1:5:3, 1:4:4 and 408:1:1, which fits the other
// kinds tried here too; kind 0 takes the whole storage.
TEST(HudProbeTalismanPickers, ASocketIsOfferedItsElementAndWildCardsStrongestFirst) {
    struct Case {
        const char* sockets;
        // False leaves out --crystals, which gives the empty list.
        bool stored;
        // The whole first line of output, with "-" for an empty list.
        const char* built;
        // The line for the entry the list centres on, which is the strongest; "" when there is
        // nothing to centre.
        const char* centre;
    };
    // Powers 12, 11, 8, 8, 2: the equal eights keep the storage's order.
    for (const Case& c : {Case{"2=0", true, "0 built 3:6:6,2:2:9,1:5:3,1:4:4,408:1:1", "0 centre 3:6:6"},
                          Case{"2=1", true, "0 built 1:5:3,1:4:4,408:1:1", "0 centre 1:5:3"},
                          Case{"2=3", true, "0 built 3:6:6,408:1:1", "0 centre 3:6:6"},
                          Case{"2=1", false, "0 built -", ""}}) {
        std::vector<std::string> arguments = {"--sockets", c.sockets, "--symbol", "TalismanCrystalListTestMC",
                                              "--bind", kFirstSocket, "--trace-list", "--tree"};
        if (c.stored)
            arguments.insert(arguments.end(), {"--crystals", kStorage});
        std::string out;
        std::string err;
        ASSERT_EQ(pickerProbeRun(arguments, out, err), 0) << err;
        const auto lines = pickerProbeLines(out);
        ASSERT_GE(lines.size(), 1u) << out;
        EXPECT_EQ(lines[0], c.built) << c.sockets;
        // Tests the first character, so the case with an empty text skips the check.
        if (*c.centre)
            EXPECT_TRUE(pickerProbeHas(out, c.centre)) << out;
        // The message stays only over an empty list.
        const std::string message = pickerProbeTreeLine(out, "HudText TalismanCrystalListTestMC.list.noCrystalsMessage");
        // An element that was not found also gives "", and that text does not end in " hidden".
        // Without this check the empty-storage case would pass with no message in the tree.
        ASSERT_NE(message, "") << out;
        EXPECT_EQ(message.ends_with(" hidden"), c.stored) << message;
    }
}

// The rarity -1 accepts any, 2 accepts the free talisman 2, and 1 would accept only talisman 0,
// which a pet wears. With no rarity bound the list stays empty, and so it does when talisman 2 is
// already in the chosen list.
TEST(HudProbeTalismanPickers, TheTalismanPickerOffersFreeTalismansOfTheAskedRarityNotChosenYet) {
    // Talisman 0 (common) is on pet 3; talisman 2 is uncommon and free.
    struct Case {
        std::vector<std::string> bindings;
        const char* built;
    };
    for (const Case& c : {Case{{"talismanRarity=-1"}, "0 built 2"}, Case{{"talismanRarity=2"}, "0 built 2"},
                          Case{{"talismanRarity=1"}, "0 built -"}, Case{{}, "0 built -"},
                          Case{{"talismanRarity=-1", R"(talismanList=[{"$talisman": 2}])"}, "0 built -"}}) {
        std::vector<std::string> arguments = {"--symbol", "TalismanSelectListTestMC", "--trace-list"};
        // The option is repeated for each binding, as the probe takes one binding per --bind.
        for (const auto& binding : c.bindings)
            arguments.insert(arguments.end(), {"--bind", binding});
        std::string out;
        std::string err;
        ASSERT_EQ(pickerProbeRun(arguments, out, err), 0) << err;
        const auto lines = pickerProbeLines(out);
        ASSERT_GE(lines.size(), 1u) << out;
        // The label guards against the case without bindings, where reading element 0 would be
        // undefined. It names just the first binding, so the first and last cases carry the same
        // label.
        EXPECT_EQ(lines[0], c.built) << (c.bindings.empty() ? "unset" : c.bindings[0]);
    }
}

// Type 0 keeps both talismans and type 5 neither. Types 1 and 2 both leave talisman 2, which has a
// socket and is also on no pet, so these cases do not tell apart which of the two properties a
// type asks for.
TEST(HudProbeTalismanPickers, TheDialogListCullsByItsTypeAndItsEntriesShowTheTalisman) {
    struct Case {
        const char* type;
        const char* built;
    };
    // Talisman 2 gets one socket; talisman 0 has none and is on a pet.
    for (const Case& c : {Case{"0", "0 built 0,2"}, Case{"1", "0 built 2"}, Case{"2", "0 built 2"},
                          Case{"5", "0 built -"}}) {
        std::string out;
        std::string err;
        ASSERT_EQ(pickerProbeRun({"--sockets", "2=1", "--symbol", "TalismanListTestMC", "--bind",
                                  std::string("talismanListType=") + c.type, "--bind",
                                  R"(centerSelectList=[{"$talisman": 0}, {"$talisman": 2}])", "--trace-list",
                                  "--tree"},
                                 out, err),
                  0)
            << err;
        const auto lines = pickerProbeLines(out);
        ASSERT_GE(lines.size(), 1u) << out;
        EXPECT_EQ(lines[0], c.built) << c.type;
        // The entries are examined only for type 0, the one case that lists both talismans.
        // Building a std::string compares the text; comparing the pointers would not.
        if (std::string(c.type) != "0")
            continue;
        // The equip symbol exactly for the talisman on a pet; names and rarities through "info".
        std::vector<std::string> symbols;
        std::vector<std::string> names;
        for (const auto& line : lines) {
            if (line.find(".equipSymbol") != std::string::npos)
                symbols.push_back(line.ends_with(" hidden") ? "hidden" : "shown");
            // Skips the three characters of " = " and keeps the quotes, so the expected names
            // carry them too.
            if (line.find(".info$getTalismanRarity = ") != std::string::npos)
                names.push_back(line.substr(line.find(" = ") + 3));
        }
        // The order is that of the bound list: talisman 0, worn and common, then talisman 2, free
        // and uncommon.
        EXPECT_EQ(symbols, (std::vector<std::string>{"shown", "hidden"})) << out;
        EXPECT_EQ(names, (std::vector<std::string>{"\"Common\"", "\"Uncommon\""})) << out;
    }
}

// The talisman gets two sockets, of kinds 1 and 0, and only the first is bound. Its list centres
// 1:5:3, so the confirm button takes that crystal without any scrolling.
TEST(HudProbeTalismanPickers, AChosenCrystalLeavesStorageForTheSocketsSavedRecord) {
    const vex::test::TempDir folder;
    std::string out;
    std::string err;
    // The shared press lock wants the confirm tap 210 ms after the socket's.
    ASSERT_EQ(pickerProbeRun({"--crystals", kStorage, "--sockets", "2=1,0", "--symbol", "TalismanPickerTestMC",
                              "--bind", kFirstSocket, "--trace-list", "--print-crystals", "--print-dialogs",
                              "--print-events", "kStartingCrystalSelection,kEndingCrystalSelection", "--script",
                              pickerProbeScript(folder, "2 tap socket\n10 tap confirmButton\n11 answer 1\n")},
                             out, err),
              0)
        << err;
    // Follows the move through its frames: both sockets are empty in frame 0, the picker is built
    // in frame 2, and only the answer in frame 11 takes 1:5:3 out of storage and into socket 2:0.
    // The remaining four crystals keep their order.
    for (const char* line :
         {"0 storage 1:5:3,2:2:9,408:1:1,1:4:4,3:6:6", "0 socket 2:0 empty", "0 socket 2:1 empty",
          "2 event kStartingCrystalSelection stage", "2 built 1:5:3,1:4:4,408:1:1", "2 centre 1:5:3",
          "11 storage 2:2:9,408:1:1,1:4:4,3:6:6", "11 socket 2:0 1:5:3", "11 event kEndingCrystalSelection stage"})
        EXPECT_TRUE(pickerProbeHas(out, line)) << line << "\n" << out;
    EXPECT_TRUE(pickerProbeHas(out, "dialog ConfirmationDialogSetTalismanCrystal flags 6")) << out;
    // The other socket is untouched, and nothing ended before the answer.
    EXPECT_FALSE(pickerProbeHas(out, "11 socket 2:1 1:5:3")) << out;
    // Looks for the beginning of the line only. The confirm tap in frame 10 merely asks the
    // question, so the selection must not have ended there.
    EXPECT_EQ(out.find("10 event kEndingCrystalSelection"), std::string::npos) << out;
}

// One script covers three stretches: frames 2 to 20 decline and cancel, frames 30 to 41 fill the
// socket, and frames 50 to 61 press the full socket twice, first answered with no and then with
// yes.
TEST(HudProbeTalismanPickers, DecliningOrCancellingMovesNothingAndAFullSocketAsksToRemove) {
    const vex::test::TempDir folder;
    std::string out;
    std::string err;
    // Decline the second question (the picker stays), cancel, then fill the socket and press it again.
    ASSERT_EQ(pickerProbeRun({"--crystals", kStorage, "--sockets", "2=1", "--symbol", "TalismanPickerTestMC",
                              "--bind", kFirstSocket, "--print-crystals", "--print-dialogs", "--print-events",
                              "kStartingCrystalSelection,kEndingCrystalSelection,kRemoveCrystal", "--script",
                              pickerProbeScript(folder, "2 tap socket\n10 tap confirmButton\n11 answer 0\n"
                                                        "20 tap cancelButton\n30 tap socket\n40 tap confirmButton\n"
                                                        "41 answer 1\n50 tap socket\n51 answer 0\n60 tap socket\n"
                                                        "61 answer 1\n")},
                             out, err),
              0)
        << err;
    // The cancel button ends the selection, whereas the declined question in frame 11 does not:
    // the picker has to be still open for the tap in frame 20 to work.
    EXPECT_TRUE(pickerProbeHas(out, "20 event kEndingCrystalSelection stage")) << out;
    EXPECT_FALSE(pickerProbeHas(out, "11 event kEndingCrystalSelection stage")) << out;
    // Storage and socket change only on frame 41.
    std::vector<std::string> changes;
    // Collects the changes in print order. The spaces around the words keep longer names that
    // contain them from matching.
    for (const auto& line : pickerProbeLines(out)) {
        if (line.find(" storage ") != std::string::npos || line.find(" socket ") != std::string::npos)
            changes.push_back(line);
    }
    // The list ends at frame 41 although frame 61 answers yes: the removal is only reported as an
    // event here, and neither storage nor socket changes with it.
    EXPECT_EQ(changes, (std::vector<std::string>{"0 storage 1:5:3,2:2:9,408:1:1,1:4:4,3:6:6", "0 socket 2:0 empty",
                                                 "41 storage 2:2:9,408:1:1,1:4:4,3:6:6", "41 socket 2:0 1:5:3"}))
        << out;
    // A socket with a crystal opens the removal question instead of the picker; only a yes reports.
    EXPECT_TRUE(pickerProbeHas(out, "dialog ConfirmationDialogSetTalismanCrystal flags 6")) << out;
    // The full socket must not start a selection in frame 50. The refusal in frame 51 sends no
    // event, and the consent in frame 61 sends kRemoveCrystal.
    EXPECT_FALSE(pickerProbeHas(out, "50 event kStartingCrystalSelection stage")) << out;
    EXPECT_FALSE(pickerProbeHas(out, "51 event kRemoveCrystal stage")) << out;
    EXPECT_TRUE(pickerProbeHas(out, "61 event kRemoveCrystal stage")) << out;
}

// Both pop-ups are opened in one run, the crystal one in frame 2 and the talisman one in frame 10,
// so the final tree holds the two together. Both need their bindings, the socket for one and the
// rarity for the other.
TEST(HudProbeTalismanPickers, ThePopUpsOpenBesideTheirButtonsTheCrystalOneHeldAboveTheStageFoot) {
    const vex::test::TempDir folder;
    std::string out;
    std::string err;
    ASSERT_EQ(pickerProbeRun({"--crystals", kStorage, "--sockets", "2=0", "--symbol", "TalismanPickerTestMC",
                              "--bind", kFirstSocket, "--bind", "talismanRarity=-1", "--print-events",
                              "kStartingSelection,kStartingCrystalSelection", "--tree", "--geometry", "--script",
                              pickerProbeScript(folder, "2 tap socket\n10 tap pick\n")},
                             out, err),
              0)
        << err;
    EXPECT_TRUE(pickerProbeHas(out, "2 event kStartingCrystalSelection stage")) << out;
    EXPECT_TRUE(pickerProbeHas(out, "10 event kStartingSelection stage")) << out;
    // The crystal pop-up: x 80 + 20; y 40 - 200 + 40 - 10 = -130, moved up by int(768 - 940).
    const std::string crystals = pickerProbeTreeLine(out, "SelectTalismanCrystalCollection TalismanPickerTestMC.socket.");
    EXPECT_NE(crystals.find(" at 100 -302 "), std::string::npos) << out;
    // The y follows the shift in the other direction: 10 + 302 = 312. The clip therefore stays
    // level with its button while the pop-up around it moves up by 172.
    EXPECT_NE(pickerProbeTreeLine(out, "clip GFA at -40 312 "), "") << out;
    // The talisman pop-up: x -15 - 320, never moved.
    const std::string talismans = pickerProbeTreeLine(out, "SelectTalismanCollection TalismanPickerTestMC.pick.");
    // The text stops after the x, -15 - 320 = -335, so the y is not part of this check.
    EXPECT_NE(talismans.find(" at -335 "), std::string::npos) << out;
}

// The counterpart of the test before: here the pop-up's foot ends above the stage's, so no shift
// is applied and y stays at -130 instead of going to -302.
TEST(HudProbeTalismanPickers, ACrystalPopUpWithRoomAboveTheStageFootStaysWhereItOpens) {
    const vex::test::TempDir folder;
    std::string out;
    std::string err;
    ASSERT_EQ(pickerProbeRun({"--crystals", kStorage, "--sockets", "2=0", "--symbol", "CrystalSocketHighTestMC",
                              "--bind", kFirstSocket, "--print-events", "kStartingCrystalSelection", "--tree",
                              "--geometry", "--script", pickerProbeScript(folder, "2 tap socket\n")},
                             out, err),
              0)
        << err;
    EXPECT_TRUE(pickerProbeHas(out, "2 event kStartingCrystalSelection stage")) << out;
    // The button at stage (100, 100): y 40 - 200 + 40 - 10 = -130, its foot above the stage's; "GFA" at 10 + 130.
    const std::string crystals =
        pickerProbeTreeLine(out, "SelectTalismanCrystalCollection CrystalSocketHighTestMC.socket.");
    EXPECT_NE(crystals.find(" at 100 -130 "), std::string::npos) << out;
    EXPECT_NE(pickerProbeTreeLine(out, "clip GFA at -40 140 "), "") << out;
}

// The first tap opens the picker and disables the socket, and the cancel in frame 30 ends the
// selection. The tap in between has to leave no trace except its refusal.
TEST(HudProbeTalismanPickers, ASecondPressOnAnOpenCrystalPickerDoesNothing) {
    const vex::test::TempDir folder;
    std::string out;
    std::string err;
    // Past the shared press lock: the socket refuses as disabled, not as locked.
    ASSERT_EQ(pickerProbeRun({"--crystals", kStorage, "--sockets", "2=0", "--symbol", "TalismanPickerTestMC",
                              "--bind", kFirstSocket, "--trace-list", "--print-events",
                              "kStartingCrystalSelection,kEndingCrystalSelection", "--script",
                              pickerProbeScript(folder, "2 tap socket\n20 tap socket\n30 tap cancelButton\n")},
                             out, err),
              0)
        << err;
    std::vector<std::string> events;
    // Keeps events, refused taps and list builds in one sequence, so a second build or a second
    // start event would show up as an extra line.
    for (const auto& line : pickerProbeLines(out)) {
        if (line.find(" event ") != std::string::npos || line.find(" tap: ") != std::string::npos ||
            line.find(" built ") != std::string::npos)
            events.push_back(line);
    }
    // Four lines, compared as a whole: start, build, refusal, end. A press refused by the lock
    // would be worded differently from "is disabled".
    EXPECT_EQ(events, (std::vector<std::string>{"2 event kStartingCrystalSelection stage",
                                                "2 built 3:6:6,2:2:9,1:5:3,1:4:4,408:1:1",
                                                "20 tap: socket is disabled",
                                                "30 event kEndingCrystalSelection stage"}))
        << out;
}

// Fails without its mend: the list centred its first entry before it knew where its centre was,
// leaving that entry half outside the window, where no tap reaches it.
TEST(HudProbeTalismanPickers, ATapOnAListEntryOpensItsTalismansInformation) {
    const vex::test::TempDir folder;
    std::string out;
    std::string err;
    ASSERT_EQ(pickerProbeRun({"--sockets", "2=1", "--symbol", "TalismanListTestMC", "--bind", "talismanListType=0",
                              "--bind", R"(centerSelectList=[{"$talisman": 0}, {"$talisman": 2}])", "--trace-list",
                              "--print-dialogs", "--tree", "--geometry", "--script",
                              pickerProbeScript(folder, "2 tap-entry 0\n")},
                             out, err),
              0)
        << err;
    // The dialog can only come from the tap in frame 2, the script's single command, so the line
    // proves that the entry was within reach.
    EXPECT_TRUE(pickerProbeHas(out, R"(dialog TalismanInfoDialog flags 6)")) << out;
    // The first entry (56 high) sits at the middle of the 300 high window.
    const std::string first = pickerProbeTreeLine(out, "TalismanScrollCollectionObject TalismanListTestMC.list.");
    EXPECT_NE(first.find(" at 0 121.25 "), std::string::npos) << out;
}

// The slot shows exactly one of two elements: the talisman when one is bound, otherwise the button
// to equip one.
TEST(HudProbeTalismanPickers, ThePetPanelsSlotShowsTheTalismanOrTheEquipButton) {
    for (const bool bound : {true, false}) {
        std::vector<std::string> arguments = {"--symbol", "TalismanPetInfoButtonMC", "--tree"};
        if (bound)
            arguments.insert(arguments.end(), {"--bind", R"(talisman={"$talisman": 0})"});
        std::string out;
        std::string err;
        ASSERT_EQ(pickerProbeRun(arguments, out, err), 0) << err;
        const std::string equip = pickerProbeTreeLine(out, "HudElement TalismanPetInfoButtonMC.equipButton");
        const std::string symbol = pickerProbeTreeLine(out, "PetTalismanSymbol TalismanPetInfoButtonMC.talisman");
        // Both elements have to be in the tree in both cases. A missing one gives "", which would
        // count as not hidden in the checks below.
        ASSERT_NE(equip, "") << out;
        ASSERT_NE(symbol, "") << out;
        // The two expectations are opposites, so showing both elements or neither fails in either
        // case.
        EXPECT_EQ(equip.ends_with(" hidden"), bound) << out;
        EXPECT_EQ(symbol.ends_with(" hidden"), !bound) << out;
    }
}

} // namespace
