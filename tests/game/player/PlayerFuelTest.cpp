/*
 * Checks how stored fuel, its time stamp and the tuning tables combine into the fuel a player can
 * spend. The record holds an amount and a stamp, and a read adds the refill for the seconds passed
 * since, up to the cap. Tests therefore write the record, move the fixture's clock and read again.
 * Payments, upgrades and updates write the record and announce themselves through events and stat
 * lines, which the tests compare. Challenge fuel follows the same pattern with its own maximum and
 * period.
 */
#include "game/player/PlayerVarsFixture.h"

#include "engine/defs/vo/BuildingTagVO.h"
#include "engine/defs/vo/BuildingUpgradeVO.h"
#include "engine/defs/vo/CostVO.h"
#include "engine/iso/IsoVec.h"
#include "engine/objects/GameObj.h"
#include "engine/records/BuildingDataVO.h"
#include "engine/tiles/Tile.h"
#include "engine/tiles/TileTag.h"
#include "generated/io2/PlayerChallengeSaveData.h"
#include "managers/session/RegisterClassAliases.h"
#include "managers/session/TimeManager.h"

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

using game::Player;

class PlayerFuelTest : public vex::test::PlayerVarsFixture {
protected:
    void SetUp() override {
        PlayerVarsFixture::SetUp();
        // Rows: speed levels 0 and 1; fuel caps by fuel-cap level 0 and 1.
        tune({{"gameVarCapFuel", {{30, 40}}},
              {"fuelReplenishPerSecond", {{0.05}, {0.5}}},
              {"gameVarCapCurrency", {{0}}},
              {"battleSearchFuelCost", {{2}}},
              {"battleFuelCost", {{5}}}});
    }
    // The clock advances in milliseconds, while stamps and refill rates count in seconds.
    void advanceSeconds(double seconds) { m_Clock->advance(seconds * 1000); }
    // Stored fuel and its stamp, as a load leaves them.
    void storeFuel(Player& player, double fuel, double secondsAgo) {
        player.m_PlayerSaveData->setFuel(fuel);
        // The cast cuts the stamp to whole seconds. A secondsAgo of 100 leaves 100 seconds of
        // refill for the next read to add.
        player.m_PlayerSaveData->setFuelSts(
            static_cast<uint32_t>(managers::TimeManager::getServerTime() - secondsAgo));
    }
};

TEST_F(PlayerFuelTest, FuelRefillsWithTimeUpToTheCapAndEverySetRestartsTheRefill) {
    auto player = makeLoadedMainPlayer();
    // 100 seconds at 0.05 add 5 to the stored 10. Storing 15 must also move the stamp to now, or
    // the same 100 seconds would be added again at the next read.
    storeFuel(*player, 10, 100);
    EXPECT_DOUBLE_EQ(player->getFuel(), 15);
    player->setFuel(15);
    EXPECT_EQ(player->m_PlayerSaveData->getFuel(), 15);
    EXPECT_EQ(player->m_PlayerSaveData->getFuelSts(), 1000000u);

    // 1000 seconds would add 50 and give 60, so the read stops at the cap of 30. Stored values are
    // held to the same range: -3 becomes 0 and 99 becomes 30.
    storeFuel(*player, 10, 1000);
    EXPECT_DOUBLE_EQ(player->getFuel(), 30);
    player->setFuel(-3);
    EXPECT_EQ(player->m_PlayerSaveData->getFuel(), 0);
    player->setFuel(99);
    EXPECT_EQ(player->m_PlayerSaveData->getFuel(), 30);

    // A gain reads the whole fuel: 3.7 refilled so far and 2 more store 5.
    storeFuel(*player, 3.7, 0);
    EXPECT_EQ(player->adjustGameVar("fuel", 2, "pump"), 5);
    EXPECT_EQ(player->m_PlayerSaveData->getFuel(), 5);
}

