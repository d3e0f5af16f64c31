// hud_probe's store item: {"$storeItem": id} and --purchased on the load
// fixture's player, the cooldown's reason and a star-gem item's dialogs.

#include "hud_probe/HudProbe.h"
#include "hud_probe/HudProbePlayer.h"

#include "art/ArtLibrary.h"
#include "rt/image/BitmapData.h"
#include "rt/image/ImageDecoder.h"
#include "support/TempDir.h"
#include "support/TestData.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Runs the probe in process with a list of command-line arguments and checks the text it prints
// and, in one test, the picture it saves. Where a test needs taps or dialogs, it first writes a
// script of frame-numbered commands into its own temporary folder and passes the path along. This
// helper replaces both strings on each call, so a test can reuse them for a second run, and it
// resets the shared art library before it returns, whatever the status. The checks then search the
// output for lines that begin with a frame number or name an element of the tree, which makes the
// exact print format part of what is tested.
int storeProbeRun(const std::vector<std::string>& arguments, std::string& out, std::string& err) {
    std::ostringstream outStream;
    std::ostringstream errStream;
    const int status = hudprobe::run(arguments, outStream, errStream);
    out = outStream.str();
    err = errStream.str();
    art::ArtLibrary::reset();
    return status;
}

// Puts the item's number into the binding's text and appends the caller's own options last. The
// clock of 100000 and the purchase at 99400 lie 600 seconds apart, and the cooldown test depends
// on that gap: change one number and the other has to follow.
std::vector<std::string> storeProbeArguments(int32_t item, std::vector<std::string> more) {
    std::vector<std::string> arguments = {
        "--art",     vex::test::artFixture("bundled").string(),
        "--player-data", (std::filesystem::path(VEX_PLAYER_FIXTURE_FOLDER) / "load.amf").string(),
        "--clock",   "100000",
        "--purchased", "2602@99400",
        "--symbol",  "StoreItemButtonMC",
        "--bind",    "storeItem={\"$storeItem\": " + std::to_string(item) + "}"};
    arguments.insert(arguments.end(), more.begin(), more.end());
    return arguments;
}

// With 600 seconds gone, the 50 minutes left mean that item 2602 cools down for 3600 seconds in
// total.
TEST(HudProbeStore, ACooldownBoughtTenMinutesAgoShowsItsRemainingTime) {
    std::string out;
    std::string err;
    ASSERT_EQ(storeProbeRun(storeProbeArguments(2602, {"--tree"}), out, err), 0) << err;
    // The newline straight after the closing quote is part of the check: a hidden element's line
    // ends in " hidden", so a reason that is set but not shown would not match.
    EXPECT_NE(out.find("HudText StoreItemButtonMC.reason = \"Available in 50m 00s\"\n"), std::string::npos)
        << out;
}

TEST(HudProbeStore, AStarGemItemConfirmsThenTellsOfTooFewStarGems) {
    vex::test::TempDir folder;
    const auto script = folder.path() / "script.txt";
    // The first number is the frame: the item is tapped in frame 2 and the dialog's button in
    // frame 12.
    std::ofstream(script) << "2 tap StoreItemButtonMC\n12 tap OkButtonMC\n";
    std::string out;
    std::string err;
    ASSERT_EQ(storeProbeRun(storeProbeArguments(2603, {"--input", "--print-dialogs", "--trace-art", "--script",
                                                       script.string()}),
                            out, err),
              0)
        << err;
    // The confirmation on the tap's frame, then the purchase's shortfall on the consent's (past the
    // buttons' shared press lock).
    const auto confirmation = out.find("frame 2 layer ConfirmationDialogUseStarGems");
    // These positions are only looked up here and judged below, so that a failure can print the
    // whole output.
    const auto asked = out.find("dialog ConfirmationDialogUseStarGems flags 38\n");
    const auto price = out.find("2 text ConfirmationDialogUseStarGems.info$m_StarGemValue \"50\"\n");
    const auto shortfall = out.find("frame 12 layer InsufficientFundsStargemsDialog");
    const auto told = out.find("12 text InsufficientFundsStargemsDialog.info$infoText "
                               "\"You do not have enough star gems. Get more?\"\n");
    // Both positions have to be real before they are compared. npos is the largest value of its
    // type, so a shortfall dialog that never came would otherwise pass as coming after the
    // confirmation.
    ASSERT_NE(confirmation, std::string::npos) << out;
    ASSERT_NE(shortfall, std::string::npos) << out;
    EXPECT_NE(asked, std::string::npos) << out;
    EXPECT_NE(price, std::string::npos) << out;
    EXPECT_LT(confirmation, shortfall);
    EXPECT_NE(told, std::string::npos) << out;
}

