/*
 * Moves and scales the playfield so that it acts as a camera: shifting the view means setting the
 * playfield's own x and y, and a stage point is the Iso projection of a position plus that offset.
 * Pans and eased zooms run as two reusable tweens in the shared juggler, flagged by m_AutoPanning
 * and m_AutoZooming, while direct zooms go through changeZoomLevel. makeCameraTweens must run
 * before the first pan or eased zoom. A hitched object blocks new pans and the pull back to the
 * bounds, which setCameraBounds has to fill before reboundCamera has any effect.
 */
#include "engine/display/Gpu2DUtils.h"
#include "engine/iso/Iso.h"
#include "engine/playfield/Playfield.h"
#include "engine/playfield/PlayfieldObjects.h"
#include "engine/playfield/PlayfieldServices.h"
#include "engine/playfield/vo/LevelGameDataVO.h"
#include "engine/tiles/Tile.h"
#include "engine/tiles/TileTag.h"
#include "engine/util/MathUtils.h"
#include "gpu2d/animation/Juggler.h"
#include "gpu2d/animation/Tween.h"
#include "gpu2d/core/Gpu2D.h"
#include "rt/app/Log.h"
#include "rt/lang/Num.h"
#include "rt/lang/Object.h"

#include <cmath>
#include <limits>

