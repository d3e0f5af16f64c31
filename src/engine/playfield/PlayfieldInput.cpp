/*
 * Turns pointer events into view panning, placement moves, tile selection and taps, and finds the
 * objects under a screen point. registerInput() hooks up either the game handler or the level
 * editor's. Both read the gesture so far from the services' input state and keep their own
 * progress between events in members such as draggable, placementDrag and isScrolling. In the game
 * handler a press or long press decides what the following moves drag, and the release ends it.
 * The drag-object methods carry copies of tiles along with the pointer, while the hit tests narrow
 * down candidates before testing the pixels of a model.
 */
#include "engine/playfield/PlayfieldInput.h"
#include "engine/display/Gpu2DUtils.h"
#include "engine/iso/Iso.h"
#include "engine/playfield/Playfield.h"
#include "engine/playfield/PlayfieldObjects.h"
#include "engine/playfield/PlayfieldServices.h"
#include "engine/playfield/vo/LevelGameDataVO.h"
#include "engine/tiles/Tile.h"
#include "engine/tiles/TileTag.h"
#include "engine/util/Utils.h"
#include "gpu2d/display/DisplayObjectContainer.h"
#include "gpu2d/display/Sprite.h"
#include "gpu2d/events/Event.h"
#include "rt/geom/Rectangle.h"
#include "rt/lang/BlockPool.h"
#include "rt/lang/Error.h"
#include "rt/lang/Num.h"
#include "rt/lang/Object.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace engine {

namespace {

// The root of a display object's tree (the stage when it is on one).
const gpu2d::display::DisplayObject* inputRoot(const gpu2d::display::DisplayObject& object) {
    const gpu2d::display::DisplayObject* at = &object;
    while (at->parent())
        at = at->parent();
    return at;
}

// The box is taken in the root's coordinates, so it compares directly with a stage point. An
// object that is null or has no parent contains nothing, which lets callers pass placementGui and
// placementModel unchecked.
bool inputStageBoundsContain(const gpu2d::display::DisplayObject* object, double x, double y) {
    if (!object || !object->parent())
        return false;
    const rt::Rectangle b = object->getBounds(inputRoot(*object));
    return b.contains(x, y);
}

// The pixel test of an object's main model at a stage point.
bool inputPixelHit(const GameObj& obj, int32_t sx, int32_t sy) {
    const auto& main = obj.getMainModel();
    if (!main)
        return false;
    // The point must be in the model's own space for the pixel test. The cast is needed because
    // hitTest() is not const.
    const rt::Point local = main->globalToLocal(rt::Point(sx, sy));
    return const_cast<gpu2d::display::DisplayObject&>(*main).hitTest(local, true) != nullptr;
}

// A tile is hit only where the point lies no more than half a cell in front of it.
bool inputTileHit(const Playfield& playfield, const Tile& tile, int32_t sx, int32_t sy) {
    const std::shared_ptr<IsoVec> w = playfield.screenToIso(sx, sy, false);
    // For a tile at x 4, a point at x 4.5 still counts and one at 4.6 does not. Only an upper
    // limit applies, so points behind the tile are left to the pixel test, which a tall model can
    // still pass.
    if (w->x > tile.pos.x + 0.5 || w->y > tile.pos.y + 0.5)
        return false;
    return inputPixelHit(tile, sx, sy);
}

bool inputObjHit(const Playfield& playfield, const GameObj& obj, int32_t sx, int32_t sy) {
    if (const auto* tile = dynamic_cast<const Tile*>(&obj))
        return inputTileHit(playfield, *tile, sx, sy);
    return inputPixelHit(obj, sx, sy);
}

bool inputOnDisplayList(const GameObj& obj) {
    return obj.model() && obj.model()->parent();
}

int32_t inputIntOption(const rt::Value& options, std::string_view key, int32_t fallback) {
    return rt::num::toInt32(Utils::getObjectVal(options, key, fallback).toNumber());
}

} // namespace

