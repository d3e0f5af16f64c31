/*
 * Works out what two parents breed and turns the result into an egg and later a pet. Parent levels
 * and rarities give capped rarity weights, these fill a roll table, a second table holds the
 * elements still allowed, and one roll of each picks the monster that makeEgg writes into the egg.
 * hatchEgg later creates the pet and may give it another skin. The breed rules are held apart from
 * this path: init or parseXML fills them, and the rolls here do not read them.
 */
#include "managers/buildings/BreedingManager.h"

#include "engine/creatures/ElementManager.h"
#include "engine/creatures/MonsterManager.h"
#include "engine/creatures/MonsterRarityManager.h"
#include "engine/creatures/MonsterTag.h"
#include "engine/creatures/Pet.h"
#include "engine/creatures/vo/BreedRuleVO.h"
#include "engine/creatures/vo/MonsterOutcomeVO.h"
#include "engine/creatures/vo/MonsterRarityTagVO.h"
#include "engine/creatures/vo/SpawnInfoVO.h"
#include "engine/defs/Macro.h"
#include "engine/defs/vo/EggDataVO.h"
#include "engine/defs/vo/TimeLengthVO.h"
#include "engine/util/MathUtils.h"
#include "engine/util/Rand.h"
#include "engine/util/Utils.h"
#include "managers/buildings/BuildingManager.h"
#include "managers/buildings/EconomyServices.h"
#include "managers/session/GlobalDataManager.h"
#include "managers/session/InitManager.h"
#include "rt/app/Log.h"
#include "rt/lang/Error.h"
#include "rt/lang/Vector.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cmath>
#include <string>

