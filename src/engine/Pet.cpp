/*
 * Builds a pet from a save record or straight from a definition, then keeps pet and record in
 * step. The record constructor replays the saved progress onto the base monster, then takes over
 * building states, number and skin. Later changes to those states or to the talisman go to the
 * member first and then to the record, if there is one. After cleanup the members still answer,
 * but changes stay in the pet. Worth and sort order are worked out on request from the stats and
 * the definition.
 */
#include "engine/Pet.h"

#include "engine/DDLArray.h"
#include "engine/MonsterTag.h"
#include "engine/vo/MonsterEvoVO.h"
#include "game/Globals.h"
#include "game/Macro.h"
#include "game/tracked/TalismanDataVO.h"
#include "generated/io2/PetSaveData.h"
#include "managers/CombatManager.h"
#include "managers/CreaturePlayer.h"
#include "managers/MonsterManager.h"
#include "managers/MonsterRarityManager.h"
#include "managers/TalismanPlayer.h"
#include "rt/lang/Num.h"
#include "rt/lang/Value.h"
#include "rt/lang/Vector.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace engine {

namespace {

// A saved name of "?" stands for no name.
constexpr std::string_view kPetUnnamed = "?";

// Value multipliers by rarity id; ids past the table count 1.
constexpr std::array<double, 7> kPetValueRarityMultipliers = {1, 1.1, 1.25, 3, 7, 25, 25};

// Turns the local player placeholder into the real player id, so that the constructor can later
// compare m_OwnerId with that id. Other ids pass through.
int32_t petOwnerId(int32_t ownerId) {
    return ownerId == Pet::kLocalPlayerOwner ? rt::num::toInt32(game::Globals::playerID) : ownerId;
}

} // namespace

// The owner id is stored as given here; the -1 placeholder is translated by the record constructor
// alone.
Pet::Pet(std::shared_ptr<MonsterTag> tag, int32_t level, const rt::Value& options, int32_t ownerId)
    : Monster(std::move(tag), level, options), m_OwnerId(ownerId) {}

// The base class is initialised before the members, so both reads of record happen before it is
// moved into m_SaveData.
Pet::Pet(std::shared_ptr<io2::PetSaveData> record, int32_t ownerId, const rt::Value& options)
    : Monster(managers::MonsterManager::getTagById(record->getTagId()), record->getLevel(), options),
      m_SaveData(std::move(record)), m_OwnerId(petOwnerId(ownerId)) {
    // A stage past the definition's last is not kept.
    const int32_t stage = m_SaveData->getEvolutionStage();
    // With three stages the count is 3 and the last index 2, so a saved stage of 5 ends at 2.
    // Without stages the count is 0 and the loop below never runs.
    const int32_t stageCount = m_Tag->m_Evos ? static_cast<int32_t>(m_Tag->m_Evos->length()) : 0;
    while (m_EvolutionStage < stage && m_EvolutionStage + 1 < stageCount)
        ++m_EvolutionStage;
    const auto& skillOptions = m_SaveData->m_EvolutionSkillOptions;
    for (int32_t index = 0; skillOptions && index < skillOptions->length(); ++index) {
        // A nullish entry is skipped but still uses up its index, so later options keep their own
        // positions.
        const rt::Value option = skillOptions->getAt(index);
        if (!option.isNullish())
            setEvolutionSkillOption(index, option.toString());
    }
    updateSkills();
    m_TrainingXp = m_SaveData->getTrainingXp();
    // Assigned directly, not through the setters: the values come from the record and need no
    // writing back.
    m_InBreeding = m_SaveData->getInBreeding();
    m_InCryo = m_SaveData->getInCryo();
    m_InFusion = m_SaveData->getInFusion();
    m_InIncubation = m_SaveData->getInIncubation();

    // The local player's pets are numbered by the player: a new record gets
    // the next number, and the player's highest number never falls below a
    // loaded pet's. Another player's pet keeps what its record holds.
    managers::CreaturePlayer* localPlayer = managers::CreaturePlayer::current();
    // With no current player this step is skipped, and the pet takes the record's number as it is,
    // even -1.
    if (localPlayer && m_OwnerId == rt::num::toInt32(game::Globals::playerID)) {
        if (m_SaveData->getIndex() == kNoIndex)
            m_SaveData->setIndex(localPlayer->newPetIndex());
        localPlayer->updateMaxPetIndex(m_SaveData->getIndex());
    }
    // Read after the numbering above, so that a number just handed out reaches the member too.
    m_PetIndex = m_SaveData->getIndex();
    setSkinId(m_SaveData->getSkinId());
}

Pet::~Pet() = default;