// Two layers refuse bad input in different ways: an unknown id in a binding ends the run with
// status 1 and a message in err, while a malformed purchase makes the parser throw.
TEST(HudProbeStore, APurchaseOrStoreItemNamingNothingIsRefused) {
    std::string out;
    std::string err;
    EXPECT_EQ(storeProbeRun(storeProbeArguments(99999, {"--tree"}), out, err), 1);
    EXPECT_NE(err.find("$storeItem: no store item 99999"), std::string::npos) << err;
    // In order: no separator, no time, an id that is not a number, a negative time, and a time
    // past the 2147483647 an int32_t holds. The exception has to be a std::runtime_error; the
    // std::invalid_argument and std::out_of_range of std::stoi derive from std::logic_error and
    // would fail this check.
    for (const char* bad : {"2602", "2602@", "x@5", "2602@-1", "2602@99999999999"})
        EXPECT_THROW(hudprobe::parseProbePurchase(bad), std::runtime_error) << bad;
    // The well-formed text gives the item first and the time second, both as 32-bit numbers.
    EXPECT_EQ(hudprobe::parseProbePurchase("2602@99400"), (std::pair<int32_t, int32_t>{2602, 99400}));
}

TEST(HudProbeStore, AStoreTabIsNamedByItsId) {
    // The tab arrives as text because it is pasted into the binding unchanged, so "12" becomes
    // {"$storeTab": 12}.
    const auto tabArguments = [](const char* tab) {
        return std::vector<std::string>{
            "--art",         vex::test::artFixture("bundled").string(),
            "--player-data", (std::filesystem::path(VEX_PLAYER_FIXTURE_FOLDER) / "load.amf").string(),
            "--symbol",      "StoreTabButtonMC",
            "--bind",        std::string("storeTab={\"$storeTab\": ") + tab + "}",
            "--tree"};
    };
    std::string out;
    std::string err;
    ASSERT_EQ(storeProbeRun(tabArguments("12"), out, err), 0) << err;
    EXPECT_NE(out.find("HudText StoreTabButtonMC.storeTab$getLocName = \"Technology\""), std::string::npos) << out;
    // The second run overwrites out and err, so the message below can only come from the unknown
    // tab.
    EXPECT_EQ(storeProbeRun(tabArguments("99999"), out, err), 1);
    EXPECT_NE(err.find("$storeTab: no store tab 99999"), std::string::npos) << err;
}

