/*
 * Checks how a player's currencies and other resources are read, changed, limited and announced.
 * Most tests set starting amounts on the save record, call the player's adjusting or setting
 * methods, and compare the return value, the stored value, the recorded events and the statistics
 * trace. Whether the player is the main one and whether its data has loaded decides which events
 * appear, so each test fixes both first.
 */
#include "game/player/PlayerVarsFixture.h"

#include "engine/defs/vo/CostVO.h"
#include "engine/events/CustomEvent.h"
#include "engine/records/DDLRegistry.h"
#include "generated/io2/PlayerChallengeSaveData.h"
#include "generated/io2/PlayerStatsSaveData.h"

#include <optional>
#include <string>
#include <vector>

namespace {

using game::Player;

class PlayerVarsTest : public vex::test::PlayerVarsFixture {
protected:
    void SetUp() override {
        PlayerVarsFixture::SetUp();
        // Has to follow the base SetUp, which resets the global data that tune fills. The caps of
        // 1000 and 30 are the limits the tests expect, and the zero refill rate keeps fuel from
        // growing with time.
        tune({{"gameVarCapCurrency", {{1000}}},
              {"gameVarCapFuel", {{30}}},
              {"fuelReplenishPerSecond", {{0}}}});
    }
};

// adjustGameVar: the result is the unclamped sum, the setter clamps, the
// change event carries the amount, and the statistics event its own keys.
TEST_F(PlayerVarsTest, AdjustGameVarReturnsTheSumStoresTheClampedValueAndReportsIt) {
    struct Case {
        const char* name;
        int32_t start;
        int32_t amount;
        const char* source;
        // The return value, which can lie outside the range that is stored: 1000 + 500 returns
        // 1500 while 1000 is kept.
        int32_t result;
        int32_t stored;
        const char* statEvent; // nullptr: none
        // The amount is traced without its sign, and the balance is the one before the change:
        // fuel 3 + 2 reports 3. For cash_spend the third key is the purchased balance, which is 0
        // here.
        const char* statHead;
    };
    // Tokens have no lower limit, so 1 - 4 is stored as -3. The unknown "metals" reads as -1,
    // which makes the result -1 + 5 = 4 while nothing is stored. Changing 2000 by 0 still clamps
    // the store to 1000.
    const Case cases[] = {
        {"currency", 1000, 500, "harvest", 1500, 1000, "coin_gain",
         "[int big:500] [string:harvest] [int med:1000]"},
        {"currency", 20, -30, "store", -10, 0, "coin_spend", "[int big:30] [string:store] [int med:20]"},
        {"currency", 20, 50, "", -1, 20, nullptr, nullptr},
        {"currency", 2000, 0, "tidy", 2000, 1000, nullptr, nullptr},
        {"currency2", 5, -3, "speed up", 2, 2, "cash_spend", "[int big:3] [string:speed up] [int med:0]"},
        {"fuel", 3, 2, "pump", 5, 5, "fuel_gain", "[int big:2] [string:pump] [int med:3]"},
        {"token", 1, -4, "challenge", -3, -3, "token_spend", "[int big:4] [string:challenge] [int med:1]"},
        {"metals", 0, 5, "mine", 4, -1, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.amount));
        // Comes before the player is made, because it discards all players. It also empties the
        // log, so the line counts below belong to one case.
        freshPlayers();
        auto player = makeLoadedMainPlayer();
        // Written to the save record, past the player's clamping setter, so a case can start at
        // 2000 with a cap of 1000. All resources get the same start, whichever one the case names.
        player->m_PlayerSaveData->setCurrency(c.start);
        player->m_PlayerSaveData->setCurrency2(c.start);
        player->setFuel(c.start);
        player->m_PlayerSaveData->m_ChallengeSaveData->setChallengeTokens(c.start);
        // Stays empty when no event arrives, which an initial 0 could not tell apart from the
        // event of the case that changes by 0.
        std::optional<double> changeCount;
        player->addEventListener(Player::EVENT_GAME_VAR_CHANGE, [&](gpu2d::events::Event& event) {
            changeCount = static_cast<game::CustomEvent&>(event).changeCount;
        });

        EXPECT_EQ(player->adjustGameVar(c.name, c.amount, c.source), c.result);
        EXPECT_EQ(player->getGameVar(c.name), c.stored);
        if (std::string(c.source).empty()) {
            EXPECT_FALSE(changeCount);
            EXPECT_EQ(logLinesWith("We MUST have a valid source").size(), 1u);
        } else {
            EXPECT_EQ(changeCount, c.amount);
        }
        if (c.statEvent) {
            const auto lines = statLines(c.statEvent);
            ASSERT_EQ(lines.size(), 1u);
            // Searching from position 0 and expecting 0 tests for a prefix; the remaining keys of
            // the line are not compared.
            EXPECT_EQ(lines[0].rfind(c.statHead, 0), 0u) << lines[0];
        } else {
            EXPECT_TRUE(logLinesWith("STAT EVENT").empty());
        }
        EXPECT_EQ(statErrors(), std::vector<std::string>{});
    }
}