void Playfield::registerInput() {
    // Registers once per playfield; later calls do nothing. The playfield must already be owned by
    // a shared_ptr, because shared_from_this() cannot work in a constructor.
    if (m_InputRegistered)
        return;
    m_InputRegistered = true;
    // The handler holds only a weak pointer, so being registered does not keep the playfield
    // alive. Once the playfield is gone the handler answers STATUS_OK and does nothing.
    std::weak_ptr<Playfield> weak = std::static_pointer_cast<Playfield>(shared_from_this());
    // The editor flag is copied here, so changing levelEditor after registration does not switch
    // handlers.
    const bool editor = levelEditor;
    PlayfieldServices::get().registerInputHandler(
        [weak, editor](const PlayfieldInputEvent& e) {
            auto self = weak.lock();
            if (!self)
                return PlayfieldInputManager::STATUS_OK;
            return editor ? self->levelEditorInputHandler(e) : self->inputHandler(e);
        },
        "Playfield.inputHandler", 0);
}

void Playfield::clearPlayfieldInterations() {
    cancelTileSelect();
    cancelPlacement();
}

void Playfield::terminatePendingSelection() {
    // Unlike clearPlayfieldInterations(), this completes the selection with no tile instead of
    // cancelling it.
    cancelPlacement();
    completeTileSelect(nullptr);
    PlayfieldServices::get().hideCancelPlacementButton();
}

// ---- the handler -------------------------------------------------------------------------------

