// Saved states of level objects, per luid and level.

#if VEX_HAVE_STANDIN

#include "managers/EconomyFixture.h"

#include "engine/defs/vo/GameObjStateVO.h"
#include "managers/buildings/PlayfieldManager.h"

#include <gtest/gtest.h>

namespace {

using managers::PlayfieldManager;

// Saves one tile's state through the static PlayfieldManager calls and reads it back by luid and
// level. The fixture supplies the player, whose table holds the entries, and the economy, whose
// current level becomes part of the key.
class PlayfieldManagerTest : public vex::test::EconomyFixture {};

TEST_F(PlayfieldManagerTest, StatesAreKeptPerLuidAndLevel) {
    auto gate = std::make_shared<engine::Tile>();
    gate->setLuid(7);
    gate->state = 2;
    gate->subState = 1;
    m_Economy->level = 3;
    PlayfieldManager::saveGameObjState(*gate);
    // Only the economy's level changes while the luid stays 7, so the next save has to add an
    // entry beside the one for level 3.
    m_Economy->level = 4;
    gate->state = 5;
    PlayfieldManager::saveGameObjState(*gate);
    gate->state = 6;
    PlayfieldManager::saveGameObjState(*gate);

    EXPECT_EQ(m_Player->gameObjStateTable.size(), 2u) << "a second save of one level updates its entry";
    EXPECT_EQ(PlayfieldManager::getGameObjState(7, 3), 2);
    EXPECT_EQ(PlayfieldManager::getGameObjSubState(7, 3), 1);
    EXPECT_EQ(PlayfieldManager::getGameObjState(7, 4), 6);
    EXPECT_TRUE(PlayfieldManager::hasGameObjStateData(7, 4));
    EXPECT_FALSE(PlayfieldManager::hasGameObjStateData(7, 5));
    // Luid 8 was never saved, so both getters answer 0.
    EXPECT_EQ(PlayfieldManager::getGameObjState(8, 3), 0);
    EXPECT_EQ(PlayfieldManager::getGameObjSubState(8, 3), 0);
}

TEST_F(PlayfieldManagerTest, WithoutAPlayerNothingIsKept) {
    // Saving without a player must log one line and return without storing anything.
    m_Economy->player.reset();
    engine::Tile gate;
    gate.setLuid(7);
    PlayfieldManager::saveGameObjState(gate);
    EXPECT_FALSE(PlayfieldManager::hasGameObjStateData(7, 1));
    EXPECT_EQ(logLinesWith("no player to keep the state of 7").size(), 1u);
    PlayfieldManager::applyPlayerDataToLevel(nullptr, rt::Value::null());
    EXPECT_EQ(logLinesWith("no player or playfield").size(), 1u);
}

} // namespace

#endif
