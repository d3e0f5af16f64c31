#pragma once

#include <string>

namespace game::vo {

// A pet's stats as they were, or the difference between two pets' stats.
struct PreviousPetStatsVO {
    PreviousPetStatsVO() = default;
    PreviousPetStatsVO(double attack, double defense, double health, double speed, double coinage,
                       double power)
        : m_Attack(attack), m_Defense(defense), m_Health(health), m_Speed(speed), m_Coinage(coinage),
          m_Power(power) {}

    // Each stat but coinage becomes the size of its change: |stored - given|.
    void SubtractDifference(double attack, double defense, double health, double speed, double power);

    // "(+" value ")", the value in as many digits as it needs: 12 gives
    // "(+12)", 2.5 "(+2.5)" and a negative difference -3 "(+-3)".
    std::string getAttack() const { return describeChange(m_Attack); }
    std::string getDefense() const { return describeChange(m_Defense); }
    std::string getHealth() const { return describeChange(m_Health); }
    std::string getSpeed() const { return describeChange(m_Speed); }
    std::string getPower() const { return describeChange(m_Power); }

    static std::string describeChange(double value);

    double m_Attack = 0;
    double m_Defense = 0;
    double m_Health = 0;
    double m_Speed = 0;
    double m_Coinage = 0;
    double m_Power = 0;
};

} // namespace game::vo
