/*
 * Holds one attack from its damage calculation to the skills it sets off. The damage is kept as a
 * base value and a modifier, and the element multiplier is applied each time the final damage is
 * read, so later changes to the base carry through. applyAttack drives the sequence: trigger
 * checks create skills tied to this attack, and skills queued on it are applied once their phase
 * comes, before the damage, after it or at the end. The attack must be owned by a shared_ptr,
 * since it hands out references to itself.
 */
#include "game/battle/BattleAttackInfo.h"

#include "engine/creatures/CombatManager.h"
#include "engine/creatures/ElementManager.h"
#include "engine/creatures/MonsterManager.h"
#include "game/battle/BattleEntity.h"
#include "game/battle/BattleGrid.h"
#include "game/battle/BattleSide.h"
#include "game/battle/BattleSkill.h"
#include "game/battle/IBattleAttacker.h"
#include "game/battle/IBattleTarget.h"
#include "game/battle/TimeActiveSimulation.h"
#include "rt/lang/Error.h"
#include "rt/lang/Num.h"

#include <array>

namespace game::battle {

// Not-a-number marks damage that is not yet known; comparisons with it are false, so killShot
// answers no until calculateInfo or setDamage has run.
BattleAttackInfo::BattleAttackInfo(TimeActiveSimulation* simulation)
    : m_Simulation(simulation), m_BaseDamage(rt::num::kNaN) {}

BattleAttackInfo::~BattleAttackInfo() = default;

// The interface pointer and the owning entity pointer are always set together, and the latter
// keeps the beast alive as long as the attack refers to it. The entity must itself be owned by a
// shared_ptr.
void BattleAttackInfo::setDefender(IBattleTarget* defender) {
    m_DefenderTarget = defender;
    m_Defender = defender ? defender->entity().shared_from_this() : nullptr;
}

void BattleAttackInfo::setAttacker(IBattleAttacker* attacker) {
    m_AttackerTarget = attacker;
    m_Attacker = attacker ? attacker->entity().shared_from_this() : nullptr;
}

void BattleAttackInfo::setDamage(double amount) {
    m_BaseDamage = amount;
    // Stops calculateInfo from replacing the given amount with one from stats, which also lets an
    // attack without an attacker go through applyAttack.
    m_Calculated = true;
}

double BattleAttackInfo::getBaseDamage() const {
    return m_BaseDamage * m_DamageMod;
}

void BattleAttackInfo::adjustBaseDamage(double amount) {
    // With the damage scaled to nothing the change has no share to take:
    // the scaled damage stays 0 rather than turning undefined.
    if (m_DamageMod == 0)
        return;
    // The amount is meant in scaled damage, so it is divided by the modifier first: base 100 at
    // modifier 0.5 plus 10 becomes 120, and the scaled damage rises from 50 to 60.
    m_BaseDamage += amount / m_DamageMod;
    if (m_BaseDamage < 0)
        m_BaseDamage = 0;
}

// Damage without an attacker has no element and stays neutral, as does that of a side whose
// element damage is blocked. With an attacker set, a defender is normally needed too.
double BattleAttackInfo::elementMod() const {
    if (!m_AttackerTarget)
        return 1;
    if (m_Simulation->blockAttackingElementDamage(m_Attacker->getSide()))
        return 1;
    return managers::ElementManager::getElementMultiplier(m_AttackerTarget->getElementId(),
                                                          m_DefenderTarget->getElementId());
}

double BattleAttackInfo::getFinalDamage() const {
    if (!m_AttackerTarget)
        return getBaseDamage();
    return getBaseDamage() * elementMod();
}

bool BattleAttackInfo::killShot() const {
    return getFinalDamage() >= m_DefenderTarget->getHealth();
}

// A fraction rather than a value out of 100, and not capped: 50 damage against a maximum of 200
// gives 0.25, and overkill can exceed 1.
double BattleAttackInfo::percentDamage() const {
    return getFinalDamage() / m_DefenderTarget->getMaxHealth();
}

void BattleAttackInfo::addSkill(const std::shared_ptr<BattleSkill>& skill) {
    m_PendingSkills.push_back(skill);
}

void BattleAttackInfo::calculateBaseDamage() {
    if (!m_AttackerTarget || !m_DefenderTarget)
        throw rt::ReferenceError("BattleAttackInfo: damage from stats needs an attacker and a defender");
    double attack = m_AttackerTarget->getAttack();
    const int32_t defenderElement = m_DefenderTarget->getElementId();
    // Each side's bonus depends on the other's element, so both beasts must be known before either
    // value is complete.
    attack += m_AttackerTarget->getBonusAttackFromElement(defenderElement);
    double defense = m_DefenderTarget->getDefense();
    const int32_t attackerElement = m_AttackerTarget->getElementId();
    defense += m_DefenderTarget->getBonusDefenseFromElement(attackerElement);
    m_BaseDamage = managers::CombatManager::calculateBaseDamage(attack, defense);
}

// Reads the stats once only; a second calculation would wipe out what adjustBaseDamage has changed
// since.
void BattleAttackInfo::calculateInfo() {
    if (m_Calculated)
        return;
    calculateBaseDamage();
    m_Calculated = true;
}

// Applies the queued skills that are ready in this phase and leaves the rest in order. With A and
// C ready and B not, A is removed, B is passed over, C is removed and B remains.
void BattleAttackInfo::applyPendingSkills(int32_t phase) {
    size_t index = 0;
    while (index < m_PendingSkills.size()) {
        std::shared_ptr<BattleSkill> skill = m_PendingSkills[index];
        if (!skill->isReady(phase)) {
            ++index;
            continue;
        }
        // Taken off the list before it is applied, so a nested call cannot apply it again. The
        // index stays put because the next skill moves into its place, and the size is read anew
        // each round, so skills added meanwhile are seen.
        m_PendingSkills.erase(m_PendingSkills.begin() + static_cast<std::ptrdiff_t>(index));
        m_Simulation->applySkill(skill);
    }
}

void BattleAttackInfo::applyAttack() {
    if (!m_DefenderTarget)
        throw rt::ReferenceError("BattleAttackInfo: an attack needs a defender");
    // Listeners and skills may drop every other owner of this attack.
    const std::shared_ptr<BattleAttackInfo> keepAlive = shared_from_this();
    // Comes before the calculation, so damage set by one of these skills is kept and stat changes
    // are counted.
    checkTakeDamageSkill();
    calculateInfo();
    applyPendingSkills(managers::MonsterManager::kSkillTimingPreDamage);
    m_Simulation->applyDamage(keepAlive);
    applyPendingSkills(managers::MonsterManager::kSkillTimingPostDamage);
    checkPostAttackSkill();
    checkPostDefendSkill();
    checkPostAllyDefendSkill();
    checkPostTakeDamageSkill();
    applyPendingSkills(managers::MonsterManager::kSkillTimingFinal);
}

// ---- triggered skills ----

void BattleAttackInfo::createSkill(const std::shared_ptr<engine::vo::MonsterSkillVO>& skill, BattleEntity& owner) {
    auto battleSkill = makeBattleShared<BattleSkill>(m_Simulation);
    battleSkill->init(skill, owner.shared_from_this());
    // Nothing here holds the new skill after the return; it lives on only if one of these calls
    // stores it.
    battleSkill->setAttack(shared_from_this());
}

void BattleAttackInfo::checkSkillsOf(BattleEntity* entity, SkillTrigger trigger) {
    // The defender is tested even when the skills belong to the attacker or an ally, and again for
    // each owner, so the rest are skipped once it stops being a valid target.
    if (!entity || !BattleSkill::isValidTarget(m_Defender.get()))
        return;
    entity->forEachSkill(trigger, [&](const TableSkill& entry) { createSkill(entry.skill, *entity); });
}

void BattleAttackInfo::checkSkillsOfSide(int32_t side, SkillTrigger trigger) {
    if (!BattleSkill::isValidTarget(m_Defender.get()))
        return;
    // Without a board for the side, the simulation's list of active entities is walked instead.
    const BattleSide* board = m_Simulation->getBattleSide(side);
    if (!board) {
        for (const auto& entity : m_Simulation->getActiveEntities(side))
            checkSkillsOf(entity.get(), trigger);
        return;
    }
    // The beasts active when the check begins.
    std::array<std::shared_ptr<BattleEntity>, BattleGrid::kMaxSideCount> active;
    size_t count = 0;
    for (int32_t position = 0; position < BattleGrid::kMaxSideCount; ++position) {
        const auto& entity = board->slot(position);
        if (entity && entity->isActive() && entity->hasSkills(trigger))
            active[count++] = entity;
    }
    // A separate pass over owned copies, because the skills created here may change the board. The
    // beast that attacks or defends is not left out of its own side's check.
    for (size_t index = 0; index < count; ++index)
        checkSkillsOf(active[index].get(), trigger);
}

// Not part of applyAttack, and neither are the ally attack, defend and ally defend checks; whoever
// runs the attack has to call them.
void BattleAttackInfo::checkAttackSkill() {
    checkSkillsOf(m_Attacker.get(), SkillTrigger::Attack);
}

void BattleAttackInfo::checkAllyAttackSkill() {
    if (m_Attacker)
        checkSkillsOfSide(m_Attacker->getSide(), SkillTrigger::AllyAttack);
}

void BattleAttackInfo::checkPostAttackSkill() {
    checkSkillsOf(m_Attacker.get(), SkillTrigger::PostAttack);
}

void BattleAttackInfo::checkDefendSkill() {
    checkSkillsOf(m_Defender.get(), SkillTrigger::Defend);
}

void BattleAttackInfo::checkAllyDefendSkill() {
    checkSkillsOfSide(m_Defender->getSide(), SkillTrigger::AllyDefend);
}

void BattleAttackInfo::checkPostDefendSkill() {
    checkSkillsOf(m_Defender.get(), SkillTrigger::PostDefend);
}

// Reads the side from the defender, so one must be set; applyAttack makes sure of that at its
// start.
void BattleAttackInfo::checkPostAllyDefendSkill() {
    checkSkillsOfSide(m_Defender->getSide(), SkillTrigger::PostAllyDefend);
}

void BattleAttackInfo::checkTakeDamageSkill() {
    checkSkillsOf(m_Defender.get(), SkillTrigger::TakeDamage);
}

void BattleAttackInfo::checkPostTakeDamageSkill() {
    checkSkillsOf(m_Defender.get(), SkillTrigger::PostTakeDamage);
}

} // namespace game::battle
