// Game: the level's background layers. Each layer is drawn once into a
// texture inside a flattened sprite large enough to scroll at its own speed;
// afterwards only the sprites move with the camera.

#include "game/session/Game.h"

#include "engine/app/Globals.h"
#include "engine/defs/LevelTag.h"
#include "engine/defs/TagListFields.h"
#include "engine/defs/vo/BackgroundClipVO.h"
#include "engine/defs/vo/BackgroundTagVO.h"
#include "engine/defs/vo/FilenameTagVO.h"
#include "engine/display/Display.h"
#include "engine/display/Gpu2DUtils.h"
#include "engine/iso/Iso.h"
#include "engine/objects/vo/LoadArgumentsVO.h"
#include "engine/playfield/Playfield.h"
#include "engine/playfield/PlayfieldObjects.h"
#include "engine/playfield/PlayfieldServices.h"
#include "engine/util/MathUtils.h"
#include "engine/util/Profiler.h"
#include "engine/util/SyncCurryCallbackObject.h"
#include "engine/util/Utils.h"
#include "game/session/Debug.h"
#include "gpu2d/display/Image.h"
#include "gpu2d/display/Quad.h"
#include "gpu2d/display/Sprite.h"
#include "gpu2d/display/Stage.h"
#include "gpu2d/textures/Texture.h"
#include "gpu2d/utils/MathUtil.h"
#include "managers/assets/MovieClipAssetManager.h"
#include "managers/platform/DeviceCapabilitiesManager.h"
#include "rt/display/MovieClip.h"
#include "rt/geom/Matrix.h"
#include "rt/geom/Point.h"
#include "rt/image/BitmapData.h"
#include "rt/lang/Error.h"
#include "rt/lang/Num.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace game {

