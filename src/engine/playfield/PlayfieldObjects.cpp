/*
 * Implements two kinds of level object: rectangles that carry an action, a size and sometimes a
 * tint in their game data, and route nodes that gather into paths kept in one static registry. The
 * rectangle code turns position and size into hit tests, corner points, cell lists and an outline
 * drawn in the action's colour. A node's path id and index live in its own record, while a path
 * holds raw pointers to its nodes, so inserting, removing and validating nodes must keep the two
 * in step. Looking up a path by id registers it when it is missing, and a path whose last node
 * leaves through removal or validation is dropped from the registry.
 */
#include "engine/playfield/PlayfieldObjects.h"

#include "engine/iso/Iso.h"
#include "engine/iso/IsoVecScratchPool.h"
#include "engine/playfield/Playfield.h"
#include "engine/playfield/PlayfieldServices.h"
#include "engine/playfield/vo/LevelGameDataVO.h"
#include "engine/util/Geom.h"
#include "engine/util/MathUtils.h"
#include "engine/util/Utils.h"
#include "gpu2d/display/Quad.h"
#include "gpu2d/display/Sprite.h"
#include "rt/lang/Num.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

Rect::Rect() : GameObj(CLASS_RECT) {
    gameData = std::make_shared<vo::RectGameDataVO>();
    addToModelDictionary();
}

// May replace a record of another kind, so use it for writing; reading goes through data(), which
// leaves the object unchanged.
std::shared_ptr<vo::RectGameDataVO> Rect::rectGameData() {
    auto data = std::dynamic_pointer_cast<vo::RectGameDataVO>(gameData);
    if (!data) {
        data = std::make_shared<vo::RectGameDataVO>();
        gameData = data;
    }
    return data;
}

const vo::RectGameDataVO* Rect::data() const {
    // One shared default stands in for a missing or foreign record, so type() can hand out a
    // reference without creating anything.
    static const vo::RectGameDataVO s_RectDefaultData;
    const auto* data = dynamic_cast<const vo::RectGameDataVO*>(gameData.get());
    return data ? data : &s_RectDefaultData;
}

const std::string& Rect::type() const {
    return data()->action;
}

double Rect::rectWidth() const {
    return data()->width;
}

double Rect::rectHeight() const {
    return data()->height;
}

IsoVec Rect::getCenterPoint() const {
    return IsoVec(pos.x - 0.5 * rectWidth(), pos.y - 0.5 * rectHeight(), pos.z);
}

IsoVec Rect::getRandomPointInside() const {
    const double rx = MathUtils::randInRange(0.45 - rectWidth(), 0.45);
    const double ry = MathUtils::randInRange(0.45 - rectHeight(), 0.45);
    return IsoVec(pos.x + rx, pos.y + ry, pos.z);
}

// Tests x and y only; height and rotation play no part. With pos.x 10, width 3 and no options, q
// is 0.5 and x may run from 7.5 to 10.5.
bool Rect::isPointInside(const IsoVec& p, const rt::Value& options) const {
    auto opt = [&](const char* key) { return Utils::getObjectVal(options, key, 0).toNumber(); };
    const double q = opt("margin") + 0.5;
    const double xa = opt("x1Ofs") + (pos.x + q);
    const double xb = opt("x2Ofs") + (pos.x - (rectWidth() - 1) - q);
    const double ya = opt("y1Ofs") + (pos.y + q);
    const double yb = opt("y2Ofs") + (pos.y - (rectHeight() - 1) - q);
    // Offsets or a negative margin can push the two edges past each other, so each pair is put in
    // order before the test.
    return std::min(xa, xb) <= p.x && p.x <= std::max(xa, xb) && std::min(ya, yb) <= p.y &&
           p.y <= std::max(ya, yb);
}

// Callers rely on the corner order: high x and y, low x, both low, low y. With pos.x 10, width 3
// and e 0.5 the x values are 10.5 and 7.5. Rotation is not applied.
std::vector<IsoVec> Rect::asIsoPoints(double e) const {
    const double w = rectWidth(), h = rectHeight();
    return {IsoVec(pos.x + e, pos.y + e), IsoVec(pos.x - w + 1 - e, pos.y + e),
            IsoVec(pos.x - w + 1 - e, pos.y - h + 1 - e), IsoVec(pos.x + e, pos.y - h + 1 - e)};
}

