/*
 * Holds the state shared by fighters in a battle: an active flag, bonus skills, skill cooldowns
 * and status effects. Bonus skills go into a plain list and a table by trigger, and lookups
 * combine that table with the entity's own. Cooldowns are stored as absolute battle times, so
 * nothing has to count them down. Status effects sit in one list in order of arrival; the getters
 * combine their answers by sum, product or first match, and the timed removals all pass through
 * removeStatusWhere to removeStatus. Without a simulation the battle time is 0.
 */
#include "game/battle/BattleEntity.h"

#include "engine/creatures/MonsterManager.h"
#include "engine/creatures/vo/MonsterModShape.h"
#include "engine/creatures/vo/MonsterSkillVO.h"
#include "engine/creatures/vo/SkillActionVO.h"
#include "engine/creatures/vo/SkillTriggerVO.h"
#include "game/battle/BattleSide.h"
#include "game/battle/BattleStatusEffect.h"
#include "game/battle/IBattleTarget.h"
#include "game/battle/TimeActiveSimulation.h"
#include "rt/lang/Object.h"
#include "rt/lang/Vector.h"

#include <algorithm>
#include <climits>

namespace game::battle {

namespace {

// Limits the value while it is still 64 bits wide, since narrowing first would already have lost
// the overflow.
int32_t battleEntityClamp(int64_t value) {
    return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

} // namespace

BattleEntity::BattleEntity() = default;

BattleEntity::~BattleEntity() = default;

// Effects are popped directly, without going through removeStatus. The board hears of the
// activation only if the entity was inactive.
void BattleEntity::restart() {
    while (!m_StatusEffects.empty())
        m_StatusEffects.pop_back();
    m_SkillCooldown.clear();
    setActive(true);
    resetSkills();
}

void BattleEntity::setActive(bool active) {
    // Setting the same value again does not notify the board. On a real change the flag is stored
    // first, so the board reads the new state.
    if (m_Active == active)
        return;
    m_Active = active;
    if (m_Board)
        m_Board->activeChanged(*this);
}

int32_t BattleEntity::getBattleTime() const {
    return m_Simulation ? m_Simulation->getBattleTime() : 0;
}

// ---- bonus skills ----

void BattleEntity::addSkill(const SkillPtr& skill) {
    // The list exists from the first bonus skill on; until then attackShapeBonus returns at once.
    if (!m_BonusSkills)
        m_BonusSkills.emplace();
    m_BonusSkills->push_back(skill);
    // List and table must both receive the skill: attackShapeBonus reads the list, trigger lookups
    // read the table.
    m_BonusTable.add(skill);
    // Told last, when both already hold the new skill.
    if (m_Simulation)
        m_Simulation->skillsChanged();
}

std::optional<IBattleEntity::SkillList> BattleEntity::getSkillsByTriggerType(std::string_view type) const {
    std::optional<SkillList> result;
    // A word no trigger has fires nothing.
    const auto trigger = skillTriggerOf(type);
    if (!trigger)
        return result;
    forEachSkill(*trigger, [&result](const TableSkill& entry) {
        // The list is made at the first hit, so a caller gets either no value or at least one
        // skill, never an empty list.
        if (!result)
            result.emplace();
        result->push_back(entry.skill);
    });
    return result;
}

bool BattleEntity::hasSkills(SkillTrigger trigger) const {
    if (m_BonusTable.has(trigger))
        return true;
    // The own table may be null; then the bonus table alone decides.
    const SkillTable* own = ownSkillTable();
    return own && own->has(trigger);
}

// Looks for a passive shape change: a bonus skill with no trigger and exactly one action, of the
// shape attack type. The first one whose shape id is found wins; an id that is not found lets the
// search go on.
std::shared_ptr<managers::vo::MonsterModShape> BattleEntity::attackShapeBonus() const {
    if (!m_BonusSkills)
        return nullptr;
    for (const SkillPtr& skill : *m_BonusSkills) {
        if (!skill || skill->m_Trigger || !skill->m_Actions || skill->m_Actions->length() != 1)
            continue;
        const auto action = skill->m_Actions->items()[0].as<engine::vo::SkillActionVO>();
        if (!action || action->m_Type != managers::MonsterManager::kSkillActionShapeAttack)
            continue;
        if (auto shape = managers::MonsterManager::getShape(action->m_ShapeId))
            return shape;
    }
    return nullptr;
}

// ---- cooldowns ----

void BattleEntity::setSkillCooldown(int32_t id, int32_t ticks) {
    // Stores the end, not the duration: 10 ticks set at battle time 40 store 50. A new call for
    // the same id replaces the old end.
    m_SkillCooldown[id] = getBattleTime() + ticks;
}

// An id never set, or stored as 0, is ready. An end of 50 is not ready at 49 and is ready at 50.
bool BattleEntity::skillCooldownReady(int32_t id) const {
    const auto found = m_SkillCooldown.find(id);
    if (found == m_SkillCooldown.end() || found->second == 0)
        return true;
    return getBattleTime() >= found->second;
}

rt::ObjectPtr BattleEntity::createObject() const {
    return nullptr;
}

double BattleEntity::getBaseStat(int32_t) const {
    return 1.0;
}

// ---- status effects ----

void BattleEntity::newStatusEffect(const EffectPtr& effect) {
    // One negative effect of a type is held at a time, so a new one replaces the old. Effects that
    // are not negative pile up. The effect must not be null.
    if (effect->isNegative()) {
        if (EffectPtr held = getNegativeEffect(effect->getNegativeType()))
            removeStatus(held);
    }
    // The effect knows its bearer before it enters the list.
    effect->setTarget(this);
    addStatus(effect);
}

// Returns the first match in order of arrival.
BattleEntity::EffectPtr BattleEntity::getNegativeEffect(int32_t negativeType) const {
    for (const EffectPtr& effect : m_StatusEffects) {
        if (effect->isNegative() && effect->getNegativeType() == negativeType)
            return effect;
    }
    return nullptr;
}

bool BattleEntity::hasStatusEffectType(int32_t type) const {
    for (const EffectPtr& effect : m_StatusEffects) {
        if (effect->isType(type))
            return true;
    }
    return false;
}

std::optional<std::string> BattleEntity::getNegativeEffectIcon(int32_t negativeType) const {
    const EffectPtr effect = getNegativeEffect(negativeType);
    if (!effect)
        return std::nullopt;
    return effect->getIconFilename();
}

void BattleEntity::addStatus(const EffectPtr& effect) {
    m_StatusEffects.push_back(effect);
}

// Compares addresses, so two effects with equal content remain distinct. The result is -1 when the
// effect is not held.
int32_t BattleEntity::statusIndex(const BattleStatusEffect* effect) const {
    for (size_t i = 0; i < m_StatusEffects.size(); ++i) {
        if (m_StatusEffects[i].get() == effect)
            return static_cast<int32_t>(i);
    }
    return -1;
}

void BattleEntity::removeStatus(const EffectPtr& effect) {
    const int32_t index = statusIndex(effect.get());
    // An effect that is not held is ignored. Erasing keeps the order of the rest, on which the
    // first-match getters depend.
    if (index >= 0)
        m_StatusEffects.erase(m_StatusEffects.begin() + index);
}

// Tests each effect in place and removes those that pass. After a removal the index stays, because
// the next effect has moved into that slot: if the first two of three pass, both go at index 0 and
// the third is tested there.
void BattleEntity::removeStatusWhere(const std::function<bool(const BattleStatusEffect&)>& test) {
    size_t index = 0;
    while (index < m_StatusEffects.size()) {
        if (test(*m_StatusEffects[index])) {
            // A copy: removeStatus may re-time the attack and must see the effect held.
            const EffectPtr effect = m_StatusEffects[index];
            // The size shows whether removeStatus really took the effect out.
            const size_t before = m_StatusEffects.size();
            removeStatus(effect);
            if (m_StatusEffects.size() == before)
                ++index; // an override kept it: go on rather than loop for ever
        } else {
            ++index;
        }
    }
}

// The effect itself decides whether the time is up. Here and in the removals below, the empty
// check merely spares the setup of the test, as an empty list would end the loop at once.
void BattleEntity::removeStatusEffectAtTime(int32_t time) {
    if (!m_StatusEffects.empty())
        removeStatusWhere([time](const BattleStatusEffect& effect) { return effect.removeAtTime(time); });
}

void BattleEntity::removeStatusEffectOnDamage() {
    if (!m_StatusEffects.empty())
        removeStatusWhere([](const BattleStatusEffect& effect) { return effect.removeOnDamage(); });
}

void BattleEntity::removeStatusEffectOnTurn(int32_t turnCount) {
    if (!m_StatusEffects.empty())
        removeStatusWhere([turnCount](const BattleStatusEffect& effect) { return effect.removeAtTurn(turnCount); });
}

void BattleEntity::removeStatusEffectOnHeal(int32_t healCount) {
    if (!m_StatusEffects.empty())
        removeStatusWhere([healCount](const BattleStatusEffect& effect) { return effect.removeAtHeal(healCount); });
}

void BattleEntity::removeStatusEffectOnHit(int32_t hitCount) {
    if (!m_StatusEffects.empty())
        removeStatusWhere([hitCount](const BattleStatusEffect& effect) { return effect.removeAtHit(hitCount); });
}

void BattleEntity::removeStatusEffectByType(int32_t type) {
    if (!m_StatusEffects.empty())
        removeStatusWhere([type](const BattleStatusEffect& effect) { return effect.isType(type); });
}

// Adds the damage of all effects for this time in 64 bits: two of 2,000,000,000 sum to
// 4,000,000,000 and are returned as 2,147,483,647.
int32_t BattleEntity::getPerTimeDamage(int32_t time) {
    int64_t sum = 0; // outside data: no wrap-around
    // By index: the effects' answers do not change the list, but stay safe if they did.
    for (size_t index = 0; index < m_StatusEffects.size(); ++index)
        sum += m_StatusEffects[index]->getTimeDamage(asTarget(), time);
    return battleEntityClamp(sum);
}

int32_t BattleEntity::getPerTimeHeal(int32_t time) {
    int64_t sum = 0; // outside data: no wrap-around
    for (size_t index = 0; index < m_StatusEffects.size(); ++index)
        sum += m_StatusEffects[index]->getTimeHeal(asTarget(), time);
    return battleEntityClamp(sum);
}

int32_t BattleEntity::getPerTurnDamage() const {
    int64_t sum = 0; // outside data: no wrap-around
    // The effects take a non-const target, so the const is cast away to obtain one.
    auto* self = const_cast<BattleEntity*>(this)->asTarget();
    for (const EffectPtr& effect : m_StatusEffects)
        sum += effect->getPerTurnDamage(self);
    return battleEntityClamp(sum);
}

// One freezing effect is enough, whatever the others say.
bool BattleEntity::isAtbFrozen() const {
    for (const EffectPtr& effect : m_StatusEffects) {
        if (effect->isFreezeStatus())
            return true;
    }
    return false;
}

// Factors multiply: 0.5 and 1.5 together give 0.75. With no effects the result is 1, which leaves
// a speed unchanged.
double BattleEntity::getSpeedInc() const {
    double product = 1.0;
    for (const EffectPtr& effect : m_StatusEffects)
        product *= effect->getSpeedInc();
    return product;
}

// Bonuses add up, unlike the factors around it, so no effects means 0.
double BattleEntity::getStatusEffectStatBonus(int32_t stat) const {
    double sum = 0.0;
    for (const EffectPtr& effect : m_StatusEffects)
        sum += effect->getStatBonus(stat);
    return sum;
}

double BattleEntity::getStatusEffectHealMult() const {
    double product = 1.0;
    for (const EffectPtr& effect : m_StatusEffects)
        product *= effect->getHealMult();
    return product;
}

double BattleEntity::getStatusEffectDamageMult() const {
    double product = 1.0;
    for (const EffectPtr& effect : m_StatusEffects)
        product *= effect->getDamageMult();
    return product;
}

// 0xFFFFFF counts as no tint. The earliest effect with another tint wins; tints are not mixed.
uint32_t BattleEntity::getStatusColor() const {
    for (const EffectPtr& effect : m_StatusEffects) {
        const uint32_t tint = effect->getTint();
        if (tint != 0xFFFFFF)
            return tint;
    }
    return 0xFFFFFF;
}

std::optional<std::string> BattleEntity::getStatusEffect() const {
    for (const EffectPtr& effect : m_StatusEffects) {
        // Effects with no name or an empty one are passed over, so a later effect can still supply
        // it.
        if (auto name = effect->getEffect(); name && !name->empty())
            return name;
    }
    return std::nullopt;
}

} // namespace game::battle
