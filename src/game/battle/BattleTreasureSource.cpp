#include "game/battle/BattleTreasureSource.h"

#include "game/battle/BattleGrid.h"
#include "rt/lang/Num.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>

namespace game::battle {

namespace {

constexpr std::array<double, 10> kTreasureSourceCurve = {0, 0.097, 0.195, 0.295, 0.4, 0.51, 0.625, 0.745, 0.87, 1};

} // namespace

BattleTreasureSource::BattleTreasureSource(int32_t totalLunar, uint32_t options)
    : m_Options(options), m_TotalLunar(totalLunar),
      m_TotalHitCount(BattleGrid::chestHits(options) * BattleGrid::chestCount(options)) {}

void BattleTreasureSource::restart() {
    m_HitCount = 1;
    m_LunarTaken = 0;
}

int32_t BattleTreasureSource::chestHits() const {
    return BattleGrid::chestHits(m_Options);
}

double BattleTreasureSource::treasurePercentToLunarPercent(double x) {
    // Past the last hit (or without hits) the curve is at its end: such a hit takes nothing.
    if (!(x < 1))
        x = 1;
    if (x < 0)
        x = 0;
    const double scaled = 9 * x;
    const auto index = static_cast<size_t>(std::floor(scaled));
    double result = kTreasureSourceCurve[index];
    const double between = scaled - static_cast<double>(index);
    if (between > 0)
        result += between * (kTreasureSourceCurve[index + 1] - kTreasureSourceCurve[index]);
    return result;
}

int32_t BattleTreasureSource::getLunarOnHit() const {
    const double x = static_cast<double>(m_HitCount) / m_TotalHitCount;
    const double share = treasurePercentToLunarPercent(x);
    return rt::num::toInt32(std::floor(share * m_TotalLunar) - m_LunarTaken);
}

void BattleTreasureSource::addHit() {
    const int64_t taken = static_cast<int64_t>(m_LunarTaken) + getLunarOnHit();
    m_LunarTaken = static_cast<int32_t>(std::clamp<int64_t>(taken, INT32_MIN, INT32_MAX));
    if (m_HitCount < INT32_MAX)
        ++m_HitCount;
}

} // namespace game::battle
