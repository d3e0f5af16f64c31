#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine::vo {
class MonsterSkillVO;
}

namespace game::battle {

class BattleEntity;
class BattleStatusEffect;

// Whatever stands on a battlefield position: a beast or a treasure chest.
class IBattleEntity {
public:
    using SkillPtr = std::shared_ptr<engine::vo::MonsterSkillVO>;
    using SkillList = std::vector<SkillPtr>;

    virtual ~IBattleEntity() = default;

    virtual int32_t getPosition() const = 0;
    virtual int32_t getSide() const = 0;
    // Null when none fires on the word.
    virtual std::optional<SkillList> getSkillsByTriggerType(std::string_view type) const = 0;
    virtual bool isActive() const = 0;
    virtual void newStatusEffect(const std::shared_ptr<BattleStatusEffect>& effect) = 0;
    virtual void removeStatusEffectAtTime(int32_t time) = 0;
    virtual void removeStatusEffectOnDamage() = 0;
    virtual void removeStatusEffectOnTurn(int32_t turn) = 0;
    virtual bool canHaveStatusEffect() const = 0;
    virtual int32_t getPerTurnDamage() const = 0;
    virtual bool isAtbFrozen() const = 0;
    virtual double getBaseStat(int32_t stat) const = 0;
    virtual std::string getFilename() const = 0;

    // The entity behind the interface.
    virtual BattleEntity& entity() = 0;
};

} // namespace game::battle
