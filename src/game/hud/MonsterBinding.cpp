/*
 * Wraps each creature in one shared runtime value that the HUD's binding paths can read. of()
 * looks the creature up in a weak table and makes a value only when no live one exists, while
 * monster() and pet() go the other way and unwrap it. The class description ties the names used in
 * paths to reader methods, which forward to the creature on every read and cache nothing. Readers
 * that need a pet test the pointer found at construction and fall back to a fixed result.
 */
#include "game/hud/MonsterBinding.h"

#include "engine/creatures/Monster.h"
#include "engine/creatures/MonsterTag.h"
#include "engine/creatures/Pet.h"
#include "engine/creatures/vo/MonsterEvoVO.h"

#include <algorithm>
#include <unordered_map>

namespace game::hud {

namespace {

// The live value of each creature. Entries of released values are swept
// when the table has doubled since the last sweep, so a long session's
// creatures cost no more than twice those still shown.
struct MonsterBindingValues {
    // Keyed by address only. A live value owns its creature, so that address cannot be reused
    // while its entry is unexpired.
    std::unordered_map<const engine::Monster*, std::weak_ptr<MonsterBinding>> values;
    std::size_t sweepAt = 64;
};

MonsterBindingValues& monsterBindingValues() {
    static MonsterBindingValues table;
    return table;
}

// The next limit is twice the survivors, but at least 64: 50 survivors give 100, 10 give 64. Since
// make_shared usually puts object and count in one block, erasing an expired entry is also what
// frees that memory.
void monsterBindingSweep(MonsterBindingValues& table) {
    std::erase_if(table.values, [](const auto& entry) { return entry.second.expired(); });
    table.sweepAt = std::max<std::size_t>(64, table.values.size() * 2);
}

} // namespace

// The quoted names are what paths resolve, so "pet$level" ends in level(). A method can be renamed
// freely, a quoted name only together with the art. Several names may share one reader, as "tag"
// and "mobyTag" do.
RT_DEFINE_CLASS(MonsterBinding, "com.vexmoor.game.hud", rt::Object, [](rt::ClassBuilder<MonsterBinding>& c) {
    c.reader("petName", &MonsterBinding::petName)
        .reader("level", &MonsterBinding::level)
        .reader("getRarityName", &MonsterBinding::getRarityName)
        .reader("tag", &MonsterBinding::tag)
        .reader("dps", &MonsterBinding::dps)
        .reader("getElementId", &MonsterBinding::getElementId)
        .reader("getIndex", &MonsterBinding::getIndex)
        .reader("lunarProductionPerHour", &MonsterBinding::lunarProductionPerHour)
        .reader("lunarProductionBoostPerHour", &MonsterBinding::lunarProductionBoostPerHour)
        .reader("evolution", &MonsterBinding::evolution)
        .reader("echelon", &MonsterBinding::echelon)
        // The pet card's stats, name line, description, training bar and button prices.
        .reader("attack", &MonsterBinding::attack)
        .reader("defense", &MonsterBinding::defense)
        .reader("speed", &MonsterBinding::speed)
        .reader("maxHealth", &MonsterBinding::maxHealth)
        .reader("petNameAndLevel", &MonsterBinding::petNameAndLevel)
        .reader("mobyTag", &MonsterBinding::tag)
        .reader("kTrainingXpPerLevel", &MonsterBinding::trainingXpPerLevel)
        .reader("calcTrainingCost", &MonsterBinding::calcTrainingCost)
        .reader("calcEvolutionCost", &MonsterBinding::calcEvolutionCost)
        .reader("calcSellValue", &MonsterBinding::calcSellValue)
        // The crystallizer's selected pet and the enhancement result's power.
        .reader("name", &MonsterBinding::petName)
        .reader("power", &MonsterBinding::dps);
})

MonsterBinding::MonsterBinding(std::shared_ptr<engine::Monster> monster)
    : m_Monster(std::move(monster)), m_Pet(dynamic_cast<const engine::Pet*>(m_Monster.get())) {}

MonsterBinding::~MonsterBinding() = default;

rt::Value MonsterBinding::of(const std::shared_ptr<engine::Monster>& monster) {
    if (!monster)
        return rt::Value::null();
    auto& table = monsterBindingValues();
    // The sweep must come before the entry is looked up: a new entry starts as an empty weak
    // pointer, which counts as expired, so a later sweep would erase it and leave the reference
    // dangling.
    if (table.values.size() >= table.sweepAt)
        monsterBindingSweep(table);
    // A released value's entry (perhaps of a dead creature at the same address) is replaced.
    std::weak_ptr<MonsterBinding>& entry = table.values[monster.get()];
    if (auto live = entry.lock())
        return rt::Value(std::static_pointer_cast<rt::Object>(live));
    auto made = std::make_shared<MonsterBinding>(monster);
    entry = made;
    return rt::Value(std::static_pointer_cast<rt::Object>(made));
}

std::shared_ptr<engine::Monster> MonsterBinding::monster(const rt::Value& value) {
    const auto binding = value.as<MonsterBinding>();
    return binding ? binding->m_Monster : nullptr;
}

// The cast needs no check of its own, because m_Pet is set only when the constructor's
// dynamic_cast succeeded. The result shares ownership with the value's creature.
std::shared_ptr<engine::Pet> MonsterBinding::pet(const rt::Value& value) {
    const auto binding = value.as<MonsterBinding>();
    return binding && binding->m_Pet ? std::static_pointer_cast<engine::Pet>(binding->m_Monster) : nullptr;
}

// Counts without sweeping, so the table itself may hold more entries than this returns.
std::size_t MonsterBinding::liveCount() {
    std::size_t count = 0;
    for (const auto& [creature, value] : monsterBindingValues().values)
        count += value.expired() ? 0 : 1;
    return count;
}

std::string MonsterBinding::petName() const {
    if (m_Pet)
        return m_Pet->petName();
    // A stage without a name is treated like no stage, and the species' name is used.
    if (const auto stage = m_Monster->getEvolution(-1); stage && !stage->m_Name.empty())
        return stage->m_Name;
    return m_Monster->tag()->name;
}

int32_t MonsterBinding::level() const {
    return m_Monster->level();
}

std::string MonsterBinding::getRarityName() const {
    return m_Monster->getRarityName();
}

rt::Value MonsterBinding::tag() const {
    const auto& species = m_Monster->tag();
    return species ? rt::Value(species) : rt::Value::null();
}

double MonsterBinding::dps() const {
    return m_Monster->dps();
}

int32_t MonsterBinding::getElementId() const {
    return m_Monster->getElementId();
}

int32_t MonsterBinding::getIndex() const {
    return m_Pet ? m_Pet->getIndex() : engine::Pet::kNoIndex;
}

int32_t MonsterBinding::lunarProductionPerHour() const {
    return m_Pet ? m_Pet->lunarProductionPerHour() : 0;
}

int32_t MonsterBinding::lunarProductionBoostPerHour() const {
    return m_Pet ? m_Pet->lunarProductionBoostPerHour() : 0;
}

int32_t MonsterBinding::evolution() const {
    return m_Monster->getEvolutionStage();
}

int32_t MonsterBinding::echelon() const {
    return m_Monster->getEchelon();
}

double MonsterBinding::attack() const {
    return m_Monster->attack();
}

double MonsterBinding::defense() const {
    return m_Monster->defense();
}

double MonsterBinding::speed() const {
    return m_Monster->speed();
}

double MonsterBinding::maxHealth() const {
    return m_Monster->maxHealth();
}

std::string MonsterBinding::petNameAndLevel() const {
    return m_Monster->petNameAndLevel();
}

// One constant for every creature, so unlike the prices below it has no fallback for creatures
// that are not pets.
int32_t MonsterBinding::trainingXpPerLevel() const {
    return engine::Pet::kTrainingXpPerLevel;
}

int32_t MonsterBinding::calcTrainingCost() const {
    return m_Pet ? m_Pet->calcTrainingCost() : 0;
}

int32_t MonsterBinding::calcEvolutionCost() const {
    return m_Pet ? m_Pet->calcEvolutionCost() : 0;
}

int32_t MonsterBinding::calcSellValue() const {
    return m_Pet ? m_Pet->calcSellValue() : 0;
}

} // namespace game::hud