TEST_F(PlayerFuelTest, UpgradesNeverFallStopAtFiveAndTheSpeedUpgradeEndsKeepingTheFuelGained) {
    auto player = makeLoadedMainPlayer();
    recordEvents(*player, {Player::kUpgradeCapChange, Player::kUpgradeSpeedChange});
    // 4 is taken, 2 is ignored because it is lower, and 9 is cut to 5. Just the two rises send an
    // event.
    player->setFuelCapUpgrade(4);
    player->setFuelCapUpgrade(2);
    player->setFuelCapUpgrade(9);
    EXPECT_EQ(player->getFuelCapUpgrade(), 5);
    EXPECT_EQ(player->getGameVarCapUpgrade(Player::kGameVarFuel), 5);
    EXPECT_EQ(player->getGameVarCapUpgrade(Player::kGameVarFood), 0);

    player->m_PlayerSaveData->setFuelUpgrade(0);
    player->setFuelSpeedUpgrade(1, 3600);
    // The same level again sends no event, but its duration replaces the earlier one, even though
    // it is shorter: the end moves to 1000000 + 40.
    player->setFuelSpeedUpgrade(1, 40);
    EXPECT_EQ(m_Events, (std::vector<std::string>{"kUpgradeCapChange 4", "kUpgradeCapChange 5",
                                                  "kUpgradeSpeedChange 1"}));
    EXPECT_EQ(player->m_PlayerSaveData->getFuelSpeedUpgradeSts(), 1000040u);

    // 40 s at 0.5 a second: the 20 fuel gained are kept when the rate drops.
    storeFuel(*player, 0, 0);
    advanceSeconds(20);
    player->updateRechargables();
    EXPECT_EQ(player->getFuelSpeedUpgrade(), 1);
    // When the upgrade ends, the fuel earned at the fast rate has to be stored before the level
    // drops. Otherwise the whole 40 seconds would be counted at 0.05 and give 2 instead of 20. The
    // next 20 seconds then add 1 at the slow rate.
    advanceSeconds(20);
    player->updateRechargables();
    EXPECT_EQ(player->getFuelSpeedUpgrade(), 0);
    EXPECT_EQ(player->m_PlayerSaveData->getFuelSpeedUpgradeSts(), 0u);
    EXPECT_EQ(player->m_PlayerSaveData->getFuel(), 20);
    advanceSeconds(20);
    EXPECT_DOUBLE_EQ(player->getFuel(), 21);
}

TEST_F(PlayerFuelTest, TheOutOfFuelWarningComesOncePerPaidBattle) {
    auto player = makeLoadedMainPlayer();
    recordEvents(*player, {Player::kEventOutOfFuel, Player::kEventFuelChange});
    storeFuel(*player, 8, 0);
    // Paying 5 of 8 leaves 3, too little for another battle at that price, so the first update
    // warns. The second update stays silent.
    EXPECT_TRUE(player->payBattleCosts(5));
    player->update();
    player->update();
    EXPECT_EQ(m_Events, (std::vector<std::string>{"EventFuelChange 3", "kOutOfFuel -1"}));

    // Short of fuel: nothing paid, the cost remembered, the warning next frame.
    m_Events.clear();
    EXPECT_FALSE(player->payBattleCosts(7));
    EXPECT_EQ(player->getFuelInt(), 3);
    player->update();
    EXPECT_EQ(m_Events, std::vector<std::string>{"kOutOfFuel -1"});

    // A refund is a gain with its own source and leaves the remembered cost.
    player->refundBattleCosts(5);
    EXPECT_EQ(player->getFuelInt(), 8);
    const auto refunds = statLines("fuel_gain");
    ASSERT_EQ(refunds.size(), 1u);
    // rfind with position 0 matches at the start of the line alone, so the rest of the line may
    // differ.
    EXPECT_EQ(refunds[0].rfind("[int big:5] [string:enter battle refund] [int med:3]", 0), 0u);
    // The refused payment of 7 wrote no spend line; the one found belongs to the payment of 5.
    EXPECT_EQ(statLines("fuel_spend").size(), 1u);
}

TEST_F(PlayerFuelTest, BattleCostsComeFromTheTuningAndFuelIsComparedWhole) {
    auto player = makeLoadedMainPlayer();
    // 6.9 counts as 6, which covers the battle cost of 5 but not search and battle together, 2 + 5
    // = 7. After the search is paid, 4 is left, short of 5.
    storeFuel(*player, 6.9, 0);
    EXPECT_EQ(player->getPvpSearchCost(), 2);
    EXPECT_EQ(player->getPvpBattleCost(), 5);
    EXPECT_FALSE(player->canPvpBattle());
    EXPECT_TRUE(player->paySearchBattle(2));
    EXPECT_FALSE(player->canPayFuel(5));
    EXPECT_EQ(player->getFuelCampaignCost(), -1);
}

