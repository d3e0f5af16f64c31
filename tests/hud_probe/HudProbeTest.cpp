/*
 * Runs the HUD probe in-process with command-line arguments and checks its exit status, its
 * printed trace and, in some tests, pixels of the screenshot it saves. Scripted tests write their
 * steps to a temporary folder, one step per line with the frame number first, and hudProbeRun
 * hands back the output and error text as strings. Small helpers then pick out the trace lines to
 * compare, by a word or by a prefix. The art library is process-wide state, so hudProbeRun resets
 * it after each run and tests can use different art folders in any order.
 */
#include "hud_probe/HudProbe.h"

#include "art/ArtLibrary.h"
#include "rt/image/BitmapData.h"
#include "rt/image/ImageDecoder.h"
#include "support/TempDir.h"
#include "support/TestData.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Replaces both out and err on each call, so a test that runs the probe twice has to check the
// first run's text before starting the second.
int hudProbeRun(const std::vector<std::string>& arguments, std::string& out, std::string& err) {
    std::ostringstream outStream;
    std::ostringstream errStream;
    const int status = hudprobe::run(arguments, outStream, errStream);
    out = outStream.str();
    err = errStream.str();
    // Without this reset, art loaded for one run would still be in the library when the next run
    // names another folder.
    art::ArtLibrary::reset();
    return status;
}

TEST(HudProbe, TheArtTableHasEveryRowSortedByKey) {
    std::string out;
    std::string err;
    ASSERT_EQ(hudProbeRun({"--art-table"}, out, err), 0) << err;
    std::istringstream lines(out);
    std::string line;
    std::vector<std::string> rows;
    while (std::getline(lines, line))
        rows.push_back(line);
    // An exact count: adding or removing a row of the table means changing this number too, and a
    // heading line in the output would count as a row.
    EXPECT_EQ(rows.size(), 437u);
    EXPECT_TRUE(std::is_sorted(rows.begin(), rows.end()));
    EXPECT_NE(std::find(rows.begin(), rows.end(), "EnvButtonMC BasicFillBar container"), rows.end());
    EXPECT_NE(std::find(rows.begin(), rows.end(), "ClanButtonMC - nothing"), rows.end());
    // This searches the whole output rather than whole rows; the trailing space ends the key, so a
    // longer key that merely begins with FusionIconMC does not match.
    EXPECT_EQ(out.find("FusionIconMC "), std::string::npos);
}

// Checks both kinds of binding through the player object. The currency 1234567.4 must print
// grouped and without its fraction, and a fuel of 50 out of 200 must fill a quarter of the bar.
TEST(HudProbe, ABoundTextAndAFuelBarOnScreen) {
    vex::test::TempDir folder;
    const auto png = folder.path() / "s.png";
    std::string out;
    std::string err;
    ASSERT_EQ(hudProbeRun({"--art", vex::test::artFixture("hud_test").string(), "--symbol", "BindingTestMC",
                           "--player", R"({"currency":1234567.4,"getFuel":50,"getMaxFuel":200})", "--tree",
                           "--screenshot", png.string()},
                          out, err),
              0)
        << err;
    EXPECT_NE(out.find("HudText BindingTestMC.player$currency = \"1,234,567\"\n"), std::string::npos) << out;
    EXPECT_NE(out.find("BasicFillBar BindingTestMC.fuel\n"), std::string::npos) << out;

    const auto decoded = rt::ImageDecoder::decodeFile(png);
    ASSERT_TRUE(decoded) << decoded.error;
    const auto& bitmap = decoded.bitmap;
    // Samples along one row of the bar: 25 to 65 must have the fill colour, 75 to 215 the empty
    // colour. The edge of the quarter therefore lies between 65 and 75, and nothing is sampled
    // there.
    for (int x = 25; x <= 65; x += 5)
        EXPECT_EQ(bitmap->getPixel(x, 310), 0x4E24E1u) << x;
    for (int x = 75; x <= 215; x += 10)
        EXPECT_EQ(bitmap->getPixel(x, 310), 0x202020u) << x;
}