namespace {

using engine::vo::BackgroundClipVO;
using engine::vo::BackgroundTagVO;

constexpr std::string_view kAsterisks = "*****************************************";

double backgroundStageWidth() {
    return Globals::stage ? Globals::stage->stageWidth() : Globals::s_UIStageWidth;
}

double backgroundStageHeight() {
    return Globals::stage ? Globals::stage->stageHeight() : Globals::s_UIStageHeight;
}

// The fraction is dropped before rounding up, so 300.7 becomes 300 and then 512.
int32_t powerOfTwoOf(double side) {
    return gpu2d::utils::getNextPowerOfTwo(rt::num::toInt32(side));
}

// Only low-memory devices have a format picked from the bitmap's content; elsewhere nullopt leaves
// the choice to textureFromBitmapData.
std::optional<std::string> backgroundTextureFormat(const rt::BitmapData& bitmap) {
    if (managers::DeviceCapabilitiesManager::isLowMemory())
        return engine::Gpu2DUtils::detectRequiredFormat(bitmap);
    return std::nullopt;
}

std::string backgroundFileName(const BackgroundTagVO& tag) {
    return tag.filenameTag ? tag.filenameTag->getFilename() : std::string();
}

// A list that yields no numbers matches no region, and renderBackground then skips the layer.
bool regionListHas(const rt::Value& regionList, int32_t region) {
    for (double each : engine::TagListFields::numbers(regionList)) {
        if (each == region)
            return true;
    }
    return false;
}

// The caught error's own text arrives in what; the lines after it give the clip's size and scale
// at that moment. A null source is logged as "null" with zeros.
void logBackgroundError(std::string_view title, const std::string& what, const rt::DisplayObject* source) {
    Debug::log(title, 0);
    Debug::log(kAsterisks, 0);
    Debug::log(what, 0);
    const std::string name = source ? source->name() : std::string("null");
    Debug::log("backgroundClip: " + name + " is way too big", 0);
    const double width = source ? source->width() : 0;
    const double height = source ? source->height() : 0;
    const double scaleX = source ? source->scaleX() : 0;
    const double scaleY = source ? source->scaleY() : 0;
    Debug::log("    width: " + rt::num::toString(width) + "    height: " + rt::num::toString(height), 0);
    Debug::log("    scaleX: " + rt::num::toString(scaleX) + "    scaleY: " + rt::num::toString(scaleY), 0);
    Debug::log(kAsterisks, 0);
}

// One repeating image over the layer, from the texture the first render kept.
std::shared_ptr<gpu2d::display::Sprite> tileSprite(const BackgroundClipVO& record, double layerWidth,
                                                   double layerHeight) {
    const BackgroundTagVO& tag = *record.tag;
    auto tile = std::make_shared<gpu2d::display::Sprite>();
    tile->setName("tileClip");
    const double sx = record.repeatScaleX;
    const double sy = record.repeatScaleY;
    const double textureWidth = record.texture->width();
    const double textureHeight = record.texture->height();
    // A horizontal strip is one tile high and a vertical strip one tile wide; with any other
    // method the image covers the layer both ways.
    const double shownHeight =
        tag.tileMethod == BackgroundTagVO::TILE_METHOD_HORIZONTAL ? sy * textureHeight : layerHeight;
    const double shownWidth = tag.tileMethod == BackgroundTagVO::TILE_METHOD_VERTICAL ? sx * textureWidth : layerWidth;
    auto image = std::make_shared<gpu2d::display::Image>(record.texture);
    image->setName("tiledImage");
    image->setWidth(shownWidth);
    image->setHeight(shownHeight);
    // Counts how often the tile repeats across the image. With a 256 pixel tile and sx 0.5, one
    // repeat covers 128 pixels on screen, so a shown width of 1280 gives u = 1280 / 256 / 0.5 =
    // 10.
    const double u = shownWidth / record.tileWidth / sx;
    const double v = shownHeight / record.tileHeight / sy;
    // Vertices run top left, top right, bottom left, bottom right, and the first keeps its
    // coordinates. Values above 1 tile the picture only because makeTileTexture creates the
    // texture with the repeat option.
    image->setTexCoordsTo(1, u, 0);
    image->setTexCoordsTo(2, 0, v);
    image->setTexCoordsTo(3, u, v);
    tile->addChild(image);
    if (tag.tileMethod == BackgroundTagVO::TILE_METHOD_HORIZONTAL)
        tile->setY((layerHeight - sy * tag.scale * record.sourceHeight) * tag.yPercent);
    if (tag.tileMethod == BackgroundTagVO::TILE_METHOD_VERTICAL)
        tile->setX((layerWidth - sx * tag.scale * record.sourceWidth) * tag.xPercent);
    return tile;
}

// The image keeps the texture's own size, because makeSingleTexture has already drawn the layer's
// scale into the pixels.
std::shared_ptr<gpu2d::display::Sprite> singleSprite(const BackgroundClipVO& record) {
    auto single = std::make_shared<gpu2d::display::Sprite>();
    single->setName("singleClip");
    auto image = std::make_shared<gpu2d::display::Image>(record.texture);
    image->setName("singleImage");
    single->addChild(image);
    return single;
}

// Draws the tile art once into its repeating texture.
void makeTileTexture(BackgroundClipVO& record) {
    const BackgroundTagVO& tag = *record.tag;
    rt::MovieClip& source = *record.clipFile;
    const std::string fileName = backgroundFileName(tag);
    Debug::log("BACKGROUND CLIP TILE: " + fileName, 0);
    // The art is clamped to the maximum first and rounded up to powers of two afterwards, so the
    // final side comes from the clamped size and not from the raw one.
    rt::Point size = engine::Utils::clampDimensions(source.width(), source.height(), Game::MAX_BACKGROUND_WIDTH,
                                                    Game::MAX_BACKGROUND_HEIGHT);
    try {
        engine::Utils::resetRegPoint(&source, false);
        size.x = powerOfTwoOf(size.x);
        size.y = powerOfTwoOf(size.y);
        source.setWidth(size.x);
        source.setHeight(size.y);
        // Undoes the stretch to a power of two when the tile is shown. Art 100 wide at scale 1
        // that passes the clamp unchanged is stretched to 128, so scaleX is 1.28; with tag.scale
        // 1, sx is 0.78125 and a repeat is again 128 * 0.78125 = 100 pixels wide.
        const double sx = tag.scale / source.scaleX();
        const double sy = tag.scale / source.scaleY();
        rt::Matrix matrix;
        // The drawing gets the same stretch as the clip, so that it fills a bitmap sized from the
        // stretched width and height.
        matrix.scale(source.scaleX(), source.scaleY());
        auto bitmap = rt::BitmapData::create(powerOfTwoOf(source.width()), powerOfTwoOf(source.height()), true, 0);
        bitmap->draw(source, matrix, std::nullopt, std::nullopt, true);
        Debug::log("BACKGROUND fname: " + fileName + " Texture " + std::to_string(bitmap->width()) + ", " +
                       std::to_string(bitmap->height()),
                   0);
        auto options = rt::Object::create();
        options->set("repeat", true);
        const auto format = backgroundTextureFormat(*bitmap);
        record.texture = engine::Gpu2DUtils::textureFromBitmapData(bitmap, format, rt::Value(options));
        // These numbers outlive the clip: once unloadBackgroundAssets has released it, tileSprite
        // rebuilds the layer from them and the texture alone. A new value taken from the source
        // has to be saved here too.
        record.tileWidth = size.x;
        record.tileHeight = size.y;
        record.repeatScaleX = sx;
        record.repeatScaleY = sy;
        record.sourceWidth = source.width();
        record.sourceHeight = source.height();
    } catch (const rt::Error& error) {
        // If the error came before the texture was stored, renderBackgroundLayer still records an
        // empty sprite as the layer's clip. The art is then released as if drawn, so the layer is
        // not tried again until the background is loaded anew.
        logBackgroundError("BACKGROUND CLIP TILE ERROR", error.what(), &source);
    }
}

// Draws the picture once on white at the layer's scale.
void makeSingleTexture(BackgroundClipVO& record) {
    const BackgroundTagVO& tag = *record.tag;
    rt::MovieClip& source = *record.clipFile;
    Debug::log("BACKGROUND CLIP SINGLE: " + backgroundFileName(tag), 0);
    try {
        rt::Matrix matrix;
        matrix.scale(tag.scale, tag.scale);
        // The scale is set on the clip before its size is read, so the bitmap is sized for the
        // scaled picture; the matrix applies the same scale to the drawing.
        source.setScaleY(tag.scale);
        source.setScaleX(tag.scale);
        engine::Utils::resetRegPoint(&source, false);
        // The fill shows wherever the picture does not reach. A scaled picture of 900 by 500 gets
        // a bitmap of 1024 by 512, which leaves 124 columns and 12 rows over.
        auto bitmap =
            rt::BitmapData::create(powerOfTwoOf(source.width()), powerOfTwoOf(source.height()), true, 0xFFFFFFFF);
        bitmap->draw(source, matrix, std::nullopt, std::nullopt, true);
        Debug::log("BACKGROUND Texture " + std::to_string(bitmap->width()) + ", " + std::to_string(bitmap->height()),
                   0);
        const auto format = backgroundTextureFormat(*bitmap);
        record.texture = engine::Gpu2DUtils::textureFromBitmapData(bitmap, format, rt::Value::null());
        record.sourceWidth = source.width();
        record.sourceHeight = source.height();
    } catch (const rt::Error& error) {
        logBackgroundError("BACKGROUND CLIP SINGLE ERROR", error.what(), &source);
    }
}

} // namespace