int32_t Playfield::inputHandler(const PlayfieldInputEvent& e) {
    PlayfieldServices& services = PlayfieldServices::get();
    const PlayfieldInputState& in = services.inputState();
    // Presses and taps count only in the play and editing modes, and only on the playfield or on
    // the drag zone. Moves, releases and long presses skip this check, so a gesture begun here can
    // continue and end wherever the pointer goes.
    const auto modeAndTarget = [&] {
        const int32_t mode = services.gameMode();
        if (mode != kGameModePlay && mode != kGameModeEditing)
            return false;
        const auto zone = services.dragZone();
        return in.playfieldClicked || (zone && in.mouseTarget == zone.get());
    };
    if (e.type == "long press") {
        // The view drag ends; whatever the long press starts follows the pointer.
        draggable = false;
        const GameObjPtr target = in.playfieldTarget;
        // A movable tile is picked up only when no selection or placement is running. Setting
        // placementDrag makes the moves that follow shift the placement without a second press.
        if (target && !isTileSelectInProgress() && !isPlacementInProgress()) {
            auto tile = std::dynamic_pointer_cast<Tile>(target);
            if (tile && tile->isMovable()) {
                startMoveTile(tile, kPlacementEndOnClick);
                placementDrag = true;
            }
        }
        return PlayfieldInputManager::STATUS_OK;
    }
    if (e.type == "mouseDown") {
        if (!modeAndTarget())
            return PlayfieldInputManager::STATUS_OK;
        cancelAutoPan();
        if (isPlacementInProgress()) {
            const bool onControls = inputStageBoundsContain(placementGui.get(), e.stageX, e.stageY) ||
                                    inputStageBoundsContain(placementModel.get(), e.stageX, e.stageY);
            // Only a mobile placement can be grabbed, by its interface or its model. Any other
            // press falls through and may drag the view, even while a placement is open.
            if (onControls && placementIsMobile) {
                placementDrag = true;
                return PlayfieldInputManager::STATUS_OK;
            }
        }
        draggable = in.dragging;
        return PlayfieldInputManager::STATUS_OK;
    }
    if (e.type == "mouseMove") {
        if (!in.dragging)
            return PlayfieldInputManager::STATUS_OK;
        // A grabbed placement takes the move before the view can. The deltas add up in
        // placementScreenPosition, which must be current before updatePlacement() runs.
        if (placementDrag) {
            placementScreenPosition.setTo(placementScreenPosition.x + in.dragLastDelta.x,
                                          placementScreenPosition.y + in.dragLastDelta.y);
            updatePlacement();
            return PlayfieldInputManager::STATUS_OK;
        }
        // The view stays still while tiles from setDragObjects() are being carried.
        if (!m_DragObjects.empty() || !draggable)
            return PlayfieldInputManager::STATUS_OK;
        setX(x() + in.dragLastDelta.x);
        setY(y() + in.dragLastDelta.y);
        reboundCamera();
        // The release handler compares against this time to tell a flick from a drag that had come
        // to rest.
        lastUserDragTimeInSecs = services.getTimeInSecs();
        return PlayfieldInputManager::STATUS_OK;
    }
    if (e.type == "mouseUp") {
        // A release within 0.1 seconds of the last view move is a flick: the view glides on by
        // three times the last step, so a step of 20 pixels aims 60 pixels further. The test has
        // to come before draggable is cleared below.
        if (draggable && !placementDrag && services.getTimeInSecs() - lastUserDragTimeInSecs < 0.1)
            autoPan(x() + 3 * in.dragLastDelta.x, y() + 3 * in.dragLastDelta.y, 1.0, "easeOut");
        draggable = false;
        if (isPlacementInProgress()) {
            placementDrag = false;
            return placementEndOn == kPlacementEndOnClick ? PlayfieldInputManager::STOP_PROPAGATION
                                                          : PlayfieldInputManager::STATUS_OK;
        }
        return PlayfieldInputManager::STATUS_OK;
    }
    if (e.type != "click" || !modeAndTarget())
        return PlayfieldInputManager::STATUS_OK;

    // A tap.
    if (isTileSelectInProgress()) {
        // A running selection swallows the tap whatever it lands on, and only a tile listed in
        // tileSelectOptions is attempted.
        auto tile = std::dynamic_pointer_cast<Tile>(in.playfieldTarget);
        if (tile && std::find(tileSelectOptions.begin(), tileSelectOptions.end(), tile) != tileSelectOptions.end())
            attemptTileSelect(tile);
        return PlayfieldInputManager::STATUS_OK;
    }
    if (isPlacementInProgress()) {
        placementDrag = false;
        const bool onGui = inputStageBoundsContain(placementGui.get(), e.stageX, e.stageY);
        // Called only when onGui is true, which already implies that placementGui is not null. A
        // missing button throws instead of passing for a tap that hit nothing.
        const auto child = [this](std::string_view name) {
            auto found = placementGui->getChildByName(name);
            if (!found)
                throw rt::Error("Playfield: the placement interface has no " + std::string(name));
            return found;
        };
        const auto visibleHit = [&](const std::shared_ptr<gpu2d::display::DisplayObject>& button) {
            return button->visible() && inputStageBoundsContain(button.get(), e.stageX, e.stageY);
        };
        if (placementEndOn == kPlacementEndOnClick) {
            if (onGui && placementIsTile && visibleHit(child("placementGui.move"))) {
                services.moveTargetTile();
                return PlayfieldInputManager::STATUS_OK;
            }
            // The hit is measured while the placement is still running, since completePlacement()
            // follows. Both outcomes complete the placement, but a tap on the model stops here
            // while a tap beside it goes on to handleTileClicks().
            bool hit = false;
            if (placementModel && inputStageBoundsContain(placementModel.get(), e.stageX, e.stageY)) {
                const rt::Point local = placementModel->globalToLocal(rt::Point(e.stageX, e.stageY));
                hit = placementModel->hitTest(local, false) != nullptr;
            }
            if (placementIsTile)
                services.clearTargetTile();
            completePlacement();
            if (hit)
                return PlayfieldInputManager::STATUS_OK;
        } else if (placementEndOn == kPlacementEndOnButtons) {
            // Taps outside the interface are swallowed too, so the tiles below do not react while
            // the buttons wait for an answer. A tap on ok while the position is invalid completes
            // nothing and goes on to the cancel test.
            if (onGui) {
                if (visibleHit(child("placementGui.ok")) && isPlacementValid())
                    completePlacement();
                else if (visibleHit(child("placementGui.cancel")))
                    cancelPlacement();
            }
            return PlayfieldInputManager::STATUS_OK;
        }
    }
    services.handleTileClicks(e);
    return PlayfieldInputManager::STATUS_OK;
}

