/*
 * Holds the playfield's tinting, editor grid, layer switching and debug views, and the mode that
 * draws the background from prerendered image chunks. For the chunks, renderBackgroundChunk()
 * turns a square of the background container into a texture and an image, stored under a name made
 * from its corner. renderBackgroundBitmapTiles() makes all of them ahead, hidden, while
 * updateBackgroundBitmapTiles() shows, culls and fills in chunks as the view moves. The collision
 * and bad-z views share one red mark, so each clears the old marks before it sets its own. Ghost
 * layer and layer switching both end up relying on igRender() to put models and containers back in
 * place.
 */
#include "engine/display/Gpu2DUtils.h"
#include "engine/iso/Iso.h"
#include "engine/objects/Moby.h"
#include "engine/objects/Model.h"
#include "engine/playfield/Playfield.h"
#include "engine/playfield/PlayfieldObjects.h"
#include "engine/playfield/PlayfieldServices.h"
#include "engine/playfield/vo/LevelGameDataVO.h"
#include "engine/tiles/Tile.h"
#include "engine/tiles/TileTag.h"
#include "engine/util/Geom.h"
#include "engine/util/Utils.h"
#include "gpu2d/display/Image.h"
#include "gpu2d/display/Quad.h"
#include "gpu2d/display/Sprite.h"
#include "gpu2d/textures/RenderTexture.h"
#include "gpu2d/textures/Texture.h"
#include "rt/app/Log.h"
#include "rt/geom/Rectangle.h"
#include "rt/lang/Num.h"
#include "rt/lang/Object.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

namespace {

constexpr std::string_view kPlayfieldDebugLog = "Playfield";
constexpr std::string_view kRenderingBackgrounds = "Rendering backgrounds...";

// Wraps a single key and value into the options object that the object and rectangle lookups take.
rt::Value debugOptions(std::string_view key, const rt::Value& value) {
    auto options = rt::Object::create();
    options->set(key, value);
    return rt::Value(options);
}

// A tile with an action or a hover name keeps its art (it is tapped).
bool debugHasRollover(Tile& tile) {
    const auto data = tile.tileGameData();
    return !data->action.empty() || !data->hoverName.empty();
}

// The name is the key that ties image, texture and chunk position together: corner -200, 0 gives
// "background_-200x0". Both render paths must pass corners snapped to the chunk size, or the same
// area would be stored twice.
std::string debugChunkName(int32_t x, int32_t y) {
    return "background_" + std::to_string(x) + "x" + std::to_string(y);
}

} // namespace

// ---- tint refresh ------------------------------------------------------------------------------

bool Playfield::regionHasTintRectangles(int32_t region) {
    // The answer is cached per region, a negative one too. Code that adds or removes tint
    // rectangles later has to drop the region's entry from this map, or the old answer stays.
    auto found = m_RegionTintAnswers.find(region);
    if (found != m_RegionTintAnswers.end())
        return found->second;
    auto options = rt::Object::create();
    options->set("region", region);
    options->set("action", "tint");
    const bool has = !getAllRects(rt::Value(options)).empty();
    m_RegionTintAnswers[region] = has;
    return has;
}

void Playfield::updateAllMobyTints() {
    for (const GameObjPtr& obj : getAllMobys(rt::Value::null())) {
        // Without a tint rectangle the colour stays 1, 1, 1, so an object that has left a tinted
        // area is led back to that value.
        double r = 1, g = 1, b = 1;
        for (const auto& rect : getRectsByPos(obj->pos, debugOptions("region", obj->region))) {
            const auto data = rect->rectGameData();
            // The first tint rectangle found at the position wins; overlapping ones are not mixed.
            if (data->action == "tint") {
                r = data->tintR;
                g = data->tintG;
                b = data->tintB;
                break;
            }
        }
        obj->lerpTint(r, g, b, 2.0, rt::Value::null());
    }
}

// ---- editor grid -------------------------------------------------------------------------------

