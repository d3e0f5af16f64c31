// hud_probe's bestiary: a stored player's records marked by --encounters, the
// rows built behind their loading bar and laid out under the rarity mask as
// --print-journal prints them, a script's filter changes and taps.

#include "hud_probe/HudProbe.h"

#include "art/ArtLibrary.h"
#include "support/TempDir.h"
#include "support/TestData.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Replaces both strings with what this run printed and resets the art library, so runs in one
// process do not build on each other's art.
int journalProbeRun(const std::vector<std::string>& arguments, std::string& out, std::string& err) {
    std::ostringstream outStream;
    std::ostringstream errStream;
    const int status = hudprobe::run(arguments, outStream, errStream);
    out = outStream.str();
    err = errStream.str();
    art::ArtLibrary::reset();
    return status;
}

std::string journalProbeReply() {
    return (std::filesystem::path(VEX_PLAYER_FIXTURE_FOLDER) / "load.amf").string();
}

// The printed states by frame: the state line, then its icon lines.
struct JournalFrame {
    // The text from "journal" on, without the frame number, so that states of different frames can
    // be compared with the same string.
    std::string state;
    std::vector<std::string> icons;
};
std::map<int, JournalFrame> journalFrames(const std::string& out) {
    std::map<int, JournalFrame> frames;
    std::istringstream lines(out);
    std::string line;
    int frame = -1;
    while (std::getline(lines, line)) {
        // Icon lines carry no frame number of their own and belong to the state line printed
        // before them.
        if (line.rfind("icon ", 0) == 0) {
            if (frame >= 0)
                frames[frame].icons.push_back(line);
            continue;
        }
        std::istringstream words(line);
        int number = 0;
        std::string word;
        // Any other line closes the group: with frame back at -1, icon lines that follow it are
        // dropped instead of being added to an older state.
        if (!(words >> number >> word) || word != "journal") {
            frame = -1;
            continue;
        }
        frame = number;
        frames[frame].state = line.substr(line.find("journal"));
    }
    return frames;
}

// Starts on element 1 with mask 33. The marks make form 21:0 seen and 21:1 owned, which the tests
// find as the looks grey and colour, while unmarked forms are dark. The extra arguments go behind
// the script's path.
std::vector<std::string> journalProbeTest(const std::string& script, std::vector<std::string> more = {}) {
    std::vector<std::string> arguments = {"--art",
                                          vex::test::artFixture("bundled").string(),
                                          "--art",
                                          vex::test::artFixture("hud_test").string(),
                                          "--player-data",
                                          journalProbeReply(),
                                          "--encounters",
                                          "21:0=seen,21:1=owned",
                                          "--symbol",
                                          "BestiaryTestMC",
                                          "--bind",
                                          "monsterElement=1",
                                          "--bind",
                                          "rarityMask=33",
                                          "--print-journal",
                                          "--script",
                                          script};
    arguments.insert(arguments.end(), more.begin(), more.end());
    return arguments;
}

TEST(HudProbeJournal, FlameRowLoadsThenShowsItsCommonAndLegendarySpecies) {
    vex::test::TempDir folder;
    const auto script = folder.path() / "script.txt";
    {
        // The inner block closes the file before the probe reads it.
        std::ofstream file(script);
        file << "10 journal 1 1\n";
    }
    std::string out;
    std::string err;
    ASSERT_EQ(journalProbeRun(journalProbeTest(script.string(), {"--frames", "12"}), out, err), 0) << err;
    const auto frames = journalFrames(out);
    ASSERT_FALSE(frames.empty()) << out;
    // Becomes the first frame whose state is not a loading one. The map runs in frame order, so a
    // loading state found later fails the test. This also covers the filter change on frame 10,
    // which must not start a new load because the element stays the same.
    int shown = -1;
    for (const auto& [frame, printed] : frames) {
        if (printed.state.rfind("journal element 1 loading ", 0) == 0) {
            EXPECT_EQ(printed.state.substr(printed.state.size() - 3), "/44") << printed.state;
            EXPECT_EQ(shown, -1) << "loading after shown, frame " << frame;
        } else if (shown == -1) {
            shown = frame;
        }
    }
    // The row must come up after frame 0 and before the script's step on frame 10, or the two
    // checks below would not see the two masks apart.
    ASSERT_GT(shown, 0) << out;
    ASSERT_LT(shown, 10) << out;
    EXPECT_EQ(frames.at(shown).state, "journal element 1 shown enabled 1");
    // Forms of a species stand 100 apart from x 20, and the next species starts 100 lower. The
    // dark forms, neither seen nor owned, have the frame "none".
    EXPECT_EQ(frames.at(shown).icons, (std::vector<std::string>{
                                          "icon 21:0 at 20 40 look grey frame \"flame\"",
                                          "icon 21:1 at 120 40 look colour frame \"flame\"",
                                          "icon 21:2 at 220 40 look dark frame \"none\"",
                                          "icon 601:0 at 20 140 look dark frame \"none\"",
                                          "icon 601:1 at 120 140 look dark frame \"none\"",
                                          "icon 601:2 at 220 140 look dark frame \"none\"",
                                      }))
        << out;
    ASSERT_TRUE(frames.count(10)) << out;
    EXPECT_EQ(frames.at(10).state, "journal element 1 shown enabled 1");
    // Mask 1 leaves species 21 where it was and takes 601 away, so 601 came from the other bit of
    // 33.
    EXPECT_EQ(frames.at(10).icons, (std::vector<std::string>{
                                       "icon 21:0 at 20 40 look grey frame \"flame\"",
                                       "icon 21:1 at 120 40 look colour frame \"flame\"",
                                       "icon 21:2 at 220 40 look dark frame \"none\"",
                                   }))
        << out;
}

