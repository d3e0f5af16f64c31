/*
 * Models one beast: a shared species tag plus the beast's own progress, increments and equipment.
 * Stats are computed anew on each call, whereas skills are cached by updateSkills(), so skill
 * bonuses follow a change of stage, options or talisman only after a rebuild. Fusion first
 * describes its outcome as plain numbers and then applies those same numbers. A beast can be
 * written to a plain object and built again from one, with its health and attack interval checked
 * on the way in, and a checksum sums many of the written values.
 */
#include "engine/creatures/Monster.h"

#include "engine/app/LocalizationManager.h"
#include "engine/creatures/CombatManager.h"
#include "engine/creatures/MonsterManager.h"
#include "engine/creatures/MonsterRarityManager.h"
#include "engine/creatures/MonsterSkinTag.h"
#include "engine/creatures/MonsterTag.h"
#include "engine/creatures/Pet.h"
#include "engine/creatures/TalismanManager.h"
#include "engine/creatures/vo/ElementVO.h"
#include "engine/creatures/vo/MonsterEvoVO.h"
#include "engine/creatures/vo/MonsterModShape.h"
#include "engine/creatures/vo/MonsterSkillVO.h"
#include "engine/creatures/vo/SkillActionVO.h"
#include "engine/creatures/vo/SkillTriggerVO.h"
#include "engine/creatures/vo/SpawnInfoVO.h"
#include "engine/defs/Macro.h"
#include "engine/records/CrystalDataVO.h"
#include "engine/records/TalismanCrystalDataVO.h"
#include "engine/records/TalismanDataVO.h"
#include "engine/util/LocalClock.h"
#include "engine/util/MathUtils.h"
#include "engine/util/Utils.h"
#include "rt/app/Log.h"
#include "rt/lang/Array.h"
#include "rt/lang/Error.h"
#include "rt/lang/Num.h"
#include "rt/lang/Object.h"
#include "rt/lang/Vector.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

namespace {

constexpr std::string_view kMonsterLog = "Monster";
constexpr int32_t kMonsterStatCount = 4;
// The stats fusion raises, by name and by stat index.
constexpr std::array<std::string_view, 3> kMonsterFusionStats = {"attack", "defense", "maxHealth"};
// Pairs by position with kMonsterFusionStats, so both lists must keep the same order and length;
// fuse() walks them together. Stat 2 is absent and gains nothing from fusion.
constexpr std::array<int32_t, 3> kMonsterFusionStatsAsCombatStats = {0, 1, 3};
// describeFusion() reads attack, defense, maxHealth and echelon back out of describe() by these
// names, so they must stay in the list. A name added here needs its own branch in describe(),
// whose last else reports maximum health.
constexpr std::array<std::string_view, 7> kMonsterDescribeStats = {"level",   "trainingXp", "echelon", "attack",
                                                                   "defense", "speed",      "maxHealth"};

// Absent options count as false.
bool monsterOption(const rt::Value& options, std::string_view name) {
    return options.isObject() && options.get(name).toBoolean();
}

// Halves go upward and not away from zero: 2.5 gives 3, while -2.5 gives -2.
int32_t monsterRoundHalfUp(double value) {
    return rt::num::toInt32(std::floor(value + 0.5));
}

bool monsterStatIndexValid(int32_t stat) {
    return stat >= 0 && stat < kMonsterStatCount;
}

int32_t monsterRarityOrder(const MonsterTag& tag) {
    return managers::MonsterRarityManager::getRarityOrder(rt::Value(tag.rarityId));
}

// Ids without a known skill are skipped. The list is created with the first skill found, so a
// beast without skills keeps nullopt and not an empty list.
void monsterAppendSkills(std::optional<Monster::SkillList>& list, const std::shared_ptr<rt::Vector<int32_t>>& ids) {
    if (!ids)
        return;
    for (int32_t id : ids->items()) {
        if (auto skill = managers::MonsterManager::getSkill(id)) {
            if (!list)
                list.emplace();
            list->push_back(std::move(skill));
        }
    }
}

// A stat list of the plain object: an int vector or a plain array (JSON
// line-ups), taken to four entries; anything else is absent.
std::optional<std::array<int32_t, 4>> monsterStatList(const rt::Value& value) {
    // Entries that the source lacks stay 0 and entries past the fourth are ignored: [5, 7] becomes
    // 5, 7, 0, 0.
    std::array<int32_t, 4> stats = {0, 0, 0, 0};
    if (const auto ints = value.as<rt::Vector<int32_t>>()) {
        for (size_t index = 0; index < stats.size() && index < ints->items().size(); ++index)
            stats[index] = ints->items()[index];
        return stats;
    }
    if (const auto array = value.as<rt::Array>()) {
        for (size_t index = 0; index < stats.size() && index < array->items().size(); ++index)
            stats[index] = array->items()[index].toInt32();
        return stats;
    }
    return std::nullopt;
}

// The option list of the plain object: a vector of String or a plain array.
std::optional<std::vector<rt::Value>> monsterOptionList(const rt::Value& value) {
    if (const auto vector = value.as<rt::VectorObject>())
        return vector->items();
    if (const auto array = value.as<rt::Array>())
        return array->items();
    return std::nullopt;
}

// The checksum's running sum: every step is int32(sum + k x v) in doubles.
int32_t monsterChecksumStep(int32_t sum, double factor, double value) {
    return rt::num::toInt32(sum + factor * value);
}

} // namespace

Monster::Monster(std::shared_ptr<MonsterTag> tag, int32_t level, const rt::Value& options) : m_Tag(std::move(tag)) {
    if (!m_Tag)
        throw rt::TypeError("Null mobyTag.");
    m_WaitingForAnims = monsterOption(options, "waitForAnims");
    m_NoAnims = monsterOption(options, "noAnims");
    // A level of 0 or below leaves the member's default in place, which then passes through the
    // same clamp.
    if (level > 0)
        m_Level = level;
    // The walker's constructor sets the level through the beast's own rule.
    m_Level = static_cast<int32_t>(MathUtils::clamp(m_Level, 1, MAX_LEVEL));
    // The gender is drawn for each new object and createObject() does not write it, so a beast
    // rebuilt from its plain object may have the other one.
    m_Gender = MathUtils::random() < 0.5 ? GENDER_MALE : GENDER_FEMALE;
    // The first cooldown is random, between 1 and 2 seconds, so beasts built together do not all
    // become ready at the same moment.
    setCooldownTime(MathUtils::randInRange(1, 2));
    // A new beast has its species' skills before any option is chosen.
    updateSkills();
    // With waitForAnims set, loading is put off until finishWaitingForAnims() is called.
    if (!m_WaitingForAnims)
        loadAnims();
}