void Playfield::createGridLines() {
    // A second call replaces the old grid instead of stacking another one on it.
    if (m_GridLines) {
        Utils::safeRemovaleOfDisplayObject(m_GridLines.get());
        m_GridLines = nullptr;
    }
    m_GridLines = std::make_shared<gpu2d::display::Sprite>();
    m_GridLines->setName("m_GridLines");
    addChildAt(m_GridLines, 0);
    const auto line = [this](double c1, double r1, double c2, double r2) {
        m_GridLines->addChild(Geom::drawLine(2.0, 0x000000, 1.0, rt::num::toInt32(Iso::screenX(c1, r1, 0)),
                                             rt::num::toInt32(Iso::screenY(c1, r1, 0)),
                                             rt::num::toInt32(Iso::screenX(c2, r2, 0)),
                                             rt::num::toInt32(Iso::screenY(c2, r2, 0))));
    };
    // The half step puts the lines between whole coordinates: g = 0 gives the line at column 0.5,
    // between columns 0 and 1. The first line lies at -199.5 and the last at 200.5, which are also
    // the ends of the crossing lines, so the grid closes at its border.
    for (int32_t g = -200; g <= 200; ++g)
        line(g + 0.5, -199.5, g + 0.5, 200.5);
    for (int32_t g = -200; g <= 200; ++g)
        line(-199.5, g + 0.5, 200.5, g + 0.5);
}

// ---- background bitmap mode --------------------------------------------------------------------

void Playfield::updateBackgroundBitmapTiles() {
    if (!m_EnableBitmapBackground || !m_BackgroundBitmapDirty)
        return;
    PlayfieldServices& services = PlayfieldServices::get();
    constexpr double size = kBackgroundBitmapChunkSize;
    rt::Point tl = globalToLocal(rt::Point(0, 0));
    rt::Point br = globalToLocal(rt::Point(services.stageWidth(), services.stageHeight()));
    // The view is widened outward to whole chunks. With chunks of 100, a view from -130 to 250
    // becomes -200 to 300. floor and ceil do this for negative values too, where plain truncation
    // would go the wrong way.
    tl.setTo(std::floor(tl.x / size) * size, std::floor(tl.y / size) * size);
    br.setTo(std::ceil(br.x / size) * size, std::ceil(br.y / size) * size);

    for (int32_t i = m_BackgroundBitmap->numChildren() - 1; i >= 0; --i) {
        auto img = m_BackgroundBitmap->getChildAt(i);
        // The comparisons are strict, so a chunk that merely touches the widened view stays
        // visible. Culled images are hidden, not removed, and can be shown again without
        // rendering.
        if (img->visible() && (img->x() + size < tl.x || img->x() > br.x || img->y() + size < tl.y || img->y() > br.y)) {
            rt::Log::info(kPlayfieldDebugLog, "updateBitmapBackground() - culling " + img->name());
            img->setVisible(false);
            m_BackgroundBitmapFlattened = false;
        }
    }
    for (int32_t y = rt::num::toInt32(tl.y); y < br.y; y += kBackgroundBitmapChunkSize) {
        for (int32_t x = rt::num::toInt32(tl.x); x < br.x; x += kBackgroundBitmapChunkSize) {
            const std::string n = debugChunkName(x, y);
            if (auto child = m_BackgroundBitmap->getChildByName(n); child && child->visible())
                continue;
            rt::Log::info(kPlayfieldDebugLog, "updateBitmapBackground() - adding " + n);
            // The texture exists but its image is hidden: it was culled earlier or prerendered
            // ahead of time. Showing it is cheap, so the loop goes on instead of ending the call.
            if (m_BackgroundBitmapTextures.count(n)) {
                if (auto found = m_BackgroundBitmapImages.find(n); found != m_BackgroundBitmapImages.end())
                    found->second->setVisible(true);
                m_BackgroundBitmapFlattened = false;
                continue;
            }
            const rt::Value status = services.getLoadingStatus();
            // The message is set in one call and the rendering waits for a later one, which gives
            // the status a chance to appear before the slow work starts.
            if (!status.isString() || status.toString() != kRenderingBackgrounds) {
                services.setLoadingStatus(std::string(kRenderingBackgrounds));
                return;
            }
            rt::Log::info(kPlayfieldDebugLog, "updateBitmapBackground() - rendering bitmapData " + n);
            renderBackgroundChunk(n, x, y);
            m_BackgroundBitmapFlattened = false;
            return;
        }
    }
    // Reached only when no chunk of the view is missing. Flattening waits until here so that it
    // happens once per batch of changes rather than after each chunk.
    if (!m_BackgroundBitmapFlattened) {
        m_BackgroundBitmap->flatten();
        m_BackgroundBitmapFlattened = true;
    }
    m_BackgroundBitmapDirty = false;
    const rt::Value status = services.getLoadingStatus();
    // The status is replaced only while it still holds this method's own message, so a message set
    // by other code in the meantime is kept.
    if (status.isString() && status.toString() == kRenderingBackgrounds)
        services.setLoadingStatus("");
}

