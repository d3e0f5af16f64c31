#pragma once

#include "gpu2d/display/Sprite.h"

#include <cstdint>

namespace engine {

// The footprint under a building being placed: w x h cells at the current
// zoom, green while the position is valid and red while not, with move
// arrows while the building may be dragged. The HUD may supply its own art
// through PlayfieldServices::createGridFootprint.
class GridFootprint : public gpu2d::display::Sprite {
public:
    static constexpr uint32_t kValidColor = 0x33CC33;
    static constexpr uint32_t kInvalidColor = 0xCC3333;

    GridFootprint(int32_t xTiles, int32_t yTiles, bool showMoveArrows);

    virtual void setWidthHeight(int32_t xTiles, int32_t yTiles);
    virtual void setValid(bool valid);
    virtual void setShowMoveArrows(bool show);
    // Redraws at the current isometric scale.
    virtual void igRender();

    int32_t xTiles() const { return m_XTiles; }
    int32_t yTiles() const { return m_YTiles; }
    bool valid() const { return m_Valid; }
    bool showMoveArrows() const { return m_ShowMoveArrows; }

private:
    int32_t m_XTiles;
    int32_t m_YTiles;
    bool m_ShowMoveArrows;
    bool m_Valid = false;
};

} // namespace engine