Monster::~Monster() = default;

// ---- identity ----

int32_t Monster::id() const {
    return m_Tag->id;
}

int32_t Monster::getElementId() const {
    return m_Tag->getElementId();
}

std::string Monster::getRarityName() const {
    return managers::MonsterRarityManager::idToName(m_Tag->rarityId);
}

int32_t Monster::compareByRarity(const Monster& a, const Monster& b) {
    return managers::MonsterRarityManager::rarityCompare(rt::Value(a.m_Tag->rarityId), rt::Value(b.m_Tag->rarityId));
}

// ---- level ----

void Monster::setLevel(int32_t level) {
    // The limit here is MAX_LEVEL, whatever the evolution stage; incLevel() is the method that
    // respects the stage's own limit.
    m_Level = static_cast<int32_t>(MathUtils::clamp(level, 1, MAX_LEVEL));
}

void Monster::incLevel() {
    // At the stage's limit the call does nothing, so the beast has to evolve before it gains
    // another level this way.
    if (m_Level < getMaxLevelForEvolutionStage())
        setLevel(m_Level + 1);
}

int32_t Monster::getNextLevel() const {
    return std::min(m_Level + 1, MAX_LEVEL);
}

// ---- stats ----

double Monster::getBaseStat(int32_t stat) const {
    // Health is worked out from the rarity order, and speed is the tag's own value. Neither
    // calculation is given the level, so levelling up leaves both base values as they are.
    if (stat == managers::CombatManager::STAT_HEALTH)
        return managers::CombatManager::calculateHealth(monsterRarityOrder(*m_Tag));
    const double base = m_Tag->getStat(stat);
    if (stat == managers::CombatManager::STAT_SPEED)
        return base;
    return managers::CombatManager::calculateStatAtLevel(base, m_Level);
}

double Monster::getStat(int32_t stat, bool withoutSkillBonus) const {
    // The skill bonus scales the base value alone; crystal, fusion and talisman amounts are added
    // afterwards. A base of 100 with a bonus of 0.2 and 10 from crystals gives 100 x 1.2 + 10 =
    // 130, not 132.
    double value = getBaseStat(stat);
    if (!withoutSkillBonus)
        value *= 1 + getBonusStatFromSkills(stat);
    return value + getStatFromCrystals(stat) + getStatFromFusion(stat) + getStatFromTalisman(stat);
}

int32_t Monster::attacki() const {
    return monsterRoundHalfUp(attack());
}

int32_t Monster::defensei() const {
    return monsterRoundHalfUp(defense());
}

int32_t Monster::speedi() const {
    return monsterRoundHalfUp(speed());
}

int32_t Monster::maxHealthi() const {
    return monsterRoundHalfUp(maxHealth());
}

double Monster::speedAsTime() const {
    return managers::CombatManager::speedToSeconds(speed());
}

double Monster::power() const {
    return managers::MonsterManager::calculateMonsterPowerFromMonster(*this);
}

int32_t Monster::getHighestStat() const {
    int32_t highest = 0;
    // The comparison below is strict, so a tie goes to the lower index, and 0 is returned when no
    // stat is above zero. Raw values are compared, without weighing one kind of stat against
    // another.
    double highestValue = 0;
    for (int32_t stat = 0; stat < kMonsterStatCount; ++stat) {
        const double value = getStat(stat);
        if (value > highestValue) {
            highest = stat;
            highestValue = value;
        }
    }
    return highest;
}

std::vector<int32_t> Monster::getStatOrder() const {
    std::vector<int32_t> order;
    for (int32_t stat = 0; stat < kMonsterStatCount; ++stat) {
        // An insertion sort, ascending by value: each stat goes in front of the first held one
        // that is larger, and equal stats keep their index order. Values 30, 10, 30, 20 for stats
        // 0 to 3 give the order 1, 3, 0, 2.
        const double value = getStat(stat);
        const auto position = std::find_if(order.begin(), order.end(),
                                           [this, value](int32_t held) { return getStat(held) > value; });
        order.insert(position, stat);
    }
    return order;
}

void Monster::addCampaignStatBoost(int32_t boost) {
    // An odd boost gives its extra point to defense: 5 adds 2 to attack and 3 to defense, so the
    // parts add up to the boost. The points go into the crystal stats but use up none of the
    // crystal enhancement allowance.
    const double half = boost * 0.5;
    incStatFromCrystal(0, static_cast<int32_t>(std::floor(half)));
    incStatFromCrystal(1, static_cast<int32_t>(std::ceil(half)));
}

double Monster::getAttackMultiplierByType(int32_t) const {
    return 1;
}

double Monster::getDefenseMultiplierByType(int32_t) const {
    return 1;
}

// ---- evolution ----

void Monster::setEvolutionStage(int32_t stage) {
    // Stores the stage without a range check or a rebuild of the skills. Callers keep it within 0
    // and getMaxEvolutionStage(), as objectConstructor() does with its clamp, and call
    // updateSkills() when the skills are to follow.
    m_EvolutionStage = stage;
}

// A stage of -1 asks for the current one. Other negative numbers and stages past the end give
// null, so callers must test the result.
std::shared_ptr<vo::MonsterEvoVO> Monster::getEvolution(int32_t stage) const {
    if (stage == -1)
        stage = m_EvolutionStage;
    if (!m_Tag->m_Evos || stage < 0 || static_cast<uint32_t>(stage) >= m_Tag->m_Evos->length())
        return nullptr;
    return m_Tag->m_Evos->items()[static_cast<size_t>(stage)].as<vo::MonsterEvoVO>();
}

