/*
 * Runs the mode in which a tile is picked from one layer. startTileSelect rates the layer's tiles
 * with a callback, frames the valid ones and hangs a bouncing arrow over each candidate;
 * attemptTileSelect and cancelTileSelect both end in completeTileSelect, which reports the outcome
 * and takes the arrows away. Candidate i is matched with bounce tween i, so the two lists have to
 * be built in the same order. The stored validate callback doubles as the sign that a selection is
 * open.
 */
#include "engine/defs/vo/BuildingTagVO.h"
#include "engine/display/Gpu2DUtils.h"
#include "engine/objects/DisposableImage.h"
#include "engine/playfield/Playfield.h"
#include "engine/playfield/PlayfieldInput.h"
#include "engine/playfield/PlayfieldServices.h"
#include "engine/tiles/Tile.h"
#include "gpu2d/animation/Juggler.h"
#include "gpu2d/animation/Tween.h"
#include "gpu2d/core/Gpu2D.h"
#include "gpu2d/display/Quad.h"
#include "gpu2d/display/Sprite.h"
#include "rt/display/DisplayObject.h"
#include "rt/geom/Rectangle.h"
#include "rt/lang/Error.h"
#include "rt/lang/Num.h"

#include <algorithm>
#include <limits>
#include <memory>

