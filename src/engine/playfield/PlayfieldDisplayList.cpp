/*
 * Decides which models hang in the playfield's containers, and in what order. igRender() is the
 * full pass: it positions the tiles and objects of one region, detaches those of others, restores
 * the container order and then usually calls updateDisplayList(). That one is the lighter pass run
 * when the view moves: it asks the quad tree for the tiles near the stage and changes only the
 * difference to what is already attached. The rest handles overlays and the HUD, and keeps the
 * render buckets, which group tiles by region and coarse grid cell, with their screen bounds.
 */
#include "engine/creatures/Monster.h"
#include "engine/defs/loot/Loot.h"
#include "engine/iso/Iso.h"
#include "engine/iso/IsoVec.h"
#include "engine/objects/GameObj.h"
#include "engine/playfield/Playfield.h"
#include "engine/playfield/PlayfieldServices.h"
#include "engine/playfield/QuadTree.h"
#include "engine/playfield/vo/RenderBucketVO.h"
#include "engine/tiles/Tile.h"
#include "engine/util/Utils.h"
#include "gpu2d/display/DisplayObject.h"
#include "gpu2d/display/Sprite.h"
#include "rt/geom/Point.h"
#include "rt/lang/Num.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

namespace {

// Goes from a display child back to its owner through the shared model map. The result is null for
// children without an owner and for owners that are not tiles.
const Tile* displayListTileOf(const gpu2d::display::DisplayObject* child) {
    const auto& owners = GameObj::modelToGameObj();
    auto found = owners.find(child);
    return found == owners.end() ? nullptr : dynamic_cast<const Tile*>(found->second);
}

bool displayListHolds(const gpu2d::display::Sprite& container, const gpu2d::display::DisplayObject* child) {
    return child && child->parent() == &container;
}

} // namespace

// ---- display list ------------------------------------------------------------------------------