// The source text picks the total: 7 for "CRM", 11 for "store purchase", and 13 for "battle" as
// earned. A spend raises the spent total and, until tutorial 64 completes, the tutorial tally as
// well.
TEST_F(PlayerVarsTest, StarGemTotalsFollowTheSourceAndSpendsCountWhileTheTutorialRuns) {
    auto player = makeLoadedMainPlayer();
    auto& stats = *player->m_PlayerSaveData->m_PlayerStatsSaveData;
    player->adjustGameVar("currency2", 7, "CRM");
    player->adjustGameVar("currency2", 11, "store purchase");
    player->adjustGameVar("currency2", 13, "battle");
    player->adjustGameVar("currency2", -10, "speed up");
    EXPECT_EQ(stats.getTotalCurrency2Crm(), 7);
    EXPECT_EQ(player->getTotalCurrency2Bought(), 11);
    EXPECT_EQ(stats.getTotalCurrency2Earned(), 13);
    EXPECT_EQ(stats.getTotalCurrency2Spent(), 10);
    EXPECT_EQ(player->m_PlayerSaveData->getTutorialStargems(), 10);

    m_Services->m_CompleteTutorials = {64};
    player->adjustGameVar("currency2", -5, "speed up");
    // The spent total goes on to 10 + 5 = 15 while the tally stays at 10.
    EXPECT_EQ(stats.getTotalCurrency2Spent(), 15);
    EXPECT_EQ(player->m_PlayerSaveData->getTutorialStargems(), 10);
}

// Other players change silently, and their read-only records queue no save.
TEST_F(PlayerVarsTest, AnotherPlayerChangesSilentlyAndWritesNothingBack) {
    makeLoadedMainPlayer();
    auto other = makeOtherPlayer(7);
    // An unloaded player would not announce currency at all, so the flag makes the missing game
    // variable event meaningful.
    other->m_PlayerDataLoaded = true;
    other->m_PlayerSaveData->setCurrency(0);
    recordEvents(*other, {Player::EVENT_GAME_VAR_CHANGE, Player::EVENT_CURRENCY_CHANGE});
    // Collects what the setup queued, so that the last check sees only writes caused by the calls
    // below.
    engine::DDLRegistry::collectDirtyEnvelopes();

    EXPECT_EQ(other->adjustGameVar("currency", 40, "harvest"), 40);
    other->adjustGameVar("fuel", 3, "pump");
    other->adjustMedals(5);
    other->updateRechargables();

    EXPECT_EQ(other->currency(), 40);
    // The setter still announces the new value on the other player, but adjustGameVar adds no
    // event of its own.
    EXPECT_EQ(m_Events, std::vector<std::string>{"EVENT_CURRENCY_CHANGE 40"});
    EXPECT_TRUE(statLines("coin_gain").empty());
    EXPECT_FALSE(engine::DDLRegistry::collectDirtyEnvelopes().has_value());
}