// Three frames are enough: the window opens in frame 1, the tap lands in frame 2, and the tree
// shows the page that the tap left behind.
TEST(HudProbeStore, TheStoreWindowOpensOnItsMainPageAndATapShowsTheTechnologyItemsInTheTemplateCells) {
    vex::test::TempDir folder;
    const auto script = folder.path() / "script.txt";
    std::ofstream(script) << "1 open storeDialog [null]\n2 tap technology\n";
    std::string out;
    std::string err;
    ASSERT_EQ(storeProbeRun({"--art", vex::test::artFixture("bundled").string(), "--art",
                             vex::test::artFixture("hud_test").string(), "--player-data",
                             (std::filesystem::path(VEX_PLAYER_FIXTURE_FOLDER) / "load.amf").string(), "--tree",
                             "--geometry", "--frames", "3", "--script", script.string()},
                            out, err),
              0)
        << err;
    // The title has to be the tapped tab's. It shows that the tap changed the page before the
    // cells are examined.
    EXPECT_NE(out.find(".storeMain$getStoreTabName = \"Technology\""), std::string::npos) << out;
    // 3102 is not live and 3104 locked: 3101, 3103 and 3105 fill the first cells, column by column.
    std::vector<std::string> cells;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);) {
        // The slice starts 4 characters after the match, past " at ", and stops before " frame". A
        // line that holds " at 20 40 scale 1 frame 1" thus gives "20 40 scale 1", and the frame of
        // the button does not matter to the comparison.
        const auto at = line.find(" at ");
        if (line.find("StoreItemButton ") != std::string::npos && at != std::string::npos)
            cells.push_back(line.substr(at + 4, line.find(" frame") - at - 4));
    }
    // Comparing whole vectors also fixes the order and the count, so a fourth button would fail.
    // The second item lies 120 below the first and the third starts a new column 130 to the right,
    // which makes two rows to a column.
    EXPECT_EQ(cells, (std::vector<std::string>{"20 40 scale 1", "20 160 scale 1", "150 40 scale 1"})) << out;
    // The positions alone do not tell which items fill the cells, so the three names are looked
    // for as well.
    for (const char* name : {"Crater Lamp", "Signal Lamp", "Array Lamp"})
        EXPECT_NE(out.find(std::string("storeItem$getLocName = \"") + name + "\""), std::string::npos) << name;
}

// Each button of the main page shows its tab's own picture (a download, served by --downloads),
// so no two of the six picture boxes look alike.
TEST(HudProbeStore, EveryTabButtonOfTheMainPageShowsItsOwnPicture) {
    vex::test::TempDir folder;
    const auto script = folder.path() / "script.txt";
    const auto png = folder.path() / "store.png";
    std::ofstream(script) << "1 open storeDialog [null]\n";
    std::string out;
    std::string err;
    ASSERT_EQ(storeProbeRun({"--art", vex::test::artFixture("bundled").string(), "--player-data",
                             (std::filesystem::path(VEX_PLAYER_FIXTURE_FOLDER) / "load.amf").string(), "--downloads",
                             "--frames", "30", "--script", script.string(), "--screenshot", png.string()},
                            out, err),
              0)
        << err;
    const auto decoded = rt::ImageDecoder::decodeFile(png);
    ASSERT_TRUE(decoded) << decoded.error;
    // The main page's buttons from (271, 250), 166 apart across and 126 down; the picture box
    // 72 wide from (39, 3) of a button.
    std::vector<std::vector<uint32_t>> boxes;
    for (int row = 0; row < 2; ++row) {
        for (int column = 0; column < 3; ++column) {
            std::vector<uint32_t> box;
            // Copies one picture box row by row, 72 * 72 = 5184 pixels. For row 1 and column 2 the
            // box starts at x 271 + 332 + 39 = 642 and y 250 + 126 + 3 = 379.
            for (int y = 0; y < 72; ++y)
                for (int x = 0; x < 72; ++x)
                    box.push_back(decoded.bitmap->getPixel(271 + column * 166 + 39 + x, 250 + row * 126 + 3 + y));
            boxes.push_back(std::move(box));
        }
    }
    for (size_t a = 0; a < boxes.size(); ++a) {
        // Starting at a + 1 compares a pair once and never a box with itself, which gives 15 pairs
        // for the six boxes.
        for (size_t b = a + 1; b < boxes.size(); ++b) {
            double difference = 0;
            // Adds up how far the three colour channels lie apart; the top eight bits of the pixel
            // are left out. The casts to int come before the subtraction because an unsigned
            // difference below zero would wrap to a huge number.
            for (size_t i = 0; i < boxes[a].size(); ++i)
                for (int shift : {0, 8, 16})
                    difference += std::abs(static_cast<int>((boxes[a][i] >> shift) & 0xFF) -
                                           static_cast<int>((boxes[b][i] >> shift) & 0xFF));
            // The sum is divided by the number of pixels but not by the channels, so the scale
            // runs from 0 to 765 and the limit of 40 is about 13 per channel.
            EXPECT_GT(difference / static_cast<double>(boxes[a].size()), 40.0) << a << " and " << b << " look alike";
        }
    }
}