std::vector<rt::Point> Rect::asPoints(double expand) const {
    const auto playfield = Playfield::getInstance();
    std::vector<rt::Point> points;
    for (const IsoVec& corner : asIsoPoints(expand)) {
        const rt::Point local(Iso::getX(corner), Iso::getY(corner));
        // Without a playfield the points stay in local coordinates.
        points.push_back(playfield ? playfield->localToGlobal(local) : local);
    }
    return points;
}

std::optional<rt::Point> Rect::screenRectPointIntersection(const rt::Point& pt, double expand) const {
    const std::vector<rt::Point> points = asPoints(expand);
    const std::vector<rt::Point> hits =
        MathUtils::linePolyIntersectionPoints(MathUtils::centerOfPolygon(points), pt, points);
    if (hits.empty())
        return std::nullopt;
    return hits.front();
}

double Rect::screenWidth() const {
    const auto p = asPoints(0.5);
    // Corners 3 and 1 are opposite each other, each high on one axis and low on the other;
    // screenHeight() takes the other diagonal, 0 and 2. Both measure after asPoints() has applied
    // the playfield's transform.
    return std::abs(p[3].x - p[1].x);
}

double Rect::screenHeight() const {
    const auto p = asPoints(0.5);
    return std::abs(p[0].y - p[2].y);
}

namespace {

// A side of a rectangle in cells (at least one; a side that is no number is one).
double rectSideCells(double size) {
    // 2.3 gives 3, while 0, a negative size, NaN and infinity all give 1.
    return std::isfinite(size) ? std::max(1.0, std::ceil(size)) : 1.0;
}

} // namespace

int64_t Rect::posGridCells() const {
    const double width = rectWidth(), height = rectHeight();
    // Written as a negated comparison so that NaN also counts as no larger than one cell.
    if (!(width > 1) && !(height > 1))
        return 1;
    // Multiplied as doubles, because huge sides would overflow an integer product. The limit below
    // lies under INT64_MAX, so the cast stays in range, and larger or infinite products saturate.
    const double cells = rectSideCells(width) * rectSideCells(height);
    return cells < 9.0e18 ? static_cast<int64_t>(cells) : INT64_MAX;
}

std::vector<IsoVec> Rect::getPosGrid(const rt::Value& options) const {
    const bool flattenZ = Utils::getObjectVal(options, "flattenZ", false).toBoolean();
    const double width = rectWidth(), height = rectHeight();
    std::vector<IsoVec> grid;
    // Sizes come from level data: a rectangle past the level's cell budget
    // (which the load refuses) stands on its own cell only.
    if ((!(width > 1) && !(height > 1)) || posGridCells() > Playfield::maxLevelFootprintCells()) {
        grid.push_back(pos);
    } else {
        const auto w = static_cast<int32_t>(rectSideCells(width)),
                   h = static_cast<int32_t>(rectSideCells(height));
        const double a = rotToDegrees(_rot);
        grid.reserve(static_cast<size_t>(w) * static_cast<size_t>(h));
        IsoVec along, across;
        for (int32_t i = 0; i < w; ++i) {
            // The rectangle's rotation is added to both step directions, 0 and 90 degrees, so the
            // whole grid turns about pos, which is the cell for i = 0 and j = 0. The steps are
            // subtracted because the rectangle extends from its high corner.
            MathUtils::nRadialVec(along, MathUtils::angleSum(0, a), i);
            for (int32_t j = 0; j < h; ++j) {
                MathUtils::nRadialVec(across, MathUtils::angleSum(90, a), j);
                grid.emplace_back(pos.x - along.x - across.x, pos.y - along.y - across.y, pos.z);
            }
        }
    }
    if (flattenZ) {
        for (IsoVec& cell : grid) {
            // Height is folded into the column and row: (5, 4, 2) becomes (3, 2, 0). z must be
            // cleared last, since both subtractions read it.
            cell.x -= cell.z;
            cell.y -= cell.z;
            cell.z = 0;
        }
    }
    return grid;
}