int32_t Monster::getMaxEvolutionStage() const {
    // Stages count from 0: three evolutions give a maximum of 2. A species without evolutions
    // gives -1, which makes stage 0 already count as the last one.
    return (m_Tag->m_Evos ? static_cast<int32_t>(m_Tag->m_Evos->length()) : 0) - 1;
}

int32_t Monster::getMaxLevelForEvolutionStage() const {
    // At the last stage the record's own m_MaxLevel is not consulted and MAX_LEVEL applies. The
    // same limit serves when the stage has no record.
    if (m_EvolutionStage >= getMaxEvolutionStage())
        return MAX_LEVEL;
    const auto stage = getEvolution(m_EvolutionStage);
    return stage ? stage->m_MaxLevel : MAX_LEVEL;
}

bool Monster::mustEvolve() const {
    // With a limit of 20 at stage 0 of three, a beast must evolve from level 20 on. At the last
    // stage this is false even at MAX_LEVEL, because there is nothing left to evolve into.
    return m_EvolutionStage < getMaxEvolutionStage() && m_Level >= getMaxLevelForEvolutionStage();
}

bool Monster::canEvolve() const {
    // The qualified call bypasses virtual dispatch, so a subclass with its own mustEvolve() does
    // not change this answer.
    return Monster::mustEvolve();
}

void Monster::doEvolution() {
    if (m_EvolutionStage < getMaxEvolutionStage())
        setEvolutionStage(m_EvolutionStage + 1);
}

// ---- skill options and skills ----

std::string Monster::getEvolutionSkillOption(int32_t stage) const {
    // A stage that was never stored reads as empty, just like one whose choice is still open, so
    // callers need no separate range check.
    if (stage < 0 || static_cast<size_t>(stage) >= m_EvolutionSkillOptions.size())
        return {};
    return m_EvolutionSkillOptions[static_cast<size_t>(stage)];
}

void Monster::setEvolutionSkillOption(int32_t stage, std::string_view option) {
    // Other texts are dropped without an error. updateSkills() takes every option that is neither
    // empty nor A as B, so this test is what keeps a stray text from granting the B skills.
    if (option != kEvolutionSkillOptionNone && option != kEvolutionSkillOptionA && option != kEvolutionSkillOptionB)
        return;
    if (stage < 0)
        return;
    // Each stage before it gets the empty option through the overridable
    // rule, so a pet stores every one.
    while (static_cast<size_t>(stage) > m_EvolutionSkillOptions.size())
        setEvolutionSkillOption(static_cast<int32_t>(m_EvolutionSkillOptions.size()), kEvolutionSkillOptionNone);
    // With one option stored, setting stage 3 first appends empty entries for stages 1 and 2,
    // which brings the size to 3 and leads to the append here. The loop above ends because each
    // inner call adds one entry, so an override of this method has to add it too.
    if (static_cast<size_t>(stage) == m_EvolutionSkillOptions.size())
        m_EvolutionSkillOptions.emplace_back(option);
    else
        m_EvolutionSkillOptions[static_cast<size_t>(stage)] = std::string(option);
    updateSkills();
}

bool Monster::hasUndeterminedEvolutionSkillOption(int32_t stage) const {
    // A negative stage examines all stages up to the current one; any other value examines just
    // that stage, even one the beast has not reached.
    const int32_t first = stage >= 0 ? stage : 0;
    const int32_t last = stage >= 0 ? stage : m_EvolutionStage;
    for (int32_t examined = first; examined <= last; ++examined) {
        if (!getEvolutionSkillOption(examined).empty())
            continue;
        // With skills on one side only there is nothing to choose, so a stage counts as open when
        // both lists have entries.
        const auto evolution = getEvolution(examined);
        if (evolution && evolution->m_OptionASkillIds && evolution->m_OptionASkillIds->length() > 0 &&
            evolution->m_OptionBSkillIds && evolution->m_OptionBSkillIds->length() > 0)
            return true;
    }
    return false;
}

void Monster::updateSkills() {
    // While the flag is set, both skill lists keep their old contents, so whoever sets it must
    // clear it and call this method again.
    if (m_SkillsDeferred)
        return;
    std::optional<SkillList> skills;
    monsterAppendSkills(skills, m_Tag->m_Skills);
    // An option stored for a later stage is kept but grants nothing until the evolution stage
    // reaches it.
    for (int32_t stage = 0; stage <= m_EvolutionStage; ++stage) {
        const std::string option = getEvolutionSkillOption(stage);
        if (option.empty())
            continue;
        const auto evolution = getEvolution(stage);
        if (!evolution)
            continue;
        monsterAppendSkills(skills,
                            option == kEvolutionSkillOptionA ? evolution->m_OptionASkillIds : evolution->m_OptionBSkillIds);
    }
    // m_Skills keeps the beast's own skills, which describeMonsterSkills() prints;
    // m_FlattenedSkills also takes in the talisman's skill and is what the trigger, stat and shape
    // queries read. The copy has to be made before the list is moved away on the next line.
    m_Skills = skills;
    m_FlattenedSkills = std::move(skills);
    if (const TalismanPtr talisman = getEquipedTalisman()) {
        if (!m_FlattenedSkills)
            m_FlattenedSkills.emplace();
        if (auto skill = talisman->getSkill())
            m_FlattenedSkills->push_back(std::move(skill));
    }
    // Flattening runs last, so the talisman's skill goes through it together with the others.
    if (m_FlattenedSkills)
        managers::MonsterManager::flattenSkills(*m_FlattenedSkills);
}

std::optional<Monster::SkillList> Monster::getSkillsByTriggerType(std::string_view triggerType) const {
    // Stays nullopt when nothing matches, so a caller that gets a list can count on at least one
    // skill in it.
    std::optional<SkillList> found;
    if (!m_FlattenedSkills)
        return found;
    for (const SkillPtr& skill : *m_FlattenedSkills) {
        if (skill && skill->m_Trigger && skill->m_Trigger->m_Type == triggerType) {
            if (!found)
                found.emplace();
            found->push_back(skill);
        }
    }
    return found;
}