// The caps and battle costs are read at the row of the space ship's upgrade
// level, the fuel cap at the column of the fuel-cap level; the dust cap is
// the forge's capacity once there is a forge.
TEST_F(PlayerFuelTest, CapsAndCostsFollowTheShipAndTheForge) {
    // In the four-row tables the values differ from row to row, so a read at the wrong ship level
    // gives a wrong number.
    tune({{"gameVarCapCurrency", {{100}, {200}, {300}, {400}}},
          {"gameVarCapFuel", {{30, 40}, {31, 41}, {32, 42}, {33, 43}}},
          {"fuelReplenishPerSecond", {{0}}},
          {"battleSearchFuelCost", {{1}, {2}, {3}, {4}}},
          {"battleFuelCost", {{5}, {6}, {7}, {8}}}});
    managers::RegisterClassAliases::registerClassAliases();
    engine::GameObj::initLevelUIDs();
    constexpr int32_t kShipTag = 203;
    constexpr int32_t kForgeTag = 202;
    auto shipTile = engine::TileTag::newTileTag(engine::TileTag::ITEM_TYPE_BUILDING, kShipTag);
    // A tile tag leads to its building through buildingID: tag 203 points at building 23, which
    // the lookup below resolves to the space ship.
    shipTile->buildingID = 23;
    auto forgeTile = engine::TileTag::newTileTag(engine::TileTag::ITEM_TYPE_BUILDING, kForgeTag);
    forgeTile->buildingID = 22;
    loadTileTags({shipTile, forgeTile});
    auto ship = std::make_shared<managers::vo::BuildingTagVO>();
    ship->id = 23;
    ship->type = "space ship";
    auto forge = std::make_shared<managers::vo::BuildingTagVO>();
    forge->id = 22;
    forge->type = "cosmic forge";
    auto upgrades = rt::VectorObject::create("com.vexmoor.managers.vo.BuildingUpgradeVO");
    for (int32_t capacity : {50, 70}) {
        auto upgrade = std::make_shared<managers::vo::BuildingUpgradeVO>();
        upgrade->m_Capacity = capacity;
        upgrades->push(rt::Value(upgrade));
    }
    forge->upgrades = rt::Value(upgrades);
    m_Services->m_BuildingTags = {{23, ship}, {22, forge}};
    // The lambda goes into static state, so it captures its own copy of the services handle and
    // not the fixture.
    auto services = m_Services;
    engine::Tile::setBuildingTagLookup([services](int32_t id) { return services->getBuildingTag(id); });

    auto player = makeLoadedMainPlayer();
    m_Services->m_FirstCosmicForgeCapacity = 40;
    // No forge is placed yet, so the cap is the capacity the services report for the first forge.
    EXPECT_EQ(player->getMaxDust(), 40);
    auto placeBuilding = [&](int32_t tagId, int32_t upgrade) {
        auto tile =
            player->newBuildTableTile(engine::TileTag::getTagByID(tagId), engine::GameObj::getNewBuildUID(),
                                      std::make_shared<engine::IsoVec>(2, 3, 0));
        // The building record is tied to the tile by the tile's luid, so the tile has to exist
        // first.
        auto data = player->createBuildingData(tile->luid(), 244);
        data->setUpgrade(upgrade);
        tile->setBuildingData(data);
    };
    placeBuilding(kShipTag, 3);
    placeBuilding(kForgeTag, 1);
    player->setFuelCapUpgrade(1);
    // Ship level 3 selects the fourth row: 400, 4 and 8. For fuel, column 1 of that row gives 43.
    // The forge at level 1 has the second capacity, 70.
    EXPECT_EQ(player->getMaxCurrency(), 400);
    EXPECT_EQ(player->getMaxFuel(), 43);
    EXPECT_EQ(player->getPvpSearchCost(), 4);
    EXPECT_EQ(player->getPvpBattleCost(), 8);
    EXPECT_EQ(player->getMaxDust(), 70);

    // The player is released before the static tile lookup and the level ids are reset, so later
    // tests start without these buildings.
    player.reset();
    freshPlayers();
    engine::Tile::reset();
    engine::GameObj::initLevelUIDs();
}

