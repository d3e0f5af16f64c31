/*
 * Runs a battle on a clock of whole ticks. startBattle applies the start actions, spreads the
 * first attack times and runs the opening skills; after that updateInternal advances tick by tick
 * in a fixed order. An attack goes from startAttackWithCheck through one record per beast hit, may
 * wait in m_PendingAttacks, flies in m_ActiveAttacks and is applied by handleAttack. The skill
 * hooks evaluate the skills entities hold for a trigger. Changing the order of steps or random
 * draws can change how a battle with the same seed ends.
 */
#include "game/battle/TimeActiveSimulation.h"

#include "engine/creatures/MonsterManager.h"
#include "engine/creatures/vo/MonsterModShape.h"
#include "engine/creatures/vo/MonsterSkillVO.h"
#include "engine/defs/vo/IntPoint.h"
#include "engine/util/RandUtils.h"
#include "game/battle/BattleAttackInfo.h"
#include "game/battle/BattleEntity.h"
#include "game/battle/BattleGrid.h"
#include "game/battle/BattleItem.h"
#include "game/battle/BattleServices.h"
#include "game/battle/BattleSide.h"
#include "game/battle/BattleSkill.h"
#include "game/battle/BattleStatusEffect.h"
#include "game/battle/BattleTreasure.h"
#include "game/battle/IBattleAttacker.h"
#include "game/battle/IBattleTarget.h"
#include "managers/combat/vo/StartBattleActionVO.h"
#include "rt/app/Log.h"
#include "rt/lang/Error.h"
#include "rt/lang/Num.h"
#include "rt/lang/Vector.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <string>
#include <utility>

