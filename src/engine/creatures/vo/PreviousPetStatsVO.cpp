/*
 * Turns stored pet stats into absolute differences in place and formats a number as a bracketed
 * gain.
 */
#include "engine/creatures/vo/PreviousPetStatsVO.h"

#include "rt/lang/Value.h"

#include <cmath>

namespace game::vo {

void PreviousPetStatsVO::SubtractDifference(double attack, double defense, double health, double speed,
                                            double power) {
    // Overwrites the old stat: 10 against 14 leaves 4, and a second call would compare with that
    // 4.
    m_Attack = std::fabs(m_Attack - attack);
    m_Defense = std::fabs(m_Defense - defense);
    m_Health = std::fabs(m_Health - health);
    m_Speed = std::fabs(m_Speed - speed);
    m_Power = std::fabs(m_Power - power);
}

std::string PreviousPetStatsVO::describeChange(double value) {
    return "(+" + rt::Value(value).toString() + ")";
}

} // namespace game::vo
