#pragma once

#include "gpu2d/display/Sprite.h"

#include <cstdint>
#include <memory>

namespace engine {
class Model;
}

namespace game::battle {

class BattleAttackInfo;

// One attack in flight: a shaft and a tip that grow from the attacker
// toward the defender during the last five ticks before the hit. The view
// places and rotates it and gives it the distance between the two.
class BattleCharge : public gpu2d::display::Sprite {
public:
    static constexpr double kShaftAttackerOffset = 100;
    static constexpr double kTipOffsetX = 100;
    static constexpr int32_t kMinimumAttackSpeed = 2;
    static constexpr double kGrowTicks = 5;
    static constexpr double kShaftThickness = 3;

    explicit BattleCharge(std::shared_ptr<BattleAttackInfo> attackInfo);
    ~BattleCharge() override;

    void setLength(double length);
    void update(int32_t battleTime);
    // The attack has landed and was drawn for at least three updates.
    bool attackDone(int32_t battleTime) const;
    // Releases both models.
    void destroy();

    const std::shared_ptr<engine::Model>& shaft() const { return m_Shaft; }
    const std::shared_ptr<engine::Model>& tip() const { return m_Tip; }
    double length() const { return m_Length; }
    // The length drawn at the last update.
    double drawnLength() const { return m_DrawnLength; }

private:
    void updateGraphic(double progress);

    std::shared_ptr<BattleAttackInfo> m_AttackInfo;
    std::shared_ptr<engine::Model> m_Shaft;
    std::shared_ptr<engine::Model> m_Tip;
    double m_Length = 0;
    int32_t m_UpdateCount = 0;
    double m_DrawnLength = 0;
};

} // namespace game::battle