// Presses at icons of the shown flame row (stage = row coordinates here): an
// owned form opens its card and scrolling waits for it to close; a grey or
// dark form and the empty list open nothing.
TEST(HudProbeJournal, TapsOpenOnlyAnOwnedFormsCard) {
    vex::test::TempDir folder;
    const auto script = folder.path() / "script.txt";
    {
        std::ofstream file(script);
        // The presses land 45 right of and below an icon's position: 165 85 hits the owned 21:1 at
        // 120 40, 65 85 the grey 21:0 and 265 85 the dark 21:2. The last one, at y 500, lies below
        // both lines of icons.
        file << "8 down 165 85\n8 up 165 85\n9 close-active\n10 down 65 85\n10 up 65 85\n"
                "11 down 265 85\n11 up 265 85\n12 down 300 500\n12 up 300 500\n";
    }
    std::string out;
    std::string err;
    ASSERT_EQ(journalProbeRun(journalProbeTest(script.string(), {"--frames", "13", "--print-dialogs"}), out, err), 0)
        << err;
    const auto frames = journalFrames(out);
    ASSERT_TRUE(frames.count(8)) << out;
    // "enabled 0" is the wait for the open card. The close-active step on frame 9 has to bring it
    // back to 1.
    EXPECT_EQ(frames.at(8).state, "journal element 1 shown enabled 0") << out;
    ASSERT_TRUE(frames.count(9)) << out;
    EXPECT_EQ(frames.at(9).state, "journal element 1 shown enabled 1") << out;
    // A state is printed only when it changes, so a frame missing from the map means that the tap
    // had no effect on the journal.
    for (int frame = 10; frame <= 13; ++frame)
        EXPECT_FALSE(frames.count(frame)) << "frame " << frame << " changed nothing\n" << out;
    const auto card = out.find("dialog BeastInfoDialog");
    ASSERT_NE(card, std::string::npos) << out;
    // The length 32 covers the whole line with its line break, so flags that merely begin with 36
    // do not match.
    EXPECT_EQ(out.compare(card, 32, "dialog BeastInfoDialog flags 36\n"), 0) << out;
    EXPECT_EQ(out.find("dialog BeastInfoDialog", card + 1), std::string::npos) << "one card only\n" << out;
}