int32_t Playfield::levelEditorInputHandler(const PlayfieldInputEvent& e) {
    PlayfieldServices& services = PlayfieldServices::get();
    const PlayfieldInputState& in = services.inputState();
    bool onPlayfield = false;
    if (in.dragging) {
        // A drag that carries no object, or one without a model, counts as a drag on the
        // playfield.
        const auto* object = in.dragObject ? in.dragObject->model().get() : nullptr;
        onPlayfield = !object || object == this || inputRoot(*object) == inputRoot(*this);
    }
    bool belowBar = false;
    bool startedBelow = false;
    // A playfieldBottomY of -1 switches the lower limit off. The starting point is checked only
    // until scrolling begins, while the current point is checked on every event.
    if (playfieldBottomY != -1) {
        belowBar = e.stageY > playfieldBottomY;
        if (!isScrolling)
            startedBelow = in.clickPoint.y > playfieldBottomY;
    }
    const bool stop = startedBelow || belowBar || !onPlayfield;
    // An event without a drag under way also lands here, so the next scroll starts afresh from its
    // own clickPoint.
    if (stop)
        isScrolling = false;
    if (e.type != "mouseMove" || stop)
        return PlayfieldInputManager::STATUS_OK;
    if (!isScrolling) {
        isScrolling = true;
        // Starting from the press point makes the first step include the distance the pointer has
        // already covered.
        lastScrollPoint = in.clickPoint;
    }
    // Deltas are taken between whole pixels and the same whole pixel is stored, so dropped
    // fractions do not add up: going from 10.6 to 12.4 counts as 10 to 12, a step of 2.
    const int32_t mx = rt::num::toInt32(e.stageX);
    const int32_t my = rt::num::toInt32(e.stageY);
    const int32_t dx = rt::num::toInt32(mx - lastScrollPoint.x);
    const int32_t dy = rt::num::toInt32(my - lastScrollPoint.y);
    lastScrollPoint.setTo(mx, my);
    setX(x() + dx);
    setY(y() + dy);
    // With the grid lines on display, or with the bounds inactive or unset, scrolling is
    // unlimited.
    if ((m_GridLines && m_GridLines->parent()) || !viewBoundsActive || !m_CameraBounds)
        return PlayfieldInputManager::STATUS_OK;
    // The playfield point under the stage centre stays within the bounds'
    // screen points widened by half the initial stage size.
    const double hw = services.initStageWidth() * 0.5;
    const double hh = services.initStageHeight() * 0.5;
    const auto data = m_CameraBounds->rectGameData();
    const IsoVec hi(m_CameraBounds->pos.x, m_CameraBounds->pos.y, 0);
    // The bounds reach down from pos, which is their highest column and row: x 20 with width 10
    // covers columns 11 to 20, hence the + 1.
    const IsoVec lo(m_CameraBounds->pos.x - data->width + 1, m_CameraBounds->pos.y - data->height + 1, 0);
    // Isometric screen x and y each depend on both column and row, so all four corners are
    // projected to find the extremes.
    const IsoVec corners[4] = {hi, lo, IsoVec(hi.x, lo.y, 0), IsoVec(lo.x, hi.y, 0)};
    double left = Iso::getX(corners[0]), right = left, top = Iso::getY(corners[0]), bottom = top;
    for (const IsoVec& c : corners) {
        left = std::min(left, Iso::getX(c));
        right = std::max(right, Iso::getX(c));
        top = std::min(top, Iso::getY(c));
        bottom = std::max(bottom, Iso::getY(c));
    }
    const double cx = services.stageWidth() * 0.5 - x();
    const double cy = services.stageHeight() * 0.5 - y();
    const double kx = std::clamp(cx, left - hw, right + hw);
    const double ky = std::clamp(cy, top - hh, bottom + hh);
    // Shifts the view by the overshoot alone. With a stage 1000 wide and x at -900, cx is 1400; if
    // the limit is 1200, x becomes -700 and the centre lands exactly on 1200. Inside the limits cx
    // equals kx and nothing moves.
    setX(x() + cx - kx);
    setY(y() + cy - ky);
    return PlayfieldInputManager::STATUS_OK;
}

// ---- drag objects ------------------------------------------------------------------------------

