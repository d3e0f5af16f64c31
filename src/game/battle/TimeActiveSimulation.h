#pragma once

#include "game/battle/BattleSkillTable.h"
#include "game/battle/SimulationLayout.h"

#include <map>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace engine::vo {
class MonsterSkillVO;
}
namespace managers::vo {
class StartBattleActionVO;
}

namespace game::battle {

class BattleItem;

// The battlefield as a battle that runs by itself in ticks, 30 per second of
// battle time: attack timers, attacks in flight, the start of the battle,
// effects over time, chests, victory, the lunar frenzy and the end. Whom to
// attack is decided outside (startAttackWithCheck).
class TimeActiveSimulation : public SimulationLayout {
public:
    using AttackPtr = std::shared_ptr<BattleAttackInfo>;
    using AttackList = std::vector<AttackPtr, BattleAllocator<AttackPtr>>;
    using StartActionPtr = std::shared_ptr<managers::vo::StartBattleActionVO>;

    static constexpr int32_t kSpeedLunarFrenzy = 3;
    static constexpr int32_t kSpeedLunarFrenzyInc = 1;
    static constexpr int32_t kAttackTime = 5;
    static constexpr int32_t kTreasureActiveTime = 450;
    // Start actions pick from a generator of their own, seeded from the start
    // seed with this, so a replay places the same statuses and skills.
    static constexpr uint32_t kStartActionSeedSalt = 0x5BD1E995u;
    // Blocks of the battle arena made ready at the start, of each size up to
    // kArenaReserveBytes: more than a heavy tick holds at once.
    static constexpr size_t kArenaReserveBytes = 256;
    static constexpr size_t kArenaReserveBlocks = 64;

    TimeActiveSimulation();
    ~TimeActiveSimulation() override;

    void restart() override;
    bool addEntity(const EntityPtr& entity) override;
    EntityPtr removeEntity(int32_t side, int32_t position) override;
    // An entity's skills changed (a bonus skill, blocked abilities).
    void skillsChanged() { m_IsTimeSkillOwnersKnown = false; }
    std::shared_ptr<BattleTreasure> addTreasure(int32_t side, int32_t row,
                                                std::shared_ptr<BattleTreasureSource> source) override;
    // Once per frame: as many ticks as the speed, none while the application is away.
    virtual void update();
    virtual void startBattle();
    virtual void endBattle();
    void setStartActions(std::vector<StartActionPtr> actions) {
        m_StartActions = std::move(actions);
        skillsChanged();
    }
    const std::optional<std::vector<StartActionPtr>>& getStartActions() const { return m_StartActions; }
    bool blockAbilities(int32_t side) const;
    bool blockAttackingElementDamage(int32_t side) const;
    void setBattleSpeed(int32_t speed) { m_Speed = m_LastSpeed = speed; }
    int32_t getBattleSpeed() const { return m_Speed; }
    int32_t getBattleTime() const { return m_Time; }
    int32_t getContinuousTime() const { return m_ContinuousTime; }
    int32_t getBattleTimeInMilliseconds() const;
    int32_t getVictoryTimeInMilliseconds() const;
    int32_t getVictoryTime() const { return m_VictoryTime; }
    bool isBattleStarted() const { return m_Started; }
    bool isBattleEnded() const { return m_Ended; }
    virtual bool isBattlePaused() const { return false; }
    bool isVictory() const { return m_VictoryTime != 0; }
    bool isLunarFrenzy() const { return m_LunarFrenzy; }
    virtual bool startAttackWithCheck(IBattleAttacker* attacker, IBattleTarget* target);
    void startAttack(IBattleAttacker* attacker, IBattleTarget* target);
    // Fixed damage that lands at once, without flight or "kStartAttack".
    void startDamage(IBattleAttacker* attacker, IBattleTarget* target, double damage);
    AttackList getAttackInfo(IBattleAttacker* attacker, IBattleTarget* target);
    bool applyHeal(IBattleTarget* target, double amount) override;
    bool applyRevive(IBattleTarget* target, double health) override;
    std::shared_ptr<BattleStatusEffect> applyStatusEffect(BattleEntity* entity, int32_t statusId) override;
    // "on attack blocked": the blocker's skills, owned by the blocked one.
    void applyBlockSkills(BattleEntity* blocked, BattleEntity* blocker);
    static int32_t ticksToMilliseconds(int32_t ticks);

