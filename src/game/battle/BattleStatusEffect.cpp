/*
 * Turns a status definition into quick answers for the entity that carries it. The constructor
 * sorts the definition's actions by their type word into lists, first-found pointers, products and
 * flags, and the getters then work from those without comparing words again. Expiry compares the
 * holder's current time or counters with the values stored at placement, so the start setters must
 * run before the removeAt tests mean anything. Damage and healing over time share one clock, which
 * moves when an amount is paid out.
 */
#include "game/battle/BattleStatusEffect.h"

#include "engine/creatures/MonsterManager.h"
#include "engine/creatures/vo/MonsterStatusActionVO.h"
#include "engine/creatures/vo/MonsterStatusTypeVO.h"
#include "engine/creatures/vo/MonsterStatusVO.h"
#include "engine/defs/vo/FilenameTagVO.h"
#include "game/battle/BattleEntity.h"
#include "game/battle/IBattleTarget.h"
#include "rt/lang/Num.h"
#include "rt/lang/ObjectCast.h"
#include "rt/lang/Vector.h"

#include <algorithm>

namespace game::battle {

namespace {

using StatusAction = engine::vo::MonsterStatusActionVO;

// Calls visit for each action of the definition in list order; the list may be absent.
template <typename Visit> void battleStatusEffectEachAction(const engine::vo::MonsterStatusVO& tag, Visit&& visit) {
    if (!tag.m_Actions)
        return;
    // Items that are not status actions give a null cast and are passed over.
    for (const rt::Value& item : tag.m_Actions->items()) {
        const auto* action = rt::objectCast<StatusAction>(item);
        if (action)
            visit(*action);
    }
}

// A percent-based value is a fraction of the target's maximum health: 0.05 on a maximum of 200
// gives 10.
double battleStatusEffectAmount(const StatusAction& action, const IBattleTarget* target) {
    if (action.m_PercentBased && target)
        return target->getMaxHealth() * action.m_Value;
    return action.m_Value;
}

} // namespace

// The lists keep raw pointers to the definition's actions, so m_Tag must not be null and its
// action list must stay unchanged while the effect lives. The power delta is NaN until
// setPowerDelta stores a number.
BattleStatusEffect::BattleStatusEffect(std::shared_ptr<engine::vo::MonsterStatusVO> tag)
    : m_Tag(std::move(tag)), m_PowerDelta(rt::num::kNaN) {
    using MM = managers::MonsterManager;
    // The products multiply in list order, as they would be asked for.
    battleStatusEffectEachAction(*m_Tag, [this](const StatusAction& action) {
        // For damage and healing over time the first action wins and later ones are ignored.
        // Factors multiply instead: speed changes of 0.5 and 1.5 leave 0.75. Words not tested here
        // have no influence on this class's answers.
        const std::string& word = action.m_Type;
        if (word == MM::kStatusActionStatChange)
            m_StatChanges.push_back(&action);
        else if (word == MM::kStatusActionDamagePerTurn)
            m_PerTurnDamages.push_back(&action);
        else if (word == MM::kStatusActionDamagePerTime && !m_DamagePerTime)
            m_DamagePerTime = &action;
        else if (word == MM::kStatusActionHealPerTime && !m_HealPerTime)
            m_HealPerTime = &action;
        else if (word == MM::kStatusActionAtbSpeedChange)
            m_SpeedInc *= action.m_Value;
        else if (word == MM::kStatusActionMultiplyHealing)
            m_HealMult *= action.m_Value;
        else if (word == MM::kStatusActionMultiplyDamage)
            m_DamageMult *= action.m_Value;
        else if (word == MM::kStatusActionRemoveOnDamage)
            m_IsRemovedOnDamage = true;
        else if (word == MM::kStatusActionAtbFreeze)
            m_IsFreeze = true;
    });
}

bool BattleStatusEffect::isNegative() const {
    return m_Tag->m_Negative;
}

int32_t BattleStatusEffect::getNegativeType() const {
    return m_Tag->m_NegativeType;
}

bool BattleStatusEffect::isType(int32_t typeId) const {
    if (!m_Tag->m_Types)
        return false;
    const auto& types = m_Tag->m_Types->items();
    return std::find(types.begin(), types.end(), typeId) != types.end();
}

std::optional<std::string> BattleStatusEffect::getEffect() const {
    if (!m_Tag->m_Types)
        return std::nullopt;
    for (const int32_t typeId : m_Tag->m_Types->items()) {
        // A type id may have no definition, and a type may have no art; both cases move on to the
        // next id.
        const auto type = managers::MonsterManager::getStatusType(typeId);
        if (type && type->m_Effect && type->m_Effect->isSet())
            return type->m_Effect->getFilename();
    }
    return std::nullopt;
}

uint32_t BattleStatusEffect::getTint() const {
    if (m_Tag->m_Types) {
        for (const int32_t typeId : m_Tag->m_Types->items()) {
            const auto type = managers::MonsterManager::getStatusType(typeId);
            if (type && type->m_Tint != 0xFFFFFF)
                return type->m_Tint;
        }
    }
    return 0xFFFFFF;
}

std::optional<std::string> BattleStatusEffect::getIconFilename() const {
    if (!m_Tag->m_StatusIcon)
        return std::nullopt;
    return m_Tag->m_StatusIcon->getFilename();
}

// The duration belongs to the definition, so the start is moved instead. Start 100, duration 60,
// now 130: 30 ticks are left, and a factor of 0.5 moves the start to 115, so the end goes from 160
// to 175 and 45 ticks are left. A factor of -1 makes the effect end now. The clock for amounts
// over time is not touched.
void BattleStatusEffect::adjustTime(int32_t now, double factor) {
    const double left = static_cast<double>(m_StartTime) + m_Tag->m_Time - now;
    m_StartTime = rt::num::toInt32(m_StartTime + left * factor);
}

// A duration of 0 means no time limit. Otherwise the end tick itself counts: start 100 and
// duration 60 answer true from 160 on.
bool BattleStatusEffect::removeAtTime(int32_t now) const {
    return m_Tag->m_Time != 0 && static_cast<int64_t>(now) >= static_cast<int64_t>(m_StartTime) + m_Tag->m_Time;
}

// The count is a running total, compared with its value at placement: placed at turn 3 for 2
// turns, the effect ends when the count reaches 5. Heals and hits below work alike, each with 0 as
// no limit.
bool BattleStatusEffect::removeAtTurn(int32_t count) const {
    return m_Tag->m_Turns != 0 && static_cast<int64_t>(count) >= static_cast<int64_t>(m_StartTurn) + m_Tag->m_Turns;
}

bool BattleStatusEffect::removeAtHeal(int32_t count) const {
    return m_Tag->m_Heals != 0 && static_cast<int64_t>(count) >= static_cast<int64_t>(m_StartHeal) + m_Tag->m_Heals;
}

bool BattleStatusEffect::removeAtHit(int32_t count) const {
    return m_Tag->m_Hits != 0 && static_cast<int64_t>(count) >= static_cast<int64_t>(m_StartHit) + m_Tag->m_Hits;
}

bool BattleStatusEffect::removeOnDamage() const {
    return m_IsRemovedOnDamage;
}

bool BattleStatusEffect::isFreezeStatus() const {
    return m_IsFreeze;
}

double BattleStatusEffect::getSpeedInc() const {
    return m_SpeedInc;
}

double BattleStatusEffect::getHealMult() const {
    return m_HealMult;
}

double BattleStatusEffect::getDamageMult() const {
    return m_DamageMult;
}

double BattleStatusEffect::getStatBonus(int32_t stat) const {
    double sum = 0;
    for (const StatusAction* action : m_StatChanges) {
        if (action->m_Stat != stat)
            continue;
        // A percent-based value is a factor on the base stat, and just the part beyond 1 is a
        // bonus: base 200 with 1.25 adds 50, with 0.75 it takes away 50.
        if (m_Target && action->m_PercentBased)
            sum += m_Target->getBaseStat(stat) * (action->m_Value - 1);
        else
            sum += action->m_Value;
    }
    return sum;
}

int32_t BattleStatusEffect::getPerTurnDamage(const IBattleTarget* target) const {
    int32_t sum = 0;
    for (const StatusAction* action : m_PerTurnDamages)
        sum = rt::num::toInt32(sum + battleStatusEffectAmount(*action, target));
    return sum;
}

// Pays the amount once the action's interval has passed since the last payment or the placement.
// Placed at 100 with an interval of 20, it is due at 120; if first asked at 123 it pays once, and
// the next payment is due at 143.
int32_t BattleStatusEffect::timeAmount(const StatusAction* first, const IBattleTarget* target, int32_t now) {
    if (!first)
        return 0;
    const int32_t amount = rt::num::toInt32(battleStatusEffectAmount(*first, target));
    // An amount of zero or less neither pays nor moves the clock. Since the clock is shared, a
    // payment of damage also restarts the wait for healing, and the reverse, so the order in which
    // the holder asks matters.
    if (amount > 0 && static_cast<int64_t>(now) >= static_cast<int64_t>(first->m_OnTime) + m_IncrementTime) {
        m_IncrementTime = now;
        return amount;
    }
    return 0;
}

int32_t BattleStatusEffect::getTimeDamage(const IBattleTarget* target, int32_t now) {
    return timeAmount(m_DamagePerTime, target, now);
}

int32_t BattleStatusEffect::getTimeHeal(const IBattleTarget* target, int32_t now) {
    return timeAmount(m_HealPerTime, target, now);
}

} // namespace game::battle
