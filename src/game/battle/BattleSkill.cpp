/*
 * Evaluates one skill for one event and carries out its actions. init must come first, since the
 * checks read the definition and owner without testing them. The setters then fill in target,
 * friend, attack or status, and one that completes the set runs checkSkill itself. A skill that
 * passes is queued on its attack, or handed to the simulation when it has none; applySkill then
 * starts the cooldown and walks the actions.
 */
#include "game/battle/BattleSkill.h"

#include "engine/creatures/ElementManager.h"
#include "engine/creatures/MonsterManager.h"
#include "engine/creatures/vo/MonsterModShape.h"
#include "engine/creatures/vo/MonsterSkillVO.h"
#include "engine/creatures/vo/SkillActionVO.h"
#include "engine/creatures/vo/SkillTriggerConditionVO.h"
#include "engine/creatures/vo/SkillTriggerVO.h"
#include "engine/defs/vo/IntPoint.h"
#include "game/battle/BattleAttackInfo.h"
#include "game/battle/BattleEntity.h"
#include "game/battle/BattleGrid.h"
#include "game/battle/BattleMonster.h"
#include "game/battle/BattleStatusEffect.h"
#include "game/battle/IBattleAttacker.h"
#include "game/battle/IBattleTarget.h"
#include "game/battle/TimeActiveSimulation.h"
#include "rt/lang/Error.h"
#include "rt/lang/Num.h"
#include "rt/lang/ObjectCast.h"
#include "rt/lang/Vector.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace game::battle {

namespace {

using MM = managers::MonsterManager;
using Action = engine::vo::SkillActionVO;
using EntityList = BattleEntityList;

template <typename T> const T* battleSkillItem(const rt::Value& item) {
    return rt::objectCast<T>(item);
}

// Codes outside 1 to 5 give false, and so does a NaN on either side.
bool battleSkillCompare(double a, uint32_t code, double b) {
    switch (code) {
    case 1: return a > b;
    case 2: return a == b;
    case 3: return a < b;
    case 4: return a >= b;
    case 5: return a <= b;
    default: return false;
    }
}

} // namespace

BattleSkill::BattleSkill(TimeActiveSimulation* simulation) : m_Simulation(simulation) {}

BattleSkill::~BattleSkill() = default;

void BattleSkill::init(std::shared_ptr<engine::vo::MonsterSkillVO> skill, EntityPtr owner) {
    // Both are dereferenced without a test from here on, so a missing one stops here instead of in
    // a later check.
    if (!skill || !owner)
        throw rt::ReferenceError("BattleSkill: a skill needs a definition and an owner");
    m_Skill = std::move(skill);
    m_Owner = std::move(owner);
}

void BattleSkill::setAttack(const std::shared_ptr<BattleAttackInfo>& attack) {
    m_Attack = attack;
    // The weak pointer alone cannot tell an attack that has gone from one that was never set;
    // checkSkill needs that difference.
    m_HasAttack = attack != nullptr;
    // The friend is the party the trigger word speaks of and the target the one facing it: the
    // attacker is the friend for an attack word, the defender for a defend word. Any other word
    // leaves both as they were.
    if (attack && m_Skill->m_Trigger) {
        const std::string& word = m_Skill->m_Trigger->m_Type;
        const EntityPtr& defender = attack->defenderEntity();
        const EntityPtr& attacker = attack->attackerEntity();
        if (word == MM::kSkillTriggerOnAttack || word == MM::kSkillTriggerOnAllyAttack ||
            word == MM::kSkillTriggerPostAttack) {
            m_Target = defender;
            m_Friend = attacker;
        } else if (word == MM::kSkillTriggerOnDefend || word == MM::kSkillTriggerOnAllyDefend ||
                   word == MM::kSkillTriggerOnPostAllDefend || word == MM::kSkillTriggerPostDefend) {
            m_Target = attacker;
            m_Friend = defender;
        }
    }
    // Unlike the other setters this one tests at once, even with target or friend still empty, so
    // whatever else the conditions need must be in place by now.
    checkSkill();
}

void BattleSkill::setStatus(const std::shared_ptr<BattleStatusEffect>& status) {
    m_Status = status;
    BattleEntity* holder = status ? status->getTarget() : nullptr;
    m_Target = holder ? holder->shared_from_this() : nullptr;
    // Without a friend the test waits for setFriend. If the status has a holder, either order of
    // the two calls tests once.
    if (m_Friend)
        checkSkill();
}

