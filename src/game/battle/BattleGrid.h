#pragma once

#include <cstdint>

namespace game::battle {

// The vocabulary of sides, positions, grid cells and chest options that the
// simulation and every battle screen share. The battle scene class derives
// from it, so its names read as Battle::kSidePlayer.
//
// A position is 0..5 on one side: column = position / 3 (0 back, 1 front),
// row = position % 3 (0 top). A chest stands in a row and uses the row as its
// position. The chest option word: bits 0..2 mark the rows with a chest, the
// value of bits 3 and up is the number of hits a chest takes.
class BattleGrid {
public:
    struct Cell {
        int32_t x = 0; // column
        int32_t y = 0; // row
        bool operator==(const Cell&) const = default;
    };

    static constexpr int32_t kRowTop = 0;
    static constexpr int32_t kRowMiddle = 1;
    static constexpr int32_t kRowBottom = 2;
    static constexpr int32_t kColumnBack = 0;
    static constexpr int32_t kColumnFront = 3;
    static constexpr int32_t kPositionUndefined = -1;
    static constexpr int32_t kPositionTopBack = 0;
    static constexpr int32_t kPositionMidBack = 1;
    static constexpr int32_t kPositionBottomBack = 2;
    static constexpr int32_t kPositionTopFront = 3;
    static constexpr int32_t kPositionMidFront = 4;
    static constexpr int32_t kPositionBottomFront = 5;
    static constexpr int32_t kMaxColumns = 2;
    static constexpr int32_t kMaxRows = 3;
    static constexpr int32_t kMaxSideCount = 6;
    static constexpr int32_t kSideAll = 0;
    static constexpr int32_t kSidePlayer = 1;
    static constexpr int32_t kSideEnemy = 2;
    static constexpr uint32_t kDefaultChestOptions = 31;
    static constexpr uint32_t kChestFlagRowTop = 1;
    static constexpr uint32_t kChestFlagRowMiddle = 2;
    static constexpr uint32_t kChestFlagRowBottom = 4;

    // Floor division, so a negative position gives a cell outside the grid.
    static Cell positionToGrid(int32_t position);
    // -1 outside the two columns and three rows.
    static int32_t gridToPosition(Cell cell);
    static uint32_t createChestOptions(int32_t hits, int32_t rowBits);
    // Hits per chest, kept within 1..3.
    static int32_t chestHits(uint32_t options);
    static bool hasChest(uint32_t options, int32_t row);
    static int32_t chestCount(uint32_t options);
};

} // namespace game::battle
