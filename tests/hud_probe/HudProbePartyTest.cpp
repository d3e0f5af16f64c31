// The battle party slots and the attack shape icon as hud_probe shows them:
// two new creatures sliding in on the HUD test art, and the bundled art's
// shape frames.

#include "hud_probe/HudProbe.h"

#include "art/ArtLibrary.h"
#include "support/TempDir.h"
#include "support/TestData.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The reset comes after the run because the tests here name different --art folders, hud_test and
// bundled, within one process. Both texts are replaced on every call, so a loop may reuse its
// strings.
int partyProbeRun(const std::vector<std::string>& arguments, std::string& out, std::string& err) {
    std::ostringstream outStream;
    std::ostringstream errStream;
    const int status = hudprobe::run(arguments, outStream, errStream);
    out = outStream.str();
    err = errStream.str();
    art::ArtLibrary::reset();
    return status;
}

// The lines that start with one of the words (after the indentation), in order.
std::vector<std::string> partyProbeLines(const std::string& out, const std::vector<std::string>& starts) {
    std::vector<std::string> lines;
    std::istringstream stream(out);
    std::string line;
    while (std::getline(stream, line)) {
        // Only the indentation is skipped, so tree lines match at any depth; a line that is empty
        // or all spaces is dropped.
        const auto text = line.find_first_not_of(' ');
        if (text == std::string::npos)
            continue;
        for (const std::string& start : starts) {
            if (line.compare(text, start.size(), start) == 0) {
                lines.push_back(line.substr(text));
                // One match is enough: without the break a line that fits two of the words would
                // be listed twice.
                break;
            }
        }
    }
    return lines;
}

// Groups the digits from the right, as the HUD text shows them: for 1234567 the commas go in at 4
// and then at 1, giving 1,234,567. The loop stops before 0, so 123456 gets no comma in front.
// Wants a value of zero or more, since a minus sign would be counted as a digit.
std::string withCommas(long long value) {
    std::string digits = std::to_string(value);
    for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3)
        digits.insert(static_cast<size_t>(at), ",");
    return digits;
}

TEST(HudProbeParty, TwoCreaturesSlideInFromTheLeftOnePortraitAfterAnother) {
    vex::test::TempDir folder;
    const auto script = folder.path() / "script.txt";
    std::ofstream(script) << "2 party in\n";
    std::string out;
    std::string err;
    ASSERT_EQ(partyProbeRun({"--art", vex::test::artFixture("hud_test").string(), "--symbol", "AttackingPartyMC",
                             "--party", R"([{"$monster": 21}, {"$monster": 484}])", "--side", "1", "--frames",
                             "26", "--trace-party", "--tree", "--script", script.string()},
                            out, err),
              0)
        << err;
    // One line per slot, in slot order. The count is asserted before the indexing below; the four
    // slots without a creature print a dash in place of a number.
    const std::vector<std::string> powers = partyProbeLines(out, {"party0 power", "party1 power", "party2 power",
                                                                  "party3 power", "party4 power", "party5 power"});
    ASSERT_EQ(powers.size(), 6u) << out;
    for (size_t slot = 2; slot < 6; ++slot)
        EXPECT_EQ(powers[slot], "party" + std::to_string(slot) + " power -");
    // The power is the last word of the line, whatever stands before it.
    const double first = std::stod(powers[0].substr(powers[0].rfind(' ') + 1));
    const double second = std::stod(powers[1].substr(powers[1].rfind(' ') + 1));
    EXPECT_GT(first, 0);
    EXPECT_GT(second, 0);

    std::vector<std::string> expected;
    // All six slots wait at the same x before the script's "in" on frame 2, the empty ones too.
    for (int slot = 0; slot < 6; ++slot)
        expected.push_back("start party" + std::to_string(slot) + " x -110");
    EXPECT_EQ(partyProbeLines(out, {"start "}), expected);

    // The slots go one after another, 3, 4, 5 and then 0, 1, 2, four frames each, and slot n ends
    // at n times 100. The distance left shrinks by (3/4)², (2/4)², (1/4)² and then to zero: slot 0
    // has 110 to go, so 61.875, 15.4688 and 0.966797 remain before it stands at 0. The finish is
    // reported on frame 25, together with the last step.
    const std::vector<std::string> moves = {
        "2 party3 x 69.375",    "3 party3 x 242.344",   "4 party3 x 296.396",  "5 party3 x 300",
        "6 party4 x 113.125",   "7 party4 x 328.281",   "8 party4 x 395.518",  "9 party4 x 400",
        "10 party5 x 156.875",  "11 party5 x 414.219",  "12 party5 x 494.639", "13 party5 x 500",
        "14 party0 x -61.875",  "15 party0 x -15.4688", "16 party0 x -0.966797", "17 party0 x 0",
        "18 party1 x -18.125",  "19 party1 x 70.4688",  "20 party1 x 98.1543", "21 party1 x 100",
        "22 party2 x 25.625",   "23 party2 x 156.406",  "24 party2 x 197.275", "25 party2 x 200",
        "25 finish"};
    std::vector<std::string> starts;
    // Collects whatever is printed for a frame, so an extra move or a line on frame 1 or 26 breaks
    // the comparison. The space at the end keeps "2 " from matching "25 finish".
    for (int frame = 1; frame <= 26; ++frame)
        starts.push_back(std::to_string(frame) + " ");
    EXPECT_EQ(partyProbeLines(out, starts), moves);

    // The order of the casts matters: the first power loses its fraction before the addition and
    // the sum loses its own after it. Powers of 10.6 and 5.6 would give 10 + 5.6 = 15.6 and so 15,
    // where adding first would give 16.
    const long long total = static_cast<long long>(static_cast<long long>(first) + second);
    EXPECT_EQ(partyProbeLines(out, {"HudText AttackingPartyMC.partyPower"}),
              std::vector<std::string>{"HudText AttackingPartyMC.partyPower = \"" + withCommas(total) + "\""});
}