TEST_F(PlayerFuelTest, PerkAdjustedCostsAreNewObjectsInOrder) {
    using engine::vo::CostVO;
    auto player = makeLoadedMainPlayer();
    EXPECT_TRUE(player->getPerkAdjustedCosts({}).empty());
    auto fuel = std::make_shared<CostVO>(CostVO::kCostTypeFuel, 12, -1);
    auto item = std::make_shared<CostVO>(CostVO::kCostTypeItem, 3, 77);
    const auto adjusted = player->getPerkAdjustedCosts({fuel, item});
    ASSERT_EQ(adjusted.size(), 2u);
    // The caller gets its own objects, so changing an adjusted cost leaves the one passed in
    // alone.
    EXPECT_NE(adjusted[0], fuel);
    EXPECT_EQ(adjusted[0]->value(), 12);
    EXPECT_EQ(adjusted[1]->itemID, 77);
    // With nothing to boost, a multiplier is 1.0 and leaves the amount it is applied to unchanged.
    EXPECT_EQ(player->getPetStatMultiplier(0, nullptr), 1.0);
    EXPECT_EQ(player->getXpMultipler(), 1.0);
}

TEST_F(PlayerFuelTest, ChallengeFuelAccruesPerPeriodAndNeverReadsNegative) {
    auto player = makeLoadedMainPlayer();
    auto& challenge = *player->m_PlayerSaveData->m_ChallengeSaveData;
    m_Services->m_ChallengeFuelMax = 5;
    m_Services->m_ChallengeFuelRegenPeriodMinutes = 10;

    player->initializeChallengeFuel(1000000);
    EXPECT_EQ(player->getChallengeFuel(), 5);
    // Neither a second initialisation nor consuming 0 may disturb the full 5: spending 7 below has
    // to end at 5 - 7 = -2.
    player->initializeChallengeFuel(1000000);
    player->consumeChallengeFuel(0);
    // Spending from full restarts the refill now.
    advanceSeconds(30);
    player->consumeChallengeFuel(7);
    EXPECT_EQ(challenge.getChallengeFuel(), -2);
    EXPECT_EQ(challenge.getChallengeFuelSts(), 1000030u);
    EXPECT_EQ(player->getChallengeFuel(), 0);
    // Three periods of 600 seconds add 3 to the stored -2, so 1 is read. With NaN as argument, the
    // remaining time is counted from the stored value: 5 - (-2) = 7 periods.
    advanceSeconds(3 * 600);
    EXPECT_DOUBLE_EQ(player->getChallengeFuel(), 1);
    EXPECT_DOUBLE_EQ(player->getChallengeFuelRegenTimeRemaining(std::numeric_limits<double>::quiet_NaN()),
                     7 * 600);

    // Without a period one unit accrues per second.
    m_Services->m_ChallengeFuelRegenPeriodMinutes = 0;
    // 1800 seconds have passed since the stamp, so the refill is far above the maximum and the
    // read stops at 5.
    EXPECT_DOUBLE_EQ(player->getChallengeFuel(), 5);
}

TEST_F(PlayerFuelTest, TheDisplayAnnouncesChangesAndTheLastPlayTimeRefreshesAfterAMinute) {
    auto player = makeLoadedMainPlayer();
    recordEvents(*player, {Player::kEventFuelChange});
    storeFuel(*player, 4, 0);
    // The repeated call finds nothing new and stays silent. The cap upgrade leaves the fuel at 4
    // but still causes a second announcement.
    player->updateRechargablesDisplay();
    player->updateRechargablesDisplay();
    player->setFuelCapUpgrade(1);
    player->updateRechargablesDisplay();
    EXPECT_EQ(m_Events, (std::vector<std::string>{"EventFuelChange 4", "EventFuelChange 4"}));

    // Exactly 60 seconds is not enough; one second more makes it 61, and the stored time moves to
    // the current time.
    player->m_PlayerSaveData->setLastPlayTime(1000000 - 60);
    player->updateLastPlayTime();
    EXPECT_EQ(player->m_PlayerSaveData->getLastPlayTime(), 1000000 - 60);
    advanceSeconds(1);
    player->updateLastPlayTime();
    EXPECT_EQ(player->m_PlayerSaveData->getLastPlayTime(), 1000001);
}

} // namespace
