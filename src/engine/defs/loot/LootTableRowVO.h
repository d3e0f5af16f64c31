#pragma once

#include <memory>

namespace engine {
class RewardTag;
}

namespace engine::vo {

// One row of a loaded loot table: what it gives and the five numbers the roll
// reads. Built from the stored LootTableRowPrius when the loot catalogue loads.
class LootTableRowVO {
public:
    std::shared_ptr<RewardTag> m_RewardTag;

    double getMin() const { return m_Min; }
    void setMin(double value) { m_Min = value; }
    double getMax() const { return m_Max; }
    void setMax(double value) { m_Max = value; }
    double getChance() const { return m_Chance; }
    void setChance(double value) { m_Chance = value; }
    double getRarity() const { return m_Rarity; }
    void setRarity(double value) { m_Rarity = value; }
    double getTableMultiplier() const { return m_TableMultiplier; }
    void setTableMultiplier(double value) { m_TableMultiplier = value; }

private:
    // For a crystal, the range of its attack and defense (-1 turns it off).
    double m_Min = 0;
    double m_Max = 0;
    // In percent; 0: weighted by rarity.
    double m_Chance = 0;
    double m_Rarity = 0;
    // Kept with the row; the roll does not read it.
    double m_TableMultiplier = 0;
};

} // namespace engine::vo