// Draws from the background container, so the tiles in that square must still have their art
// loaded. The name must be the one debugChunkName() gives for x and y. When no texture comes back,
// nothing is stored and the chunk still counts as missing.
std::shared_ptr<gpu2d::display::Image> Playfield::renderBackgroundChunk(const std::string& name, int32_t x,
                                                                         int32_t y) {
    rt::Rectangle region(x, y, kBackgroundBitmapChunkSize, kBackgroundBitmapChunkSize);
    auto texture = Gpu2DUtils::textureFromDisplayObject(background.get(), &region);
    if (!texture)
        return nullptr;
    // Texture and image are entered together: the update pass takes an entry in the texture map as
    // a sign that an image can be shown.
    m_BackgroundBitmapTextures[name] = texture;
    auto image = std::make_shared<gpu2d::display::Image>(texture);
    image->setName(name);
    image->setSmoothing("none");
    image->setX(x);
    image->setY(y);
    m_BackgroundBitmapImages[name] = image;
    m_BackgroundBitmap->addChild(image);
    return image;
}

void Playfield::renderBackgroundBitmapTiles() {
    if (!m_EnableBitmapBackground)
        return;
    const double w = background->width();
    const double h = background->height();
    // An empty or unmeasurable background has no bounds to cut into chunks.
    if (w == 0 || std::isnan(w) || h == 0 || std::isnan(h))
        return;
    constexpr double size = kBackgroundBitmapChunkSize;
    const rt::Rectangle b = background->getBounds(nullptr);
    // With chunks of 100, bounds starting at -30 and 250 wide run from -100 to 300, which gives
    // columns at -100, 0, 100 and 200.
    const int32_t left = rt::num::toInt32(std::floor(b.x / size) * size);
    const int32_t top = rt::num::toInt32(std::floor(b.y / size) * size);
    const double right = std::ceil((b.x + b.width) / size) * size;
    const double bottom = std::ceil((b.y + b.height) / size) * size;
    for (int32_t y = top; y < bottom; y += kBackgroundBitmapChunkSize) {
        for (int32_t x = left; x < right; x += kBackgroundBitmapChunkSize) {
            const std::string n = debugChunkName(x, y);
            if (m_BackgroundBitmapTextures.count(n))
                continue;
            rt::Log::info(kPlayfieldDebugLog, "updateBitmapBackground() - rendering bitmapData " + n);
            // The images start hidden; updateBackgroundBitmapTiles() shows those the view reaches.
            if (auto image = renderBackgroundChunk(n, x, y))
                image->setVisible(false);
        }
    }
    // On the home world the tiles keep their art. The region check guards the index used below.
    if (PlayfieldServices::get().onHomeWorld() || !validRegion(curRegion))
        return;
    // Unloading comes after all rendering, since the chunks are drawn from these very tiles. The
    // loop walks a copy of the list, so a change to the region's list during unload() cannot upset
    // it.
    for (const TilePtr& tile : TileList(regionTiles[static_cast<size_t>(curRegion)])) {
        if (tile->layer == LAYER_BACKGROUND && !debugHasRollover(*tile))
            tile->unload();
    }
}

// ---- collision and bad-z views -----------------------------------------------------------------

void Playfield::debugMark(GameObj& obj) {
    // The set stores plain addresses and does not keep the object alive.
    obj.setRedColorTransform();
    m_DebugMarks.insert(&obj);
}

