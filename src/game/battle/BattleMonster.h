#pragma once

#include "game/battle/BattleEntity.h"
#include "game/battle/IBattleAttacker.h"
#include "game/battle/IBattleTarget.h"

#include <array>
#include <memory>
#include <string_view>

namespace engine {
class Monster;
}

namespace game::battle {

// One beast in one battle: its record (owned by the roster that supplied it)
// and what exists only during the fight: health, the attack timer, the
// target, the counts of turns, heals and hits that end status effects.
class BattleMonster : public BattleEntity, public IBattleTarget, public IBattleAttacker {
public:
    static constexpr std::string_view kBattleMonsterRevive = "battle_monster_revive";

    explicit BattleMonster(std::shared_ptr<engine::Monster> monster);
    ~BattleMonster() override;

    IBattleTarget* asTarget() override { return this; }
    IBattleAttacker* asAttacker() override { return this; }
    BattleEntity& entity() override { return *this; }

    void restart() override;
    // Also keeps the record's stats for the battle: they do not change while it runs.
    void indexSkills() override;
    rt::ObjectPtr createObject() const override;
    double getBaseStat(int32_t stat) const override;
    void newStatusEffect(const EffectPtr& effect) override;
    std::string getFilename() const override;
    void removeStatus(const EffectPtr& effect) override;

    // ---- attacker ----
    IBattleTarget* getTarget() const override;
    void setTarget(IBattleTarget* target) override;
    bool isAttackReady(int32_t time) const override { return m_AttackTime < time; }
    void setAttackTime(int32_t time) override { m_AttackTime = time; }
    // Moves the next attack by at most one interval either way, never before now.
    void adjustAttackTime(int32_t delta) override;
    int32_t getAttackTime() const override { return m_AttackTime; }
    void setLastAttackTime(int32_t time) override { m_LastAttackTime = time; }
    int32_t getLastAttackTime() const override { return m_LastAttackTime; }

    // ---- target ----
    double getHealth() const override { return m_Health; }
    // Scaled by the held effects' heal or damage factor, kept within 0..maximum.
    double adjustHealth(double delta) override;
    void revive(double health) override;
    int32_t getMaxHealth() const override;
    int32_t getElementId() const override;
    // The attack interval in ticks.
    int32_t getSpeed() const override;
    double getAttack() const override { return getStat(0); }
    double getDefense() const override { return getStat(1); }
    double getPower() const;
    double getStat(int32_t stat) const;
    int32_t getLevel() const override;
    std::shared_ptr<managers::vo::MonsterModShape> getAttackShape() const override;
    const std::optional<SkillList>& getFlattenedSkills() const;
    void addTurnCount() override;
    void addHealCount();
    void addHitCount();
    std::string getShaftEffect() const override;
    std::string getTipEffect() const override;
    std::string getAttackImpactLargeEffect() const override;
    std::string getAttackImpactMediumEffect() const override;
    std::string getAttackImpactSmallEffect() const override;
    double getBonusAttackFromElement(int32_t elementId) const override;
    double getBonusDefenseFromElement(int32_t elementId) const override;
    int32_t getEvolutionStage() const;
    int32_t getMonsterId() const;
    const std::shared_ptr<engine::Monster>& getMonster() const { return m_Monster; }

    int32_t turnCount() const { return m_TurnCount; }
    int32_t healCount() const { return m_HealCount; }
    int32_t hitCount() const { return m_HitCount; }

    // Entity interface, resolved for the two bases.
    int32_t getPosition() const override { return BattleEntity::getPosition(); }
    int32_t getSide() const override { return BattleEntity::getSide(); }
    bool isActive() const override { return BattleEntity::isActive(); }
    bool canHaveStatusEffect() const override { return BattleEntity::canHaveStatusEffect(); }

protected:
    void addStatus(const EffectPtr& effect) override;
    const SkillTable* ownSkillTable() const override;

private:
    // The record's stat, with or without its skills' bonus; from what
    // indexSkills kept while a battle runs.
    double monsterStat(int32_t stat, bool withoutSkillBonus) const;

    void adjustSpeed(double factor);
    double crystalBonus(int32_t elementId, uint32_t modifier) const;
    bool abilitiesBlocked() const;

    std::shared_ptr<engine::Monster> m_Monster;
    int32_t m_LastAttackTime = 0;
    int32_t m_AttackTime = 0;
    std::weak_ptr<BattleEntity> m_Target;
    int32_t m_TurnCount = 0;
    int32_t m_HealCount = 0;
    int32_t m_HitCount = 0;
    double m_Health = 0;
    // Built on the first look when no battle built it.
    mutable SkillTable m_OwnSkills;
    mutable bool m_IsOwnSkillsBuilt = false;
    // Stats 0..3 with the skill bonus, then without; valid while m_IsStatsKept.
    std::array<double, 8> m_KeptStats{};
    double m_KeptSpeedAdjust = 0;
    bool m_IsStatsKept = false;
};

} // namespace game::battle
