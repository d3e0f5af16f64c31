/*
 * Runs one interactive placement at a time, either of a cloned model or of a tile already on the
 * playfield. startPlacement stores the callbacks and options, placementOnLoadModel shows the
 * interface, and updatePlacement turns the screen position into a cell, checks it and slides the
 * interface there. The placement finishes through completePlacement or cancelPlacement, which both
 * go through endPlacement to clear the shared state before a callback is called. startMoveTile and
 * startHighlightTile are built on top: they wrap a tile in callbacks and hand it to
 * startPlacement. initInteraction must have run first, because the rest uses the display objects
 * and tweens it creates.
 */
#include "engine/display/Gpu2DUtils.h"
#include "engine/iso/Iso.h"
#include "engine/objects/Model.h"
#include "engine/playfield/Playfield.h"
#include "engine/playfield/PlayfieldGridFootprint.h"
#include "engine/playfield/PlayfieldInput.h"
#include "engine/playfield/PlayfieldServices.h"
#include "engine/tiles/Tile.h"
#include "engine/tiles/TileTag.h"
#include "engine/util/Utils.h"
#include "gpu2d/animation/Juggler.h"
#include "gpu2d/animation/Tween.h"
#include "gpu2d/core/Gpu2D.h"
#include "gpu2d/display/Sprite.h"
#include "gpu2d/events/Event.h"
#include "gpu2d/filters/ColorMatrixFilter.h"
#include "rt/lang/Error.h"
#include "rt/lang/Num.h"
#include "rt/lang/Object.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