void Game::loadBackground(const rt::Value& backgroundTags) {
    const auto tags =
        engine::TagListFields::records<BackgroundTagVO>(backgroundTags, "backgroundTags", "Game.loadBackground");
    // A background that is already loaded is kept, so replacing one takes a call to
    // unloadBackground first. The flag is raised even though nothing is drawn, so it also reads
    // true for a level without background tags.
    if (m_Background || tags.empty()) {
        m_RenderBackgroundCalled = true;
        return;
    }
    unloadBackground();
    m_BackgroundClips = std::make_shared<std::vector<std::shared_ptr<BackgroundClipVO>>>();
    m_Background = std::make_shared<gpu2d::display::Sprite>();
    m_Background->setName("background");
    // This count has to equal the number of loads started in the loop below, because sync
    // completes only after that many reports. Both loops therefore pass over null tags and fills;
    // a condition added to one belongs in the other.
    int32_t pending = 0;
    for (const auto& tag : tags) {
        if (tag && tag->type != BackgroundTagVO::TYPE_FILL)
            ++pending;
    }
    std::shared_ptr<engine::SyncCurryCallbackObject> sync;
    if (pending > 0) {
        sync = engine::SyncCurryCallbackObject::create(pending);
        // Art of a background unloaded meanwhile (another level) finds nothing to render.
        std::weak_ptr<std::vector<std::shared_ptr<BackgroundClipVO>>> clips = m_BackgroundClips;
        sync->onComplete = [this, clips] {
            // The order of these tests matters: this is first compared as a bare pointer with the
            // live game, and only then is its member m_BackgroundClips read, since the callback
            // may run after this game is gone.
            const auto current = clips.lock();
            if (current && getInstance().get() == this && current == m_BackgroundClips)
                setBackgroundDirty();
        };
        sync->setTimeout(0);
    }
    for (const auto& tag : tags) {
        if (!tag)
            continue;
        auto record = std::make_shared<BackgroundClipVO>();
        record->tag = tag;
        record->maxWidth = 0;
        record->maxHeight = 0;
        // Records follow the order of the tags, and renderBackground adds the layers in that
        // order, so later tags are drawn over earlier ones. Fills get a record too, though they
        // load no art.
        m_BackgroundClips->push_back(record);
        if (tag->type == BackgroundTagVO::TYPE_FILL)
            continue;
        // A failed load counts as finished; its layer is passed by for want of a size.
        auto args = managers::loader::LoadArgumentsVO::create();
        // Both callbacks share ownership of sync, which keeps the counter alive after this
        // function has returned.
        args->m_OnAssetComplete = [sync](const rt::ObjectPtr&, const std::vector<rt::Value>&) {
            sync->reportCompletion();
        };
        args->m_OnError = [sync](rt::Event&) { sync->reportCompletion(); };
        record->clipFile = managers::MovieClipAssetManager::load(backgroundFileName(*tag), args);
    }
    // With fills only there is no load to wait for, so no callback would ever ask for the render.
    if (pending == 0)
        setBackgroundDirty();
    if (display) {
        display->addLayer(m_Background, "background");
        display->moveLayerToBack(rt::Value("background"));
    }
}