// The window's argument decides the page: a tab opens that tab, an item opens the tab that holds
// it, and null opens the main page.
TEST(HudProbeStore, TheStoreOpensAtATabOrAtTheTabOfAnItemByName) {
    struct Case {
        const char* argument;
        const char* title;
        // Pieces of tree text that have to occur. ".tokenBar\n" ends in a newline to demand a
        // visible bar, since a hidden one has " hidden" before the line's end.
        std::vector<std::string> present;
        // Pieces that must not occur anywhere in the output.
        std::vector<std::string> absent;
    };
    const Case cases[] = {
        {R"([{"$storeTab":9}])", "Challenge Store",
         {".lunarBar hidden", ".starGemBar hidden", ".tokenBar\n",
          ".backButton hidden"},
         {}},
        // (Its back button's display is taken out of the window: the unit tests check that.)
        {R"([{"$storeItem":2601}])", "Specials", {".tokenBar hidden", ".mainWindow hidden"}, {".backButton hidden"}},
        {"[null]", "Store", {".backButton hidden"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.argument);
        // The folder is made inside the loop, so one case's script cannot reach the next.
        vex::test::TempDir folder;
        const auto script = folder.path() / "script.txt";
        std::ofstream(script) << "1 open storeDialog " << c.argument << "\n";
        std::string out;
        std::string err;
        ASSERT_EQ(storeProbeRun({"--art", vex::test::artFixture("bundled").string(), "--player-data",
                                 (std::filesystem::path(VEX_PLAYER_FIXTURE_FOLDER) / "load.amf").string(), "--tree",
                                 "--frames", "2", "--script", script.string()},
                                out, err),
                  0)
            << err;
        EXPECT_NE(out.find(std::string(".storeMain$getStoreTabName = \"") + c.title + "\""), std::string::npos) << out;
        for (const auto& line : c.present)
            EXPECT_NE(out.find(line), std::string::npos) << line << "\n" << out;
        for (const auto& line : c.absent)
            EXPECT_EQ(out.find(line), std::string::npos) << line << "\n" << out;
    }
}

// The lunar shortage dialog over the load fixture's player at level 7: 1250 lunar missing for 53 star gems.
TEST(HudProbeStore, TheMissingLunarIsBoughtWithStarGemsAndTheDialogCloses) {
    vex::test::TempDir folder;
    const auto script = folder.path() / "script.txt";
    // The dialog is told the full amount of 1350, not the shortage. With the 100 lunar set below,
    // 1250 are missing.
    std::ofstream(script) << "1 open insufficientFundsLunarDialog [null, {\"lunarAmount\": 1350}]\n"
                             "2 tap PurchaseRemainingLunarButtonMC\n";
    std::string out;
    std::string err;
    ASSERT_EQ(storeProbeRun({"--art", vex::test::artFixture("bundled").string(), "--player-data",
                             (std::filesystem::path(VEX_PLAYER_FIXTURE_FOLDER) / "load.amf").string(), "--set",
                             "level=7", "--set", "currency=100", "--set", "currency2=60", "--print-player",
                             "--trace-art", "--print-dialogs", "--script", script.string()},
                            out, err),
              0)
        << err;
    // The line of frame 0 confirms that the --set values took hold; the sums checked below build
    // on them.
    EXPECT_NE(out.find("0 player currency 100 currency2 60 "), std::string::npos) << out;
    const auto price = out.find(".info$remainingLunarToStargems \"53\"\n");
    // Has to hold before the next check, which searches backwards from this position.
    ASSERT_NE(price, std::string::npos) << out;
    // Searches backwards from the price for the dialog's line start and for the nearest newline.
    // Equal positions mean that the price stands on a frame 1 line of this very dialog, not merely
    // somewhere after one.
    EXPECT_EQ(out.rfind("\n1 text InsufficientFundsLunarDialog.", price), out.rfind('\n', price)) << out;
    const auto answer = out.find("2 callback 1\n");
    // Both balances move in the same frame as the answer: 100 + 1250 = 1350 lunar, and 60 - 53 = 7
    // star gems.
    const auto paid = out.find("2 player currency 1350 currency2 7 ");
    EXPECT_NE(answer, std::string::npos) << out;
    EXPECT_NE(paid, std::string::npos) << out;
    EXPECT_NE(out.find("frame 2 layer - "), std::string::npos) << "closed at frame 2\n" << out;
}

TEST(HudProbeStore, FuelIsBoughtAtThePriceShownAndOffersShowTheirFullPrices) {
    vex::test::TempDir folder;
    const auto script = folder.path() / "script.txt";
    const auto run = [&](const std::string& lines, std::string& out) {
        // Opening the file truncates it, so a second call replaces the first script. The stream is
        // a temporary that closes at the end of this statement, before the probe reads the file.
        std::ofstream(script) << lines;
        std::string err;
        const std::vector<std::string> arguments = {
            "--art",   vex::test::artFixture("bundled").string(),
            "--player-data", (std::filesystem::path(VEX_PLAYER_FIXTURE_FOLDER) / "load.amf").string(),
            "--set",   "fuel=3.5",
            "--set",   "currency2=50",
            "--print-player", "--trace-art", "--script", script.string()};
        // An ASSERT returns from the enclosing function, here the lambda, which therefore has to
        // return void. After a failure the test itself goes on with its own checks.
        ASSERT_EQ(storeProbeRun(arguments, out, err), 0) << err;
    };
    std::string out;
    // The player has 3.5 fuel and the dialog asks for 10, a gap of 6.5. The purchase costs 5 star
    // gems and adds 7, so the fuel ends at 10.5 and the gems at 50 - 5 = 45.
    run("1 open purchaseFuelDialog [10, null]\n2 tap fillToBattle\n", out);
    const auto price = out.find("1 text PurchaseFuelDialog.fillToBattle.info$stargemCost \"5\"\n");
    const auto answer = out.find("2 callback 5 0\n");
    const auto after = out.find("2 player currency 500 currency2 45 ");
    ASSERT_NE(price, std::string::npos) << out;
    ASSERT_NE(answer, std::string::npos) << out;
    ASSERT_NE(after, std::string::npos) << out;
    // The search starts at the frame 2 player line, so a fuel figure printed earlier cannot
    // satisfy it.
    EXPECT_NE(out.find("fuel 10.5/30 eggs 0 crystals 0\n", after), std::string::npos) << out;

    // The two items are given in order, the first for the left price and the second for the right.
    run("1 open promotionDialog [{\"$storeItem\": 3301}, {\"$storeItem\": 3302}]\n", out);
    EXPECT_NE(out.find("1 text PromotionDialog.leftPrice \"100\"\n"), std::string::npos) << out;
    EXPECT_NE(out.find("1 text PromotionDialog.rightPrice \"99\"\n"), std::string::npos) << out;
}

TEST(HudProbeStore, ABuiltConfirmationsAnswerDeclinesForZeroAndAcceptsForAnyOther) {
    vex::test::TempDir folder;
    const auto script = folder.path() / "script.txt";
    // Pairs the number given to the script's answer command with the callback line it has to
    // cause.
    struct Row {
        const char* answer;
        const char* callback;
    };
    // The star-gem consent's accept answers 2, whatever n pressed it.
    for (const Row& row : {Row{"2", "2 callback 2\n"}, Row{"1", "2 callback 2\n"}, Row{"0", "2 callback 0\n"}}) {
        std::ofstream(script) << "1 open confirmationDialogUseStarGems [null, {\"stargems\": 5}]\n2 answer "
                              << row.answer << "\n";
        std::string out;
        std::string err;
        // This run has no stored player; the 5 star gems come in through the dialog's own
        // arguments.
        ASSERT_EQ(storeProbeRun({"--art", vex::test::artFixture("bundled").string(), "--print-dialogs", "--script",
                                 script.string()},
                                out, err),
                  0)
            << row.answer << '\n'
            << err;
        EXPECT_NE(out.find(row.callback), std::string::npos) << row.answer << '\n' << out;
    }
}

} // namespace
