#pragma once

#include "game/battle/IBattleEntity.h"

namespace game::battle {

// Everything that can be hit.
class IBattleTarget : public virtual IBattleEntity {
public:
    virtual int32_t getElementId() const = 0;
    virtual double getHealth() const = 0;
    virtual int32_t getMaxHealth() const = 0;
    // Applies a change of health; answers the health afterwards.
    virtual double adjustHealth(double delta) = 0;
    virtual void revive(double health) = 0;
    virtual double getDefense() const = 0;
    virtual double getBonusDefenseFromElement(int32_t attackerElementId) const = 0;
};

} // namespace game::battle