// The name is fixed, so a second call with the same folder replaces the earlier script. The
// temporary stream closes the file before the path is returned.
std::string writeProbeScript(const vex::test::TempDir& folder, const std::string& text) {
    const auto path = folder.path() / "script.txt";
    std::ofstream(path) << text;
    return path.string();
}

// Matches the word anywhere in a line and keeps the printed order. Comparing the whole returned
// list therefore also proves that no further line contains the word.
std::vector<std::string> probeLinesWith(const std::string& out, std::string_view word) {
    std::vector<std::string> lines;
    std::istringstream stream(out);
    std::string line;
    while (std::getline(stream, line)) {
        if (line.find(word) != std::string::npos)
            lines.push_back(line);
    }
    return lines;
}

// One script is run for two lengths. Three frames end before the release in frame 4, so the
// screenshot shows the button still held; five frames include the release and its click.
TEST(HudProbe, AHeldButtonShrinksAndItsReleaseClicks) {
    vex::test::TempDir folder;
    const std::string script = writeProbeScript(folder, "2 down 350 420\n4 up 350 420\n");
    const auto png = folder.path() / "b.png";
    struct Case {
        const char* frames;
        uint32_t at303;
        bool clicked;
    };
    for (const Case& c : {Case{"3", 0xFFFFFF, false}, Case{"5", 0x2E7D32, true}}) {
        std::string out;
        std::string err;
        ASSERT_EQ(hudProbeRun({"--art", vex::test::artFixture("hud_test").string(), "--symbol", "ButtonTestMC",
                               "--clicks", "--script", script, "--frames", c.frames, "--screenshot", png.string()},
                              out, err),
                  0)
            << err;
        // Compares found with expected, so the short run also proves that pressing alone does not
        // click.
        EXPECT_EQ(out.find("4 click ButtonTestMC.ok\n") != std::string::npos, c.clicked) << out;
        const auto decoded = rt::ImageDecoder::decodeFile(png);
        ASSERT_TRUE(decoded) << decoded.error;
        // The left edge moves with the press: x 303 is white while the button is held and
        // button-coloured after the release, whereas x 308 lies inside the button both times.
        EXPECT_EQ(decoded.bitmap->getPixel(303, 420), c.at303) << c.frames;
        EXPECT_EQ(decoded.bitmap->getPixel(308, 420), 0x2E7D32u) << c.frames;
    }
}

TEST(HudProbe, AScrollListDragsThenCoastsToItsEnd) {
    vex::test::TempDir folder;
    const std::string script =
        writeProbeScript(folder, "2 down 100 250\n3 move 100 240\n4 move 100 220\n5 move 100 200\n"
                                 "6 move 100 180\n7 move 100 160\n8 up 100 160\n");
    std::string out;
    std::string err;
    ASSERT_EQ(hudProbeRun({"--art", vex::test::artFixture("hud_test").string(), "--symbol", "ListTestMC", "--widget",
                           "ScrollCollection", "--items", "12", "--trace-scroll", "--script", script, "--frames",
                           "40"},
                          out, err),
              0)
        << err;
    // Most entries are prefixes whose trailing space closes the number, so -10 cannot match -110.
    // The full lines show five of the twelve items visible each time: 0 to 4 at the start, 2 to 6
    // at -110 and 7 to 11 at the end.
    for (const char* line :
         {"frame 2 pos 0 hidden 5,6,7,8,9,10,11\n", "frame 3 pos -10 ", "frame 4 pos -30 ", "frame 5 pos -50 ",
          "frame 6 pos -70 ", "frame 7 pos -90 ", "frame 8 pos -110 hidden 0,1,7,8,9,10,11\n", "frame 9 pos -129.2 ",
          "frame 32 pos ", "frame 33 pos -410 hidden 0,1,2,3,4,5,6\n", "frame 40 pos -410 "})
        EXPECT_NE(out.find(line), std::string::npos) << line << "\n" << out;
    // The scroll must finish exactly once, in the frame that reaches the end.
    EXPECT_EQ(probeLinesWith(out, "finishScroll"), (std::vector<std::string>{"33 finishScroll"}));
    // Continuing the 0.96 factor puts frame 32 at about -409.8, just short of the end, so arriving
    // there a frame early would mean a different slowdown.
    EXPECT_EQ(out.find("frame 32 pos -410"), std::string::npos);
}

