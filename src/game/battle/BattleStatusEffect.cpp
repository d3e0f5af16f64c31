#include "game/battle/BattleStatusEffect.h"

#include "engine/creatures/MonsterManager.h"
#include "engine/creatures/vo/MonsterStatusActionVO.h"
#include "engine/creatures/vo/MonsterStatusTypeVO.h"
#include "engine/creatures/vo/MonsterStatusVO.h"
#include "engine/defs/vo/FilenameTagVO.h"
#include "game/battle/BattleEntity.h"
#include "game/battle/IBattleTarget.h"
#include "rt/lang/Num.h"
#include "rt/lang/Vector.h"

#include <algorithm>

namespace game::battle {

namespace {

using StatusAction = engine::vo::MonsterStatusActionVO;

// Calls visit for each action of the definition in list order; the list may be absent.
template <typename Visit> void battleStatusEffectEachAction(const engine::vo::MonsterStatusVO& tag, Visit&& visit) {
    if (!tag.m_Actions)
        return;
    for (const rt::Value& item : tag.m_Actions->items()) {
        const auto* action = dynamic_cast<const StatusAction*>(item.isObject() ? item.asObject().get() : nullptr);
        if (action)
            visit(*action);
    }
}

double battleStatusEffectAmount(const StatusAction& action, const IBattleTarget* target) {
    if (action.m_PercentBased && target)
        return target->getMaxHealth() * action.m_Value;
    return action.m_Value;
}

} // namespace

BattleStatusEffect::BattleStatusEffect(std::shared_ptr<engine::vo::MonsterStatusVO> tag)
    : m_Tag(std::move(tag)), m_PowerDelta(rt::num::kNaN) {}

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

void BattleStatusEffect::adjustTime(int32_t now, double factor) {
    const double left = static_cast<double>(m_StartTime) + m_Tag->m_Time - now;
    m_StartTime = rt::num::toInt32(m_StartTime + left * factor);
}

bool BattleStatusEffect::removeAtTime(int32_t now) const {
    return m_Tag->m_Time != 0 && static_cast<int64_t>(now) >= static_cast<int64_t>(m_StartTime) + m_Tag->m_Time;
}

bool BattleStatusEffect::removeAtTurn(int32_t count) const {
    return m_Tag->m_Turns != 0 && static_cast<int64_t>(count) >= static_cast<int64_t>(m_StartTurn) + m_Tag->m_Turns;
}

bool BattleStatusEffect::removeAtHeal(int32_t count) const {
    return m_Tag->m_Heals != 0 && static_cast<int64_t>(count) >= static_cast<int64_t>(m_StartHeal) + m_Tag->m_Heals;
}

bool BattleStatusEffect::removeAtHit(int32_t count) const {
    return m_Tag->m_Hits != 0 && static_cast<int64_t>(count) >= static_cast<int64_t>(m_StartHit) + m_Tag->m_Hits;
}

bool BattleStatusEffect::hasAction(std::string_view word) const {
    bool found = false;
    battleStatusEffectEachAction(*m_Tag, [&](const StatusAction& action) { found = found || action.m_Type == word; });
    return found;
}

double BattleStatusEffect::product(std::string_view word) const {
    double result = 1;
    battleStatusEffectEachAction(*m_Tag, [&](const StatusAction& action) {
        if (action.m_Type == word)
            result *= action.m_Value;
    });
    return result;
}

bool BattleStatusEffect::removeOnDamage() const {
    return hasAction(managers::MonsterManager::kStatusActionRemoveOnDamage);
}

bool BattleStatusEffect::isFreezeStatus() const {
    return hasAction(managers::MonsterManager::kStatusActionAtbFreeze);
}

double BattleStatusEffect::getSpeedInc() const {
    return product(managers::MonsterManager::kStatusActionAtbSpeedChange);
}

double BattleStatusEffect::getHealMult() const {
    return product(managers::MonsterManager::kStatusActionMultiplyHealing);
}

double BattleStatusEffect::getDamageMult() const {
    return product(managers::MonsterManager::kStatusActionMultiplyDamage);
}

double BattleStatusEffect::getStatBonus(int32_t stat) const {
    double sum = 0;
    battleStatusEffectEachAction(*m_Tag, [&](const StatusAction& action) {
        if (action.m_Type != managers::MonsterManager::kStatusActionStatChange || action.m_Stat != stat)
            return;
        if (m_Target && action.m_PercentBased)
            sum += m_Target->getBaseStat(stat) * (action.m_Value - 1);
        else
            sum += action.m_Value;
    });
    return sum;
}

int32_t BattleStatusEffect::getPerTurnDamage(const IBattleTarget* target) const {
    int32_t sum = 0;
    battleStatusEffectEachAction(*m_Tag, [&](const StatusAction& action) {
        if (action.m_Type == managers::MonsterManager::kStatusActionDamagePerTurn)
            sum = rt::num::toInt32(sum + battleStatusEffectAmount(action, target));
    });
    return sum;
}

int32_t BattleStatusEffect::timeAmount(std::string_view word, const IBattleTarget* target, int32_t now) {
    const StatusAction* first = nullptr;
    battleStatusEffectEachAction(*m_Tag, [&](const StatusAction& action) {
        if (!first && action.m_Type == word)
            first = &action;
    });
    if (!first)
        return 0;
    const int32_t amount = rt::num::toInt32(battleStatusEffectAmount(*first, target));
    if (amount > 0 && static_cast<int64_t>(now) >= static_cast<int64_t>(first->m_OnTime) + m_IncrementTime) {
        m_IncrementTime = now;
        return amount;
    }
    return 0;
}

int32_t BattleStatusEffect::getTimeDamage(const IBattleTarget* target, int32_t now) {
    return timeAmount(managers::MonsterManager::kStatusActionDamagePerTime, target, now);
}

int32_t BattleStatusEffect::getTimeHeal(const IBattleTarget* target, int32_t now) {
    return timeAmount(managers::MonsterManager::kStatusActionHealPerTime, target, now);
}

} // namespace game::battle
