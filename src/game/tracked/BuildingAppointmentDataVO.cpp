/*
 * Wraps one shared AppointmentSaveData record and forwards reads and writes to it. The getters and
 * setters keep no copy, so a change made through them is seen by whoever else holds the record.
 * The constructor also builds crystal, egg and laboratory item wrappers from parts of the same
 * record. Once destroy has found and dropped the record, the forwarding methods have nothing to
 * reach, so no getter or setter may follow it.
 */
#include "game/tracked/BuildingAppointmentDataVO.h"

#include "engine/DDLArray.h"
#include "game/tracked/CrystalDataVO.h"
#include "generated/io2/AppointmentSaveData.h"
#include "managers/vo/EggDataVO.h"
#include "managers/vo/LaboratoryItemDataVO.h"
#include "rt/lang/Value.h"

#include <utility>

namespace game::tracked {

// saveData must not be null. The wrappers are built from m_SaveData because the parameter has
// already been moved from, which also means m_SaveData must stay declared before them in the
// class.
BuildingAppointmentDataVO::BuildingAppointmentDataVO(int32_t tileLuid,
                                                     std::shared_ptr<io2::AppointmentSaveData> saveData)
    : m_TileLuid(tileLuid), m_SaveData(std::move(saveData)),
      m_CrystalData(std::make_shared<CrystalDataVO>(m_SaveData->m_CrystalSaveData)),
      m_EggData(std::make_shared<managers::vo::EggDataVO>(m_SaveData->m_EggData)),
      m_LaboratoryItemData(
          std::make_shared<managers::vo::LaboratoryItemDataVO>(m_SaveData->m_ItemAppointmentSaveData)) {}

BuildingAppointmentDataVO::~BuildingAppointmentDataVO() = default;

int32_t BuildingAppointmentDataVO::compareBySlot(const BuildingAppointmentDataVO& a,
                                                 const BuildingAppointmentDataVO& b) {
    const int32_t slotA = a.getSlot();
    const int32_t slotB = b.getSlot();
    // Comparing instead of subtracting cannot overflow. Slots 2 and 5 give -1, equal slots give 0.
    return slotA < slotB ? -1 : (slotA > slotB ? 1 : 0);
}

bool BuildingAppointmentDataVO::isScheduled() const {
    // A duration of 0 still counts as scheduled; -1 does not.
    return m_SaveData->getDuration() > -1;
}

bool BuildingAppointmentDataVO::isPaused() const {
    return m_SaveData->getPauseCount() > 0;
}

int32_t BuildingAppointmentDataVO::getType() const {
    return m_SaveData->getType();
}

void BuildingAppointmentDataVO::setType(int32_t type) {
    m_SaveData->setType(type);
}

int32_t BuildingAppointmentDataVO::getSlot() const {
    return m_SaveData->getSlot();
}

void BuildingAppointmentDataVO::setSlot(int32_t slot) {
    m_SaveData->setSlot(slot);
}

double BuildingAppointmentDataVO::getStartTime() const {
    return m_SaveData->getStartTime();
}

double BuildingAppointmentDataVO::getDuration() const {
    return m_SaveData->getDuration();
}

void BuildingAppointmentDataVO::setPauseCount(int32_t count) {
    m_SaveData->setPauseCount(count);
}

int32_t BuildingAppointmentDataVO::getPetIndex() const {
    return m_SaveData->getPetIndex();
}

void BuildingAppointmentDataVO::setPetIndex(int32_t petIndex) {
    m_SaveData->setPetIndex(petIndex);
}

int32_t BuildingAppointmentDataVO::getParentTwoPetIndex() const {
    return m_SaveData->getPetIndex2();
}

void BuildingAppointmentDataVO::setParentTwoPetIndex(int32_t petIndex) {
    m_SaveData->setPetIndex2(petIndex);
}

int32_t BuildingAppointmentDataVO::getRecipeId() const {
    return m_SaveData->getRecipeId();
}

void BuildingAppointmentDataVO::setRecipeId(int32_t recipeId) {
    m_SaveData->setRecipeId(recipeId);
}

void BuildingAppointmentDataVO::destroy(const std::shared_ptr<engine::DDLArray>& appointments) {
    if (!m_SaveData || !appointments)
        return;
    for (int32_t index = 0; index < appointments->length(); ++index) {
        // Matches the very same record object, not one with equal contents. If it is not in the
        // list, nothing changes.
        if (appointments->recordAt<io2::AppointmentSaveData>(index) != m_SaveData)
            continue;
        appointments->splice(index, 1);
        m_SaveData->destroy();
        m_SaveData = nullptr;
        return;
    }
}

} // namespace game::tracked
