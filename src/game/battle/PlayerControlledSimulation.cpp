/*
 * Adds to the tick simulation the two AIs, the player's orders and a record from which the battle
 * can be played back. Orders go to the player's AI, which acts after the enemy's once the base
 * tick is done, unless the battle is paused. Attacks and item uses pass through overrides that ask
 * the base first and write to the record what it accepted. The record is filled in stages: seed
 * and background when it is made, beasts and start actions at the start, outcome and end tick at
 * the end. Bits for the tip report gather during the fight and are completed by report.
 */
#include "game/battle/PlayerControlledSimulation.h"

#include "engine/creatures/ElementManager.h"
#include "engine/creatures/MonsterTag.h"
#include "engine/creatures/Pet.h"
#include "game/battle/BattleAI.h"
#include "game/battle/BattleEntity.h"
#include "game/battle/BattleGrid.h"
#include "game/battle/BattleItem.h"
#include "game/battle/BattleRecordData.h"
#include "game/battle/BattleReportStats.h"
#include "game/battle/BattleSide.h"
#include "game/battle/BattleTreasureSource.h"
#include "game/battle/IBattleAttacker.h"
#include "game/battle/IBattleTarget.h"
#include "game/player/Player.h"
#include "rt/app/Log.h"
#include "rt/lang/Object.h"
#include "rt/lang/Value.h"

#include <algorithm>

