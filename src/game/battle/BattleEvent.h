#pragma once

#include "gpu2d/events/Event.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

namespace game::battle {

class BattleAttackInfo;
class BattleEntity;
class BattleItem;
class BattleSkill;
class BattleStatusEffect;

// The kinds of battle event, as numbers: the simulation keeps one listener
// list per kind and dispatches by the number, never by the name.
enum class BattleEventType : uint8_t {
    BattlePreStart,
    BattleStarted,
    UpdateTime,
    AddEntity,
    RemoveEntity,
    StartAttack,
    KillMonster,
    ReviveMonster,
    TakeDamage,
    TakeHeal,
    ApplySkill,
    ItemAdded,
    ItemRemoved,
    BattleEnded,
    ApplyStatus,
    LunarFrenzy,
    TimeLimitWarning,
};
inline constexpr size_t kBattleEventTypeCount = 17;

// A change of the battle, dispatched on the simulation. Each type's name is
// its constant's own name, except kItemRemoved, which listeners know as
// "kItemUsed"; listeners may register by name (resolved once, when they
// register). The payload holds the live objects, not copies.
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

    // The names by number.
    static constexpr std::array<std::string_view, kBattleEventTypeCount> kNames = {
        kBattlePreStart, kBattleStarted, kUpdateTime,   kAddEntity,   kRemoveEntity, kStartAttack,
        kKillMonster,    kReviveMonster, kTakeDamage,   kTakeHeal,    kApplySkill,   kItemAdded,
        kItemRemoved,    kBattleEnded,   kApplyStatus,  kLunarFrenzy, kTimeLimitWarning};

    static constexpr std::string_view nameOf(BattleEventType type) { return kNames[static_cast<size_t>(type)]; }
    // Null for a name that is no battle event's.
    static std::optional<BattleEventType> typeOf(std::string_view name);

    explicit BattleEvent(BattleEventType type);
    // By name; an event of another name has no battle type.
    explicit BattleEvent(std::string_view type);
    ~BattleEvent() override;

    const std::optional<BattleEventType>& battleType() const { return m_BattleType; }

    std::shared_ptr<BattleEntity> m_TargetEntity;
    std::shared_ptr<BattleAttackInfo> m_AttackInfo;
    std::shared_ptr<BattleSkill> m_Skill;
    std::shared_ptr<BattleStatusEffect> m_Status;
    int32_t m_Heal = 0;
    std::shared_ptr<BattleItem> m_Item;

private:
    std::optional<BattleEventType> m_BattleType;
};

} // namespace game::battle