double Monster::getBonusStatFromSkills(int32_t stat) const {
    double bonus = 0;
    if (!m_FlattenedSkills)
        return bonus;
    for (const SkillPtr& skill : *m_FlattenedSkills) {
        // A skill with a trigger is no standing bonus and is left out. The remaining boosts are
        // added and not compounded: two of 0.1 give 0.2, which getStat() applies as a factor of
        // 1.2, not 1.21.
        if (!skill || skill->m_Trigger || !skill->m_Actions)
            continue;
        for (const rt::Value& item : skill->m_Actions->items()) {
            const auto* action = dynamic_cast<const vo::SkillActionVO*>(item.isObject() ? item.asObject().get() : nullptr);
            if (action && action->m_Type == managers::MonsterManager::kSkillActionStatBoost && action->m_Stat == stat)
                bonus += action->m_Value;
        }
    }
    return bonus;
}

std::shared_ptr<managers::vo::MonsterModShape> Monster::getAttackShapeFromSkills() const {
    if (!m_FlattenedSkills)
        return nullptr;
    for (const SkillPtr& skill : *m_FlattenedSkills) {
        // A skill counts only when changing the attack shape is its sole action and it has no
        // trigger. Among several, the first whose shape id is known wins.
        if (!skill || skill->m_Trigger || !skill->m_Actions || skill->m_Actions->length() != 1)
            continue;
        const auto action = skill->m_Actions->items()[0].as<vo::SkillActionVO>();
        if (!action || action->m_Type != managers::MonsterManager::kSkillActionShapeAttack)
            continue;
        if (auto shape = managers::MonsterManager::getShape(action->m_ShapeId))
            return shape;
    }
    return nullptr;
}

// ---- crystals ----

int32_t Monster::getCrystalEnhancementMax() const {
    return rt::num::toInt32(game::Macro::getVal("crystalEnhancementMaxPerEchelon", m_Echelon, 0));
}

int32_t Monster::getCrystalEnhancement() const {
    // The stored points may exceed the maximum, because they are added without a limit: 30 points
    // on top of 90, with a maximum of 100, are stored as 120 and read as 100.
    return std::min(m_CrystalEnhancement, getCrystalEnhancementMax());
}

double Monster::getCrystalEnhancementProgress() const {
    const int32_t maximum = getCrystalEnhancementMax();
    // No enhancement is possible at a maximum of 0: no progress either.
    return maximum == 0 ? 0.0 : static_cast<double>(getCrystalEnhancement()) / maximum;
}

void Monster::incCrystalEnhancement(int32_t points) {
    m_CrystalEnhancement += points;
}

void Monster::resetCrystalEnhancement() {
    m_CrystalEnhancement = 0;
}

void Monster::incStatFromCrystal(int32_t stat, int32_t amount) {
    // An index outside 0 to 3 is ignored here and reads as 0 in getStatFromCrystals(), so neither
    // call can reach past the array.
    if (monsterStatIndexValid(stat))
        m_CrystalStats[static_cast<size_t>(stat)] += amount;
}

int32_t Monster::getStatFromCrystals(int32_t stat) const {
    return monsterStatIndexValid(stat) ? m_CrystalStats[static_cast<size_t>(stat)] : 0;
}

void Monster::fuseCrystal(const game::tracked::CrystalDataVO& crystal) {
    // The test looks at the points held before this crystal. The one that crosses the maximum is
    // therefore still accepted, and its attack and defense count in full.
    if (getCrystalEnhancement() >= getCrystalEnhancementMax()) {
        rt::Log::error(kMonsterLog, "Trying to fuse crystal when already at max enhancement");
        return;
    }
    incStatFromCrystal(0, crystal.getAttack());
    incStatFromCrystal(1, crystal.getDefense());
    incCrystalEnhancement(crystal.getEnhancementPoints());
}

int32_t Monster::crystalValue(int32_t statValue, int32_t level, int32_t rarityOrder) {
    // The stat enters under a square root, so four times the stat only doubles that part. Level
    // 60, stat 110 and rarity order 1 give 2 + sqrt(60/60 x 110 x 1.8), about 2 + 14.07, which is
    // cut to 16.
    const double value = (rarityOrder + 1) +
                         std::sqrt(level * 0.016666666666666666 * statValue * (1 + 0.8 * rarityOrder));
    return rt::num::toInt32(value);
}

void Monster::populateCrystal(game::tracked::CrystalDataVO& crystal) const {
    const int32_t order = monsterRarityOrder(*m_Tag);
    // The full stat is used, with skills, crystals, fusion and talisman, but cut to an integer and
    // not rounded: an attack of 99.9 enters as 99, where attacki() reports 100.
    crystal.setAttack(crystalValue(rt::num::toInt32(getStat(0)), m_Level, order));
    crystal.setDefense(crystalValue(rt::num::toInt32(getStat(1)), m_Level, order));
    crystal.setElementId(getElementId());
}

double Monster::calcCrystallizationTime() const {
    const double multiplier = game::Macro::getVal("crystallizationTimeMultiplier", 0, 0);
    // The product is rounded to a whole number of at least 1 before the factor 60 is applied. A
    // multiplier of 0.1 with attack and defense adding up to 234 gives 23.4, then 23, then 1380; a
    // multiplier of 0 gives 60.
    return std::max(1.0, std::floor(multiplier * (attack() + defense()) + 0.5)) * 60;
}

// ---- echelon and fusion ----

void Monster::setEchelon(int32_t echelon) {
    m_Echelon = echelon;
}

void Monster::incEchelon() {
    setEchelon(m_Echelon + 1);
    // The count starts over, so crystals can be fused again up to the new echelon's maximum. Stats
    // already gained from crystals stay.
    resetCrystalEnhancement();
}

bool Monster::canFuseAsBase() const {
    return m_Echelon < kEchelonMax;
}

bool Monster::canFuseAsFeederTo(const Monster* base) const {
    // The feeder must be a different beast of the same species, with an echelon no higher than the
    // base's: a feeder at echelon 2 fits a base at 2 or 3, but not one at 1.
    return base && base != this && base->id() == id() && base->getEchelon() >= m_Echelon;
}

void Monster::incStatFromFusion(int32_t stat, int32_t amount) {
    if (monsterStatIndexValid(stat))
        m_EchelonStats[static_cast<size_t>(stat)] += amount;
}