void Playfield::debugUnmark(GameObj& obj) {
    obj.setNormalColorTransform();
    m_DebugMarks.erase(&obj);
}

// Marks floor tiles that cannot be walked on. hideBadZ() runs first because it clears the marks of
// all tiles, including those left by the other view.
void Playfield::showCollision() {
    hideBadZ();
    for (const GameObjPtr& obj : getAllObjects(rt::Value::null())) {
        auto* tile = dynamic_cast<Tile*>(obj.get());
        if (tile && tile->tag() && tile->tag()->itemType == TileTag::ITEM_TYPE_FLOOR &&
            !isTileWalkable(tile->pos, rt::Value::null()))
            debugMark(*tile);
    }
}

// Only floor tiles are cleared, as showCollision() marks no others. hideBadZ() has to cover every
// tile, because showBadZ() can also mark tiles that are not floor.
void Playfield::hideCollision() {
    for (const GameObjPtr& obj : getAllObjects(rt::Value::null())) {
        auto* tile = dynamic_cast<Tile*>(obj.get());
        if (tile && tile->tag() && tile->tag()->itemType == TileTag::ITEM_TYPE_FLOOR)
            debugUnmark(*tile);
    }
}

void Playfield::hideBadZ() {
    for (const GameObjPtr& obj : getAllObjects(rt::Value::null())) {
        if (auto* tile = dynamic_cast<Tile*>(obj.get()))
            debugUnmark(*tile);
    }
}

void Playfield::showBadZ() {
    hideBadZ();
    std::map<std::string, std::vector<Tile*>> seen;
    const rt::Value flatten = debugOptions("flattenZ", true);
    for (const GameObjPtr& obj : getAllObjects(debugOptions("layer", LAYER_FOREGROUND))) {
        auto* t = dynamic_cast<Tile*>(obj.get());
        if (!t)
            continue;
        // First test: two different floor or ramp tiles sharing a place in the collision grid are
        // both marked.
        if (t->tag() && t->tag()->isFloorOrRamp()) {
            for (const GameObjPtr& o : getCollGridObjects(t->pos, t->region)) {
                auto* other = dynamic_cast<Tile*>(o.get());
                if (other && other != t && other->tag() && other->tag()->isFloorOrRamp()) {
                    debugMark(*t);
                    debugMark(*other);
                }
            }
        }
        // Second test: the height is taken off both coordinates, and tiles that then share a cell
        // at different heights are marked. A tile at 5, 5 with z 2 falls on 3, 3, the same cell as
        // a tile at 3, 3 with z 0, so both turn red.
        IsoVec flat(t->pos.x - t->pos.z, t->pos.y - t->pos.z, 0);
        std::vector<Tile*>& list = seen[flat.nodeStr2d()];
        for (Tile* u : list) {
            if (u->pos.z != t->pos.z) {
                debugMark(*t);
                debugMark(*u);
            }
        }
        // Added after the comparison, so a tile is not compared with itself and each pair is
        // checked once.
        list.push_back(t);
    }
}

// ---- position grid and ghost layer -------------------------------------------------------------

void Playfield::drawPosGrid(const TilePtr& tile) {
    // The old grid is found by its name, so at most one is shown, and passing a null tile simply
    // clears it.
    if (auto old = Utils::getChildByName(this, "debugPosGrid"); old && old->parent())
        old->parent()->removeChild(old.get(), true);
    if (!tile)
        return;
    auto grid = std::make_shared<gpu2d::display::Sprite>();
    grid->setName("debugPosGrid");
    for (const IsoVec& p : tile->getPosGridSimple()) {
        auto marker = PlayfieldServices::get().getUiImage("tile_footprint_invalid");
        marker->setX(Iso::getX(p));
        marker->setY(Iso::getY(p));
        // A Model has its own sizing method; any other display object takes plain width and
        // height.
        if (auto* model = dynamic_cast<Model*>(marker.get())) {
            model->setWidthHeight(Iso::getTileWidth(), Iso::getTileHeight(), 1, -1);
        } else {
            marker->setWidth(Iso::getTileWidth());
            marker->setHeight(Iso::getTileHeight());
        }
        grid->addChild(marker);
    }
    addChild(grid);
}

