#pragma once

#include <cstdint>

namespace game::battle {

// A side's stash of lunar at stake in the chests, and how much each hit on
// a chest takes: early hits less than later ones, the last one the rest.
class BattleTreasureSource {
public:
    BattleTreasureSource(int32_t totalLunar, uint32_t options);

    void restart();
    // What the next hit takes.
    int32_t getLunarOnHit() const;
    void addHit();
    int32_t getLunarJacked() const { return m_LunarTaken; }
    int32_t getTotalLunar() const { return m_TotalLunar; }
    uint32_t getOptions() const { return m_Options; }
    int32_t chestHits() const;
    int32_t getHitCount() const { return m_HitCount; }

    // The share of the stash gone after the fraction x (0..1) of all hits.
    static double treasurePercentToLunarPercent(double x);

private:
    uint32_t m_Options = 0;
    int32_t m_LunarTaken = 0;
    int32_t m_TotalLunar = 0;
    int32_t m_HitCount = 1;
    int32_t m_TotalHitCount = 0;
};

} // namespace game::battle