int32_t Monster::getStatFromFusion(int32_t stat) const {
    return monsterStatIndexValid(stat) ? m_EchelonStats[static_cast<size_t>(stat)] : 0;
}

double Monster::getFuseCostLunarPerStatPoint() {
    return game::Macro::getVal("fuseCostLunarPerStatPoint", 0, 0);
}

rt::ObjectPtr Monster::describeFusion(const Monster& base, const Monster& feeder) {
    const rt::ObjectPtr baseOriginal = base.describe();
    // A second description of the same base, whose stats and echelon are overwritten below, while
    // baseOriginal keeps the values from before the fusion.
    const rt::ObjectPtr baseFinal = base.describe();
    const rt::ObjectPtr feederOriginal = feeder.describe();
    const int32_t order = monsterRarityOrder(*base.m_Tag);
    // Selects the table entry for both bonuses: 1 for a feeder at MAX_LEVEL, 0 for any other.
    const int32_t top = feeder.level() == MAX_LEVEL ? 1 : 0;
    const int32_t healthBonus = rt::num::toInt32(game::Macro::getVal("fusionHealthBonus", order, top));
    double share = game::Macro::getVal("fusionStatBonus", order, top);
    // A feeder that has been fused before adds a further share. Its table counts from 0, so
    // echelon 1 reads entry 0.
    if (feeder.getEchelon() >= 1)
        share += game::Macro::getVal("fusionStatBonusFromFusion", order, feeder.getEchelon() - 1);

    auto baseBoost = rt::Object::create();
    auto feederBoost = rt::Object::create();
    auto totalBoost = rt::Object::create();
    for (std::string_view name : kMonsterFusionStats) {
        // Health gets a flat bonus, while attack and defense get a share of the feeder's own
        // value. A share of 0.15 on an attack of 123 gives 18.45: feederBoost shows that number,
        // and totalBoost the rounded 18 that fuse() applies.
        const double feederValue =
            name == "maxHealth" ? healthBonus : share * feederOriginal->get(name).toNumber();
        const double total = std::floor(0 + feederValue + 0.5);
        baseBoost->set(name, rt::Value(0));
        feederBoost->set(name, rt::Value(feederValue));
        totalBoost->set(name, rt::Value(total));
        baseFinal->set(name, rt::Value(baseOriginal->get(name).toNumber() + total));
    }
    baseBoost->set("echelon", rt::Value(0));
    feederBoost->set("echelon", rt::Value(1));
    totalBoost->set("echelon", rt::Value(1));
    baseFinal->set("echelon", rt::Value(baseOriginal->get("echelon").toNumber() + 1));

    auto costs = rt::Object::create();
    costs->set("lunar", rt::Value(0));
    // The table value is multiplied by 60 and rounded with halves going up, so 1.5 becomes 90
    // seconds.
    costs->set("seconds",
               rt::Value(rt::num::toInt32(std::floor(game::Macro::getVal("fusionCostMinutesByRarity", order, 0) * 60 + 0.5))));

    auto description = rt::Object::create();
    description->set("baseOriginal", rt::Value(baseOriginal));
    description->set("feederOriginal", rt::Value(feederOriginal));
    description->set("baseBoost", rt::Value(baseBoost));
    description->set("feederBoost", rt::Value(feederBoost));
    description->set("totalBoost", rt::Value(totalBoost));
    description->set("baseFinal", rt::Value(baseFinal));
    description->set("costs", rt::Value(costs));
    return description;
}

void Monster::fuse(Monster& base, Monster& feeder) {
    // The outcome is computed before anything changes, since it depends on the current stats of
    // both beasts. Nothing is checked here: callers ask canFuseAsBase() and canFuseAsFeederTo()
    // beforehand.
    const rt::ObjectPtr description = describeFusion(base, feeder);
    const rt::Value totalBoost = description->get("totalBoost");
    for (size_t index = 0; index < kMonsterFusionStats.size(); ++index)
        base.incStatFromFusion(kMonsterFusionStatsAsCombatStats[index],
                               totalBoost.get(kMonsterFusionStats[index]).toInt32());
    base.incEchelon();
    // Only a Pet has an owner to be removed from; a plain Monster used as feeder stays as it is.
    // The removal comes last because the feeder's numbers are needed before it, and nothing may
    // rely on the feeder afterwards.
    if (auto* pet = dynamic_cast<Pet*>(&feeder))
        pet->deleteFromOwner();
}

// ---- talisman ----

Monster::TalismanPtr Monster::getEquipedTalisman() const {
    return m_EquipedTalismanData;
}

bool Monster::canEquipTalisman() const {
    return !m_EquipedTalismanData;
}

void Monster::equipTalisman(const TalismanPtr& talisman) {
    // An equipped talisman is not replaced. The new one is refused with a log line, so a swap has
    // to call removeTalisman() first.
    if (m_EquipedTalismanData) {
        rt::Log::info(kMonsterLog, "trying to equip a pet with a talisman when it already has one.");
        return;
    }
    // Only the pointer changes here. The talisman's crystals count in getStat() at once, while its
    // skill joins the beast's with the next updateSkills().
    m_EquipedTalismanData = talisman;
}

void Monster::removeTalisman() {
    if (!m_EquipedTalismanData) {
        rt::Log::info(kMonsterLog, "trying to remove a talisman from a pet when it doesn't have one.");
        return;
    }
    m_EquipedTalismanData = nullptr;
}

