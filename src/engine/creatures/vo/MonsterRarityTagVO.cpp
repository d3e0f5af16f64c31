/*
 * Turns a rarity element into a record and does the arithmetic on it: levelling cost, breeding cap
 * and offspring weights. Parsing fills four tables whose keys are integers written in decimal, and
 * the calculations later scan or look up three of them. The offspring weights also depend on the
 * rarity manager, which supplies the ids to consider. The calculations are const and leave the
 * record as it was, so their order does not matter once the tables are filled.
 */
#include "engine/creatures/vo/MonsterRarityTagVO.h"

#include "engine/creatures/MonsterRarityManager.h"
#include "engine/creatures/vo/LunarPerLevelVO.h"
#include "engine/defs/vo/TimeLengthVO.h"
#include "engine/util/MathUtils.h"
#include "engine/util/Utils.h"
#include "rt/lang/Vector.h"

#include <pugixml.hpp>

#include <cmath>
#include <optional>
#include <string>

namespace managers::vo {

namespace {

// Gives a whole number; an entry that may carry a fraction, such as a growth factor of 1.25, has
// to go through rarityTagXmlNumber instead.
int32_t rarityTagXmlInt(const pugi::xml_node& node, std::string_view name, int32_t defaultVal) {
    return engine::Utils::parseXmlNode(node, name, rt::Value(defaultVal)).toInt32();
}

double rarityTagXmlNumber(const pugi::xml_node& node, std::string_view name, double defaultVal) {
    return engine::Utils::parseXmlNode(node, name, rt::Value(defaultVal)).toNumber();
}

// Fills `table` from the repeated child elements `element`: key -> value,
// skipping a key of -1.
void rarityTagXmlTable(const pugi::xml_node& node, const char* element, std::string_view keyName,
                       std::string_view valueName, rt::Object& table) {
    for (const pugi::xml_node child : node.children(element)) {
        const int32_t key = rarityTagXmlInt(child, keyName, -1);
        // A missing key reads as -1 and drops the entry, but a missing value is still stored, as
        // 0. The key is written with to_string, the same spelling that rarityTagWeight looks up.
        if (key != -1)
            table.set(std::to_string(key), rt::Value(rarityTagXmlInt(child, valueName, 0)));
    }
}

// The weight stored under the rarity id, if any.
std::optional<double> rarityTagWeight(const std::shared_ptr<rt::Object>& table, int32_t id) {
    const std::string key = std::to_string(id);
    // A null table and an absent key give the same empty result, so the caller adds nothing in
    // either case.
    if (!table || !table->hasOwnProperty(key))
        return std::nullopt;
    return table->get(key).toNumber();
}

} // namespace

// The four tables exist from construction on, because parseXmlMonsterRarity dereferences them
// without a check. The per-level production list starts out null.
MonsterRarityTagVO::MonsterRarityTagVO()
    : m_OffspringRarityWeightsAtMinLevel(rt::Object::create()),
      m_OffspringRarityWeightsAtMaxLevel(rt::Object::create()),
      m_RuneChanceFromPlayerLevel(rt::Object::create()), m_BreedingCapsByPlayerLevel(rt::Object::create()) {}

std::shared_ptr<MonsterRarityTagVO> MonsterRarityTagVO::parseXmlMonsterRarity(const pugi::xml_node& node) {
    if (!node)
        return nullptr;
    // A missing id also reads as 0, so 0 cannot be used as a real rarity id.
    const int32_t id = rarityTagXmlInt(node, "id", 0);
    if (id == 0)
        return nullptr;
    auto rarity = std::make_shared<MonsterRarityTagVO>();
    rarity->m_Id = id;
    rarity->m_Name = engine::Utils::parseXmlNode(node, "name", rt::Value("")).toString();
    rarity->m_SellPrice = rarityTagXmlInt(node, "sell_price", 0);
    rarity->m_RunePrice = rarityTagXmlInt(node, "rune_price", 0);
    rarity->m_MinTalismanCrystalSlots = rarityTagXmlInt(node, "min_talisman_crystal_slots", 0);
    // The default here is 3, while a record built without the parser holds 0. The production and
    // levelling numbers below also have defaults that differ from their member initialisers.
    rarity->m_MaxTalismanCrystalSlots = rarityTagXmlInt(node, "max_talisman_crystal_slots", 3);
    rarity->m_LunarProductionPerHourBase = rarityTagXmlInt(node, "lunar_production_per_hour_base", 100);
    rarity->m_LunarProductionPerHourAddlPerLevel =
        rarityTagXmlInt(node, "lunar_production_per_hour_addl_per_level", 10);
    rarity->m_HabitatLunarCapacity = rarityTagXmlInt(node, "habitat_lunar_capacity", 0);
    rarity->m_SpaceShipSlots = rarityTagXmlInt(node, "space_ship_slots", 0);
    rarity->m_LevelCostLunarBase = rarityTagXmlInt(node, "level_cost_lunar_base", 10);
    rarity->m_LevelCostLunarExpPerLevel = rarityTagXmlNumber(node, "level_cost_lunar_exp_per_level", 1.25);
    // A gate missing from the XML becomes 0, whereas the member initialiser is NaN.
    rarity->m_FirstGate = rarityTagXmlNumber(node, "first_evo_gate", 0);
    rarity->m_SecondGate = rarityTagXmlNumber(node, "second_evo_gate", 0);
    rarity->m_OnlyGate = rarityTagXmlNumber(node, "only_evo_gate", 0);
    rarity->m_BreedingTime = engine::vo::TimeLengthVO::parseXmlTimeLength(node, "breeding_time_length");
    rarity->m_IncubationTime = engine::vo::TimeLengthVO::parseXmlTimeLength(node, "incubation_time_length");

    for (const pugi::xml_node child : node.children("lunar_per_hour_array")) {
        auto step = std::make_shared<LunarPerLevelVO>();
        step->m_Level = rarityTagXmlInt(child, "level", 0);
        step->m_Lunar = rarityTagXmlInt(child, "per_hour_per_level", 0);
        // A missing level or amount reads as 0, so an incomplete step is dropped. Testing before
        // the list is created keeps the list null when no step is usable.
        if (step->m_Level == 0 || step->m_Lunar == 0)
            continue;
        if (!rarity->m_LunarProductionPerHourPerLevel)
            rarity->m_LunarProductionPerHourPerLevel = rt::VectorObject::create(LunarPerLevelVO::kAlias);
        // Steps stay in document order; they are neither sorted nor checked for repeated levels.
        rarity->m_LunarProductionPerHourPerLevel->push(rt::Value(step));
    }
    rarityTagXmlTable(node, "offspring_at_min_level", "rarity_id", "weight",
                      *rarity->m_OffspringRarityWeightsAtMinLevel);
    rarityTagXmlTable(node, "offspring_at_max_level", "rarity_id", "weight",
                      *rarity->m_OffspringRarityWeightsAtMaxLevel);
    rarityTagXmlTable(node, "rune_rarity_by_level", "player_level", "weight",
                      *rarity->m_RuneChanceFromPlayerLevel);
    rarityTagXmlTable(node, "breeding_cap", "player_level", "max_percent",
                      *rarity->m_BreedingCapsByPlayerLevel);
    return rarity;
}

int32_t MonsterRarityTagVO::calcLevelingCost(int32_t level) const {
    // With a base of 10 and a factor of 1.25, level 1 costs 10, level 2 costs 12 (from 12.5) and
    // level 3 costs 15 (from 15.625).
    return rt::num::toInt32(m_LevelCostLunarBase * std::pow(m_LevelCostLunarExpPerLevel, level - 1.0));
}

// Looks for the nearest table level on each side of the player's by scanning every member, so the
// order of the members does not matter. With 20 at level 10 and 40 at level 20, player level 5
// gives 0, level 15 gives 30 and level 25 gives 40.
double MonsterRarityTagVO::getBreedingCapAtPlayerLevel(int32_t playerLevel) const {
    std::optional<std::pair<int32_t, double>> lo;
    std::optional<std::pair<int32_t, double>> hi;
    if (m_BreedingCapsByPlayerLevel) {
        for (const auto& [key, value] : m_BreedingCapsByPlayerLevel->dynamicMembers()) {
            const int32_t level = rt::Value(key).toInt32();
            // This test and the next both accept equality, so an exact match becomes lo and hi at
            // once.
            if (level <= playerLevel && (!lo || level > lo->first))
                lo = std::make_pair(level, value.toNumber());
            if (level >= playerLevel && (!hi || level < hi->first))
                hi = std::make_pair(level, value.toNumber());
        }
    }
    if (!lo)
        return 0;
    // Equal bounds must leave here, as the division below would have a divisor of 0. The stored
    // value is returned as it is; only interpolated results are clamped.
    if (!hi || lo->first == hi->first)
        return lo->second;
    // The casts keep the fraction: level 12 between 10 and 20 gives 0.2, where integer division
    // would give 0.
    const double f =
        static_cast<double>(playerLevel - lo->first) / static_cast<double>(hi->first - lo->first);
    return engine::MathUtils::clamp((1 - f) * lo->second + f * hi->second, 0, 100);
}

// One positive entry at whatever level is enough, so true does not mean that a given player has
// reached it. An empty table gives false.
bool MonsterRarityTagVO::canBreed() const {
    if (!m_BreedingCapsByPlayerLevel)
        return false;
    for (const auto& entry : m_BreedingCapsByPlayerLevel->dynamicMembers()) {
        if (entry.second.toNumber() > 0)
            return true;
    }
    return false;
}

std::shared_ptr<rt::Object> MonsterRarityTagVO::getOffspringRarityWeightsAtLevel(int32_t level,
                                                                                 int32_t maxLevel) const {
    // Squaring keeps the weights near the low table for longer. At level 5 of 9 the ratio is 0.5
    // and t is 0.25, so weights of 80 and 20 blend to 60 + 5 = 65. The formula needs a maxLevel
    // above 1.
    const double ratio = (level - 1.0) / (maxLevel - 1.0);
    const double t = ratio * ratio;
    std::shared_ptr<rt::Object> weights;
    // Only ids the manager knows are considered; a table entry under another id has no effect. An
    // id present in just one table still gets that table's share.
    for (const int32_t id : MonsterRarityManager::getAllIds()) {
        double weight = 0;
        if (const auto low = rarityTagWeight(m_OffspringRarityWeightsAtMinLevel, id))
            weight += (1 - t) * *low;
        if (const auto high = rarityTagWeight(m_OffspringRarityWeightsAtMaxLevel, id))
            weight += t * *high;
        if (weight > 0) {
            // Created on the first positive weight, so callers get null rather than an empty
            // object and must check for it.
            if (!weights)
                weights = rt::Object::create();
            weights->set(std::to_string(id), rt::Value(weight));
        }
    }
    return weights;
}

// The quoted strings set the registered names, so renaming a member does not by itself rename its
// entry.
RT_DEFINE_CLASS(MonsterRarityTagVO, "com.vexmoor.managers.vo", rt::Object, [](auto& c) {
    c.field("m_Id", &MonsterRarityTagVO::m_Id);
    c.field("m_Name", &MonsterRarityTagVO::m_Name);
    c.field("m_SellPrice", &MonsterRarityTagVO::m_SellPrice);
    c.field("m_RunePrice", &MonsterRarityTagVO::m_RunePrice);
    c.field("m_LunarProductionPerHourBase", &MonsterRarityTagVO::m_LunarProductionPerHourBase);
    c.field("m_LunarProductionPerHourAddlPerLevel",
            &MonsterRarityTagVO::m_LunarProductionPerHourAddlPerLevel);
    c.field("m_LunarProductionPerHourPerLevel", &MonsterRarityTagVO::m_LunarProductionPerHourPerLevel);
    c.field("m_HabitatLunarCapacity", &MonsterRarityTagVO::m_HabitatLunarCapacity);
    c.field("m_MinTalismanCrystalSlots", &MonsterRarityTagVO::m_MinTalismanCrystalSlots);
    c.field("m_MaxTalismanCrystalSlots", &MonsterRarityTagVO::m_MaxTalismanCrystalSlots);
    c.field("m_SpaceShipSlots", &MonsterRarityTagVO::m_SpaceShipSlots);
    c.field("m_LevelCostLunarBase", &MonsterRarityTagVO::m_LevelCostLunarBase);
    c.field("m_LevelCostLunarExpPerLevel", &MonsterRarityTagVO::m_LevelCostLunarExpPerLevel);
    c.field("m_FirstGate", &MonsterRarityTagVO::m_FirstGate);
    c.field("m_SecondGate", &MonsterRarityTagVO::m_SecondGate);
    c.field("m_OnlyGate", &MonsterRarityTagVO::m_OnlyGate);
    c.field("m_BreedingTime", &MonsterRarityTagVO::m_BreedingTime);
    c.field("m_IncubationTime", &MonsterRarityTagVO::m_IncubationTime);
    c.field("m_OffspringRarityWeightsAtMinLevel", &MonsterRarityTagVO::m_OffspringRarityWeightsAtMinLevel);
    c.field("m_OffspringRarityWeightsAtMaxLevel", &MonsterRarityTagVO::m_OffspringRarityWeightsAtMaxLevel);
    c.field("m_RuneChanceFromPlayerLevel", &MonsterRarityTagVO::m_RuneChanceFromPlayerLevel);
    c.field("m_BreedingCapsByPlayerLevel", &MonsterRarityTagVO::m_BreedingCapsByPlayerLevel);
})

} // namespace managers::vo
