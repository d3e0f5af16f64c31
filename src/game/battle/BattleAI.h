#pragma once

#include "game/battle/BattleRoster.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace game::battle {

class BattleAttackInfo;
class IBattleAttacker;
class IBattleTarget;
class TimeActiveSimulation;

// The computer's side in a battle: tick by tick it picks which of its ready
// beasts attacks which enemy, and when. The difficulty (0 to 100) sets how
// fast it reacts and which band of the ranked attacks it picks from. Its
// draws use the general random source, not the battle's seeded generator:
// the record keeps its choices as moves.
class BattleAI {
public:
    static constexpr int32_t kDifficultyNothing = 0;
    static constexpr int32_t kDifficultyEasy = 20;
    static constexpr int32_t kDifficultyMedium = 50;
    static constexpr int32_t kDifficultyHard = 70;
    static constexpr int32_t kDifficultyBest = 100;
    static constexpr int32_t kDifficultyAutoBattle = 65;
    static constexpr int32_t kDifficultyPvpDefense = 75;
    static constexpr int32_t kTimeFirstMove = 30;
    static constexpr int32_t kTimeThink = 12;
    static constexpr int32_t kTimeAttack = 0;
    static constexpr double kForgetChance = 0.9;
    static constexpr double kMultElementStrong = 2;
    static constexpr double kMultElementNormal = 1.2;
    static constexpr double kMultKill = 5;

    BattleAI(TimeActiveSimulation* simulation, int32_t mySide, int32_t enemySide);
    virtual ~BattleAI();
    BattleAI(const BattleAI&) = delete;
    BattleAI& operator=(const BattleAI&) = delete;

    virtual void restart();
    virtual void setDifficulty(int32_t difficulty);
    int32_t getDifficulty() const { return m_Difficulty; }
    virtual double difficultyPercent() const;
    virtual void adjustActionTime(int32_t ticks);
    // A reaction delay: (ticks + 0, 1 or 2) scaled by (100 - difficulty) %.
    virtual int32_t getTime(int32_t ticks);
    // One think step.
    virtual void update();
    virtual AttackerRoster readyAttackers() const;
    // The index that the difficulty's band of a ranking of count (ascending) picks.
    size_t rankIndex(size_t count);
    int32_t getNextActionTime() const { return m_NextActionTime; }
    const std::shared_ptr<BattleAttackInfo>& getPendingAttack() const { return m_PendingAttack; }

protected:
    struct AttackResult {
        IBattleAttacker* m_Attacker = nullptr;
        IBattleTarget* M_Target = nullptr;
        double m_Score = 0;
    };

    using Attackers = std::span<IBattleAttacker* const>;
    using Targets = std::span<IBattleTarget* const>;

    std::shared_ptr<BattleAttackInfo> getAttacker(Attackers attackers, Targets targets);
    void getDefender(BattleAttackInfo& info, Targets targets);
    void initAttackResults();
    void sortOnScore();
    void smartAttack(BattleAttackInfo& info, Attackers attackers, Targets targets);
    double attackToScore(IBattleAttacker* attacker, IBattleTarget* target);
    const AttackResult* getAttackResult();
    const AttackResult* getTreasureResult() const;

    TimeActiveSimulation* m_Simulation;
    int32_t m_MySide;
    int32_t m_EnemySide;
    int32_t m_Difficulty = 0;
    int32_t m_NextActionTime = 0;
    std::shared_ptr<BattleAttackInfo> m_PendingAttack;
    std::vector<AttackResult> m_AttackResults;
};

// The player's side: fires the attacks the player ordered (the target kept on
// the attacker) as soon as the attacker is ready, one a tick, spaced by its
// reaction time; with random attacks on (auto mode, lunar frenzy) it also
// picks attacks itself at difficulty 65.
class PlayerAI : public BattleAI {
public:
    PlayerAI(TimeActiveSimulation* simulation, int32_t mySide, int32_t enemySide);

    void update() override;
    // Ignored when either is missing or both stand on one side.
    void setTarget(IBattleAttacker* attacker, IBattleTarget* target);
    void setAllTarget(IBattleTarget* target);
    IBattleTarget* getTarget(IBattleAttacker* attacker) const;
    void checkAllTargets();
    // Whether the attacker holds an order on an active target (a stale one is dropped).
    bool checkTarget(IBattleAttacker* attacker);
    void setRandomAttacks(bool randomAttacks) { m_RandomAttacks = randomAttacks; }
    bool getRandomAttacks() const { return m_RandomAttacks; }
    void clearTarget(IBattleAttacker* attacker);

private:
    bool m_RandomAttacks = true;
};

} // namespace game::battle