void Rect::setTint(double red, double green, double blue, const rt::Value&) {
    if (type() != vo::RectGameDataVO::ACTION_TINT)
        return;
    auto d = rectGameData();
    d->tintR = red;
    d->tintG = green;
    d->tintB = blue;
}

rt::ObjectPtr Rect::getGameDataFormatArray() const {
    return vo::RectGameDataVO::formatArray();
}

void Rect::draw() {
    if (!m_Model)
        return;
    // The previous outline is taken off first, so repeated calls do not stack clips on the model.
    if (m_LinesClip)
        m_Model->removeChild(m_LinesClip, false);
    m_LinesClip = std::make_shared<gpu2d::display::Sprite>();
    m_Model->addChild(m_LinesClip);
    using R = vo::RectGameDataVO;
    const std::string& action = type();
    uint32_t color = 0xCC8800;
    if (action == R::ACTION_SPROUTDEF)
        color = 0xFFFF00;
    else if (action == R::ACTION_COLLISION)
        color = 0x0044CC;
    else if (action == R::ACTION_EVENT)
        color = 0x00CC00;
    else if (action == R::ACTION_TINT)
        color = 0xCC00CC;
    else if (action == R::ACTION_PVP)
        color = 0xDD0000;
    else if (action == R::ACTION_BOUNDINGBOX)
        color = 0xCCCCCC;
    else if (action == R::ACTION_ARENA_SLOT)
        color = 0xDD5800;
    // A tint rectangle gets two outlines: its stored tint, shifted by 7, and then the action's
    // colour on the true edge.
    if (action == R::ACTION_TINT) {
        const auto* d = data();
        drawLines(static_cast<uint32_t>(Utils::rgbToColor(d->tintR, d->tintG, d->tintB)), 0.5, 1, 7);
    }
    drawLines(color, 0.5, 1, 0);
}

// Needs m_LinesClip, which draw() creates just before. Size is added to both axes after scaling,
// so with pos.x 10, width 3, size 0.5 and scale 1 the edges lie at 10.5 and 7.5, as in
// isPointInside() without options.
void Rect::drawLines(uint32_t color, double size, double scale, int32_t padding) {
    static constexpr std::array<std::array<double, 2>, 5> kFactors = {
        {{-1, 0}, {-1, -1}, {0, -1}, {0, 0}, {-1, 0}}};
    // Direction in which padding moves each projected corner: with 7, +7 in x, +7 in y, -7 in x,
    // then -7 in y. The fifth entry repeats the first, here and in kFactors, so the outline
    // closes.
    static constexpr std::array<std::array<double, 2>, 5> kOffsets = {{{1, 0}, {0, 1}, {-1, 0}, {0, -1}, {1, 0}}};
    const double w = rectWidth(), h = rectHeight();
    std::array<rt::Point, 5> corners;
    for (size_t k = 0; k < corners.size(); ++k) {
        const double cx = size + (pos.x + w * (scale * kFactors[k][0]));
        const double cy = size + (pos.y + h * (scale * kFactors[k][1]));
        corners[k] = rt::Point(Iso::screenX(cx, cy, pos.z), Iso::screenY(cx, cy, pos.z));
    }
    const auto at = [&](size_t k, size_t axis) {
        return rt::num::toInt32((axis == 0 ? corners[k].x : corners[k].y) + padding * kOffsets[k][axis]);
    };
    for (size_t k = 0; k < 4; ++k)
        m_LinesClip->addChild(Geom::drawLine(7, color, 1, at(k, 0), at(k, 1), at(k + 1, 0), at(k + 1, 1)));
}

// ---- path nodes ----

PathNode::PathNode() : GameObj(CLASS_PATHNODE) {
    gameData = std::make_shared<vo::PathGameDataVO>();
}

PathNode::~PathNode() {
    // Paths hold raw pointers, so the node must leave every living path that lists it or a
    // dangling pointer would remain. The other nodes keep their indices here.
    for (const auto& weak : m_Joined) {
        if (const auto path = weak.lock())
            std::erase(path->nodes, this);
    }
}

void PathNode::joined(const std::shared_ptr<Path>& path) {
    for (const auto& weak : m_Joined) {
        if (weak.lock() == path)
            return;
    }
    // Entries of destroyed paths are dropped before adding, so the list does not grow with each
    // path the node has outlived.
    std::erase_if(m_Joined, [](const auto& weak) { return weak.expired(); });
    m_Joined.push_back(path);
}

