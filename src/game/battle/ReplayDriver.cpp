/*
 * Plays a recorded battle back by giving a simulation the recorded seed, beasts, chest and start
 * actions, then repeating each move and item use at its tick. prepare must succeed first; then
 * either run plays the battle to its end in one go, or listen ties the driver to a simulation that
 * is started and updated elsewhere. Both ways lead through proccessFrame, which walks two lists
 * sorted by time with one cursor each and ends the battle at the recorded tick.
 */
#include "game/battle/ReplayDriver.h"

#include "engine/creatures/Monster.h"
#include "game/battle/BattleEntity.h"
#include "game/battle/BattleEvent.h"
#include "game/battle/BattleGrid.h"
#include "game/battle/BattleItem.h"
#include "game/battle/BattleMonster.h"
#include "game/battle/BattleRecordData.h"
#include "game/battle/BattleTreasureSource.h"
#include "game/battle/IBattleAttacker.h"
#include "game/battle/IBattleTarget.h"
#include "game/battle/TimeActiveSimulation.h"
#include "rt/app/Log.h"
#include "rt/lang/Object.h"
#include "rt/lang/Value.h"

#include <algorithm>
#include <string_view>

namespace game::battle {

namespace {

constexpr std::string_view kReplayDriverLog = "ReplayDriver";

std::string replayDriverPlace(int32_t side, int32_t position) {
    return "side " + std::to_string(side) + " position " + std::to_string(position);
}

} // namespace

ReplayDriver::ReplayDriver(std::shared_ptr<BattleRecordData> record, std::shared_ptr<TimeActiveSimulation> simulation)
    : m_Record(std::move(record)), m_Simulation(std::move(simulation)) {}

// The listeners capture this driver, and the shared simulation may outlive it, so they have to be
// removed here.
ReplayDriver::~ReplayDriver() {
    stopListening();
}

// On false, reason says why and the driver is not ready to play. A refusal over a level leaves the
// simulation untouched; one over an unknown beast comes after the seed was set but before any
// beast was added.
bool ReplayDriver::prepare(std::string& reason, const rt::Value& monsterOptions) {
    const auto refuse = [&reason](std::string why) {
        reason = std::move(why);
        rt::Log::warning(kReplayDriverLog, "cannot play: " + reason);
        return false;
    };
    if (!m_Record || !m_Simulation)
        return refuse("no record");
    // Check every beast before anything is built: a crafted level costs work.
    for (const int32_t side : {BattleGrid::kSidePlayer, BattleGrid::kSideEnemy}) {
        const std::vector<rt::Value> beasts = m_Record->beastObjects(side);
        for (size_t position = 0; position < beasts.size(); ++position) {
            // An entry that is not an object is an empty position, not an error.
            if (!beasts[position].isObject())
                continue;
            const rt::ObjectPtr object = beasts[position].asObject();
            const rt::Value level = object->get("level");
            // Written as a negated comparison so that a level that is not a number is refused too:
            // NaN <= kMaxBeastLevel is false. A missing level passes.
            if (!level.isNullish() && !(level.toNumber() <= kMaxBeastLevel))
                return refuse("a beast of level above " + std::to_string(kMaxBeastLevel) + " at " +
                              replayDriverPlace(side, static_cast<int32_t>(position)));
        }
    }
    // Set before beasts and start actions go in, so whatever is drawn from here on follows the
    // recorded seed.
    m_Simulation->setSeed(static_cast<uint32_t>(m_Record->m_Seed));
    m_PlayerMonsters = m_Record->getPlayerMonsters(monsterOptions);
    m_EnemyMonsters = m_Record->getEnemyMonsters(monsterOptions);
    for (const int32_t side : {BattleGrid::kSidePlayer, BattleGrid::kSideEnemy}) {
        const std::vector<rt::Value> beasts = m_Record->beastObjects(side);
        const auto& monsters = side == BattleGrid::kSidePlayer ? m_PlayerMonsters : m_EnemyMonsters;
        for (size_t position = 0; position < beasts.size(); ++position) {
            // The record names a beast here but none could be made from it. Playing on without it
            // would give a different fight, so the whole replay is refused.
            if (beasts[position].isObject() && !monsters[position])
                return refuse("an unknown beast at " + replayDriverPlace(side, static_cast<int32_t>(position)));
        }
    }
    for (const int32_t side : {BattleGrid::kSidePlayer, BattleGrid::kSideEnemy}) {
        const auto& monsters = side == BattleGrid::kSidePlayer ? m_PlayerMonsters : m_EnemyMonsters;
        for (size_t position = 0; position < monsters.size(); ++position) {
            if (!monsters[position])
                continue;
            auto beast = std::make_shared<BattleMonster>(monsters[position]);
            beast->setSide(side);
            // The index in the list is the battlefield position, gaps included: beasts at 0 and 2
            // stay there, because moves and uses find them by side and position.
            beast->setPosition(static_cast<int32_t>(position));
            m_Simulation->addEntity(beast);
        }
    }
    // Zero in both fields is how the record writes that there was no chest; either one alone is
    // enough to build it.
    if (m_Record->m_LunarJack != 0 || m_Record->m_ChestOptions != 0) {
        m_Simulation->setLunarJackAmount(BattleGrid::kSideEnemy,
                                         std::make_shared<BattleTreasureSource>(
                                             m_Record->m_LunarJack, static_cast<uint32_t>(m_Record->m_ChestOptions)));
    }
    if (auto actions = m_Record->startActions())
        m_Simulation->setStartActions(std::move(*actions));
    m_Moves = m_Record->moves();
    m_Uses = m_Record->items();
    // The cursors need rising times. The sort is stable because entries of one tick must keep
    // their recorded order, where an earlier one can affect a later one: times 30, 10, 30 become
    // 10, then the two 30s as they stood.
    std::stable_sort(m_Moves.begin(), m_Moves.end(),
                     [](const auto& a, const auto& b) { return a->m_Time < b->m_Time; });
    std::stable_sort(m_Uses.begin(), m_Uses.end(), [](const auto& a, const auto& b) { return a->m_Time < b->m_Time; });
    m_UseItems.clear();
    // Built after the sort, so that m_UseItems and m_Uses match index by index. Sorting m_Uses
    // again later would pair uses with the wrong items.
    for (const auto& use : m_Uses)
        m_UseItems.push_back(BattleItem::itemFromItemInfo(use->m_ItemId, use->m_ItemUpgrade));
    m_MoveCursor = 0;
    m_UseCursor = 0;
    return true;
}

void ReplayDriver::listen() {
    // A second registration would overwrite the stored listeners, and the first pair could then no
    // longer be removed.
    if (m_Listening || !m_Simulation)
        return;
    m_Listening = true;
    // The event before the start lets entries due at that moment in ahead of the first update.
    // Both events may call the handler at the same tick: the cursors have moved past what was
    // played, so nothing is repeated.
    m_PreStartListener =
        m_Simulation->addEventListener(BattleEvent::kBattlePreStart, [this](gpu2d::events::Event&) { proccessFrame(); });
    m_UpdateListener =
        m_Simulation->addEventListener(BattleEvent::kUpdateTime, [this](gpu2d::events::Event&) { proccessFrame(); });
}

void ReplayDriver::stopListening() {
    if (!m_Listening)
        return;
    m_Listening = false;
    m_Simulation->removeEventListener(BattleEvent::kBattlePreStart, m_PreStartListener);
    m_Simulation->removeEventListener(BattleEvent::kUpdateTime, m_UpdateListener);
}

void ReplayDriver::run() {
    // Must come before startBattle, or the pre-start event would pass unheard.
    listen();
    m_Simulation->startBattle();
    // Does not return before the battle has ended, be it by the fight itself or by the end tick in
    // proccessFrame, so each update has to bring the battle time forward.
    while (!m_Simulation->isBattleEnded())
        m_Simulation->update();
}

// Handles one tick in a fixed order: moves, then item uses, then the end of the battle. Entries
// due at the end tick are therefore still played.
void ReplayDriver::proccessFrame() {
    const int32_t now = m_Simulation->getBattleTime();
    // Entries of ticks already passed (none when every tick is visited) are left behind.
    while (m_MoveCursor < m_Moves.size() && m_Moves[m_MoveCursor]->m_Time < now)
        ++m_MoveCursor;
    while (m_MoveCursor < m_Moves.size() && m_Moves[m_MoveCursor]->m_Time == now) {
        // The cursor moves on before the attack starts, so a skipped move cannot hold up the loop
        // and an event raised by the attack cannot play the same move again.
        const BattlePlayerMove& move = *m_Moves[m_MoveCursor++];
        BattleEntity* attackerEntity = m_Simulation->getEntity(move.m_AttackerSide, move.m_AttackerPos);
        BattleEntity* targetEntity = m_Simulation->getEntity(move.m_DefenderSide, move.m_DefenderPos);
        IBattleAttacker* attacker = attackerEntity ? attackerEntity->asAttacker() : nullptr;
        IBattleTarget* target = targetEntity ? targetEntity->asTarget() : nullptr;
        // The entities are looked up at the tick itself, as the field may have changed since the
        // start. A move that finds no partner is counted and logged, and the replay goes on.
        if (!attacker || !target) {
            ++m_Skipped;
            rt::Log::warning(kReplayDriverLog, "tick " + std::to_string(now) + ": no attacker at " +
                                                   replayDriverPlace(move.m_AttackerSide, move.m_AttackerPos) +
                                                   " or no target at " +
                                                   replayDriverPlace(move.m_DefenderSide, move.m_DefenderPos) +
                                                   ": move skipped");
            continue;
        }
        // The answer is not used: a move the simulation refuses is neither retried nor added to
        // m_Skipped.
        m_Simulation->startAttackWithCheck(attacker, target);
    }
    while (m_UseCursor < m_Uses.size() && m_Uses[m_UseCursor]->m_Time < now)
        ++m_UseCursor;
    while (m_UseCursor < m_Uses.size() && m_Uses[m_UseCursor]->m_Time == now) {
        // The index is kept because it is needed twice, for the use and for the item built for it
        // in prepare.
        const size_t index = m_UseCursor++;
        const BattlePlayerItem& use = *m_Uses[index];
        auto entity = m_Simulation->getEntityPtr(use.m_TargetSide, use.m_TargetPos);
        if (!entity) {
            ++m_Skipped;
            rt::Log::warning(kReplayDriverLog, "tick " + std::to_string(now) + ": no entity at " +
                                                   replayDriverPlace(use.m_TargetSide, use.m_TargetPos) +
                                                   ": item use skipped");
            continue;
        }
        m_Simulation->useItem(m_UseItems[index], entity);
    }
    // A record built in code skips toRecord's check: the replay ends at the cap all the same.
    if (now >= std::min(m_Record->m_EndTime, BattleRecordData::kMaxEndTicks))
        m_Simulation->endBattle();
}

} // namespace game::battle
