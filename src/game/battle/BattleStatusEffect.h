#pragma once

#include "game/battle/BattleArena.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine::vo {
class MonsterStatusActionVO;
class MonsterStatusVO;
} // namespace engine::vo

namespace game::battle {

class BattleEntity;
class IBattleTarget;

// One placed status effect: a definition on one entity, with the moments at
// which it was placed, the answers its holder combines (factors, bonuses,
// amounts over time) and the tests of whether it has run out.
class BattleStatusEffect {
public:
    explicit BattleStatusEffect(std::shared_ptr<engine::vo::MonsterStatusVO> tag);

    void setTarget(BattleEntity* target) { m_Target = target; }
    BattleEntity* getTarget() const { return m_Target; }
    const std::shared_ptr<engine::vo::MonsterStatusVO>& getStatus() const { return m_Tag; }
    bool isNegative() const;
    int32_t getNegativeType() const;
    bool isType(int32_t typeId) const;
    // The effect art of the first status type that has one.
    std::optional<std::string> getEffect() const;
    // The first tint that is not 0xFFFFFF; 0xFFFFFF otherwise.
    uint32_t getTint() const;
    std::optional<std::string> getIconFilename() const;

    void setStartTime(int32_t time) { m_StartTime = m_IncrementTime = time; }
    // Stretches the time left by the factor 1 + factor.
    void adjustTime(int32_t now, double factor);
    void setStartTurn(int32_t count) { m_StartTurn = count; }
    void setStartHeal(int32_t count) { m_StartHeal = count; }
    void setStartHit(int32_t count) { m_StartHit = count; }
    int32_t getStartTime() const { return m_StartTime; }
    int32_t getIncrementTime() const { return m_IncrementTime; }
    int32_t getStartTurn() const { return m_StartTurn; }
    int32_t getStartHeal() const { return m_StartHeal; }
    int32_t getStartHit() const { return m_StartHit; }

    bool removeAtTime(int32_t now) const;
    bool removeAtTurn(int32_t count) const;
    bool removeAtHeal(int32_t count) const;
    bool removeAtHit(int32_t count) const;
    bool removeOnDamage() const;

    int32_t getPerTurnDamage(const IBattleTarget* target) const;
    // Amounts due now; each advances the shared clock when it acts.
    int32_t getTimeDamage(const IBattleTarget* target, int32_t now);
    int32_t getTimeHeal(const IBattleTarget* target, int32_t now);
    bool isFreezeStatus() const;
    double getSpeedInc() const;
    double getStatBonus(int32_t stat) const;
    double getHealMult() const;
    double getDamageMult() const;
    double getPowerDelta() const { return m_PowerDelta; }
    void setPowerDelta(double delta) { m_PowerDelta = delta; }

private:
    using Action = engine::vo::MonsterStatusActionVO;

    int32_t timeAmount(const Action* first, const IBattleTarget* target, int32_t now);

    std::shared_ptr<engine::vo::MonsterStatusVO> m_Tag;
    // The definition's actions, sorted once by what asks for them (the
    // holder asks every tick); in list order within each kind.
    std::vector<const Action*, BattleAllocator<const Action*>> m_StatChanges;
    std::vector<const Action*, BattleAllocator<const Action*>> m_PerTurnDamages;
    const Action* m_DamagePerTime = nullptr;
    const Action* m_HealPerTime = nullptr;
    double m_SpeedInc = 1;
    double m_HealMult = 1;
    double m_DamageMult = 1;
    bool m_IsRemovedOnDamage = false;
    bool m_IsFreeze = false;
    BattleEntity* m_Target = nullptr;
    int32_t m_StartTime = 0;
    int32_t m_StartTurn = 0;
    int32_t m_StartHeal = 0;
    int32_t m_StartHit = 0;
    double m_PowerDelta;
    int32_t m_IncrementTime = 0;
};

} // namespace game::battle
