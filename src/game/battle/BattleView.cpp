/*
 * Keeps the class-wide battle layout and converts between cells and screen points in both
 * directions. setLayoutFromStage must run first: until then the side positions are not-a-number
 * and hit tests find no cell. getEntityAtScreenPosition joins the cell and side lookups to ask the
 * simulation who stands there.
 */
#include "game/battle/BattleView.h"

#include "game/battle/TimeActiveSimulation.h"
#include "rt/lang/Object.h"
#include "rt/lang/Value.h"

#include <cmath>
#include <limits>

namespace game::battle {

namespace {

rt::Value battleViewUnitScale() {
    auto options = rt::Object::create();
    options->set("scaleX", rt::Value(1));
    options->set("scaleY", rt::Value(1));
    return rt::Value(options);
}

} // namespace

// Built on the first call and then shared by all callers; the monster options are a separate
// object.
const rt::Value& BattleView::effectImageManagerOptions() {
    static const rt::Value s_Options = battleViewUnitScale();
    return s_Options;
}

const rt::Value& BattleView::monsterImageManagerOptions() {
    static const rt::Value s_Options = battleViewUnitScale();
    return s_Options;
}

std::string_view BattleView::stateName(State state) {
    switch (state) {
    case State::Covered:
        return "covered";
    case State::Fading:
        return "fading";
    case State::Countdown:
        return "countdown";
    case State::Running:
        return "running";
    case State::Ended:
        return "ended";
    case State::Destroyed:
        return "destroyed";
    }
    return "covered";
}

// Despite their k prefix these values are mutable and shared by all views. A 1024 by 768 stage
// gives side x 102.4 and 921.6, y 100, and spacing 204.8 by 238.08.
void BattleView::setLayoutFromStage(double width, double height) {
    s_StageWidth = width;
    s_StageHeight = height;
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
    s_StageHeight = notANumber;
    kSidePlayerX = notANumber;
    kSideEnemyX = notANumber;
    kSidePlayerY = 100;
    kSideEnemyY = 100;
    kMonsterSpacingX = 210;
    kMonsterSpacingY = 210;
    kTreasureBackDistance = 200;
}

// Cells run down a column first, and the second column lies nearer the middle. Position 4 is
// column 1, row 1: on a 1024 by 768 stage, (307.2, 338.08) for side 1 and (716.8, 338.08) for side
// 2.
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
    // This split must match the one in getPositionAtScreenPosition; the exact middle belongs to
    // side 2 in both.
    return x < s_StageWidth * 0.5 ? 1 : 2;
}

// Adding half a touch box makes each box start at a whole number of spacings, so the fraction
// tells whether the point is inside. At 1024 by 768, (310, 340) gives u 1.53 and v 1.49, hence
// cell 1 + 1 * 3 = 4.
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
    // Checked while still doubles, so far-off points never reach the integer casts.
    if (column >= 2 || row >= 3)
        return -1;
    return static_cast<int32_t>(row) + static_cast<int32_t>(column) * 3;
}

BattleEntity* BattleView::getEntityAtScreenPosition(double x, double y) const {
    const int32_t position = getPositionAtScreenPosition(x, y);
    if (position == -1)
        return nullptr;
    return m_Simulation->getEntity(getSideAtScreenPosition(x, y), position);
}

} // namespace game::battle
