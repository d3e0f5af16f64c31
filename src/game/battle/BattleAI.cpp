/*
 * Chooses and times the attacks of one side of a battle. A think step scores the pairs of ready
 * attacker and target, ranks them and lets the difficulty decide how high in the ranking the pick
 * falls; the pick is parked as a pending attack that a later update starts. The player's variant
 * fires ordered targets first and falls back on the same path when random attacks are on. Both use
 * m_NextActionTime as the gate between actions. Delays are added to that time, so a delay counted
 * from the present needs it set to the current battle time first.
 */
#include "game/battle/BattleAI.h"

#include "engine/util/MathUtils.h"
#include "game/battle/BattleAttackInfo.h"
#include "game/battle/BattleGrid.h"
#include "game/battle/BattleEntity.h"
#include "game/battle/BattleTreasure.h"
#include "game/battle/IBattleAttacker.h"
#include "game/battle/IBattleTarget.h"
#include "game/battle/TimeActiveSimulation.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace game::battle {

BattleAI::BattleAI(TimeActiveSimulation* simulation, int32_t mySide, int32_t enemySide)
    : m_Simulation(simulation), m_MySide(mySide), m_EnemySide(enemySide) {
    // Puts the first-move delay on a start time of 0: at difficulty 50, (30 + 0, 1 or 2) * 0.5
    // truncates to 15 or 16 ticks.
    BattleAI::setDifficulty(kDifficultyMedium);
    // Every attacker of a side against every beast and chest of the other: a
    // think step ranks them without growing the list.
    m_AttackResults.reserve(static_cast<size_t>(BattleGrid::kMaxSideCount) * (BattleGrid::kMaxSideCount + 3));
}

BattleAI::~BattleAI() = default;

void BattleAI::restart() {
    m_NextActionTime = 0;
    m_PendingAttack.reset();
}

// Each call adds one more first-move delay to the time already set, so changing the difficulty
// during a battle also postpones the next action.
void BattleAI::setDifficulty(int32_t difficulty) {
    m_Difficulty = difficulty;
    adjustActionTime(kTimeFirstMove);
}

double BattleAI::difficultyPercent() const {
    return m_Difficulty / 100.0;
}

void BattleAI::adjustActionTime(int32_t ticks) {
    // Summed in 64 bits and then clamped, because a 32-bit overflow would be undefined.
    const int64_t next = int64_t{m_NextActionTime} + getTime(ticks);
    m_NextActionTime = static_cast<int32_t>(std::clamp<int64_t>(next, INT32_MIN, INT32_MAX));
}

int32_t BattleAI::getTime(int32_t ticks) {
    const double r = engine::MathUtils::random();
    const auto c = static_cast<int32_t>(r * 3);
    // For example, 12 ticks at difficulty 70 with a draw of 2 give 14 * 0.3 = 4.2, so 4 ticks; at
    // difficulty 100 the delay is 0 whatever the draw.
    const double scaled = (static_cast<double>(ticks) + c) * ((100 - m_Difficulty) / 100.0);
    return static_cast<int32_t>(std::clamp(std::trunc(scaled), double{INT32_MIN}, double{INT32_MAX}));
}

AttackerRoster BattleAI::readyAttackers() const {
    AttackerRoster ready;
    const int32_t now = m_Simulation->getBattleTime();
    for (IBattleAttacker* attacker : m_Simulation->getAttackers(m_MySide)) {
        if (attacker->isAttackReady(now))
            ready.push_back(attacker);
    }
    return ready;
}

