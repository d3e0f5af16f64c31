#pragma once

#include "gpu2d/display/Sprite.h"

#include <memory>

namespace gpu2d::display {
class Image;
}
namespace gpu2d::textures {
class Texture;
}

namespace game::battle {

// The aiming line the player draws from a beast or an item toward the
// finger: a ball, a shaft that stretches and an arrow tip, each a back and
// a top image. The textures are shared by every line, made from the art
// symbol "BattlePointerMC" by init and released by destroy.
class BattleAttackLine : public gpu2d::display::Sprite {
public:
    static constexpr double s_BallOffsetX = 100;
    static constexpr double s_ShaftPaddingX = -20;
    static constexpr double s_TipPaddingX = -20;
    static constexpr double s_TopTipOffsetX = 5;
    static constexpr double s_MinLineLength = 20;
    // The part of a width that the ball and the tip take, in line units.
    static constexpr double kTipLength = 100;
    static constexpr const char* kSymbolName = "BattlePointerMC";

    BattleAttackLine();
    ~BattleAttackLine() override;

    // The length in view units from the line's origin to its aim point.
    void setWidth(double width) override;
    // The last width given to setWidth (the drawn width keeps a minimum).
    double aimWidth() const { return m_AimWidth; }

    static void init();
    static void destroy();
    static bool isInited() { return s_BallTexture != nullptr; }

    const std::shared_ptr<gpu2d::display::Image>& ball() const { return m_Ball; }
    const std::shared_ptr<gpu2d::display::Image>& shaftTop() const { return m_ShaftTop; }
    const std::shared_ptr<gpu2d::display::Image>& shaftBack() const { return m_ShaftBack; }
    const std::shared_ptr<gpu2d::display::Image>& tipTop() const { return m_TipTop; }
    const std::shared_ptr<gpu2d::display::Image>& tipBack() const { return m_TipBack; }

private:
    double m_AimWidth = 0;
    std::shared_ptr<gpu2d::display::Image> m_Ball;
    std::shared_ptr<gpu2d::display::Image> m_ShaftTop;
    std::shared_ptr<gpu2d::display::Image> m_ShaftBack;
    std::shared_ptr<gpu2d::display::Image> m_TipTop;
    std::shared_ptr<gpu2d::display::Image> m_TipBack;

    static inline std::shared_ptr<gpu2d::textures::Texture> s_BallTexture;
    static inline std::shared_ptr<gpu2d::textures::Texture> s_ShaftTopTexture;
    static inline std::shared_ptr<gpu2d::textures::Texture> s_ShaftBackTexture;
    static inline std::shared_ptr<gpu2d::textures::Texture> s_TipTopTexture;
    static inline std::shared_ptr<gpu2d::textures::Texture> s_TipBackTexture;
};

} // namespace game::battle