// The bundled art and species: each element's row as the journal shows it
// with every rarity, and flame's under three masks.
TEST(HudProbeJournal, TheBundledSpeciesOfEveryElement) {
    vex::test::TempDir folder;
    const auto script = folder.path() / "script.txt";
    {
        std::ofstream file(script);
        // Frames 13 and 14 change only flame's mask and need no new load. Each change of element
        // gets ten frames to load before the next step, and the last one runs from 55 to 65.
        file << "12 journal 1 1\n13 journal 1 33\n14 journal 1 64\n15 journal 0 0\n25 journal 2 0\n"
                "35 journal 3 0\n45 journal 4 0\n55 journal 5 0\n";
    }
    std::string out;
    std::string err;
    ASSERT_EQ(journalProbeRun({"--art", vex::test::artFixture("bundled").string(), "--player-data", journalProbeReply(),
                               "--symbol", "PetJournalMC", "--bind", "monsterElement=1", "--bind", "rarityMask=0",
                               "--print-journal", "--script", script.string(), "--frames", "65"},
                              out, err),
              0)
        << err;
    const auto frames = journalFrames(out);
    // Each element's first shown row (all rarities), and flame's rows by frame.
    std::map<int, std::vector<std::string>> rows;
    std::map<int, std::vector<std::string>> flame;
    for (const auto& [frame, printed] : frames) {
        const std::string shown = " shown enabled 1";
        // Keeps only the frames with a finished row. The size is tested first because the
        // subtraction is unsigned and would wrap on a shorter state.
        if (printed.state.size() < shown.size() ||
            printed.state.compare(printed.state.size() - shown.size(), shown.size(), shown) != 0)
            continue;
        // stoi stops at the first character that is not a digit, so "5 shown enabled 1" gives 5.
        const int element = std::stoi(printed.state.substr(std::string("journal element ").size()));
        // emplace keeps the first entry and the frames come in ascending order, so flame keeps its
        // row from before frame 12, when the mask was still 0, and not one of the filtered rows.
        rows.emplace(element, printed.icons);
        if (element == 1)
            flame[frame] = printed.icons;
    }
    // Counts forms, not species: flame's 14 are the 3, 2, 3, 1, 2 and 3 forms of its six species
    // listed below.
    const std::map<int, size_t> counts = {{0, 12}, {1, 14}, {2, 13}, {3, 12}, {4, 14}, {5, 22}};
    for (const auto& [element, count] : counts) {
        ASSERT_TRUE(rows.count(element)) << element << "\n" << out;
        EXPECT_EQ(rows.at(element).size(), count) << element;
    }
    // Flame's six species, one line each in rarity order, their forms left to right.
    std::vector<std::string> expected;
    const std::vector<std::pair<int, int>> species = {{21, 3}, {201, 2}, {301, 3}, {401, 1}, {501, 2}, {601, 3}};
    for (size_t line = 0; line < species.size(); ++line)
        for (int form = 0; form < species[line].second; ++form)
            expected.push_back("icon " + std::to_string(species[line].first) + ":" + std::to_string(form) + " at " +
                               std::to_string(20 + 100 * form) + " " + std::to_string(40 + 100 * line));
    std::vector<std::string> placed;
    // Cut before the look, since only the placing is compared here.
    for (const std::string& icon : rows.at(1))
        placed.push_back(icon.substr(0, icon.find(" look")));
    EXPECT_EQ(placed, expected);
    // Drops the leading "icon " and all from the look on: "icon 21:0 at 20 40 look grey" becomes
    // "21:0 at 20 40".
    const auto ids = [](const std::vector<std::string>& icons) {
        std::vector<std::string> found;
        for (const std::string& icon : icons)
            found.push_back(icon.substr(5, icon.find(" look") - 5));
        return found;
    };
    // Checked first because at would throw on a missing frame.
    ASSERT_TRUE(flame.count(12) && flame.count(13) && flame.count(14)) << out;
    EXPECT_EQ(ids(flame.at(12)), (std::vector<std::string>{"21:0 at 20 40", "21:1 at 120 40", "21:2 at 220 40"}));
    EXPECT_EQ(ids(flame.at(13)), (std::vector<std::string>{"21:0 at 20 40", "21:1 at 120 40", "21:2 at 220 40",
                                                           "601:0 at 20 140", "601:1 at 120 140", "601:2 at 220 140"}));
    // No flame species has the rarity of mask 64. The row still counts as shown, with no icons in
    // it.
    EXPECT_TRUE(flame.at(14).empty());
    // Terra's nine species take nine lines, one per name (a line goes on only
    // while the name stays the same).
    const std::string terra = out.substr(out.find("journal element 5 shown"));
    for (const char* id : {"icon 700:", "icon 711:", "icon 712:"})
        EXPECT_NE(terra.find(id), std::string::npos) << id;
    // Collects the distinct y positions, one for each line of icons. From "icon 712:2 at 220 840
    // look" the text between the second and third space after "at" is taken, which is "840".
    std::set<std::string> ys;
    for (const std::string& icon : rows.at(5)) {
        const auto at = icon.find(" at ") + 4;
        const auto space = icon.find(' ', at);
        ys.insert(icon.substr(space + 1, icon.find(' ', space + 1) - space - 1));
    }
    // Nine lines start at y 40 and stand 100 apart, so the last one is at 840, where 712:2 is
    // expected.
    EXPECT_EQ(ys.size(), 9u);
    EXPECT_NE(terra.find("icon 712:2 at 220 840 "), std::string::npos) << terra;
}

} // namespace