void BattleSkill::setTarget(EntityPtr target) {
    m_Target = std::move(target);
    if (m_Friend && m_Target)
        checkSkill();
}

void BattleSkill::setFriend(EntityPtr friendEntity) {
    m_Friend = std::move(friendEntity);
    if (m_Target && m_Friend)
        checkSkill();
}

bool BattleSkill::isReady(int32_t phase) const {
    return phase >= m_Skill->m_ActionTiming;
}

// A known word also gives null while its role is empty, so the fallbacks in checkTriggerCondition
// and applySkillAction cover both cases.
BattleEntity* BattleSkill::getTarget(std::string_view word) const {
    if (word == MM::kSkillTargetFriend)
        return m_Friend.get();
    if (word == MM::kSkillTargetTarget)
        return m_Target.get();
    if (word == MM::kSkillTargetOwner)
        return m_Owner.get();
    return nullptr;
}

bool BattleSkill::isValidTarget(const BattleEntity* entity) {
    return entity && !entity->isTreasure();
}

bool BattleSkill::isValidTarget(const IBattleEntity* entity) {
    return entity && isValidTarget(&const_cast<IBattleEntity*>(entity)->entity());
}

// ---- evaluation ----

void BattleSkill::checkSkill() {
    if (!checkTrigger())
        return;
    // With an attack the skill joins its list and waits there; if the attack has gone by now, the
    // skill is dropped, not applied at once. shared_from_this needs the skill itself to be held by
    // a shared_ptr.
    if (m_HasAttack) {
        if (const auto attack = m_Attack.lock())
            attack->addSkill(shared_from_this());
        return;
    }
    m_Simulation->applySkill(shared_from_this());
}

bool BattleSkill::checkTrigger() {
    // A trigger without conditions always passes.
    if (!m_Skill->m_Trigger || !m_Skill->m_Trigger->m_Conditions)
        return true;
    // All conditions must hold; they are tested in list order and the first failure ends the walk.
    // A chance placed after a failed condition draws no random number, so reordering a list
    // changes the battle's random sequence. An empty list passes.
    for (const rt::Value& item : m_Skill->m_Trigger->m_Conditions->items()) {
        const auto* condition = battleSkillItem<engine::vo::SkillTriggerConditionVO>(item);
        if (!condition || !checkTriggerCondition(*condition))
            return false;
    }
    return true;
}

int32_t BattleSkill::elementFromEntity(const BattleEntity* entity) {
    if (!entity)
        return -1;
    auto* self = const_cast<BattleEntity*>(entity);
    if (IBattleAttacker* attacker = self->asAttacker())
        return attacker->getElementId();
    if (IBattleTarget* target = self->asTarget())
        return target->getElementId();
    return -1;
}

int32_t BattleSkill::monsterFromEntity(const BattleEntity* entity) {
    const auto* monster = dynamic_cast<const BattleMonster*>(entity);
    return monster ? monster->getMonsterId() : -1;
}

