#pragma once

#include "game/battle/TimeActiveSimulation.h"

#include <cstdint>
#include <memory>
#include <unordered_map>

namespace game {
class Player;
}

namespace game::battle {

class BattleAI;
class BattleRecordData;
class PlayerAI;

// The battle the player fights live: the tick simulation plus both AIs (the
// enemy's, and the player's executor of orders), the player's orders and
// item uses, the total-control pause, the battle record and the end-of-battle
// tip report. Orders only change state between ticks; they take effect in
// the next tick.
class PlayerControlledSimulation : public TimeActiveSimulation {
public:
    // The record has room for the moves of this many ticks (a battle's usual
    // length is at most a minute and a half).
    static constexpr int32_t kRecordReserveTicks = 2700;

    explicit PlayerControlledSimulation(int32_t backgroundId = 0);
    ~PlayerControlledSimulation() override;

    // Also names the seed in the record: a record names the seed its battle started from.
    void setSeed(uint32_t seed) override;
    void restart() override;
    void setLunarJackAmount(int32_t side, std::shared_ptr<BattleTreasureSource> source) override;
    bool checkTargetDead(IBattleTarget* target) override;
    void startBattle() override;
    void endBattle() override;
    bool isBattlePaused() const override;
    bool startAttackWithCheck(IBattleAttacker* attacker, IBattleTarget* target) override;
    // Only held items, not cooling down, and not in the start tick itself (a
    // use there would land after the start actions, which a replay cannot repeat).
    bool canUseItem(const ItemPtr& item) const override;
    bool useItem(const ItemPtr& item, const EntityPtr& entity) override;

    void breakPause();
    void playerPassesForAllReadyAttackers();
    bool isBattleAttackerPassing(IBattleAttacker* attacker) const;
    void setEnemyDifficulty(int32_t difficulty);
    // The tip bits (BattleReportStats) after the battle.
    uint32_t report(const Player& player);
    void setPlayerAttack(IBattleAttacker* attacker, IBattleTarget* target);
    void setPlayerTarget(IBattleTarget* target);
    IBattleTarget* getPlayerTarget(IBattleAttacker* attacker) const;
    void setPlayerAutoAttack(bool autoAttack);
    void setPlayerPauseIfAttackersWaiting(bool pause);
    const std::shared_ptr<BattleRecordData>& getRecord() const { return m_Record; }
    PlayerAI* getPlayerAi() const { return m_PlayerAi.get(); }
    BattleAI* getEnemyAi() const { return m_EnemyAi.get(); }
    uint32_t getSimpleBattleStats() const { return m_SimpleBattleStats; }

protected:
    void updateInternal() override;
    void startLunarFrenzy() override;

private:
    void newRecord();

    std::unique_ptr<PlayerAI> m_PlayerAi;
    std::unique_ptr<BattleAI> m_EnemyAi;
    std::shared_ptr<BattleRecordData> m_Record;
    uint32_t m_AttackerTargetBitset = 0;
    uint32_t m_SimpleBattleStats = 0;
    bool m_AutoAttack = false;
    bool m_PauseIfAttackersWaiting = false;
    // Re-evaluated by each pause test.
    mutable std::unordered_map<IBattleAttacker*, bool> m_AttackersReady;
    mutable std::unordered_map<IBattleAttacker*, bool> m_AttackersPassing;
    int32_t m_BackgroundId = 0;
};

} // namespace game::battle