void Playfield::updateDisplayList() {
    // Has to come before the lookup, as regenerating may replace the tree that the pointer below
    // refers to.
    if (m_QuadTreeNeedsRegenerate)
        regenerateQuadTree();
    const QuadTree* tree = quadTrees[static_cast<size_t>(curRegion)].get();
    // Leaving here keeps the recorded position unchanged, so update() tries again as long as the
    // view differs from it.
    if (!tree)
        return;
    ++m_DisplayListUpdates;
    PlayfieldServices& services = PlayfieldServices::get();
    // Tiles get a margin of one tile around the stage, gameplay objects one of four, so objects
    // are attached and playing well before they come into view.
    const int32_t mx1 = rt::num::toInt32(Iso::widthOnScreen(1));
    const int32_t my1 = rt::num::toInt32(Iso::heightOnScreen(1));
    const int32_t mx4 = rt::num::toInt32(Iso::widthOnScreen(4));
    const int32_t my4 = rt::num::toInt32(Iso::heightOnScreen(4));
    displayListLastX = x();
    displayListLastY = y();

    gpu2d::display::Sprite& fg = *layerClips[LAYER_FOREGROUND];
    const auto& owners = GameObj::modelToGameObj();
    // A snapshot of what the foreground holds before this pass changes it. Children without an
    // owner in the model map are passed over and left alone.
    std::unordered_map<const GameObj*, int32_t> displayed;
    std::vector<Tile*> displayedTiles;
    for (int32_t i = 0; i < fg.numChildren(); ++i) {
        auto found = owners.find(fg.getChildAt(i).get());
        if (found == owners.end())
            continue;
        displayed[found->second] = i;
        if (auto* tile = dynamic_cast<Tile*>(found->second))
            displayedTiles.push_back(tile);
    }

    quadTreeNodeIds.reset();
    const double w = services.stageWidth();
    const double h = services.stageHeight();
    // The widened stage corners are turned into playfield coordinates, which is what the tree is
    // searched in.
    const rt::Point tl = globalToLocal(rt::Point(-mx1, -my1));
    const rt::Point br = globalToLocal(rt::Point(mx1 + w, my1 + h));
    const std::vector<Tile*> visible = tree->find(tl.x, tl.y, br.x, br.y, LAYER_FOREGROUND);
    for (Tile* tile : visible) {
        // Notes which tree nodes hold at least one visible tile in this pass; the reset above
        // drops those of the last one.
        if (tile->parentQuadTreeNode)
            quadTreeNodeIds.setIndex(static_cast<int32_t>(tile->parentQuadTreeNode->index()), true);
    }

    // Membership by stamps instead of sets: displayed tiles get m + 1, visible ones m + 2.
    const int32_t m = s_UpdateDisplayListMarkerValue;
    s_UpdateDisplayListMarkerValue = m + 1;
    for (Tile* tile : displayedTiles)
        tile->updateDisplayListMarker = m + 1;
    std::vector<Tile*> toAdd;
    for (Tile* tile : visible) {
        if (tile->updateDisplayListMarker < m + 1)
            toAdd.push_back(tile);
        // Stamping at once also means that a tile listed twice in the result would be added only
        // once.
        tile->updateDisplayListMarker = m + 2;
    }
    s_UpdateDisplayListMarkerValue = m + 2;
    for (Tile* tile : displayedTiles) {
        // The parent check skips a tile whose model is gone or hangs elsewhere by now. The model
        // is not disposed, because the tile needs it again when the view returns.
        if (tile->updateDisplayListMarker < m + 2 && displayListHolds(fg, tile->model().get()))
            fg.removeChild(tile->model().get(), false);
    }

    // The merge below relies on this order, since it walks the children once. The stable sort
    // keeps tiles of equal index in the order the tree gave them.
    std::stable_sort(toAdd.begin(), toAdd.end(),
                     [](const Tile* a, const Tile* b) { return GameObj::compareBySortIndex(*a, *b) < 0; });
    int32_t i = 0;
    for (Tile* t : toAdd) {
        if (!t->model())
            continue;
        bool placed = false;
        while (i < fg.numChildren()) {
            const Tile* other = displayListTileOf(fg.getChildAt(i).get());
            ++i;
            // The new model goes in front of the first tile with a larger index. With children 10,
            // 20, 30 and a new 15, i is 2 when 20 is found, and 15 goes in at 1. The 20 moves to
            // 2, where i already points, so a following 17 is compared with it next. Equal indices
            // do not stop the walk, so the new tile lands behind them.
            if (other && other->sortIndex > t->sortIndex) {
                fg.addChildAt(t->model(), i - 1);
                placed = true;
                break;
            }
        }
        // No larger tile is left, so the end of the list is the right place.
        if (!placed)
            fg.addChild(t->model());
    }

    const bool playMode = services.gameMode() == kGameModePlay;
    for (size_t k = 0; k < gameplayObjects.size(); ++k) {
        GameObjPtr obj = gameplayObjects[k];
        if (!checkGameplayObjectVisibility(*obj))
            continue;
        if (isObjectOnScreenWithMargin(*obj, mx4, my4)) {
            // Outside play mode monsters are not attached by this pass, and neither their sorting
            // nor their playing state is touched.
            if (!playMode && dynamic_cast<const Monster*>(obj.get()))
                continue;
            // Tested against the snapshot taken at the start, not the current children.
            if (!displayed.count(obj.get()) && obj->model())
                fg.addChild(obj->model());
            sortObject(*obj);
            // play() is called only on the change of state, so an animation is not started anew
            // with every pass.
            if (obj->isPlaying != GameObj::PLAYING) {
                obj->isPlaying = GameObj::PLAYING;
                Utils::play(obj->model().get());
            }
        } else if (obj->isPlaying != GameObj::STOPPED) {
            // Only the state: the model stays where it is.
            obj->isPlaying = GameObj::STOPPED;
        }
    }
}

