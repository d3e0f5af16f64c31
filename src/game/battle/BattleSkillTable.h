#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace engine::vo {
class MonsterSkillVO;
}

namespace game::battle {

// The word of a skill's trigger, as a number.
enum class SkillTrigger : uint8_t {
    BattleStart,
    Attack,
    AllyAttack,
    Defend,
    AllyDefend,
    TakeDamage,
    PostTakeDamage,
    PostAttack,
    PostDefend,
    PostAllyDefend,
    Time,
    Ready,
    EntityHeal,
    EntityStatus,
    EntityBattleStart,
    AttackBlocked,
};
inline constexpr size_t kSkillTriggerCount = 16;

// Null for a word that names no trigger.
std::optional<SkillTrigger> skillTriggerOf(std::string_view word);

// A skill as a table holds it: with what its first trigger condition needs
// before the skill can fire, where that is known without side effects (an
// "on time" skill is looked at every tick, and mostly it is not due).
struct TableSkill {
    enum class Gate : uint8_t {
        None,
        // The owner's cooldown of the skill has run out.
        Cooldown,
        // The owner's attack is ready `timer` ticks ago.
        OwnerReady,
    };
    std::shared_ptr<engine::vo::MonsterSkillVO> skill;
    Gate gate = Gate::None;
    int32_t timer = 0;
};

// Skills grouped by trigger, each group in the order the skills were added;
// skills without a trigger, or with a word no trigger has, are left out.
// Battles build one for each beast when they start, so that an event finds
// the skills it fires without comparing words.
class SkillTable {
public:
    using SkillPtr = std::shared_ptr<engine::vo::MonsterSkillVO>;
    using SkillList = std::vector<SkillPtr>;
    using Group = std::vector<TableSkill>;

    void clear();
    void add(const SkillPtr& skill);
    void add(const std::optional<SkillList>& skills);
    const Group& of(SkillTrigger trigger) const { return m_Groups[static_cast<size_t>(trigger)]; }
    bool has(SkillTrigger trigger) const { return !of(trigger).empty(); }

private:
    std::array<Group, kSkillTriggerCount> m_Groups;
};

} // namespace game::battle
