#pragma once

#include "rt/lang/ClassRegistry.h"

#include <cstdint>
#include <memory>

namespace io2 {
class EggSaveData;
}

namespace managers::vo {

// One egg: the loot it comes from and the monster it hatches into. A plain
// value or bound to an egg record, to which every setter writes through.
class EggDataVO : public rt::Object {
    RT_DECLARE_CLASS(EggDataVO)

public:
    static constexpr const char* kAlias = "com.vexmoor.managers.vo.EggDataVO";

    // Empty, then bound to saveData (taking its values) when there is one.
    explicit EggDataVO(std::shared_ptr<io2::EggSaveData> saveData = nullptr);

    void setSaveData(std::shared_ptr<io2::EggSaveData> saveData);
    const std::shared_ptr<io2::EggSaveData>& getSaveData() const { return m_SaveData; }

    int32_t getMonsterId() const { return m_MonsterId; }
    void setMonsterId(int32_t value);
    int32_t getLootId() const { return m_LootId; }
    void setLootId(int32_t value);
    double getVariantChance() const { return m_VariantChance; }
    void setVariantChance(double value);

    // Loot -1, monster -1, variant chance 1.
    void reset();
    // Takes source's loot, monster and variant chance.
    void copy(const EggDataVO& source);
    // The egg names its loot, or failing that a monster (0 or more).
    bool isValid() const { return m_LootId >= 0 || m_MonsterId >= 0; }
    // The sell price: "eggOverPetSellValueMultiplier" times the monster's, rounded, at least 1.
    int32_t calcSellValue() const;

    int32_t m_LootId = -1;
    int32_t m_MonsterId = -1;
    double m_VariantChance = 1;

private:
    std::shared_ptr<io2::EggSaveData> m_SaveData;
};

} // namespace managers::vo