// Options: "region" picks the region to render (default the current one), "sort" sorts at once
// instead of waiting for the next update(), and "updateDisplayList" set to false leaves out the
// culling pass.
void Playfield::igRender(const rt::Value& options) {
    ++m_IgRenders;
    const double scale = Iso::getScale();
    const int32_t region = rt::num::toInt32(Utils::getObjectVal(options, "region", curRegion).toNumber());
    const bool sortNow = Utils::getObjectVal(options, "sort", false).toBoolean();
    const bool cull = Utils::getObjectVal(options, "updateDisplayList", true).toBoolean();

    // The bounds can only widen while tiles are rendered, so they have to be reset first.
    resetRenderBucketBounds();
    for (int32_t layer = 0; layer < TOTAL_LAYERS; ++layer) {
        if (!layerVisibility[static_cast<size_t>(layer)])
            continue;
        const TileList& tiles = *layerTiles[static_cast<size_t>(layer)];
        for (size_t k = 0; k < tiles.size(); ++k) {
            const TilePtr tile = tiles[k];
            if (tile->region == region) {
                tile->igRender(scale);
                updateRenderBucketBounds(*tile);
                // Loading a region empties the background; the layers that are
                // not culled get their region's models back here.
                const auto& model = tile->model();
                // Foreground models are left out because updateDisplayList() attaches just those
                // near the stage.
                if (layer != LAYER_FOREGROUND && model && !model->parent())
                    layerClips[static_cast<size_t>(layer)]->addChild(model);
            } else {
                Utils::safeRemovaleOfDisplayObject(tile->model().get());
            }
        }
    }
    for (size_t k = 0; k < gameplayObjects.size(); ++k) {
        const GameObjPtr obj = gameplayObjects[k];
        if (obj->region == region)
            obj->igRender(1.0);
        else
            Utils::safeRemovaleOfDisplayObject(obj->model().get());
        Utils::stop(obj->model().get());
        obj->setVisible(checkGameplayObjectVisibility(*obj));
    }
    for (size_t k = 0; k < loots.size(); ++k) {
        if (loots[k]->region == region)
            loots[k]->igRender(1.0);
    }

    std::vector<std::shared_ptr<gpu2d::display::Sprite>> order;
    for (int32_t layer = 0; layer < TOTAL_LAYERS; ++layer) {
        const auto& clip = layerClips[static_cast<size_t>(layer)];
        // Hidden layers are left out, so the containers after them move down. With the foreground
        // hidden, the order is background 0, drag 1, loot 2, HUD 3 and overlay 4.
        if (layerVisibility[static_cast<size_t>(layer)])
            order.push_back(clip);
        else if (clip->parent() == this)
            removeChild(clip.get(), false);
    }
    order.insert(order.end(), {lootLayer, hudLayer, overlayLayer});
    for (size_t j = 0; j < order.size(); ++j) {
        const int32_t index = static_cast<int32_t>(j);
        // While containers are missing, the wanted index can lie past the end of the child list,
        // hence the limit. The index check that follows then corrects the place if needed.
        if (order[j]->parent() != this)
            addChildAt(order[j], std::min(index, numChildren()));
        if (getChildIndex(order[j].get()) != index)
            setChildIndex(order[j].get(), index);
    }

    // Sorting precedes the culling pass, which inserts tiles by their sort index.
    if (sortNow) {
        queueSort(options);
        sortIfNecessary();
    }
    if (cull)
        updateDisplayList();
}

// ---- overlays and the HUD layer ----------------------------------------------------------------

void Playfield::addOverlay(const DisplayObjectPtr& obj, int32_t ox, int32_t oy) {
    if (!obj)
        return;
    // Removing first keeps an object from being listed twice and moves a repeated overlay to the
    // top.
    removeOverlay(obj);
    overlayLayer->addChild(obj);
    obj->setX(ox);
    obj->setY(oy);
    overlays.push_back(obj);
}

void Playfield::removeOverlay(const DisplayObjectPtr& obj) {
    if (!obj)
        return;
    if (obj->parent() == overlayLayer.get())
        overlayLayer->removeChild(obj.get(), false);
    // The list entry goes even if the object has been moved to another parent in the meantime.
    auto found = std::find(overlays.begin(), overlays.end(), obj);
    if (found != overlays.end())
        overlays.erase(found);
}

void Playfield::addHud(const DisplayObjectPtr& obj) {
    if (!obj)
        return;
    // Not disposed, since the same object is attached again right after.
    removeHud(obj, false);
    hudLayer->addChild(obj);
}

void Playfield::removeHud(const DisplayObjectPtr& obj, bool dispose) {
    // An object that hangs anywhere else is left untouched, even when dispose is set.
    if (obj && obj->parent() == hudLayer.get())
        hudLayer->removeChild(obj.get(), dispose);
}

void Playfield::moveTileLayer(const TilePtr& tile, int32_t layer) {
    if (!tile || layer == tile->layer)
        return;
    // A full remove and add, rather than just changing the layer number, lets both methods keep
    // the tile lists and their other records in step.
    removeTile(tile, true);
    addTile(tile, layer);
}

// ---- render buckets ----------------------------------------------------------------------------

void Playfield::initRenderBuckets() {
    // Ids start again at 0, so the lists and the cache must be emptied together with the counter;
    // otherwise old and new buckets could share an id.
    maxRenderBucketID = 0;
    for (auto& list : renderBuckets)
        list.clear();
    for (auto& map : renderBucketCache)
        map.clear();
}

std::string Playfield::getRenderBucketHashStr(const IsoVec& pos) {
    IsoVec cell = pos;
    cell.round(0);
    const double col = rt::num::round(cell.x);
    const double row = rt::num::round(cell.y);
    const double d = RENDER_BUCKET_DIMENSION;
    // Rounding centres a bucket on a multiple of the dimension instead of starting it there. If
    // the dimension were 10, column 14 and row 27 would give "1_3", and column 16 would already
    // fall into bucket 2.
    return std::to_string(rt::num::toInt32(rt::num::round(col / d))) + "_" +
           std::to_string(rt::num::toInt32(rt::num::round(row / d)));
}

