/*
 * Draws a grid of translucent cells as child quads, coloured by whether the position is valid,
 * with optional markers at the corners. Each setter stores its value and rebuilds all the children
 * through igRender(), so nothing is patched in place and the setters can be called in any order.
 * The tile size is read only while drawing, so igRender() must also be called after the isometric
 * scale changes.
 */
#include "engine/playfield/PlayfieldGridFootprint.h"
#include "engine/iso/Iso.h"
#include "engine/iso/IsoVec.h"
#include "gpu2d/display/Quad.h"

#include <memory>

namespace engine {

// m_Valid is still false here, so a new footprint shows kInvalidColor until setValid(true). Called
// from a constructor, igRender() runs this class's version even when a subclass overrides it.
GridFootprint::GridFootprint(int32_t xTiles, int32_t yTiles, bool showMoveArrows)
    : m_XTiles(xTiles), m_YTiles(yTiles), m_ShowMoveArrows(showMoveArrows) {
    setName("GridFootprint");
    igRender();
}

void GridFootprint::setWidthHeight(int32_t xTiles, int32_t yTiles) {
    m_XTiles = xTiles;
    m_YTiles = yTiles;
    igRender();
}

void GridFootprint::setValid(bool valid) {
    m_Valid = valid;
    igRender();
}

void GridFootprint::setShowMoveArrows(bool show) {
    m_ShowMoveArrows = show;
    igRender();
}

void GridFootprint::igRender() {
    removeChildren(0, -1, true);
    const double w = Iso::getTileWidth();
    const double h = Iso::getTileHeight();
    const uint32_t color = m_Valid ? kValidColor : kInvalidColor;
    // One cell per footprint square, reaching from the anchor towards lower
    // columns and rows, drawn as the cell's box around its centre.
    for (int32_t i = 0; i < m_XTiles; ++i) {
        for (int32_t j = 0; j < m_YTiles; ++j) {
            const IsoVec cell(-i, -j, 0);
            auto quad = std::make_shared<gpu2d::display::Quad>(w * 0.5, h * 0.5, color);
            quad->setAlpha(0.5);
            quad->setX(Iso::getX(cell) - w * 0.25);
            quad->setY(Iso::getY(cell) - h * 0.25);
            addChild(quad);
        }
    }
    if (!m_ShowMoveArrows)
        return;
    // Four small markers at the footprint's outer corners.
    const double s = h * 0.2;
    // The half-cell offsets put the points on cell edges: with 2 by 3 tiles, columns 0 to -1 span
    // 0.5 to -1.5.
    const IsoVec corners[4] = {IsoVec(0.5, 0.5, 0), IsoVec(0.5 - m_XTiles, 0.5, 0),
                               IsoVec(0.5 - m_XTiles, 0.5 - m_YTiles, 0), IsoVec(0.5, 0.5 - m_YTiles, 0)};
    for (const IsoVec& corner : corners) {
        auto arrow = std::make_shared<gpu2d::display::Quad>(s, s, 0xFFFFFF);
        arrow->setName("moveArrow");
        arrow->setX(Iso::getX(corner) - s * 0.5);
        arrow->setY(Iso::getY(corner) - s * 0.5);
        addChild(arrow);
    }
}

} // namespace engine
