// The campaign's pre-battle dialog and the battle notices through hud_probe
// on the stored player of the load fixture over the bundled art: the star
// rewards by rating, the boss and the plain battle, Start's fuel and battle
// calls, the purchase return, the boss's last word, the shield question and
// the battle list.

#include "hud_probe/HudProbe.h"

#include "art/ArtLibrary.h"
#include "support/TempDir.h"
#include "support/TestData.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct PreBattleRun {
    int status = -1;
    std::string out;
    std::string err;
};

PreBattleRun preBattleProbe(const std::string& script, std::vector<std::string> more) {
    vex::test::TempDir folder;
    const auto path = folder.path() / "script.txt";
    std::ofstream(path) << script;
    std::vector<std::string> arguments = {
        "--art",         vex::test::artFixture("bundled").string(),
        "--player-data", (std::filesystem::path(VEX_PLAYER_FIXTURE_FOLDER) / "load.amf").string(),
        "--script",      path.string()};
    arguments.insert(arguments.end(), more.begin(), more.end());
    std::ostringstream out;
    std::ostringstream err;
    PreBattleRun run;
    run.status = hudprobe::run(arguments, out, err);
    run.out = out.str();
    run.err = err.str();
    art::ArtLibrary::reset();
    return run;
}

// The lines holding every one of the words.
std::vector<std::string> preBattleLines(const std::string& out, const std::vector<std::string>& words) {
    std::vector<std::string> found;
    std::istringstream stream(out);
    std::string line;
    while (std::getline(stream, line)) {
        bool all = true;
        for (const auto& word : words)
            all = all && line.find(word) != std::string::npos;
        if (all)
            found.push_back(line);
    }
    return found;
}

// The one line of the tree naming the child (" <name> " or " <name> = ").
std::string preBattleChild(const std::string& out, const std::string& name) {
    const auto lines = preBattleLines(out, {"." + name + " "});
    if (lines.empty()) {
        const auto clips = preBattleLines(out, {"clip " + name + " "});
        return clips.empty() ? std::string("<none>") : clips.front();
    }
    return lines.front();
}

const char* const kOpenBattle464 =
    "1 open pvePreBattleDialog [null, {\"$planet\": 386}, {\"$battle\": 464}]\n";

// Rating 5 (the win and the time star): those rewards greyed, their marks on
// "star", their labels 17 px lower; the label of the lunar star hidden.
// Without a record nothing is earned and nothing greyed.
TEST(PreBattleDialogProbe, EarnedStarsAreGreyedMarkedAndClaimedByTheRating) {
    const auto rated =
        preBattleProbe(kOpenBattle464, {"--ratings", "386:464=5", "--frames", "3", "--tree", "--geometry"});
    ASSERT_EQ(rated.status, 0) << rated.err;
    const std::string grey = "matrix 0.3,0.3,0.3,0,0,0.3,0.3,0.3,0,0,0.3,0.3,0.3,0,0,0,0,0,1,0";
    for (const char* reward : {"reward0", "reward2"})
        EXPECT_NE(preBattleChild(rated.out, reward).find(grey), std::string::npos) << reward << "\n"
                                                                                   << rated.out;
    EXPECT_EQ(preBattleChild(rated.out, "reward1").find("matrix"), std::string::npos);
    for (const char* star : {"star0", "star2"})
        EXPECT_NE(preBattleChild(rated.out, star).find("frame 2 \"star\""), std::string::npos) << star;
    EXPECT_EQ(preBattleChild(rated.out, "star1").find("\"star\""), std::string::npos);
    // The art puts the labels at y 508.
    EXPECT_NE(preBattleChild(rated.out, "claimed0").find(" 525 scale"), std::string::npos)
        << preBattleChild(rated.out, "claimed0");
    EXPECT_NE(preBattleChild(rated.out, "claimed1").find(" hidden"), std::string::npos);
    EXPECT_EQ(preBattleChild(rated.out, "claimed2").find(" hidden"), std::string::npos);

    // Planet 2 has no record of the stored player: its rating is -1.
    const auto fresh =
        preBattleProbe("1 open pvePreBattleDialog [null, {\"$planet\": 2}, {\"$battle\": 21}]\n",
                       {"--frames", "3", "--tree", "--geometry"});
    ASSERT_EQ(fresh.status, 0) << fresh.err;
    for (const char* claimed : {"claimed0", "claimed1", "claimed2"})
        EXPECT_NE(preBattleChild(fresh.out, claimed).find(" hidden"), std::string::npos) << claimed;
    EXPECT_TRUE(preBattleLines(fresh.out, {"matrix 0.3"}).empty());
}

