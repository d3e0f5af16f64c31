/*
 * Projects tile positions to screen pixels and back, using one shared scaled tile size. setScale
 * refreshes the four static values together, so coordinates computed before a scale change do not
 * match those computed after it. The inverse assumes height 0.
 */
#include "engine/iso/Iso.h"

#include "engine/iso/IsoVec.h"
#include "engine/util/Utils.h"
#include "rt/geom/Point.h"
#include "rt/lang/Num.h"

namespace engine {

void Iso::setScale(double scale) {
    // The scale must not be 0, because the inverse scale and the inverse projection divide by it.
    s_Scale = scale;
    s_InvScale = 1 / scale;
    s_TileW = scale * TILE_W;
    s_TileH = scale * TILE_H;
}

double Iso::screenX(double col, double row, double z, const rt::Value& options) {
    return screenXSimple(col, row, z, Utils::getObjectVal(options, "tileWidth", s_TileW).toNumber(),
                         Utils::getObjectVal(options, "multiplier", 0.5).toNumber());
}

double Iso::screenY(double col, double row, double z, const rt::Value& options) {
    return screenYSimple(col, row, z, Utils::getObjectVal(options, "tileHeight", s_TileH).toNumber(),
                         Utils::getObjectVal(options, "multiplier", 0.5).toNumber());
}

double Iso::getXSimple(const IsoVec& pos) {
    return screenXSimple(pos.x, pos.y, pos.z, s_TileW, 0.5);
}

double Iso::getYSimple(const IsoVec& pos) {
    return screenYSimple(pos.x, pos.y, pos.z, s_TileH, 0.5);
}

rt::Point Iso::getScreenCoords(const IsoVec& pos) {
    // At scale 1, (3, 1, 0) gives x = (3 - 1) * 116 * 0.5 = 116 and y = (3 + 1) * 58 * 0.5 = 116.
    return rt::Point(getXSimple(pos), getYSimple(pos));
}

void Iso::getScreenCoordsWithDest(rt::Point& dest, const IsoVec& pos) {
    dest.x = getXSimple(pos);
    dest.y = getYSimple(pos);
}

double Iso::getCol(double x, double y, bool round) {
    // In half tiles x is col - row and y is col + row, so half their sum is the column: (116, 116)
    // at scale 1 gives (2 + 4) / 2 = 3.
    const double col = (x / (s_TileW * 0.5) + y / (s_TileH * 0.5)) * 0.5;
    return round ? rt::num::round(col) : col;
}

double Iso::getRow(double x, double y, bool round) {
    const double row = (y / (s_TileH * 0.5) - x / (s_TileW * 0.5)) * 0.5;
    return round ? rt::num::round(row) : row;
}

std::shared_ptr<IsoVec> Iso::screenToIso(double x, double y, bool round) {
    return std::make_shared<IsoVec>(getCol(x, y, round), getRow(x, y, round), 0);
}

std::shared_ptr<IsoVec> Iso::getPosWithWalls(double x, double y) {
    int32_t row = rt::num::toInt32(getRow(x, y, true));
    int32_t col = rt::num::toInt32(getCol(x, y, true));
    // A negative column or row lies beyond the grid's upper edges. The sign of x picks the wall
    // and its size the place along it: at scale 1, x = -130 gives l = -2.24, so row 2 of column
    // -1.
    if (row < 0 || col < 0) {
        const double l = x / (s_TileW * 0.5);
        if (l < 0) {
            row = rt::num::toInt32(-l);
            col = -1;
        } else {
            col = rt::num::toInt32(l);
            row = -1;
        }
    }
    return std::make_shared<IsoVec>(col, row, 0);
}

int32_t Iso::getDepth(double col, double row) {
    // The row weighs slightly more, so cells on one screen line still differ: column 1, row 0
    // gives 3010 and column 0, row 1 gives 3020.
    return rt::num::toInt32(((row + 1) * 101 + (col + 1) * 100) * 10);
}

} // namespace engine