bool BattleSkill::checkTriggerCondition(const engine::vo::SkillTriggerConditionVO& condition) {
    BattleEntity* subject = getTarget(condition.m_Target);
    // An unknown word or an empty role falls back to the target, which may be null as well.
    if (!subject)
        subject = m_Target.get();
    // A chest as subject fails any condition, even cooldown and chance, which do not otherwise
    // look at the subject. No random number is drawn then.
    if (subject && subject->isTreasure())
        return false;
    const std::string& word = condition.m_Type;
    if (word == MM::kSkillTriggerConditionCooldown)
        return m_Owner->skillCooldownReady(m_Skill->m_Id);
    if (word == MM::kSkillTriggerConditionPercent)
        return m_Simulation->getRandom() < condition.m_Chance;
    if (word == MM::kSkillTriggerConditionHealth) {
        IBattleTarget* target = subject ? subject->asTarget() : nullptr;
        if (!target)
            return false;
        return battleSkillCompare(target->getHealth() / target->getMaxHealth(), condition.m_Op,
                                  condition.m_HealthPercent);
    }
    if (word == MM::kSkillTriggerConditionReady) {
        IBattleAttacker* attacker = subject ? subject->asAttacker() : nullptr;
        // The test is made for a moment m_Timer before now: at battle time 5000 with a timer of
        // 1000, isAttackReady is asked about 4000.
        return attacker && attacker->isAttackReady(m_Simulation->getBattleTime() - condition.m_Timer);
    }
    // m_HasStatus false asks for the absence of the status, yet a null subject fails in both
    // cases.
    if (word == MM::kSkillTriggerConditionStatusType)
        return subject && subject->hasStatusEffectType(condition.m_StatusTypeId) == condition.m_HasStatus;
    if (word == MM::kSkillTriggerConditionOnStatusType)
        return m_Status && m_Status->isType(condition.m_StatusTypeId);
    if (word == MM::kSkillTriggerConditionElement) {
        const int32_t element = elementFromEntity(subject);
        return element != -1 && element == condition.m_ElementId;
    }
    if (word == MM::kSkillTriggerConditionElementCompare)
        return managers::ElementManager::elementCompare(elementFromEntity(m_Owner.get()), condition.m_ElementCompare,
                                                        elementFromEntity(subject)) == condition.m_IsTrue;
    if (word == MM::kSkillTriggerConditionSideCompare)
        return subject && (m_Owner->getSide() == subject->getSide()) == condition.m_SideCompare;
    if (word == MM::kSkillTriggerConditionPosition) {
        if (!subject)
            return false;
        // The cell comes from the position without the side, so entities at the same position on
        // two sides share a cell.
        const BattleGrid::Cell owner = BattleGrid::positionToGrid(m_Owner->getPosition());
        const BattleGrid::Cell other = BattleGrid::positionToGrid(subject->getPosition());
        const auto shape = MM::getShape(condition.m_ShapeId);
        if (!shape || !shape->m_Positions)
            return owner == other;
        for (const rt::Value& item : shape->m_Positions->items()) {
            const auto* offset = battleSkillItem<managers::vo::IntPoint>(item);
            // Offsets count from the owner: from cell (1, 0) an offset of (1, 1) reaches a subject
            // at (2, 1).
            if (offset && owner.x + offset->m_X == other.x && owner.y + offset->m_Y == other.y)
                return true;
        }
        return false;
    }
    if (word == MM::kSkillTriggerConditionPositionAbsolute) {
        if (!subject || !condition.m_Positions)
            return false;
        const auto& positions = condition.m_Positions->items();
        return std::find(positions.begin(), positions.end(), subject->getPosition()) != positions.end();
    }
    if (word == MM::kSkillTriggerConditionDuplicateElement || word == MM::kSkillTriggerConditionDuplicateMonster) {
        const bool byElement = word == MM::kSkillTriggerConditionDuplicateElement;
        const auto key = [byElement](const BattleEntity* entity) {
            return byElement ? elementFromEntity(entity) : monsterFromEntity(entity);
        };
        // The subject itself is the first one, so two other active entities with its key make 3,
        // and a required value of 3 passes. With no subject or no key the count stays 1, which
        // still meets a value of 1 or less.
        int32_t count = 1;
        const int32_t own = key(subject);
        if (subject && own != -1) {
            for (const auto& other : m_Simulation->getActiveEntities(subject->getSide())) {
                if (other.get() != subject && key(other.get()) == own)
                    ++count;
            }
        }
        return count >= condition.m_Value;
    }
    return false;
}

// ---- actions ----

void BattleSkill::applySkill() {
    // The cooldown starts before the actions, so a skill run by one of them already finds it set.
    // It starts even when the definition has no actions.
    applyCooldown();
    if (!m_Skill->m_Actions)
        return;
    // Held and walked by index: an action may run skills that read the definition.
    const std::shared_ptr<rt::VectorObject> actions = m_Skill->m_Actions;
    for (size_t index = 0; index < actions->items().size(); ++index) {
        if (const auto* action = battleSkillItem<Action>(actions->items()[index]))
            applySkillAction(*action);
    }
}

void BattleSkill::applyCooldown() {
    if (!m_Skill->m_Trigger || !m_Skill->m_Trigger->m_Conditions)
        return;
    for (const rt::Value& item : m_Skill->m_Trigger->m_Conditions->items()) {
        const auto* condition = battleSkillItem<engine::vo::SkillTriggerConditionVO>(item);
        // The first cooldown condition sets the time and further ones are ignored; a skill without
        // one starts no cooldown. The skill id is the same key that checkTriggerCondition asks
        // about.
        if (condition && condition->m_Type == MM::kSkillTriggerConditionCooldown) {
            m_Owner->setSkillCooldown(m_Skill->m_Id, condition->m_Timer);
            return;
        }
    }
}