// Events carry the value after clamping: nectar set to -2 announces 0. Dust announces each call,
// even when the value stays 3, and food sends a plain event, recorded without a number.
TEST_F(PlayerVarsTest, SettersClampAndAnnounceAsEachResourceDoes) {
    auto player = makeMainPlayer();
    recordEvents(*player,
                 {Player::EVENT_CURRENCY_CHANGE, Player::EVENT_CURRENCY2_CHANGE, Player::kEventDustChange,
                  Player::EVENT_NECTAR_CHANGE, "change", Player::EVENT_BATTLE_POINTS_CHANGE});
    // Before loading: soft and premium currency and battle points are silent.
    player->setCurrency(-5);
    player->setCurrency2(8);
    player->setBattlePoints(4);
    player->setNectar(-2);
    player->setFood(6);
    player->setDust(3);
    player->setDust(3);
    EXPECT_EQ(m_Events, (std::vector<std::string>{"EVENT_NECTAR_CHANGE 0", "change", "kEventDustChange 3",
                                                  "kEventDustChange 3"}));
    EXPECT_EQ(player->currency(), 0);
    EXPECT_EQ(player->food(), 6);

    m_Events.clear();
    player->m_PlayerDataLoaded = true;
    // With the data loaded, currency is announced, clamped from 5000 to 1000. Dust is limited by
    // the forge capacity instead, so 80 becomes 50.
    player->setCurrency(5000);
    m_Services->m_FirstCosmicForgeCapacity = 50;
    player->setDust(80);
    EXPECT_EQ(m_Events, (std::vector<std::string>{"EVENT_CURRENCY_CHANGE 1000", "kEventDustChange 50"}));
    EXPECT_EQ(player->getDust(), 50);
    EXPECT_TRUE(player->hasMaxCurrency());
}

TEST_F(PlayerVarsTest, OutOfTokensGoesToTheMainPlayerAndMedalsStopAtZero) {
    auto main = makeLoadedMainPlayer();
    auto other = makeOtherPlayer(7);
    recordEvents(*main, {Player::kEventOutOfTokens, Player::kEventMedalChange});
    // The other player runs out of tokens, but the event arrives at the main player's listener.
    other->setChallengeTokens(0);
    // Set on the save record, which sends no medal event, so the one recorded comes from
    // adjustMedals. 20 - 50 stops at 0.
    main->m_PlayerSaveData->setMedals(20);
    main->adjustMedals(-50);
    EXPECT_EQ(main->m_PlayerSaveData->getMedals(), 0);
    EXPECT_EQ(m_Events, (std::vector<std::string>{"kEventOutOfTokens -1", "kEventMedalChange -1"}));
}

TEST_F(PlayerVarsTest, CostTypesMapToTheirVariables) {
    using engine::vo::CostVO;
    auto player = makeLoadedMainPlayer();
    player->setNectar(9);
    player->m_PlayerSaveData->setDust(4);
    EXPECT_EQ(player->getGameVarByCostType(CostVO::kCostTypeNectar), 9);
    EXPECT_EQ(player->getGameVarByCostType(CostVO::kCostTypeDust), 4);
    EXPECT_EQ(player->getGameVarByCostType(CostVO::kCostTypeItem), -1);
    // A cost type without a variable returns -1 before any sum is made; adding 5 to the -1 of an
    // unknown name would give 4.
    EXPECT_EQ(player->adjustGameVarByCostType(CostVO::kCostTypeWood, 5, "shop"), -1);
    EXPECT_EQ(player->adjustGameVarByCostType(CostVO::kCostTypeDust, -1, "forge"), 3);
    // An unknown variable fails even when 0 is needed, so a caller cannot take it for an empty
    // balance.
    EXPECT_FALSE(player->hasEnoughGameVar("glowbugs", 0));
    // "token" works as a name in adjustGameVar, yet this lookup has no variable for it.
    EXPECT_FALSE(player->getGameVarName("token"));
}

} // namespace