namespace engine {

namespace {

constexpr std::string_view kPlayfieldCameraLog = "Playfield";

// What the camera's tweens animate: the playfield's position and zoom, by
// name. It does not own the playfield, so the tweens make no cycle with it.
class PlayfieldCameraTarget : public rt::Object {
public:
    explicit PlayfieldCameraTarget(Playfield* playfield) : m_Playfield(playfield) {}
    rt::Value get(std::string_view name) const override {
        if (name == "x")
            return m_Playfield->x();
        if (name == "y")
            return m_Playfield->y();
        if (name == "zoomFactor")
            return m_Playfield->zoomFactor();
        return rt::Object::get(name);
    }
    // The names must match the ones the tweens are given: moveTo in autoPan drives x and y, and
    // autoZoom animates "zoomFactor". Other names fall through to the base object.
    void set(std::string_view name, rt::Value value) override {
        if (name == "x")
            m_Playfield->setX(value.toNumber());
        else if (name == "y")
            m_Playfield->setY(value.toNumber());
        else if (name == "zoomFactor")
            m_Playfield->setZoomFactor(value.toNumber());
        else
            rt::Object::set(name, std::move(value));
    }

private:
    // Not owned, so the playfield has to outlive any run of the tweens that hold this target.
    Playfield* m_Playfield;
};

// Null while there is no Gpu2D instance, so callers test the result before adding or removing a
// tween.
gpu2d::animation::Juggler* playfieldCameraJuggler() {
    return Gpu2DUtils::gpu2d ? &Gpu2DUtils::gpu2d->juggler() : nullptr;
}

rt::Point playfieldCameraScreenCentre() {
    PlayfieldServices& services = PlayfieldServices::get();
    return rt::Point(services.stageWidth() * 0.5, services.stageHeight() * 0.5);
}

// The stage outline of a rectangle grown by expand on every side.
std::vector<rt::Point> playfieldCameraOutline(const Playfield& playfield, Rect& rect, double expand) {
    const auto data = rect.rectGameData();
    const double e = expand;
    // A Rect's pos is its high corner and the area extends towards lower coordinates. With pos.x
    // 7, width 5 and expand 0.5, the x edges are 7.5 and 2.5, which is the full width of 5.
    const IsoVec corners[4] = {IsoVec(rect.pos.x + e, rect.pos.y + e),
                               IsoVec(rect.pos.x - data->width + 1 - e, rect.pos.y + e),
                               IsoVec(rect.pos.x - data->width + 1 - e, rect.pos.y - data->height + 1 - e),
                               IsoVec(rect.pos.x + e, rect.pos.y - data->height + 1 - e)};
    std::vector<rt::Point> points;
    for (const IsoVec& corner : corners)
        points.push_back(playfield.localToGlobal(rt::Point(Iso::getX(corner), Iso::getY(corner))));
    return points;
}

} // namespace

// Both tweens share one target. The times and transitions given here are placeholders, because
// autoPan and autoZoom reset the tween with their own values before each run.
void Playfield::makeCameraTweens() {
    auto target = std::make_shared<PlayfieldCameraTarget>(this);
    m_ZoomTween = std::make_shared<gpu2d::animation::Tween>(target, kZoomTweenTime, "easeIn");
    m_PanTween = std::make_shared<gpu2d::animation::Tween>(target, 0.5, "easeIn");
}

// ---- conversions -------------------------------------------------------------------------------

double Playfield::screenX(const IsoVec& pos) const {
    return Iso::getX(pos) + x();
}

double Playfield::screenY(const IsoVec& pos) const {
    return Iso::getY(pos) + y();
}

// Takes a stage point; subtracting the playfield's position first makes it local, which is what
// Iso works in. The difference is cut to an integer here, whereas getIsoFromScreenCoords keeps the
// fraction.
std::shared_ptr<IsoVec> Playfield::screenToIso(int32_t sx, int32_t sy, bool flag) const {
    return Iso::screenToIso(rt::num::toInt32(sx - x()), rt::num::toInt32(sy - y()), flag);
}

std::shared_ptr<IsoVec> Playfield::getIsoFromScreenCoords(double sx, double sy) const {
    return Iso::screenToIso(sx - x(), sy - y(), false);
}

rt::Point Playfield::getScreenCoordsFromIso(const IsoVec& pos) const {
    rt::Point p = Iso::getScreenCoords(pos);
    return rt::Point(p.x + x(), p.y + y());
}

rt::Point Playfield::getScreenCoords(int32_t lx, int32_t ly) const {
    return rt::Point(lx + x(), ly + y());
}

void Playfield::setViewOfs(int32_t vx, int32_t vy) {
    viewOfs.setTo(vx, vy);
    setX(viewOfs.x);
    setY(viewOfs.y);
}

void Playfield::adjustViewOfs(int32_t dx, int32_t dy) {
    // A zero shift returns early, so a fractional position such as 10.5 is not put through toInt32
    // when nothing has to move.
    if (dx != 0 || dy != 0)
        setViewOfs(rt::num::toInt32(dx + x()), rt::num::toInt32(dy + y()));
}

double Playfield::clampCol(double c) {
    return MathUtils::clamp(c, 0, numCols);
}

double Playfield::clampRow(double r) {
    return MathUtils::clamp(r, 0, numRows);
}

// The upper limit stays just under the grid size so that the position still falls in the last
// cell: with 50 columns, x 50 becomes 49.999, which is column 49. clampCol and clampRow do allow
// the size itself.
void Playfield::clampPos(IsoVec& pos) {
    pos.x = MathUtils::clamp(pos.x, 0, numCols - 0.001);
    pos.y = MathUtils::clamp(pos.y, 0, numRows - 0.001);
}

// ---- pans --------------------------------------------------------------------------------------

void Playfield::panToScreenPos(int32_t lx, int32_t ly, double time) {
    // lx and ly are playfield-local, before the playfield's offset is added. The pan's goal is the
    // offset that brings the point to mid-stage: with a stage width of 800 and lx 1000, x goes to
    // -600, and 1000 - 600 = 400.
    PlayfieldServices& services = PlayfieldServices::get();
    autoPan(services.stageWidth() / 2 - lx, services.stageHeight() / 2 - ly, time, "easeOut");
}

// Also stores the position as the player's planet position, which scrollScreen and panToPlayerPos
// later read as their focus.
void Playfield::panToIsoPos(const IsoVec& pos, double time) {
    PlayfieldServices::get().setPlayerPlanetPos(pos.x, pos.y, pos.z);
    const rt::Point p = Iso::getScreenCoords(pos);
    panToScreenPos(rt::num::toInt32(p.x), rt::num::toInt32(p.y), time);
}

void Playfield::panToGameObjCenter(const GameObj& obj, double time) {
    PlayfieldServices::get().setPlayerPlanetPos(obj.pos.x, obj.pos.y, obj.pos.z);
    rt::Point p = Iso::getScreenCoords(obj.pos);
    // For a tile with a model, the aim moves up by half the model's height, from the tile's base
    // position to its middle. A NaN height is skipped because it would turn p.y into NaN.
    if (const auto* tile = dynamic_cast<const Tile*>(&obj); tile && tile->model()) {
        const double height = tile->model()->height();
        if (!std::isnan(height))
            p.y -= height / 2;
    }
    panToScreenPos(rt::num::toInt32(p.x), rt::num::toInt32(p.y), time);
}

// When a building or decor tile is found, the pan and the stored player position use that tile's
// own position rather than pos.
void Playfield::panToTileAt(const IsoVec& pos, double time) {
    if (TilePtr tile = getTileAt(pos, TileTag::ITEM_TYPE_BUILDING_OR_DECOR, rt::Value()))
        panToGameObjCenter(*tile, time);
    else
        panToIsoPos(pos, time);
}

void Playfield::panToPlayerPos(double time) {
    const std::shared_ptr<IsoVec> focus = PlayfieldServices::get().playerPlanetPos();
    // Without a player the focus is the origin.
    panToTileAt(focus ? IsoVec(*focus) : IsoVec(), time);
}

void Playfield::autoPan(double tx, double ty, double time, std::string_view transition) {
    if (cameraHitchObject)
        return;
    // One tween object serves every pan, so a running one is taken out of the juggler before it is
    // reset for the new goal.
    if (m_AutoPanning)
        cancelAutoPan();
    m_AutoPanning = true;
    m_PanTween->reset(m_PanTween->target(), time, transition);
    m_PanTween->setOnComplete([this] { onPanComplete(*this); });
    m_PanTween->moveTo(tx, ty);
    if (auto* juggler = playfieldCameraJuggler())
        juggler->add(m_PanTween);
}

// Stops the pan where it is: the playfield keeps the position it has reached.
void Playfield::cancelAutoPan() {
    if (!m_AutoPanning)
        return;
    if (auto* juggler = playfieldCameraJuggler())
        juggler->remove(m_PanTween.get());
    m_AutoPanning = false;
}

// Positive values move the playfield left and up, so the view travels right and down over it.
void Playfield::shiftPlayfield(double dx, double dy) {
    setX(x() - dx);
    setY(y() - dy);
}

void Playfield::scrollScreen() {
    if (keepPlayerCentered) {
        centerOnPlayerPos();
        return;
    }
    PlayfieldServices& services = PlayfieldServices::get();
    const std::shared_ptr<IsoVec> focus = services.playerPlanetPos();
    // Scrolls only as far as needed to bring the focus back into a rectangle around the middle of
    // the initial stage. With width 800 and noScrollRectWidth 200, x may range from 300 to 500; a
    // focus at 550 clamps to 500 and the playfield shifts by -50. Inside the rectangle the shift
    // is zero.
    const rt::Point p = getScreenCoordsFromIso(focus ? *focus : IsoVec());
    const double w = services.initStageWidth();
    const double h = services.initStageHeight();
    const double cx = MathUtils::clamp(p.x, w / 2 - noScrollRectWidth / 2.0, w / 2 + noScrollRectWidth / 2.0);
    // The extra 45 applies to the upper edge alone, so the rectangle is shorter at the top than
    // noScrollRectHeight suggests.
    const double cy =
        MathUtils::clamp(p.y, h / 2 - noScrollRectHeight / 2.0 + 45, h / 2 + noScrollRectHeight / 2.0);
    adjustViewOfs(rt::num::toInt32(cx - p.x), rt::num::toInt32(cy - p.y));
}

// ---- hitch and bounds --------------------------------------------------------------------------

void Playfield::hitchCamera(const GameObjPtr& obj) {
    // The first hitch wins; another object is ignored until unhitchCamera is called. obj must not
    // be null, as its name is read for the log.
    if (cameraHitchObject)
        return;
    rt::Log::info(kPlayfieldCameraLog, "Playfield: hitched to " + obj->name.toString());
    cameraHitchObject = obj;
}

void Playfield::unhitchCamera() {
    if (!cameraHitchObject)
        return;
    // Cleared before the rebound, since reboundCamera returns at once while an object is hitched.
    cameraHitchObject = nullptr;
    reboundCamera();
}

// A "bounding box" rectangle placed in the current region takes precedence, and the first one
// found is used. Otherwise the bounds are worked out from the region's foreground and background
// tiles.
void Playfield::setCameraBounds() {
    rt::Value query = rt::Object::create();
    query.asObject()->set("action", "bounding box");
    query.asObject()->set("region", curRegion);
    const auto rects = getAllRects(query);
    if (!rects.empty()) {
        m_CameraBounds = rects.front();
        return;
    }
    // The high edges start below every tile, so tiles lying wholly at or
    // below 0 still count.
    constexpr double inf = std::numeric_limits<double>::infinity();
    double hiX = -inf, hiY = -inf, loX = inf, loY = inf;
    double hiXZ = 0, hiYZ = 0, loXZ = 0, loYZ = 0;
    bool any = false;
    for (int32_t layer : {LAYER_FOREGROUND, LAYER_BACKGROUND}) {
        for (const TilePtr& tile : *layerTiles[static_cast<size_t>(layer)]) {
            if (tile->region != curRegion)
                continue;
            any = true;
            const double pz = tile->pos.z;
            // One axis: its high and low edges with the heights they were taken at.
            const auto widen = [pz](double p, double size, double& hi, double& hiZ, double& lo, double& loZ) {
                // An edge is compared together with its height, and the first tile always wins
                // against the infinite start values. For p 5, size 2 and height -1, the high edge
                // is stored as 7 but competes as 6, the same 6 that the rectangle's corner gets
                // from adding the stored height.
                if (hi + std::min(0.0, hiZ) < p + size + std::min(0.0, pz)) {
                    hi = p + size;
                    hiZ = pz;
                }
                if (lo - std::max(0.0, loZ) > p - std::max(0.0, pz) - size) {
                    lo = p - size;
                    loZ = pz;
                }
            };
            widen(tile->pos.x, tile->xTiles(), hiX, hiXZ, loX, loXZ);
            widen(tile->pos.y, tile->yTiles(), hiY, hiYZ, loY, loYZ);
        }
    }
    if (!any) {
        // Without tiles in the region there are no bounds, and reboundCamera then leaves the view
        // alone.
        m_CameraBounds = nullptr;
        return;
    }
    auto rect = std::dynamic_pointer_cast<Rect>(
        createGameplayObject(GameObj::CLASS_RECT, -1, IsoVec(hiX + hiXZ, hiY + hiYZ, 0), 0, rt::Value()));
    if (!rect)
        return;
    auto data = rect->rectGameData();
    data->action = "bounding box";
    // The 1 matches the way a Rect spans from pos down to pos - width + 1. A single tile at x 5
    // with size 2 and height 0 gives edges 7 and 3, so width 5, and 7 - 5 + 1 = 3.
    data->width = std::abs(hiX + hiXZ - (loX - loXZ)) + 1;
    data->height = std::abs(hiY + hiYZ - (loY - loYZ)) + 1;
    m_CameraBounds = rect;
}

void Playfield::reboundCamera() {
    if (!m_CameraBounds || cameraHitchObject)
        return;
    PlayfieldServices& services = PlayfieldServices::get();
    const std::shared_ptr<IsoVec> c = getIsoFromScreenCoords(services.stageWidth() * 0.5, services.stageHeight() * 0.5);
    rt::Value inward = rt::Object::create();
    inward.asObject()->set("x2Ofs", 1);
    inward.asObject()->set("y2Ofs", 1);
    if (m_CameraBounds->isPointInside(*c, inward))
        return;
    const std::vector<rt::Point> outline = playfieldCameraOutline(*this, *m_CameraBounds, 0.5);
    const rt::Point centre = playfieldCameraScreenCentre();
    // When the screen centre lies outside, the line from the middle of the bounds to it crosses
    // the outline, and that crossing becomes the new centre. If no crossing is found the view
    // stays put.
    const auto crossings =
        MathUtils::linePolyIntersectionPoints(MathUtils::centerOfPolygon(outline), centre, outline);
    if (crossings.empty())
        return;
    // Shifts the playfield so that the crossing lands on the screen centre: with the centre at x
    // 400 and the crossing at 450, x drops by 50.
    setX(x() + centre.x - crossings.front().x);
    setY(y() + centre.y - crossings.front().y);
}

void Playfield::onResize() {
    // A hitched object is put back at the middle of the resized stage. Its projected point does
    // not include the playfield's offset, so the new position follows without reading the old one.
    if (cameraHitchObject) {
        PlayfieldServices& services = PlayfieldServices::get();
        const rt::Point p = Iso::getScreenCoords(cameraHitchObject->pos);
        setX(services.stageWidth() * 0.5 - p.x);
        setY(services.stageHeight() * 0.5 - p.y);
    }
    updateDisplayList();
}

// ---- zoom --------------------------------------------------------------------------------------

void Playfield::changeZoomLevel(double z, const rt::Point* anchor) {
    z = MathUtils::minf(MathUtils::maxf(z, kZoomMin), kZoomMax);
    // At a zoom limit, or with an unchanged zoom, nothing is redrawn and no event is sent.
    if (z == m_ZoomFactor)
        return;
    PlayfieldServices& services = PlayfieldServices::get();
    const rt::Point at = anchor ? *anchor : rt::Point(services.initStageWidth() * 0.5, services.initStageHeight() * 0.5);
    // The position under the anchor must be read before Iso::setScale, while the old scale still
    // matches what is on the stage. Projecting it again at the new scale gives the offset that
    // keeps it under the anchor.
    const std::shared_ptr<IsoVec> w = screenToIso(rt::num::toInt32(at.x), rt::num::toInt32(at.y), false);
    const double old = m_ZoomFactor;
    m_ZoomFactor = z;
    Iso::setScale(z * services.playfieldScale());
    const rt::Point p = Iso::getScreenCoords(*w);
    const rt::Point n(at.x - p.x, at.y - p.y);
    // While an eased pan runs, the pan owns the position.
    if (!m_AutoPanning && (n.x != x() || n.y != y())) {
        setX(n.x);
        setY(n.y);
        services.updateBackgroundScrolling();
    }
    igRender(rt::Value());
    updateBackgroundBitmapTiles();
    // Comes after the new scale and position are set, as it depends on both and may move the
    // playfield again.
    reboundCamera();
    services.dispatchZoomEvent(z > old ? "EVENT_ZOOM_IN" : "EVENT_ZOOM_OUT");
}

// The steps are factors and do not cancel out: from 1.0, zooming in and then out gives 1.1 and
// then 0.99.
void Playfield::zoomIn() {
    if (zoomable)
        changeZoomLevel(m_ZoomFactor * 1.1, nullptr);
}

void Playfield::zoomOut() {
    if (zoomable)
        changeZoomLevel(m_ZoomFactor * 0.9, nullptr);
}

void Playfield::zoomWheel(double delta) {
    const int32_t mode = PlayfieldServices::get().gameMode();
    if (mode != kGameModePlay && mode != kGameModeEditing)
        return;
    // Only the sign of delta counts, so a large wheel movement zooms by the same single step as a
    // small one.
    if (delta < 0)
        zoomOut();
    else if (delta > 0)
        zoomIn();
}

void Playfield::multiplyZoom(double factor, const rt::Point* anchor) {
    // The pan has to be cancelled first, because changeZoomLevel does not move the playfield to
    // hold the anchor while m_AutoPanning is set. This path does not test zoomable.
    cancelAutoPan();
    cancelAutoZoom();
    changeZoomLevel(m_ZoomFactor * factor, anchor);
}

void Playfield::cycleZoom(int32_t dir) {
    cancelAutoPan();
    cancelAutoZoom();
    size_t closest = 0;
    for (size_t i = 1; i < m_ZoomCycle.size(); ++i) {
        // The strict comparison lets the earlier entry win when two levels are equally near.
        if (std::abs(m_ZoomCycle[i] - m_ZoomFactor) < std::abs(m_ZoomCycle[closest] - m_ZoomFactor))
            closest = i;
    }
    // A dir of 0 counts as a step down the list.
    const int32_t step = dir < 1 ? -1 : 1;
    const int32_t next = MathUtils::maxi(
        MathUtils::mini(static_cast<int32_t>(closest) + step, static_cast<int32_t>(m_ZoomCycle.size()) - 1), 0);
    // The index is clamped to the list, so a step past either end does nothing: with 4 levels and
    // closest 3, stepping up gives min(4, 3) = 3, and no tween starts.
    if (next != static_cast<int32_t>(closest))
        autoZoom(m_ZoomCycle[static_cast<size_t>(next)], kZoomTweenTime);
}

void Playfield::autoZoom(double target, double time) {
    // As with pans, one tween is reused, so a running zoom leaves the juggler before the reset.
    // The new zoom then starts from the factor reached so far.
    if (m_AutoZooming)
        cancelAutoZoom();
    m_ZoomTween->reset(m_ZoomTween->target(), time, "easeOut");
    m_ZoomTween->setOnComplete([this] { onAutoZoomComplete(*this); });
    m_ZoomTween->animate("zoomFactor", target);
    if (auto* juggler = playfieldCameraJuggler())
        juggler->add(m_ZoomTween);
    m_AutoZooming = true;
}

void Playfield::cancelAutoZoom() {
    if (!m_AutoZooming)
        return;
    if (auto* juggler = playfieldCameraJuggler())
        juggler->remove(m_ZoomTween.get());
    m_AutoZooming = false;
}

} // namespace engine