    // ---- the player's usable battle items; items of one id share a cooldown ----
    using ItemPtr = std::shared_ptr<BattleItem>;
    void addItem(const ItemPtr& item);
    bool hasItem(const ItemPtr& item) const;
    const std::vector<ItemPtr>& getUsableItems() const { return m_UsableItems; }
    // Ticks left, 0 when the kind is free.
    int32_t getItemCooldown(const ItemPtr& item) const;
    virtual bool canUseItem(const ItemPtr& item) const;
    // Applies the item's skill to the entity (owner, friend and target),
    // spends the item and starts its kind's cooldown; false when refused.
    virtual bool useItem(const ItemPtr& item, const EntityPtr& entity);

    // ---- state that the battle's transcript reads ----
    const AttackList& pendingAttacks() const { return m_PendingAttacks; }
    const AttackList& activeAttacks() const { return m_ActiveAttacks; }
    using CooldownMap = std::map<int32_t, int32_t, std::less<int32_t>, BattleAllocator<std::pair<const int32_t, int32_t>>>;
    const CooldownMap& itemCooldowns() const { return m_ItemCooldowns; }
    uint32_t startActionSeed() const { return m_StartActionSeed; }

protected:
    virtual void updateInternal();
    virtual void startLunarFrenzy();
    void setVictoryTime();
    int32_t calculateLunarFrenzySpeed() const;

private:
    void updateAttackers();
    void updatePendingAttacks();
    void updateActiveAttacks();
    void updateEntities();
    void onReadySkills(BattleEntity& entity);
    void updateTreasures();
    void applyStartActions();
    void applyStartAction(const managers::vo::StartBattleActionVO& action);
    EntityList getActionEntities(int32_t side, int32_t position) const;
    void setMonsterStartTimes();
    void startAttackInternal(const AttackPtr& attack);
    void fireAttack(const AttackPtr& attack);
    void handleAttack(const AttackPtr& attack);
    void battleStartSkills(SkillTrigger trigger);
    void timeSkills();
    bool isDue(const TableSkill& entry, BattleEntity& owner) const;
    void entityBattleStartSkills();
    void applyStatusSkills(BattleEntity& entity, const std::shared_ptr<BattleStatusEffect>& effect);
    void applyHealSkills(BattleEntity& entity);
    void setAttackTime(IBattleAttacker& attacker);
    void evaluate(const std::shared_ptr<engine::vo::MonsterSkillVO>& skill, BattleEntity& owner,
                  const EntityPtr& friendEntity, const EntityPtr& target);
    double startActionRandom();
    bool blockedBy(int32_t type, int32_t side) const;

    int32_t m_ContinuousTime = 0;
    int32_t m_Time = 0;
    bool m_Started = false;
    int32_t m_VictoryTime = 0;
    bool m_Ended = false;
    std::optional<std::vector<StartActionPtr>> m_StartActions;
    AttackList m_PendingAttacks;
    AttackList m_ActiveAttacks;
    // Ordered so that the battle's state reads the same on every run.
    CooldownMap m_ItemCooldowns;
    std::vector<ItemPtr> m_UsableItems;
    int32_t m_Speed = 1;
    int32_t m_LastSpeed = 1;
    bool m_LunarFrenzy = false;
    uint32_t m_StartActionSeed = 1;
    // The beasts holding an "on time" skill, in board order; found again
    // after any change of the board or of skills.
    std::vector<BattleEntity*> m_TimeSkillOwners;
    bool m_IsTimeSkillOwnersKnown = false;
};

} // namespace game::battle