namespace engine {

namespace {

// Gives null while there is no Gpu2D instance, so callers test the result before adding or
// removing tweens.
gpu2d::animation::Juggler* placementJuggler() {
    return Gpu2DUtils::gpu2d ? &Gpu2DUtils::gpu2d->juggler() : nullptr;
}

Playfield::FunctionPtr placementFunction(const rt::Value& options, std::string_view key) {
    const rt::Value value = Utils::getObjectVal(options, key, rt::Value::null());
    return value.isObject() ? value.as<rt::Function>() : nullptr;
}

// Validity and completion callbacks take (target) or (target, cell) by
// their declared parameter count; other counts are not called.
bool placementCallByCount(const Playfield::FunctionPtr& fn, const GameObjPtr& target,
                          const std::shared_ptr<IsoVec>& cell, rt::Value& result) {
    const rt::Value t = PlayfieldObjRef::wrap(target);
    const rt::Value c = cell ? rt::Value(cell) : rt::Value::null();
    // The return value tells whether the callback ran at all. isPlacementValid counts a callback
    // with another parameter count as a refusal, while completePlacement ignores the result.
    if (fn->length() == 1)
        result = fn->call({t});
    else if (fn->length() == 2)
        result = fn->call({t, c});
    else
        return false;
    return true;
}

void placementAddOverlay(Playfield& playfield, const std::shared_ptr<gpu2d::display::DisplayObject>& obj) {
    Utils::safeRemovaleOfDisplayObject(obj.get());
    playfield.overlayLayer->addChild(obj);
    obj->setX(0);
    obj->setY(0);
}

// Between layers a tile leaves its tables and enters them again, kept alive.
void placementMoveTileLayer(Playfield& playfield, const Playfield::TilePtr& tile, int32_t layer) {
    // Leaving early spares a tile that is already in the layer the removal and re-entry.
    if (tile->layer == layer)
        return;
    playfield.removeTile(tile, true);
    playfield.addTile(tile, layer);
}

// A Model takes both scales in one call with a bake delay; other display objects have the two axes
// set directly.
void placementScaleButton(gpu2d::display::DisplayObject& button, double s) {
    if (auto* model = dynamic_cast<Model*>(&button))
        model->setScaleWithBakeDelay(s, s, 1);
    else {
        button.setScaleX(s);
        button.setScaleY(s);
    }
}

// The validity test of a tile being moved or highlighted: the tile itself
// does not block its own cells.
std::shared_ptr<rt::Function> placementValidateForTile(const std::weak_ptr<Playfield>& weak,
                                                       const Playfield::TilePtr& tile) {
    // The function goes into a field of the playfield, so it holds the playfield weakly; a strong
    // pointer would form a cycle for as long as the callback is stored. It is declared with two
    // parameters so that placementCallByCount passes the cell as well as the target.
    return rt::Function::create(
        [weak, tile](const std::vector<rt::Value>& args) {
            auto self = weak.lock();
            auto cell = args.size() > 1 && args[1].isObject() ? args[1].as<IsoVec>() : nullptr;
            // A tile without a tag has no footprint to test, so each cell is refused for it and
            // completing such a placement turns into a cancel.
            if (!self || !cell || !tile->tag())
                return rt::Value(false);
            const Playfield::TileList ignored = {tile};
            return rt::Value(self->validBuildingPlacement(*tile->tag(), *cell, &ignored));
        },
        2);
}

} // namespace

// Builds the display objects that later placements reuse. Nothing is put on the overlay here:
// placementGui stays without a parent until placementOnLoadModel attaches it, and
// isPlacementInProgress relies on that.
void Playfield::initInteraction() {
    PlayfieldServices& services = PlayfieldServices::get();
    placementGridFootprint = services.createGridFootprint(4, 4, true);
    placementGui = std::make_shared<gpu2d::display::Sprite>();
    placementGui->setName("placementGui");
    placementGui->addChild(placementGridFootprint);
    auto holder = std::make_shared<gpu2d::display::Sprite>();
    holder->setName("placementGui.modelHolder");
    placementGui->addChild(holder);
    // The names are looked up again by setPlacementValid and igRenderPlacementGui through
    // getChildByName, so a changed key must be changed there too.
    for (std::string_view key : {"ok", "cancel", "move"}) {
        auto button = services.getUiImage("tile_placement_" + std::string(key));
        button->setName("placementGui." + std::string(key));
        placementGui->addChild(button);
    }
    // One tween is kept for the interface and re-aimed with reset for each move, which replaces
    // the previous slide instead of letting two compete.
    placementGuiTween = std::make_shared<gpu2d::animation::Tween>(placementGui, 0.0, "linear");

    tileSelectGui = std::make_shared<gpu2d::display::Sprite>();
    tileSelectGui->setName("tileSelectGui");
    tileSelectJuggler = std::make_shared<gpu2d::animation::Juggler>();
    if (auto* juggler = placementJuggler())
        juggler->add(tileSelectJuggler);

    addEventListener(gpu2d::events::Event::ADDED_TO_STAGE, [this](gpu2d::events::Event&) { registerInput(); });
}

// The parent link is the sole sign of progress. A model placement whose clone has not arrived yet
// therefore does not count, although its callbacks are already stored.
bool Playfield::isPlacementInProgress() const {
    return placementGui && placementGui->parent();
}

// Sets up a placement from an options object and then shows either a clone of "model" or the
// existing "tile". If both are given, the model wins; if neither is, the interface is not
// attached. A null complete callback just cancels the current placement.
void Playfield::startPlacement(const FunctionPtr& complete, const rt::Value& options) {
    // Must come before the new callbacks are stored, because endPlacement wipes those same fields.
    // The previous placement's cancel callback runs here.
    cancelPlacement();
    if (!complete)
        return;
    PlayfieldServices& services = PlayfieldServices::get();
    placementCompleteCallback = complete;
    placementHoverCallback = placementFunction(options, "hoverCallback");
    placementValidateCallback = placementFunction(options, "validateCallback");
    placementCancelCallback = placementFunction(options, "cancelCallback");
    placementEndOn = rt::num::toInt32(Utils::getObjectVal(options, "endOn", 0).toNumber());
    // With the default mode, the presence of a cancel callback decides: with one the placement
    // ends on the buttons, without one it ends on a click.
    if (placementEndOn == kPlacementEndOnDefault)
        placementEndOn = placementCancelCallback ? kPlacementEndOnButtons : kPlacementEndOnClick;
    placementXTiles = rt::num::toInt32(Utils::getObjectVal(options, "xTiles", 1).toNumber());
    placementYTiles = rt::num::toInt32(Utils::getObjectVal(options, "yTiles", 1).toNumber());
    placementGridFootprint->setWidthHeight(placementXTiles, placementYTiles);

    int32_t sx = rt::num::toInt32(Utils::getObjectVal(options, "startX", x() + services.stageWidth() * 0.5).toNumber());
    int32_t sy = rt::num::toInt32(Utils::getObjectVal(options, "startY", y() + services.stageHeight() * 0.5).toNumber());
    const rt::Value startPos = Utils::getObjectVal(options, "startPos", rt::Value::null());
    // A given "startPos" overrides startX and startY: the cell is converted to screen coordinates,
    // and updatePlacementTarget later converts them back to a cell. A value that is set but is not
    // an IsoVec throws.
    if (startPos.toBoolean()) {
        auto cell = startPos.isObject() ? startPos.as<IsoVec>() : nullptr;
        if (!cell)
            throw rt::Error("Playfield.startPlacement: \"startPos\" must be an IsoVec");
        const rt::Point p = Iso::getScreenCoords(*cell);
        sx = rt::num::toInt32(p.x);
        sy = rt::num::toInt32(p.y);
    }
    placementScreenPosition.setTo(sx, sy);
    placementIsMobile = true;
    placementShowMoveButton = false;
    // endPlacement has just cleared target and cell, so the footprint starts out as invalid. The
    // real check follows in updatePlacement, once a cell is known.
    setPlacementValid(isPlacementValid());

    const rt::Value model = Utils::getObjectVal(options, "model", rt::Value::null());
    const rt::Value tileValue = Utils::getObjectVal(options, "tile", rt::Value::null());
    if (auto display = model.isObject() ? model.as<gpu2d::display::DisplayObject>() : nullptr) {
        placementIsTile = false;
        // The clone may be delivered after this placement has ended or another has begun.
        // endPlacement raises m_PlacementSerial, so a number that no longer matches marks the
        // clone as belonging to an earlier placement.
        const int32_t serial = m_PlacementSerial;
        std::weak_ptr<Playfield> weak = std::static_pointer_cast<Playfield>(shared_from_this());
        services.cloneModel(display, [weak, serial](const std::shared_ptr<gpu2d::display::DisplayObject>& clone) {
            auto self = weak.lock();
            if (!self || self->m_PlacementSerial != serial || !self->placementCompleteCallback) {
                // The placement it was made for is over.
                if (auto* m = dynamic_cast<Model*>(clone.get()))
                    m->cleanup();
                else if (clone)
                    clone->dispose();
                return;
            }
            self->placementOnLoadModel(clone);
        });
        // Index 0 keeps the footprint beneath the model holder and the buttons. It has to be put
        // back because a tile placement moves it into the tile's underlay.
        placementGui->addChildAt(placementGridFootprint, 0);
    } else if (auto tile = std::dynamic_pointer_cast<Tile>(PlayfieldObjRef::unwrap(tileValue))) {
        placementIsTile = true;
        placementIsMobile = tile->isMovable();
        // With the move button, a movable tile does not follow the pointer straight away:
        // placementIsMobile goes from true to false and the button is shown instead. For a tile
        // that can't be moved both flags end up false.
        if (Utils::getObjectVal(options, "showMoveButton", false).toBoolean()) {
            placementShowMoveButton = placementIsMobile;
            placementIsMobile = false;
        }
        // The footprint leaves placementGui and lies under the tile itself, which is why
        // endPlacement removes it separately.
        tile->addUnderlay(placementGridFootprint, 0);
        placementOnLoadModel(tile->getMainModel());
    }
}

// The order matters. The interface needs its parent before igRenderPlacementGui, which returns at
// once without one, and updatePlacement must have chosen the cell that the rendering snaps to.
void Playfield::placementOnLoadModel(const std::shared_ptr<gpu2d::display::DisplayObject>& model) {
    setPlacementModel(model);
    placementAddOverlay(*this, placementGui);
    updatePlacement();
    igRenderPlacementGui();
}

// Replaces the shown model; endPlacement passes null to empty the holder. Models found in the
// holder are cleaned up, so a clone handed in here belongs to the placement from then on.
void Playfield::setPlacementModel(const std::shared_ptr<gpu2d::display::DisplayObject>& model) {
    auto holder = std::static_pointer_cast<gpu2d::display::DisplayObjectContainer>(
        placementGui->getChildByName("placementGui.modelHolder"));
    while (holder && holder->numChildren() > 0) {
        auto child = holder->getChildAt(holder->numChildren() - 1);
        holder->removeChild(child.get(), false);
        if (auto* m = dynamic_cast<Model*>(child.get()))
            m->cleanup();
    }
    placementModel = model;
    if (!model)
        return;
    // A tile's main model that already has a parent stays where it is. It never enters the holder,
    // so the cleanup loop above does not touch it.
    if (!model->parent() && holder)
        holder->addChild(model);
    // The model drops onto its footprint and bounces.
    const double h = model->height();
    // The lift is 7.5% of the height but at least 10: a model 200 high starts at y -15, one 100
    // high at -10 rather than -7.5. A NaN height counts as 0 and also gives -10.
    model->setY(-std::max((std::isnan(h) ? 0 : h) * 0.075, 10.0));
    placementGuiImageTransformTween = std::make_shared<gpu2d::animation::Tween>(model, 0.6, "easeOutBounce");
    placementGuiImageTransformTween->animate("y", 0);
    if (auto* juggler = placementJuggler())
        juggler->add(placementGuiImageTransformTween);
}

// Recomputes cell and target from the stored screen position. The hover callback and the slide
// follow only when the cell differs from the previous one, so small pointer moves inside one cell
// cost no tween.
void Playfield::updatePlacement() {
    std::shared_ptr<IsoVec> previous = placementIso ? placementIso->clone() : nullptr;
    updatePlacementTarget();
    // Validity has already been refreshed by updatePlacementTarget, even when the cell is the
    // same.
    if (previous && placementIso && previous->equals(*placementIso))
        return;
    // Runs before the test for a missing cell, so the callback must accept null for the cell as
    // well as for the target.
    if (placementHoverCallback)
        placementHoverCallback->call({PlayfieldObjRef::wrap(placementTarget),
                                      placementIso ? rt::Value(placementIso) : rt::Value::null()});
    if (!placementIso)
        return;
    const rt::Point p = Iso::getScreenCoords(*placementIso);
    // The first cell is jumped to; later ones are reached in a 0.1 second slide.
    const double time = previous ? 0.1 : 0.0;
    placementGuiTween->reset(placementGui, time, "easeInOut");
    placementGuiTween->moveTo(p.x, p.y);
    if (auto* juggler = placementJuggler())
        juggler->add(placementGuiTween);
    else if (time == 0) {
        placementGui->setX(p.x);
        placementGui->setY(p.y);
    }
}

// Uses two different points: the cell comes from placementScreenPosition, the target object from
// the place where the interface's origin currently sits on screen.
void Playfield::updatePlacementTarget() {
    const rt::Point at = placementGui->localToGlobal(rt::Point(0, 0));
    std::shared_ptr<IsoVec> cell = Iso::screenToIso(placementScreenPosition.x, placementScreenPosition.y, true);
    GameObjPtr target = getObjectAtScreenCoords(rt::num::toInt32(at.x), rt::num::toInt32(at.y));
    setPlacementTarget(target, cell);
}

// Both fields are written before the check, since isPlacementValid reads them instead of taking
// arguments.
void Playfield::setPlacementTarget(const GameObjPtr& target, const std::shared_ptr<IsoVec>& cell) {
    placementTarget = target;
    placementIso = cell;
    setPlacementValid(isPlacementValid());
}

// Asks the validate callback about the current target and cell. With neither of them the answer is
// no; with at least one and no callback it is yes. Besides answering, it records the last pair the
// callback accepted, which stays unchanged when there is no callback.
bool Playfield::isPlacementValid() {
    if (!placementTarget && !placementIso)
        return false;
    if (!placementValidateCallback)
        return true;
    rt::Value result;
    if (!placementCallByCount(placementValidateCallback, placementTarget, placementIso, result))
        return false;
    const bool valid = result.toBoolean();
    if (valid) {
        placementTargetLastValid = placementTarget;
        placementIsoLastValid = placementIso;
    }
    return valid;
}

void Playfield::setPlacementValid(bool valid) {
    placementGridFootprint->setValid(valid);
    // The footprint shows validity in each mode, but the ok button matters only when the placement
    // has to be confirmed. It is greyed out by a filter, and that filter is disposed of once the
    // cell becomes valid.
    if (!doesPlacementRequireConfirmation())
        return;
    auto ok = placementGui->getChildByName("placementGui.ok");
    if (!ok)
        return;
    if (!valid)
        ok->setFilter(Gpu2DUtils::createGreyscaleFilter(1.0));
    else if (ok->filter()) {
        ok->filter()->dispose();
        ok->setFilter(nullptr);
    }
}

// Lays the interface out again for the current cell and scale. Does nothing until the interface is
// attached.
void Playfield::igRenderPlacementGui() {
    if (!isPlacementInProgress())
        return;
    if (placementIso) {
        const rt::Point p = Iso::getScreenCoords(*placementIso);
        placementGui->setX(p.x);
        placementGui->setY(p.y);
        // Resetting the tween to zero duration at the same spot ends a slide still under way,
        // which would otherwise pull the interface away from the position just set.
        placementGuiTween->reset(placementGui, 0, "easeInOut");
        placementGuiTween->moveTo(p.x, p.y);
        if (auto* juggler = placementJuggler())
            juggler->add(placementGuiTween);
    }
    placementGridFootprint->setShowMoveArrows(placementIsMobile);
    placementGridFootprint->igRender();
    if (!placementModel)
        return;
    const double s = Iso::getScale();
    // Only a separately placed model is scaled here; a tile's own model is left as it is.
    if (!placementIsTile) {
        if (auto* m = dynamic_cast<Model*>(placementModel.get()))
            m->setScaleWithBakeDelay(s, s, 1);
    }
    // The bounds are measured in the space of the model's parent, and the buttons are placed
    // around that rectangle.
    const rt::Rectangle b = placementModel->getBounds(placementModel->parent());
    const bool c = doesPlacementRequireConfirmation();
    auto ok = placementGui->getChildByName("placementGui.ok");
    auto cancel = placementGui->getChildByName("placementGui.cancel");
    auto move = placementGui->getChildByName("placementGui.move");
    if (!ok || !cancel || !move)
        throw rt::Error("Playfield: the placement interface lacks one of its buttons");
    placementScaleButton(*ok, s);
    // The ok button goes to the top right corner and cancel ends at the left edge. For bounds with
    // x -40 and width 80 and a cancel button 30 wide, ok lands at x 40 and cancel at -70. Scaling
    // comes first because the width of cancel is part of the sum.
    ok->setX(c ? b.x + b.width : 0);
    ok->setY(c ? b.y : 0);
    ok->setVisible(c);
    PlayfieldServices::get().addTutorialTarget("confirm buy tile", ok);
    placementScaleButton(*cancel, s);
    cancel->setX(c ? b.x - cancel->width() : 0);
    cancel->setY(c ? b.y : 0);
    cancel->setVisible(c);
    placementScaleButton(*move, s);
    // Shares the spot of the ok button, at the right edge of the model.
    move->setX(placementShowMoveButton ? b.x + b.width : 0);
    move->setY(placementShowMoveButton ? b.y : 0);
    move->setVisible(placementShowMoveButton);
}

// Checks validity once more and either reports the result or cancels. The callback, cell and
// target are copied first, because endPlacement nulls the fields; the callback runs after the
// state is cleared, so it can start a new placement itself.
void Playfield::completePlacement() {
    if (!isPlacementInProgress())
        return;
    const FunctionPtr complete = placementCompleteCallback;
    const std::shared_ptr<IsoVec> cell = placementIso;
    const GameObjPtr target = placementTarget;
    if (isPlacementValid()) {
        endPlacement();
        rt::Value ignored;
        if (complete)
            placementCallByCount(complete, target, cell, ignored);
    } else {
        cancelPlacement();
    }
}

// The callback is copied and its field cleared before the call, so a cancel callback that cancels
// again does not call itself. With nothing in progress the state is still reset, and a clone on
// its way is made stale.
void Playfield::cancelPlacement() {
    const FunctionPtr cancel = placementCancelCallback;
    endPlacement();
    if (cancel)
        cancel->call({});
}

// Clears the state without telling any callback; completePlacement and cancelPlacement do that
// afterwards.
void Playfield::endPlacement() {
    ++m_PlacementSerial;
    placementHoverCallback = nullptr;
    placementValidateCallback = nullptr;
    placementCompleteCallback = nullptr;
    placementCancelCallback = nullptr;
    // With target and cell both null, isPlacementValid returns false before it looks for a
    // callback, so this merely resets the fields and the footprint.
    setPlacementTarget(nullptr, nullptr);
    placementTargetLastValid = nullptr;
    placementIsoLastValid = nullptr;
    placementScreenPosition.setTo(0, 0);
    placementDrag = false;
    auto* juggler = placementJuggler();
    if (juggler && juggler->contains(placementGuiTween.get()))
        juggler->remove(placementGuiTween.get());
    // Advancing by the full duration brings y to 0. This matters for a tile's own model, which
    // stays on the playfield after the placement and would otherwise be left hanging at the height
    // the bounce had reached.
    if (placementGuiImageTransformTween) {
        // The model lands before it goes.
        placementGuiImageTransformTween->advanceTime(placementGuiImageTransformTween->totalTime());
        if (juggler && juggler->contains(placementGuiImageTransformTween.get()))
            juggler->remove(placementGuiImageTransformTween.get());
        placementGuiImageTransformTween = nullptr;
    }
    setPlacementModel(nullptr);
    Utils::safeRemovaleOfDisplayObject(placementGridFootprint.get());
    Utils::safeRemovaleOfDisplayObject(placementGui.get());
    PlayfieldServices::get().removeTutorialTarget("confirm buy tile", nullptr);
}

// Lifts the tile into the drag layer and lets it follow the placement. The complete callback
// settles it on the new cell, the cancel callback returns it to the start cell; each of them also
// restores the tile's mode and drops the island set calculated here.
void Playfield::startMoveTile(const TilePtr& tile, int32_t endOn) {
    if (!tile)
        throw rt::Error("Playfield.startMoveTile: no tile");
    // A copy, so the cancel callback still has the original cell whatever happens to the tile's
    // position during the move.
    const std::shared_ptr<IsoVec> start = tile->pos.clone();
    cancelPlacement();
    placementMoveTileLayer(*this, tile, LAYER_DRAG);
    tile->setPlayfieldMode(Tile::kPlayfieldModeMoving);
    // From here on validBuildingPlacement accepts only cells on these islands. The moving tile is
    // passed along so that it does not use up a place on its own island.
    if (tile->tag())
        calcValidBuildingPlacementIslands(*tile->tag(), tile);
    std::weak_ptr<Playfield> weak = std::static_pointer_cast<Playfield>(shared_from_this());
    // Only draws the tile at the hovered cell; moveTile is left to the complete and cancel
    // callbacks.
    auto hover = rt::Function::create(
        [tile](const std::vector<rt::Value>& args) {
            if (args.size() > 1 && args[1].isObject())
                if (auto cell = args[1].as<IsoVec>())
                    tile->renderAt(cell->x, cell->y, cell->z, -1);
            return rt::Value();
        },
        2);
    auto validate = placementValidateForTile(weak, tile);
    auto complete = rt::Function::create(
        [weak, tile, start](const std::vector<rt::Value>& args) {
            auto self = weak.lock();
            auto cell = args.size() > 1 && args[1].isObject() ? args[1].as<IsoVec>() : nullptr;
            if (!self || !cell || tile->deleted)
                return rt::Value();
            // The sound is for buildings that really changed cell; putting one back where it stood
            // is silent.
            if (tile->isABuilding() && !cell->equals(*start))
                PlayfieldServices::get().playSoundById(s_TilePlacedSoundId);
            tile->setPlayfieldMode(Tile::kPlayfieldModeDefault);
            placementMoveTileLayer(*self, tile, LAYER_FOREGROUND);
            self->moveTile(tile, *cell, LAYER_FOREGROUND);
            // Without this the islands worked out for this tile would go on restricting later
            // placement tests.
            self->resetValidBuildingPlacementIslands();
            return rt::Value();
        },
        2);
    auto cancel = rt::Function::create(
        [weak, tile, start](const std::vector<rt::Value>&) {
            auto self = weak.lock();
            if (!self)
                return rt::Value();
            // Mode and island set are restored before the deleted check, so the playfield's
            // restriction is lifted even when the tile is gone.
            tile->setPlayfieldMode(Tile::kPlayfieldModeDefault);
            self->resetValidBuildingPlacementIslands();
            // A level unloaded under the move has cleaned the tile up: it is not put back.
            if (tile->deleted)
                return rt::Value();
            if (tile->layer != LAYER_FOREGROUND)
                placementMoveTileLayer(*self, tile, LAYER_FOREGROUND);
            self->moveTile(tile, *start, LAYER_FOREGROUND);
            return rt::Value();
        },
        0);
    auto options = rt::Object::create();
    options->set("tile", PlayfieldObjRef::wrap(tile));
    options->set("hoverCallback", rt::Value(hover));
    options->set("validateCallback", rt::Value(validate));
    options->set("cancelCallback", rt::Value(cancel));
    options->set("xTiles", tile->tag() ? tile->tag()->xTiles : 1);
    options->set("yTiles", tile->tag() ? tile->tag()->yTiles : 1);
    options->set("startPos", rt::Value(start));
    options->set("endOn", endOn);
    startPlacement(complete, rt::Value(options));
}

// Shows the placement interface around a tile that stays in its layer. There is no hover callback,
// so the tile is not redrawn at other cells, and the complete callback at most plays a sound; it
// does not move the tile.
void Playfield::startHighlightTile(const TilePtr& tile, int32_t endOn) {
    if (!tile)
        throw rt::Error("Playfield.startHighlightTile: no tile");
    const std::shared_ptr<IsoVec> start = tile->pos.clone();
    cancelPlacement();
    std::weak_ptr<Playfield> weak = std::static_pointer_cast<Playfield>(shared_from_this());
    auto validate = placementValidateForTile(weak, tile);
    auto complete = rt::Function::create(
        [tile, start](const std::vector<rt::Value>& args) {
            auto cell = args.size() > 1 && args[1].isObject() ? args[1].as<IsoVec>() : nullptr;
            if (cell && tile->isABuilding() && !cell->equals(*start))
                PlayfieldServices::get().playSoundById(s_TilePlacedSoundId);
            return rt::Value();
        },
        2);
    // Does nothing when called, but its presence makes startPlacement resolve the default end mode
    // to the buttons instead of a click.
    auto cancel = rt::Function::create([](const std::vector<rt::Value>&) { return rt::Value(); }, 0);
    auto options = rt::Object::create();
    options->set("tile", PlayfieldObjRef::wrap(tile));
    options->set("validateCallback", rt::Value(validate));
    options->set("cancelCallback", rt::Value(cancel));
    options->set("xTiles", tile->tag() ? tile->tag()->xTiles : 1);
    options->set("yTiles", tile->tag() ? tile->tag()->yTiles : 1);
    options->set("startPos", rt::Value(start));
    options->set("endOn", endOn);
    options->set("showMoveButton", true);
    startPlacement(complete, rt::Value(options));
}

} // namespace engine
