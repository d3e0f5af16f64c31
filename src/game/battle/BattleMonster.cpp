/*
 * Runs one beast through a battle: its health, its attack timer and the effects that change both.
 * Stats come from the engine monster, read live until indexSkills copies them and from the copy
 * until restart; effect bonuses are added at each read. The timer holds the battle tick at which
 * the next attack falls due, so a change of speed must rescale it before the effect list changes.
 * Damage and heals pass through adjustHealth, which scales them, advances the counts that effects
 * are measured against and makes the beast inactive at zero health.
 */
#include "game/battle/BattleMonster.h"

#include "engine/creatures/CombatManager.h"
#include "engine/creatures/ElementManager.h"
#include "engine/creatures/Monster.h"
#include "engine/creatures/MonsterTag.h"
#include "engine/creatures/TalismanManager.h"
#include "engine/creatures/vo/ElementVO.h"
#include "engine/creatures/vo/MonsterModShape.h"
#include "engine/defs/Macro.h"
#include "engine/defs/vo/FilenameTagVO.h"
#include "engine/records/CrystalDataVO.h"
#include "engine/records/TalismanCrystalDataVO.h"
#include "engine/records/TalismanDataVO.h"
#include "game/battle/BattleServices.h"
#include "game/battle/BattleStatusEffect.h"
#include "game/battle/TimeActiveSimulation.h"
#include "rt/lang/Error.h"
#include "rt/lang/Num.h"
#include "rt/lang/Object.h"
#include "rt/lang/Vector.h"

#include <algorithm>
#include <cmath>

