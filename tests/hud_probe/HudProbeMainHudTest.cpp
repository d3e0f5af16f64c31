// hud_probe --main-hud: the main HUD's children where the anchors put them on
// a large stage, and its selection through a dialog's open and close.
#include "hud_probe/HudProbe.h"

#include "art/ArtLibrary.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

#ifndef VEX_HUD_PROBE_SCENARIOS
// A definition from the build takes precedence over this one. It has to be a string literal, since
// it is made into a std::string and joined with "/" and a file name.
#define VEX_HUD_PROBE_SCENARIOS ""
#endif

// One probe run: its exit status, both texts, and what the parser took from the printed lines. The
// status stays -1 until the run has returned.
struct MainHudProbeOutput {
    int status = -1;
    std::string out;
    std::string err;
    // In the art's order: its unnamed children take new instance names each run.
    std::vector<std::pair<std::string, std::pair<double, double>>> children;
    // The state lines by frame number, with the number cut off. A second numbered line for the
    // same frame would replace the first.
    std::map<int, std::string> states;
};

// Runs the probe on the breeding scenario and sorts its output into children and states. An empty
// script leaves the --script argument out altogether. The temporary folder goes away on return, so
// the result holds only text and numbers.
MainHudProbeOutput mainHudProbe(const std::string& stage, const std::string& script) {
    vex::test::TempDir folder;
    std::vector<std::string> arguments = {"--main-hud",
                                          "--stage",
                                          stage,
                                          "--economy",
                                          std::string(VEX_HUD_PROBE_SCENARIOS) + "/breeding-idle.json",
                                          "--print-hud"};
    if (!script.empty()) {
        arguments.push_back("--script");
        arguments.push_back(folder.write("script.txt", script).string());
    }
    std::ostringstream out;
    std::ostringstream err;
    MainHudProbeOutput result;
    result.status = hudprobe::run(arguments, out, err);
    art::ArtLibrary::reset();
    result.out = out.str();
    result.err = err.str();
    std::istringstream lines(result.out);
    std::string line;
    while (std::getline(lines, line)) {
        // Each line is sorted by its first word: "child" carries a name, x and y, a word of digits
        // alone is a frame number, and other lines stay only in the raw output.
        std::istringstream words(line);
        std::string first;
        words >> first;
        if (first == "child") {
            std::string name;
            double x = 0, y = 0;
            words >> name >> x >> y;
            result.children.push_back({name, {x, y}});
        } else if (!first.empty() && first.find_first_not_of("0123456789") == std::string::npos) {
            // Skips the number and the one space after it: "20 hud tile none" is stored under 20
            // as "hud tile none".
            result.states[std::stoi(first)] = line.substr(first.size() + 1);
        }
    }
    return result;
}

// The design stage is 1024 x 768: there the anchors leave every child where the art put it.
TEST(HudProbeMainHud, EveryChildStandsWhereItsAnchorPutsItOnALargeStage) {
    // The smaller run supplies the art's own positions, so the test holds no coordinates; the
    // larger run is then checked against positions worked out from them.
    const MainHudProbeOutput design = mainHudProbe("1024x768", "");
    ASSERT_EQ(design.status, 0) << design.err;
    const MainHudProbeOutput large = mainHudProbe("2048x1536", "");
    ASSERT_EQ(large.status, 0) << large.err;
    // Without a minimum, output with no child lines at all would pass the loop below unchecked.
    ASSERT_GE(design.children.size(), 10u) << design.out;
    ASSERT_EQ(large.children.size(), design.children.size());
    // The large stage and the scale s, which is 2048 / 1024 and also 1536 / 768.
    const double W = 2048, H = 1536, s = 2;
    enum Anchor { TopRight, BottomRight, Centred, BottomCentre, BottomLeft, MiddleLeft, Other };
    // Names missing here count as Other, which keeps the starting rule below.
    const std::map<std::string, Anchor> anchors = {
        {"coinbar", TopRight},        {"fuelbar", TopRight},           {"gembar", TopRight},
        {"dustBar", TopRight},        {"leaderboardBtn", BottomRight}, {"friendsBtn", BottomRight},
        {"shopBtn", BottomRight},     {"promoBtn", BottomRight},       {"shield", Centred},
        {"cancel", BottomCentre},     {"attackBtn", BottomLeft},       {"optionsBtn", BottomLeft},
        {"chatWindowBtn", MiddleLeft}};
    for (size_t i = 0; i < design.children.size(); ++i) {
        // Children are paired by index, which works because both runs list them in the art's order
        // and the counts were compared above.
        const auto& [name, at] = design.children[i];
        SCOPED_TRACE(name);
        const auto [x, y] = at;
        const auto found = anchors.find(name);
        // The starting rule, which the cases override in part: x stays unscaled from the left edge
        // and y is scaled from the top. A child at 20, 30 is wanted at 20, 60.
        double wantX = x;
        double wantY = s * y;
        switch (found == anchors.end() ? Other : found->second) {
        case TopRight:
            // The distance to the right edge is scaled: x 924 is 100 from the edge, so 2048 - 2 *
            // 100 = 1848. The y keeps the starting rule.
            wantX = W - s * (1024 - x);
            break;
        case BottomRight:
            wantX = W - s * (1024 - x);
            // The distance to the bottom edge is scaled in the same way: y 668 gives 1536 - 2 *
            // 100 = 1336.
            wantY = H - s * (768 - y);
            break;
        case Centred:
            // The offset from the middle is scaled: x 412 gives 1024 - 2 * 100 = 824. This is the
            // only case whose y is not scaled.
            wantX = W / 2 - s * (512 - x);
            wantY = y;
            break;
        case BottomCentre:
            wantX = W / 2 - s * (512 - x);
            wantY = H - s * (768 - y);
            break;
        case BottomLeft:
            wantY = H - s * (768 - y);
            break;
        case MiddleLeft:
            // Measured from half the height: y 284 gives 768 - 2 * 100 = 568, while x stays as it
            // was on the left.
            wantY = H / 2 - s * (384 - y);
            break;
        case Other:
            break;
        }
        const auto& [largeName, placed] = large.children[i];
        // Generated names start with "instance" and differ between runs, so only names from the
        // art are compared; the positions are checked for both kinds.
        if (name.rfind("instance", 0) != 0)
            EXPECT_EQ(largeName, name);
        EXPECT_NEAR(placed.first, wantX, 0.5);
        EXPECT_NEAR(placed.second, wantY, 0.5);
    }
    // The chat window is off the art until it opens.
    for (const auto& [name, at] : large.children)
        EXPECT_NE(name, "fullChatWindow");
}