int32_t Monster::getStatFromTalisman(int32_t stat) const {
    const TalismanPtr talisman = getEquipedTalisman();
    if (!talisman || !talisman->m_CrystalSlots)
        return 0;
    int32_t total = 0;
    for (const rt::Value& item : talisman->m_CrystalSlots->items()) {
        const auto* slot =
            dynamic_cast<const game::tracked::TalismanCrystalDataVO*>(item.isObject() ? item.asObject().get() : nullptr);
        if (!slot || !slot->m_CrystalData)
            continue;
        const game::tracked::CrystalDataVO& crystal = *slot->m_CrystalData;
        // A power slot serves attack and defense alike; any other slot serves just the one stat
        // its modifiers name. The modifiers are compared for equality and not tested bit by bit,
        // so a combined value matches neither. Stats 2 and 3 get nothing from a talisman.
        std::optional<int32_t> counted;
        if (slot->m_Type == managers::TalismanManager::kCrystalTypePower) {
            if (stat == 0)
                counted = crystal.getAttack();
            else if (stat == 1)
                counted = crystal.getDefense();
        } else if (slot->m_TypeModifiers == managers::TalismanManager::kCrystalModifierAttack) {
            if (stat == 0)
                counted = crystal.getAttack();
        } else if (slot->m_TypeModifiers == managers::TalismanManager::kCrystalModifierDefense) {
            if (stat == 1)
                counted = crystal.getDefense();
        }
        // The running total is cut to an integer after every slot, so fractions do not add up: two
        // crystals of 15 at 50 percent give 7 and then 14, not 15. The product is formed in
        // doubles, which keeps it from overflowing an int32.
        if (counted)
            total = rt::num::toInt32(total + static_cast<double>(*counted) * slot->m_PercentPower / 100);
    }
    return total;
}

// ---- skin and art ----

void Monster::setSkinId(int32_t skinId) {
    m_SkinIndex = m_Tag->getSkinIndex(skinId);
}

int32_t Monster::getSkinId() const {
    // The skin is held as a position in the species' list and not as an id. A position outside the
    // list, or a species without skins, reads as -1.
    if (!m_Tag->m_Skins || m_SkinIndex < 0 || static_cast<uint32_t>(m_SkinIndex) >= m_Tag->m_Skins->length())
        return -1;
    const auto skin = m_Tag->getSkin(m_SkinIndex);
    return skin ? skin->m_Id : -1;
}

std::string Monster::getFilename(std::string_view name, int32_t index) const {
    return m_Tag->getFilenameForEvo(name, index, m_EvolutionStage, m_SkinIndex);
}

std::string Monster::getHudFilename(std::string_view name, int32_t index) const {
    return m_Tag->getHudFilenameForEvo(name, index, m_EvolutionStage, m_SkinIndex);
}

std::string Monster::getHudFilenameFullBody() const {
    return m_Tag->getHudFilenameFullBody(m_EvolutionStage, m_SkinIndex);
}

std::string Monster::getHudFilenamePortrait(int32_t) const {
    return m_Tag->getHudFilenamePortrait(m_EvolutionStage, m_SkinIndex);
}

void Monster::loadAnims() {
    // Loading amounts to setting a flag here. With noAnims the flag keeps its earlier value, also
    // when finishWaitingForAnims() leads here.
    if (!m_NoAnims)
        m_AnimsLoaded = true;
}

void Monster::finishWaitingForAnims() {
    // Works once: the waiting flag is cleared below, so a repeated call returns here without
    // loading again.
    if (!m_WaitingForAnims)
        return;
    m_WaitingForAnims = false;
    loadAnims();
}

// ---- texts ----

std::string Monster::petNameAndLevel() const {
    // The brackets hold the rarity name, and no level appears in the text. Without a record for
    // the stage, the name part stays empty and the brackets remain.
    const auto evolution = getEvolution(m_EvolutionStage);
    return (evolution ? evolution->m_Name : std::string()) + " [" + getRarityName() + "]";
}

std::string Monster::describeMonsterSkills() const {
    std::string text;
    if (m_Skills) {
        for (const SkillPtr& skill : *m_Skills) {
            if (skill)
                text += skill->describeSkill() + "\n";
        }
    }
    if (text.empty())
        text = managers::LocalizationManager::msg("monster_no_skills");
    return text;
}

rt::ObjectPtr Monster::describe() const {
    auto description = rt::Object::create();
    description->set("name", rt::Value(m_Tag->name));
    const auto element = m_Tag->element();
    description->set("elementName", element ? rt::Value(element->m_Name) : rt::Value::null());
    description->set("rarityName", rt::Value(getRarityName()));
    description->set("skills", rt::Value(describeMonsterSkills()));
    // Training XP belongs to pets. For a plain Monster the key is still set, with a default value,
    // so the description has the same keys for both.
    const auto* pet = dynamic_cast<const Pet*>(this);
    for (std::string_view name : kMonsterDescribeStats) {
        rt::Value value;
        if (name == "level")
            value = rt::Value(m_Level);
        else if (name == "trainingXp")
            value = pet ? rt::Value(pet->trainingXp()) : rt::Value();
        else if (name == "echelon")
            value = rt::Value(m_Echelon);
        else if (name == "attack")
            value = rt::Value(attack());
        else if (name == "defense")
            value = rt::Value(defense());
        else if (name == "speed")
            value = rt::Value(speed());
        else
            value = rt::Value(maxHealth());
        description->set(name, value);
    }
    return description;
}

void Monster::traceDebugInfo() const {
    rt::Log::info(kMonsterLog, "MONSTER INFO:");
    rt::Log::info(kMonsterLog, "  name: " + m_Tag->name);
    rt::Log::info(kMonsterLog, "  id: " + std::to_string(m_Tag->id));
    rt::Log::info(kMonsterLog, "  level: " + std::to_string(m_Level));
}

// ---- plain object ----

rt::ObjectPtr Monster::createObject() const {
    auto object = rt::Object::create();
    object->set("tagId", rt::Value(m_Tag->id));
    object->set("level", rt::Value(m_Level));
    // The capped number is written, so points above the maximum are lost when a beast is written
    // and read back.
    object->set("crystalEnhancement", rt::Value(getCrystalEnhancement()));
    object->set("echelon", rt::Value(m_Echelon));
    object->set("evolutionStage", rt::Value(m_EvolutionStage));
    object->set("skinIndex", rt::Value(m_SkinIndex));
    // The increments are copied into fresh vectors, so changing the object later does not alter
    // the beast.
    auto crystalStats = rt::Vector<int32_t>::create(std::vector<int32_t>(kMonsterStatCount, 0));
    auto echelonStats = rt::Vector<int32_t>::create(std::vector<int32_t>(kMonsterStatCount, 0));
    for (size_t index = 0; index < m_EchelonStats.size(); ++index) {
        crystalStats->items()[index] = m_CrystalStats[index];
        echelonStats->items()[index] = m_EchelonStats[index];
    }
    object->set("crystalStats", rt::Value(crystalStats));
    object->set("echelonStats", rt::Value(echelonStats));
    // Every stage up to the current one gets an entry, empty where no choice was made, so a
    // position in the list equals its stage when objectConstructor() reads it. Options stored for
    // later stages are not written.
    auto skillOptions = rt::VectorObject::create("String");
    for (int32_t stage = 0; stage <= m_EvolutionStage; ++stage)
        skillOptions->push(rt::Value(getEvolutionSkillOption(stage)));
    object->set("skillOptions", rt::Value(skillOptions));
    const rt::Value talisman = talismanAsObject(getEquipedTalisman());
    if (!talisman.isNull())
        object->set("tal", talisman);
    return object;
}