void Playfield::setDragObjects(const std::vector<GameObjPtr>& objs) {
    // The list holds fresh copies, so carrying them leaves the original tiles where they are.
    m_DragObjects = TileList();
    for (const GameObjPtr& obj : objs) {
        auto tile = std::dynamic_pointer_cast<Tile>(obj);
        if (!tile)
            return;
        auto copy = rt::makeDense<Tile>();
        copy->setTag(tile->tag());
        copy->load();
        copy->pos.copy(tile->pos);
        copy->setRot(tile->rot());
        copy->_scale = tile->_scale;
        if (!tile->tintStr.toString().empty())
            copy->setTintWithStr(tile->tintStr);
        m_DragObjects.push_back(copy);
    }
    keyDragTile = nullptr;
    for (const TilePtr& copy : m_DragObjects) {
        // The depth must be worked out from the copied position before it is compared. The copy
        // with the greatest depth becomes keyDragTile, the one updateDragObjects() puts under the
        // pointer; on a tie the earlier copy stays.
        copy->setDepth(true);
        if (!keyDragTile || copy->depth > keyDragTile->depth)
            keyDragTile = copy;
    }
    Utils::removeChildren(dragClip.get(), 10000);
    for (const TilePtr& copy : m_DragObjects) {
        if (copy->model())
            dragClip->addChild(copy->model());
    }
}

void Playfield::clearDragObjects() {
    // Each copy is cleaned up while the list still holds it. Clearing keyDragTile then turns
    // updateDragObjects() into a no-op until new tiles are set.
    for (const TilePtr& copy : m_DragObjects)
        copy->cleanup();
    m_DragObjects.clear();
    keyDragTile = nullptr;
    Utils::removeChildren(dragClip.get(), 10000);
}

void Playfield::updateDragObjects(int32_t sx, int32_t sy) {
    if (!keyDragTile)
        return;
    auto options = rt::Object::create();
    options->set("itemType", 0);
    // Looks for a foreground tile of item type 0, with no previous tile passed so that each call
    // searches afresh. If there is none, the projected pointer position gives the cell and the
    // heights stay as they are.
    const TilePtr floor = getTileAtScreenCoords(sx, sy, nullptr, LAYER_FOREGROUND, rt::Value(options));
    const IsoVec g = floor ? floor->pos : *screenToIso(sx, sy, false);
    // The offset is fixed before the loop because keyDragTile is itself in the list and moves with
    // it. With the key tile at column 5, row 5 and the pointer at column 8, row 3, every copy
    // shifts by 3 and -2, which keeps the arrangement intact.
    const int32_t dc = g.col() - keyDragTile->pos.col();
    const int32_t dr = g.row() - keyDragTile->pos.row();
    double minZ = 9999;
    for (const TilePtr& copy : m_DragObjects)
        minZ = std::min(minZ, copy->pos.z);
    for (const TilePtr& copy : m_DragObjects) {
        copy->pos.x += dc;
        copy->pos.y += dr;
        // The lowest copy comes to rest at the floor's height and the others keep their distance
        // above it: heights 2 and 5 over a floor at 1 become 1 and 4.
        if (floor)
            copy->pos.z = copy->pos.z - minZ + g.zGrid();
        copy->igRender(0);
    }
}

// ---- hit tests ---------------------------------------------------------------------------------

GameObjPtr Playfield::getObjectAtScreenCoords(int32_t sx, int32_t sy, const rt::Value& options) {
    // For both filters -1 means no restriction. Candidates come from the display tree, are
    // filtered and sorted by depth, and the first one that passes its hit test is returned, or
    // null.
    const int32_t layer = inputIntOption(options, "layer", -1);
    const int32_t tileType = inputIntOption(options, "tileType", -1);
    std::vector<GameObjPtr> candidates;
    const auto& models = GameObj::modelToGameObj();
    for (gpu2d::display::DisplayObject* leaf : Gpu2DUtils::getObjectsUnderPoint(*this, rt::Point(sx, sy))) {
        // Climbs from a drawn leaf to the nearest ancestor that is the model of a game object. An
        // object on the wrong layer does not end the climb, so an enclosing model on the wanted
        // layer can still be found. Several leaves of one model yield a single candidate.
        for (const gpu2d::display::DisplayObject* at = leaf->parent(); at && at != this; at = at->parent()) {
            auto found = models.find(at);
            if (found == models.end())
                continue;
            GameObj* obj = found->second;
            if (layer != -1 && obj->layer != layer)
                continue;
            GameObjPtr shared = obj->shared_from_this();
            if (std::find(candidates.begin(), candidates.end(), shared) == candidates.end())
                candidates.push_back(shared);
            break;
        }
    }
    std::vector<GameObjPtr> kept;
    for (const GameObjPtr& obj : candidates) {
        if (!obj->visible)
            continue;
        if (tileType != -1) {
            // The type filter applies to tiles only; other game objects pass it.
            if (auto* tile = dynamic_cast<Tile*>(obj.get()); tile && !tile->isType(tileType))
                continue;
        }
        // Records the order in which the objects were found and has to be set before the sort
        // below, which also leaves objects of equal depth in that order.
        obj->m_DepthSortKey = static_cast<int32_t>(kept.size());
        kept.push_back(obj);
    }
    std::stable_sort(kept.begin(), kept.end(), [](const GameObjPtr& a, const GameObjPtr& b) {
        return compareGameObjectDepth(*a, *b) < 0;
    });
    for (const GameObjPtr& obj : kept) {
        // Background objects are accepted without a pixel test, because having a leaf under the
        // point is enough for them.
        if (obj->layer == LAYER_BACKGROUND || inputObjHit(*this, *obj, sx, sy))
            return obj;
    }
    return nullptr;
}

