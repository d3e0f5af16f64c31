/*
 * Declares, without implementing anything, what battle code may ask of or order from something
 * that attacks: its target, the tick of its attack and the figures an attack is worked out from.
 * The virtual inheritance lets a class that is also an IBattleTarget hold one shared
 * IBattleEntity, so calls such as getSide stay unambiguous.
 */
#pragma once

#include "game/battle/IBattleEntity.h"

namespace managers::vo {
class MonsterModShape;
}

namespace game::battle {

class IBattleTarget;

// Everything that attacks.
class IBattleAttacker : public virtual IBattleEntity {
public:
    // IBattleTarget declares the same function; in a class that is both, one override serves the
    // two.
    virtual int32_t getElementId() const = 0;
    // Null means no target is set, which the total-control pause takes as one sign of a beast
    // waiting for orders.
    virtual IBattleTarget* getTarget() const = 0;
    virtual void setTarget(IBattleTarget* target) = 0;
    // The attack time lies strictly before time.
    virtual bool isAttackReady(int32_t time) const = 0;
    virtual void setAttackTime(int32_t time) = 0;
    virtual void adjustAttackTime(int32_t delta) = 0;
    virtual int32_t getAttackTime() const = 0;
    virtual void setLastAttackTime(int32_t time) = 0;
    virtual int32_t getLastAttackTime() const = 0;
    // Ticks between two attacks.
    virtual int32_t getSpeed() const = 0;
    virtual double getAttack() const = 0;
    virtual int32_t getLevel() const = 0;
    virtual void addTurnCount() = 0;
    virtual std::shared_ptr<managers::vo::MonsterModShape> getAttackShape() const = 0;
    virtual std::string getShaftEffect() const = 0;
    virtual std::string getTipEffect() const = 0;
    virtual std::string getAttackImpactLargeEffect() const = 0;
    virtual std::string getAttackImpactMediumEffect() const = 0;
    virtual std::string getAttackImpactSmallEffect() const = 0;
    virtual double getBonusAttackFromElement(int32_t defenderElementId) const = 0;
};

} // namespace game::battle