std::shared_ptr<Monster> Monster::objectConstructor(const rt::Value& data, const rt::Value& options,
                                                    std::string* refusal) {
    // Data without a tagId describes no beast and gives null without a log line. The refusal text
    // is filled only when the limits at the end are not met, not here or for an unknown species.
    const int32_t tagId = Utils::getObjectVal(data, "tagId", rt::Value(-1)).toInt32();
    if (tagId == -1)
        return nullptr;
    auto tag = managers::MonsterManager::getTagById(tagId);
    // Plain objects come from other players' records: an unknown species is
    // no beast rather than a failure of the screen that reads it.
    if (!tag) {
        rt::Log::warning(kMonsterLog, "objectConstructor: no species " + std::to_string(tagId));
        return nullptr;
    }
    const int32_t level = Utils::getObjectVal(data, "level", rt::Value(1)).toInt32();
    auto monster = std::make_shared<Monster>(tag, level, options);
    // One rebuild of the skills at the end serves every option read.
    monster->m_SkillsDeferred = true;
    monster->incCrystalEnhancement(Utils::getObjectVal(data, "crystalEnhancement", rt::Value(0)).toInt32());
    monster->setEchelon(Utils::getObjectVal(data, "echelon", rt::Value(0)).toInt32());
    const int32_t stage = Utils::getObjectVal(data, "evolutionStage", rt::Value(0)).toInt32();
    // The inner std::max matters for a species without evolutions, whose maximum is -1: std::clamp
    // is undefined when its upper bound lies below the lower one.
    monster->setEvolutionStage(std::clamp(stage, 0, std::max(0, monster->getMaxEvolutionStage())));
    const int32_t skinIndex = Utils::getObjectVal(data, "skinIndex", rt::Value(0)).toInt32();
    const int32_t skinCount = tag->m_Skins ? static_cast<int32_t>(tag->m_Skins->length()) : 0;
    // A position outside this species' skins falls back to 0, the first one.
    monster->m_SkinIndex = skinIndex >= 0 && skinIndex < skinCount ? skinIndex : 0;
    if (const auto stats = monsterStatList(Utils::getObjectVal(data, "echelonStats", rt::Value::null())))
        monster->m_EchelonStats = *stats;
    if (const auto stats = monsterStatList(Utils::getObjectVal(data, "crystalStats", rt::Value::null())))
        monster->m_CrystalStats = *stats;
    if (const auto skillOptions = monsterOptionList(Utils::getObjectVal(data, "skillOptions", rt::Value::null()))) {
        for (size_t index = 0; index < skillOptions->size(); ++index) {
            const rt::Value& option = (*skillOptions)[index];
            // Empty entries are skipped because setEvolutionSkillOption() fills the gap itself:
            // when only the entry at index 2 is set, stages 0 and 1 are appended as empty.
            if (option.isString() && !option.toString().empty())
                monster->setEvolutionSkillOption(static_cast<int32_t>(index), option.toString());
        }
    }
    monster->m_EquipedTalismanData = talismanFromObject(Utils::getObjectVal(data, "tal", rt::Value::null()));
    // The flag must be cleared first, or updateSkills() would return at once. The talisman is
    // already in place, so its skill is part of this rebuild, and the stats read below include the
    // skill bonuses.
    monster->m_SkillsDeferred = false;
    monster->updateSkills();
    // Plain objects come from other players' records: increments past what a
    // battle can hold would wrap the health or attack every tick. A beast
    // without increments has its species' stats, which are our content.
    const auto incremented = [](const std::array<int32_t, 4>& stats) {
        return std::any_of(stats.begin(), stats.end(), [](int32_t v) { return v != 0; });
    };
    if (!incremented(monster->m_EchelonStats) && !incremented(monster->m_CrystalStats) &&
        !monster->m_EquipedTalismanData)
        return monster;
    const double health = monster->maxHealth();
    // The interval in ticks of 1/30 s before the battle's own speed tuning.
    const double interval = rt::num::round(managers::CombatManager::speedToSeconds(monster->speed()) * 30);
    std::string refused;
    // Both limits are written as the negation of an in-range test, so NaN, for which every
    // comparison is false, is refused too.
    if (!(health >= 1 && health <= std::numeric_limits<int32_t>::max()))
        refused = "health " + rt::num::toString(health) + " outside 1..2147483647";
    else if (!(interval >= 1 && interval <= std::numeric_limits<int32_t>::max()))
        refused = "speed " + rt::num::toString(monster->speed()) +
                  " gives an attack interval outside 1..2147483647 ticks";
    if (!refused.empty()) {
        refused = "beast " + tag->name + " (species " + std::to_string(tagId) + "): " + refused;
        rt::Log::warning(kMonsterLog, "objectConstructor: " + refused);
        // The caller's text is optional and is left untouched when the beast is accepted.
        if (refusal)
            *refusal = refused;
        return nullptr;
    }
    return monster;
}

