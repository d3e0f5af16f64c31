#pragma once

#include "engine/playfield/PlayfieldGridFootprint.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {
class Model;
}

namespace game::hud {

// The HUD's placement footprint: one "tile_footprint_valid" and one
// "tile_footprint_invalid" model per cell, and the move arrows. Cell models
// are pooled: shrinking takes cells off the display list, growing again
// puts the same models back.
class GridFootprint : public engine::GridFootprint {
public:
    GridFootprint(int32_t xTiles, int32_t yTiles, bool showArrows);
    ~GridFootprint() override;

    void setWidthHeight(int32_t xTiles, int32_t yTiles) override;
    void setValid(bool valid) override;
    void setShowMoveArrows(bool show) override;
    // Lays out the cells and the arrows for the current zoom.
    void igRender() override;
    // Disposes every pooled model, the cell sprites and the arrows.
    void cleanup();

    int32_t xTiles() const { return m_XTiles; }
    int32_t yTiles() const { return m_YTiles; }
    bool valid() const { return m_Valid; }
    bool showMoveArrows() const { return m_ShowMoveArrows; }
    const std::shared_ptr<gpu2d::display::Sprite>& validFootprint() const { return m_ValidFootprint; }
    const std::shared_ptr<gpu2d::display::Sprite>& invalidFootprint() const { return m_InvalidFootprint; }
    const std::vector<std::shared_ptr<engine::Model>>& validPool() const { return m_ValidFootprints; }
    const std::vector<std::shared_ptr<engine::Model>>& invalidPool() const { return m_InvalidFootprints; }
    const std::shared_ptr<engine::Model>& moveArrows() const { return m_MoveArrows; }

private:
    int32_t m_XTiles = 0;
    int32_t m_YTiles = 0;
    bool m_Valid = true;
    bool m_ShowMoveArrows = false;
    std::shared_ptr<gpu2d::display::Sprite> m_ValidFootprint;
    std::shared_ptr<gpu2d::display::Sprite> m_InvalidFootprint;
    std::vector<std::shared_ptr<engine::Model>> m_ValidFootprints;
    std::vector<std::shared_ptr<engine::Model>> m_InvalidFootprints;
    std::shared_ptr<engine::Model> m_MoveArrows;
};

} // namespace game::hud
