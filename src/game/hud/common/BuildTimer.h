#pragma once

#include "engine/playfield/PlayfieldServices.h"
#include "gpu2d/display/Sprite.h"

#include <cstdint>
#include <memory>
#include <string>

namespace gpu2d::display {
class Quad;
}
namespace gpu2d::text {
class TextField;
}
namespace rt {
class EventDispatcher;
}

namespace game::hud {

// The countdown of a building's running job above the building: a yellow
// bar in a black frame that fills as the job runs, and the time left. Hung
// on the tile's overlays; follows the zoom on the tile's igRender and ticks
// on TimeManager's second timer. At a tick after the job's end (or once the
// job is gone) it ends itself through the tile.
class BuildTimer : public gpu2d::display::Sprite, public engine::TileWidget {
public:
    static constexpr int32_t kTextSize = 30;
    static constexpr const char* kBuildTimerFont = "buildTimerFont";
    static constexpr const char* kBuildTimerFontC = "buildTimerFontC";
    static constexpr uint32_t kProgressColor = 0xFFFF00;
    static constexpr uint32_t kBackgroundColor = 0x000000;

    static std::shared_ptr<BuildTimer>
    create(const std::shared_ptr<engine::Tile>& tile,
           const std::shared_ptr<game::tracked::BuildingAppointmentDataVO>& job);
    ~BuildTimer() override;

    // engine::TileWidget
    std::shared_ptr<gpu2d::display::DisplayObject> display() override;
    void igRender() override;
    // Takes every part off and stops the ticks.
    void cleanup() override;

    // Mode 1 (moving) hides, 0 (default) re-places and shows, others leave it.
    void onParentTileBuildingModeChange(int32_t mode) override;
    const std::shared_ptr<game::tracked::BuildingAppointmentDataVO>& buildingApointmentData() const {
        return m_BuildingAppoinmentDataVO;
    }

    // Whether the fonts are registered (once per run); reset forgets it (tests).
    static bool fontInited() { return s_FontInited; }
    static void reset();

    // For tools and tests: the parts, the last text and how often the text
    // image was made or remade.
    const std::shared_ptr<gpu2d::text::TextField>& textImage() const { return m_RemainingTimeTextImage; }
    const std::shared_ptr<gpu2d::display::Quad>& progressBar() const { return m_QuadProgressBar; }
    const std::shared_ptr<gpu2d::display::Quad>& backgroundBar() const { return m_QuadBackgroundBar; }
    const std::string& timeText() const { return m_TimeText; }
    int32_t textImageUpdates() const { return m_TextImageUpdates; }
    // The tick itself (the second timer calls it).
    void onTimerUpdate();

private:
    BuildTimer(const std::shared_ptr<engine::Tile>& tile,
               const std::shared_ptr<game::tracked::BuildingAppointmentDataVO>& job);
    void init();
    double getQuadProgressBarScaleX(double remaining) const;
    void recreateTimeTextImage();
    void resetObjectPositions();
    double remainingTime() const;
    static void initFont();

    std::shared_ptr<gpu2d::text::TextField> m_RemainingTimeTextImage;
    std::weak_ptr<engine::Tile> m_ParentTile;
    std::shared_ptr<game::tracked::BuildingAppointmentDataVO> m_BuildingAppoinmentDataVO;
    std::string m_TimeText;
    std::shared_ptr<gpu2d::display::Quad> m_QuadProgressBar;
    std::shared_ptr<gpu2d::display::Quad> m_QuadBackgroundBar;
    double m_Scale = 1;
    std::shared_ptr<rt::EventDispatcher> m_Timer;
    uint64_t m_TimerListener = 0;
    int32_t m_TextImageUpdates = 0;

    static inline bool s_FontInited = false;
};

} // namespace game::hud
