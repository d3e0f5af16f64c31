/*
 * Converts positions to grid cells and back, and packs and reads the chest option word.
 */
#include "game/battle/BattleGrid.h"

#include <algorithm>

namespace game::battle {

// C++ division truncates toward zero, hence the correction: -1 gives column 0, row -1, which
// becomes column -1, row 2.
BattleGrid::Cell BattleGrid::positionToGrid(int32_t position) {
    int32_t column = position / 3;
    int32_t row = position % 3;
    if (row < 0) {
        row += 3;
        --column;
    }
    return Cell{column, row};
}

int32_t BattleGrid::gridToPosition(Cell cell) {
    if (cell.x < 0 || cell.x >= kMaxColumns || cell.y < 0 || cell.y >= kMaxRows)
        return kPositionUndefined;
    return cell.y + 3 * cell.x;
}

uint32_t BattleGrid::createChestOptions(int32_t hits, int32_t rowBits) {
    return (static_cast<uint32_t>(hits) << 3) | static_cast<uint32_t>(rowBits);
}

// The default word 31 has 3 above its low three bits, so 3 hits; a stored 0 still reads as 1.
int32_t BattleGrid::chestHits(uint32_t options) {
    const uint32_t hits = options >> 3;
    return static_cast<int32_t>(std::max<uint32_t>(std::min<uint32_t>(hits, 3), 1));
}

bool BattleGrid::hasChest(uint32_t options, int32_t row) {
    if (row < 0 || row > 31)
        return false;
    return (options & (1u << row)) != 0;
}

int32_t BattleGrid::chestCount(uint32_t options) {
    return (hasChest(options, 0) ? 1 : 0) + (hasChest(options, 1) ? 1 : 0) + (hasChest(options, 2) ? 1 : 0);
}

} // namespace game::battle