// The pointer goes 25 pixels to the left while y stays at 200. The dragable list must report a
// drop at the release point instead of scrolling.
TEST(HudProbe, ASideDragDropsWithoutScrolling) {
    vex::test::TempDir folder;
    const std::string script =
        writeProbeScript(folder, "2 down 150 200\n3 move 145 200\n4 move 140 200\n5 move 135 200\n"
                                 "6 move 130 200\n7 move 125 200\n8 up 125 200\n");
    std::string out;
    std::string err;
    ASSERT_EQ(hudProbeRun({"--art", vex::test::artFixture("hud_test").string(), "--symbol", "ListTestMC", "--widget",
                           "ScrollCollectionDragable", "--items", "12", "--trace-scroll", "--script", script,
                           "--frames", "12"},
                          out, err),
              0)
        << err;
    EXPECT_EQ(probeLinesWith(out, "drop"), (std::vector<std::string>{"8 drop 125 200"}));
    EXPECT_TRUE(probeLinesWith(out, "finishScroll").empty());
    // One trace line for each of the 12 frames, all at position 0: the list did not move even for
    // a single frame.
    EXPECT_EQ(probeLinesWith(out, " pos 0 ").size(), 12u) << out;
}

// Presses that travel far must not click, while short ones must. The last press lands on the
// button, whose own click is printed and which keeps the chain from reporting a stage click.
TEST(HudProbe, WorldClicksDoubleClicksAndSwallowedClicksOnTheChain) {
    vex::test::TempDir folder;
    std::string text = "2 down 700 600\n";
    // Builds a slow drag: x is 710 in frame 3 and 760 in frame 8, so the release in frame 11 comes
    // 60 pixels from the press.
    for (int frame = 3; frame <= 8; ++frame)
        text += std::to_string(frame) + " move " + std::to_string(700 + 10 * (frame - 2)) + " 600\n";
    text += "11 up 760 600\n20 down 760 600\n21 up 760 600\n25 down 760 600\n25 up 760 600\n"
            "33 down 760 600\n33 up 760 600\n40 down 760 600\n41 move 763 600\n42 up 763 600\n"
            "50 down 763 600\n51 move 773 600\n52 move 783 600\n53 up 783 600\n"
            "60 down 350 420\n60 up 350 420\n";
    const std::string script = writeProbeScript(folder, text);
    std::string out;
    std::string err;
    ASSERT_EQ(hudProbeRun({"--art", vex::test::artFixture("hud_test").string(), "--symbol", "ButtonTestMC", "--input",
                           "--clicks", "--script", script, "--frames", "61"},
                          out, err),
              0)
        << err;
    // The word also matches "double click", so this is the full list of clicks. Frame 25 follows
    // the click of frame 21 by four frames and adds a double click; frame 33 comes eight frames
    // later and does not. Moving 3 pixels still clicks in frame 42, but the 60 pixels up to frame
    // 11 and the 20 up to frame 53 do not.
    EXPECT_EQ(probeLinesWith(out, "click"),
              (std::vector<std::string>{"21 chain click stage", "25 chain click stage", "25 chain double click stage",
                                        "33 chain click stage", "42 chain click stage", "60 click ButtonTestMC.ok"}))
        << out;
    // The press of the long drag did reach the chain, so the click missing in frame 11 is not due
    // to a lost press.
    EXPECT_NE(out.find("2 chain mouseDown stage\n"), std::string::npos);
}

