#pragma once

#include "gpu2d/display/Sprite.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace gpu2d::display {
class Image;
}
namespace gpu2d::filters {
class BlurFilter;
}

namespace game::battle {

// The chart of the six elements at the top of the battle: it highlights an
// element with a glow and dims all but its two neighbours on the ring snow,
// flora, terra, lightning, aquatic, flame.
class BattleElementWheel : public gpu2d::display::Sprite {
public:
    static constexpr uint32_t kInvalidElement = 0;
    static constexpr uint32_t kSnowElement = 1;
    static constexpr uint32_t kFlameElement = 2;
    static constexpr uint32_t kFloraElement = 3;
    static constexpr uint32_t kTerraElement = 4;
    static constexpr uint32_t kLightningElement = 5;
    static constexpr uint32_t kAquaticElement = 6;
    static constexpr double kAdjacentAlpha = 0.75;
    static constexpr double kNonselectedAlpha = 0.3;
    static constexpr const char* kSymbolName = "ElementChartMC";

    BattleElementWheel();
    ~BattleElementWheel() override;

    // An element without one of the six wheel names selects nothing. The
    // first selection stays on screen until removeSelections.
    void addSelection(int32_t elementId);
    void removeSelections();
    // Disposes the images; a second call does nothing.
    void cleanup();
    void highlightSelected();
    void unhilightSelected();
    void selectAdjacentElement(uint32_t element);

    // The glow of the selected element; made once (the HUD manager's start-up).
    static void init();
    static void resetForTests();
    static const std::shared_ptr<gpu2d::filters::BlurFilter>& hardGlowFilter() { return s_HardGlowFilter; }

    uint32_t selectedElement() const { return m_SelectedElement; }
    // The image of a wheel element number 1..6, or null.
    std::shared_ptr<gpu2d::display::Image> elementImage(uint32_t element) const;
    const std::shared_ptr<gpu2d::display::Image>& selectionOne() const { return m_SelectionOne; }
    const std::shared_ptr<gpu2d::display::Image>& selectionTwo() const { return m_SelectionTwo; }
    const std::shared_ptr<gpu2d::display::Image>& selectionThree() const { return m_SelectionThree; }
    const std::vector<std::shared_ptr<gpu2d::display::Image>>& elementsImages() const {
        return m_ElementsImages;
    }
    const std::shared_ptr<gpu2d::display::Image>& backgroundImage() const { return m_BackgroundImage; }

private:
    uint32_t m_SelectedElement = kInvalidElement;
    std::shared_ptr<gpu2d::display::Image> m_SelectionOne;
    std::shared_ptr<gpu2d::display::Image> m_SelectionTwo;
    std::shared_ptr<gpu2d::display::Image> m_SelectionThree;
    std::shared_ptr<gpu2d::display::Image> m_SnowElement;
    std::shared_ptr<gpu2d::display::Image> m_FlameElement;
    std::shared_ptr<gpu2d::display::Image> m_FloraElement;
    std::shared_ptr<gpu2d::display::Image> m_TerraElement;
    std::shared_ptr<gpu2d::display::Image> m_LightningElement;
    std::shared_ptr<gpu2d::display::Image> m_AquaticElement;
    std::vector<std::shared_ptr<gpu2d::display::Image>> m_ElementsImages;
    std::shared_ptr<gpu2d::display::Image> m_BackgroundImage;

    static inline std::shared_ptr<gpu2d::filters::BlurFilter> s_HardGlowFilter;
};

} // namespace game::battle
