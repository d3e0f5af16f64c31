#include "game/battle/BattleView.h"

#include <cmath>
#include <limits>

namespace game::battle {

void BattleView::setLayoutFromStage(double width, double height) {
    s_StageWidth = width;
    kSidePlayerX = width * 0.1;
    kSideEnemyX = width * 0.9;
    kSidePlayerY = height * 100 / 768;
    kSideEnemyY = kSidePlayerY;
    kMonsterSpacingX = width * 0.2;
    kMonsterSpacingY = height * 0.31;
    kTreasureBackDistance = width * 1.5;
}

void BattleView::resetForTests() {
    const double notANumber = std::numeric_limits<double>::quiet_NaN();
    s_StageWidth = notANumber;
    kSidePlayerX = notANumber;
    kSideEnemyX = notANumber;
    kSidePlayerY = 100;
    kSideEnemyY = 100;
    kMonsterSpacingX = 210;
    kMonsterSpacingY = 210;
    kTreasureBackDistance = 200;
}

rt::Point BattleView::getScreenPosition(int32_t side, int32_t position) {
    const int32_t column = position / 3;
    const int32_t row = position % 3;
    const double dx = column * kMonsterSpacingX;
    const double dy = row * kMonsterSpacingY;
    if (side == 1)
        return rt::Point(kSidePlayerX + dx, kSidePlayerY + dy);
    return rt::Point(kSideEnemyX - dx, kSideEnemyY + dy);
}

int32_t BattleView::getSideAtScreenPosition(double x, double /*y*/) {
    return x < s_StageWidth * 0.5 ? 1 : 2;
}

int32_t BattleView::getPositionAtScreenPosition(double x, double y) {
    const double halfX = kClickRangeX / 2;
    const double halfY = kClickRangeY / 2;
    double u = 0;
    double base = 0;
    if (x < s_StageWidth * 0.5) {
        u = (x - kSidePlayerX + halfX) / kMonsterSpacingX;
        base = kSidePlayerY;
    } else {
        u = (kSideEnemyX + halfX - x) / kMonsterSpacingX;
        base = kSideEnemyY;
    }
    const double v = (y - base + halfY) / kMonsterSpacingY;
    // Not-a-number coordinates fail these tests too and find no cell.
    if (!(u >= 0) || !(v >= 0))
        return -1;
    const double column = std::floor(u);
    const double row = std::floor(v);
    if (u - column >= kClickRangeX / kMonsterSpacingX || v - row >= kClickRangeY / kMonsterSpacingY)
        return -1;
    if (column >= 2 || row >= 3)
        return -1;
    return static_cast<int32_t>(row) + static_cast<int32_t>(column) * 3;
}

} // namespace game::battle