namespace game::battle {

namespace {

using MM = managers::MonsterManager;
using StartAction = managers::vo::StartBattleActionVO;

constexpr std::string_view kTimeActiveSimulationLog = "TimeActiveSimulation";
constexpr int32_t kTimeActiveMultiAttackDelay = 3;
constexpr int32_t kTimeActiveFirstAttackTime = 120;

std::shared_ptr<rt::Vector<int32_t>> timeActiveIds(const rt::Value& value) {
    return value.as<rt::Vector<int32_t>>();
}

// The same-side friend of x for owner: x when it stands on the owner's side.
const SimulationLayout::EntityPtr& timeActiveSameSideFriend(const SimulationLayout::EntityPtr& x,
                                                           const SimulationLayout::EntityPtr& owner) {
    // An entity of the other side cannot be the friend, so the owner stands in: for an owner on
    // side 1, a target on side 2 gives the owner itself. The reference is to one of the arguments,
    // so they must outlive its use.
    return x->getSide() == owner->getSide() ? x : owner;
}

} // namespace

TimeActiveSimulation::TimeActiveSimulation() {
    // Every beast and chest of both sides.
    m_TimeSkillOwners.reserve(2 * (BattleGrid::kMaxSideCount + 3));
}

TimeActiveSimulation::~TimeActiveSimulation() = default;

// The clock and everything measured on it are reset together: a cooldown ending at tick 500 of the
// old battle would otherwise block the item for 500 ticks of the new one. m_Speed returns to
// m_LastSpeed because the lunar frenzy may have raised it.
void TimeActiveSimulation::restart() {
    m_ContinuousTime = 0;
    m_Time = 0;
    m_VictoryTime = 0;
    m_Started = false;
    m_Ended = false;
    m_Speed = m_LastSpeed;
    m_LunarFrenzy = false;
    m_PendingAttacks.clear();
    m_ActiveAttacks.clear();
    m_ItemCooldowns.clear();
    SimulationLayout::restart();
    skillsChanged();
}

bool TimeActiveSimulation::addEntity(const EntityPtr& entity) {
    if (!SimulationLayout::addEntity(entity))
        return false;
    entity->setSimulation(this);
    skillsChanged();
    return true;
}

SimulationLayout::EntityPtr TimeActiveSimulation::removeEntity(int32_t side, int32_t position) {
    // m_TimeSkillOwners holds raw pointers, and the entity may be gone once it has left the board,
    // so the list must not outlast the removal.
    skillsChanged();
    return SimulationLayout::removeEntity(side, position);
}

std::shared_ptr<BattleTreasure> TimeActiveSimulation::addTreasure(int32_t side, int32_t row,
                                                                  std::shared_ptr<BattleTreasureSource> source) {
    // Chests placed by setLunarJackAmount come through here as well, so they get their simulation
    // too.
    auto chest = SimulationLayout::addTreasure(side, row, std::move(source));
    if (chest)
        chest->setSimulation(this);
    return chest;
}

// ---- the clock ----

void TimeActiveSimulation::update() {
    if (!BattleServices::get().isAppActive())
        return;
    // m_Speed is read again at every turn of the loop, so a frenzy that raises it from 1 to 4
    // takes effect within the same call.
    for (int32_t ticks = 0; ticks < m_Speed; ++ticks)
        updateInternal();
}

void TimeActiveSimulation::updateInternal() {
    // Counts before the start, after the end and during a pause too, unlike m_Time.
    ++m_ContinuousTime;
    if (!isBattleStarted() || isBattleEnded() || isBattlePaused())
        return;
    ++m_Time;
    // The steps build on each other: waiting attacks are fired before flying ones land, and damage
    // and heals over time come after the blows, so a beast felled by a blow is no longer among
    // those updateEntities collects.
    timeSkills();
    updateAttackers();
    updatePendingAttacks();
    updateActiveAttacks();
    updateEntities();
    updateTreasures();
    // Victory needs the enemy beasts gone, while chests still keep the battle open: with the
    // beasts down and one chest standing, it goes on in the lunar frenzy.
    if (!getBattleSide(BattleGrid::kSideEnemy)->hasActiveNonTreasureEntities())
        setVictoryTime();
    if (!getBattleSide(BattleGrid::kSidePlayer)->hasActiveEntities() ||
        !getBattleSide(BattleGrid::kSideEnemy)->hasActiveEntities())
        endBattle();
    // Goes out in the ending tick as well, after BattleEnded, so a listener that works at the end
    // of a tick hears of that one too.
    dispatchBattleEvent(BattleEventType::UpdateTime);
}

void TimeActiveSimulation::updateAttackers() {
    for (const int32_t side : {BattleGrid::kSidePlayer, BattleGrid::kSideEnemy}) {
        const BattleSide& board = *getBattleSide(side);
        for (int32_t position = 0; position < BattleGrid::kMaxSideCount; ++position) {
            // One bit per position: bit 3, value 8, stands for position 3. A set bit is taken to
            // mean an occupied slot, which is why the slot is used below without a null test.
            if ((board.activeBeasts() & (1u << position)) == 0)
                continue;
            IBattleAttacker* attacker = board.slot(position)->asAttacker();
            // A frozen beast's attack time moves on with the clock, so its remaining wait stands
            // still: 20 ticks to go stay 20.
            if (attacker && attacker->isAtbFrozen())
                attacker->adjustAttackTime(1);
        }
    }
}

void TimeActiveSimulation::updatePendingAttacks() {
    size_t index = 0;
    while (index < m_PendingAttacks.size()) {
        const AttackPtr attack = m_PendingAttacks[index];
        // An attack fires in the first tick past its time: one set for 50 waits through tick 50
        // and fires in 51.
        if (attack->m_AttackTime >= m_Time) {
            ++index;
            continue;
        }
        fireAttack(attack);
        // Looked up again because skills run by fireAttack may queue more attacks or empty the
        // list. After the removal, index already points to the next record. A record whose
        // defender had fallen is dropped here as well.
        const auto found = std::find(m_PendingAttacks.begin(), m_PendingAttacks.end(), attack);
        if (found != m_PendingAttacks.end())
            m_PendingAttacks.erase(found);
    }
}

void TimeActiveSimulation::updateActiveAttacks() {
    size_t index = 0;
    while (index < m_ActiveAttacks.size()) {
        const AttackPtr attack = m_ActiveAttacks[index];
        // m_AttackTime now means the landing time that fireAttack set, no longer the time to fire.
        if (attack->m_AttackTime >= m_Time) {
            ++index;
            continue;
        }
        handleAttack(attack);
        const auto found = std::find(m_ActiveAttacks.begin(), m_ActiveAttacks.end(), attack);
        if (found != m_ActiveAttacks.end())
            m_ActiveAttacks.erase(found);
    }
}

void TimeActiveSimulation::updateEntities() {
    const int32_t now = m_Time;
    // The beasts active when the tick's updates begin, player side first; a
    // beast felled by an earlier one's update is still updated.
    std::array<std::pair<const BattleSide*, int32_t>, 2 * BattleGrid::kMaxSideCount> active;
    size_t count = 0;
    for (const int32_t side : {BattleGrid::kSidePlayer, BattleGrid::kSideEnemy}) {
        const BattleSide* board = getBattleSide(side);
        const uint32_t beasts = board->activeBeasts();
        for (int32_t position = 0; position < BattleGrid::kMaxSideCount; ++position) {
            if (beasts & (1u << position))
                active[count++] = {board, position};
        }
    }
    for (size_t index = 0; index < count; ++index) {
        // Taken off the board meanwhile: nothing to update.
        BattleEntity* entity = active[index].first->slot(active[index].second).get();
        if (!entity)
            continue;
        // Held once listeners hear of a change: they may take it off the board.
        EntityPtr hold;
        IBattleTarget* target = entity->asTarget();
        // Without status effects there is nothing due over time and nothing to run out.
        if (target && !entity->statusEffects().empty()) {
            // Damage and heal are read before expired effects are removed, so an effect can still
            // count in the tick it runs out. Damage comes first; if it fells the beast, applyHeal
            // refuses the heal.
            const int32_t damage = entity->getPerTimeDamage(now);
            if (damage > 0) {
                hold = entity->shared_from_this();
                startDamage(nullptr, target, damage);
            }
            const int32_t heal = entity->getPerTimeHeal(now);
            if (heal > 0) {
                if (!hold)
                    hold = entity->shared_from_this();
                applyHeal(target, heal);
            }
            entity->removeStatusEffectAtTime(now);
        }
        if (IBattleAttacker* attacker = entity->asAttacker()) {
            // Met in the tick where readiness begins. Testing the present tick alone would run the
            // ready skills again for as long as the beast stays ready.
            if (attacker->isAttackReady(now) && !attacker->isAttackReady(now - 1))
                onReadySkills(*entity);
        }
    }
}

void TimeActiveSimulation::updateTreasures() {
    for (const int32_t side : {BattleGrid::kSidePlayer, BattleGrid::kSideEnemy}) {
        for (int32_t row = 0; row < 3; ++row)
            getBattleSide(side)->updateTreasure(row, m_Time);
    }
}

int32_t TimeActiveSimulation::ticksToMilliseconds(int32_t ticks) {
    // The total is converted in one go, so fractions do not pile up: 4 ticks give 133 ms, where
    // four times a whole 33 would give 132.
    return rt::num::toInt32(ticks * 33.3);
}

int32_t TimeActiveSimulation::getBattleTimeInMilliseconds() const {
    return ticksToMilliseconds(m_Time);
}

int32_t TimeActiveSimulation::getVictoryTimeInMilliseconds() const {
    return ticksToMilliseconds(m_VictoryTime);
}

// ---- start and end ----

void TimeActiveSimulation::startBattle() {
    if (m_Started)
        return;
    m_Time = 0;
    // Set before the first event, so a listener that calls startBattle again returns at once.
    m_Started = true;
    // The ticks' attacks, skills and lists then find storage waiting.
    BattleArena::reserve(kArenaReserveBytes, kArenaReserveBlocks);
    // Start actions draw from a seed derived from the battle's, which leaves the sequence of
    // getRandom untouched. The remainder lies between 0 and 2147483646, and 0 is replaced by 1 to
    // keep the seed nonzero.
    uint32_t seed = (getStartSeed() ^ kStartActionSeedSalt) % 2147483647u;
    m_StartActionSeed = seed == 0 ? 1 : seed;
    for (const EntityPtr& entity : getEntities(BattleGrid::kSideAll))
        entity->indexSkills();
    skillsChanged();
    // Sent with the clock at 0 and before the start actions, so whatever its listeners do meets
    // beasts that do not yet have those statuses and skills.
    dispatchBattleEvent(BattleEventType::BattlePreStart);
    applyStartActions();
    // Follows the start actions, so that any speed they change is ranked with its new value.
    setMonsterStartTimes();
    battleStartSkills(SkillTrigger::BattleStart);
    entityBattleStartSkills();
    dispatchBattleEvent(BattleEventType::BattleStarted);
}

void TimeActiveSimulation::endBattle() {
    if (m_Ended)
        return;
    // Set before the event, so a listener that ends the battle again does not announce it twice.
    m_Ended = true;
    dispatchBattleEvent(BattleEventType::BattleEnded);
}

bool TimeActiveSimulation::blockedBy(int32_t type, int32_t side) const {
    if (!m_StartActions)
        return false;
    // Side 0 asks about either side and is met by an action of this type whatever its own side;
    // another number needs an action with that very number.
    for (const StartActionPtr& action : *m_StartActions) {
        if (action && action->m_Type == type && (action->m_Side == side || side == 0))
            return true;
    }
    return false;
}

bool TimeActiveSimulation::blockAbilities(int32_t side) const {
    return blockedBy(StartAction::kTypeNoAbilities, side);
}

bool TimeActiveSimulation::blockAttackingElementDamage(int32_t side) const {
    return blockedBy(StartAction::kTypeNoAttackingElementBonus, side);
}

double TimeActiveSimulation::startActionRandom() {
    m_StartActionSeed = engine::RandUtils::random(m_StartActionSeed);
    return engine::RandUtils::toNumber(m_StartActionSeed);
}

void TimeActiveSimulation::applyStartActions() {
    if (!m_StartActions)
        return;
    // A copy: an action's effects run skills, which may not change the list but could.
    const std::vector<StartActionPtr> actions = *m_StartActions;
    for (const StartActionPtr& action : actions) {
        if (action)
            applyStartAction(*action);
    }
}

void TimeActiveSimulation::applyStartAction(const StartAction& action) {
    // Other types, and below them actions without ids, leave before the draw and so do not move
    // m_StartActionSeed.
    if (action.m_Type != StartAction::kTypeStartStatus && action.m_Type != StartAction::kTypeBonusAbilities)
        return;
    const bool isStatus = action.m_Type == StartAction::kTypeStartStatus;
    const auto ids = timeActiveIds(isStatus ? action.m_Statuses : action.m_Skills);
    if (!ids || ids->length() == 0) {
        rt::Log::warning(kTimeActiveSimulationLog, "start action of type " + std::to_string(action.m_Type) +
                                                       " names no " + (isStatus ? "status" : "skill") + ": skipped");
        return;
    }
    const auto count = static_cast<double>(ids->length());
    // One id is drawn for the whole action, so its targets share it. With 3 ids, a draw of 0.5
    // gives floor(1.5) = 1, the second id; the cap at count - 1 keeps the index inside the list
    // even if the product reached 3.
    const auto index = static_cast<size_t>(std::min(std::floor(startActionRandom() * count), count - 1));
    const int32_t id = ids->items()[index];
    // The draw is already made, so an action that finds no entity still moves the seed for the
    // ones after it.
    const EntityList targets = getActionEntities(action.m_Side, action.m_Position);
    if (isStatus) {
        for (const EntityPtr& entity : targets)
            applyStatusEffect(entity.get(), id);
        return;
    }
    const auto skill = MM::getSkill(id);
    if (!skill)
        return;
    for (const EntityPtr& entity : targets)
        entity->addSkill(skill);
}

SimulationLayout::EntityList TimeActiveSimulation::getActionEntities(int32_t side, int32_t position) const {
    // Minus one means the whole side. Another position names one place, and an empty place gives
    // an empty list rather than one holding null.
    if (position == -1)
        return getEntities(side);
    EntityList list;
    if (EntityPtr entity = getEntityPtr(side, position))
        list.push_back(std::move(entity));
    return list;
}

// Spreads the first attacks by rank, a lower getSpeed being a shorter interval and an earlier
// start. Intervals 90, 90, 120 and 180 hold three distinct values, so step is 90 / 3 = 30 and the
// attack times become 120, 120, 150 and 180. With one or two attackers the times stay as they are.
void TimeActiveSimulation::setMonsterStartTimes() {
    std::vector<IBattleAttacker*> attackers = getAttackers(-1);
    if (attackers.size() <= 2)
        return;
    std::stable_sort(attackers.begin(), attackers.end(),
                     [](IBattleAttacker* a, IBattleAttacker* b) { return a->getSpeed() < b->getSpeed(); });
    const int32_t first = attackers.front()->getSpeed();
    // Sorting has put equal intervals side by side, so comparing with the one before is enough.
    // The first attacker always counts, which keeps the divisor at 1 or more.
    int32_t distinct = 0;
    int32_t previous = 0;
    for (size_t i = 0; i < attackers.size(); ++i) {
        const int32_t interval = attackers[i]->getSpeed();
        if (i == 0 || interval != previous)
            ++distinct;
        previous = interval;
    }
    const int32_t step = rt::num::toInt32(rt::num::round(static_cast<double>(first) / distinct));
    int32_t rank = -1;
    for (size_t i = 0; i < attackers.size(); ++i) {
        const int32_t interval = attackers[i]->getSpeed();
        // The test on i covers the first round, where previous still holds the last interval of
        // the loop above.
        if (i == 0 || interval != previous)
            ++rank;
        previous = interval;
        attackers[i]->setAttackTime(kTimeActiveFirstAttackTime + step * rank);
    }
}

void TimeActiveSimulation::setVictoryTime() {
    // Zero means no victory yet, which works because m_Time is at least 1 when a tick gets here.
    // The first tick without enemy beasts is kept.
    if (m_VictoryTime != 0)
        return;
    m_VictoryTime = m_Time;
    startLunarFrenzy();
}

void TimeActiveSimulation::startLunarFrenzy() {
    // What is still active on the enemy side at this point is chests. With none left the battle
    // ends in the same tick and no frenzy is announced.
    if (m_LunarFrenzy || !getBattleSide(BattleGrid::kSideEnemy)->hasActiveEntities())
        return;
    // Does not slow down a battle already running faster. m_LastSpeed is left alone so that
    // restart can go back to it.
    m_Speed = std::max(m_Speed, calculateLunarFrenzySpeed());
    m_LunarFrenzy = true;
    dispatchBattleEvent(BattleEventType::LunarFrenzy);
}

int32_t TimeActiveSimulation::calculateLunarFrenzySpeed() const {
    EntityList active;
    getBattleSide(BattleGrid::kSidePlayer)->getActiveEntities(active);
    // The fewer player entities remain, the more increments are added: none for five or more, one
    // for three or four, two below that.
    const size_t count = active.size();
    if (count >= 5)
        return kSpeedLunarFrenzy;
    if (count >= 3)
        return kSpeedLunarFrenzy + kSpeedLunarFrenzyInc;
    return kSpeedLunarFrenzy + 2 * kSpeedLunarFrenzyInc;
}

// ---- attacks ----

void TimeActiveSimulation::setAttackTime(IBattleAttacker& attacker) {
    // getSpeed is a number of ticks: a beast with 90 that attacks at tick 200 gets 290 as its next
    // attack time.
    attacker.setAttackTime(m_Time + attacker.getSpeed());
}

bool TimeActiveSimulation::startAttackWithCheck(IBattleAttacker* attacker, IBattleTarget* target) {
    if (!attacker)
        throw rt::ReferenceError("TimeActiveSimulation: no attacker");
    const int32_t now = m_Time;
    // Nothing has been changed when false comes back here, so the caller can ask again in a later
    // tick.
    if (m_Ended || !attacker->isAttackReady(now) || !attacker->isActive())
        return false;
    // Hold the attacker: its own damage per turn may fell it, and the attack still goes.
    const EntityPtr hold = attacker->entity().shared_from_this();
    if (IBattleTarget* self = hold->asTarget()) {
        const int32_t perTurn = hold->getPerTurnDamage();
        if (perTurn > 0)
            startDamage(nullptr, self, perTurn);
    }
    // The next attack time is set before the attack runs, so a skill started by the attack can
    // shift it without being overwritten afterwards.
    setAttackTime(*attacker);
    attacker->setLastAttackTime(now);
    attacker->setTarget(nullptr);
    startAttack(attacker, target);
    attacker->addTurnCount();
    return true;
}

TimeActiveSimulation::AttackList TimeActiveSimulation::getAttackInfo(IBattleAttacker* attacker,
                                                                    IBattleTarget* target) {
    if (!attacker || !target)
        throw rt::ReferenceError("TimeActiveSimulation: an attack needs an attacker and a target");
    AttackList records;
    const auto make = [&](IBattleTarget* defender, double factor) {
        auto record = makeBattleShared<BattleAttackInfo>(this);
        record->setAttacker(attacker);
        record->setDefender(defender);
        record->m_DamageMod = factor;
        records.push_back(std::move(record));
    };
    const auto shape = attacker->getAttackShape();
    // Without a usable shape, or when a chest is aimed at, the target alone is hit, with factor 1.
    if (!shape || !shape->m_Positions || target->entity().isTreasure()) {
        make(target, 1);
        return records;
    }
    const int32_t side = target->getSide();
    const BattleGrid::Cell aimed = BattleGrid::positionToGrid(target->getPosition());
    for (const rt::Value& item : shape->m_Positions->items()) {
        const auto offset = item.as<managers::vo::IntPoint>();
        if (!offset)
            continue;
        const int32_t at = BattleGrid::gridToPosition({aimed.x + offset->m_X, aimed.y + offset->m_Y});
        // Cells off the grid, empty places and chests get no record. An inactive beast does get
        // one; fireAttack drops it if the beast is still inactive by then.
        BattleEntity* entity = at < 0 ? nullptr : getEntity(side, at);
        if (!entity || entity->isTreasure() || !entity->asTarget())
            continue;
        // Distance is the number of steps along both axes: an offset of (1, -1) is 2 steps away
        // and gives the factor 0.15, while (0, 0) gives 1.
        const auto distance = static_cast<uint32_t>(std::abs(offset->m_X) + std::abs(offset->m_Y));
        make(entity->asTarget(), getDamageFalloff(distance));
    }
    return records;
}

void TimeActiveSimulation::startAttack(IBattleAttacker* attacker, IBattleTarget* target) {
    for (const AttackPtr& record : getAttackInfo(attacker, target))
        startAttackInternal(record);
}

void TimeActiveSimulation::startAttackInternal(const AttackPtr& attack) {
    const BattleEntity* attacker = attack->attackerEntity().get();
    const auto sameAttacker = [attacker](const AttackPtr& other) { return other->attackerEntity().get() == attacker; };
    // Finds this attacker's newest record, among the waiting ones first and then the flying ones;
    // -1 stands for none, and the blow fires at once. Three blows begun at tick 100 get the times
    // 100 + kAttackTime for the first, in flight, then 103 + kAttackTime and 106 + kAttackTime for
    // the two that wait.
    int32_t base = -1;
    if (auto found = std::find_if(m_PendingAttacks.rbegin(), m_PendingAttacks.rend(), sameAttacker);
        found != m_PendingAttacks.rend())
        base = (*found)->m_AttackTime;
    else if (auto flying = std::find_if(m_ActiveAttacks.rbegin(), m_ActiveAttacks.rend(), sameAttacker);
             flying != m_ActiveAttacks.rend())
        base = (*flying)->m_AttackTime;
    if (base == -1) {
        fireAttack(attack);
        return;
    }
    attack->m_AttackTime = base + kTimeActiveMultiAttackDelay;
    m_PendingAttacks.push_back(attack);
}

void TimeActiveSimulation::fireAttack(const AttackPtr& attack) {
    IBattleTarget* defender = attack->getDefender();
    if (!defender)
        throw rt::ReferenceError("TimeActiveSimulation: an attack without a defender");
    if (!defender->isActive())
        return;
    attack->m_AttackTime = m_Time + kAttackTime;
    // Listed as flying before its skills run, so an attack those skills start for the same
    // attacker lines up behind this one instead of firing at once. StartAttack goes out after the
    // attack-start skills are applied.
    m_ActiveAttacks.push_back(attack);
    attack->checkAttackSkill();
    attack->checkAllyAttackSkill();
    attack->applyPendingSkills(MM::kSkillTimingAttackStart);
    dispatchBattleEvent(BattleEventType::StartAttack, [&](BattleEvent& event) { event.m_AttackInfo = attack; });
}

void TimeActiveSimulation::handleAttack(const AttackPtr& attack) {
    IBattleTarget* defender = attack->getDefender();
    if (!defender)
        throw rt::ReferenceError("TimeActiveSimulation: an attack without a defender");
    // The defender may have fallen, or the battle ended, during the flight; the blow then does
    // nothing.
    if (m_Ended || !defender->isActive())
        return;
    // Defend skills are checked before applyAttack, while they can still influence the blow.
    attack->checkDefendSkill();
    attack->checkAllyDefendSkill();
    attack->applyAttack();
}

// Applies damage at once, without flight or the skill checks of fireAttack and handleAttack. The
// attacker may be null, as for damage from status effects.
void TimeActiveSimulation::startDamage(IBattleAttacker* attacker, IBattleTarget* target, double damage) {
    auto record = makeBattleShared<BattleAttackInfo>(this);
    record->setAttacker(attacker);
    record->setDefender(target);
    record->setDamage(damage);
    record->applyAttack();
}

// ---- changes with their hooks ----

bool TimeActiveSimulation::applyHeal(IBattleTarget* target, double amount) {
    if (!target)
        throw rt::ReferenceError("TimeActiveSimulation: no target to heal");
    if (!target->isActive())
        return false;
    // Heal skills run before the health changes. One of them may fell the target, which is why the
    // layout's own active test still has to follow.
    applyHealSkills(target->entity());
    return SimulationLayout::applyHeal(target, amount);
}

bool TimeActiveSimulation::applyRevive(IBattleTarget* target, double health) {
    const bool revived = SimulationLayout::applyRevive(target, health);
    if (revived) {
        // A revived attacker waits a full interval from now, rather than striking at once on an
        // attack time that passed while it was down.
        if (IBattleAttacker* attacker = target->entity().asAttacker())
            setAttackTime(*attacker);
    }
    return revived;
}

std::shared_ptr<BattleStatusEffect> TimeActiveSimulation::applyStatusEffect(BattleEntity* entity, int32_t statusId) {
    auto effect = SimulationLayout::applyStatusEffect(entity, statusId);
    if (effect) {
        // The layout has no clock, so the start time is filled in here, before the status skills
        // receive the effect.
        effect->setStartTime(m_Time);
        applyStatusSkills(*entity, effect);
    }
    return effect;
}

// ---- skill hooks ----

void TimeActiveSimulation::evaluate(const std::shared_ptr<engine::vo::MonsterSkillVO>& skill, BattleEntity& owner,
                                    const EntityPtr& friendEntity, const EntityPtr& target) {
    // A new BattleSkill for every evaluation keeps state from passing from one target to the next.
    // The owner must already be held by a shared pointer for shared_from_this to work.
    auto battleSkill = makeBattleShared<BattleSkill>(this);
    battleSkill->init(skill, owner.shared_from_this());
    battleSkill->setFriend(friendEntity);
    battleSkill->setTarget(target);
}

void TimeActiveSimulation::battleStartSkills(SkillTrigger trigger) {
    // Both lists are taken before any skill runs, so a beast felled by an early skill still has
    // its own skills evaluated and may still be handed over as the target.
    const EntityList player = getActiveEntities(BattleGrid::kSidePlayer);
    const EntityList enemy = getActiveEntities(BattleGrid::kSideEnemy);
    const bool isTime = trigger == SkillTrigger::Time;
    const auto run = [&](const EntityList& owners, const EntityList& others) {
        if (others.empty())
            return;
        for (const EntityPtr& owner : owners) {
            owner->forEachSkill(trigger, [&](const TableSkill& entry) {
                // Looked at every tick: one whose first condition fails now
                // would fail with nothing drawn or changed.
                if (isTime && !isDue(entry, *owner))
                    return;
                evaluate(entry.skill, *owner, owner, others.front());
            });
        }
    };
    run(player, enemy);
    run(enemy, player);
}

bool TimeActiveSimulation::isDue(const TableSkill& entry, BattleEntity& owner) const {
    switch (entry.gate) {
    case TableSkill::Gate::None:
        return true;
    case TableSkill::Gate::Cooldown:
        return owner.skillCooldownReady(entry.skill->m_Id);
    case TableSkill::Gate::OwnerReady: {
        IBattleAttacker* attacker = owner.asAttacker();
        // Asks whether the owner was ready timer ticks ago: a timer of 30 at tick 230 needs it to
        // have been ready at tick 200.
        return attacker && attacker->isAttackReady(m_Time - entry.timer);
    }
    }
    return true;
}

void TimeActiveSimulation::timeSkills() {
    if (!m_IsTimeSkillOwnersKnown) {
        m_TimeSkillOwners.clear();
        // Inactive entities are listed too, since they may be revived before the next rebuild;
        // activity is tested below in every tick.
        for (const EntityPtr& entity : getEntities(BattleGrid::kSideAll)) {
            if (entity->hasSkills(SkillTrigger::Time))
                m_TimeSkillOwners.push_back(entity.get());
        }
        m_IsTimeSkillOwnersKnown = true;
    }
    // Most ticks no beast has an "on time" skill that is due: nothing runs,
    // and nothing that runs could make one due.
    for (BattleEntity* entity : m_TimeSkillOwners) {
        if (entity->isActive() &&
            entity->anySkill(SkillTrigger::Time, [&](const TableSkill& entry) { return isDue(entry, *entity); })) {
            // One due skill starts a pass over both sides, so returning here keeps it to one pass
            // a tick. The loop must not go on in any case, as the skills may have changed the
            // list.
            battleStartSkills(SkillTrigger::Time);
            return;
        }
    }
}

void TimeActiveSimulation::entityBattleStartSkills() {
    const EntityList all = getActiveEntities(BattleGrid::kSideAll);
    for (const EntityPtr& owner : all) {
        owner->forEachSkill(SkillTrigger::EntityBattleStart, [&](const TableSkill& entry) {
            // An owner also meets itself here: with 4 active entities, one skill is evaluated up
            // to 4 times.
            for (const EntityPtr& target : all) {
                if (BattleSkill::isValidTarget(target.get()))
                    evaluate(entry.skill, *owner, timeActiveSameSideFriend(target, owner), target);
            }
        });
    }
}

void TimeActiveSimulation::onReadySkills(BattleEntity& entity) {
    if (!BattleSkill::isValidTarget(&entity))
        return;
    if (!entity.hasSkills(SkillTrigger::Ready))
        return;
    // Keeps the entity alive while its skills run, since they may take it off the board.
    const EntityPtr self = entity.shared_from_this();
    entity.forEachSkill(SkillTrigger::Ready, [&](const TableSkill& entry) { evaluate(entry.skill, entity, self, self); });
}

void TimeActiveSimulation::applyHealSkills(BattleEntity& healed) {
    if (!BattleSkill::isValidTarget(&healed))
        return;
    const EntityPtr target = healed.shared_from_this();
    // Owners of both sides react. The healed entity is the friend for owners on its side and the
    // target for all of them.
    for (const EntityPtr& owner : getActiveEntities(BattleGrid::kSideAll)) {
        owner->forEachSkill(SkillTrigger::EntityHeal, [&](const TableSkill& entry) {
            evaluate(entry.skill, *owner, timeActiveSameSideFriend(target, owner), target);
        });
    }
}

void TimeActiveSimulation::applyStatusSkills(BattleEntity& entity, const std::shared_ptr<BattleStatusEffect>& effect) {
    const EntityPtr holder = entity.shared_from_this();
    for (const EntityPtr& owner : getActiveEntities(BattleGrid::kSideAll)) {
        owner->forEachSkill(SkillTrigger::EntityStatus, [&](const TableSkill& entry) {
            auto battleSkill = makeBattleShared<BattleSkill>(this);
            battleSkill->init(entry.skill, owner);
            battleSkill->setFriend(timeActiveSameSideFriend(holder, owner));
            // Hands over the effect where the other hooks hand over a target.
            battleSkill->setStatus(effect);
        });
    }
}

void TimeActiveSimulation::applyBlockSkills(BattleEntity* blocked, BattleEntity* blocker) {
    if (!blocked || !BattleSkill::isValidTarget(blocker))
        return;
    if (!blocker->hasSkills(SkillTrigger::AttackBlocked))
        return;
    const EntityPtr owner = blocked->shared_from_this();
    const EntityPtr target = blocker->shared_from_this();
    // The skills are looked up on the blocker, while evaluate receives the blocked entity as owner
    // and friend and the blocker as target.
    blocker->forEachSkill(SkillTrigger::AttackBlocked,
                          [&](const TableSkill& entry) { evaluate(entry.skill, *blocked, owner, target); });
}

// ---- items ----

void TimeActiveSimulation::addItem(const ItemPtr& item) {
    // A null item or one already listed is ignored without an event. Items are compared by
    // pointer, so two with the same id can both be listed.
    if (!item || hasItem(item))
        return;
    m_UsableItems.push_back(item);
    dispatchBattleEvent(BattleEventType::ItemAdded, [&](BattleEvent& event) { event.m_Item = item; });
}

bool TimeActiveSimulation::hasItem(const ItemPtr& item) const {
    return std::find(m_UsableItems.begin(), m_UsableItems.end(), item) != m_UsableItems.end();
}

int32_t TimeActiveSimulation::getItemCooldown(const ItemPtr& item) const {
    if (!item)
        return 0;
    // Cooldowns are stored per item id as the tick at which they end, so items sharing an id wait
    // together. With an entry of 150, 30 ticks are left at tick 120 and none from 150 on.
    const auto found = m_ItemCooldowns.find(item->getItemId());
    const int32_t until = found == m_ItemCooldowns.end() ? 0 : found->second;
    return std::max(0, until - m_Time);
}

bool TimeActiveSimulation::canUseItem(const ItemPtr& item) const {
    return getItemCooldown(item) < 1;
}

bool TimeActiveSimulation::useItem(const ItemPtr& item, const EntityPtr& entity) {
    if (!item)
        throw rt::ReferenceError("TimeActiveSimulation: no item to use");
    if (!canUseItem(item))
        return false;
    // An item without a skill needs no entity. One with a skill throws when none is given, before
    // the item is used up.
    if (const auto skill = item->getSkill()) {
        if (!entity)
            throw rt::ReferenceError("TimeActiveSimulation: an item skill without an entity");
        evaluate(skill, *entity, entity, entity);
    }
    if (const auto found = std::find(m_UsableItems.begin(), m_UsableItems.end(), item); found != m_UsableItems.end())
        m_UsableItems.erase(found);
    item->useItem();
    // The end tick is summed in 64 bits and capped at INT32_MAX, since a very long cooldown would
    // not fit in 32 bits. A cooldown of 0 or less leaves the table as it is.
    const int32_t cooldown = item->getCooldown();
    if (cooldown > 0)
        m_ItemCooldowns[item->getItemId()] =
            static_cast<int32_t>(std::min<int64_t>(INT32_MAX, int64_t{m_Time} + cooldown));
    dispatchBattleEvent(BattleEventType::ItemRemoved, [&](BattleEvent& event) { event.m_Item = item; });
    return true;
}

} // namespace game::battle
