// The administrator's tools as hud_probe drives them: the gift form's crystal
// sent once per reply awaited (its code recomputed here from the content's
// element order), a refusal kept on screen and a success closing the form;
// the title tool's give and strip of the chosen row.

#include "hud_probe/HudProbe.h"

#include "art/ArtLibrary.h"
#include "formats/json/JSON.h"
#include "rt/lang/Array.h"
#include "rt/lang/Object.h"
#include "support/TempDir.h"
#include "support/TestData.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Both streams are captured in full before the return, so a caller can print them when a check
// fails; whatever out and err held before is replaced. The art library is reset through a static
// call, not through an object of this run, so it is reset here each time to keep one run's state
// from reaching the next test in the process.
int adminToolsProbeRun(const std::vector<std::string>& arguments, std::string& out, std::string& err) {
    std::ostringstream outStream;
    std::ostringstream errStream;
    const int status = hudprobe::run(arguments, outStream, errStream);
    out = outStream.str();
    err = errStream.str();
    art::ArtLibrary::reset();
    return status;
}

// A plain substring match, in output order. Callers put blanks around the word they look for, so
// that it matches as a whole word and not as a piece of a longer one.
std::vector<std::string> adminToolsLines(const std::string& out, const std::string& part) {
    std::vector<std::string> lines;
    std::istringstream stream(out);
    std::string line;
    while (std::getline(stream, line))
        if (line.find(part) != std::string::npos)
            lines.push_back(line);
    return lines;
}

// The folder lives until the return, so the script is still on disk while the probe runs. A failed
// run is recorded with EXPECT because the ASSERT macros cannot be used in a function that returns
// a value; the output so far still goes back to the caller.
std::string adminToolsRun(const std::string& script, const std::vector<std::string>& more = {}) {
    vex::test::TempDir folder;
    const auto path = folder.path() / "script.txt";
    // The unnamed stream closes at the end of this statement, which flushes the script before the
    // probe opens it.
    std::ofstream(path) << script;
    // The 50 frames must reach past the last scripted step, at frame 40 in the gift test. A longer
    // script needs a larger count here.
    std::vector<std::string> arguments = {
        "--art",          vex::test::artFixture("bundled").string(),
        "--player-data",  (std::filesystem::path(VEX_PLAYER_FIXTURE_FOLDER) / "load.amf").string(),
        "--set",          "playerType=2",
        "--print-sends",  "--print-dialogs",
        "--frames",       "50",
        "--script",       path.string()};
    arguments.insert(arguments.end(), more.begin(), more.end());
    std::string out;
    std::string err;
    EXPECT_EQ(adminToolsProbeRun(arguments, out, err), 0) << err;
    return out;
}

// Aquatic's place in the content's element catalogue.
int aquaticIndex() {
    std::ifstream file(vex::test::bundledContentFolder() / "data" / "creatures.json");
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // Anything but an array under items gives null, and with it the -1 that the test's ASSERT_GE
    // catches.
    const auto items = formats::json::JSON::decode(text).get("ElementManager.s_Elements").get("items").as<rt::Array>();
    if (!items)
        return -1;
    for (uint32_t index = 0; index < items->length(); ++index)
        if (items->at(index).get("m_Name").toString() == "aquatic")
            return static_cast<int>(index);
    return -1;
}

