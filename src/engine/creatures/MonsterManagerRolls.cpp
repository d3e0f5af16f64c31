// The monster catalogue's own rules beyond the lookups: group skills, power
// and experience, the queries and rolls by rarity and element, and the
// resolution of spawn entries into enemy line-ups.

#include "engine/creatures/MonsterManager.h"

#include "engine/creatures/CombatManager.h"
#include "engine/creatures/CreaturePlayer.h"
#include "engine/creatures/ElementManager.h"
#include "engine/creatures/Monster.h"
#include "engine/creatures/MonsterRarityManager.h"
#include "engine/creatures/MonsterTag.h"
#include "engine/creatures/Pet.h"
#include "engine/creatures/vo/MonsterRarityTagVO.h"
#include "engine/creatures/vo/MonsterSkillVO.h"
#include "engine/creatures/vo/PreviousPetStatsVO.h"
#include "engine/creatures/vo/SpawnAverageValuesVO.h"
#include "engine/creatures/vo/SpawnInfoDynamicElementVO.h"
#include "engine/creatures/vo/SpawnInfoVO.h"
#include "engine/defs/Macro.h"
#include "engine/util/MathUtils.h"
#include "engine/util/Rand.h"
#include "rt/app/Log.h"
#include "rt/lang/Array.h"
#include "rt/lang/Error.h"
#include "rt/lang/Num.h"
#include "rt/lang/Object.h"
#include "rt/lang/Vector.h"
#include "utils/RollTable.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <map>
#include <string>

