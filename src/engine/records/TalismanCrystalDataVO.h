#pragma once

#include "rt/lang/ClassRegistry.h"

#include <cstdint>
#include <memory>
#include <string>

namespace io2 {
class TalismanCrystalSaveData;
class TalismanSaveData;
} // namespace io2

namespace game::tracked {

class CrystalDataVO;

// One crystal slot of a talisman: its type (1 power, 2 elemental, 4
// prismatic, 0 none), the element an elemental slot is locked to, the stat
// it modifies (1 attack, 2 defense), its strength in percent and the
// crystal socketed in it. A plain value or bound to a save record, to which
// every setter writes through.
class TalismanCrystalDataVO : public rt::Object {
    RT_DECLARE_CLASS(TalismanCrystalDataVO)

public:
    static constexpr const char* kAlias = "com.vexmoor.game.tracked.TalismanCrystalDataVO";

    explicit TalismanCrystalDataVO(std::shared_ptr<io2::TalismanCrystalSaveData> saveData = nullptr);
    // A new unbound slot with the record's values and crystal (a strength
    // of 0 reads as 100).
    static std::shared_ptr<TalismanCrystalDataVO>
    newCopyFromSaveData(const io2::TalismanCrystalSaveData& saveData);

    // Binds and reads the record; a saved strength of 0 reads as 100 and is
    // written back. Null leaves an unbound slot of type 0 with an empty crystal.
    void setSaveData(std::shared_ptr<io2::TalismanCrystalSaveData> saveData);
    const std::shared_ptr<io2::TalismanCrystalSaveData>& getSaveData() const { return m_SaveData; }
    // Binds to a new record in talismanSave's slots, written from this slot;
    // its crystal starts empty. Logged and ignored when already bound.
    void createSaveData(const std::shared_ptr<io2::TalismanSaveData>& talismanSave);
    // Writes this slot and its crystal into a record.
    void copyToSaveData(io2::TalismanCrystalSaveData& saveData) const;
    // target takes this slot's values and its own copy of the crystal.
    void copyToSource(TalismanCrystalDataVO& target) const;

    void setUnlocked(bool value);
    void setType(int32_t value);
    void setElementLock(int32_t value);
    void setTypeModifiers(uint32_t value);
    void setPercentPower(int32_t value);
    // A bound slot's record takes the crystal's values; must not be null then.
    void setCrystalData(std::shared_ptr<CrystalDataVO> crystal);
    void resetCrystalData();

    // The localised slot type and modifier names, "" for none.
    std::string describeCrystalSlot() const;
    std::string describeCrystalSlotModifier() const;
    // The slot's effect: modifier and strength (and the locked element of an
    // elemental slot, "BAD LOCK" for lock 0); "" for type 0.
    std::string describeCrystalSlotDescription() const;

    bool m_IsUnlocked = false;
    int32_t m_Type = 0;
    std::shared_ptr<CrystalDataVO> m_CrystalData;
    int32_t m_ElementLock = 0;
    uint32_t m_TypeModifiers = 0;
    int32_t m_PercentPower = 0;

private:
    std::shared_ptr<io2::TalismanCrystalSaveData> m_SaveData;
};

} // namespace game::tracked
