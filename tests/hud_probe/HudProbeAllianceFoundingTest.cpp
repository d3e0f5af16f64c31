// Founding an alliance, the join request message and the alliance notice as
// hud_probe shows them: the typed texts go out as the two character sets and
// lengths leave them (recomputed here), the medal steps land on 100, the join
// message is trimmed, and the notice waits through a battle.

#include "hud_probe/HudProbe.h"

#include "art/ArtLibrary.h"
#include "support/TempDir.h"
#include "support/TestData.h"

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

// The probe's own status is handed back unjudged; each test compares it with 0 and prints err on a
// mismatch. The reset comes after the streams are read and before the next run can begin.
int foundingProbeRun(const std::vector<std::string>& arguments, std::string& out, std::string& err) {
    std::ostringstream outStream;
    std::ostringstream errStream;
    const int status = hudprobe::run(arguments, outStream, errStream);
    out = outStream.str();
    err = errStream.str();
    art::ArtLibrary::reset();
    return status;
}

// The path points into the caller's folder, which therefore has to outlive the probe run.
std::string foundingProbeScript(const vex::test::TempDir& folder, const std::string& text) {
    const auto path = folder.path() / "script.txt";
    std::ofstream(path) << text;
    return path.string();
}

// Only what all the tests here share. Each test appends its own flags and ends with one whose
// value it pushes next, so the order of those pushes matters.
std::vector<std::string> foundingProbeBase() {
    return {"--art", vex::test::artFixture("bundled").string(), "--player-data",
            (std::filesystem::path(VEX_PLAYER_FIXTURE_FOLDER) / "load.amf").string()};
}

std::vector<std::string> foundingProbeLines(const std::string& out, const std::string& word) {
    std::vector<std::string> lines;
    std::istringstream stream(out);
    std::string line;
    while (std::getline(stream, line))
        if (line.find(word) != std::string::npos)
            lines.push_back(line);
    return lines;
}

// What a field restricted to the names' set (or, `extended`, the default set) keeps of a text,
// cut to `length` characters.
std::string foundingKept(std::string_view text, bool extended, size_t length) {
    // Both sets hold the blank and basic punctuation, but & and # are only in the extended one.
    // That is why the test's name loses its & while the description keeps both.
    const std::string_view punctuation = extended ? " ,.?!-~@#$%^&*()=+[]/\\:;'\"<>" : " ,.?!-";
    std::string kept;
    // Counts characters, not bytes: the ö of Wölfe takes two bytes of the text but one place of
    // the length.
    size_t count = 0;
    for (size_t index = 0; index < text.size() && count < length;) {
        // The unsigned cast keeps bytes from 0x80 up from turning negative, which isalnum does not
        // accept.
        const unsigned char lead = static_cast<unsigned char>(text[index]);
        // The UTF-8 lead byte tells the width: ö starts with 0xC3, which falls through to 2. Since
        // the index moves by whole characters, it stands on a lead byte each time for well-formed
        // text.
        const size_t width = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
        const std::string_view character = text.substr(index, width);
        // Moved on before the check below; a dropped character would otherwise be looked at
        // forever.
        index += width;
        // The test texts' only other characters are Latin letters with accents.
        const bool allowed = width > 1 || std::isalnum(lead) || punctuation.find(character) != std::string_view::npos;
        // A dropped character uses up none of the length. From "Wölfe & Co! Extra Long" the & goes
        // and both its blanks stay, so the 16 characters reach to the end of "Extra".
        if (!allowed)
            continue;
        kept += character;
        ++count;
    }
    return kept;
}

