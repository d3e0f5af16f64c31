/*
 * Holds one crystal slot of a talisman in plain fields and, once a save record is attached, passes
 * changes on to that record. setSaveData attaches an existing record and createSaveData a new one;
 * from then on the value setters write the field first and the record after it.
 * newCopyFromSaveData instead makes a slot with no record, whose changes stay its own. The
 * describe methods turn type, modifier, element and strength into localized text.
 */
#include "engine/records/TalismanCrystalDataVO.h"

#include "engine/app/LocalizationManager.h"
#include "engine/creatures/ElementManager.h"
#include "engine/creatures/TalismanManager.h"
#include "engine/records/CrystalDataVO.h"
#include "engine/records/DDLArray.h"
#include "engine/util/Utils.h"
#include "generated/io2/CrystalSaveData.h"
#include "generated/io2/TalismanCrystalSaveData.h"
#include "generated/io2/TalismanSaveData.h"
#include "rt/app/Log.h"
#include "rt/lang/Array.h"
#include "rt/lang/Value.h"

namespace game::tracked {

namespace {

constexpr std::string_view kTalismanCrystalLogChannel = "TalismanCrystalDataVO";
// A slot saved before strengths were kept has 0: it is at full strength.
constexpr int32_t kTalismanCrystalFullPower = 100;

std::string talismanCrystalUpper(const std::string& text) {
    return engine::Utils::toUpperCase(text);
}

} // namespace

RT_DEFINE_CLASS(TalismanCrystalDataVO, "com.vexmoor.game.tracked", rt::Object, [](auto& c) {
    c.field("m_IsUnlocked", &TalismanCrystalDataVO::m_IsUnlocked);
    c.field("m_Type", &TalismanCrystalDataVO::m_Type);
    c.field("m_CrystalData", &TalismanCrystalDataVO::m_CrystalData);
    c.field("m_ElementLock", &TalismanCrystalDataVO::m_ElementLock);
    c.field("m_TypeModifiers", &TalismanCrystalDataVO::m_TypeModifiers);
    c.field("m_PercentPower", &TalismanCrystalDataVO::m_PercentPower);
})

TalismanCrystalDataVO::TalismanCrystalDataVO(std::shared_ptr<io2::TalismanCrystalSaveData> saveData) {
    setSaveData(std::move(saveData));
}

std::shared_ptr<TalismanCrystalDataVO>
TalismanCrystalDataVO::newCopyFromSaveData(const io2::TalismanCrystalSaveData& saveData) {
    auto slot = std::make_shared<TalismanCrystalDataVO>();
    slot->m_IsUnlocked = saveData.getIsUnlocked();
    slot->m_Type = saveData.getType();
    // A record without a crystal leaves the slot with the crystal it was constructed with.
    if (saveData.m_Crystal)
        slot->m_CrystalData = CrystalDataVO::newCopyFromSaveData(*saveData.m_Crystal);
    slot->m_ElementLock = saveData.getElementLock();
    slot->m_TypeModifiers = saveData.getTypeModifiers();
    // Only the copy gets 100 in place of a stored 0; the record is const here and keeps its 0.
    slot->m_PercentPower =
        saveData.getPercentPower() == 0 ? kTalismanCrystalFullPower : saveData.getPercentPower();
    return slot;
}

// A null record detaches the slot: the type goes to 0 and the crystal becomes a fresh one, while
// the other fields keep their values. With a record, the fields are overwritten from it and the
// crystal object is built on the record's own crystal.
void TalismanCrystalDataVO::setSaveData(std::shared_ptr<io2::TalismanCrystalSaveData> saveData) {
    m_SaveData = std::move(saveData);
    if (!m_SaveData) {
        m_Type = 0;
        m_CrystalData = std::make_shared<CrystalDataVO>();
        return;
    }
    m_IsUnlocked = m_SaveData->getIsUnlocked();
    m_Type = m_SaveData->getType();
    m_CrystalData = std::make_shared<CrystalDataVO>(m_SaveData->m_Crystal);
    m_ElementLock = m_SaveData->getElementLock();
    m_TypeModifiers = m_SaveData->getTypeModifiers();
    m_PercentPower = m_SaveData->getPercentPower();
    // The setter is used instead of a plain assignment because it also writes 100 into the record,
    // so a slot stored with 0 is corrected there too. This works only because m_SaveData was set
    // first.
    if (m_PercentPower == 0)
        setPercentPower(kTalismanCrystalFullPower);
}

// Meant for a slot that has no record yet; a second call logs and changes nothing. talismanSave
// must not be null, as its m_TalismanCrystals is handed to the new record.
void TalismanCrystalDataVO::createSaveData(const std::shared_ptr<io2::TalismanSaveData>& talismanSave) {
    if (m_SaveData) {
        rt::Log::info(kTalismanCrystalLogChannel,
                      "trying to create talisman crystal save data when save data already exists");
        return;
    }
    m_SaveData = io2::TalismanCrystalSaveData::create(std::nullopt, talismanSave->m_TalismanCrystals);
    m_SaveData->setIsUnlocked(m_IsUnlocked);
    m_SaveData->setElementLock(m_ElementLock);
    m_SaveData->setPercentPower(m_PercentPower);
    m_SaveData->setType(m_Type);
    m_SaveData->setTypeModifiers(m_TypeModifiers);
    m_CrystalData = std::make_shared<CrystalDataVO>(m_SaveData->m_Crystal);
}

// Writes into the record it is given, which need not be the attached one. The crystal is copied
// only when both sides have one; otherwise the record's crystal stays as it was.
void TalismanCrystalDataVO::copyToSaveData(io2::TalismanCrystalSaveData& saveData) const {
    saveData.setIsUnlocked(m_IsUnlocked);
    saveData.setElementLock(m_ElementLock);
    saveData.setPercentPower(m_PercentPower);
    saveData.setType(m_Type);
    saveData.setTypeModifiers(m_TypeModifiers);
    if (m_CrystalData && saveData.m_Crystal)
        m_CrystalData->copyToSaveData(*saveData.m_Crystal);
}

// Goes through the target's setters, so a record attached to the target is updated along with its
// fields. The crystal is copied into a new object, so the two slots never share one; a slot
// without a crystal leaves the target's in place.
void TalismanCrystalDataVO::copyToSource(TalismanCrystalDataVO& target) const {
    target.setElementLock(m_ElementLock);
    target.setPercentPower(m_PercentPower);
    target.setType(m_Type);
    target.setTypeModifiers(m_TypeModifiers);
    target.setUnlocked(m_IsUnlocked);
    if (m_CrystalData) {
        auto crystal = std::make_shared<CrystalDataVO>();
        crystal->copy(*m_CrystalData);
        target.setCrystalData(std::move(crystal));
    }
}

void TalismanCrystalDataVO::setUnlocked(bool value) {
    m_IsUnlocked = value;
    if (m_SaveData)
        m_SaveData->setIsUnlocked(value);
}

void TalismanCrystalDataVO::setType(int32_t value) {
    m_Type = value;
    if (m_SaveData)
        m_SaveData->setType(value);
}

void TalismanCrystalDataVO::setElementLock(int32_t value) {
    m_ElementLock = value;
    if (m_SaveData)
        m_SaveData->setElementLock(value);
}

void TalismanCrystalDataVO::setTypeModifiers(uint32_t value) {
    m_TypeModifiers = value;
    if (m_SaveData)
        m_SaveData->setTypeModifiers(value);
}

// The value is stored without a range check. A 0 does not last as a strength: setSaveData and
// newCopyFromSaveData both read it back as 100.
void TalismanCrystalDataVO::setPercentPower(int32_t value) {
    m_PercentPower = value;
    if (m_SaveData)
        m_SaveData->setPercentPower(value);
}

// The slot takes over the object, but the record keeps its own crystal and receives just attack,
// defense and element. The crystal must not be null while a crystal record is attached, because
// its values are read below.
void TalismanCrystalDataVO::setCrystalData(std::shared_ptr<CrystalDataVO> crystal) {
    m_CrystalData = std::move(crystal);
    if (!m_SaveData || !m_SaveData->m_Crystal)
        return;
    m_SaveData->m_Crystal->setAttack(m_CrystalData->getAttack());
    m_SaveData->m_Crystal->setDefense(m_CrystalData->getDefense());
    m_SaveData->m_Crystal->setElementId(m_CrystalData->getElementId());
}

// The record is cleared by hand as well, since m_CrystalData may be an object passed to
// setCrystalData and not one built on the record. An empty element is written as kNoElement, as
// the record's element needs that constant and not a bare 0.
void TalismanCrystalDataVO::resetCrystalData() {
    if (m_CrystalData)
        m_CrystalData->reset();
    if (!m_SaveData || !m_SaveData->m_Crystal)
        return;
    m_SaveData->m_Crystal->setAttack(0);
    m_SaveData->m_Crystal->setDefense(0);
    m_SaveData->m_Crystal->setElementId(CrystalDataVO::kNoElement);
}

std::string TalismanCrystalDataVO::describeCrystalSlot() const {
    switch (m_Type) {
    case managers::TalismanManager::kCrystalTypePrismatic:
        return managers::LocalizationManager::msg("talisman_slot_prismatic");
    case managers::TalismanManager::kCrystalTypeElemental:
        return managers::LocalizationManager::msg("talisman_slot_elemental");
    case managers::TalismanManager::kCrystalTypePower:
        return managers::LocalizationManager::msg("talisman_slot_power");
    default:
        return {};
    }
}

std::string TalismanCrystalDataVO::describeCrystalSlotModifier() const {
    // The value is compared whole, not bit by bit, so anything but these two constants gives an
    // empty text.
    switch (m_TypeModifiers) {
    case managers::TalismanManager::kCrystalModifierAttack:
        return managers::LocalizationManager::msg("talisman_modifer_attack");
    case managers::TalismanManager::kCrystalModifierDefense:
        return managers::LocalizationManager::msg("talisman_modifer_defense");
    default:
        return {};
    }
}

// The order of the arguments must fit the placeholders of each text: modifier and strength for a
// prismatic slot, with the element put in front for an elemental one. An elemental slot with no
// lock, or with one the catalogue lacks, shows "BAD LOCK", which is not localized.
std::string TalismanCrystalDataVO::describeCrystalSlotDescription() const {
    using managers::LocalizationManager;
    switch (m_Type) {
    case managers::TalismanManager::kCrystalTypePrismatic:
        return LocalizationManager::msg(
            "talisman_prismatic_slot",
            rt::Value(rt::Array::of({rt::Value(talismanCrystalUpper(describeCrystalSlotModifier())),
                                     rt::Value(m_PercentPower)})));
    case managers::TalismanManager::kCrystalTypeElemental: {
        std::string element = "BAD LOCK";
        if (m_ElementLock != 0) {
            const auto record = managers::ElementManager::getElement(rt::Value(m_ElementLock));
            // An element the catalogue lacks is as bad a lock as none.
            if (record)
                element = LocalizationManager::msg(record->m_Name);
        }
        return LocalizationManager::msg(
            "talisman_elemental_slot",
            rt::Value(rt::Array::of({rt::Value(talismanCrystalUpper(element)),
                                     rt::Value(talismanCrystalUpper(describeCrystalSlotModifier())),
                                     rt::Value(m_PercentPower)})));
    }
    case managers::TalismanManager::kCrystalTypePower:
        return LocalizationManager::msg("talisman_power_slot");
    default:
        return {};
    }
}

} // namespace game::tracked
