#pragma once

#include "gpu2d/events/Event.h"

#include <cstdint>
#include <memory>
#include <string_view>

namespace game::battle {

class BattleAttackInfo;
class BattleEntity;
class BattleItem;
class BattleSkill;
class BattleStatusEffect;

// A change of the battle, dispatched on the simulation. Each type's value is
// its own name, except kItemRemoved, which listeners know as "kItemUsed".
// The payload holds the live objects, not copies.
class BattleEvent : public gpu2d::events::Event {
public:
    static constexpr std::string_view kBattlePreStart = "kBattlePreStart";
    static constexpr std::string_view kBattleStarted = "kBattleStarted";
    static constexpr std::string_view kUpdateTime = "kUpdateTime";
    static constexpr std::string_view kAddEntity = "kAddEntity";
    static constexpr std::string_view kRemoveEntity = "kRemoveEntity";
    static constexpr std::string_view kStartAttack = "kStartAttack";
    static constexpr std::string_view kKillMonster = "kKillMonster";
    static constexpr std::string_view kReviveMonster = "kReviveMonster";
    static constexpr std::string_view kTakeDamage = "kTakeDamage";
    static constexpr std::string_view kTakeHeal = "kTakeHeal";
    static constexpr std::string_view kApplySkill = "kApplySkill";
    static constexpr std::string_view kItemAdded = "kItemAdded";
    static constexpr std::string_view kItemRemoved = "kItemUsed";
    static constexpr std::string_view kBattleEnded = "kBattleEnded";
    static constexpr std::string_view kApplyStatus = "kApplyStatus";
    static constexpr std::string_view kLunarFrenzy = "kLunarFrenzy";
    static constexpr std::string_view kTimeLimitWarning = "kTimeLimitWarning";

    explicit BattleEvent(std::string_view type);
    ~BattleEvent() override;

    std::shared_ptr<BattleEntity> m_TargetEntity;
    std::shared_ptr<BattleAttackInfo> m_AttackInfo;
    std::shared_ptr<BattleSkill> m_Skill;
    std::shared_ptr<BattleStatusEffect> m_Status;
    int32_t m_Heal = 0;
    std::shared_ptr<BattleItem> m_Item;
};

} // namespace game::battle