TEST(HudProbeAllianceFounding, TheTypedFoundingGoesOutAsTheSetsKeepItAfterTheYes) {
    const std::string name = "Wölfe & Co! Extra Long";
    const std::string description = "Best pack & co #1 in the west";
    vex::test::TempDir folder;
    auto arguments = foundingProbeBase();
    // The list ends with --script so that the path pushed next becomes its value.
    for (const char* more : {"--set", "currency=100000", "--symbol", "AllianceNameInfoMC", "--print-sends", "--tree",
                             "--script"})
        arguments.emplace_back(more);
    // The typed text runs to the end of its script line, blanks included. Three steps up and one
    // down must leave the medals at 100, and the ok at 38 only brings up the question that the
    // answer at 45 settles.
    arguments.push_back(foundingProbeScript(folder, "1 type alliance$name " + name + "\n2 type alliance$description " +
                                                        description +
                                                        "\n3 tap add\n10 tap add\n17 tap add\n24 tap minus\n"
                                                        "31 tap private\n38 tap ok\n45 answer 1\n"));
    std::string out;
    std::string err;
    ASSERT_EQ(foundingProbeRun(arguments, out, err), 0) << err;
    // The name is cut at 16 characters and the description at 26, which turns its 29 characters
    // into "Best pack & co #1 in the w".
    const std::string keptName = foundingKept(name, false, 16);
    const std::string keptDescription = foundingKept(description, true, 26);
    // A fixed text to hold the helper itself to account; without it, a slip in foundingKept could
    // only be seen as a mismatch in the send.
    EXPECT_EQ(keptName, "Wölfe  Co! Extra");
    // A single send, and the prefix below sets it at frame 45: nothing goes out at the ok of frame
    // 38, before the question is answered.
    const auto sent = foundingProbeLines(out, " send startAlliance ");
    ASSERT_EQ(sent.size(), 1u) << out;
    // The seven values, then the founding's request id.
    const std::string values = "45 send startAlliance [\"" + keptName + "\",\"" + keptDescription + "\",0,0,0,1,100,\"";
    EXPECT_EQ(sent[0].rfind(values, 0), 0u) << sent[0];
    // What follows the prefix is the request id of 32 characters, then the closing quote and
    // bracket.
    EXPECT_EQ(sent[0].size(), values.size() + 32 + 2) << sent[0];
    const auto medals = foundingProbeLines(out, "alliance$minMedalCount = ");
    ASSERT_EQ(medals.size(), 1u) << out;
    EXPECT_NE(medals[0].find("alliance$minMedalCount = \"100\""), std::string::npos) << medals[0];
    // The probe reports a tap it could not carry out with a " tap: " line, so none means that
    // every button of the script was reached and enabled.
    EXPECT_TRUE(foundingProbeLines(out, " tap: ").empty()) << out;
}

TEST(HudProbeAllianceFounding, TheJoinMessageCallsBackWithTheTrimmedFirst120Characters) {
    vex::test::TempDir folder;
    auto arguments = foundingProbeBase();
    arguments.emplace_back("--script");
    // 118 letters, three blanks and ten more letters make 131. Cutting to 120 first leaves two
    // blanks at the end, and trimming then leaves 118. Trimming before the cut would leave those
    // two blanks in, so the expected length also fixes the order.
    const std::string typed = std::string(118, 'x') + "   " + std::string(10, 'y');
    arguments.push_back(
        foundingProbeScript(folder, "1 open createJoinMessage [null]\n2 type input " + typed + "\n3 answer 1\n"));
    std::string out;
    std::string err;
    ASSERT_EQ(foundingProbeRun(arguments, out, err), 0) << err;
    EXPECT_EQ(foundingProbeLines(out, " callback "), std::vector<std::string>{"3 callback 1 " + std::string(118, 'x')});
}

TEST(HudProbeAllianceFounding, TheNoticeWaitsInTheQueueDuringABattle) {
    vex::test::TempDir folder;
    auto arguments = foundingProbeBase();
    // The mode is set for the whole run, so the notice opened at frame 1 never meets a moment in
    // which it could be shown.
    for (const char* more : {"--mode", "22", "--print-dialogs", "--script"})
        arguments.emplace_back(more);
    arguments.push_back(foundingProbeScript(folder, "1 open allianceInfoDialog [\"T\", \"X\"]\n"));
    std::string out;
    std::string err;
    ASSERT_EQ(foundingProbeRun(arguments, out, err), 0) << err;
    EXPECT_EQ(foundingProbeLines(out, "dialog AllianceInfoDialog"),
              std::vector<std::string>{"dialog AllianceInfoDialog flags 3"});
    EXPECT_FALSE(foundingProbeLines(out, "held AllianceInfoDialog").empty()) << out;
}

