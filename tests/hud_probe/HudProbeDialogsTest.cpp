// Every creator of the dialog factory, opened with a fixture player through
// hud_probe's dialogs table (apps/hud_probe/scenarios/dialogs_table.json):
// each shows a dialog, its picture is written, and the client's screen check
// finds no text a player should not read (a key, a symbol's name, NaN, "?").

#include "hud_probe/HudProbe.h"
#include "hud_probe/HudProbeCreators.h"
#include "hud_probe/HudProbeDialogs.h"

#include "art/ArtLibrary.h"
#include "support/TempDir.h"
#include "support/TestData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The parameter list, the test for each creator and the completeness test all read this one path,
// so they judge the same table.
const std::string kDialogTable = std::string(VEX_HUD_PROBE_SCENARIOS) + "/dialogs_table.json";

// Takes the complete argument list, unlike a helper that builds its own, and replaces out and err
// on each call. A test that runs the probe twice must therefore check the first output before the
// second run.
int dialogsProbeRun(const std::vector<std::string>& arguments, std::string& out, std::string& err) {
    std::ostringstream outStream;
    std::ostringstream errStream;
    const int status = hudprobe::run(arguments, outStream, errStream);
    out = outStream.str();
    err = errStream.str();
    art::ArtLibrary::reset();
    return status;
}

// The --only argument narrows the run to one creator, so each test case opens one dialog and a
// failure points at it. The table is a parameter because the test of bad dialogs supplies its own
// small one.
std::vector<std::string> dialogsProbeArguments(const std::string& table, const std::string& creator,
                                               const std::filesystem::path& folder) {
    return {"--dialogs",        table,
            "--only",           creator,
            "--out",            folder.string(),
            "--art",            vex::test::artFixture("bundled").string(),
            "--player-data",    (std::filesystem::path(VEX_PLAYER_FIXTURE_FOLDER) / "load.amf").string(),
            "--screen-allowed", (vex::test::bundledContentFolder().parent_path() / "tests" / "journeys" /
                                 "screen-allowed.txt").string()};
}

// Supplies the parameters while gtest is still registering tests, when no test is running that
// could report an exception. A table that cannot be read therefore gives an empty list here, and
// the completeness test, which reads the same file without a catch, is where the error shows.
std::vector<std::string> tableCreators() {
    std::vector<std::string> creators;
    try {
        for (const hudprobe::ProbeDialogEntry& entry : hudprobe::readProbeDialogTable(kDialogTable))
            creators.push_back(entry.creator);
    } catch (const std::exception&) {
        // The table test below names what is wrong with the file.
    }
    return creators;
}

// Holds no state; it exists to carry the creator's name into the test as its parameter.
class HudProbeDialogTable : public ::testing::TestWithParam<std::string> {};

TEST_P(HudProbeDialogTable, TheDialogOpensWithAPictureAndEveryTextReadsAsWords) {
    vex::test::TempDir folder;
    std::string out;
    std::string err;
    const int status = dialogsProbeRun(dialogsProbeArguments(kDialogTable, GetParam(), folder.path()), out, err);
    EXPECT_EQ(status, 0) << out << err;
    // The probe writes a "screen: " line for a text it objects to, so the absence of that word
    // means no text on the dialog was reported.
    EXPECT_EQ(out.find("screen: "), std::string::npos) << out;
    const auto picture = folder.path() / (GetParam() + ".png");
    // Stops here when the picture is missing, because file_size throws for a file that does not
    // exist.
    ASSERT_TRUE(std::filesystem::exists(picture)) << out << err;
    // A floor on the size, not a comparison of the picture: it only rules out a file of 1000 bytes
    // or less.
    EXPECT_GT(std::filesystem::file_size(picture), 1000u);
}

// The creator becomes the last part of the test's name. gtest accepts only letters, digits and
// underscores there and needs each name to be unique, so entries in the table must keep to both
// rules.
INSTANTIATE_TEST_SUITE_P(EveryCreator, HudProbeDialogTable, ::testing::ValuesIn(tableCreators()),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

TEST(HudProbeDialogs, TheTableListsEveryCreatorOfTheFactoryOnce) {
    const std::vector<hudprobe::ProbeDialogEntry> entries = hudprobe::readProbeDialogTable(kDialogTable);
    // A multiset keeps repeated entries, so a creator listed twice counts as 2; a set would hide
    // the repeat.
    std::multiset<std::string> listed;
    for (const auto& entry : entries)
        listed.insert(entry.creator);
    for (const std::string& creator : hudprobe::probeCreatorNames())
        EXPECT_EQ(listed.count(creator), 1u) << creator;
    // The counts above find missing and repeated creators, and the size finds extra ones. With a
    // factory of A and B and a table of A, B and C, both counts are 1 but 3 differs from 2.
    EXPECT_EQ(listed.size(), hudprobe::probeCreatorNames().size());
}

// One table holds two bad entries and each run picks one of them. A dialog that opens with a text
// key ends with kScreenFaultStatus and a line on the output; one that does not open ends with 1
// and a line on the error stream.
TEST(HudProbeDialogs, ATextKeyOnADialogAndADialogThatDoesNotOpenAreFaults) {
    vex::test::TempDir folder;
    const auto table = folder.path() / "dialogs_table.json";
    std::ofstream(table) << R"({"dialogs": [)"
                         << R"({"creator": "infoDialog", "args": ["infodialog_10_title", "Fine words."]},)"
                         << R"({"creator": "tileInfoDialog", "args": [{"$tile": 1}]}]})";
    std::string out;
    std::string err;
    EXPECT_EQ(dialogsProbeRun(dialogsProbeArguments(table.string(), "infoDialog", folder.path() / "out"), out, err),
              hudprobe::kScreenFaultStatus)
        << out << err;
    EXPECT_NE(out.find("infoDialog screen: \"infodialog_10_title\" (a text key)"), std::string::npos) << out;
    EXPECT_EQ(dialogsProbeRun(dialogsProbeArguments(table.string(), "tileInfoDialog", folder.path() / "out"), out,
                              err),
              1);
    EXPECT_NE(err.find("tileInfoDialog: does not open"), std::string::npos) << err;
}

TEST(HudProbeDialogs, ABrokenTableIsRefusedByName) {
    vex::test::TempDir folder;
    const auto table = folder.path() / "dialogs_table.json";
    // Each case pairs a table's text with a part of the message it must be refused with, so a
    // refusal for some other reason fails too.
    const std::pair<const char*, const char*> cases[] = {
        {R"({"list": []})", "no \"dialogs\" list"},
        {R"({"dialogs": [{"args": []}]})", "dialog 0 names no creator"},
        {R"({"dialogs": [{"creator": "infoDialog", "player": "nobody"}]})", "player is \"fixture\" or \"home\""},
    };
    for (const auto& [text, why] : cases) {
        // Opening the file for writing truncates it, so each case replaces the text of the one
        // before.
        std::ofstream(table) << text;
        try {
            hudprobe::readProbeDialogTable(table.string());
            // Reached only if the reader accepted the text without throwing.
            ADD_FAILURE() << text;
        } catch (const std::runtime_error& error) {
            EXPECT_NE(std::string(error.what()).find(why), std::string::npos) << error.what();
        }
    }
}

} // namespace
