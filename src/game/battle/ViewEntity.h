#pragma once

#include "gpu2d/display/Sprite.h"

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>

namespace gpu2d::animation {
class Tween;
}
namespace engine {
class Model;
}

namespace game::battle {

class BattleEntity;

// One battle entity on screen (a beast or a chest): its model, the wind-up
// before an attack, the pull-back from the player's finger while aiming,
// the shake when hit, the tombstone while dead, the status tint and effect,
// and the victory dance. The offsets are in view coordinates; the view adds
// getOffsetX/getOffsetY to the entity's place every frame.
class ViewEntity : public gpu2d::display::Sprite {
public:
    // Uniform numbers in [0, 1) for the shake and the dance.
    using RandomSource = std::function<double()>;

    static constexpr double kAimDistance = 50;
    static constexpr double kAimRangeSquared = 100000;
    static constexpr double kWindUpTicks = 16;
    static constexpr int32_t kRecoverTicks = 5;
    static constexpr double kEaseSlow = 0.2;
    static constexpr double kEaseFast = 0.9;
    static constexpr double kDanceCycleSeconds = 0.9;
    static constexpr double kDanceHeight = -50;

    explicit ViewEntity(std::shared_ptr<BattleEntity> entity);
    ~ViewEntity() override;

    // A new main model for the entity's current picture (a chest's damage).
    void updateFilename();
    // Battle and continuous time in ticks; nothing while the entity is inactive.
    void update(int32_t battleTime, int32_t continuousTime);
    double getOffsetX() const;
    double getOffsetY() const;
    void killEntity();
    void reviveEntity();
    // Runs until destroy.
    void dance();
    void onUpdateJump(gpu2d::animation::Tween& tween);
    // Removes and releases the models.
    void destroy();

    // The presentation's own random source, never the general one the
    // battle AI draws from; returns the previous source. Null restores the
    // default (seeded from the clock).
    static RandomSource setRandomSource(RandomSource source);

    const std::shared_ptr<BattleEntity>& entity() const { return m_Entity; }
    const std::shared_ptr<engine::Model>& mainModel() const { return m_Main; }
    const std::shared_ptr<engine::Model>& shadow() const { return m_Shadow; }
    const std::shared_ptr<engine::Model>& tomb() const { return m_Tomb; }
    const std::shared_ptr<engine::Model>& effect() const { return m_Effect; }

    bool m_MouseTarget = false;
    double m_MouseTargetX = std::numeric_limits<double>::quiet_NaN();
    double m_MouseTargetY = std::numeric_limits<double>::quiet_NaN();
    double m_TargetOffsetX = 0;
    double m_TargetOffsetY = 0;
    double m_CurrentOffsetX = 0;
    double m_CurrentOffsetY = 0;
    int32_t m_EndShakeTime = 0;
    double m_ShakeOffsetX = 0;
    double m_ShakeOffsetY = 0;

private:
    void init();
    void updateCock(int32_t battleTime);
    void updateShake(int32_t continuousTime);
    void clearOffset();
    void startDance();
    void onDanceComplete();
    static double random();

    std::shared_ptr<BattleEntity> m_Entity;
    std::shared_ptr<engine::Model> m_Main;
    std::shared_ptr<engine::Model> m_Shadow;
    std::shared_ptr<engine::Model> m_Tomb;
    std::optional<std::string> m_EffectString;
    std::shared_ptr<engine::Model> m_Effect;
};

} // namespace game::battle