// Creates the bucket on first request, so even a plain lookup can add one. A tile with an invalid
// region is filed under region 0. List and cache share the same bucket object, so the returned
// reference stays good while either still holds it.
vo::RenderBucketVO& Playfield::getRenderBucketForTile(const Tile& tile) {
    const size_t region = validRegion(tile.region) ? static_cast<size_t>(tile.region) : 0;
    std::string key = getRenderBucketHashStr(tile.pos);
    auto& map = renderBucketCache[region];
    auto found = map.find(key);
    if (found != map.end())
        return *found->second;
    auto bucket = std::make_shared<vo::RenderBucketVO>();
    // The counter runs across all regions, so an id is not repeated in another region.
    bucket->id = maxRenderBucketID++;
    bucket->hashStr = key;
    renderBuckets[region].push_back(bucket);
    // The key is moved away here, so hashStr has to take its copy before this line.
    map.emplace(std::move(key), bucket);
    return *bucket;
}

void Playfield::addTileToRenderBuckets(const TilePtr& tile) {
    vo::RenderBucketVO& bucket = getRenderBucketForTile(*tile);
    if (std::find(bucket.tiles.begin(), bucket.tiles.end(), tile) == bucket.tiles.end())
        bucket.tiles.push_back(tile);
    tile->renderBucketID = bucket.id;
}

// Searches by the stored id and not by position, so it still finds the bucket after the tile has
// moved. The region must still be the one the tile was added under, because only that region's
// list is searched. A negative id means the tile is in no bucket.
void Playfield::removeTileFromRenderBucket(const TilePtr& tile) {
    if (tile->renderBucketID < 0 || !validRegion(tile->region))
        return;
    for (const auto& bucket : renderBuckets[static_cast<size_t>(tile->region)]) {
        if (bucket->id != tile->renderBucketID)
            continue;
        auto found = std::find(bucket->tiles.begin(), bucket->tiles.end(), tile);
        if (found != bucket->tiles.end())
            bucket->tiles.erase(found);
        return;
    }
}

void Playfield::updateRenderBucketBounds(const Tile& tile) {
    vo::RenderBucketVO& b = getRenderBucketForTile(tile);
    const double w = tile.width();
    const double h = tile.height();
    // The width counts to both sides of x, the height only downward from y. A tile at 100, 50 with
    // a size of 40 by 30 covers 60 to 140 across and 50 to 80 down.
    b.minX = std::min(tile.x - w, b.minX);
    b.maxX = std::max(tile.x + w, b.maxX);
    b.minY = std::min(tile.y, b.minY);
    b.maxY = std::max(tile.y + h, b.maxY);
}

void Playfield::resetRenderBucketBounds() {
    if (!validRegion(curRegion))
        return;
    for (const auto& b : renderBuckets[static_cast<size_t>(curRegion)]) {
        // The limits start reversed, so the first tile sets both ends. A bucket without rendered
        // tiles keeps minX above maxX, which tells it apart from a real area. This works for
        // coordinates within 99999 of the origin.
        b->minX = 99999;
        b->maxX = -99999;
        b->minY = 99999;
        b->maxY = -99999;
    }
}

void Playfield::updateViewBounds(const Tile& tile) {
    const rt::Point p = Iso::getScreenCoords(tile.pos);
    // Bounds that started at 0 would never move for a world lying on one
    // side of the origin: they start at the first tile and widen from there.
    if (!m_ViewBoundsStarted) {
        m_ViewBoundsStarted = true;
        viewBoundScreenLeft = viewBoundScreenRight = p.x;
        viewBoundScreenTop = viewBoundScreenBot = p.y;
        viewBoundIsoLeft = viewBoundIsoRight = viewBoundIsoTop = viewBoundIsoBot = tile.pos;
        return;
    }
    // Each edge keeps the screen value together with the position of the tile that set it, so the
    // two must change together. The four tests are independent, as one tile can push out two edges
    // at once, such as left and top. On a tie the earlier tile stays, and nothing here narrows the
    // bounds again.
    if (p.x < viewBoundScreenLeft) {
        viewBoundScreenLeft = p.x;
        viewBoundIsoLeft = tile.pos;
    }
    if (p.x > viewBoundScreenRight) {
        viewBoundScreenRight = p.x;
        viewBoundIsoRight = tile.pos;
    }
    if (p.y < viewBoundScreenTop) {
        viewBoundScreenTop = p.y;
        viewBoundIsoTop = tile.pos;
    }
    if (p.y > viewBoundScreenBot) {
        viewBoundScreenBot = p.y;
        viewBoundIsoBot = tile.pos;
    }
}

} // namespace engine