TEST(HudProbeAdminTools, TheCrystalGiftIsSentOncePerReplyAndOnlyASuccessClosesTheForm) {
    // Each script line starts with its frame. The ok at 6 sends the first gift, the ok at 14 comes
    // while it still waits, the refusal arrives at 20, its message is closed at 22, and only then
    // does the ok at 30 send again.
    const std::string out = adminToolsRun("1 open adminGiftDialog [900002, null]\n2 tap crystal\n3 type atk 5\n"
                                          "4 type def 12\n5 type reason test\n6 tap ok\n14 tap ok\n"
                                          "20 reply adminGift [null, {\"success\": false}]\n22 close-active\n"
                                          "30 tap ok\n40 reply adminGift [null, {\"success\": true}]\n");
    const int index = aquaticIndex();
    // With -1 the code below would still be a number, -10000 + 512 = -9488, and the failure would
    // look like a wrong send instead of a missing element.
    ASSERT_GE(index, 0);
    // Attack 5 and defence 12 give 512, so an element at index 3 would make 30512. The text ends
    // with the quote that opens the request id, which differs from run to run and so stays out of
    // the comparison.
    const std::string gift = "[900002,4,4," + std::to_string(index * 10000 + 5 * 100 + 12) + ",\"test\",\"";
    const auto sends = adminToolsLines(out, " send adminGift ");
    ASSERT_EQ(sends.size(), 2u) << out;
    // Searching backwards from position 0 can match only at the start, so this is a "starts with"
    // check and also pins the frame.
    EXPECT_EQ(sends[0].rfind("6 send adminGift " + gift, 0), 0u) << sends[0];
    EXPECT_EQ(sends[1].rfind("30 send adminGift " + gift, 0), 0u) << sends[1];
    // Each gift its own request id, so a re-send after a lost reply gives once.
    EXPECT_NE(sends[0].substr(sends[0].find(gift)), sends[1].substr(sends[1].find(gift)));
    const auto layers = adminToolsLines(out, " layer ");
    // The layers in force at a frame are those of the last line printed at or before it; with no
    // such line the result is empty. The number is read after the first six characters, and stoi
    // stops at the blank behind it.
    const auto at = [&layers](int frame) {
        std::string last;
        for (const auto& line : layers)
            if (std::stoi(line.substr(6)) <= frame)
                last = line;
        return last;
    };
    // The star is at the message while the form lies behind it; after the close-active of frame 22
    // it is at the form again.
    EXPECT_NE(at(20).find("InfoDialog*"), std::string::npos) << "the refusal is shown:\n" << out;
    EXPECT_NE(at(20).find("AdminGiftDialog"), std::string::npos) << "the form kept:\n" << out;
    EXPECT_NE(at(30).find("AdminGiftDialog*"), std::string::npos) << out;
    // An empty result would pass here too, but the checks above have already found layer lines in
    // this output.
    EXPECT_EQ(at(40).find("AdminGiftDialog"), std::string::npos) << "the success closes the form:\n" << out;
    // The second press while the first gift waits reaches a disabled confirm.
    EXPECT_EQ(adminToolsLines(out, " tap: "), std::vector<std::string>{"14 tap: ok is disabled"}) << out;
}

TEST(HudProbeAdminTools, TheTitleToolGivesTheChosenRowAndStrips) {
    vex::test::TempDir folder;
    const auto players = folder.path() / "players.json";
    // The player starts with title 2, so the 3 sent in the first case can come only from the
    // tapped row.
    std::ofstream(players) << R"([{"player_id": 900002, "username": "Kite", "playerTitle": 2}])";
    struct Case {
        const char* taps;
        const char* sent;
    };
    // Each case is a run of its own. Giving needs a row tapped first, and row #3 is sent as 3;
    // stripping is pressed with no row chosen and sends the player's id alone.
    for (const Case& c : {Case{"3 tap PlayerTitleButtonMC#3\n5 tap give\n", "5 send dubPlayerTitle [900002,3]"},
                          Case{"5 tap strip\n", "5 send stripPlayerTitle [900002]"}}) {
        SCOPED_TRACE(c.sent);
        const std::string out =
            adminToolsRun(std::string("1 open adminTitleDialog [900002, null]\n") + c.taps, {"--players", players.string()});
        // The word matches both dubPlayerTitle and stripPlayerTitle, so the comparison with a
        // single line also shows that the other call was not sent.
        EXPECT_EQ(adminToolsLines(out, "PlayerTitle ["), std::vector<std::string>{c.sent}) << out;
        const auto layers = adminToolsLines(out, " layer ");
        // Calling front() or back() on an empty vector is undefined, so the test has to stop here
        // if no layer line was printed.
        ASSERT_FALSE(layers.empty()) << out;
        EXPECT_NE(layers.front().find("AdminPlayerTitleDialog*"), std::string::npos) << out;
        EXPECT_EQ(layers.back().find("AdminPlayerTitleDialog"), std::string::npos) << "closed:\n" << out;
        EXPECT_TRUE(adminToolsLines(out, " tap: ").empty()) << out;
    }
}

} // namespace