// Refusals come back as status 1 with a message in err. The last case uses a symbol and art that
// other tests run successfully, so that only the unknown step can be the cause.
TEST(HudProbe, BadArgumentsAreRefused) {
    std::string out;
    std::string err;
    EXPECT_EQ(hudProbeRun({"--stage", "wide"}, out, err), 1);
    EXPECT_NE(err.find("--stage wants WxH"), std::string::npos);
    EXPECT_EQ(hudProbeRun({"--symbol", "NoSuchMC"}, out, err), 1);
    EXPECT_EQ(hudProbeRun({"--widget", "Nothing"}, out, err), 1);
    vex::test::TempDir folder;
    const std::string script = writeProbeScript(folder, "2 jump 1 2\n");
    EXPECT_EQ(hudProbeRun({"--symbol", "ButtonTestMC", "--art", vex::test::artFixture("hud_test").string(), "--script",
                           script},
                          out, err),
              1);
    EXPECT_NE(err.find("unknown step jump"), std::string::npos) << err;
}

} // namespace

namespace {

// Unlike probeLinesWith, this matches at the start of a line only, so "2 sound" finds frame 2 but
// not frame 12.
std::vector<std::string> probeLinesStarting(const std::string& out, std::string_view prefix) {
    std::vector<std::string> lines;
    std::istringstream stream(out);
    std::string line;
    while (std::getline(stream, line)) {
        if (line.rfind(prefix, 0) == 0)
            lines.push_back(line);
    }
    return lines;
}

// Compares red, green and blue separately and ignores the top byte. The channels are made signed
// first, since an unsigned difference would wrap below zero. With tolerance 2, 0x353535 is near
// 0x333333 and 0x363636 is not; tolerance 0 demands equal colours.
bool nearColour(uint32_t pixel, uint32_t expected, int tolerance) {
    for (int shift : {0, 8, 16}) {
        const int a = static_cast<int>((pixel >> shift) & 0xFF);
        const int b = static_cast<int>((expected >> shift) & 0xFF);
        if (std::abs(a - b) > tolerance)
            return false;
    }
    return true;
}

// Curtain A has no key and starts to lift by itself in frame 8. Curtain B comes in frame 9 while
// the opacity is 0.75 and closes from there instead of from 0. Its key K then keeps it closed
// until the unlock in frame 20.
TEST(HudProbeDialogs, TheCurtainTraceOfTwoTransitionsWithAKey) {
    vex::test::TempDir folder;
    std::string out;
    std::string err;
    const std::string script = writeProbeScript(folder, "1 curtain A\n9 curtain B K\n20 unlock K\n");
    ASSERT_EQ(hudProbeRun({"--trace-curtain", "--script", script, "--frames", "26"}, out, err), 0) << err;
    std::vector<std::string> expected;
    const char* opacities[] = {"0", "0.25", "0.5", "0.75", "1", "1", "1", "0.75", "0.75"};
    for (int frame = 1; frame <= 9; ++frame)
        expected.push_back("frame " + std::to_string(frame) + " curtain " + opacities[frame - 1]);
    for (int frame = 10; frame <= 20; ++frame)
        expected.push_back("frame " + std::to_string(frame) + " curtain 1");
    // Rising is the curtain going up, so the opacity falls. The first step shows in frame 21, one
    // frame after the unlock.
    const char* rising[] = {"0.75", "0.5", "0.25", "0"};
    for (int frame = 21; frame <= 24; ++frame)
        expected.push_back("frame " + std::to_string(frame) + " curtain " + rising[frame - 21]);
    // Off is a state of its own: frame 24 still has a curtain with opacity 0, and only frame 25
    // has none.
    expected.push_back("frame 25 curtain off");
    expected.push_back("frame 26 curtain off");
    EXPECT_EQ(probeLinesStarting(out, "frame "), expected);
    // The text is matched across the line break to fix the order too: the held event is printed
    // before its frame's own line. It comes one frame after full opacity, in 6 for A and in 11 for
    // B.
    EXPECT_NE(out.find("6 held A\nframe 6"), std::string::npos) << out;
    EXPECT_NE(out.find("11 held B\nframe 11"), std::string::npos) << out;
    EXPECT_NE(out.find("25 FinishHudTransition\nframe 25 curtain off"), std::string::npos) << out;
}

// Key code 27 opens the quit question in frame 1, closes it in frame 3 and opens it again in frame
// 5, so that the press in frame 7 has a question to answer.
TEST(HudProbeDialogs, EscapeAsksToQuitDeclinesAndOkExits) {
    vex::test::TempDir folder;
    std::string out;
    std::string err;
    const std::string script = writeProbeScript(
        folder, "1 key 0 0 27\n3 key 0 0 27\n5 key 0 0 27\n7 down 422 474\n7 up 422 474\n");
    ASSERT_EQ(hudProbeRun({"--art", vex::test::artFixture("hud_test").string(), "--input", "--print-dialogs",
                           "--script", script},
                          out, err),
              0)
        << err;
    // The list is complete: frames 2, 4 and 6, in which the script does nothing, print no layer
    // line.
    const std::vector<std::string> expected = {
        "frame 1 layer backdrop ConfirmationDialogExitAndroid* cover off held -",
        "frame 3 layer - cover off held -",
        "frame 5 layer backdrop ConfirmationDialogExitAndroid* cover off held -",
        "frame 7 layer - cover off held -"};
    EXPECT_EQ(probeLinesStarting(out, "frame "), expected);
    EXPECT_EQ(probeLinesStarting(out, "7 exit"), std::vector<std::string>{"7 exit 0"});
}

// The first run stops with the question open, the second repeats the opening and answers it. The
// press at 844 948 is the 422 474 of the quit test doubled for the 2048x1536 stage, so it hits
// only if input is scaled along with the picture.
TEST(HudProbeDialogs, AQuestionOverAMessageAnsweredOnAScaledStage) {
    vex::test::TempDir folder;
    const auto before = folder.path() / "before.png";
    const auto after = folder.path() / "after.png";
    const std::string opening = "1 open infoDialog\n1 open confirmationDialogSimple "
                                "{\"title\":\"Sell?\",\"callbackParams\":[7,8],\"sound\":12}\n";
    const std::string art = vex::test::artFixture("hud_test").string();
    std::string out;
    std::string err;
    ASSERT_EQ(hudProbeRun({"--art", art, "--stage", "2048x1536", "--tree", "--print-dialogs", "--script",
                           writeProbeScript(folder, opening), "--screenshot", before.string()},
                          out, err),
              0)
        << err;
    EXPECT_NE(out.find("frame 1 layer InfoDialog backdrop ConfirmationDialogSimple* cover off held -"),
              std::string::npos)
        << out;
    EXPECT_NE(out.find(".info$infoTitle = \"Sell?\""), std::string::npos) << out;
    auto decoded = rt::ImageDecoder::decodeFile(before);
    ASSERT_TRUE(decoded) << decoded.error;
    // The backdrop leaves a fifth of each colour below it: white 0xFF becomes 0x33, and 0x8F5F3A
    // of the message becomes 0x1D130C. The tolerance of 2 allows for rounding. The third point
    // belongs to the question above the backdrop and must be exact.
    EXPECT_TRUE(nearColour(decoded.bitmap->getPixel(100, 100), 0x333333, 2)) << std::hex << decoded.bitmap->getPixel(100, 100);
    EXPECT_TRUE(nearColour(decoded.bitmap->getPixel(440, 380), 0x1D130C, 2));
    EXPECT_TRUE(nearColour(decoded.bitmap->getPixel(630, 474), 0x3A5F8F, 0));

    ASSERT_EQ(hudProbeRun({"--art", art, "--stage", "2048x1536", "--print-dialogs", "--script",
                           writeProbeScript(folder, opening + "2 down 844 948\n2 up 844 948\n"), "--screenshot",
                           after.string()},
                          out, err),
              0)
        << err;
    // The callback receives the answer 1 first and then the two callbackParams in their order.
    EXPECT_NE(out.find("2 callback 1 7 8\n"), std::string::npos) << out;
    EXPECT_EQ(probeLinesStarting(out, "2 sound"), std::vector<std::string>{"2 sound 12"});
    decoded = rt::ImageDecoder::decodeFile(after);
    ASSERT_TRUE(decoded) << decoded.error;
    // With the question gone the backdrop has gone too, so the stage is white again and the
    // message, still open, has its full colour.
    EXPECT_TRUE(nearColour(decoded.bitmap->getPixel(100, 100), 0xFFFFFF, 2)) << std::hex << decoded.bitmap->getPixel(100, 100);
    EXPECT_TRUE(nearColour(decoded.bitmap->getPixel(440, 380), 0x8F5F3A, 2));
}

// The backdrop is always directly below the topmost dialog and moves up when another one opens.
// The rate question never joins the stack: it is listed as held in frame 2 and stays so while the
// info dialog opens in frame 3.
TEST(HudProbeDialogs, FeatureDialogsStackAndTheRateQuestionWaitsForTheHomeWorld) {
    vex::test::TempDir folder;
    std::string out;
    std::string err;
    const std::string script = writeProbeScript(folder, "1 open gameOptionsDialog\n1 open setPlayerNameDialog\n"
                                                        "2 open rateThisAppDialog\n3 open infoDialog {\"title\":\"Hi\"}\n");
    ASSERT_EQ(hudProbeRun({"--art", vex::test::artFixture("hud_test").string(), "--print-dialogs", "--script", script},
                          out, err),
              0)
        << err;
    const std::vector<std::string> expected = {
        "frame 1 layer GameOptionsDialog backdrop SetPlayerNameDialog* cover off held -",
        "frame 2 layer GameOptionsDialog backdrop SetPlayerNameDialog* cover off held RateThisAppDialog",
        "frame 3 layer GameOptionsDialog SetPlayerNameDialog backdrop InfoDialog* cover off held RateThisAppDialog"};
    EXPECT_EQ(probeLinesStarting(out, "frame "), expected);
}

TEST(HudProbeDialogs, TheFactorysCreatorsOpenWithTheirArgumentsAndTheQueueIsPrinted) {
    vex::test::TempDir folder;
    std::string out;
    std::string err;
    const std::string script = writeProbeScript(
        folder, "1 open promotionDialog\n1 open promotionDialog\n1 open promotionDialogSingle\n"
                "1 open promotionDialogSingle\n2 open tournamentStartAnnounceDialog\n"
                "3 open errorDialog [\"oops\", true]\n");
    ASSERT_EQ(hudProbeRun({"--art", vex::test::artFixture("bundled").string(), "--texts",
                           (vex::test::bundledContentFolder() / "texts" / "en.json").string(),
                           "--print-dialogs", "--tree", "--script", script},
                          out, err),
              0)
        << err;
    const std::vector<std::string> first = {"dialog PromotionDialog flags 49", "dialog PromotionDialog flags 49",
                                            "dialog PromotionDialog flags 49"};
    std::vector<std::string> dialogs = probeLinesStarting(out, "dialog ");
    ASSERT_GE(dialogs.size(), 3u) << out;
    // Only the first three lines are compared, as the later steps print dialogs of their own; the
    // size check above keeps begin() + 3 within the list.
    EXPECT_EQ(std::vector<std::string>(dialogs.begin(), dialogs.begin() + 3), first)
        << "one from the closing pair, two from the single ones";
    bool announced = false;
    for (const auto& line : dialogs) {
        // 28 is the length of the prefix, so the number starts there. The mask asks for the bits
        // 0x40, 0x02 and 0x01 together and lets other flags vary.
        if (line.rfind("dialog TutorialDialog flags ", 0) == 0)
            announced = (std::stoul(line.substr(28)) & 0x43u) == 0x43u;
    }
    EXPECT_TRUE(announced) << out;
    EXPECT_NE(out.find(".info$infoTitle = \"Error\""), std::string::npos) << out;

    // An array supplies the creator's arguments by position, with null holding the first place.
    // The button is tapped by name here, so no coordinates are needed.
    ASSERT_EQ(hudProbeRun({"--art", vex::test::artFixture("bundled").string(), "--print-dialogs", "--script",
                           writeProbeScript(
                               folder, "1 open confirmationDialogFusePets [null, {\"title\":\"Fuse?\"}]\n"
                                       "2 tap OkButtonMC\n")},
                          out, err),
              0)
        << err;
    EXPECT_EQ(probeLinesStarting(out, "dialog "),
              std::vector<std::string>{
                  "dialog ConfirmationDialogFusePets flags 2"});
    // The line break right after the 1 shows that no parameters follow the answer when none were
    // given.
    EXPECT_NE(out.find("2 callback 1\n"), std::string::npos) << out;
}

// A dialog is open when the answer comes, but the level-up dialog asks no question, so an open
// dialog alone is not enough.
TEST(HudProbeDialogs, AnAnswerWithoutAPendingConfirmationIsRefused) {
    vex::test::TempDir folder;
    std::string out;
    std::string err;
    EXPECT_EQ(hudProbeRun({"--art", vex::test::artFixture("bundled").string(), "--script",
                           writeProbeScript(folder, "1 open levelUpDialog\n2 answer 1\n")},
                          out, err),
              1);
    EXPECT_NE(err.find("no pending confirmation"), std::string::npos) << err;
}

TEST(HudProbeDialogs, NameObjectsReachTheStoredPlayersTilesAndPetsAndNewCreatures) {
    vex::test::TempDir folder;
    const std::string reply = (std::filesystem::path(VEX_PLAYER_FIXTURE_FOLDER) / "load.amf").string();
    const std::string art = vex::test::artFixture("bundled").string();
    std::string out;
    std::string err;
    ASSERT_EQ(hudProbeRun({"--art", art, "--player-data", reply, "--print-dialogs", "--script",
                           writeProbeScript(folder, "1 open newPetDialog [{\"$pet\": 3}, \"src\"]\n"
                                                    "2 open tileInfoDialog [{\"$tile\": 5001}]\n"
                                                    "3 open petInfoLightDialog [{\"$monster\": 484}]\n")},
                          out, err),
              0)
        << err;
    const std::vector<std::string> dialogs = probeLinesStarting(out, "dialog ");
    ASSERT_GE(dialogs.size(), 3u) << out;
    // Counted from the end, so dialogs printed ahead of the scripted ones do not matter. The
    // second line shows that the class can differ from the creator's name: tile 5001 opens as an
    // IncubatorInfoDialog.
    EXPECT_EQ(std::vector<std::string>(dialogs.end() - 3, dialogs.end()),
              (std::vector<std::string>{"dialog NewPetDialog flags 10",
                                        "dialog IncubatorInfoDialog flags 2",
                                        "dialog PetInfoLightDialog flags 38"}));

    // A name object naming nothing, or without a stored player, is refused with its name.
    struct Refused {
        // False leaves --player-data out, to reach the error of a name object that needs a stored
        // player.
        bool withPlayer;
        std::string line;
        std::string error;
    };
    // A number in $tile is looked up among the stored tiles, while a string is taken as the name
    // of a scenario building, hence the different message for "x".
    const std::vector<Refused> refused = {
        {true, "1 open newPetDialog [{\"$pet\": 999}]", "no pet 999"},
        {true, "1 open tileInfoDialog [{\"$tile\": 1}]", "no tile 1"},
        {true, "1 open petInfoLightDialog [{\"$monster\": 999999}]", "no monster 999999"},
        {true, "1 open tileInfoDialog [{\"$tile\": \"x\"}]", "$tile: no scenario building x"},
        {false, "1 open tileInfoDialog [{\"$tile\": 5001}]", "$tile wants --player-data"},
    };
    for (const Refused& r : refused) {
        std::vector<std::string> arguments = {"--art", art, "--script", writeProbeScript(folder, r.line + "\n")};
        if (r.withPlayer) {
            arguments.push_back("--player-data");
            arguments.push_back(reply);
        }
        EXPECT_EQ(hudProbeRun(arguments, out, err), 1) << r.line;
        EXPECT_NE(err.find(r.error), std::string::npos) << r.line << ": " << err;
    }
}

// ---- the home screen's parts ----

TEST(HudProbeHomeScreen, TheFuelBarIsBoundToTheStoredPlayerAndHidesItsRechargeTextWhenFull) {
    // The maximum is read from the first run's own text and fed back as the fuel of the second, so
    // the test does not depend on the value in the stored player.
    const std::string reply = (std::filesystem::path(VEX_PLAYER_FIXTURE_FOLDER) / "load.amf").string();
    const std::string art = vex::test::artFixture("bundled").string();
    std::string out;
    std::string err;
    ASSERT_EQ(hudProbeRun({"--art", art, "--player-data", reply, "--set", "fuel=12", "--symbol", "FuelBarMC",
                           "--tree", "--frames", "2"},
                          out, err),
              0)
        << err;
    EXPECT_EQ(out.rfind("FuelBar FuelBarMC\n", 0), 0u) << out;
    const std::string amount = "HudText FuelBarMC.fuelAmount = \"12/";
    const auto at = out.find(amount);
    ASSERT_NE(at, std::string::npos) << out;
    // Takes what stands between the slash and the closing quote: from "12/40" it would cut 40.
    const std::string max =
        out.substr(at + amount.size(), out.find('"', at + amount.size()) - at - amount.size());
    ASSERT_FALSE(max.empty()) << out;
    const auto recharge = out.find("HudText FuelBarMC.fuelRechargeText = \"");
    ASSERT_NE(recharge, std::string::npos) << out;
    // A visible text's line ends with its closing quote; a hidden one has " hidden" after it,
    // which the full bar is checked for below by its seven last characters.
    EXPECT_EQ(out.substr(out.find('\n', recharge) - 1, 1), "\"") << "shown: " << out;

    ASSERT_EQ(hudProbeRun({"--art", art, "--player-data", reply, "--set", "fuel=" + max, "--symbol",
                           "FuelBarMC", "--tree", "--frames", "2"},
                          out, err),
              0)
        << err;
    EXPECT_NE(out.find("fuelAmount = \"" + max + "/" + max + "\"\n"), std::string::npos) << out;
    const auto full = out.find("fuelRechargeText = ");
    ASSERT_NE(full, std::string::npos) << out;
    EXPECT_EQ(out.substr(out.find('\n', full) - 7, 7), " hidden") << out;

    // --set changes a variable of the stored player, so it is refused without one, and an unknown
    // variable is refused by its name.
    EXPECT_EQ(hudProbeRun({"--art", art, "--set", "fuel=1", "--symbol", "FuelBarMC"}, out, err), 1);
    EXPECT_NE(err.find("--player-data"), std::string::npos) << err;
    EXPECT_EQ(
        hudProbeRun({"--art", art, "--player-data", reply, "--set", "noSuchVar=1", "--symbol", "FuelBarMC"},
                    out, err),
        1);
    EXPECT_NE(err.find("noSuchVar"), std::string::npos) << err;
}

TEST(HudProbeHomeScreen, TheDailyBonusChestGrowsItsRewardFromFrameFive) {
    std::string out;
    std::string err;
    ASSERT_EQ(
        hudProbeRun({"--art", vex::test::artFixture("bundled").string(), "--symbol", "LoginBonusChestMC",
                     "--chest", "{\"type\": 4, \"gameVar\": \"currency\", \"value\": 250}", "--show-reward",
                     "--tree", "--frames", "14"},
                    out, err),
        0)
        << err;
    EXPECT_NE(out.find("4 chest frame 4 reward visible 0 scale 0\n"), std::string::npos) << out;
    // The first number is the run's frame, the second the chest's own. The scale grows by 0.2 per
    // frame from 0 in frame 4 to 1 in frame 9, and frame 10 must show it starting again at 0.2.
    for (const char* line :
         {"5 chest frame 5 reward visible 1 scale 0.2\n", "6 chest frame 6 reward visible 1 scale 0.4\n",
          "7 chest frame 7 reward visible 1 scale 0.6\n", "8 chest frame 8 reward visible 1 scale 0.8\n",
          "9 chest frame 9 reward visible 1 scale 1\n", "10 chest frame 10 reward visible 1 scale 0.2\n"})
        EXPECT_NE(out.find(line), std::string::npos) << line << out;
    // It stops on its last frame.
    EXPECT_NE(out.find("14 chest frame 12 "), std::string::npos) << out;
    EXPECT_NE(out.find("rewardText = \"250\""), std::string::npos) << out;
}

} // namespace