TEST(HudProbeMainHud, ADialogTakesTheBarAndKeepsTheTileAndItsCloseBringsTheBarBack) {
    // The scenario's breeder by name first, for its luid.
    const MainHudProbeOutput named = mainHudProbe("2048x1536", "2 select breeder\n");
    ASSERT_EQ(named.status, 0) << named.err;
    // Checked before at(), which would throw for a missing frame and lose the printed output from
    // the failure message.
    ASSERT_TRUE(named.states.count(2)) << named.out;
    // The state reads "hud tile LUID bar ...", so the third word is the luid. The next run loads
    // the same scenario and selects by that word.
    std::istringstream words(named.states.at(2));
    std::string hud, tile, luid;
    words >> hud >> tile >> luid;
    ASSERT_NE(luid, "none") << named.out;

    const MainHudProbeOutput run =
        mainHudProbe("2048x1536", "2 select " + luid + "\n20 open gameOptionsDialog\n25 close-active\n");
    ASSERT_EQ(run.status, 0) << run.err;
    // The two columns differ only on frame 20: the open dialog clears the bar while the tile stays
    // selected, and the close on frame 25 restores the bar. The whole map is compared, so a state
    // line on any other frame fails as well.
    const std::map<int, std::string> expected = {
        {0, "hud tile none bar none backdrop off chat closed"},
        {2, "hud tile " + luid + " bar " + luid + " backdrop off chat closed"},
        {20, "hud tile " + luid + " bar none backdrop off chat closed"},
        {25, "hud tile " + luid + " bar " + luid + " backdrop off chat closed"}};
    EXPECT_EQ(run.states, expected) << run.out;

    // An unknown tile and an unknown step are refused with their names.
    EXPECT_EQ(mainHudProbe("1024x768", "3 select 12345\n").status, 1);
    const MainHudProbeOutput bad = mainHudProbe("1024x768", "3 jump\n");
    EXPECT_EQ(bad.status, 1);
    EXPECT_NE(bad.err.find("unknown step jump"), std::string::npos) << bad.err;
}

// A scripted click taps as a player: a button off the screen, or one the
// HUD disabled under a dialog, is not pressed and says why; a shown one
// opens its dialog.
TEST(HudProbeMainHud, AClickPressesOnlyWhatAPlayerCouldPress) {
    // The first button is refused for being hidden and the second for being disabled under the
    // dialog opened on frame 4. The dialog is closed on frame 8, so the last click finds no dialog
    // over the HUD.
    const MainHudProbeOutput run = mainHudProbe("1024x768",
                                                "2 click CancelPlacementButtonMC\n"
                                                "4 open gameOptionsDialog\n"
                                                "6 click ShopButtonMC\n"
                                                "8 close-active\n"
                                                // A shown button is pressed: no refusal line.
                                                "20 click FriendsButtonMC\n");
    // A refused click only prints a line and the run still ends with 0, unlike the unknown step
    // above, which ends it with 1.
    ASSERT_EQ(run.status, 0) << run.err;
    std::vector<std::string> refused;
    std::istringstream lines(run.out);
    for (std::string line; std::getline(lines, line);) {
        if (line.find(" click: ") != std::string::npos)
            refused.push_back(line);
    }
    // Comparing the full list also proves that the click on frame 20 added no refusal.
    EXPECT_EQ(refused, (std::vector<std::string>{"2 click: CancelPlacementButtonMC is hidden",
                                                 "6 click: ShopButtonMC is disabled"}))
        << run.out;
}

} // namespace
