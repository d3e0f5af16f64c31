#pragma once

#include "game/battle/BattleArena.h"
#include "game/battle/BattleSkillTable.h"
#include "game/battle/IBattleEntity.h"
#include "rt/Forward.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace managers::vo {
class MonsterModShape;
}

namespace game::battle {

class BattleSide;
class IBattleAttacker;
class IBattleTarget;
class TimeActiveSimulation;

// The common part of beasts and chests: identity (side and position), the
// active flag, the status effects held and what the rules read from them,
// the bonus skills granted for this battle and the skill cooldowns. It owns
// no display objects.
class BattleEntity : public virtual IBattleEntity, public std::enable_shared_from_this<BattleEntity> {
public:
    using EffectPtr = std::shared_ptr<BattleStatusEffect>;

    BattleEntity();
    ~BattleEntity() override;
    BattleEntity(const BattleEntity&) = delete;
    BattleEntity& operator=(const BattleEntity&) = delete;

    // Back to the state of construction (side, position and simulation stay);
    // the effects are dropped without re-timing.
    virtual void restart();
    virtual void setSimulation(TimeActiveSimulation* simulation) { m_Simulation = simulation; }
    TimeActiveSimulation* simulation() const { return m_Simulation; }
    // The simulation's battle tick; 0 outside a simulation.
    virtual int32_t getBattleTime() const;
    int32_t getSide() const override { return m_Side; }
    virtual void setSide(int32_t side) { m_Side = side; }
    int32_t getPosition() const override { return m_Position; }
    virtual void setPosition(int32_t position) { m_Position = position; }

    // ---- the kinds behind the entity (null when it is not one) ----
    virtual IBattleTarget* asTarget() { return nullptr; }
    virtual IBattleAttacker* asAttacker() { return nullptr; }
    virtual bool isTreasure() const { return false; }
    BattleEntity& entity() override { return *this; }

    // ---- bonus skills ----
    virtual void addSkill(const SkillPtr& skill);
    // The bonus skills, then the entity's own, that fire on the word (see forEachSkill).
    std::optional<SkillList> getSkillsByTriggerType(std::string_view type) const override;
    // Takes a fresh look at the entity's own skills and stats; a battle does
    // this when it starts, and keeps them until its restart.
    virtual void indexSkills() {}
    // Visits the skills that fire on the trigger: the bonus skills, then the
    // entity's own (unless its abilities are blocked), each in list order.
    // The groups are read as they were when the visit began.
    template <typename Visit> void forEachSkill(SkillTrigger trigger, Visit&& visit) const;
    bool hasSkills(SkillTrigger trigger) const;
    // Whether a skill of the trigger passes the test, which must change nothing.
    template <typename Test> bool anySkill(SkillTrigger trigger, Test&& test) const;
    // The shape of the first bonus skill that is one passive "shape attack".
    virtual std::shared_ptr<managers::vo::MonsterModShape> attackShapeBonus() const;
    const std::optional<SkillList>& bonusSkills() const { return m_BonusSkills; }

    // ---- skill cooldowns, by skill id ----
    virtual void setSkillCooldown(int32_t id, int32_t ticks);
    virtual bool skillCooldownReady(int32_t id) const;
    using CooldownMap = std::map<int32_t, int32_t, std::less<int32_t>, BattleAllocator<std::pair<const int32_t, int32_t>>>;
    using EffectList = std::vector<EffectPtr, BattleAllocator<EffectPtr>>;
    const CooldownMap& skillCooldowns() const { return m_SkillCooldown; }

    bool isActive() const override { return m_Active; }
    // The plain object a battle record stores; null at this level.
    virtual rt::ObjectPtr createObject() const;
    double getBaseStat(int32_t stat) const override;

    // ---- status effects ----
    // At most one held debuff per negative type: a new one replaces the old.
    void newStatusEffect(const EffectPtr& effect) override;
    virtual bool hasStatusEffectType(int32_t type) const;
    // The icon of the held debuff of that negative type.
    virtual std::optional<std::string> getNegativeEffectIcon(int32_t negativeType) const;
    void removeStatusEffectAtTime(int32_t time) override;
    void removeStatusEffectOnDamage() override;
    void removeStatusEffectOnTurn(int32_t turnCount) override;
    virtual void removeStatusEffectOnHeal(int32_t healCount);
    virtual void removeStatusEffectOnHit(int32_t hitCount);
    virtual void removeStatusEffectByType(int32_t type);
    virtual int32_t getPerTimeDamage(int32_t time);
    virtual int32_t getPerTimeHeal(int32_t time);
    int32_t getPerTurnDamage() const override;
    bool isAtbFrozen() const override;
    virtual double getSpeedInc() const;
    virtual double getStatusEffectStatBonus(int32_t stat) const;
    virtual double getStatusEffectHealMult() const;
    virtual double getStatusEffectDamageMult() const;
    // 0xFFFFFF when no effect tints.
    virtual uint32_t getStatusColor() const;
    virtual std::optional<std::string> getStatusEffect() const;
    std::string getFilename() const override { return {}; }
    // Takes the effect out when held; nothing otherwise.
    virtual void removeStatus(const EffectPtr& effect);
    bool canHaveStatusEffect() const override { return isActive(); }
    const EffectList& statusEffects() const { return m_StatusEffects; }

protected:
    // The entity's own skills by trigger; null when none count.
    virtual const SkillTable* ownSkillTable() const { return nullptr; }
    int32_t statusIndex(const BattleStatusEffect* effect) const;
    virtual void addStatus(const EffectPtr& effect);
    // Tells the board the entity stands on, which keeps its set of active ones.
    void setActive(bool active);

private:
    void resetSkills() {
        m_BonusSkills.reset();
        m_BonusTable.clear();
    }
    EffectPtr getNegativeEffect(int32_t negativeType) const;
    void removeStatusWhere(const std::function<bool(const BattleStatusEffect&)>& test);

    int32_t m_Side = 0;
    int32_t m_Position = 0;
    TimeActiveSimulation* m_Simulation = nullptr;
    bool m_Active = true;
    // The board holding the entity (BattleSide sets and clears it).
    BattleSide* m_Board = nullptr;
    std::optional<SkillList> m_BonusSkills;
    SkillTable m_BonusTable;
    EffectList m_StatusEffects;
    // Ordered so that the battle's state reads the same on every run.
    CooldownMap m_SkillCooldown;

    friend class BattleSide;
};

template <typename Test> bool BattleEntity::anySkill(SkillTrigger trigger, Test&& test) const {
    for (const TableSkill& entry : m_BonusTable.of(trigger)) {
        if (test(entry))
            return true;
    }
    const SkillTable* own = ownSkillTable();
    if (!own)
        return false;
    for (const TableSkill& entry : own->of(trigger)) {
        if (test(entry))
            return true;
    }
    return false;
}

template <typename Visit> void BattleEntity::forEachSkill(SkillTrigger trigger, Visit&& visit) const {
    const SkillTable::Group& bonus = m_BonusTable.of(trigger);
    const SkillTable* ownTable = ownSkillTable();
    const SkillTable::Group* own = ownTable ? &ownTable->of(trigger) : nullptr;
    const size_t bonusCount = bonus.size();
    const size_t ownCount = own ? own->size() : 0;
    // By index, each entry copied: a skill that runs may add to a group.
    for (size_t index = 0; index < bonusCount && index < bonus.size(); ++index) {
        const TableSkill entry = bonus[index];
        visit(entry);
    }
    for (size_t index = 0; index < ownCount && index < own->size(); ++index) {
        const TableSkill entry = (*own)[index];
        visit(entry);
    }
}

} // namespace game::battle