namespace managers {

namespace {

constexpr std::string_view kBreedingManagerLog = "BreedingManager";
// Both the last level the search in getLowestPlayerLevelToBreedRarity tries and its answer when no
// level fits.
constexpr int32_t kBreedingManagerHighestPlayerLevel = 100;

struct BreedingManagerState {
    bool xmlInited = false;
    std::vector<std::shared_ptr<vo::BreedRuleVO>> rules;
};

// The function-local static is built on first use, so a call made during static initialisation of
// another unit still finds a constructed state.
BreedingManagerState& breedingManagerState() {
    static BreedingManagerState s_State;
    return s_State;
}

// Weights are stored as properties named by the decimal rarity id, so id 3 is read from "3". A
// missing object, a missing key, NaN or infinity counts as 0, because one such value would spread
// through the sums and the carry of getChildRarityWeights.
double breedingManagerWeight(const std::shared_ptr<rt::Object>& weights, int32_t id) {
    if (!weights)
        return 0;
    const std::string key = std::to_string(id);
    if (!weights->hasOwnProperty(key))
        return 0;
    const double value = weights->get(key).toNumber();
    return std::isfinite(value) ? value : 0;
}

bool breedingManagerHas(const std::shared_ptr<rt::Object>& weights, int32_t id) {
    return weights && weights->hasOwnProperty(std::to_string(id));
}

std::string breedingManagerNumber(double value) {
    return rt::Value(value).toString();
}

} // namespace

void BreedingManager::registerClassAliases() {
    // The rows live in the one alias table (RegisterClassAliases).
}

void BreedingManager::registerStep() {
    InitManager::registerFunction(kStepName, &BreedingManager::init, &BreedingManager::inited);
}

void BreedingManager::init() {
    auto& state = breedingManagerState();
    // Cleared first, so that absent data or data of another type leaves an empty list rather than
    // the previous rules.
    state.rules.clear();
    if (const auto rules = GlobalDataManager::getData(kDataKey).as<rt::VectorObject>()) {
        state.rules = rules->itemsAs<vo::BreedRuleVO>();
        // Readers of allBreedRules can then rely on non-null entries.
        std::erase(state.rules, nullptr);
    }
    // Set even when no rules were found: the flag tells that the step ran, not that there is data.
    state.xmlInited = true;
}

bool BreedingManager::inited() {
    return breedingManagerState().xmlInited;
}

void BreedingManager::reset() {
    breedingManagerState() = BreedingManagerState{};
}

// The reference is to the live list, whose contents init, parseXML and reset replace; copy it to
// keep a snapshot.
const std::vector<std::shared_ptr<vo::BreedRuleVO>>& BreedingManager::allBreedRules() {
    return breedingManagerState().rules;
}

void BreedingManager::parseXML(const pugi::xml_node& xml) {
    // An empty node leaves both the current rules and the stored data untouched.
    if (!xml)
        return;
    auto& rules = breedingManagerState().rules;
    rules.clear();
    auto stored = rt::VectorObject::create(vo::BreedRuleVO::kAlias);
    for (const pugi::xml_node node : xml.children("breed_rule")) {
        auto rule = std::make_shared<vo::BreedRuleVO>();
        rule->id = engine::Utils::parseXmlNode(node, "id", rt::Value("")).toInt32();
        if (rule->id == 0)
            continue;
        rule->parentOne = engine::Utils::parseXmlNode(node, "parent_one_id", rt::Value(-1)).toInt32();
        rule->parentTwo = engine::Utils::parseXmlNode(node, "parent_two_id", rt::Value(-1)).toInt32();
        const rt::Value override = engine::Utils::parseXmlNode(node, "override", rt::Value(false));
        // A string is judged by its text, so "false" or "0" gives false; a plain truth test would
        // take a non-empty string as true. The default false is not a string and goes through
        // toBoolean.
        rule->ruleOverride = override.isString() ? override.asString() == "true" || override.asString() == "1"
                                                 : override.toBoolean();
        const auto outcomes = rule->outcome.as<rt::VectorObject>();
        for (const pugi::xml_node child : node.children("outcome")) {
            auto outcome = std::make_shared<vo::MonsterOutcomeVO>();
            outcome->id = engine::Utils::parseXmlNode(child, "monster_id", rt::Value(-1)).toInt32();
            outcome->rarity = engine::Utils::parseXmlNode(child, "rarity", rt::Value(-1)).toInt32();
            // A missing monster_id reads as -1, and such an outcome is dropped while its rule
            // stays.
            if (outcome->id != -1)
                outcomes->push(rt::Value(outcome));
        }
        rules.push_back(rule);
        stored->push(rt::Value(rule));
    }
    // Stored under the key that init reads, so a later init rebuilds the list from these rules.
    GlobalDataManager::setData(kDataKey, rt::Value(stored));
}

BreedingManager::RarityPtr BreedingManager::getHighestBreedRarityAtPlayerLevel(int32_t playerLevel) {
    const auto count = static_cast<int32_t>(MonsterRarityManager::getAllIds().size());
    // Rarity indexes are counted from 1 here. The search runs from the top down and stops at the
    // first rarity with a cap above 0; null means the player level allows none.
    for (int32_t n = count; n >= 1; --n) {
        const auto rarity = MonsterRarityManager::getRarityByIndex(n);
        if (rarity && rarity->getBreedingCapAtPlayerLevel(playerLevel) > 0)
            return rarity;
    }
    return nullptr;
}

// Tries the levels upwards from 1: with a cap of 0 at levels 1 to 9 and 5 at level 10, the result
// is 10. A result of 100 is ambiguous, as it also stands for a null rarity or one that no level
// opens.
int32_t BreedingManager::getLowestPlayerLevelToBreedRarity(const RarityPtr& rarity) {
    for (int32_t level = 1; rarity && level <= kBreedingManagerHighestPlayerLevel; ++level) {
        if (rarity->getBreedingCapAtPlayerLevel(level) > 0)
            return level;
    }
    return kBreedingManagerHighestPlayerLevel;
}

// Finds the weights a parent contributes at its level, stepping to less rare rarities until one
// has some. Both the rarity reached and its weights go back to the caller, the weights through the
// reference; null weights mean that the parent adds nothing.
BreedingManager::RarityPtr BreedingManager::steppedRarity(RarityPtr rarity, int32_t level,
                                                          std::shared_ptr<rt::Object>& weights) {
    weights = rarity ? rarity->getOffspringRarityWeightsAtLevel(level, kMaxCreatureLevel) : nullptr;
    // Down the chain of less rare rarities; the least rare ends it, with no
    // weights when it has none either.
    while (rarity && !weights && MonsterRarityManager::getRarityOrder(rt::Value(rarity)) > 0) {
        rarity = MonsterRarityManager::getRarity(rt::Value(MonsterRarityManager::getLessRareId(rarity->m_Id)));
        weights = rarity ? rarity->getOffspringRarityWeightsAtLevel(level, kMaxCreatureLevel) : nullptr;
    }
    return rarity;
}

BreedingManager::Weights BreedingManager::getChildRarityWeights(const TagPtr& parentOne, const TagPtr& parentTwo,
                                                                int32_t levelOne, int32_t levelTwo,
                                                                int32_t playerLevel) {
    // The results follow this id order, whereas the capping below walks by rarity order.
    const std::vector<int32_t> ids = MonsterRarityManager::getAllIds();
    std::shared_ptr<rt::Object> w1;
    std::shared_ptr<rt::Object> w2;
    const auto r1 = steppedRarity(parentOne ? parentOne->rarity() : nullptr, levelOne, w1);
    const auto r2 = steppedRarity(parentTwo ? parentTwo->rarity() : nullptr, levelTwo, w2);
    // The rarities compared are those reached after stepping down, which can be less rare than the
    // parents' own.
    const int32_t c = r1 && r2 ? MonsterRarityManager::rarityCompare(rt::Value(r1), rt::Value(r2)) : 0;
    // Between equal rarities the higher level is the stronger parent; with equal levels too,
    // parent two takes the strong share.
    const bool oneStronger = c > 0 || (c == 0 && levelOne > levelTwo);
    const auto& strong = oneStronger ? w1 : w2;
    const auto& weak = oneStronger ? w2 : w1;
    const double share = game::Macro::getVal("breedingStrongBeastWeight", 0, 0);

    Weights weights;
    weights.reserve(ids.size());
    for (int32_t id : ids) {
        // With a share of 0.7, a strong weight of 40 and a weak weight of 10 give 0.7 * 40 + 0.3 *
        // 10 = 31. An id that neither parent has keeps an entry of 0, which at() below needs in
        // order to find it.
        double weight = 0;
        if (breedingManagerHas(strong, id))
            weight += share * breedingManagerWeight(strong, id);
        if (breedingManagerHas(weak, id))
            weight += (1 - share) * breedingManagerWeight(weak, id);
        weights.emplace_back(id, weight);
    }
    // Precondition: the id is in ids. The result of the search is dereferenced unchecked, which is
    // why the loop below tests membership first.
    const auto at = [&](int32_t id) -> double& {
        return std::find_if(weights.begin(), weights.end(), [&](const auto& entry) { return entry.first == id; })
            ->second;
    };
    double carry = 0;
    // Runs from the rarest to the least rare, so that what a cap cuts off falls to the next less
    // rare rarity. A weight of 10 under a cap of 4 keeps 4 and carries 6; a following weight of 50
    // becomes 56 before its own cap applies. Upward order would push the excess towards rarer
    // children.
    for (auto order = static_cast<int32_t>(ids.size()) - 1; order >= 0; --order) {
        const auto rarity = MonsterRarityManager::getRarityByOrder(order);
        if (!rarity || std::find(ids.begin(), ids.end(), rarity->m_Id) == ids.end())
            continue;
        double& slot = at(rarity->m_Id);
        const double w = slot + carry;
        const double capped = engine::MathUtils::minf(rarity->getBreedingCapAtPlayerLevel(playerLevel), w);
        slot = capped;
        carry = w - capped;
    }
    // What is still carried after the least rare rarity fits nowhere and is missing from the
    // returned weights. Less than 1 is not logged.
    if (!ids.empty() && carry >= 1)
        rt::Log::info(kBreedingManagerLog, "BreedingManager left with overflow of " + breedingManagerNumber(carry) +
                                               " when capping breeding by player level " +
                                               std::to_string(playerLevel));
    return weights;
}

utils::RollTable BreedingManager::getChildRarityRollTableByTag(const TagPtr& parentOne, const TagPtr& parentTwo,
                                                               int32_t levelOne, int32_t levelTwo,
                                                               int32_t playerLevel) {
    const Weights weights = getChildRarityWeights(parentOne, parentTwo, levelOne, levelTwo, playerLevel);
    utils::RollTable table;
    double total = 0;
    for (const auto& [id, weight] : weights) {
        // Rarities without weight stay out of the table and so cannot be rolled.
        if (weight > 0) {
            table.addElem(id, 0.0, weight);
            total += weight;
        }
    }
    table.buildTable();
    // The weights are percentages meant to add up to 100. A total of 99.5 passes silently and 98
    // is logged; the table is returned either way.
    if (std::abs(100 - total) >= 1)
        rt::Log::info(kBreedingManagerLog, "BreedingManager total weights amounted to " + breedingManagerNumber(total));
    return table;
}

utils::RollTable BreedingManager::getChildRarityRollTableBySpawnInfo(const SpawnPtr& parentOne,
                                                                     const SpawnPtr& parentTwo, int32_t playerLevel) {
    const auto one = parentOne ? MonsterManager::getTagByID(parentOne->m_MonsterId) : nullptr;
    const auto two = parentTwo ? MonsterManager::getTagByID(parentTwo->m_MonsterId) : nullptr;
    // The level used is the spawn record's m_MaxLevel. A missing parent counts as level 1 with no
    // tag, and so brings no weights.
    return getChildRarityRollTableByTag(one, two, parentOne ? parentOne->m_MaxLevel : 1,
                                        parentTwo ? parentTwo->m_MaxLevel : 1, playerLevel);
}

utils::RollTable BreedingManager::getChildElementRollTable(const TagPtr& parentOne, const TagPtr& parentTwo) {
    const std::vector<int32_t> ids = ElementManager::getAllIds(false);
    std::vector<bool> allowed(ids.size(), true);
    for (const auto& parent : {parentOne, parentTwo}) {
        if (!parent)
            continue;
        const int32_t element = parent->getElementId();
        for (size_t i = 0; i < ids.size(); ++i) {
            // Removes a parent's own element and the elements for which isStrongAttack holds with
            // the candidate first and the parent's element second; swapping the arguments would
            // ask the opposite question. With ids 1 to 5, parents of 2 and 4, and 1 strong against
            // 2 and 3 against 4, only 5 remains.
            if (ids[i] == element || ElementManager::isStrongAttack(ids[i], element))
                allowed[i] = false;
        }
    }
    utils::RollTable table;
    for (size_t i = 0; i < ids.size(); ++i) {
        // The elements left all get the same arguments, so none is favoured.
        if (allowed[i])
            table.addElem(ids[i], 1.0, 0.0);
    }
    table.buildTable();
    return table;
}

std::vector<BreedingManager::TagPtr> BreedingManager::getMonstersInRollTables(const utils::RollTable& rarityTable,
                                                                              const utils::RollTable& elementTable) {
    std::vector<TagPtr> result;
    for (const auto& tag : MonsterManager::tags()) {
        // One match is enough to leave a monster out: it is listed only if both its rarity and its
        // element have no chance.
        if (!tag || rarityTable.hasIndexChance(tag->getRarityId()) || elementTable.hasIndexChance(tag->getElementId()))
            continue;
        result.push_back(tag);
    }
    return result;
}

double BreedingManager::getBreedingTimeSeconds(const TagPtr& parentOne, const TagPtr& parentTwo,
                                               const std::shared_ptr<engine::Tile>& tile) {
    const auto seconds = [](const TagPtr& tag) {
        const auto rarity = tag ? tag->rarity() : nullptr;
        return rarity && rarity->m_BreedingTime ? rarity->m_BreedingTime->getTotalSeconds() : 0.0;
    };
    // The mean of both parents' times: 3600 and 7200 seconds give 5400. A parent without a tag,
    // rarity or breeding time counts as 0, so a single parent of 3600 gives 1800.
    double time = (seconds(parentOne) + seconds(parentTwo)) * 0.5;
    if (tile)
        time *= BuildingManager::getPerkMultiplier(tile, BuildingManager::kBuildingPerkSpeedUpTime);
    return time;
}

BreedingManager::TagPtr BreedingManager::getMonsterFromParents(const SpawnPtr& parentOne, const SpawnPtr& parentTwo,
                                                               int32_t playerLevel, const std::vector<int32_t>*) {
    const int32_t rarity = getChildRarityRollTableBySpawnInfo(parentOne, parentTwo, playerLevel).roll();
    const auto one = parentOne ? MonsterManager::getTagByID(parentOne->m_MonsterId) : nullptr;
    const auto two = parentTwo ? MonsterManager::getTagByID(parentTwo->m_MonsterId) : nullptr;
    const int32_t element = getChildElementRollTable(one, two).roll();
    // The two rolls fix rarity and element independently; this call then picks a monster for the
    // pair, drawing from the default generator.
    return MonsterManager::rollBreedingMonsterWithRarityAndElement(
        rarity, element, -1, nullptr, [] { return engine::Rand::getDefault().random(); });
}

vo::EggDataVO& BreedingManager::makeEgg(vo::EggDataVO& egg, const SpawnPtr& parentOne, const SpawnPtr& parentTwo,
                                        const std::vector<int32_t>* variants) {
    const auto player = EconomyServices::get().mainPlayer();
    // Without a player the caps of level 1 apply.
    const int32_t level = player ? player->level() : 1;
    const auto child = getMonsterFromParents(parentOne, parentTwo, level, variants);
    // Both checks come before the first write to egg, which is what keeps it unchanged when either
    // throws.
    if (!child)
        throw rt::Error("BreedingManager: no child for these parents");
    const int32_t lootId = EconomyServices::get().getBreedEggLootId(child->id);
    if (lootId < 0)
        throw rt::Error("BreedingManager: monster " + std::to_string(child->id) + " has no egg item");
    egg.setMonsterId(child->id);
    egg.setLootId(lootId);
    return egg;
}

std::shared_ptr<engine::Pet> BreedingManager::hatchEgg(const vo::EggDataVO& egg) {
    const auto player = EconomyServices::get().mainPlayer();
    if (!player)
        return nullptr;
    auto pet = player->newPetById(egg.getMonsterId(), 1, "egg");
    // Without a tag there is no skin list, so the pet goes back with the skin it was created with.
    if (!pet || !pet->tag())
        return pet;
    const auto& skins = pet->tag()->m_Skins;
    const size_t count = skins ? skins->items().size() : 0;
    // A single skin leaves nothing to draw, and count - 1 below needs at least two.
    if (count > 1) {
        const double rarity = game::Macro::getVal("petSkinRarity", 0, 0);
        // The zero test guards the division and turns the draw off. A variant chance of 1 with a
        // rarity of 4 gives 0.25, which beats about one uniform draw in four.
        if (rarity != 0 && egg.getVariantChance() / rarity > engine::MathUtils::random()) {
            const double r = engine::MathUtils::random();
            // Entry 0 is left out, so the draw covers 1 to count - 1. With 4 skins and r = 0.5, 1
            // + 0.5 * 3 = 2.5 is cut to 2. The clamp matters at r = 1, where the result would be
            // 4, one past the end.
            auto index = static_cast<size_t>(1 + r * static_cast<double>(count - 1));
            index = std::clamp<size_t>(index, 1, count - 1);
            pet->setSkinId(skins->items()[index]);
        }
    }
    return pet;
}

} // namespace managers
