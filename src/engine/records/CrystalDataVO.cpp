/*
 * Holds a crystal's three values and, when bound to a save record, mirrors each change into it.
 * Binding, resetting and copying all go through the three setters, so whether a record is written
 * depends on whether one is bound at that moment.
 */
#include "engine/records/CrystalDataVO.h"

#include "engine/defs/Macro.h"
#include "generated/io2/CrystalSaveData.h"
#include "rt/lang/Num.h"

#include <cmath>

namespace game::tracked {

RT_DEFINE_CLASS(CrystalDataVO, "com.vexmoor.game.tracked", rt::Object, [](auto& c) {
    c.field("m_ElementId", &CrystalDataVO::m_ElementId);
    c.field("m_Attack", &CrystalDataVO::m_Attack);
    c.field("m_Defense", &CrystalDataVO::m_Defense);
    c.reader("getAttack", &CrystalDataVO::getAttack);
    c.reader("getDefense", &CrystalDataVO::getDefense);
    c.reader("getSellValue", &CrystalDataVO::getSellValue);
})

CrystalDataVO::CrystalDataVO(std::shared_ptr<io2::CrystalSaveData> saveData) {
    // Before binding, so the record is not written.
    reset();
    setSaveData(std::move(saveData));
}

// The new crystal is never bound here, so later changes to it do not reach the record.
std::shared_ptr<CrystalDataVO> CrystalDataVO::newCopyFromSaveData(const io2::CrystalSaveData& saveData) {
    auto crystal = std::make_shared<CrystalDataVO>();
    crystal->setElementId(saveData.getElementId());
    crystal->setAttack(saveData.getAttack());
    crystal->setDefense(saveData.getDefense());
    return crystal;
}

// On binding, the record's values replace the crystal's own. A null record unbinds and keeps the
// current values.
void CrystalDataVO::setSaveData(std::shared_ptr<io2::CrystalSaveData> saveData) {
    m_SaveData = std::move(saveData);
    if (!m_SaveData)
        return;
    setElementId(m_SaveData->getElementId());
    setAttack(m_SaveData->getAttack());
    setDefense(m_SaveData->getDefense());
}

// On a bound crystal this empties the save record too.
void CrystalDataVO::reset() {
    setElementId(kNoElement);
    setAttack(0);
    setDefense(0);
}

// Takes the values but not the binding; a record bound to this crystal is updated.
void CrystalDataVO::copy(const CrystalDataVO& source) {
    setElementId(source.m_ElementId);
    setAttack(source.m_Attack);
    setDefense(source.m_Defense);
}

void CrystalDataVO::copyToSaveData(io2::CrystalSaveData& saveData) const {
    saveData.setElementId(m_ElementId);
    saveData.setAttack(m_Attack);
    saveData.setDefense(m_Defense);
}

// If the row held 2, 1.5 and 10, attack 3 and defense 5 would give 2 x 8 = 16, then 16 to the
// power 1.5 = 64, plus 10 = 74.
int32_t CrystalDataVO::getSellValue() const {
    const double factor = Macro::getVal(Macro::kCrystalSellValue, 0, 0);
    const double exponent = Macro::getVal(Macro::kCrystalSellValue, 0, 1);
    const double base = Macro::getVal(Macro::kCrystalSellValue, 0, 2);
    return rt::num::toInt32(base + std::pow(factor * (m_Attack + m_Defense), exponent));
}

void CrystalDataVO::setElementId(int32_t value) {
    m_ElementId = value;
    if (m_SaveData)
        m_SaveData->setElementId(value);
}

void CrystalDataVO::setAttack(int32_t value) {
    m_Attack = value;
    if (m_SaveData)
        m_SaveData->setAttack(value);
}

void CrystalDataVO::setDefense(int32_t value) {
    m_Defense = value;
    if (m_SaveData)
        m_SaveData->setDefense(value);
}

} // namespace game::tracked