TEST(HudProbeParty, PartyOptionsWantAPartySymbolAndAScriptWantsInOrOut) {
    vex::test::TempDir folder;
    const auto script = folder.path() / "script.txt";
    std::ofstream(script) << "2 party sideways\n";
    struct Case {
        std::vector<std::string> arguments;
        std::string message;
    };
    const std::string art = vex::test::artFixture("hud_test").string();
    // Each entry breaks one rule: a party option on another symbol, a side other than 1 or -1,
    // valid JSON that is an object and not a list, and a script word that is neither in nor out.
    // Comparing the message as well as the status shows that the run stopped for that reason.
    const Case cases[] = {
        {{"--art", art, "--symbol", "BindingTestMC", "--trace-party"}, "want a party symbol"},
        {{"--art", art, "--symbol", "AttackingPartyMC", "--side", "2"}, "--side wants 1 or -1"},
        {{"--art", art, "--symbol", "AttackingPartyMC", "--party", "{}"}, "--party wants a JSON list"},
        {{"--art", art, "--symbol", "AttackingPartyMC", "--script", script.string()}, "party wants a frame and in or out"},
    };
    for (const Case& entry : cases) {
        std::string out;
        std::string err;
        EXPECT_EQ(partyProbeRun(entry.arguments, out, err), 1) << entry.message;
        EXPECT_NE(err.find(entry.message), std::string::npos) << err;
    }
}

TEST(HudProbeParty, TheBundledShapeIconShowsTheBoundShapeOrNone) {
    struct Case {
        std::vector<std::string> bindings;
        std::string frame;
    };
    // The frame is one above the index, because frame 1 is the one labelled "none": index 3 shows
    // frame 4, "s3". Index 0 with the override set stays on frame 1.
    const Case cases[] = {
        {{"index=3"}, "frame 4 \"s3\""},
        {{"index=0", "overrrider=true"}, "frame 1 \"none\""},
        {{"index=5"}, "frame 6 \"s5\""},
    };
    for (const Case& entry : cases) {
        std::vector<std::string> arguments = {"--art", vex::test::artFixture("bundled").string(), "--symbol",
                                              "ShapeAttackFormationsMC", "--tree", "--geometry"};
        // Each binding needs its own --bind in front of it.
        for (const std::string& binding : entry.bindings) {
            arguments.push_back("--bind");
            arguments.push_back(binding);
        }
        std::string out;
        std::string err;
        ASSERT_EQ(partyProbeRun(arguments, out, err), 0) << err;
        const auto lines = partyProbeLines(out, {"AttackShapeIcon ShapeAttackFormationsMC"});
        ASSERT_EQ(lines.size(), 1u) << out;
        EXPECT_NE(lines[0].find(entry.frame), std::string::npos) << lines[0];
    }
}

} // namespace