rt::Value Monster::talismanAsObject(const TalismanPtr& talisman) {
    if (!talisman)
        return rt::Value::null();
    auto object = rt::Object::create();
    object->set("id", rt::Value(talisman->m_RecipeId));
    if (!talisman->m_CrystalSlots)
        return rt::Value(object);
    auto slots = rt::Array::create();
    for (const auto& slot : talisman->m_CrystalSlots->itemsAs<game::tracked::TalismanCrystalDataVO>()) {
        // A locked slot is written as null and not left out, so the slots after it keep their
        // positions.
        if (!slot || !slot->m_IsUnlocked) {
            slots->push(rt::Value::null());
            continue;
        }
        auto entry = rt::Object::create();
        entry->set("type", rt::Value(slot->m_Type));
        // Attack and defense are written together or not at all: 0 and 5 writes both, 0 and 0
        // writes neither.
        if (slot->m_CrystalData && (slot->m_CrystalData->getAttack() != 0 || slot->m_CrystalData->getDefense() != 0)) {
            entry->set("attack", rt::Value(slot->m_CrystalData->getAttack()));
            entry->set("defense", rt::Value(slot->m_CrystalData->getDefense()));
        }
        if (slot->m_Type == managers::TalismanManager::kCrystalTypeElemental)
            entry->set("lock", rt::Value(slot->m_ElementLock));
        // talismanFromObject() branches on the same slot types for these keys, so the two
        // functions have to change together.
        if (slot->m_Type == managers::TalismanManager::kCrystalTypeElemental ||
            slot->m_Type == managers::TalismanManager::kCrystalTypePrismatic) {
            entry->set("mod", rt::Value(slot->m_TypeModifiers));
            entry->set("pow", rt::Value(slot->m_PercentPower));
        }
        slots->push(rt::Value(entry));
    }
    object->set("slots", rt::Value(slots));
    return rt::Value(object);
}

Monster::TalismanPtr Monster::talismanFromObject(const rt::Value& object) {
    // A missing or null entry means that the beast has no talisman.
    if (!object.toBoolean())
        return nullptr;
    auto talisman = std::make_shared<game::tracked::TalismanDataVO>();
    talisman->m_RecipeId = object.get("id").toInt32();
    const rt::Value slotsValue = object.get("slots");
    if (!slotsValue.toBoolean())
        return talisman;
    // Either kind of array is accepted. Any other value leaves the entries empty, and the talisman
    // then gets an empty slot list.
    std::vector<rt::Value> entries;
    if (const auto array = slotsValue.as<rt::Array>())
        entries = array->items();
    else if (const auto vector = slotsValue.as<rt::VectorObject>())
        entries = vector->items();
    auto slots = rt::VectorObject::create(game::tracked::TalismanCrystalDataVO::kAlias);
    for (const rt::Value& entry : entries) {
        if (!entry.toBoolean()) {
            slots->push(rt::Value::null());
            continue;
        }
        auto slot = std::make_shared<game::tracked::TalismanCrystalDataVO>();
        // Only unlocked slots travel; a power slot carries no strength.
        slot->m_IsUnlocked = true;
        // Full strength, as getStatFromTalisman() divides this number by 100. A pow entry read
        // further down replaces it for elemental and prismatic slots.
        slot->m_PercentPower = 100;
        if (!slot->m_CrystalData)
            slot->m_CrystalData = std::make_shared<game::tracked::CrystalDataVO>();
        if (entry.get("attack").toBoolean() || entry.get("defense").toBoolean()) {
            slot->m_CrystalData->m_Attack = entry.get("attack").toInt32();
            slot->m_CrystalData->m_Defense = entry.get("defense").toInt32();
        }
        slot->m_Type = entry.get("type").toInt32();
        if (slot->m_Type == managers::TalismanManager::kCrystalTypeElemental)
            slot->m_ElementLock = entry.get("lock").toInt32();
        if (slot->m_Type == managers::TalismanManager::kCrystalTypeElemental ||
            slot->m_Type == managers::TalismanManager::kCrystalTypePrismatic) {
            slot->m_TypeModifiers = entry.get("mod").toUint32();
            if (!entry.get("pow").isUndefined())
                slot->m_PercentPower = entry.get("pow").toInt32();
        }
        slots->push(rt::Value(slot));
    }
    talisman->m_CrystalSlots = slots;
    return talisman;
}

int32_t Monster::getChecksum(int32_t seed) const {
    // The values createObject writes, taken from the beast directly.
    const double s = seed;
    // Every value gets its own factor, so exchanging two different values changes the sum: with
    // seed 10, id 7 and level 5 begin with 11 x 7 + 12 x 5 = 137. The seed is held as a double, so
    // adding to a large one cannot overflow.
    int32_t sum = 0;
    sum = monsterChecksumStep(sum, s + 1, m_Tag->id);
    sum = monsterChecksumStep(sum, s + 2, m_Level);
    sum = monsterChecksumStep(sum, s + 3, m_Echelon);
    sum = monsterChecksumStep(sum, s + 4, m_EvolutionStage);
    // Crystal and fusion increments alternate. With four stats they take the factors seed + 5 to
    // seed + 12, and the skill options continue from seed + 13.
    const int32_t count = static_cast<int32_t>(m_EchelonStats.size());
    for (int32_t i = 0; i < count; ++i) {
        sum = monsterChecksumStep(sum, s + 2 * i + 5, m_CrystalStats[static_cast<size_t>(i)]);
        sum = monsterChecksumStep(sum, s + 2 * i + 6, m_EchelonStats[static_cast<size_t>(i)]);
    }
    for (int32_t j = 0; j <= m_EvolutionStage; ++j) {
        const std::string option = getEvolutionSkillOption(j);
        // An empty option has no character code: the sum starts again from 0.
        const double code = option.empty() ? rt::num::kNaN : static_cast<unsigned char>(option[0]);
        // NaN carries through the product and the sum, and the conversion turns it into 0, so
        // every term added before an empty option is dropped.
        sum = monsterChecksumStep(sum, s + 2 * count + 5 + j, code);
    }
    return sum;
}

std::shared_ptr<managers::vo::SpawnInfoVO> Monster::createSpawnInfo() const {
    auto spawn = std::make_shared<managers::vo::SpawnInfoVO>();
    spawn->m_MonsterId = m_Tag->id;
    // Equal limits pin the spawn to exactly this level. Increments, evolution stage, skin and
    // talisman are not passed on.
    spawn->m_MinLevel = m_Level;
    spawn->m_MaxLevel = m_Level;
    return spawn;
}

void Monster::setCooldownTime(double seconds) {
    // Stores a point in time and not a remaining duration, so nothing has to count it down; a
    // later call replaces the earlier deadline.
    coolDownTimer = LocalClock::deadlineInSecs(seconds);
}

} // namespace engine