std::shared_ptr<vo::PathGameDataVO> PathNode::pathGameData() const {
    return std::dynamic_pointer_cast<vo::PathGameDataVO>(gameData);
}

int32_t PathNode::pathID() const {
    const auto d = pathGameData();
    return d ? d->pathID : -1;
}

int32_t PathNode::nodeIndex() const {
    const auto d = pathGameData();
    return d ? d->nodeIndex : -1;
}

void PathNode::setPathID(int32_t value) {
    // Must run before the new id is written, because removeNode() finds the old path through the
    // id still in the record.
    if (m_Path)
        Path::removeNode(*this);
    if (!pathGameData())
        gameData = std::make_shared<vo::PathGameDataVO>();
    pathGameData()->pathID = value;
    m_Path = Path::getPath(value);
    // The current node count is the next free index when indices run from 0 without gaps: a path
    // with nodes 0, 1 and 2 gives 3.
    setNodeIndex(static_cast<int32_t>(m_Path->nodes.size()));
}

void PathNode::setNodeIndex(int32_t value) {
    if (!pathGameData())
        gameData = std::make_shared<vo::PathGameDataVO>();
    pathGameData()->nodeIndex = value;
    Path::insertNode(*this);
}

void PathNode::validatePathData() {
    // Level data may hold another record here; the node then starts from a fresh one.
    if (!pathGameData())
        gameData = std::make_shared<vo::PathGameDataVO>();
    // The remembered values start at -1, so a node whose id and index are both -1 stops here and
    // no path is created for it.
    if (pathID() == m_OldPathID && nodeIndex() == m_OldNodeIndex)
        return;
    m_IndicesAssigned = true;
    if (m_Path) {
        // Leaves the old path before joining the next. Unlike insertNode() and removeNode(), this
        // shifts no other node, so indices read from level data stay as given.
        std::erase(m_Path->nodes, this);
        if (m_Path->nodes.empty())
            Path::unregister(m_Path.get());
    }
    m_Path = Path::getPath(pathID());
    if (std::find(m_Path->nodes.begin(), m_Path->nodes.end(), this) == m_Path->nodes.end())
        m_Path->nodes.push_back(this);
    joined(m_Path);
    m_OldPathID = pathID();
    m_OldNodeIndex = nodeIndex();
}

void PathNode::onAddToPlayfield() {
    // Nodes that never got past the check in validatePathData() are skipped, as insertNode() would
    // otherwise register a path for their id. Removal keeps the node's own index, so adding it
    // back opens the gap again: 0, 1, 2 without the middle node becomes 0, 1, then 0, 1, 2 once
    // more.
    if (m_IndicesAssigned)
        Path::insertNode(*this);
}

void PathNode::onRemoveFromPlayfield() {
    if (m_IndicesAssigned)
        Path::removeNode(*this);
}

rt::ObjectPtr PathNode::getGameDataFormatArray() const {
    return vo::PathGameDataVO::formatArray();
}

// ---- paths ----

Path::Registry& Path::registry() {
    static Registry s_PathRegistry;
    return s_PathRegistry;
}

std::shared_ptr<Path> Path::create(int32_t id) {
    // No check for an id already in use; getPath() searches first and returns the earliest match.
    auto path = std::make_shared<Path>();
    path->id = id;
    registry().paths.push_back(path);
    return path;
}

std::string Path::name() const {
    const PathNode* first = getNode(0);
    if (!first || !first->name.isString())
        return "";
    return first->name.asString();
}

PathNode* Path::getNode(int32_t index) const {
    // Searches by stored index, because validation can move a node to the end of the list and list
    // order need not follow the indices.
    for (PathNode* node : nodes) {
        if (node->nodeIndex() == index)
            return node;
    }
    return nullptr;
}

int32_t Path::lastNodeIndex() const {
    // An empty path gives -1, for which lastNode() then finds no node and returns null.
    int32_t last = -1;
    for (const PathNode* node : nodes)
        last = std::max(last, node->nodeIndex());
    return last;
}

