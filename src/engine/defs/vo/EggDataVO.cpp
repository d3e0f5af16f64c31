/*
 * Keeps an egg's loot, monster and variant chance, mirrors them into a save record when one is
 * bound, and prices the egg. Binding reads from the record; after that the setters write to both
 * sides. Assigning the public fields directly changes only this object, so changes meant to be
 * saved must go through the setters.
 */
#include "engine/defs/vo/EggDataVO.h"

#include "engine/creatures/MonsterManager.h"
#include "engine/creatures/MonsterTag.h"
#include "engine/defs/Macro.h"
#include "generated/io2/EggSaveData.h"

#include <cmath>

namespace managers::vo {

RT_DEFINE_CLASS(EggDataVO, "com.vexmoor.managers.vo", rt::Object, [](auto& c) {
    c.field("m_LootId", &EggDataVO::m_LootId);
    c.field("m_MonsterId", &EggDataVO::m_MonsterId);
    c.field("m_VariantChance", &EggDataVO::m_VariantChance);
    // The sale price the sell buttons show ("eggData$calcSellValue").
    c.reader("calcSellValue", &EggDataVO::calcSellValue);
})

EggDataVO::EggDataVO(std::shared_ptr<io2::EggSaveData> saveData) {
    setSaveData(std::move(saveData));
}

void EggDataVO::setSaveData(std::shared_ptr<io2::EggSaveData> saveData) {
    m_SaveData = std::move(saveData);
    // A null record unbinds the egg but leaves its last values in place.
    if (!m_SaveData)
        return;
    m_LootId = m_SaveData->getLootId();
    m_MonsterId = m_SaveData->getMonsterId();
    m_VariantChance = m_SaveData->getVariantChance();
}

void EggDataVO::setMonsterId(int32_t value) {
    m_MonsterId = value;
    if (m_SaveData)
        m_SaveData->setMonsterId(value);
}

void EggDataVO::setLootId(int32_t value) {
    m_LootId = value;
    if (m_SaveData)
        m_SaveData->setLootId(value);
}

void EggDataVO::setVariantChance(double value) {
    m_VariantChance = value;
    if (m_SaveData)
        m_SaveData->setVariantChance(value);
}

void EggDataVO::reset() {
    // Going through the setters resets a bound record along with the fields.
    setLootId(-1);
    setMonsterId(-1);
    setVariantChance(1);
}

void EggDataVO::copy(const EggDataVO& source) {
    // Only the values are taken: this egg keeps its own record, which the setters update, and
    // source's record is not shared.
    setLootId(source.m_LootId);
    setMonsterId(source.m_MonsterId);
    setVariantChance(source.m_VariantChance);
}

int32_t EggDataVO::calcSellValue() const {
    const auto monster = MonsterManager::getTagByID(m_MonsterId);
    // A multiplier of 0.5 and a monster price of 25 give 12.5, rounded up to 13. An unknown
    // monster counts as 0 and so ends at the minimum of 1.
    const double value =
        std::floor(game::Macro::getVal("eggOverPetSellValueMultiplier", 0, 0) * (monster ? monster->calcSellValue() : 0) +
                   0.5);
    // This catches NaN and infinity as well as small prices, before the conversion to int.
    if (!std::isfinite(value) || value < 1)
        return 1;
    // The clamp comes before the cast because converting a double beyond the int range is
    // undefined in C++.
    return value >= 2147483647.0 ? 2147483647 : static_cast<int32_t>(value);
}

} // namespace managers::vo