void BattleSkill::reviveEntity(TimeActiveSimulation& simulation, BattleEntity& entity, const Action& action) {
    IBattleTarget* target = entity.asTarget();
    if (!target)
        return;
    // A percent value is a fraction of maximum health: 0.5 of 200 gives 100. Otherwise the value
    // is the amount itself.
    const int32_t amount = action.m_PercentBased ? rt::num::toInt32(target->getMaxHealth() * action.m_Value)
                                                 : rt::num::toInt32(action.m_Value);
    simulation.applyRevive(target, amount);
}

void BattleSkill::healEntity(TimeActiveSimulation& simulation, BattleEntity& entity, const Action& action) {
    IBattleTarget* target = entity.asTarget();
    if (!target)
        return;
    const int32_t amount = action.m_PercentBased ? rt::num::toInt32(target->getMaxHealth() * action.m_Value)
                                                 : rt::num::toInt32(action.m_Value);
    simulation.applyHeal(target, amount);
}

void BattleSkill::adjustAtb(TimeActiveSimulation&, BattleEntity& entity, const Action& action) {
    IBattleAttacker* attacker = entity.asAttacker();
    if (!attacker)
        return;
    // For a percent change the value scales the speed: 2000 * 0.25 gives 500. The sign is then
    // turned, so this goes on as an attack time change of -500.
    const double change = action.m_PercentBased ? attacker->getSpeed() * action.m_Value : action.m_Value;
    attacker->adjustAttackTime(rt::num::toInt32(-change));
}