Playfield::TileList Playfield::getTilesAtScreenCoords(int32_t sx, int32_t sy, const rt::Value& options) {
    const int32_t tileType = inputIntOption(options, "tileType", -1);
    const bool ignoreDanglers = Utils::getObjectVal(options, "ignoreDanglers", true).toBoolean();
    TileList found;
    for (const GameObjPtr& obj : getAllObjects(rt::Value::null())) {
        auto tile = std::dynamic_pointer_cast<Tile>(obj);
        if (!tile || !inputOnDisplayList(*tile) || !tile->isType(tileType))
            continue;
        const rt::Point p = getScreenCoordsFromIso(tile->pos);
        // This rough distance check spares the pixel test for tiles anchored far from the point. A
        // tile whose art reaches more than 500 pixels from its anchor is not found out there.
        if (std::abs(p.x - sx) > 500 || std::abs(p.y - sy) > 500)
            continue;
        if (!inputTileHit(*this, *tile, sx, sy))
            continue;
        // Drops tiles touched only by a part hanging below their cell: with the anchor at y 300
        // and a tile height of 64, points below y 332 do not count unless the option is turned
        // off.
        if (ignoreDanglers && sy > p.y + Iso::getTileHeight() * 0.5)
            continue;
        found.push_back(tile);
    }
    return found;
}

Playfield::TilePtr Playfield::getTileAtScreenCoords(int32_t sx, int32_t sy, const TilePtr& prev, int32_t layer,
                                                    const rt::Value& options) {
    // The previous tile is kept as long as the point still hits it, which stops the result from
    // flickering between overlapping tiles. Layer, region and item type are not checked again for
    // it.
    if (prev && inputTileHit(*this, *prev, sx, sy))
        return prev;
    // The layer indexes layerTiles directly below, so an invalid one has to be turned away first.
    if (!validLayer(layer))
        return nullptr;
    const int32_t region = inputIntOption(options, "region", curRegion);
    const int32_t itemType = inputIntOption(options, "itemType", -1);
    TilePtr best;
    int32_t bestScore = -9999999;
    for (const TilePtr& tile : *layerTiles[static_cast<size_t>(layer)]) {
        if (tile->region != region || !inputOnDisplayList(*tile) || !tile->isType(itemType) ||
            !inputTileHit(*this, *tile, sx, sy))
            continue;
        IsoVec p(tile->pos);
        // Ramps, floors and walls are scored as if they stood one cell further back, so that an
        // object on the same cell is preferred to the surface under it. Only the copy p is
        // shifted; the tile itself stays put.
        if (tile->tag() && (tile->tag()->isRamp() || tile->tag()->isFloorOrWall())) {
            p.x -= 1;
            p.y -= 1;
        }
        const double score = p.screenY();
        // The tile with the greatest screen y wins, and null is returned when none qualifies.
        if (score > bestScore) {
            bestScore = rt::num::toInt32(score);
            best = tile;
        }
    }
    return best;
}

} // namespace engine
