/*
 * Forwards each read and write to the shared save record and keeps no copy, so other holders of
 * that record see a change at once.
 */
#include "engine/defs/vo/LaboratoryItemDataVO.h"

#include "generated/io2/ItemAppointmentSaveData.h"

#include <utility>

namespace managers::vo {

LaboratoryItemDataVO::LaboratoryItemDataVO(std::shared_ptr<io2::ItemAppointmentSaveData> saveData)
    : m_SaveData(std::move(saveData)) {}

int32_t LaboratoryItemDataVO::getLootId() const {
    return m_SaveData->getLootId();
}

void LaboratoryItemDataVO::setLootId(int32_t value) {
    m_SaveData->setLootId(value);
}

int32_t LaboratoryItemDataVO::getType() const {
    return m_SaveData->getType();
}

void LaboratoryItemDataVO::setType(int32_t value) {
    m_SaveData->setType(value);
}

// Clears the loot id alone, which makes isValid() false; the type keeps its old value.
void LaboratoryItemDataVO::reset() {
    setLootId(-1);
}

} // namespace managers::vo
