// The grid of positions and the chest option word.

#include "game/battle/BattleGrid.h"

#include <gtest/gtest.h>

using game::battle::BattleGrid;

TEST(BattleGrid, PositionsAndCellsConvertBothWays) {
    EXPECT_EQ(BattleGrid::gridToPosition({1, 2}), 5);
    EXPECT_EQ(BattleGrid::gridToPosition({0, 0}), 0);
    EXPECT_EQ(BattleGrid::gridToPosition({2, 0}), -1);
    EXPECT_EQ(BattleGrid::gridToPosition({0, 3}), -1);
    EXPECT_EQ(BattleGrid::gridToPosition({-1, 1}), -1);
    EXPECT_EQ(BattleGrid::positionToGrid(4), (BattleGrid::Cell{1, 1}));
    EXPECT_EQ(BattleGrid::positionToGrid(2), (BattleGrid::Cell{0, 2}));
}

TEST(BattleGrid, ChestOptionsGiveHitsRowsAndCounts) {
    EXPECT_EQ(BattleGrid::chestHits(0), 1);
    EXPECT_EQ(BattleGrid::chestHits(31), 3);
    EXPECT_EQ(BattleGrid::chestHits(40), 3);
    EXPECT_EQ(BattleGrid::chestCount(31), 3);
    EXPECT_EQ(BattleGrid::chestCount(5), 2);
    EXPECT_EQ(BattleGrid::chestCount(0), 0);
    EXPECT_TRUE(BattleGrid::hasChest(5, 0));
    EXPECT_FALSE(BattleGrid::hasChest(5, 1));
    EXPECT_TRUE(BattleGrid::hasChest(5, 2));
    EXPECT_FALSE(BattleGrid::hasChest(5, -1));
    EXPECT_EQ(BattleGrid::createChestOptions(3, 7), BattleGrid::kDefaultChestOptions);
}