TEST(HudProbeAllianceFounding, TheMemberListShowsTheFullMembersMostMedalsFirst) {
    vex::test::TempDir folder;
    const auto alliance = folder.path() / "alliance.json";
    // The members are listed out of medal order, and ranks 7 and 5 are mixed in. With 800 medals
    // 900004 would come second if rank were ignored, so both the filter and the sorting are put to
    // the test.
    std::ofstream(alliance) << R"({"success": true, "alliance_id": 57, "alliance_rank": 0, "alliance_data": )"
                            << R"({"id": 57, "name": "Night Owls", "members": [)"
                            << R"({"player_id": 900001, "alliance_id": 57, "alliance_rank": 0, "medals": 500},)"
                            << R"({"player_id": 900002, "alliance_id": 57, "alliance_rank": 4, "medals": 900},)"
                            << R"({"player_id": 900003, "alliance_id": 57, "alliance_rank": 3, "medals": 700},)"
                            << R"({"player_id": 900006, "alliance_id": 57, "alliance_rank": 1, "medals": 650},)"
                            << R"({"player_id": 900004, "alliance_id": 57, "alliance_rank": 7, "medals": 800},)"
                            << R"({"player_id": 900005, "alliance_id": 57, "alliance_rank": 5, "medals": 100}]}})";
    auto arguments = foundingProbeBase();
    for (const char* more : {"--symbol", "AllianceMemberListMC", "--trace-list", "--trace-options", "--tree",
                             "--geometry", "--player-alliance"})
        arguments.emplace_back(more);
    arguments.push_back(alliance.string());
    arguments.emplace_back("--script");
    arguments.push_back(foundingProbeScript(folder, "1 members\n2 options 900002\n"));
    std::string out;
    std::string err;
    ASSERT_EQ(foundingProbeRun(arguments, out, err), 0) << err;
    const auto rows = foundingProbeLines(out, "1 rows ");
    ASSERT_EQ(rows.size(), 1u) << out;
    // Full members (ranks 0 to 4) by medals, most first; y = i * (height + 12).
    const std::vector<int> expected = {900002, 900003, 900006, 900001};
    // The prefix "1 rows " is seven characters long. What remains is a comma-separated list of
    // id:y:height entries.
    std::istringstream entries(rows[0].substr(7));
    std::string entry;
    size_t index = 0;
    double y = 0;
    while (std::getline(entries, entry, ',')) {
        int id = 0;
        double at = 0, height = 0;
        char colon = 0;
        std::istringstream fields(entry);
        fields >> id >> colon >> at >> colon >> height;
        // Stops before expected is read past its end when there are too many rows; the check after
        // the loop catches too few.
        ASSERT_LT(index, expected.size()) << rows[0];
        EXPECT_EQ(id, expected[index]) << rows[0];
        EXPECT_DOUBLE_EQ(at, y) << rows[0];
        // The next row is expected 12 below the printed bottom of this one: a row at 0 with height
        // 80 puts the next at 92.
        y = at + height + 12;
        ++index;
    }
    EXPECT_EQ(index, expected.size()) << rows[0];
    // The positions in row order.
    const auto positions = foundingProbeLines(out, "index$toString = ");
    ASSERT_EQ(positions.size(), expected.size()) << out;
    // The positions shown count from 1 while the loop counts from 0. The closing quote in the
    // pattern keeps 1 from matching 10.
    for (size_t at = 0; at < positions.size(); ++at)
        EXPECT_NE(positions[at].find("index$toString = \"" + std::to_string(at + 1) + "\""), std::string::npos)
            << positions[at];
    // The options of the first row (900002): the panel beside its options button, at the button's y.
    const auto options = foundingProbeLines(out, "2 options 900002 at ");
    ASSERT_FALSE(options.empty()) << out;
    double x = 0, atY = 0;
    // The last placement printed is the one that counts. The prefix is cut off by its own length,
    // leaving x and y to be read.
    std::istringstream(options.back().substr(std::string("2 options 900002 at ").size())) >> x >> atY;
    EXPECT_DOUBLE_EQ(atY, 11) << options.back();
    EXPECT_GT(x, 384) << options.back();
    // The shorter word would also match a line about a refused tap, so equal counts mean that only
    // placements were printed.
    EXPECT_EQ(foundingProbeLines(out, "2 options 900002 ").size(), options.size()) << "the tap was refused: " << out;
}

} // namespace