// The boss battle 14 shows the boss and no enemy party or element chart;
// battle 464 the opposite. One loot roll and one enemy creation per opening.
TEST(PreBattleDialogProbe, TheBossBattleShowsTheBossInsteadOfTheEnemiesAndEachOpeningRollsOnce) {
    const auto boss =
        preBattleProbe("1 open pvePreBattleDialog [null, {\"$planet\": 386}, {\"$battle\": 14}]\n",
                       {"--frames", "3", "--tree", "--geometry", "--print-battles"});
    ASSERT_EQ(boss.status, 0) << boss.err;
    EXPECT_EQ(preBattleChild(boss.out, "defenders"), "<none>");
    EXPECT_NE(preBattleChild(boss.out, "elementChart").find(" hidden"), std::string::npos);
    EXPECT_EQ(preBattleChild(boss.out, "npcDialog").find(" hidden"), std::string::npos);
    EXPECT_EQ(preBattleChild(boss.out, "npcImage").find(" hidden"), std::string::npos);
    EXPECT_EQ(
        preBattleLines(boss.out, {" battle "}),
        (std::vector<std::string>{"1 battle rollRandomLootBeforePveBattle [{\"$battle\": 14}]",
                                  "1 battle createMonstersWithBattleTagBeforeBattle [{\"$battle\": 14}]"}));

    const auto plain = preBattleProbe(kOpenBattle464, {"--frames", "3", "--tree", "--geometry"});
    ASSERT_EQ(plain.status, 0) << plain.err;
    EXPECT_NE(preBattleChild(plain.out, "defenders"), "<none>");
    EXPECT_EQ(preBattleChild(plain.out, "elementChart").find(" hidden"), std::string::npos);
    EXPECT_NE(preBattleChild(plain.out, "npcDialog").find(" hidden"), std::string::npos);
    EXPECT_NE(preBattleChild(plain.out, "npcImage").find(" hidden"), std::string::npos);
}

// The boss's last word: its defeat line after a won battle, its victory line
// after a lost one; Done calls back once, without arguments.
TEST(PreBattleDialogProbe, TheBossDialogShowsTheLineOfTheOutcomeAndDoneCallsBackOnce) {
    struct Case {
        const char* won;
        const char* line;
    };
    for (const Case& c :
         {Case{"true", "Impossible... you have earned this."}, Case{"false", "Crushed, as foretold."}}) {
        const auto run = preBattleProbe(std::string("1 open npcDefeatDialog [null, {\"$battle\": 14}, ") +
                                            c.won + "]\n3 tap Done\n",
                                        {"--frames", "6", "--print-dialogs", "--trace-art"});
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(preBattleLines(run.out, {"text NpcDefeatDialog.info$showWinSlashLoseText"}),
                  (std::vector<std::string>{
                      std::string("1 text NpcDefeatDialog.info$showWinSlashLoseText \"") + c.line + "\""}))
            << run.out;
        EXPECT_EQ(preBattleLines(run.out, {" callback"}), (std::vector<std::string>{"3 callback"}))
            << run.out;
    }
}

// The shield question: the options' texts; accept answers 1.
TEST(PreBattleDialogProbe, TheShieldQuestionShowsItsTextsAndAcceptAnswersOne) {
    const auto run = preBattleProbe("1 open confirmationDialogRemoveShield [null, {\"title\": \"Shield "
                                    "title\", \"info\": \"Shield info\"}]\n"
                                    "3 tap OkButtonMC\n",
                                    {"--frames", "5", "--trace-art"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_FALSE(
        preBattleLines(run.out, {"ConfirmationDialogRemoveShield.info$infoTitle \"Shield title\""}).empty())
        << run.out;
    EXPECT_FALSE(
        preBattleLines(run.out, {"ConfirmationDialogRemoveShield.info$infoText \"Shield info\""}).empty());
    EXPECT_EQ(preBattleLines(run.out, {" callback"}), (std::vector<std::string>{"3 callback 1"})) << run.out;
}

// Start short of fuel (3 of planet 386's 4) opens the purchase; buying the
// missing fuel there pays once (the pre-battle dialog buys nothing more) and
// leaves one fresh pre-battle dialog in place of the first, whose Start pays
// the 4 and starts the battle once, with the player's style; no stale dialog
// stays queued to start another.
TEST(PreBattleDialogProbe, APurchaseFromStartPaysOnceAndLeavesOneFreshDialogThatStartsOneBattle) {
    const auto run = preBattleProbe(std::string(kOpenBattle464) +
                                        "5 tap battleButton\n40 tap fillToBattle\n60 tap battleButton\n",
                                    {"--set", "fuel=3", "--set", "currency2=50", "--frames", "80",
                                     "--print-player", "--print-battles", "--print-dialogs"});
    ASSERT_EQ(run.status, 0) << run.err << run.out;
    // The star gems the player line shows, in order of change.
    std::vector<int> gems;
    for (const auto& line : preBattleLines(run.out, {" player currency "})) {
        const auto at = line.find(" currency2 ");
        const int value = std::stoi(line.substr(at + 11));
        if (gems.empty() || gems.back() != value)
            gems.push_back(value);
    }
    ASSERT_EQ(gems.size(), 2u) << run.out;
    EXPECT_EQ(gems[0], 50);
    EXPECT_LT(gems[1], 50);
    EXPECT_EQ(
        preBattleLines(run.out, {" battle startBattleWithBattleTag [{\"$planet\": 386}, {\"$battle\": 464}]"})
            .size(),
        1u)
        << run.out;
    EXPECT_EQ(preBattleLines(run.out, {" battle setBattleStyle ["}).size(), 1u) << run.out;
    // Two openings, each rolling its loot and making its enemies once.
    EXPECT_EQ(preBattleLines(run.out, {" battle rollRandomLootBeforePveBattle "}).size(), 2u) << run.out;
    EXPECT_EQ(preBattleLines(run.out, {" battle createMonstersWithBattleTagBeforeBattle "}).size(), 2u);
    // Start paid the 4 and nothing stays queued: no stale dialog to start a second battle.
    EXPECT_EQ(preBattleLines(run.out, {" player currency ", " currency2 49 ", " fuel 0/30"}).size(), 1u)
        << run.out;
    const auto layers = preBattleLines(run.out, {"frame ", " layer "});
    ASSERT_FALSE(layers.empty());
    EXPECT_NE(layers.back().find(" layer - "), std::string::npos) << layers.back();
}

} // namespace
