/*
 * Works out where a tile stands: the grid cells it covers, its centre, the position it sorts by
 * and its box on screen. getPosGrid builds the cells from position, rotation, scale and the tag's
 * size; the list made without options stays in m_SimplePosGrid until calcPosGridSimple rebuilds
 * it, so a move has to be followed by that call. updateOffset measures the display model and
 * stores the box that the overlap test and the debug text read back.
 */
#include "engine/iso/Iso.h"
#include "engine/tiles/Tile.h"
#include "engine/tiles/TileTag.h"
#include "engine/util/MathUtils.h"
#include "engine/util/Utils.h"
#include "gpu2d/display/DisplayObject.h"
#include "gpu2d/display/DisplayObjectContainer.h"
#include "gpu2d/display/Sprite.h"
#include "rt/app/Log.h"
#include "rt/geom/Point.h"
#include "rt/geom/Rectangle.h"
#include "rt/lang/Num.h"

#include <cmath>
#include <string>
#include <vector>

namespace engine {

namespace {

// A size or offset not known yet (no art) counts as none on screen.
double tileKnownOr0(double value) {
    return std::isnan(value) ? 0 : value;
}

} // namespace

// ---- footprint -------------------------------------------------------------------------------------

std::vector<IsoVec> Tile::getPosGrid(const rt::Value& options) const {
    const bool hasOptions = options.toBoolean();
    if (!hasOptions && m_SimplePosGrid)
        return *m_SimplePosGrid;
    // Most asks carry no options (every tile of a level load asks twice):
    // no option is looked up then, and each cell is built in place.
    const bool flattenZ = hasOptions && Utils::getObjectVal(options, "flattenZ", false).toBoolean();
    const bool applyDepthAdjust = hasOptions && Utils::getObjectVal(options, "applyDepthAdjust", false).toBoolean();
    const bool noRound = hasOptions && Utils::getObjectVal(options, "noRound", false).toBoolean();
    const bool edgesOnly = hasOptions && Utils::getObjectVal(options, "edgesOnly", false).toBoolean();
    std::vector<IsoVec> result;
    const auto add = [&](double cx, double cy, double cz) {
        // Height is folded into x and y, so a cell at (5, 4, 2) becomes (3, 2, 0).
        if (flattenZ) {
            cx -= cz;
            cy -= cz;
            cz = 0;
        }
        if (applyDepthAdjust)
            result.push_back(getAdjustedTileSortPos(IsoVec(cx, cy, cz), rt::Value::null()));
        else
            result.emplace_back(cx, cy, cz);
    };
    const double defX = m_Tag ? m_Tag->xTiles : 1;
    const double defY = m_Tag ? m_Tag->yTiles : 1;
    const double nx = rt::num::round(defX * _scale);
    const double ny = rt::num::round(defY * _scale);
    // Both counts are rounded by now, so this takes footprints of at most one cell. noRound
    // matters just here: the larger footprint below keeps any fraction of pos.
    if (nx <= 1.5 && ny <= 1.5) {
        if (noRound)
            add(pos.x, pos.y, pos.z);
        else
            add(MathUtils::round(pos.x, 0), MathUtils::round(pos.y, 0), MathUtils::round(pos.z, 0));
        return result;
    }
    if (nx <= 0)
        return result;
    const double angle = rotToDegrees(_rot);
    const double u = MathUtils::angleSum(0, angle);
    const double w = MathUtils::angleSum(-90, -angle);
    const auto cols = static_cast<int32_t>(nx);
    const auto rows = ny > 0 ? static_cast<int32_t>(ny) : 0;
    result.reserve(static_cast<size_t>(cols) * static_cast<size_t>(rows));
    IsoVec a(0, 0, 0);
    IsoVec b(0, 0, 0);
    for (int32_t i = 0; i < cols; ++i) {
        for (int32_t j = 0; j < rows; ++j) {
            // A cell is dropped when it lies off both the outer columns and the outer rows: a 4 by
            // 3 footprint loses two cells and keeps ten, so the reserved size is an upper bound.
            if (edgesOnly && i != 0 && i != cols - 1 && j != 0 && j != rows - 1)
                continue;
            MathUtils::nRadialVec(a, u, i);
            MathUtils::nRadialVec(b, w, j);
            add(pos.x - a.x + b.x, pos.y - a.y + b.y, pos.z - a.z + b.z);
        }
    }
    return result;
}

void Tile::calcPosGridSimple() {
    // The reset has to come first: with the old list in place getPosGrid would hand back a copy of
    // it, and the cells would stay as they were before the move.
    m_SimplePosGrid.reset();
    m_SimplePosGrid = std::make_unique<std::vector<IsoVec>>(getPosGrid(rt::Value::null()));
}

// The reference points into the cache and dies when calcPosGridSimple replaces the list; copy the
// cells if they must outlive a move.
const std::vector<IsoVec>& Tile::getPosGridSimple() const {
    // Callers need cells before the first move too: the first ask computes them.
    if (!m_SimplePosGrid)
        m_SimplePosGrid = std::make_unique<std::vector<IsoVec>>(getPosGrid(rt::Value::null()));
    return *m_SimplePosGrid;
}

// Adds the tile's cells that grid does not hold yet. The comparison runs against the growing grid,
// so a cell occurring twice in this tile's own list goes in once.
std::vector<IsoVec>& Tile::expandPosGrid(std::vector<IsoVec>& grid, const rt::Value& options) const {
    for (const IsoVec& cell : getPosGrid(options)) {
        bool present = false;
        for (const IsoVec& have : grid) {
            if (have.equals(cell)) {
                present = true;
                break;
            }
        }
        if (!present)
            grid.push_back(cell);
    }
    return grid;
}

// The cell is rounded, flattened on request, then shifted by one push along both x and y. Pushes
// add up by size whatever their sign: a floor tag (4) with a definition push of -2 and a tile push
// of 1 lowers x and y by 7.
IsoVec Tile::getAdjustedTileSortPos(const IsoVec& position, const rt::Value& options) const {
    IsoVec r = position;
    r.round(0);
    if (Utils::getObjectVal(options, "flattenZ", false).toBoolean()) {
        r.x -= r.z;
        r.y -= r.z;
        r.z = 0;
    }
    double push = 0;
    if (m_Tag) {
        if (m_Tag->isFloorOrRamp() || m_Tag->isFloorOrWall())
            push = 4;
        // An unset push in the definition reads as none.
        if (!std::isnan(m_Tag->depthPush) && m_Tag->depthPush != 0)
            push += std::abs(m_Tag->depthPush);
    }
    if (depthPush != 0)
        push += std::abs(depthPush);
    if (push > 0) {
        r.x -= push;
        r.y -= push;
    }
    return r;
}

int32_t Tile::xTiles() const {
    if (!m_Tag)
        return 1;
    const int32_t d = _rot == 3 ? m_Tag->yTiles : m_Tag->xTiles;
    return rt::num::toInt32(rt::num::round(d * _scale));
}

int32_t Tile::yTiles() const {
    if (!m_Tag)
        return 1;
    const int32_t d = _rot == 3 ? m_Tag->xTiles : m_Tag->yTiles;
    return rt::num::toInt32(rt::num::round(d * _scale));
}

IsoVec Tile::getCenterPoint() const {
    IsoVec centre = pos;
    getCenterPointCopy(centre);
    return centre;
}

// Steps back from pos by half of the size less one: a tag three wide at x 10 has its centre at 9.
// Size 0 counts like size 1, and neither rotation nor _scale plays a part.
void Tile::getCenterPointCopy(IsoVec& out) const {
    out.setFromScalars(pos.x, pos.y, pos.z);
    const double defX = m_Tag ? m_Tag->xTiles : 1;
    const double defY = m_Tag ? m_Tag->yTiles : 1;
    out.x += MathUtils::maxf(defX - 1, 0) * -0.5;
    out.y += MathUtils::maxf(defY - 1, 0) * -0.5;
}

rt::Point Tile::getIsoCenterPoint() const {
    return rt::Point(x, y);
}

// ---- screen box ------------------------------------------------------------------------------------

void Tile::updateOffset() {
    if (!m_Model)
        return;
    // The whole display model in its own space: the main model with its
    // scale and mirroring, and whatever stands in for art.
    const rt::Rectangle b = m_Model->getBounds(m_Model.get());
    // Bounds in the model's own space leave out its own scale, so it is multiplied in here. The
    // offsets also take the inverse iso scale and get the current scale back in offsetX and
    // offsetY; the sizes do not.
    const double sx = m_Model->scaleX(), sy = m_Model->scaleY();
    _offsetX = b.x * sx * Iso::getInvScale();
    _offsetY = b.y * sy * Iso::getInvScale();
    _width = b.width * sx;
    _height = b.height * sy;
}

double Tile::offsetX() const {
    return tileKnownOr0(_offsetX) * Iso::getScale();
}

double Tile::offsetY() const {
    return tileKnownOr0(_offsetY) * Iso::getScale();
}

double Tile::width() const {
    return tileKnownOr0(_width);
}

double Tile::height() const {
    return tileKnownOr0(_height);
}

// The comparison is strict, so touching is not overlapping: with left 10 and width 20, a range
// starting at 30 fails because 30 is not greater than 30.
bool Tile::overlaps(double minX, double maxX, double minY, double maxY) const {
    const double left = x + offsetX();
    const double top = y + offsetY();
    return MathUtils::minf(left + width(), maxX) > MathUtils::maxf(left, minX) &&
           MathUtils::maxf(top, minY) < MathUtils::minf(top + height(), maxY);
}

bool Tile::traceOverlaps(double minX, double maxX, double minY, double maxY) const {
    const bool result = overlaps(minX, maxX, minY, maxY);
    rt::Log::info("Tile", debugPlayfieldPositionInfo() + (result ? " overlaps" : " does not overlap"));
    return result;
}

std::string Tile::debugPlayfieldPositionInfo() const {
    const double left = x + offsetX();
    const double top = y + offsetY();
    const auto num = [](double v) { return rt::num::toString(v); };
    return "minX: " + num(left) + " maxX: " + num(left + width()) + " minY: " + num(top) +
           " maxY: " + num(top + height());
}

bool Tile::isPlayerStandingOnMe() const {
    // Said once per tile, not on every frame of a pressure switch.
    if (!m_StandingStubLogged) {
        rt::Log::info("Tile", "Tile.isPlayerStandingOnMe STUB");
        m_StandingStubLogged = true;
    }
    return false;
}

} // namespace engine
