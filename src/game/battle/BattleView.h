#pragma once

#include "gpu2d/display/Sprite.h"
#include "rt/geom/Point.h"

#include <cstdint>
#include <limits>

namespace game::battle {

// The battle on the GPU layer. What is here so far: the layout every view
// shares (cell points and touch boxes, set from the stage by each view's
// construction) and the conversions between battle cells and screen points.
class BattleView : public gpu2d::display::Sprite {
public:
    static constexpr int32_t kShakeFrameTime = 25;
    static constexpr double kShakeDistance = 30;
    static constexpr double kEntityOffsetX = 0;
    static constexpr double kEntityOffsetY = 40;
    static constexpr double kClickRangeX = 210;
    static constexpr double kClickRangeY = 230;
    static constexpr double kHudPaddingY = 25;

    // The class-wide layout, from a stage W wide and H high.
    static void setLayoutFromStage(double width, double height);
    // The values held before any view was made.
    static void resetForTests();

    // The screen point of a cell: side 1 on the left, side 2 mirrored on the right.
    static rt::Point getScreenPosition(int32_t side, int32_t position);
    // 1 on the left half of the stage, 2 on the right.
    static int32_t getSideAtScreenPosition(double x, double y);
    // The cell 0..5 whose touch box holds the point, or -1.
    static int32_t getPositionAtScreenPosition(double x, double y);

    static inline double kSidePlayerX = std::numeric_limits<double>::quiet_NaN();
    static inline double kSidePlayerY = 100;
    static inline double kSideEnemyX = std::numeric_limits<double>::quiet_NaN();
    static inline double kSideEnemyY = 100;
    static inline double kMonsterSpacingX = 210;
    static inline double kMonsterSpacingY = 210;
    static inline double kTreasureBackDistance = 200;

private:
    // The stage size the layout was set from (the screen halves).
    static inline double s_StageWidth = std::numeric_limits<double>::quiet_NaN();
};

} // namespace game::battle
