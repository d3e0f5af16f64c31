#pragma once

#include "rt/lang/ClassRegistry.h"

#include <cstdint>
#include <memory>

namespace io2 {
class CrystalSaveData;
}

namespace game::tracked {

// One crystal: element, attack and defense; element -1 is no crystal. A
// plain value (rewards, building jobs, previews) or bound to a save record,
// to which every setter writes through.
class CrystalDataVO : public rt::Object {
    RT_DECLARE_CLASS(CrystalDataVO)

public:
    static constexpr const char* kAlias = "com.vexmoor.game.tracked.CrystalDataVO";
    static constexpr int32_t kNoElement = -1;

    // Empty, then bound to saveData (taking its values) when there is one.
    explicit CrystalDataVO(std::shared_ptr<io2::CrystalSaveData> saveData = nullptr);
    // A new unbound crystal with the record's values.
    static std::shared_ptr<CrystalDataVO> newCopyFromSaveData(const io2::CrystalSaveData& saveData);

    void setSaveData(std::shared_ptr<io2::CrystalSaveData> saveData);
    const std::shared_ptr<io2::CrystalSaveData>& getSaveData() const { return m_SaveData; }
    // Element -1, attack 0, defense 0.
    void reset();
    // Takes source's element, attack and defense.
    void copy(const CrystalDataVO& source);
    void copyToSaveData(io2::CrystalSaveData& saveData) const;
    bool isValid() const { return m_ElementId != kNoElement; }

    int32_t getElementId() const { return m_ElementId; }
    int32_t getAttack() const { return m_Attack; }
    int32_t getDefense() const { return m_Defense; }
    void setElementId(int32_t value);
    void setAttack(int32_t value);
    void setDefense(int32_t value);
    int32_t getEnhancementPoints() const { return 1; }
    // c2 + (c0 x (attack + defense)) to the power c1, of the "crystalSellValue"
    // tuning row, truncated.
    int32_t getSellValue() const;

    int32_t m_ElementId = kNoElement;
    int32_t m_Attack = 0;
    int32_t m_Defense = 0;

private:
    std::shared_ptr<io2::CrystalSaveData> m_SaveData;
};

} // namespace game::tracked