void BattleAI::update() {
    const int32_t now = m_Simulation->getBattleTime();
    // A parked attack takes precedence over thinking: until its time comes and it is dropped, no
    // new one is chosen.
    if (m_PendingAttack) {
        if (now < m_PendingAttack->m_AttackTime)
            return;
        IBattleAttacker* attacker = m_PendingAttack->getAttacker();
        IBattleTarget* defender = m_PendingAttack->getDefender();
        // Either beast may have stopped being active since the choice was made, so both are
        // checked again. The attack is dropped and the think delay starts even when nothing was
        // launched.
        if (attacker && defender && attacker->isActive() && defender->isActive())
            m_Simulation->startAttackWithCheck(attacker, defender);
        m_PendingAttack.reset();
        m_NextActionTime = now;
        adjustActionTime(kTimeThink);
        return;
    }
    if (now < m_NextActionTime)
        return;
    // The delay is set before the draw below, so a forgotten turn, about one in ten, costs a full
    // think time as well.
    m_NextActionTime = now;
    adjustActionTime(kTimeThink);
    if (engine::MathUtils::random() > kForgetChance)
        return;
    const AttackerRoster attackers = readyAttackers();
    if (attackers.empty())
        return;
    const TargetRoster targets = m_Simulation->getTargets(m_EnemySide);
    // The spans only view the two local rosters, which must outlive the calls below.
    const Targets targetSpan(targets.begin(), targets.size());
    auto info = getAttacker(Attackers(attackers.begin(), attackers.size()), targetSpan);
    if (!info->getDefender())
        getDefender(*info, targetSpan);
    if (info->getAttacker() && info->getDefender()) {
        // With a base of 0 ticks only the random part remains: at difficulty 50 the wait is 0 or 1
        // tick. Even a wait of 0 is served by a later update, since the pending check stands at
        // the top.
        info->m_AttackTime = now + getTime(kTimeAttack);
        m_PendingAttack = std::move(info);
        // Takes back the think delay set above. PlayerAI::update tests this time before it gets
        // here, so the delay would otherwise hold up the pending attack too.
        m_NextActionTime = now;
    }
}

std::shared_ptr<BattleAttackInfo> BattleAI::getAttacker(Attackers attackers, Targets targets) {
    auto info = makeBattleShared<BattleAttackInfo>(m_Simulation);
    smartAttack(*info, attackers, targets);
    return info;
}

void BattleAI::getDefender(BattleAttackInfo& info, Targets targets) {
    if (targets.empty()) {
        info.setDefender(nullptr);
        return;
    }
    const double r = engine::MathUtils::random();
    // The cap keeps the index inside the list even if the product reaches the size.
    const auto index = std::min(targets.size() - 1, static_cast<size_t>(r * static_cast<double>(targets.size())));
    info.setDefender(targets[index]);
}

void BattleAI::initAttackResults() {
    m_AttackResults.clear();
}

void BattleAI::sortOnScore() {
    // Stable, so that equal scores keep the attacker-then-target order on every
    // run; an insertion sort of the few results, which needs no buffer.
    for (size_t i = 1; i < m_AttackResults.size(); ++i) {
        const AttackResult moving = m_AttackResults[i];
        size_t at = i;
        // The strict comparison stops at an equal score, which is what keeps ties in order; the
        // result is ascending, weakest first, as rankIndex expects.
        for (; at > 0 && moving.m_Score < m_AttackResults[at - 1].m_Score; --at)
            m_AttackResults[at] = m_AttackResults[at - 1];
        m_AttackResults[at] = moving;
    }
}

void BattleAI::smartAttack(BattleAttackInfo& info, Attackers attackers, Targets targets) {
    initAttackResults();
    // Also true for an empty target list; then no results are made, getTreasureResult returns null
    // and info stays without attacker and defender.
    const bool allChests = std::all_of(targets.begin(), targets.end(),
                                       [](IBattleTarget* target) { return target->entity().isTreasure(); });
    for (IBattleAttacker* attacker : attackers) {
        for (IBattleTarget* target : targets) {
            // Chests are left alone as long as one target is a beast.
            if (!allChests && target->entity().isTreasure())
                continue;
            m_AttackResults.push_back({attacker, target, attackToScore(attacker, target)});
        }
    }
    // Points into m_AttackResults, so it must be used before the list is next cleared or sorted.
    const AttackResult* result = nullptr;
    if (allChests) {
        result = getTreasureResult();
    } else {
        sortOnScore();
        result = getAttackResult();
    }
    if (result) {
        info.setAttacker(result->m_Attacker);
        info.setDefender(result->M_Target);
    }
}

// Adds up the weighted damage of the attacks this pair would cause. The element counts twice, once
// inside the final damage and once in the weight: base damage 100 at multiplier 1.5 is 150,
// weighted to 300, and 1500 if it kills.
double BattleAI::attackToScore(IBattleAttacker* attacker, IBattleTarget* target) {
    double score = 0;
    for (const auto& attack : m_Simulation->getAttackInfo(attacker, target)) {
        // Must come first: the base damage is not a number until it has been calculated or set.
        attack->calculateInfo();
        const double damage = attack->getFinalDamage();
        const double mod = attack->elementMod();
        double weight = damage;
        if (mod > 1)
            weight = damage * kMultElementStrong;
        else if (mod > 0.5)
            weight = damage * kMultElementNormal;
        score += attack->killShot() ? weight * kMultKill : weight;
    }
    return score;
}