void BattleSkill::applySkillAction(const Action& action) {
    // Conditions fall back to the target, but actions fall back to the owner, which init
    // guarantees, so there is always an anchor.
    BattleEntity* anchor = getTarget(action.m_Target);
    if (!anchor)
        anchor = m_Owner.get();
    // Hold the anchor: an action may take it off the board.
    const EntityPtr anchorHold = anchor->shared_from_this();
    TimeActiveSimulation& simulation = *m_Simulation;
    const int32_t side = anchor->getSide();
    const int32_t position = anchor->getPosition();
    const std::string& word = action.m_Type;

    const auto forEach = [](const EntityList& list, const auto& act) {
        for (const auto& entity : list) {
            if (entity)
                act(*entity);
        }
    };
    // With activeOnly false the selection also reaches inactive entities, which revive uses. A
    // null list selects nothing.
    const auto byShape = [&](bool activeOnly, const auto& act) {
        const auto list = activeOnly ? simulation.getActiveEntitiesByShape(side, position, action.m_ShapeId)
                                     : simulation.getEntitiesByShape(side, position, action.m_ShapeId);
        if (list)
            forEach(*list, act);
    };
    const auto byPositions = [&](const auto& act) {
        // Collected first and acted on afterwards, so an effect that changes the board cannot
        // change the selection. m_Positions must be set, which byPositionsOrAnchor tests.
        EntityList found;
        for (const int32_t at : action.m_Positions->items()) {
            if (auto entity = simulation.getEntityPtr(side, at))
                found.push_back(std::move(entity));
        }
        forEach(found, act);
    };
    // Draws without repeats until the count is reached or the candidates run out. The list is
    // taken by value because picks are erased from it.
    const auto byRandom = [&](EntityList candidates, const auto& act) {
        int32_t picks = 0;
        while (picks < action.m_RandomCount && !candidates.empty()) {
            // A draw of 0.6 over four candidates gives floor(2.4), index 2. The clamp to the last
            // index below matters if a draw reaches 1, which would give 4.
            const auto index = static_cast<size_t>(std::floor(simulation.getRandom() * candidates.size()));
            // A copy, not a reference: the erase would otherwise put another entity in its place
            // before act runs.
            const EntityPtr picked = candidates[std::min(index, candidates.size() - 1)];
            candidates.erase(candidates.begin() + static_cast<std::ptrdiff_t>(std::min(index, candidates.size() - 1)));
            act(*picked);
            ++picks;
        }
    };
    // The positions when the action lists them, else the anchor alone.
    const auto byPositionsOrAnchor = [&](const auto& act) {
        if (action.m_Positions)
            byPositions(act);
        else
            act(*anchor);
    };
    // A random pick among the entities of the list that pass the test.
    const auto byRandomWhere = [&](const EntityList& list, const auto& test,
                                   const auto& act) {
        // All tests run before the first pick, so the effect on one pick does not change who else
        // can be chosen.
        EntityList candidates;
        for (const auto& entity : list) {
            if (test(*entity))
                candidates.push_back(entity);
        }
        byRandom(std::move(candidates), act);
    };
    const auto byElement = [&](const auto& act) {
        EntityList found;
        for (const auto& monster : simulation.getMonstersByElement(side, action.m_GroupElementId))
            found.push_back(monster);
        forEach(found, act);
    };

    if (word == MM::kSkillActionRevive) {
        const auto act = [&](BattleEntity& entity) { reviveEntity(simulation, entity, action); };
        // A shape wins over a random count, and that over positions or the anchor. The health test
        // applies to the random pick alone.
        if (action.m_ShapeId > 0)
            byShape(false, act);
        else if (action.m_RandomCount > 0)
            byRandomWhere(
                simulation.getEntities(side),
                [](BattleEntity& entity) { return entity.asTarget() && entity.asTarget()->getHealth() <= 0; }, act);
        else
            byPositionsOrAnchor(act);
    } else if (word == MM::kSkillActionStatusEffect) {
        const auto act = [&](BattleEntity& entity) { simulation.applyStatusEffect(&entity, action.m_StatusId); };
        if (action.m_ShapeId > 0)
            byShape(true, act);
        else if (action.m_GroupElementId > 0)
            byElement(act);
        else
            byPositionsOrAnchor(act);
    } else if (word == MM::kSkillActionAtbChange) {
        const auto act = [&](BattleEntity& entity) { adjustAtb(simulation, entity, action); };
        // Here -1 alone means no shape, and listed positions are not looked at.
        if (action.m_ShapeId != -1)
            byShape(true, act);
        else
            act(*anchor);
    } else if (word == MM::kSkillActionHeal) {
        const auto act = [&](BattleEntity& entity) { healEntity(simulation, entity, action); };
        // Order of choice: shape, element group, random count among the wounded, then positions or
        // the anchor.
        if (action.m_ShapeId > 0)
            byShape(true, act);
        else if (action.m_GroupElementId > 0)
            byElement(act);
        else if (action.m_RandomCount > 0)
            byRandomWhere(
                simulation.getActiveEntities(side),
                [](BattleEntity& entity) {
                    IBattleTarget* target = entity.asTarget();
                    return target && target->getHealth() < target->getMaxHealth();
                },
                act);
        else
            byPositionsOrAnchor(act);
    } else if (word == MM::kSkillActionBonusDamage) {
        IBattleAttacker* attacker = m_Owner->asAttacker();
        // The owner deals the damage, whoever the anchor is. The anchor must be able to take
        // damage even when a shape picks the victims.
        if (!attacker || !anchor->asTarget())
            return;
        double damage = action.m_Value;
        if (action.m_PercentBased) {
            const auto attack = m_Attack.lock();
            // The value is a fraction of the attack's base damage: 120 * 0.5 gives 60. Without a
            // live attack the damage is 0, and the next test ends the action.
            damage = attack ? attack->getBaseDamage() * action.m_Value : 0;
        }
        // Written as a negated test so that NaN is refused too; damage <= 0 would let it through.
        if (!(damage > 0))
            return;
        const auto act = [&](BattleEntity& entity) {
            if (IBattleTarget* target = entity.asTarget())
                simulation.startDamage(attacker, target, damage);
        };
        if (action.m_ShapeId != -1)
            byShape(true, act);
        else
            byPositionsOrAnchor(act);
    } else if (word == MM::kSkillActionRemoveStatusType) {
        if (action.m_StatusTypeId == -1)
            return;
        const auto act = [&](BattleEntity& entity) { entity.removeStatusEffectByType(action.m_StatusTypeId); };
        if (action.m_ShapeId != -1)
            byShape(true, act);
        else if (action.m_RandomCount > 0)
            byRandomWhere(
                simulation.getEntities(side),
                [&action](BattleEntity& entity) { return entity.hasStatusEffectType(action.m_StatusTypeId); }, act);
        else
            byPositionsOrAnchor(act);
    } else if (word == MM::kSkillActionDefend || word == MM::kSkillActionMeatshield ||
               word == MM::kSkillActionBlock) {
        // Without a triggering attack there is nothing to shift.
        if (const auto attack = m_Attack.lock())
            transferDamage(action, *attack);
    } else if (word == MM::kSkillActionBonusAttack) {
        IBattleAttacker* attacker = anchor->asAttacker();
        if (!attacker)
            return;
        // The anchor strikes the other party: if it is the target it hits the friend, otherwise it
        // hits the target.
        BattleEntity* attacked = anchor == m_Target.get() ? m_Friend.get() : m_Target.get();
        if (IBattleTarget* target = attacked ? attacked->asTarget() : nullptr)
            simulation.startAttack(attacker, target);
    } else if (word == MM::kSkillActionKo) {
        IBattleTarget* target = anchor->asTarget();
        IBattleAttacker* attacker = m_Owner->asAttacker();
        if (target && attacker)
            simulation.startDamage(attacker, target, 2 * target->getHealth());
    } else if (word == MM::kSkillActionDrainLife) {
        // The attack must still be alive, as its final damage is the base: 80 * 0.25 heals the
        // owner for 20.
        const auto attack = m_Attack.lock();
        IBattleTarget* owner = m_Owner->asTarget();
        if (!attack || !owner)
            return;
        const double heal = attack->getFinalDamage() * action.m_Value;
        if (heal > 0)
            simulation.applyHeal(owner, heal);
    } else if (word == MM::kSkillActionRemoveTriggerStatus) {
        if (m_Status && m_Target)
            m_Target->removeStatus(m_Status);
    } else if (word == MM::kSkillActionMultiplyTriggerStatusTime) {
        if (m_Status)
            m_Status->adjustTime(simulation.getBattleTime(), action.m_Value);
    }
}