// Rendering waits until the playfield's tiles are loaded; until then backgroundDirty records that
// a render is still owed.
void Game::setBackgroundDirty() {
    if (playfield && playfield->areTilesLoaded()) {
        backgroundDirty = false;
        renderBackground();
    } else {
        backgroundDirty = true;
    }
}

void Game::renderBackground() {
    // Raised before the checks, so it says that a render was asked for, not that layers were
    // drawn.
    m_RenderBackgroundCalled = true;
    const bool hasBounds = playfield && playfield->m_CameraBounds;
    if (!m_Background || !hasBounds) {
        Debug::logf("Game.renderBackground: background:% playfield:% playfield camera bounds: %",
                    {m_Background ? rt::Value(std::string("[object Sprite]")) : rt::Value::null(),
                     playfield ? rt::Value(std::string("[object Playfield]")) : rt::Value::null(),
                     hasBounds ? rt::Value(std::string("[object Rect]")) : rt::Value::null()});
        return;
    }
    // Emptying the container is also what hides layers of a region the player has left: the loop
    // below skips them, and nothing adds them back.
    engine::Utils::removeChildren(m_Background.get(), 10000);
    // Layer sizes do not depend on the player's zoom: measure at zoom 1. Only
    // the projection changes for the pass; nothing on the playfield moves.
    const double zoom = playfield->m_ZoomFactor;
    // Zoom and projection scale are both changed for the whole loop and put back after it. A
    // return added in between would leave the playfield with the measuring values.
    const double isoScale = engine::Iso::getScale();
    playfield->m_ZoomFactor = 1;
    engine::Iso::setScale(engine::PlayfieldServices::get().playfieldScale());
    const double cameraWidth = playfield->m_CameraBounds->screenWidth();
    const double cameraHeight = playfield->m_CameraBounds->screenHeight();
    const std::vector<std::shared_ptr<BackgroundClipVO>> records =
        m_BackgroundClips ? *m_BackgroundClips : std::vector<std::shared_ptr<BackgroundClipVO>>();
    for (const auto& record : records) {
        if (!record || !record->tag)
            continue;
        const BackgroundTagVO& tag = *record->tag;
        // Done before the region check, so art kept for another region stops playing as well.
        if (record->clipFile)
            engine::Utils::stopAll(record->clipFile.get(), -1);
        if (!regionListHas(tag.regionList, playfield->curRegion))
            continue;
        const bool isFill = tag.type == BackgroundTagVO::TYPE_FILL;
        // A layer drawn before is rebuilt from its kept texture; otherwise it
        // needs art of some size.
        if (!isFill && !record->texture &&
            !(record->clipFile && record->clipFile->width() > 0 && record->clipFile->height() > 0))
            continue;
        // The layer is the stage plus its share of the camera's range. A stage 1024 wide, a camera
        // range of 2000 and a factor of 0.5 give 1024 + 1000 = 2024; a factor of 0 gives just the
        // stage.
        const double layerWidth = backgroundStageWidth() + cameraWidth * tag.scrollFactor;
        const double layerHeight = backgroundStageHeight() + cameraHeight * tag.scrollFactor;
        renderBackgroundLayer(*record, layerWidth, layerHeight);
    }
    playfield->m_ZoomFactor = zoom;
    engine::Iso::setScale(isoScale);
    // Comes after the zoom is restored, so that positions follow the live projection. The art is
    // released last, since the loop above may still have been drawing textures from it.
    updateBackgroundScrolling();
    unloadBackgroundAssets();
    engine::Profiler::markSystemMemory("Game.renderBackground0 end");
}

