#pragma once

#include "rt/lang/Value.h"

#include <memory>

namespace gpu2d::display {
class DisplayObjectContainer;
}

namespace rt {
class Point;
}

namespace engine {

class IsoVec;

// The isometric projection: a tile is a 2:1 diamond of 116 x 58 pixels at
// scale 1. Static state only: the current scale and the scaled tile size.
class Iso {
public:
    Iso() = delete;

    static constexpr double TILE_W = 116;
    static constexpr double TILE_H = 58;

    static void setScale(double scale);
    static double getScale() { return s_Scale; }
    static double getInvScale() { return s_InvScale; }
    static double getTileWidth() { return s_TileW; }
    static double getTileHeight() { return s_TileH; }
    // Back to scale 1 (tests).
    static void reset() { setScale(1.0); }

    static double widthOnScreen(double tileUnits) { return s_TileW * tileUnits; }
    static double heightOnScreen(double tileUnits) { return s_TileH * tileUnits; }

    static double screenXSimple(double col, double row, double z, double tileWidth, double multiplier) {
        return (col - row) * tileWidth * multiplier;
    }
    static double screenYSimple(double col, double row, double z, double tileHeight, double multiplier) {
        return (col + row) * tileHeight * multiplier - z * tileHeight;
    }
    // Options "tileWidth"/"tileHeight" (the scaled tile) and "multiplier" (0.5).
    static double screenX(double col, double row, double z = 0, const rt::Value& options = rt::Value());
    static double screenY(double col, double row, double z = 0, const rt::Value& options = rt::Value());
    static double getXSimple(const IsoVec& pos);
    static double getYSimple(const IsoVec& pos);
    static double getX(const IsoVec& pos) { return getXSimple(pos); }
    static double getY(const IsoVec& pos) { return getYSimple(pos); }
    static rt::Point getScreenCoords(const IsoVec& pos);
    static void getScreenCoordsWithDest(rt::Point& dest, const IsoVec& pos);

    // The inverse projection (height ignored); rounded unless `round` is false.
    static double getCol(double x, double y, bool round = true);
    static double getRow(double x, double y, bool round = true);
    static std::shared_ptr<IsoVec> screenToIso(double x, double y, bool round);
    // The cell under a screen point; outside the grid, a cell of the left or right wall.
    static std::shared_ptr<IsoVec> getPosWithWalls(double x, double y);
    // The depth key: lower on the screen is larger.
    static int32_t getDepth(double col, double row);
    // Orders a container's children by their objects' depth: fully when
    // "forceSort" or more than 1% moved, else only the moved ones.
    static void sortChildrenByDepth(gpu2d::display::DisplayObjectContainer* container,
                                    const rt::Value& options = rt::Value());

private:
    static inline double s_Scale = 1.0;
    static inline double s_InvScale = 1.0;
    static inline double s_TileW = TILE_W;
    static inline double s_TileH = TILE_H;
};

} // namespace engine