namespace game::battle {

// The AIs are made first because setPlayerAutoAttack hands its flag on to the player's AI.
PlayerControlledSimulation::PlayerControlledSimulation(int32_t backgroundId) : m_BackgroundId(backgroundId) {
    m_PlayerAi = std::make_unique<PlayerAI>(this, BattleGrid::kSidePlayer, BattleGrid::kSideEnemy);
    m_EnemyAi = std::make_unique<BattleAI>(this, BattleGrid::kSideEnemy, BattleGrid::kSidePlayer);
    newRecord();
    setPlayerAutoAttack(false);
}

PlayerControlledSimulation::~PlayerControlledSimulation() = default;

void PlayerControlledSimulation::newRecord() {
    m_Record = std::make_shared<BattleRecordData>();
    m_Record->m_Seed = static_cast<int32_t>(getStartSeed());
    m_Record->m_BackgroundId = m_BackgroundId;
}

void PlayerControlledSimulation::setSeed(uint32_t seed) {
    TimeActiveSimulation::setSeed(seed);
    // The bits are kept in a signed field and ReplayDriver casts them back: seed 4294967295 is
    // held as -1.
    if (m_Record)
        m_Record->m_Seed = static_cast<int32_t>(seed);
}

void PlayerControlledSimulation::restart() {
    if (m_PlayerAi)
        m_PlayerAi->restart();
    if (m_EnemyAi)
        m_EnemyAi->restart();
    TimeActiveSimulation::restart();
    // Follows the base restart, so that the new record names the start seed the restart left
    // behind. The restarted AI is then given the auto-attack flag again.
    newRecord();
    setPlayerAutoAttack(m_AutoAttack);
}

void PlayerControlledSimulation::setLunarJackAmount(int32_t side, std::shared_ptr<BattleTreasureSource> source) {
    // Only the enemy side's chest enters the record, and ReplayDriver puts it back on that side.
    // The values are read before the source is moved into the base call; a null source is recorded
    // as zeros.
    if (side == BattleGrid::kSideEnemy) {
        m_Record->m_LunarJack = source ? source->getTotalLunar() : 0;
        m_Record->m_ChestOptions = source ? static_cast<int32_t>(source->getOptions()) : 0;
    }
    TimeActiveSimulation::setLunarJackAmount(side, std::move(source));
}

bool PlayerControlledSimulation::checkTargetDead(IBattleTarget* target) {
    const bool dead = TimeActiveSimulation::checkTargetDead(target);
    // A death can leave orders that point at the dead target, so the player's AI goes over its
    // targets at once.
    if (dead && m_PlayerAi)
        m_PlayerAi->checkAllTargets();
    return dead;
}

void PlayerControlledSimulation::updateInternal() {
    TimeActiveSimulation::updateInternal();
    // The state is tested after the base tick, which may itself have ended the battle. In a pause
    // neither AI acts.
    if (!isBattleStarted() || isBattleEnded() || isBattlePaused())
        return;
    if (m_EnemyAi)
        m_EnemyAi->update();
    if (m_PlayerAi)
        m_PlayerAi->update();
}

void PlayerControlledSimulation::startBattle() {
    if (isBattleStarted())
        return;
    TimeActiveSimulation::startBattle();
    // Taken after the base start, so the record lists the beasts that stand on the field once the
    // battle has begun.
    m_Record->setEntities(getEntities(BattleGrid::kSideAll));
    // Room for the moves of a battle of the usual length, each beast
    // attacking at its interval, so that recording one takes no memory.
    size_t moves = 0;
    // A speed of 90 reserves 2700 / 90 + 1 = 31 moves, the extra one making up for the
    // rounded-down division. The lower bound of 1 prevents a division by zero.
    for (IBattleAttacker* attacker : getAttackers(BattleGrid::kSideAll))
        moves += static_cast<size_t>(kRecordReserveTicks / std::max(attacker->getSpeed(), 1)) + 1;
    m_Record->reserveMoves(moves);
    const auto& actions = getStartActions();
    if (actions)
        m_Record->setStartActions(*actions);
    else
        m_Record->setStartActions(std::nullopt);
}

void PlayerControlledSimulation::endBattle() {
    // A second call must not overwrite the outcome and the end tick, at which a replay stops.
    if (isBattleEnded())
        return;
    TimeActiveSimulation::endBattle();
    m_Record->m_Outcome = isVictory() ? BattleRecordData::kOutcomeWin : BattleRecordData::kOutcomeLoss;
    m_Record->m_EndTime = getBattleTime();
}

void PlayerControlledSimulation::startLunarFrenzy() {
    TimeActiveSimulation::startLunarFrenzy();
    // The AI is switched directly and m_AutoAttack stays as it was, so the frenzy does not change
    // the player's chosen setting.
    if (m_PlayerAi)
        m_PlayerAi->setRandomAttacks(true);
}

// In total control the battle stands still while a player's beast is ready, has no target, is not
// frozen and has not been told to pass. Each call also refreshes the two maps, which is why they
// are mutable. A pass lasts until its beast stops waiting: after it attacks, its mark drops to
// false, and the next time it is ready without a target the battle pauses again.
bool PlayerControlledSimulation::isBattlePaused() const {
    // Frenzy and auto attack also override the base's own reasons to pause.
    if (isLunarFrenzy() || m_AutoAttack)
        return false;
    if (m_PauseIfAttackersWaiting) {
        const int32_t now = getBattleTime();
        m_AttackersReady.clear();
        bool paused = false;
        // Runs through the whole side even after a pause is found, because the maps need an entry
        // for each attacker.
        for (IBattleAttacker* attacker : getAttackers(BattleGrid::kSidePlayer)) {
            const bool waits = attacker->isAttackReady(now) && !attacker->getTarget() && !attacker->isAtbFrozen();
            m_AttackersReady[attacker] = waits;
            if (waits) {
                const auto passing = m_AttackersPassing.find(attacker);
                if (passing == m_AttackersPassing.end() || !passing->second)
                    paused = true;
            } else {
                m_AttackersPassing[attacker] = false;
            }
        }
        if (paused)
            return true;
    }
    return TimeActiveSimulation::isBattlePaused();
}

void PlayerControlledSimulation::breakPause() {
    playerPassesForAllReadyAttackers();
}

void PlayerControlledSimulation::playerPassesForAllReadyAttackers() {
    if (!m_PauseIfAttackersWaiting)
        return;
    // Marks each attacker seen by the last pause test, whether it was ready or not. The next test
    // takes the mark away again from those that are not waiting.
    for (const auto& [attacker, ready] : m_AttackersReady)
        m_AttackersPassing[attacker] = true;
}

bool PlayerControlledSimulation::isBattleAttackerPassing(IBattleAttacker* attacker) const {
    const auto found = m_AttackersPassing.find(attacker);
    return found != m_AttackersPassing.end() && found->second;
}

bool PlayerControlledSimulation::startAttackWithCheck(IBattleAttacker* attacker, IBattleTarget* target) {
    if (attacker && target && attacker->getSide() == BattleGrid::kSidePlayer) {
        // Position 3 sets bit 3, value 8. The mask keeps the shift below the 32 bits of the set.
        // These tip bits are noted before the base decides, so an order counts even if the attack
        // is then refused.
        m_AttackerTargetBitset |= 1u << (static_cast<uint32_t>(attacker->getPosition()) & 31u);
        if ((m_SimpleBattleStats & BattleReportStats::kExecuteStrongElementAttack) == 0 &&
            managers::ElementManager::isStrongAttack(attacker->getElementId(), target->getElementId()))
            m_SimpleBattleStats |= BattleReportStats::kExecuteStrongElementAttack;
    }
    if (!TimeActiveSimulation::startAttackWithCheck(attacker, target))
        return false;
    // Written only once the attack was accepted, and for both sides, since a replay runs without
    // the AIs of this class.
    m_Record->addMove(attacker->getSide(), attacker->getPosition(), target->getSide(), target->getPosition(),
                      getBattleTime());
    return true;
}

bool PlayerControlledSimulation::canUseItem(const ItemPtr& item) const {
    if (!hasItem(item) || !TimeActiveSimulation::canUseItem(item))
        return false;
    // Before the start the battle time is not looked at; the refusal at time 0 holds only once the
    // battle has started.
    return !(isBattleStarted() && getBattleTime() == 0);
}

bool PlayerControlledSimulation::useItem(const ItemPtr& item, const EntityPtr& entity) {
    // The record names a use by its target's side and position, so one without a target could not
    // be written down.
    if (!entity) {
        rt::Log::warning("PlayerControlledSimulation", "an item use without a target: refused");
        return false;
    }
    if (!TimeActiveSimulation::useItem(item, entity))
        return false;
    m_Record->addItem(item->getItemId(), item->getItemUpgrade(), entity->getSide(), entity->getPosition(),
                      getBattleTime());
    return true;
}

void PlayerControlledSimulation::setEnemyDifficulty(int32_t difficulty) {
    if (m_EnemyAi)
        m_EnemyAi->setDifficulty(difficulty);
}

void PlayerControlledSimulation::setPlayerAttack(IBattleAttacker* attacker, IBattleTarget* target) {
    if (m_PlayerAi)
        m_PlayerAi->setTarget(attacker, target);
}

void PlayerControlledSimulation::setPlayerTarget(IBattleTarget* target) {
    if (m_PlayerAi)
        m_PlayerAi->setAllTarget(target);
}

IBattleTarget* PlayerControlledSimulation::getPlayerTarget(IBattleAttacker* attacker) const {
    return m_PlayerAi ? m_PlayerAi->getTarget(attacker) : nullptr;
}

void PlayerControlledSimulation::setPlayerAutoAttack(bool autoAttack) {
    // Kept here as well as in the AI: the pause test reads it and restart passes it on again.
    m_AutoAttack = autoAttack;
    if (m_PlayerAi)
        m_PlayerAi->setRandomAttacks(autoAttack);
}

void PlayerControlledSimulation::setPlayerPauseIfAttackersWaiting(bool pause) {
    m_PauseIfAttackersWaiting = pause;
}

uint32_t PlayerControlledSimulation::report(const Player& player) {
    const int32_t free = player.getTotalSpaceShipSize(-1) - player.getCurrentSpaceShipSize(0);
    const int32_t count = player.getNumPetsInParty(0);
    bool roomForMore = false;
    // With no free space or six pets in the party nothing more can join, so the search is skipped
    // and the party counts as efficient.
    if (free != 0 && count != 6) {
        for (const auto& pet : player.pets()) {
            // A pet counts if it is outside the party, not breeding and small enough: with 2 slots
            // free, one needing 2 fits and one needing 3 does not. A single such pet denies the
            // efficiency bit.
            if (pet && !pet->inParty(0) && !pet->inBreeding() && pet->tag() && pet->tag()->spaceShipSlots() <= free) {
                roomForMore = true;
                break;
            }
        }
    }
    if (!roomForMore)
        m_SimpleBattleStats |= BattleReportStats::kPartyEfficient;

    // Levels come from the record, not the field, so what happened to a beast in the fight does
    // not matter. A side without beasts gives 0.
    const auto topLevel = [this](int32_t side) {
        uint32_t top = 0;
        for (const rt::Value& beast : m_Record->beastObjects(side)) {
            if (const rt::ObjectPtr object = beast.isObject() ? beast.asObject() : nullptr)
                top = std::max(top, object->get("level").toUint32());
        }
        return top;
    };
    if (topLevel(BattleGrid::kSideEnemy) < topLevel(BattleGrid::kSidePlayer))
        m_SimpleBattleStats |= BattleReportStats::kHigherLevelBeasts;

    // Empty positions are passed over. With beasts at 0, 1 and 2 and orders for 0 and 2 the set is
    // binary 101, so position 1 denies the bit.
    bool everyBeastAttacked = true;
    for (int32_t position = 0; position < BattleGrid::kMaxSideCount; ++position) {
        const BattleEntity* entity = getBattleSide(BattleGrid::kSidePlayer)->getEntity(position);
        if (entity && (m_AttackerTargetBitset & (1u << (static_cast<uint32_t>(entity->getPosition()) & 31u))) == 0)
            everyBeastAttacked = false;
    }
    if (everyBeastAttacked)
        m_SimpleBattleStats |= BattleReportStats::kBeastAssignedTarget;
    return m_SimpleBattleStats;
}

} // namespace game::battle
