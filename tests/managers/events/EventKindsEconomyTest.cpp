// The building kinds of the event hub on the economy's main player: the
// player model answers through its installed managers::EventPlayer.

#include "managers/EconomyFixture.h"

#include "managers/events/EventManager.h"
#include "managers/events/EventPlayer.h"
#include "managers/events/vo/GameConditionStatusVO.h"
#include "managers/events/vo/GameConditionVO.h"

#include <gtest/gtest.h>

namespace {

using BM = managers::BuildingManager;
using managers::EventManager;

// Puts the economy catalogue in place before each test, so that buildings can be placed and the
// conditions are answered by the economy's player instead of a fake.
class EventKindsEconomyTest : public vex::test::EconomyFixture {
protected:
    void SetUp() override {
        EconomyFixture::SetUp();
        loadCatalogue(vex::test::kEconomyCatalogue, vex::test::kEconomyItemRows);
    }
};

TEST_F(EventKindsEconomyTest, ABuildingOneLevelShortCountsOnlyWhileTheFirstTileIsUpgrading) {
    ASSERT_TRUE(managers::EventPlayer::current());
    const auto first = placeBuilding(vex::test::econ::kIncubator, 0);
    const auto shortOne = placeBuilding(vex::test::econ::kIncubator, 1);
    placeBuilding(vex::test::econ::kIncubator, 2);
    managers::vo::GameConditionVO condition;
    condition.m_Type = EventManager::kConditionBuildingUpgradeDoneInProgress;
    // The target of 5 is more than the three buildings can reach, so the condition never completes
    // and curCount shows the plain number of matches.
    condition.m_Count = 5;
    condition.m_TileId = 1000 + vex::test::econ::kIncubator;
    condition.m_Level = 3;
    // Upgrades 0, 1 and 2 stand for levels 1, 2 and 3, so at first only the last building meets
    // level 3.
    EXPECT_EQ(EventManager::checkConditionStatus(condition, nullptr)->curCount, 1);
    BM::getAppointmentData(shortOne, BM::kAppointmentTypeUpgrade, 0)->schedule(now(), 100);
    EXPECT_EQ(EventManager::checkConditionStatus(condition, nullptr)->curCount, 1) << "not the first tile";
    BM::getAppointmentData(first, BM::kAppointmentTypeUpgrade, 0)->schedule(now(), 100);
    // With the first tile upgrading, the building at level 2 is counted too, giving 1 + 1 = 2.
    EXPECT_EQ(EventManager::checkConditionStatus(condition, nullptr)->curCount, 2);

    managers::vo::GameConditionVO done;
    done.m_Type = EventManager::kConditionBuildingUpgrade;
    done.m_Count = 5;
    done.m_TileId = condition.m_TileId;
    done.m_Level = 2;
    // The plain kind ignores running upgrades: levels 2 and 3 reach the wanted 2, level 1 does
    // not.
    EXPECT_EQ(EventManager::checkConditionStatus(done, nullptr)->curCount, 2);
}

} // namespace