void Game::renderBackgroundLayer(BackgroundClipVO& record, double layerWidth, double layerHeight) {
    const BackgroundTagVO& tag = *record.tag;
    auto layer = std::make_shared<gpu2d::display::Sprite>();
    layer->setName("clip");
    if (tag.type == BackgroundTagVO::TYPE_FILL) {
        auto fill = std::make_shared<gpu2d::display::Quad>(layerWidth, layerHeight, 0xFFFFFF, true);
        fill->setName("backgroundFill");
        // Vertices 0 and 1 are the top corners, 2 and 3 the bottom ones, so the fill runs from the
        // primary colour at the top to the secondary at the bottom.
        fill->setVertexColor(0, tag.primaryColor);
        fill->setVertexColor(1, tag.primaryColor);
        fill->setVertexColor(2, tag.secondaryColor);
        fill->setVertexColor(3, tag.secondaryColor);
        layer->addChild(fill);
    } else if (tag.type == BackgroundTagVO::TYPE_TILE) {
        if (!record.texture && record.clipFile)
            makeTileTexture(record);
        if (record.texture)
            layer->addChild(tileSprite(record, layerWidth, layerHeight));
    } else if (tag.type == BackgroundTagVO::TYPE_SINGLE) {
        if (!record.texture && record.clipFile)
            makeSingleTexture(record);
        if (record.texture)
            layer->addChild(singleSprite(record));
    }
    // Flattening follows the last addChild; a further child belongs above this line.
    layer->flatten();
    if (record.clip)
        engine::Utils::safeRemovaleOfDisplayObject(record.clip.get());
    // Set even when no texture could be made. A non-null clip tells unloadBackgroundAssets that
    // the layer has had its render, and the two sizes below let updateBackgroundScrolling centre
    // it.
    record.clip = layer;
    record.maxWidth = layerWidth;
    record.maxHeight = layerHeight;
    m_Background->addChild(layer);
}

void Game::updateBackgroundScrolling() {
    if (!m_Background || !playfield || !playfield->m_CameraBounds || !m_BackgroundClips)
        return;
    const rt::Point camera = engine::MathUtils::centerOfPolygon(playfield->m_CameraBounds->asPoints(0.5));
    const double centreX = backgroundStageWidth() * 0.5;
    const double centreY = backgroundStageHeight() * 0.5;
    for (const auto& record : *m_BackgroundClips) {
        if (!record || !record->clip || !record->tag)
            continue;
        const double factor = record->tag->scrollFactor;
        // Centres the layer on the stage, then shifts it by factor times the camera's offset. With
        // stage 1024, layer 2024 and factor 0.5, camera.x = 512 gives 512 - 1012 - 0 = -500. A
        // camera.x of 1512 gives 0 and one of -488 gives -1000, so the layer still just covers the
        // stage at both ends. A factor of 0 keeps it still.
        record->clip->setX(centreX - record->maxWidth * 0.5 - factor * (centreX - camera.x));
        record->clip->setY(centreY - record->maxHeight * 0.5 - factor * (centreY - camera.y));
    }
}

void Game::unloadBackgroundAssets() {
    if (!m_BackgroundClips)
        return;
    for (const auto& record : *m_BackgroundClips) {
        // Art of a layer not drawn yet (another region's) stays for its first render.
        if (!record || !record->clipFile || !record->clip)
            continue;
        managers::MovieClipAssetManager::unload(record->clipFile);
        // Cleared so that unloadBackground does not unload the same art a second time.
        record->clipFile = nullptr;
    }
}

// Can be called with nothing loaded, as loadBackground does to clear leftover records before it
// starts. Art not yet released is unloaded here, together with the layer sprites.
void Game::unloadBackground() {
    Debug::log("Game.unloadBackground", 0);
    if (m_BackgroundClips) {
        for (const auto& record : *m_BackgroundClips) {
            if (!record)
                continue;
            if (record->clipFile) {
                managers::MovieClipAssetManager::unload(record->clipFile);
                record->clipFile = nullptr;
            }
            if (record->clip) {
                engine::Utils::safeRemovaleOfDisplayObject(record->clip.get());
                record->clip = nullptr;
            }
        }
    }
    // Dropping the list also expires the weak pointer held by a pending load callback, so art that
    // arrives late triggers no render.
    m_BackgroundClips = nullptr;
    if (m_Background) {
        if (display)
            display->removeLayer(rt::Value("background"));
        m_Background = nullptr;
    }
}

// Works in debug builds only. Switching on again goes through the full load for the current level,
// because unloadBackground has dropped the records and their textures.
void Game::toggleBackground() {
    if (!Debug::isDebugBuild())
        return;
    if (m_Background) {
        unloadBackground();
        return;
    }
    auto tag = engine::LevelTag::getTagByID(getCurLevel());
    if (tag && engine::TagListFields::length(tag->backgroundTags) > 0)
        loadBackground(tag->backgroundTags);
}

} // namespace game
