/*
 * Draws a block of tiles as two parallel sets of cell models, of which the valid or the invalid
 * one is shown, together with an arrows model. setWidthHeight() fills the pools and the display
 * lists, igRender() positions what they hold, and setValid() and setShowMoveArrows() only switch
 * visibility. Cell i stands at column i % width and row i / width, so a new width moves cells that
 * were already there. A size change therefore needs an igRender() after it.
 */
#include "game/hud/common/GridFootprint.h"

#include "engine/iso/Iso.h"
#include "engine/objects/Model.h"
#include "managers/assets/ModelManager.h"
#include "managers/assets/UIManager.h"
#include "rt/lang/Object.h"

#include <algorithm>

namespace game::hud {

namespace {

// Null while the UI image catalogue does not name the art (the footprint
// then shows nothing rather than asking for a file without a name).
std::shared_ptr<engine::Model> gridFootprintModel(const char* art, const rt::Value& options) {
    const std::string file = managers::UIManager::getImageFilename(art, 0).value_or("");
    return file.empty() ? nullptr : managers::ModelManager::getModel(file, "", options);
}

rt::Value gridFootprintCellOptions() {
    auto options = rt::Object::create();
    options->set("antiSeamingPixels", rt::Value(0.625));
    options->set("mipMapped", rt::Value(true));
    return rt::Value(options);
}

} // namespace

// The base starts empty, and the real size goes in through this class's own setWidthHeight(). The
// sprites must exist before that call, which otherwise only records the numbers, and igRender()
// comes last because it lays out the children added by then.
GridFootprint::GridFootprint(int32_t xTiles, int32_t yTiles, bool showArrows)
    : engine::GridFootprint(0, 0, false) {
    setName("GridFootprint");
    auto arrowOptions = rt::Object::create();
    arrowOptions->set("borderPixels", rt::Value(2));
    arrowOptions->set("mipMapped", rt::Value(true));
    m_MoveArrows = gridFootprintModel("tile_footprint_arrows", rt::Value(arrowOptions));
    if (m_MoveArrows)
        addChild(m_MoveArrows);
    m_ValidFootprint = std::make_shared<gpu2d::display::Sprite>();
    addChild(m_ValidFootprint);
    m_InvalidFootprint = std::make_shared<gpu2d::display::Sprite>();
    addChild(m_InvalidFootprint);
    setWidthHeight(xTiles, yTiles);
    setShowMoveArrows(showArrows);
    setValid(true);
    igRender();
}

GridFootprint::~GridFootprint() = default;

// Negative sizes count as 0, which empties both display lists but keeps the pools.
void GridFootprint::setWidthHeight(int32_t xTiles, int32_t yTiles) {
    m_XTiles = std::max(xTiles, 0);
    m_YTiles = std::max(yTiles, 0);
    if (!m_ValidFootprint || !m_InvalidFootprint)
        return;
    // Multiplied in 64 bits: 50000 by 50000 is 2500000000, more than an int32_t holds.
    const int64_t n = static_cast<int64_t>(m_XTiles) * m_YTiles;
    if (static_cast<int64_t>(m_ValidFootprints.size()) < n) {
        const rt::Value options = gridFootprintCellOptions();
        // The pools grow in step, so the size of one speaks for both. Missing art is stored as
        // null, which keeps the indexes of the two pools aligned.
        while (static_cast<int64_t>(m_ValidFootprints.size()) < n) {
            m_ValidFootprints.push_back(gridFootprintModel("tile_footprint_valid", options));
            m_InvalidFootprints.push_back(gridFootprintModel("tile_footprint_invalid", options));
        }
    }
    // Only the cells not yet on display are added. With both arts present, going from 2 by 2 to 3
    // by 2 finds four children and adds indexes 4 and 5.
    for (int32_t i = m_ValidFootprint->numChildren(); i < n; ++i) {
        const auto index = static_cast<size_t>(i);
        if (m_ValidFootprints[index])
            m_ValidFootprint->addChildAt(m_ValidFootprints[index], i);
        if (m_InvalidFootprints[index])
            m_InvalidFootprint->addChildAt(m_InvalidFootprints[index], i);
    }
    // Taking cells off the end leaves the indexes of the others unchanged. The pools still hold
    // the removed models for the next growth.
    while (m_ValidFootprint->numChildren() > n)
        m_ValidFootprint->removeChildAt(m_ValidFootprint->numChildren() - 1, false);
    while (m_InvalidFootprint->numChildren() > n)
        m_InvalidFootprint->removeChildAt(m_InvalidFootprint->numChildren() - 1, false);
}

void GridFootprint::setValid(bool valid) {
    m_Valid = valid;
    if (m_ValidFootprint)
        m_ValidFootprint->setVisible(valid);
    if (m_InvalidFootprint)
        m_InvalidFootprint->setVisible(!valid);
}

void GridFootprint::setShowMoveArrows(bool show) {
    m_ShowMoveArrows = show;
    if (m_MoveArrows)
        m_MoveArrows->setVisible(show);
}

void GridFootprint::igRender() {
    const double w1 = engine::Iso::widthOnScreen(1);
    const double h1 = engine::Iso::heightOnScreen(1);
    const double wHalf = engine::Iso::widthOnScreen(0.5);
    const double hHalf = engine::Iso::heightOnScreen(0.5);
    const int32_t x = m_XTiles;
    for (const auto* cells : {&m_ValidFootprint, &m_InvalidFootprint}) {
        // A width of 0 would make the modulo and the division below undefined.
        if (!*cells || x <= 0)
            continue;
        const int32_t count = (*cells)->numChildren();
        for (int32_t i = 0; i < count; ++i) {
            auto* cell = dynamic_cast<engine::Model*>((*cells)->getChildAt(i).get());
            if (!cell)
                continue;
            // Isometric layout: a step in column goes half a tile right and down, a step in row
            // half a tile left and down. At width 3, cell 5 is column 2, row 1, and lands at x =
            // wHalf, y = 3 * hHalf.
            const int32_t col = i % x;
            const int32_t row = i / x;
            cell->setX(wHalf * (col - row));
            cell->setY(hHalf * (col + row));
            cell->setWidthHeight(w1, h1, 1, 1);
        }
    }
    if (!m_MoveArrows)
        return;
    const double xTiles = m_XTiles;
    const double yTiles = m_YTiles;
    // The shorter side of an oblong footprint is stretched. 3 by 1 gives 3 * w1 by 1.5 * h1, 1 by
    // 3 gives 1.75 * w1 by 3 * h1, and a square keeps its plain size.
    double width = w1 * xTiles;
    double height = h1 * yTiles;
    if (yTiles < xTiles)
        height = h1 * yTiles * 1.5;
    else if (xTiles < yTiles)
        width = w1 * xTiles * 1.75;
    m_MoveArrows->setWidthHeight(width, height, 1, 1);
    const double col = -(xTiles - 1) / 2;
    const double row = -(yTiles - 1) / 2;
    m_MoveArrows->setX(engine::Iso::screenX(col, row, 0));
    m_MoveArrows->setY(engine::Iso::screenY(col, row, 0));
}

// Walks the pools rather than the display lists, because models taken off by shrinking are found
// only there. After this, setWidthHeight() just records sizes and igRender() draws nothing.
void GridFootprint::cleanup() {
    for (auto* pool : {&m_ValidFootprints, &m_InvalidFootprints}) {
        for (auto& model : *pool) {
            if (!model)
                continue;
            model->removeFromParent();
            model->dispose();
        }
        pool->clear();
    }
    for (auto* sprite : {&m_ValidFootprint, &m_InvalidFootprint}) {
        if (*sprite) {
            (*sprite)->removeFromParent(true);
            *sprite = nullptr;
        }
    }
    if (m_MoveArrows) {
        m_MoveArrows->removeFromParent(true);
        m_MoveArrows = nullptr;
    }
}

} // namespace game::hud