// Shows the foreground tiles of the other regions half transparent over the current one. Calling
// it again while visible rebuilds the layer, for instance after a change of region.
void Playfield::showGhostLayer() {
    ghostLayerVisible = true;
    if (!ghostLayer) {
        // Made on first use, just above the drag objects.
        ghostLayer = std::make_shared<gpu2d::display::Sprite>();
        ghostLayer->setName("ghostLayer");
    }
    if (!ghostLayer->parent())
        addChildAt(ghostLayer, dragClip->parent() == this ? getChildIndex(dragClip.get()) + 1 : numChildren());
    // Emptied first, or models from an earlier call could stay although their tile now belongs to
    // the current region.
    Utils::removeChildren(ghostLayer.get(), 10000);
    for (const TilePtr& t : *layerTiles[LAYER_FOREGROUND]) {
        if (t->region != curRegion) {
            if (t->model())
                ghostLayer->addChild(t->model());
            t->igRender(0);
            t->setVisible(true);
            t->setAlpha(0.5);
        } else {
            t->setAlpha(1.0);
        }
    }
}

void Playfield::hideGhostLayer() {
    ghostLayerVisible = false;
    for (const TilePtr& t : *layerTiles[LAYER_FOREGROUND])
        t->setAlpha(1.0);
    // igRender() takes the models of other regions off their parent and rebuilds the current
    // region's display list. What is still in the ghost layer after that is removed below.
    igRender(rt::Value::null());
    if (ghostLayer)
        Utils::removeChildren(ghostLayer.get(), 10000);
}

void Playfield::toggleGhostLayer() {
    if (ghostLayerVisible)
        hideGhostLayer();
    else
        showGhostLayer();
}

// ---- tint and layers ---------------------------------------------------------------------------

void Playfield::applyProximityTinting(const IsoVec& pos, const rt::Value& options) {
    const int32_t region = rt::num::toInt32(Utils::getObjectVal(options, "region", curRegion).toNumber());
    const double r = Utils::getObjectVal(options, "rMul", 0).toNumber();
    const double g = Utils::getObjectVal(options, "gMul", 0).toNumber();
    const double b = Utils::getObjectVal(options, "bMul", 0).toNumber();
    const rt::Value base = debugOptions("useTintStrAsBase", true);
    for (const GameObjPtr& obj : getAllObjects(debugOptions("region", region))) {
        // The strength grows with distance: 0 at the position itself, 0.5 at a distance of 20, 1
        // at 40 and 2 at 80. No upper limit is applied here.
        const double s = IsoVec::dist2D(&pos, &obj->pos) / 40;
        obj->lerpTint(r, g, b, s, base);
    }
}

void Playfield::setLayerVisibility(int32_t layer, bool visible) {
    if (!validLayer(layer))
        return;
    // Set before igRender() is called below, because igRender() reads this flag to decide which
    // containers to attach.
    layerVisibility[static_cast<size_t>(layer)] = visible;
    const auto& clip = layerClips[static_cast<size_t>(layer)];
    if (clip && !visible && clip->parent() == this) {
        // The container is taken out without being disposed, since showing the layer again
        // attaches the same one.
        removeChild(clip.get(), false);
    } else if (clip && visible && clip->parent() != this) {
        // Back at its place: below the first later layer container present.
        int32_t index = numChildren();
        for (int32_t later = layer + 1; later < TOTAL_LAYERS; ++later) {
            const auto& next = layerClips[static_cast<size_t>(later)];
            if (next && next->parent() == this) {
                index = getChildIndex(next.get());
                break;
            }
        }
        if (layer == LAYER_BACKGROUND && m_GridLines && m_GridLines->parent() == this)
            index = std::max(index, getChildIndex(m_GridLines.get()) + 1);
        addChildAt(clip, layer == LAYER_BACKGROUND && !(m_GridLines && m_GridLines->parent() == this) ? 0 : index);
    }
    igRender(rt::Value::null());
}

} // namespace engine