namespace managers {

namespace {

// A group holding itself (directly or through others) would expand forever.
constexpr int32_t kMonsterRollsMaxGroupExpansions = 1000;

std::string monsterRollsNoCandidates(int32_t rarityTypeId) {
    return "No monsters with rarityTypeId " + std::to_string(rarityTypeId);
}

// Extends the rarity-only text, so rarity 3 and element 2 read "No monsters with rarityTypeId 3
// and elementId 2". A wildcard of -1 is printed as -1.
std::string monsterRollsNoCandidates(int32_t rarityTypeId, int32_t elementId) {
    return monsterRollsNoCandidates(rarityTypeId) + " and elementId " + std::to_string(elementId);
}

// The items of a typed vector or an Array; null for anything else.
const std::vector<rt::Value>* monsterRollsRuleItems(const rt::Value& rules) {
    // The returned pointer aims into the object held by the rules value, so it stays valid only
    // while that value keeps the object alive and its items unchanged.
    if (const auto vector = rules.as<rt::VectorObject>())
        return &vector->items();
    if (const auto array = rules.as<rt::Array>())
        return &array->items();
    return nullptr;
}

// Throws for a null pet as well as for a pet without a tag, so callers may dereference the result
// unchecked.
std::shared_ptr<engine::MonsterTag> monsterRollsPetTag(const CreaturePlayer::PetPtr& pet) {
    if (!pet || !pet->tag())
        throw rt::TypeError("MonsterManager: a party pet without a definition");
    return pet->tag();
}

// An empty source is a valid argument and means the general random function.
double monsterRollsDraw(const MonsterManager::RandomSource& source) {
    return source ? source() : engine::MathUtils::random();
}

} // namespace

// ---- skills -----------------------------------------------------------------

std::optional<MonsterManager::SkillList>
MonsterManager::idsToSkills(const std::shared_ptr<rt::Vector<int32_t>>& ids) {
    if (!ids)
        return std::nullopt;
    // The list comes into being with the first id that resolves. Null ids, an empty vector and ids
    // that are all unknown therefore give nullopt, and a returned list holds at least one non-null
    // skill.
    std::optional<SkillList> skills;
    for (int32_t id : ids->items()) {
        if (auto skill = getSkill(id)) {
            if (!skills)
                skills.emplace();
            skills->push_back(std::move(skill));
        }
    }
    return skills;
}

std::optional<MonsterManager::SkillList>
MonsterManager::getSkillsFromSkill(const engine::vo::MonsterSkillVO& skill) {
    // The group flag decides, not the id list: a skill without the flag yields nothing even if it
    // carries member ids.
    if (!skill.m_Group)
        return std::nullopt;
    return idsToSkills(skill.m_GroupSkills);
}

// Expands groups in place. The index moves on only past null entries and plain skills; after a
// group is removed, the same index is looked at again. With G holding X and Y, the list A, G, B
// becomes A, B, then A, X, B, then A, Y, X, B, and Y is the next entry examined.
void MonsterManager::flattenSkills(SkillList& list) {
    int32_t expansions = 0;
    size_t index = 0;
    while (index < list.size()) {
        // A copy of the pointer, not a reference: the erase below removes the list's own entry,
        // while the skill is still needed for its id and members.
        const SkillPtr skill = list[index];
        if (!skill || !skill->m_Group) {
            ++index;
            continue;
        }
        list.erase(list.begin() + static_cast<std::ptrdiff_t>(index));
        // The count runs over the whole call, not per group. The group is already out of the list
        // here, so continuing without moving the index still makes progress, and once the limit is
        // passed each further group is dropped the same way.
        if (++expansions > kMonsterRollsMaxGroupExpansions) {
            rt::Log::error(kCatalogueName, "skill group " + std::to_string(skill->m_Id) +
                                               " expands without end; it is dropped");
            continue;
        }
        // Each member goes in at the group's place, so the members end up reversed;
        // the first of them is examined next, so nested groups expand too.
        if (const auto members = getSkillsFromSkill(*skill)) {
            for (const SkillPtr& member : *members)
                list.insert(list.begin() + static_cast<std::ptrdiff_t>(index), member);
        }
    }
}

// ---- monsters, power and experience ----------------------------------------

MonsterManager::MonsterPtr MonsterManager::createMonster(int32_t monsterId, int32_t level) {
    auto tag = getTagById(monsterId);
    // An unknown id gives null instead of an exception, so callers must test the result.
    if (!tag)
        return nullptr;
    return std::make_shared<engine::Monster>(std::move(tag), level, rt::Value(rt::Object::create()));
}

double MonsterManager::calculateMonsterPowerFromMonster(const engine::Monster& monster) {
    // The argument order is attack, speed, defense, maximum health; speed comes before defense,
    // unlike in the stat difference below.
    return CombatManager::userFriendlyPower(monster.attack(), monster.speed(), monster.defense(),
                                            monster.maxHealth());
}

double MonsterManager::calculatePartyPower(const MonsterList& party) {
    // Null members add to neither the count nor the sum, so line-ups with empty positions can be
    // passed as they are. Powers 10 and 20 plus one null give 2 * 30 = 60, and an empty party
    // gives 0.
    double count = 0;
    double sum = 0;
    for (const MonsterPtr& monster : party) {
        if (!monster)
            continue;
        ++count;
        sum += calculateMonsterPowerFromMonster(*monster);
    }
    // The count times the sum, not the mean.
    return count * sum;
}

double MonsterManager::monsterPowerToExperience(double power) {
    // Factor and exponent are two entries of the same macro, told apart by the last index. The
    // factor is applied before the power is raised: with factor 2 and exponent 1.5, a power of 8
    // gives 16 to the 1.5, which is 64.
    const double factor = game::Macro::getVal("xpFromMonsterPower", 0, 0);
    const double exponent = game::Macro::getVal("xpFromMonsterPower", 0, 1);
    return std::pow(power * factor, exponent);
}

double MonsterManager::getExperienceFromMonster(const engine::Monster& monster) {
    return monsterPowerToExperience(calculateMonsterPowerFromMonster(monster));
}

double MonsterManager::getExperienceFromMonsters(const MonsterList& monsters) {
    // The curve is applied once to the party's combined power, so the result is generally not the
    // sum of the monsters' single experience values.
    return monsterPowerToExperience(calculatePartyPower(monsters));
}

game::vo::PreviousPetStatsVO MonsterManager::describeDifferenceInStats(const engine::Monster& firstMonster,
                                                                       const engine::Monster& secondMonster) {
    // Differences are signed, first minus second: attack 12 against 15 gives -3. Swapping the
    // arguments flips the signs.
    game::vo::PreviousPetStatsVO difference;
    difference.m_Attack = firstMonster.attack() - secondMonster.attack();
    difference.m_Defense = firstMonster.defense() - secondMonster.defense();
    difference.m_Speed = firstMonster.speed() - secondMonster.speed();
    difference.m_Health = firstMonster.maxHealth() - secondMonster.maxHealth();
    return difference;
}

// ---- queries ----------------------------------------------------------------

std::optional<MonsterManager::TagList>
MonsterManager::getMonstersWithRarityAndElement(int32_t rarityTypeId, int32_t elementId, int32_t excludeId) {
    TagList found;
    for (const RecordPtr& tag : tags()) {
        if (!tag)
            continue;
        // Each filter is switched off by -1 independently of the others. With rarity -1, element 2
        // and exclusion 7, each tag of element 2 passes except the one whose id is 7.
        if ((rarityTypeId == -1 || tag->getRarityId() == rarityTypeId) &&
            (elementId == -1 || tag->getElementId() == elementId) &&
            (excludeId == -1 || tag->id != excludeId))
            found.push_back(tag);
    }
    // No match is reported as nullopt, so a list that is present is never empty and holds no null
    // tags; the rolls below rely on both.
    if (found.empty())
        return std::nullopt;
    return found;
}

// Unlike the combined query, -1 is no wildcard here but is compared like any other id, and no
// match gives an empty list instead of nullopt.
MonsterManager::TagList MonsterManager::getMonstersWithRarity(int32_t rarityTypeId) {
    TagList found;
    for (const RecordPtr& tag : tags()) {
        if (tag && tag->getRarityId() == rarityTypeId)
            found.push_back(tag);
    }
    return found;
}

std::optional<MonsterManager::TagList> MonsterManager::getMonstersWithElement(int32_t elementId) {
    return getMonstersWithRarityAndElement(-1, elementId);
}

bool MonsterManager::isBreedable(const engine::MonsterTag& monster) {
    return monster.getBreedingScarcity() != kBreedingScarcityInfinite;
}

// ---- rolls ------------------------------------------------------------------

MonsterManager::RecordPtr MonsterManager::rollMonsterWithRarity(int32_t rarityTypeId,
                                                                const RandomSource& source) {
    const TagList candidates = getMonstersWithRarity(rarityTypeId);
    if (candidates.empty())
        throw rt::Error(monsterRollsNoCandidates(rarityTypeId));
    // Five candidates and a draw of 0.62 give floor(3.1), index 3. The clamp covers a draw of
    // exactly 1, which would land one past the end; draws must not be negative. The empty case has
    // to be thrown out first, since size() - 1 would wrap around.
    const auto index = static_cast<size_t>(std::floor(monsterRollsDraw(source) * candidates.size()));
    return candidates[std::min(index, candidates.size() - 1)];
}

// Picks by weight among the breedable candidates. The draw comes from the source argument; passing
// a generator as rand does not by itself make the pick repeatable, so callers wanting that must
// wrap the generator in the source too.
MonsterManager::RecordPtr
MonsterManager::rollBreedingMonsterWithRarityAndElement(int32_t rarityTypeId, int32_t elementId,
                                                        int32_t excludeId, engine::Rand* rand,
                                                        const RandomSource& source) {
    // The default generator comes into being here as it always has; it is not drawn from.
    if (!rand)
        engine::Rand::getDefault();
    const auto candidates = getMonstersWithRarityAndElement(rarityTypeId, elementId, excludeId);
    if (!candidates)
        throw rt::Error(monsterRollsNoCandidates(rarityTypeId, elementId));
    // Filtering is a second step, which lets the error tell apart a rarity and element with no
    // monsters from one whose monsters all have infinite scarcity.
    TagList breedable;
    for (const RecordPtr& candidate : *candidates) {
        if (isBreedable(*candidate))
            breedable.push_back(candidate);
    }
    if (breedable.empty())
        throw rt::Error(monsterRollsNoCandidates(rarityTypeId, elementId) + " which are breedable");
    // Breeding scarcities act as the rarities of the table's entries.
    utils::RollTable table;
    // The table stores positions in the breedable list rather than monster ids, so the rolled
    // value can index that list directly.
    for (size_t position = 0; position < breedable.size(); ++position)
        table.addElem(static_cast<int32_t>(position), breedable[position]->getBreedingScarcity(), 0);
    const int32_t picked = table.roll(rt::Value::null(), source);
    // A result outside the list falls back to the first breedable candidate, which exists because
    // the empty list has already thrown.
    if (picked < 0 || static_cast<size_t>(picked) >= breedable.size())
        return breedable.front();
    return breedable[static_cast<size_t>(picked)];
}

MonsterManager::RecordPtr MonsterManager::rollBattleMonsterWithRarityAndElement(int32_t rarityTypeId,
                                                                                int32_t elementId,
                                                                                int32_t excludeId,
                                                                                engine::Rand* rand) {
    // This roll takes one draw straight from the generator and gives every candidate the same
    // weight. Scarcity plays no part, so monsters that cannot be bred can turn up here.
    engine::Rand& source = rand ? *rand : engine::Rand::getDefault();
    const auto candidates = getMonstersWithRarityAndElement(rarityTypeId, elementId, excludeId);
    if (!candidates)
        throw rt::Error(monsterRollsNoCandidates(rarityTypeId, elementId));
    const auto index = static_cast<size_t>(std::floor(source.random() * candidates->size()));
    return (*candidates)[std::min(index, candidates->size() - 1)];
}

// ---- spawns -----------------------------------------------------------------

MonsterManager::RecordPtr
MonsterManager::getMonsterTagFromSpawnInfo(const vo::SpawnInfoVO& spawnInfoVO, const CreaturePlayer* player,
                                           int32_t playerOffset, vo::SpawnAverageValuesVO* spawnAverageValues,
                                           engine::Rand* rand) {
    // A specific entry returns before any draw is made, needs no player and is not subject to the
    // single-pet exclusion further down.
    if (spawnInfoVO.m_SpawnType == kSpawnTypeSpecific)
        return getTagByID(spawnInfoVO.m_MonsterId);
    // A caller's generator shapes every draw of the entry, so a seeded line-up
    // repeats; without one the rule group comes from the default generator and
    // the element and species from the general source.
    engine::Rand& groupSource = rand ? *rand : engine::Rand::getDefault();
    // Left empty without a caller's generator. The lambda keeps a bare pointer, which is enough
    // because it is used only during this call.
    RandomSource pickSource;
    if (rand)
        pickSource = [rand] { return rand->random(); };

    int32_t rarityId = spawnInfoVO.m_RarityId;
    int32_t elementId = spawnInfoVO.m_ElementId;
    // Elemental entries keep the two ids set above; each remaining type is treated as dynamic and
    // takes its ids from the party and the rules.
    if (spawnInfoVO.m_SpawnType != kSpawnTypeElemental) {
        if (!player) {
            rt::Log::error(kCatalogueName, "A player is required for kSpawnTypeDynamic");
            return nullptr;
        }
        const int32_t partySize = player->getNumPetsInParty(0);
        // The offset wraps around the party: with three pets, offset 4 refers to slot 1. An empty
        // party skips the modulo by zero and asks for slot 0, where a missing pet ends in the
        // helper's exception.
        const int32_t slot =
            partySize == 0 ? 0 : rt::num::toInt32(std::fmod(static_cast<double>(playerOffset), partySize));
        const auto referenceTag = monsterRollsPetTag(player->getPartyPetByPartyIndex(slot, 0));
        const std::vector<rt::Value>* rules = monsterRollsRuleItems(spawnInfoVO.m_DynamicElements);
        if (!rules || rules->empty())
            throw rt::TypeError("MonsterManager: a dynamic spawn without rules");
        // The last rule's group index serves as the upper bound of the group draw. The rules must
        // therefore be sorted by group, with the highest group last, or some groups could not be
        // drawn.
        const auto lastRule = rules->back().as<vo::SpawnInfoDynamicElementVO>();
        if (!lastRule)
            throw rt::TypeError("MonsterManager: a dynamic spawn with a null rule");
        const int32_t group = groupSource.randInRangeInt(0, lastRule->m_GroupIndex);

        // The reference pet's own ids are the starting point. They stand for whichever of the two
        // the chosen group has no rule for, and for both when no rule carries the drawn group
        // index.
        rarityId = referenceTag->rarityId;
        elementId = referenceTag->getElementId();
        size_t index = 0;
        // Finds the first rule of the drawn group. With group indices 0, 0, 1, 1 and group 1
        // drawn, the search stops at rule 2 and the loop below applies rules 2 and 3.
        while (index < rules->size()) {
            const auto rule = (*rules)[index].as<vo::SpawnInfoDynamicElementVO>();
            if (rule && rule->m_GroupIndex == group)
                break;
            ++index;
        }
        // A group must be one unbroken run: the first null rule or rule of another group ends it,
        // and later rules with the same index are not reached.
        for (; index < rules->size(); ++index) {
            const auto rule = (*rules)[index].as<vo::SpawnInfoDynamicElementVO>();
            if (!rule || rule->m_GroupIndex != group)
                break;
            // The reference is reset for each rule, so rules do not build on one another. If a
            // group has two rarity rules, the later one overrides the earlier.
            int32_t referenceRarity = referenceTag->rarityId;
            int32_t referenceElement = referenceTag->getElementId();
            // Without a summary, average and random rules fall back to the reference pet's values.
            if (spawnAverageValues) {
                if (rule->m_ValueLocation == vo::SpawnInfoDynamicElementVO::kValueAverage) {
                    referenceRarity = spawnAverageValues->m_AverageRarityId;
                    referenceElement = spawnAverageValues->m_AverageElementId;
                } else if (rule->m_ValueLocation == vo::SpawnInfoDynamicElementVO::kValueRandom) {
                    // The counter lives in the summary shared by the whole line-up, so successive
                    // random rules walk through the party, even across entries. Starting at 2 with
                    // three pets, they use pets 2, 0 and 1.
                    const int32_t counter = spawnAverageValues->m_InitialRandom;
                    spawnAverageValues->m_InitialRandom = counter + 1;
                    const auto pickedTag = monsterRollsPetTag(
                        player->getPartyPetByPartyIndex(partySize == 0 ? 0 : counter % partySize, 0));
                    referenceRarity = pickedTag->rarityId;
                    referenceElement = pickedTag->getElementId();
                }
            }
            // A rule changes either the rarity or the element, not both. Operations other than
            // same and better take the last branch: a less rare id or a weak opponent.
            if (rule->m_Type == vo::SpawnInfoDynamicElementVO::kTypeRarity) {
                if (rule->m_Op == vo::SpawnInfoDynamicElementVO::kOpSame)
                    rarityId = referenceRarity;
                else if (rule->m_Op == vo::SpawnInfoDynamicElementVO::kOpBetter)
                    rarityId = MonsterRarityManager::getRarerId(referenceRarity);
                else
                    rarityId = MonsterRarityManager::getLessRareId(referenceRarity);
            } else if (rule->m_Type == vo::SpawnInfoDynamicElementVO::kTypeElement) {
                if (rule->m_Op == vo::SpawnInfoDynamicElementVO::kOpSame)
                    elementId = referenceElement;
                else if (rule->m_Op == vo::SpawnInfoDynamicElementVO::kOpBetter)
                    elementId = ElementManager::getStrongOpponentId(referenceElement, rand);
                else
                    elementId = ElementManager::getWeakOpponentId(referenceElement, rand);
            }
        }
    }

    // A player with a single pet never meets its species this way.
    int32_t excludeId = -1;
    // The test looks at all the player's pets, not just the party. If leaving out that species
    // empties the candidates, the roll below throws rather than offering the species after all.
    if (player && player->pets().size() == 1 && player->pets().front() && player->pets().front()->tag())
        excludeId = player->pets().front()->tag()->id;
    return rollBreedingMonsterWithRarityAndElement(rarityId, elementId, excludeId, rand, pickSource);
}

MonsterManager::MonsterList
MonsterManager::createMonstersFromSpawnInfos(const std::vector<std::shared_ptr<vo::SpawnInfoVO>>& spawnInfos,
                                             const CreaturePlayer* player, engine::Rand* rand,
                                             bool loadAnims) {
    // This generator is handed on to the resolution of each entry, so the draws there come from it
    // as well. Reordering, adding or removing a draw changes what a given seed produces.
    engine::Rand& source = rand ? *rand : engine::Rand::getDefault();

    // The party summary.
    vo::SpawnAverageValuesVO summary;
    // Without a player, or with an empty party, the summary keeps its initial values and the
    // starting draw below is skipped. Specific and elemental entries still resolve in that case.
    const int32_t partySize = player ? player->getNumPetsInParty(0) : 0;
    if (partySize != 0) {
        int32_t orderSum = 0;
        // Ordered by id, so that on equal counts the lower id keeps the place.
        std::map<int32_t, int32_t> elementCounts;
        for (int32_t index = 0; index < partySize; ++index) {
            const auto tag = monsterRollsPetTag(player->getPartyPetByPartyIndex(index, 0));
            // Averages the place in the rarity order, not the rarity id, so the ids need not be
            // evenly spaced or sorted.
            orderSum += MonsterRarityManager::getRarityOrder(rt::Value(tag->rarityId));
            ++elementCounts[tag->getElementId()];
        }
        // Rounds halves up: orders 1 and 2 average 1.5, plus 0.5 is 2, so the result is order 2.
        const auto average =
            static_cast<int32_t>(std::floor(static_cast<double>(orderSum) / partySize + 0.5));
        if (const auto rarity = MonsterRarityManager::getRarityByOrder(average))
            summary.m_AverageRarityId = rarity->m_Id;
        int32_t bestCount = 0;
        for (const auto& [elementId, count] : elementCounts) {
            // The strict comparison settles ties: if elements 2 and 5 both occur twice, element 2
            // is visited first and is not replaced.
            if (count > bestCount) {
                bestCount = count;
                summary.m_AverageElementId = elementId;
            }
        }
        // Starting point for the random rules. A value equal to the party size does no harm, as it
        // is reduced modulo the party size when used.
        summary.m_InitialRandom = source.randInRangeInt(0, partySize);
    }

    // Resolution: entry i stands at position i.
    size_t entryCount = spawnInfos.size();
    if (entryCount > static_cast<size_t>(kMaxLineupPositions)) {
        rt::Log::error(kCatalogueName, "a line-up of " + std::to_string(entryCount) +
                                           " entries: the entries past the sixth are dropped");
        entryCount = kMaxLineupPositions;
    }
    // These four arrays share the entry's index. A null definition marks a position as empty, and
    // its other values are then not read.
    std::array<RecordPtr, kMaxLineupPositions> definitions;
    std::array<int32_t, kMaxLineupPositions> levels{};
    std::array<int32_t, kMaxLineupPositions> boosts{};
    std::array<int32_t, kMaxLineupPositions> desired{};
    int32_t found = 0;
    size_t positions = 0;
    for (size_t index = 0; index < entryCount; ++index) {
        const auto& entry = spawnInfos[index];
        if (!entry)
            throw rt::TypeError("MonsterManager.createMonstersFromSpawnInfos: a null spawn entry");
        // The offset is the number of entries resolved so far, not the entry's index. Each
        // resolved entry, specific ones included, moves the reference on to the next pet, while a
        // failed one does not.
        auto definition = getMonsterTagFromSpawnInfo(*entry, player, found, &summary, &source);
        if (!definition)
            continue;
        definitions[index] = std::move(definition);
        // Drawn after the definition and even for entries with a desired power, which ignore it,
        // so switching an entry to desired power does not shift the draws that resolve the later
        // entries.
        levels[index] = source.randInRangeInt(entry->m_MinLevel, entry->m_MaxLevel);
        boosts[index] = entry->m_StatBoost;
        desired[index] = entry->m_DesiredPower;
        ++found;
        // One past the last resolved entry, so gaps stay and trailing empties are cut. If only
        // entries 0 and 2 of four resolve, the result has three positions, the middle one null.
        positions = index + 1;
    }

    // An entry without a definition leaves its position empty.
    MonsterList monsters(positions);
    // One options object serves all monsters of the line-up, so a change made through one of them
    // would reach the others.
    auto options = rt::Object::create();
    options->set("waitForAnims", rt::Value(true));
    options->set("noAnims", rt::Value(!loadAnims));
    const rt::Value monsterOptions(options);
    for (size_t position = 0; position < positions; ++position) {
        if (!definitions[position])
            continue;
        // A desired power below 1 means none was asked for: the monster gets the drawn level and
        // the entry's stat boost. Otherwise it starts at level 1 and the entry's level range and
        // boost are not applied.
        const int32_t target = desired[position];
        auto monster = std::make_shared<engine::Monster>(definitions[position],
                                                         target < 1 ? levels[position] : 1, monsterOptions);
        if (target < 1) {
            monster->addCampaignStatBoost(boosts[position]);
        } else {
            // Levels first (evolving on the way), then boosts; both bounded,
            // since a monster whose power cannot grow would climb for ever.
            int32_t boostCount = 0;
            // Power is read again after each step and the climb ends as soon as the target is met,
            // so the monster may overshoot by part of a step.
            while (target > monster->power()) {
                // Up to level 24 each pass adds a level; from level 25 on, growth comes only from
                // boosts of 2.
                if (monster->level() > 24) {
                    if (boostCount >= kDesiredPowerMaxBoosts)
                        break;
                    monster->addCampaignStatBoost(2);
                    ++boostCount;
                } else {
                    if (monster->level() >= kDesiredPowerMaxLevel)
                        break;
                    // At most one evolution per pass, made before the level rises; the power of
                    // both changes is checked together on the next pass.
                    if (monster->canEvolve())
                        monster->doEvolution();
                    monster->incLevel();
                }
            }
            // Only reached short of the target when one of the two bounds stopped the climb; the
            // monster is still used as it is.
            if (target > monster->power())
                rt::Log::error(kCatalogueName, "monster " + std::to_string(monster->tag()->id) +
                                                   " stops short of its desired power " +
                                                   std::to_string(target));
            rt::Log::debug(kCatalogueName, "desiredPower: " + std::to_string(target) +
                                               "     actualPower: " + rt::Value(monster->power()).toString());
        }
        // Monsters built at a drawn level do their evolving here. This has to come before the
        // skill choice, because the final stage decides how many choices are made. For a desired
        // power, evolutions left over happen after the power was logged.
        while (monster->canEvolve())
            monster->doEvolution();
        // Stage 0 counts too, so a monster at stage 2 takes three draws, each an even choice
        // between the two options.
        for (int32_t stage = 0; stage <= monster->getEvolutionStage(); ++stage)
            monster->setEvolutionSkillOption(stage, source.random() < 0.5 ? engine::Monster::kSkillOptionA
                                                                          : engine::Monster::kSkillOptionB);
        // Closes the waiting begun by the waitForAnims option, and does so only once evolutions
        // and skill choices are settled.
        if (loadAnims)
            monster->finishWaitingForAnims();
        monsters[position] = std::move(monster);
    }
    // Positions may hold null, so callers must check each one before use.
    return monsters;
}

} // namespace managers