std::vector<std::string> Path::getAllNames() {
    std::vector<std::string> names;
    for (const auto& path : registry().paths) {
        std::string n = path->name();
        if (!n.empty())
            names.push_back(std::move(n));
    }
    return names;
}

std::shared_ptr<Path> Path::getTag(const rt::Value& key) {
    if (Utils::isNumeric(key))
        return getPath(key.toInt32());
    return getPathByName(key.toString());
}

void Path::removeAllPaths() {
    // The counter lets holders of a path notice that the registry was emptied. Nodes still own
    // their old Path objects through m_Path, while the next getPath() for the same id builds a
    // different one.
    ++s_RemoveCount;
    registry().editPathID = 0;
    registry().paths.clear();
}

std::shared_ptr<Path> Path::getPath(int32_t id) {
    for (const auto& path : registry().paths) {
        if (path->id == id)
            return path;
    }
    return create(id);
}

std::shared_ptr<Path> Path::getPathByName(std::string_view wanted) {
    for (const auto& path : registry().paths) {
        if (!path->nodes.empty() && path->nodes[0]->name.isString() && path->nodes[0]->name.asString() == wanted)
            return path;
    }
    return nullptr;
}

void Path::unregister(const Path* path) {
    auto& paths = registry().paths;
    // Matches the object and not its id, so an outdated path cannot remove a newer one with the
    // same id.
    auto found = std::find_if(paths.begin(), paths.end(), [&](const auto& p) { return p.get() == path; });
    if (found != paths.end())
        paths.erase(found);
}

void Path::insertNode(PathNode& node) {
    const std::shared_ptr<Path> path = getPath(node.pathID());
    // A node already listed is left alone, with no shifting, so repeated calls do not duplicate
    // it.
    if (std::find(path->nodes.begin(), path->nodes.end(), &node) != path->nodes.end())
        return;
    const int32_t idx = node.nodeIndex();
    const bool taken = std::any_of(path->nodes.begin(), path->nodes.end(),
                                   [idx](const PathNode* other) { return other->nodeIndex() == idx; });
    // Making room moves every other node at or above the index up by one
    // (done in one pass over the nodes, not over the range of indices,
    // which level data could make huge).
    if (taken) {
        for (PathNode* other : path->nodes) {
            const int32_t index = other->nodeIndex();
            // Inserting at 1 into 0, 1, 2 turns the old 1 and 2 into 2 and 3. The upper limit is
            // left as it is, since adding one would overflow.
            if (other != &node && index >= idx && index < std::numeric_limits<int32_t>::max())
                other->pathGameData()->nodeIndex = index + 1;
        }
    }
    path->nodes.push_back(&node);
    node.joined(path);
    // igRender() runs validatePathData(), which may edit this same node list, so it is called only
    // after the loops have ended.
    if (PlayfieldServices::get().levelEditor()) {
        if (PathNode* next = path->getNode(idx + 1))
            next->igRender(1);
        else
            node.igRender(1);
    }
}

void Path::removeNode(PathNode& node) {
    // Holding the shared pointer keeps the path alive through unregister(). If the id was not
    // registered, getPath() creates an empty path that is dropped again below.
    const std::shared_ptr<Path> path = getPath(node.pathID());
    const int32_t idx = node.nodeIndex();
    std::erase(path->nodes, &node);
    // Closing the gap moves every node above it down by one (one pass over
    // the nodes, not over the range of indices).
    for (PathNode* other : path->nodes) {
        const int32_t index = other->nodeIndex();
        // Removing 1 from 0, 1, 2, 3 leaves 0, 1, 2. A second node with the same index as the
        // removed one also moves down.
        if (index >= idx && index > std::numeric_limits<int32_t>::min())
            other->pathGameData()->nodeIndex = index - 1;
    }
    if (path->nodes.empty())
        unregister(path.get());
    if (PlayfieldServices::get().levelEditor()) {
        if (PathNode* previous = path->getNode(idx - 1))
            previous->igRender(1);
    }
}

// Ids 2 and 5 give 6. Nothing is registered here, so a second call returns the same id until a
// path with it exists.
int32_t Path::getNewEditPathID() {
    int32_t next = 0;
    for (const auto& path : registry().paths)
        next = std::max(next, path->id + 1);
    registry().editPathID = next;
    return next;
}

} // namespace engine
