#pragma once

namespace game::vo {

// A pet's stats as they were, or the difference between two pets' stats.
struct PreviousPetStatsVO {
    double m_Attack = 0;
    double m_Defense = 0;
    double m_Health = 0;
    double m_Speed = 0;
    double m_Coinage = 0;
    double m_Power = 0;
};

} // namespace game::vo
