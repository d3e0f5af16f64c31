#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace engine::vo {
class MonsterSkillVO;
class SkillActionVO;
class SkillTriggerConditionVO;
} // namespace engine::vo

namespace game::battle {

class BattleAttackInfo;
class BattleEntity;
class BattleStatusEffect;
class IBattleEntity;
class TimeActiveSimulation;

// One evaluation of a skill definition for one trigger: who takes part
// (owner, target, friend, the triggering attack or status effect), whether
// the conditions hold, and then the actions, at once or in the attack's phase.
class BattleSkill : public std::enable_shared_from_this<BattleSkill> {
public:
    using EntityPtr = std::shared_ptr<BattleEntity>;

    explicit BattleSkill(TimeActiveSimulation* simulation);
    ~BattleSkill();

    const std::shared_ptr<engine::vo::MonsterSkillVO>& getSkill() const { return m_Skill; }
    void init(std::shared_ptr<engine::vo::MonsterSkillVO> skill, EntityPtr owner);
    // Takes target and friend from the attack by trigger word, then tests.
    void setAttack(const std::shared_ptr<BattleAttackInfo>& attack);
    void setStatus(const std::shared_ptr<BattleStatusEffect>& status);
    void setTarget(EntityPtr target);
    void setFriend(EntityPtr friendEntity);
    bool isReady(int32_t phase) const;
    // The cooldown, then the actions in order.
    void applySkill();
    // "friend", "target" or "owner"; null for any other word.
    BattleEntity* getTarget(std::string_view word) const;
    BattleEntity* owner() const { return m_Owner.get(); }
    std::shared_ptr<BattleAttackInfo> attack() const { return m_Attack.lock(); }
    const std::shared_ptr<BattleStatusEffect>& status() const { return m_Status; }

    // False for a treasure chest (and for nothing at all).
    static bool isValidTarget(const IBattleEntity* entity);
    static bool isValidTarget(const BattleEntity* entity);

private:
    void checkSkill();
    bool checkTrigger();
    bool checkTriggerCondition(const engine::vo::SkillTriggerConditionVO& condition);
    void applyCooldown();
    void applySkillAction(const engine::vo::SkillActionVO& action);
    void transferDamage(const engine::vo::SkillActionVO& action, BattleAttackInfo& attack);
    static int32_t elementFromEntity(const BattleEntity* entity);
    static int32_t monsterFromEntity(const BattleEntity* entity);
    static void reviveEntity(TimeActiveSimulation& simulation, BattleEntity& entity,
                             const engine::vo::SkillActionVO& action);
    static void healEntity(TimeActiveSimulation& simulation, BattleEntity& entity,
                           const engine::vo::SkillActionVO& action);
    static void adjustAtb(TimeActiveSimulation& simulation, BattleEntity& entity,
                          const engine::vo::SkillActionVO& action);

    TimeActiveSimulation* m_Simulation = nullptr;
    std::shared_ptr<engine::vo::MonsterSkillVO> m_Skill;
    EntityPtr m_Owner;
    EntityPtr m_Target;
    EntityPtr m_Friend;
    // Weak: the attack holds its pending skills.
    std::weak_ptr<BattleAttackInfo> m_Attack;
    bool m_HasAttack = false;
    std::shared_ptr<BattleStatusEffect> m_Status;
};

} // namespace game::battle