namespace engine {

namespace {

constexpr int32_t kTileSelectForever = 2147483647;

// The result is compared with kTileSelectValid and kTileSelectInvalidButPossible; a tile with some
// other rating gets no arrow.
int32_t tileSelectRate(const Playfield::FunctionPtr& validate, const Playfield::TilePtr& tile) {
    return rt::num::toInt32(validate->call({PlayfieldObjRef::wrap(tile)}).toNumber());
}

// One arrow: the art as a GPU image, its pivot at half its width, in a container.
std::shared_ptr<gpu2d::display::Sprite> tileSelectImage(bool valid) {
    auto holder = std::make_shared<gpu2d::display::Sprite>();
    std::shared_ptr<rt::DisplayObject> art = PlayfieldServices::get().createArrowArt(valid);
    if (art && !gpu2d::core::Gpu2D::current()) {
        // Headless there is no GPU to draw the art with: a plain quad of its size.
        const rt::Rectangle b = art->getBounds(art.get());
        // The floor of 1 keeps the quad from having no area when the art's bounds are empty.
        auto quad = std::make_shared<gpu2d::display::Quad>(std::max(1.0, b.width), std::max(1.0, b.height),
                                                           valid ? 0x3366FF : 0xFF3333);
        quad->setPivotX(quad->width() * 0.5);
        holder->addChild(quad);
    } else if (art) {
        std::shared_ptr<DisposableImage> image = Gpu2DUtils::fromFlashDisplayObject(*art);
        if (image) {
            // With the pivot at half width, the holder's x is the middle of the arrow, so the
            // holder can take the tile's x unchanged.
            image->setPivotX(image->width() * 0.5);
            holder->addChild(image);
        }
    }
    // The holder comes back empty when there was no art or no image could be made from it; callers
    // have to check for a child.
    return holder;
}

} // namespace

// Throws without a validate callback and otherwise returns true, even if no tile qualifies. The
// other three callbacks may be null, since each is tested before it is called.
bool Playfield::startTileSelect(const FunctionPtr& validate, const FunctionPtr& complete, const FunctionPtr& cancel,
                                const FunctionPtr& invalidSelection, int32_t layer, const rt::Value& options) {
    if (!validate)
        throw rt::Error("Playfield.startTileSelect: a validate callback is required");
    // Has to come before the new callbacks are stored: ending the previous selection clears those
    // same members and empties both candidate lists.
    cancelTileSelect();
    PlayfieldServices& services = PlayfieldServices::get();
    tileSelectValidateCallback = validate;
    tileSelectCompleteCallback = complete;
    tileSelectCancelCallback = cancel;
    tileSelectInvalidSelectionCallback = invalidSelection;
    services.clearTargetTileHard(true);

    // Rate the layer's tiles.
    if (validLayer(layer)) {
        // The loop walks a copy, so it does not depend on the layer's own list while validate runs
        // outside code.
        const TileList tiles = *layerTiles[static_cast<size_t>(layer)];
        for (const TilePtr& tile : tiles) {
            const int32_t r = tileSelectRate(validate, tile);
            if (r == kTileSelectInvalidButPossible) {
                tileSelectInvalidOptions.push_back(tile);
            } else if (r == kTileSelectValid) {
                // The target is registered by name, and completeTileSelect removes it under the
                // same name.
                if (tile->getBuildingTag() && tile->getBuildingTag()->type == "habitat")
                    services.addTutorialTarget("place in habitat",
                                               std::shared_ptr<gpu2d::display::DisplayObject>(tile->model()));
                tileSelectOptions.push_back(tile);
            }
        }
    }

    // Frame the valid candidates.
    if (!tileSelectOptions.empty()) {
        const Tile& first = *tileSelectOptions.front();
        double left = rt::num::toInt32(first.x), right = left;
        double top = rt::num::toInt32(first.y), bottom = top;
        for (const TilePtr& t : tileSelectOptions) {
            // A tile's box is centred on x but reaches 0.75 of its height above y and 0.25 below.
            // At y 400 with height 80 it spans 340 to 420.
            left = std::min(left, static_cast<double>(rt::num::toInt32(t->x - t->width() * 0.5)));
            right = std::max(right, static_cast<double>(rt::num::toInt32(t->x + t->width() * 0.5)));
            top = std::min(top, static_cast<double>(rt::num::toInt32(t->y - t->height() * 0.75)));
            bottom = std::max(bottom, static_cast<double>(rt::num::toInt32(t->y + t->height() * 0.25)));
        }
        double cx = (left + right) * 0.5;
        double cy = (top + bottom) * 0.5;
        const double bw = right - left;
        const double bh = bottom - top;
        // The tighter axis decides. A stage of 800 x 600 and a box of 1600 x 900 give 0.5 and
        // 0.67, so the ratio is 0.5. An axis without extent yields infinity and so sets no limit.
        const double ratio = std::min(bw > 0 ? services.stageWidth() / bw : std::numeric_limits<double>::infinity(),
                                      bh > 0 ? services.stageHeight() / bh : std::numeric_limits<double>::infinity());
        const double zoom = ratio * m_ZoomFactor;
        // If fitting the box would need a zoom below 0.2, the view is neither zoomed nor moved. A
        // box that already fits is only panned to.
        if (zoom >= 0.2) {
            if (ratio < 1) {
                autoZoom(zoom, 1.5);
                // The centre has to shrink with the zoom just requested: at ratio 0.5 a centre of
                // 1000 becomes 500.
                cx *= ratio;
                cy *= ratio;
            }
            panToScreenPos(rt::num::toInt32(cx), rt::num::toInt32(cy), 1.5);
        }
    }

    // The arrows.
    const bool showCancel = [&] {
        // The button is shown unless the options object has showCancelButton set to something that
        // converts to false.
        if (!options.isObject())
            return true;
        const rt::Value v = options.asObject()->get("showCancelButton");
        return v.isUndefined() ? true : v.toBoolean();
    }();
    // The list still holds valid tiles only, so a layer with nothing but invalid candidates shows
    // the button whatever the options say.
    if (showCancel || tileSelectOptions.empty())
        services.showCancelPlacementButton();
    const auto addArrow = [this](bool valid) {
        auto arrow = tileSelectImage(valid);
        tileSelectGui->addChild(arrow);
        // The bounce moves the image inside its holder, while igRenderTileSelectGui moves the
        // holder. Tweening the holder would let the two overwrite each other's position.
        auto image = arrow->numChildren() > 0 ? arrow->getChildAt(0) : std::shared_ptr<gpu2d::display::DisplayObject>();
        auto bounce = std::make_shared<gpu2d::animation::Tween>(
            image ? rt::ObjectPtr(image) : rt::ObjectPtr(arrow), 0.35, "easeInOut");
        bounce->moveTo(image ? image->x() : 0, (image ? image->y() : 0) - 30);
        bounce->setReverse(true);
        bounce->setRepeatCount(kTileSelectForever);
        tileSelectBounceTweens.push_back(bounce);
        tileSelectJuggler->add(bounce);
    };
    // Valid arrows first, then invalid ones: the same order in which the tiles are joined below.
    for (size_t i = 0; i < tileSelectOptions.size(); ++i)
        addArrow(true);
    for (size_t i = 0; i < tileSelectInvalidOptions.size(); ++i)
        addArrow(false);
    overlayLayer->addChild(tileSelectGui);
    tileSelectGui->setX(0);
    tileSelectGui->setY(0);

    // Joined only now, because the framing, the cancel button and the arrow loops above need the
    // valid tiles on their own.
    tileSelectOptions.insert(tileSelectOptions.end(), tileSelectInvalidOptions.begin(), tileSelectInvalidOptions.end());
    igRenderTileSelectGui();
    return true;
}

// Reaches each arrow through its tween's target, scales the image with the zoom and sets the
// holder above the tile.
void Playfield::igRenderTileSelectGui() {
    // The lists can differ in length: once a choice is made the candidates are gone while arrows
    // are still fading, and the loop then does nothing.
    for (size_t i = 0; i < tileSelectOptions.size() && i < tileSelectBounceTweens.size(); ++i) {
        auto image = std::dynamic_pointer_cast<gpu2d::display::DisplayObject>(tileSelectBounceTweens[i]->target());
        if (!image)
            continue;
        image->setScaleX(m_ZoomFactor);
        image->setScaleY(m_ZoomFactor);
        if (auto* holder = image->parent()) {
            const Tile& tile = *tileSelectOptions[i];
            holder->setX(tile.x);
            // For a tile at y 400 with height 80 this is 300, half a tile height above the top
            // edge used for framing.
            holder->setY(tile.y - 1.25 * tile.height());
        }
    }
}

// Rates the tile afresh, so a rating that has changed since the start counts. A tile that fails
// leaves the selection open.
void Playfield::attemptTileSelect(const TilePtr& tile) {
    if (m_TileSelectCompleting || !tileSelectValidateCallback)
        return;
    if (tileSelectRate(tileSelectValidateCallback, tile) == kTileSelectValid)
        completeTileSelect(tile);
    else if (tileSelectInvalidSelectionCallback)
        tileSelectInvalidSelectionCallback->call({PlayfieldObjRef::wrap(tile)});
}

// A null tile means cancel. Exactly one of the complete and cancel paths is taken.
void Playfield::completeTileSelect(const TilePtr& tile) {
    // Stops a callback run below from ending the selection a second time.
    if (m_TileSelectCompleting)
        return;
    PlayfieldServices& services = PlayfieldServices::get();
    // The guard holds also for a choice of nothing.
    m_TileSelectCompleting = true;
    tileSelectTarget = tile;
    services.removeTutorialTarget("place in habitat", nullptr);

    // The farewell: the chosen arrow bounces out, the others fade.
    if (!tile) {
        cleanupTileSelectGui();
    } else {
        for (size_t i = 0; i < tileSelectOptions.size() && i < tileSelectBounceTweens.size(); ++i) {
            const bool chosen = tileSelectOptions[i] == tile;
            const auto bounce = tileSelectBounceTweens[i];
            if (chosen)
                bounce->setRepeatCount(3);
            // The chosen arrow's fade runs to full alpha, so it mainly serves as a timer that
            // keeps the arrow for 1.5 while the others are gone after 0.75.
            auto fade = std::make_shared<gpu2d::animation::Tween>(bounce->target(), chosen ? 1.5 : 0.75, "linear");
            fade->fadeTo(chosen ? 1.0 : 0.0);
            // A weak pointer, so a pending fade does not keep the playfield alive.
            std::weak_ptr<Playfield> weak = std::static_pointer_cast<Playfield>(shared_from_this());
            fade->setOnComplete([weak, bounce] {
                auto self = weak.lock();
                if (!self)
                    return;
                auto& tweens = self->tileSelectBounceTweens;
                // Looked up by identity, since earlier fades have shifted the indices. The last
                // one out clears the whole gui.
                auto at = std::find(tweens.begin(), tweens.end(), bounce);
                if (at != tweens.end())
                    tweens.erase(at);
                if (tweens.empty())
                    self->cleanupTileSelectGui();
            });
            tileSelectJuggler->add(fade);
        }
    }

    // Copied out before the members are cleared, so the callback runs with no selection open and
    // its function object stays alive.
    const FunctionPtr cancel = tileSelectCancelCallback;
    const FunctionPtr complete = tileSelectCompleteCallback;
    tileSelectValidateCallback = nullptr;
    tileSelectCompleteCallback = nullptr;
    tileSelectCancelCallback = nullptr;
    tileSelectInvalidSelectionCallback = nullptr;
    tileSelectOptions.clear();
    tileSelectInvalidOptions.clear();
    services.hideCancelPlacementButton();
    if (tile) {
        if (complete)
            complete->call({PlayfieldObjRef::wrap(tile)});
    } else if (cancel) {
        cancel->call({});
    }
    // The target is set only while the callback runs.
    tileSelectTarget = nullptr;
    m_TileSelectCompleting = false;
}

// Also works with no selection open: the cancel callback is then null and only the leftovers are
// cleared.
void Playfield::cancelTileSelect() {
    if (m_TileSelectCompleting)
        return;
    completeTileSelect(nullptr);
    PlayfieldServices::get().hideCancelPlacementButton();
}

// Disposes of the arrows but only detaches tileSelectGui, which the next selection fills again.
void Playfield::cleanupTileSelectGui() {
    tileSelectGui->removeChildren(0, -1, true);
    if (tileSelectGui->parent())
        tileSelectGui->parent()->removeChild(tileSelectGui.get(), false);
    tileSelectBounceTweens.clear();
    tileSelectJuggler->purge();
}

} // namespace engine