void BattleSkill::transferDamage(const Action& action, BattleAttackInfo& attack) {
    TimeActiveSimulation& simulation = *m_Simulation;
    const std::string& word = action.m_Type;
    IBattleTarget* owner = m_Owner->asTarget();
    IBattleAttacker* ownerAttacker = m_Owner->asAttacker();
    IBattleAttacker* attacker = m_Target ? m_Target->asAttacker() : nullptr;
    // For defend and meatshield these tests come before any change to the attack, so it is not
    // weakened when nobody can take over the damage.
    if (word == MM::kSkillActionDefend && !(owner && ownerAttacker))
        return;
    if (word == MM::kSkillActionMeatshield && !(owner && m_Friend && m_Friend->asTarget() && attacker))
        return;
    // Before the attack's damage exists only the percent change of its factor applies.
    const bool known = attack.isCalculated();
    const double before = attack.getBaseDamage();
    double moved = 0;
    if (action.m_PercentBased) {
        // For defend the value is the share that stays on the attack, for the other words the
        // share taken off. With 0.3 and a damage of 100 that follows the factor, defend leaves 30
        // and moves 70, while meatshield leaves 70 and moves 30.
        attack.m_DamageMod *= word == MM::kSkillActionDefend ? action.m_Value : 1 - action.m_Value;
        const double after = attack.getBaseDamage();
        if (known)
            moved = word == MM::kSkillActionDefend ? std::ceil(before - after) : before - after;
    } else if (known) {
        // A flat amount missing from the definition moves nothing.
        moved = std::isnan(action.m_Value) ? 0 : std::min(action.m_Value, before);
        // The amount is capped at the damage there is: 50 against a damage of 30 moves 30.
        attack.adjustBaseDamage(-moved);
    }
    if (std::isnan(moved))
        moved = 0;
    if (word == MM::kSkillActionDefend) {
        // The owner is both source and receiver here; with meatshield the original attacker stays
        // the source.
        if (known)
            simulation.startDamage(ownerAttacker, owner, moved);
    } else if (word == MM::kSkillActionMeatshield) {
        if (known)
            simulation.startDamage(attacker, owner, moved);
    } else {
        // A block hands its share to nobody; the attack just loses it. The block skills run
        // whether or not the damage is known yet.
        simulation.applyBlockSkills(m_Target.get(), m_Owner.get());
    }
}

} // namespace game::battle