size_t BattleAI::rankIndex(size_t count) {
    if (count <= 1)
        return 0;
    const double p = difficultyPercent();
    // The band is the lower part of the ranking below difficulty 50, all of it at 50 and the upper
    // part above. At 75 it runs from 0.5 to 1, so with 8 results a draw of 0.5 gives 0.75 * 8 = 6,
    // the third best.
    const double low = engine::MathUtils::clamp(2 * p - 1, 0, 1);
    const double high = engine::MathUtils::clamp(2 * p, 0, 1);
    const double r = engine::MathUtils::random();
    const double at = std::floor((low + (high - low) * r) * static_cast<double>(count));
    // At difficulty 100 the product equals count, one past the end, and is brought back to the
    // last and best entry.
    return at <= 0 ? 0 : std::min(count - 1, static_cast<size_t>(at));
}

const BattleAI::AttackResult* BattleAI::getAttackResult() {
    if (m_AttackResults.empty())
        return nullptr;
    return &m_AttackResults[rankIndex(m_AttackResults.size())];
}

// Picks the chest with the smallest active time and ignores the scores. Ties keep the earliest
// result: times 40, 25, 25 choose the second.
const BattleAI::AttackResult* BattleAI::getTreasureResult() const {
    const AttackResult* best = nullptr;
    int32_t closing = 0;
    for (const AttackResult& result : m_AttackResults) {
        if (!result.M_Target->entity().isTreasure())
            continue;
        // The cast relies on the isTreasure test just above.
        const auto* chest = static_cast<const BattleTreasure*>(&result.M_Target->entity());
        const int32_t activeTime = chest->getActiveTime();
        if (!best || activeTime < closing) {
            best = &result;
            closing = activeTime;
        }
    }
    return best;
}

// ---- the player's side ----

PlayerAI::PlayerAI(TimeActiveSimulation* simulation, int32_t mySide, int32_t enemySide)
    : BattleAI(simulation, mySide, enemySide) {
    // Runs after the base constructor has already added a delay at medium difficulty, so the two
    // add up: 15 or 16 ticks plus 10 or 11.
    BattleAI::setDifficulty(kDifficultyAutoBattle);
}

void PlayerAI::update() {
    const int32_t now = m_Simulation->getBattleTime();
    if (now < m_NextActionTime)
        return;
    for (IBattleAttacker* attacker : readyAttackers()) {
        if (!checkTarget(attacker))
            continue;
        IBattleTarget* target = attacker->getTarget();
        m_NextActionTime = now;
        adjustActionTime(kTimeThink);
        m_Simulation->startAttackWithCheck(attacker, target);
        // An order is good for one attack. The target was read into a local beforehand because
        // this wipes it from the attacker.
        clearTarget(attacker);
        return;
    }
    // Reached only when no ready attacker holds a valid order, so a pending automatic attack waits
    // while orders are being fired.
    if (m_RandomAttacks)
        BattleAI::update();
}

void PlayerAI::setTarget(IBattleAttacker* attacker, IBattleTarget* target) {
    if (attacker && target && attacker->getSide() != target->getSide())
        attacker->setTarget(target);
}

// Passing null leaves existing orders as they are, because setTarget ignores it; clearTarget is
// the way to remove one.
void PlayerAI::setAllTarget(IBattleTarget* target) {
    for (IBattleAttacker* attacker : m_Simulation->getAttackers(m_MySide))
        setTarget(attacker, target);
}

IBattleTarget* PlayerAI::getTarget(IBattleAttacker* attacker) const {
    return attacker ? attacker->getTarget() : nullptr;
}

// Called for its side effect: checkTarget drops orders whose target is no longer active, and its
// answer is not needed here.
void PlayerAI::checkAllTargets() {
    for (IBattleAttacker* attacker : m_Simulation->getAttackers(m_MySide))
        checkTarget(attacker);
}

bool PlayerAI::checkTarget(IBattleAttacker* attacker) {
    IBattleTarget* target = attacker->getTarget();
    if (!target)
        return false;
    if (target->isActive())
        return true;
    clearTarget(attacker);
    return false;
}

void PlayerAI::clearTarget(IBattleAttacker* attacker) {
    attacker->setTarget(nullptr);
}

} // namespace game::battle
