/*
 * Sorts skill definitions into groups by trigger, so that an event can go straight to the skills
 * that answer it. Adding a skill looks up its trigger word, works out a gate from its first
 * condition and appends the entry to the matching group.
 */
#include "game/battle/BattleSkillTable.h"

#include "engine/creatures/MonsterManager.h"
#include "engine/creatures/vo/MonsterSkillVO.h"
#include "engine/creatures/vo/SkillTriggerConditionVO.h"
#include "engine/creatures/vo/SkillTriggerVO.h"
#include "rt/lang/Vector.h"

namespace game::battle {

namespace {

using MM = managers::MonsterManager;

// The index of a word is cast to SkillTrigger, so the order here has to follow that enum; a
// swapped pair would file skills under the wrong event.
constexpr std::array<std::string_view, kSkillTriggerCount> kSkillTableWords = {
    MM::kSkillTriggerOnStart,         MM::kSkillTriggerOnAttack,          MM::kSkillTriggerOnAllyAttack,
    MM::kSkillTriggerOnDefend,        MM::kSkillTriggerOnAllyDefend,      MM::kSkillTriggerOnTakeDamage,
    MM::kSkillTriggerOnPostTakeDamage, MM::kSkillTriggerPostAttack,       MM::kSkillTriggerPostDefend,
    MM::kSkillTriggerOnPostAllDefend, MM::kSkillTriggerOnTime,            MM::kSkillTriggerOnReady,
    MM::kSkillTriggerOnHeal,          MM::kSkillTriggerOnStatus,          MM::kSkillTriggerOnEntityStart,
    MM::kSkillTriggerOnAttackBlocked,
};

// What the first condition asks of the owner alone. Any other condition (a
// chance draws from the battle's generator) gives no gate: the skill is
// looked at whenever its event comes.
void skillTableGate(TableSkill& entry) {
    // The first condition is enough for a gate because BattleSkill tests conditions in order and
    // stops at the first failure, so a closed gate skips no random draw.
    const auto& trigger = entry.skill->m_Trigger;
    if (!trigger || !trigger->m_Conditions || trigger->m_Conditions->length() == 0)
        return;
    const rt::Value& first = trigger->m_Conditions->items()[0];
    const auto condition = first.as<engine::vo::SkillTriggerConditionVO>();
    if (!condition)
        return;
    if (condition->m_Type == MM::kSkillTriggerConditionCooldown) {
        entry.gate = TableSkill::Gate::Cooldown;
    } else if (condition->m_Type == MM::kSkillTriggerConditionReady &&
               (condition->m_Target == MM::kSkillTargetOwner || condition->m_Target == MM::kSkillTargetFriend)) {
        entry.gate = TableSkill::Gate::OwnerReady;
        entry.timer = condition->m_Timer;
    }
}

} // namespace

std::optional<SkillTrigger> skillTriggerOf(std::string_view word) {
    for (size_t index = 0; index < kSkillTableWords.size(); ++index) {
        if (kSkillTableWords[index] == word)
            return static_cast<SkillTrigger>(index);
    }
    // For an unknown word add leaves the skill out without an error.
    return std::nullopt;
}

void SkillTable::clear() {
    for (Group& group : m_Groups)
        group.clear();
}

void SkillTable::add(const SkillPtr& skill) {
    if (!skill || !skill->m_Trigger)
        return;
    const auto trigger = skillTriggerOf(skill->m_Trigger->m_Type);
    if (!trigger)
        return;
    TableSkill entry{skill};
    skillTableGate(entry);
    // Appending keeps the order of adding within a group; a skill added twice gets two entries.
    m_Groups[static_cast<size_t>(*trigger)].push_back(std::move(entry));
}

void SkillTable::add(const std::optional<SkillList>& skills) {
    if (!skills)
        return;
    for (const SkillPtr& skill : *skills)
        add(skill);
}

} // namespace game::battle
