#pragma once

#include <cstdint>
#include <memory>

namespace io2 {
class ItemAppointmentSaveData;
}

namespace managers::vo {

// The item a laboratory job works on: a thin view over its record.
class LaboratoryItemDataVO {
public:
    // saveData must not be null.
    explicit LaboratoryItemDataVO(std::shared_ptr<io2::ItemAppointmentSaveData> saveData);

    int32_t getLootId() const;
    void setLootId(int32_t value);
    int32_t getType() const;
    void setType(int32_t value);
    // Loot -1: no item.
    void reset();
    // An item is named (loot 0 or more).
    bool isValid() const { return getLootId() >= 0; }

    const std::shared_ptr<io2::ItemAppointmentSaveData>& getSaveData() const { return m_SaveData; }

private:
    std::shared_ptr<io2::ItemAppointmentSaveData> m_SaveData;
};

} // namespace managers::vo
