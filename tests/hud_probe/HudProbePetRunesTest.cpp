// hud_probe --economy over the rune scenarios: the missing runes and lunar of
// pet 0's evolution bought through the purchase dialog and the star-gem
// consent (the runes granted reach the player, the home claims them as the
// game does, so the pet evolves and the dialog leaves); and a pet trained to
// the maximum level from its card through the preview and the purchase.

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

#ifndef VEX_HUD_PROBE_SCENARIOS
#define VEX_HUD_PROBE_SCENARIOS ""
#endif

std::vector<std::string> runesProbeLines(const std::string& out, const std::string& start) {
    std::vector<std::string> lines;
    std::istringstream stream(out);
    std::string line;
    while (std::getline(stream, line))
        if (line.compare(0, start.size(), start) == 0)
            lines.push_back(line);
    return lines;
}

int runesProbeRun(const std::string& script, std::string& out, std::string& err,
                  const std::string& scenario = "pet_runes.json",
                  const std::vector<std::string>& more = {}) {
    vex::test::TempDir dir;
    const auto path = dir.path() / "runes.txt";
    std::ofstream(path) << script;
    std::ostringstream outStream;
    std::ostringstream errStream;
    std::vector<std::string> arguments = {"--art", vex::test::artFixture("bundled").string(), "--economy",
                                          std::string(VEX_HUD_PROBE_SCENARIOS) + "/" + scenario, "--print-player",
                                          "--print-dialogs", "--frames", "5", "--script", path.string()};
    arguments.insert(arguments.end(), more.begin(), more.end());
    const int status = hudprobe::run(arguments, outStream, errStream);
    out = outStream.str();
    err = errStream.str();
    art::ArtLibrary::reset();
    return status;
}

TEST(HudProbePetRunes, BuyingTheMissingRunesEvolvesThePetAndClosesTheDialog) {
    std::string out;
    std::string err;
    ASSERT_EQ(runesProbeRun("1 open purchaseRemainingRunesDialog [{\"$pet\": 0}, null]\n"
                            "2 tap PurchaseRemainingRunesButtonMC\n"
                            "3 answer 2\n",
                            out, err),
              0)
        << err;
    // Frame 2 queues the consent in front of the purchase.
    const auto frame2 = runesProbeLines(out, "frame 2 layer");
    ASSERT_EQ(frame2.size(), 1u) << out;
    EXPECT_NE(frame2[0].find("PurchaseRemainingRunesDialog backdrop ConfirmationDialogUseStarGems*"),
              std::string::npos)
        << frame2[0];
    // 202's evolution costs 1680 of the 2000 lunar held: only the runes 7 and 9 are bought, 56 star gems.
    EXPECT_EQ(runesProbeLines(out, "3 callback").size(), 1u) << out;
    EXPECT_EQ(runesProbeLines(out, "3 callback 1").size(), 1u) << out;
    const auto player = runesProbeLines(out, "3 player ");
    ASSERT_EQ(player.size(), 1u) << out;
    EXPECT_EQ(player[0].rfind("3 player currency 320 currency2 44 ", 0), 0u) << player[0];
    // The evolution passes the level it trained through.
    const auto pet = runesProbeLines(out, "3 pet 0 ");
    ASSERT_EQ(pet.size(), 1u) << out;
    EXPECT_EQ(pet[0].rfind("3 pet 0 monster 202 level 11 xp 0 stage 1 ", 0), 0u) << pet[0];
    // Off the layer on frame 3: the first rune's tip, never viewed in this scenario, is all that is left.
    EXPECT_EQ(runesProbeLines(out, "frame 3 layer"),
              std::vector<std::string>{"frame 3 layer TutorialDialog* cover on held -"})
        << out;
}

TEST(HudProbePetRunes, TheCardTrainsAPetToTheMaximumThroughThePreviewAndThePurchase) {
    std::string out;
    std::string err;
    ASSERT_EQ(runesProbeRun("1 open petInfoDialog [1, {\"$pet\": 2}, null, 0]\n"
                            "2 tap LevelToMaxButtonMC\n"
                            "3 tap ConfirmButtonMC\n"
                            "4 tap PurchaseRemainingRunesButtonMC\n",
                            out, err, "pet_evolve.json", {"--print-card", "--print-sounds", "--trace-art"}),
              0)
        << err;
    // The bundled 21 at level 3: 6340 for the levels, 2100 for its two evolutions.
    EXPECT_EQ(runesProbeLines(out, "2 text PrepurchaseTrainToMaxDialog.info$lunarCost"),
              std::vector<std::string>{"2 text PrepurchaseTrainToMaxDialog.info$lunarCost \"8,440\""})
        << out;
    EXPECT_EQ(runesProbeLines(out, "frame 2 layer"),
              std::vector<std::string>{"frame 2 layer PetInfoDialog backdrop PrepurchaseTrainToMaxDialog* cover off held -"})
        << out;
    // 20 for rune 300, 225 for the 7440 lunar missing.
    bool price = false;
    for (const auto& line : runesProbeLines(out, "3 text PurchaseTrainToMaxDialog."))
        price = price || line.find("cost$remainingRunesToStargems \"245\"") != std::string::npos;
    EXPECT_TRUE(price) << out;
    EXPECT_EQ(runesProbeLines(out, "4 play monster_evolve").size(), 1u) << out;
    const auto player = runesProbeLines(out, "4 player ");
    ASSERT_EQ(player.size(), 1u) << out;
    // All the lunar held went; the second player level-up on the way paid 100.
    EXPECT_EQ(player[0].rfind("4 player currency 100 currency2 55 ", 0), 0u) << player[0];
    const auto pet = runesProbeLines(out, "4 pet 2 ");
    ASSERT_EQ(pet.size(), 1u) << out;
    EXPECT_EQ(pet[0].rfind("4 pet 2 monster 21 level 25 xp 4 stage 2 ", 0), 0u) << pet[0];
    EXPECT_EQ(runesProbeLines(out, "dialog PetSkillsDialog").size(), 1u) << out;
}

} // namespace