namespace game::battle {

namespace {

using ElementFile = std::shared_ptr<engine::vo::FilenameTagVO> managers::vo::ElementVO::*;

// The member pointer chooses which of the element's files to read, so the art getters share one
// lookup. A missing element or file throws instead of giving an empty name.
std::string battleMonsterElementArt(int32_t elementId, ElementFile file) {
    const auto element = managers::ElementManager::getElement(rt::Value(elementId));
    if (!element || !((*element).*file))
        throw rt::ReferenceError("BattleMonster: element " + std::to_string(elementId) + " has no attack art");
    return ((*element).*file)->getFilename();
}

} // namespace

BattleMonster::BattleMonster(std::shared_ptr<engine::Monster> monster) : m_Monster(std::move(monster)) {
    if (!m_Monster)
        throw rt::ReferenceError("BattleMonster: no monster");
    m_Health = getMaxHealth();
    // The first attack comes one full interval after tick 0.
    m_AttackTime = getSpeed();
}

BattleMonster::~BattleMonster() = default;

void BattleMonster::restart() {
    // Cleared before the reads below, so health and interval come from the live monster and not
    // from the last battle's copy.
    m_IsStatsKept = false;
    // The effects go first, so the first interval is that of a fresh battle,
    // as a replay of it computes it.
    BattleEntity::restart();
    m_Health = getMaxHealth();
    m_AttackTime = getSpeed();
    m_LastAttackTime = 0;
    m_Target.reset();
}

// Outside a simulation nothing is blocked.
bool BattleMonster::abilitiesBlocked() const {
    return simulation() && simulation()->blockAbilities(getSide());
}

void BattleMonster::indexSkills() {
    m_OwnSkills.clear();
    m_OwnSkills.add(m_Monster->getFlattenedSkills());
    m_IsOwnSkillsBuilt = true;
    m_IsStatsKept = false;
    // Slots 0 to 3 hold the stats with skill bonuses, 4 to 7 the same stats without them; speed
    // (stat 2) is in slots 2 and 6.
    for (int32_t stat = 0; stat < 4; ++stat) {
        m_KeptStats[static_cast<size_t>(stat)] = m_Monster->getStat(stat, false);
        m_KeptStats[static_cast<size_t>(stat + 4)] = m_Monster->getStat(stat, true);
    }
    m_KeptSpeedAdjust = game::Macro::getVal("battleSpeedAdjust");
    // Raised only once all the values are stored, so a throw on the way leaves monsterStat reading
    // the live monster.
    m_IsStatsKept = true;
}

// The block is checked on each call, before the table, so a block that starts or ends takes effect
// at once without a rebuild. The table is built here on first use if indexSkills has not run.
const SkillTable* BattleMonster::ownSkillTable() const {
    if (abilitiesBlocked())
        return nullptr;
    if (!m_IsOwnSkillsBuilt) {
        m_OwnSkills.add(m_Monster->getFlattenedSkills());
        m_IsOwnSkillsBuilt = true;
    }
    return &m_OwnSkills;
}

double BattleMonster::monsterStat(int32_t stat, bool withoutSkillBonus) const {
    if (m_IsStatsKept && stat >= 0 && stat < 4)
        return m_KeptStats[static_cast<size_t>(stat + (withoutSkillBonus ? 4 : 0))];
    return m_Monster->getStat(stat, withoutSkillBonus);
}

rt::ObjectPtr BattleMonster::createObject() const {
    return m_Monster->createObject();
}

// While abilities are blocked, the beast's stats lose what its own skills add.
double BattleMonster::getBaseStat(int32_t stat) const {
    return monsterStat(stat, abilitiesBlocked());
}

double BattleMonster::getStat(int32_t stat) const {
    return getBaseStat(stat) + getStatusEffectStatBonus(stat);
}

std::string BattleMonster::getFilename() const {
    return m_Monster->getFilename("", 0);
}

// ---- target and timer ----

IBattleTarget* BattleMonster::getTarget() const {
    const std::shared_ptr<BattleEntity> target = m_Target.lock();
    return target ? target->asTarget() : nullptr;
}

// The target is held weakly, so aiming at an entity does not keep it alive; once it is gone,
// getTarget returns null.
void BattleMonster::setTarget(IBattleTarget* target) {
    if (target)
        m_Target = target->entity().weak_from_this();
    else
        m_Target.reset();
}

// Moves the next attack by at most one interval and keeps it between now and one interval ahead.
// With interval 90, tick 100 and an attack due at 150, a delta of 60 gives 190 instead of 210, and
// -60 gives 100 instead of 90.
void BattleMonster::adjustAttackTime(int32_t delta) {
    const int32_t interval = getSpeed();
    const int32_t change =
        rt::num::toInt32(std::clamp<double>(delta, -static_cast<double>(interval), static_cast<double>(interval)));
    const int32_t now = getBattleTime();
    if (change == 0)
        return;
    const bool due = now >= m_AttackTime;
    // An attack already due is delayed from now, not from its past due time, or part of the delay
    // would be lost. Hastening it changes nothing.
    if (change > 0) {
        if (due)
            m_AttackTime = now + change;
        else
            m_AttackTime = std::min(m_AttackTime + change, now + interval);
        return;
    }
    if (!due)
        m_AttackTime = std::max(m_AttackTime + change, now);
}

// ---- health ----

double BattleMonster::adjustHealth(double delta) {
    // An undefined change would leave health that never falls: ignored.
    if (!isActive() || std::isnan(delta))
        return m_Health;
    double scaled = 0;
    if (delta > 0) {
        // The factor is read before the count goes up, because the count may end an effect that
        // must still scale this heal; the damage branch keeps the same order.
        const double factor = getStatusEffectHealMult();
        addHealCount();
        scaled = delta * factor;
    } else if (delta < 0) {
        const double factor = getStatusEffectDamageMult();
        addHitCount();
        scaled = delta * factor;
    } else {
        return m_Health;
    }
    // An infinite factor or change can give an undefined product, which would pass through the
    // clamp and stay in the health.
    if (std::isnan(scaled))
        scaled = 0;
    m_Health = std::clamp<double>(m_Health + scaled, 0.0, getMaxHealth());
    // A hit scaled down to nothing still counts as a hit, but does not end the effects that damage
    // breaks.
    if (scaled < 0)
        removeStatusEffectOnDamage();
    // From here on adjustHealth ignores the beast, heals included, until revive makes it active
    // again.
    if (m_Health <= 0) {
        setActive(false);
        m_Target.reset();
    }
    return m_Health;
}

void BattleMonster::revive(double health) {
    // At least 1, since a beast at 0 would be active and yet count as fallen at its next change of
    // health.
    m_Health = std::max(health, 1.0);
    setActive(true);
    BattleServices::get().playSound(kBattleMonsterRevive);
}

int32_t BattleMonster::getMaxHealth() const {
    // Saturates: a health past the int range must not wrap negative.
    const double health = monsterStat(3, false);
    // The clamp below does not catch an undefined value, so it is handled first.
    if (std::isnan(health))
        return 0;
    return rt::num::toInt32(std::clamp(health, static_cast<double>(std::numeric_limits<int32_t>::min()),
                                       static_cast<double>(std::numeric_limits<int32_t>::max())));
}

int32_t BattleMonster::getElementId() const {
    return m_Monster->getElementId();
}

int32_t BattleMonster::getLevel() const {
    return m_Monster->level();
}

int32_t BattleMonster::getEvolutionStage() const {
    return m_Monster->getEvolutionStage();
}

int32_t BattleMonster::getMonsterId() const {
    return m_Monster->id();
}

const std::optional<IBattleEntity::SkillList>& BattleMonster::getFlattenedSkills() const {
    return m_Monster->getFlattenedSkills();
}

// ---- speed ----

int32_t BattleMonster::getSpeed() const {
    const double seconds = managers::CombatManager::speedToSeconds(monsterStat(2, false));
    const double adjust = m_IsStatsKept ? m_KeptSpeedAdjust : game::Macro::getVal("battleSpeedAdjust");
    const double factor = getSpeedInc();
    return rt::num::toInt32(rt::num::round(seconds * adjust * factor * 30));
}

double BattleMonster::getPower() const {
    // A figure that rises with speed, as the rating expects: the record's
    // speed slowed or hastened by the held effects.
    const double speedFigure = monsterStat(2, false) / getSpeedInc();
    return managers::CombatManager::userFriendlyPower(getAttack(), speedFigure, getDefense(), getMaxHealth());
}

// Stretches the wait that is left in proportion to the new interval. With interval 90, tick 100
// and an attack due at 145, half the wait is left; a factor of 2 makes the interval 180 and the
// attack due at 190. Call it while the effect list is still unchanged, because getSpeed must give
// the old interval.
void BattleMonster::adjustSpeed(double factor) {
    if (factor == 1)
        return;
    const int32_t now = getBattleTime();
    const int32_t interval = getSpeed();
    if (interval == 0)
        return; // no wait to stretch
    const double newInterval = rt::num::toInt32(interval * factor);
    const double left = static_cast<double>(m_AttackTime - now) / interval;
    m_AttackTime = rt::num::toInt32(now + newInterval * left);
}

void BattleMonster::addStatus(const EffectPtr& effect) {
    adjustSpeed(effect->getSpeedInc());
    BattleEntity::addStatus(effect);
}

void BattleMonster::removeStatus(const EffectPtr& effect) {
    // Without this check, removing an effect that is not held would still shift the timer.
    if (statusIndex(effect.get()) < 0)
        return;
    // The reciprocal undoes the stretch of addStatus: an effect that doubled the wait now halves
    // what is left.
    adjustSpeed(1 / effect->getSpeedInc());
    BattleEntity::removeStatus(effect);
}

void BattleMonster::newStatusEffect(const EffectPtr& effect) {
    const double before = getPower();
    // The starting counts are stamped before the effect joins the list, so that its length is
    // measured from this beast's current turn, heal and hit.
    effect->setStartTurn(m_TurnCount);
    effect->setStartHeal(m_HealCount);
    effect->setStartHit(m_HitCount);
    BattleEntity::newStatusEffect(effect);
    // The difference is taken across the whole call, so it also includes the loss of a debuff that
    // the new one replaces.
    effect->setPowerDelta(getPower() - before);
}

// A bonus skill's shape wins and applies even while the beast's own abilities are blocked.
std::shared_ptr<managers::vo::MonsterModShape> BattleMonster::getAttackShape() const {
    if (auto shape = attackShapeBonus())
        return shape;
    if (abilitiesBlocked())
        return nullptr;
    return m_Monster->getAttackShapeFromSkills();
}

// ---- counts ----

void BattleMonster::addTurnCount() {
    // The count rises before effects are checked: one stamped at turn 3 is first tested against 4.
    ++m_TurnCount;
    removeStatusEffectOnTurn(m_TurnCount);
}

void BattleMonster::addHealCount() {
    ++m_HealCount;
    removeStatusEffectOnHeal(m_HealCount);
}

void BattleMonster::addHitCount() {
    ++m_HitCount;
    removeStatusEffectOnHit(m_HitCount);
}

// ---- art ----

std::string BattleMonster::getShaftEffect() const {
    return battleMonsterElementArt(getElementId(), &managers::vo::ElementVO::m_AttackShaftFilename);
}

std::string BattleMonster::getTipEffect() const {
    return battleMonsterElementArt(getElementId(), &managers::vo::ElementVO::m_AttackTipFilename);
}

std::string BattleMonster::getAttackImpactLargeEffect() const {
    return battleMonsterElementArt(getElementId(), &managers::vo::ElementVO::m_AttackImpactLargeFilename);
}

std::string BattleMonster::getAttackImpactMediumEffect() const {
    return battleMonsterElementArt(getElementId(), &managers::vo::ElementVO::m_AttackImpactMediumFilename);
}

std::string BattleMonster::getAttackImpactSmallEffect() const {
    return battleMonsterElementArt(getElementId(), &managers::vo::ElementVO::m_AttackImpactSmallFilename);
}

// ---- talisman crystals ----

double BattleMonster::crystalBonus(int32_t elementId, uint32_t modifier) const {
    const auto talisman = m_Monster->getEquipedTalisman();
    const auto element = managers::ElementManager::getElement(rt::Value(elementId));
    if (!talisman || !element || !talisman->m_CrystalSlots)
        return 0;
    double sum = 0;
    for (const rt::Value& item : talisman->m_CrystalSlots->items()) {
        const auto slot = item.as<game::tracked::TalismanCrystalDataVO>();
        if (!slot || !slot->m_CrystalData)
            continue;
        const bool elemental = slot->m_Type == managers::TalismanManager::kCrystalTypeElemental &&
                               slot->m_ElementLock == element->m_Id;
        const bool prismatic = slot->m_Type == managers::TalismanManager::kCrystalTypePrismatic;
        if ((!elemental && !prismatic) || slot->m_TypeModifiers != modifier)
            continue;
        sum += (static_cast<double>(slot->m_CrystalData->getAttack()) + slot->m_CrystalData->getDefense()) *
               (slot->m_PercentPower / 100.0);
    }
    return sum;
}

double BattleMonster::getBonusAttackFromElement(int32_t elementId) const {
    return crystalBonus(elementId, managers::TalismanManager::kCrystalModifierAttack);
}

double BattleMonster::getBonusDefenseFromElement(int32_t elementId) const {
    return crystalBonus(elementId, managers::TalismanManager::kCrystalModifierDefense);
}

} // namespace game::battle