// While a record is attached m_PetName is not consulted; it counts for an unsaved pet or after
// cleanup.
std::string Pet::petName() const {
    const std::string& saved = m_SaveData ? m_SaveData->getName() : m_PetName;
    if (!saved.empty() && saved != kPetUnnamed)
        return saved;
    // An unnamed pet goes by its evolution stage's name, then its kind's.
    if (m_Tag->m_Evos && static_cast<uint32_t>(m_EvolutionStage) < m_Tag->m_Evos->length()) {
        // The unsigned cast in the check above turns a negative stage into a huge number, so the
        // index is in range here.
        const auto stage =
            m_Tag->m_Evos->items()[static_cast<size_t>(m_EvolutionStage)].as<vo::MonsterEvoVO>();
        if (stage && !stage->m_Name.empty())
            return stage->m_Name;
    }
    return m_Tag->name;
}

// Taking the setter as a member pointer lets the four saved flags share one null check.
void Pet::writeSavedFlag(void (io2::PetSaveData::*setter)(bool), bool value) {
    if (m_SaveData)
        ((*m_SaveData).*setter)(value);
}

// An unchanged value returns early and leaves the record untouched; the three setters below work
// the same way.
void Pet::setInBreeding(bool value) {
    if (value == m_InBreeding)
        return;
    m_InBreeding = value;
    writeSavedFlag(&io2::PetSaveData::setInBreeding, value);
}

void Pet::setInCryo(bool value) {
    if (value == m_InCryo)
        return;
    m_InCryo = value;
    writeSavedFlag(&io2::PetSaveData::setInCryo, value);
}

void Pet::setInFusion(bool value) {
    if (value == m_InFusion)
        return;
    m_InFusion = value;
    writeSavedFlag(&io2::PetSaveData::setInFusion, value);
}

void Pet::setInIncubation(bool value) {
    if (value == m_InIncubation)
        return;
    m_InIncubation = value;
    writeSavedFlag(&io2::PetSaveData::setInIncubation, value);
}

// Breeding, incubation and fusion in either role block the pet; m_InCryo is not consulted.
int32_t Pet::canBreed() const {
    const bool busy = m_InBreeding || m_InFusion || m_InFusionAsFeeder || m_InIncubation;
    return !busy && m_Tag->canBreed() ? 1 : 0;
}

// The talisman worn before is merely let go, not deleted as in removeTalisman. An index of -1 in
// the record means none.
void Pet::equipTalisman(const std::shared_ptr<game::tracked::TalismanDataVO>& talisman) {
    m_Talisman = talisman;
    if (m_SaveData)
        m_SaveData->setEquipedTalisman(talisman ? talisman->getIndex() : -1);
}

void Pet::removeTalisman() {
    if (!m_Talisman)
        return;
    // The member is emptied before the delete call, so the pet no longer wears the talisman while
    // it runs; the local pointer keeps the object alive until the end.
    const auto talisman = std::move(m_Talisman);
    m_Talisman = nullptr;
    managers::TalismanPlayer::current().deleteTalismanDataByData(talisman);
    if (m_SaveData)
        m_SaveData->setEquipedTalisman(-1);
}

int32_t Pet::calcSellValue() const {
    return m_Tag->calcSellValue();
}

int32_t Pet::calcPetValue() const {
    const int32_t rarityId = m_Tag->getRarityId();
    const double rarityMultiplier =
        rarityId >= 0 && static_cast<size_t>(rarityId) < kPetValueRarityMultipliers.size()
            ? kPetValueRarityMultipliers[static_cast<size_t>(rarityId)]
            : 1.0;
    // With stats adding up to 400, level 1, rarity id 2, a multiplier of 1 and a base of 0, the
    // scaled part is 400 * 0.25 * 1 * 1.25 = 125, and 25 for the level makes 150. The minimum of 1
    // applies to the scaled part, before the level and base amounts are added.
    const double sum = attack() + defense() + speed() + maxHealth();
    const double value = sum * 0.25 * std::pow(m_Level, 0.3) *
                         game::Macro::getVal("petValueMultiplier", 0, 0) * rarityMultiplier;
    return rt::num::toInt32(std::max(value, 1.0) + m_Level * 25 + game::Macro::getVal("petValueBase", 0, 0));
}

int32_t Pet::lunarProductionPerHour() const {
    return m_Tag->calcLunarProductionPerHourForLevel(m_Level);
}

void Pet::cleanup() {
    m_SaveData = nullptr;
}

// Compares the rarity order, not the raw rarity id: orders 5 and 3 give -1, which puts pet0 first.
// Damage is worked out only when the orders are equal.
int32_t Pet::petSortByRarityThenDps(const Pet& pet0, const Pet& pet1) {
    const int32_t order0 = managers::MonsterRarityManager::getRarityOrder(rt::Value(pet0.tag()->rarityId));
    const int32_t order1 = managers::MonsterRarityManager::getRarityOrder(rt::Value(pet1.tag()->rarityId));
    if (order0 != order1)
        return order0 > order1 ? -1 : 1;
    const double dps0 = managers::CombatManager::calculateDamagePerSecond(pet0.attack(), pet0.speed());
    const double dps1 = managers::CombatManager::calculateDamagePerSecond(pet1.attack(), pet1.speed());
    if (dps0 != dps1)
        return dps0 > dps1 ? -1 : 1;
    return 0;
}

} // namespace engine
