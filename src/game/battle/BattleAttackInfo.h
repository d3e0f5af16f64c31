#pragma once

#include "game/battle/BattleArena.h"
#include "game/battle/BattleSkillTable.h"

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace engine::vo {
class MonsterSkillVO;
}

namespace game::battle {

class BattleEntity;
class BattleSkill;
class IBattleAttacker;
class IBattleTarget;
class TimeActiveSimulation;

// One attack of one attacker on one defender: the damage it does (stats,
// talisman element bonuses, distance and element factors), the skills it
// triggers, and the phases in which skills and damage apply when it lands.
class BattleAttackInfo : public std::enable_shared_from_this<BattleAttackInfo> {
public:
    explicit BattleAttackInfo(TimeActiveSimulation* simulation);
    ~BattleAttackInfo();

    void setDefender(IBattleTarget* defender);
    void setAttacker(IBattleAttacker* attacker);
    // Fixed damage: the stat formula is skipped.
    void setDamage(double amount);
    double percentDamage() const;
    bool killShot() const;
    double elementMod() const;
    double getBaseDamage() const;
    // Changes the scaled damage by exactly amount, never below 0.
    void adjustBaseDamage(double amount);
    double getFinalDamage() const;
    IBattleAttacker* getAttacker() const { return m_AttackerTarget; }
    IBattleTarget* getDefender() const { return m_DefenderTarget; }
    const std::shared_ptr<BattleEntity>& attackerEntity() const { return m_Attacker; }
    const std::shared_ptr<BattleEntity>& defenderEntity() const { return m_Defender; }
    void addSkill(const std::shared_ptr<BattleSkill>& skill);
    // The base damage from the stats, the first time only.
    void calculateInfo();
    void applyAttack();
    void applyPendingSkills(int32_t phase);
    void checkTakeDamageSkill();
    void checkPostTakeDamageSkill();
    void checkAttackSkill();
    void checkAllyAttackSkill();
    void checkPostAttackSkill();
    void checkDefendSkill();
    void checkAllyDefendSkill();
    void checkPostDefendSkill();
    void checkPostAllyDefendSkill();
    bool isCalculated() const { return m_Calculated; }
    double rawBaseDamage() const { return m_BaseDamage; }
    using SkillList = std::vector<std::shared_ptr<BattleSkill>, BattleAllocator<std::shared_ptr<BattleSkill>>>;
    const SkillList& pendingSkills() const { return m_PendingSkills; }

    // While queued: the tick after which it is fired; in flight: after which it lands.
    int32_t m_AttackTime = 0;
    // The distance factor, scaled by defensive skills and scripted battles.
    double m_DamageMod = 1;

private:
    void calculateBaseDamage();
    void createSkill(const std::shared_ptr<engine::vo::MonsterSkillVO>& skill, BattleEntity& owner);
    void checkSkillsOf(BattleEntity* entity, SkillTrigger trigger);
    void checkSkillsOfSide(int32_t side, SkillTrigger trigger);

    TimeActiveSimulation* m_Simulation = nullptr;
    std::shared_ptr<BattleEntity> m_Attacker;
    IBattleAttacker* m_AttackerTarget = nullptr;
    std::shared_ptr<BattleEntity> m_Defender;
    IBattleTarget* m_DefenderTarget = nullptr;
    double m_BaseDamage;
    SkillList m_PendingSkills;
    bool m_Calculated = false;
};

} // namespace game::battle
