/*
 * Drives a player's level and experience through a small tuned curve and checks what each change
 * stores, pays, announces and reports. SetUp tunes the curve first, then makeLevelTenPlayer builds
 * the main player on it, so a test that wants another curve must call tuneCurve before making its
 * player. Results are read back from the player, from the events recorded in m_Events, and from
 * the stat and log lines the fixture collects.
 */
#include "game/player/PlayerVarsFixture.h"

#include <string>
#include <vector>

namespace {

using game::Player;

// A player whose experience multiplier a test sets (no perk source exists).
class PlayerLevelTestPlayer : public Player {
public:
    double getXpMultipler() const override { return m_Multiplier; }
    double m_Multiplier = 1.0;
};

class PlayerLevelTest : public vex::test::PlayerVarsFixture {
protected:
    void SetUp() override {
        PlayerVarsFixture::SetUp();
        // Level starts 5000 - 425 L + 25 L^2: level 10 at 3250, then 100, 150
        // and 200 more for levels 11, 12 and 13.
        tuneCurve({{5000}, {-425}, {25}, {0}});
    }
    // Replaces the curve and fixes the other variables a level-up touches. The currency cap of 0
    // does not hold coins at zero, as the tests expect 100 and 200 coins to be paid. With no
    // replenishing, fuel can only come from a level gained, which fills it to the cap of 30.
    void tuneCurve(const Rows& coefficients) {
        tune({{"playerXpThresh", coefficients},
              {"gameVarCapCurrency", {{0}}},
              {"gameVarCapFuel", {{30}}},
              {"fuelReplenishPerSecond", {{0}}}});
    }
    // The main player at level 10 with 40 toward level 11, no coins, no fuel.
    std::shared_ptr<PlayerLevelTestPlayer> makeLevelTenPlayer(double multiplier) {
        auto player = std::make_shared<PlayerLevelTestPlayer>();
        player->m_Multiplier = multiplier;
        player->m_PlayerSaveData = io2::PlayerSaveData::create("42", nullptr);
        // Set by hand because no load runs here; the save record is created directly above.
        player->m_PlayerDataLoaded = true;
        Player::addInstance(player);
        Player::setPlayer(player);
        player->setLevel(10);
        // Written to the record, not through the player, so that neither the multiplier nor a
        // level-up applies: at 1.5 the player's own setter would store 60.
        player->m_PlayerSaveData->setXpTowardNextLevel(40);
        player->m_PlayerSaveData->setCurrency(0);
        player->m_PlayerSaveData->setFuel(0);
        // Recording starts last, so the set-up above leaves nothing in m_Events.
        recordEvents(*player,
                     {Player::EVENT_PLAYER_LEVEL_CHANGE, Player::EVENT_LEVELED_UP, Player::EVENT_XP_CHANGE});
        return player;
    }
};

// The gain is the multiplied difference; it crosses as many levels as it
// covers, each paid and announced, and the rest is stored.
TEST_F(PlayerLevelTest, AGainCrossesTheLevelsItCoversAndStoresTheRest) {
    struct Case {
        double multiplier;
        int32_t newAmount;
        int32_t level;
        int32_t stored;
        std::vector<std::string> events;
        // Per level gained: "[gain] [balance before it] [level before it]".
        std::vector<std::string> levelUpStats;
    };
    // At 1.0 the gain is 240 - 40 = 200: level 11 takes 100 of the 240 and the 140 left is short
    // of the 150 for level 12. At 1.5 the gain is 300, giving 340: less 100 and 150 leaves 90 at
    // level 12. A loss of 100 is stored as -60 and takes no level away.
    const Case cases[] = {
        {1.0,
         240,
         11,
         140,
         {"EVENT_PLAYER_LEVEL_CHANGE -1", "EVENT_LEVELED_UP 11", "EVENT_XP_CHANGE 140"},
         {"[int big:200] [int med:3090] [int small:10]"}},
        {1.5,
         240,
         12,
         90,
         {"EVENT_PLAYER_LEVEL_CHANGE -1", "EVENT_LEVELED_UP 11", "EVENT_PLAYER_LEVEL_CHANGE -1",
          "EVENT_LEVELED_UP 12", "EVENT_XP_CHANGE 90"},
         {"[int big:300] [int med:2990] [int small:10]", "[int big:300] [int med:3090] [int small:11]"}},
        {1.0, -60, 10, -60, {"EVENT_XP_CHANGE -60"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.multiplier) + " " + std::to_string(c.newAmount));
        freshPlayers();
        auto player = makeLevelTenPlayer(c.multiplier);
        player->setXpTowardNextLevel(c.newAmount);
        EXPECT_EQ(player->getLevel(), c.level);
        EXPECT_EQ(player->getXpTowardNextLevel(), c.stored);
        EXPECT_EQ(m_Events, c.events);
        const auto stats = statLines("level_up_player");
        // Must stop the test on a mismatch, since the loop below indexes both lists by the same
        // position.
        ASSERT_EQ(stats.size(), c.levelUpStats.size());
        for (std::size_t index = 0; index < stats.size(); ++index)
            EXPECT_EQ(stats[index].rfind(c.levelUpStats[index], 0), 0u) << stats[index];
        // Each level pays 100 coins and fills the tank.
        EXPECT_EQ(player->currency(), 100 * (c.level - 10));
        EXPECT_EQ(player->getFuelInt(), c.level > 10 ? 30 : 0);
        EXPECT_EQ(statErrors(), std::vector<std::string>{});
    }
}

// A curve whose next level needs nothing would lift any gain to level 100.
TEST_F(PlayerLevelTest, ALevelThatNeedsNoExperienceIsNotGainedAndReportedOnce) {
    tuneCurve({{0}, {0}, {0}, {0}});
    auto player = makeLevelTenPlayer(1.0);
    // The result is the new total toward the next level, 40 + 200, not the amount added.
    EXPECT_EQ(player->adjustGameVar("xp", 200, "battle"), 240);
    EXPECT_EQ(player->getLevel(), 10);
    EXPECT_EQ(player->getXpTowardNextLevel(), 240);
    EXPECT_EQ(m_Events, std::vector<std::string>{"EVENT_XP_CHANGE 240"});
    EXPECT_EQ(logLinesWith("no level gained").size(), 1u);
    EXPECT_TRUE(statLines("level_up_player").empty());
}

TEST_F(PlayerLevelTest, TheLastLevelKeepsNoExperienceAndTheCurveEndsThere) {
    auto player = makeLevelTenPlayer(1.0);
    // A level above the maximum is cut to 100, and neither this jump nor the refused experience
    // below raises an event.
    player->setLevel(150);
    EXPECT_EQ(player->getLevel(), 100);
    player->setXpTowardNextLevel(500);
    EXPECT_EQ(player->getXpTowardNextLevel(), 0);
    EXPECT_TRUE(m_Events.empty());
    EXPECT_EQ(player->calcXpForCurrentLevel(), 0);
    EXPECT_EQ(Player::calcXpDeltaForLevel(1), 0);
    // Past the last level the step is the largest int32_t, so no gain can reach it. Level 12 still
    // costs 3500 - 3350 = 150.
    EXPECT_EQ(Player::calcXpDeltaForLevel(101), 2147483647);
    EXPECT_EQ(Player::calcXpDeltaForLevel(12), 150);
}

TEST_F(PlayerLevelTest, ExperienceBelowTheLevelsStartIsRefused) {
    auto player = makeLevelTenPlayer(1.0);
    EXPECT_EQ(player->getXp(), 3290);
    // Level 10 starts at 3250, so 3249 is one too low and changes nothing, while 3250 itself is
    // accepted and leaves 0 toward level 11.
    player->setXp(3249);
    EXPECT_EQ(player->getXpTowardNextLevel(), 40);
    EXPECT_EQ(logLinesWith("Cannot set xp below current player level").size(), 1u);
    player->setXp(3250);
    EXPECT_EQ(player->getXpTowardNextLevel(), 0);
}

TEST_F(PlayerLevelTest, ALevelGainedShowsItsScreensAndThePvpDialogOnceOpen) {
    auto player = makeLevelTenPlayer(1.0);
    m_Services->m_PvpUnlockLevel = 11;
    m_Services->m_GameExists = true;
    m_Services->m_StoreItemsAtEveryLevel = true;
    // The argument is not a number of levels: -5 still raises the player by one, and the stat line
    // reports a gain of 0.
    player->incLevel(-5);
    EXPECT_EQ(player->getLevel(), 11);
    EXPECT_EQ(m_Services->m_Calls,
              (std::vector<std::string>{"showTutorialDialog 283", "setTutorialDialogViewed 283",
                                        "showPlayerLevelUpSplash", "levelUpDialog"}));
    const auto stats = statLines("level_up_player");
    ASSERT_EQ(stats.size(), 1u);
    EXPECT_EQ(stats[0].rfind("[int big:0]", 0), 0u) << stats[0];
    const auto coins = statLines("coin_gain");
    ASSERT_EQ(coins.size(), 1u);
    EXPECT_EQ(coins[0].rfind("[int big:100] [string:player level up]", 0), 0u) << coins[0];
}

} // namespace
