/*
 * Builds the playfield's containers, grids and buckets, keeps the list of created playfields, and
 * drives the per-frame work. Two entry points matter: update() sorts and refreshes the display
 * list when the view has moved, while updateGameplay() runs the objects and then shows or hides
 * their models. Both test visibility against x() and y(), the playfield's own position, so moving
 * the playfield is moving the camera. The instance list, the scale flag, the sound id and the
 * display list marker are shared by all playfields and go back to their start values in reset().
 */
#include "engine/iso/Iso.h"
#include "engine/playfield/Playfield.h"
#include "engine/playfield/PlayfieldObjects.h"
#include "engine/playfield/PlayfieldServices.h"
#include "engine/playfield/QuadTree.h"
#include "engine/playfield/vo/LevelGameDataVO.h"
#include "engine/playfield/vo/PlayfieldPriusVO.h"
#include "engine/tiles/Tile.h"
#include "engine/util/Utils.h"
#include "rt/app/Clock.h"
#include "rt/app/Log.h"
#include "rt/lang/ClassRegistry.h"
#include "rt/lang/Error.h"
#include "rt/lang/Num.h"

#include <fstream>
#include <sstream>

namespace engine {

namespace {

constexpr std::string_view kPlayfieldCoreLog = "Playfield";

// The function-local static is built on first use, so it is ready even for a caller running during
// static initialisation. It owns its playfields: one made by create() lives at least until reset()
// clears the list.
std::vector<std::shared_ptr<Playfield>>& playfieldInstances() {
    static std::vector<std::shared_ptr<Playfield>> s_PlayfieldInstances;
    return s_PlayfieldInstances;
}

bool& playfieldScaleInited() {
    static bool s_IsInitialScaleInited = false;
    return s_IsInitialScaleInited;
}

std::shared_ptr<gpu2d::display::Sprite> playfieldContainer(std::string name) {
    auto sprite = std::make_shared<gpu2d::display::Sprite>();
    sprite->setName(std::move(name));
    return sprite;
}

// The resident set size in bytes (0 where the system does not tell).
double playfieldResidentBytes() {
    // The second field of statm counts resident pages, and the sum below takes a page as 4096
    // bytes: 25600 pages give 104857600 bytes.
    std::ifstream statm("/proc/self/statm");
    double pages = 0, resident = 0;
    if (!(statm >> pages >> resident))
        return 0;
    return resident * 4096;
}

// Dividing by 1000.0 rather than 1000 keeps the fraction, so 1500 ms reads 1.5s.
std::string playfieldSeconds(int32_t ms) {
    return rt::num::toString(ms / 1000.0) + "s";
}

} // namespace

Playfield::Playfield(const rt::Value& options) {
    setTouchable(false);
    levelEditor = Utils::getObjectVal(options, "levelEditor", false).toBoolean();
    // A new playfield starts at 60 percent of the service's scale, so a service scale of 1.5 gives
    // 0.9. setScaleInit() later puts in the full 1.5.
    Iso::setScale(0.6 * PlayfieldServices::get().playfieldScale());

    // The order of the addChild calls is the initial stacking order, back to front. The mask made
    // at the end is not attached here.
    background = playfieldContainer("background");
    addChild(background);
    m_BackgroundBitmap = playfieldContainer("m_BackgroundBitmap");
    addChild(m_BackgroundBitmap);
    foreground = playfieldContainer("foreground");
    addChild(foreground);
    dragClip = playfieldContainer("dragClip");
    addChild(dragClip);
    lootLayer = playfieldContainer("lootLayer");
    addChild(lootLayer);
    hudLayer = playfieldContainer("hudLayer");
    addChild(hudLayer);
    overlayLayer = playfieldContainer("overlayLayer");
    addChild(overlayLayer);
    backgroundMask = playfieldContainer("backgroundMask");

    dragTiles = std::make_shared<TileList>();
    // Tiles and clips are looked up by the same layer number, so this list and layerClips must
    // keep the same order. The drag list is shared with dragTiles: a change through either is seen
    // by both.
    layerTiles = {std::make_shared<TileList>(), std::make_shared<TileList>(), dragTiles};
    layerClips = {background, foreground, dragClip};
    initCollGrids();
    initSortGrids();
    initRenderBuckets();
    makeCameraTweens();
    addRegion(0);
    s_TilePlacedSoundId = PlayfieldServices::get().getSoundId("building_placed");
    initInteraction();
}

Playfield::~Playfield() {
    // The juggler must not advance a tween of a playfield that is gone.
    cancelAutoPan();
    cancelAutoZoom();
}

// Only playfields made here enter the instance list; one constructed directly is not found by
// getInstance() or allInstances().
std::shared_ptr<Playfield> Playfield::create(const rt::Value& options) {
    auto playfield = std::make_shared<Playfield>(options);
    playfieldInstances().push_back(playfield);
    return playfield;
}

const std::vector<std::shared_ptr<Playfield>>& Playfield::allInstances() {
    return playfieldInstances();
}

// The newest playfield counts as the current one. Before the first create() and after reset() the
// result is null, so callers have to allow for that.
std::shared_ptr<Playfield> Playfield::getInstance() {
    return playfieldInstances().empty() ? nullptr : playfieldInstances().back();
}

// Clearing the list drops its references only; a playfield that is also held elsewhere lives on,
// but with the shared state below already reset.
void Playfield::reset() {
    playfieldInstances().clear();
    playfieldScaleInited() = false;
    s_TilePlacedSoundId = -1;
    s_UpdateDisplayListMarkerValue = 0;
    NUM_FRAMES_OFFSCREEN_UNLOAD_ANIMS = 600;
    Iso::reset();
}

void Playfield::setScaleInit() {
    Iso::setScale(PlayfieldServices::get().playfieldScale());
    playfieldScaleInited() = true;
}

bool Playfield::initialScaleInited() {
    return playfieldScaleInited();
}

void Playfield::registerClassAliases() {
    const rt::ClassInfo* infos[] = {
        &vo::PlayfieldPriusVO::staticClassInfo(),  &vo::AssetPriusVO::staticClassInfo(),
        &vo::TilePriusVO::staticClassInfo(),       &vo::GameObjPriusVO::staticClassInfo(),
        &vo::MonsterGameDataVO::staticClassInfo(), &vo::MoonGameDataVO::staticClassInfo(),
        &vo::PathGameDataVO::staticClassInfo(),    &vo::RectGameDataVO::staticClassInfo(),
        &vo::TileGameDataVO::staticClassInfo()};
    // An alias is the fixed prefix plus the name in the class info, so renaming a class there
    // changes the alias it is registered under.
    for (const rt::ClassInfo* info : infos)
        rt::registerClassAlias("com.vexmoor.engine.vo." + info->name(), *info);
}

// Sorting comes first because updateDisplayList() places new tiles by their sort index. That pass
// also records the x and y it ran for, so a view that has not moved skips it. The background
// chunks are still visited then, as they are built over several calls.
void Playfield::update() {
    sortIfNecessary();
    if (displayListLastX == x() && displayListLastY == y()) {
        updateBackgroundBitmapTiles();
        return;
    }
    updateDisplayList();
    PlayfieldServices::get().updateBackgroundScrolling();
    updateBackgroundBitmapTiles();
}

void Playfield::refresh(const rt::Value& options) {
    queueSort(options);
}

// Runs in three stages: update every object of the current region, split the list into on-screen
// and off-screen objects, then attach or hide models. Any mode other than play throws before
// anything is touched.
void Playfield::updateGameplay() {
    PlayfieldServices& services = PlayfieldServices::get();
    const int32_t mode = services.gameMode();
    if (mode != kGameModePlay)
        throw rt::Error("Playfield.updateGameplay should only be called during GAME_MODE_PLAY but game mode was: " +
                        std::to_string(mode));
    // The margin is two tiles on each side, so objects begin to update shortly before they enter
    // the stage.
    const int32_t mx = rt::num::toInt32(Iso::widthOnScreen(2));
    const int32_t my = rt::num::toInt32(Iso::heightOnScreen(2));
    const int32_t sw = rt::num::toInt32(services.stageWidth());
    const int32_t sh = rt::num::toInt32(services.stageHeight());
    // Updates may add objects: walk by index over the current length.
    for (size_t i = 0; i < gameplayObjects.size(); ++i) {
        // The copied pointer keeps the object alive through its own update, even if that update
        // takes it out of the list.
        GameObjPtr o = gameplayObjects[i];
        if (o->region != curRegion) {
            o->wasOnScreen = false;
            continue;
        }
        const bool on = isObjectOnScreenWithMarginSameRegion(*o, mx, my, sw, sh);
        const bool vis = checkGameplayObjectVisibility(*o);
        // UPDATE_ALWAYS ignores both visibility and position, but not the region test above: an
        // object of another region is not updated here in either state.
        if (o->updateState == GameObj::UPDATE_ALWAYS || (o->updateState == GameObj::UPDATE_NORMAL && vis && on)) {
            o->preUpdate();
            o->update();
            o->postUpdate();
        }
        // Written after the update, so during update() the object still sees the value of the
        // previous frame.
        o->wasOnScreen = vis && on;
    }
    // These two arrays grow but do not shrink here, which saves allocations from frame to frame.
    // Entries from n and m onward may be left over from earlier frames, so the loops below stop at
    // n and m, not at size().
    if (gameObjOnScreen.size() < gameplayObjects.size())
        gameObjOnScreen.resize(gameplayObjects.size());
    if (gameObjOffScreen.size() < gameplayObjects.size())
        gameObjOffScreen.resize(gameplayObjects.size());
    const int32_t frame = services.getFrameNum();
    const std::shared_ptr<IsoVec> pp = services.playerPlanetPos();
    size_t n = 0, m = 0;
    for (const GameObjPtr& o : gameplayObjects) {
        if (o->wasOnScreen) {
            gameObjOnScreen[n++] = o;
            o->distToPlayer = IsoVec::distSqr(pp.get(), &o->pos);
            o->drawMode = GameObj::DRAW_LOW;
            // The first limit that covers the distance wins, so the limits have to ascend. Both
            // sides are squared, which avoids a root: with limits of 100 and 400, a squared
            // distance of 250 gives draw mode 1. Beyond the last limit DRAW_LOW stays.
            for (size_t j = 0; j < GameObj::DRAW_DISTS_SQR.size(); ++j) {
                if (o->distToPlayer <= GameObj::DRAW_DISTS_SQR[j]) {
                    o->drawMode = static_cast<int32_t>(j);
                    break;
                }
            }
        } else if (o->model() && o->model()->parent()) {
            gameObjOffScreen[m++] = o;
        }
    }
    // Models are attached and hidden only after the list has been walked, and an already attached
    // model keeps its place among the children.
    for (size_t j = 0; j < n; ++j) {
        const auto& model = gameObjOnScreen[j]->model();
        if (model && !model->parent())
            layerClips[LAYER_FOREGROUND]->addChild(model);
    }
    for (size_t k = 0; k < m; ++k)
        hideGameplayObject(*gameObjOffScreen[k], frame);
    for (size_t i = 0; i < actionTiles.size(); ++i) {
        if (actionTiles[i]->region == curRegion)
            actionTiles[i]->update();
    }
    for (size_t i = 0; i < loots.size(); ++i)
        loots[i]->update();
    // The view moves against the hitched object, which so stays put on the stage.
    if (cameraHitchObject && !m_AutoPanning) {
        setX(x() + cameraHitchObject->lastX - cameraHitchObject->x);
        setY(y() + cameraHitchObject->lastY - cameraHitchObject->y);
    }
}

bool Playfield::isObjectOnScreenWithMarginSameRegion(const GameObj& obj, int32_t mx, int32_t my, int32_t w,
                                                     int32_t h) const {
    // Adding x() turns the playfield position into a stage position. With a stage 800 wide and a
    // margin of 64, values from -64 to 864 pass, both ends included. The caller must have compared
    // the regions already.
    const int32_t sx = rt::num::toInt32(Iso::getXSimple(obj.pos) + x());
    if (sx < -mx || sx > mx + w)
        return false;
    const int32_t sy = rt::num::toInt32(Iso::getYSimple(obj.pos) + y());
    return !(sy < -my || sy > my + h);
}

bool Playfield::isObjectOnScreenWithMargin(const GameObj& obj, int32_t mx, int32_t my) const {
    if (obj.region != curRegion)
        return false;
    PlayfieldServices& services = PlayfieldServices::get();
    return isObjectOnScreenWithMarginSameRegion(obj, mx, my, rt::num::toInt32(services.stageWidth()),
                                                rt::num::toInt32(services.stageHeight()));
}

void Playfield::reportLoadProfiling() {
    vo::PlayfieldLoadStatsVO& s = m_PlayfieldLoadStatsVO;
    // The stop time is taken here, so the call belongs at the very end of loading; a second call
    // would stretch totalTime.
    s.stop();
    std::ostringstream out;
    out << "Playfield.reportLoadProfiling\n"
        << "    level: " << s.m_Filename.toString() << "\n"
        << "    totalLoads: " << s.m_TotalLoads << "\n"
        << "    looseLoads: " << s.m_LooseLoads << "\n"
        << "    foregroundTiles: " << s.m_NumForegroundTiles << "\n"
        << "    backgroundTiles: " << (s.m_NumTiles - s.m_NumForegroundTiles) << "\n"
        << "    totalBytes: " << s.m_TotalBytes << "\n"
        << "    finishSnoLoadingDelta: " << playfieldSeconds(s.m_FinishSnoLoadingDelta) << "\n"
        << "    deserializeDelta: " << playfieldSeconds(s.m_DeserializeDelta) << "\n"
        << "    parseLevelDelta: " << playfieldSeconds(s.m_ParseLevelDelta) << "\n"
        << "    parseTileDelta: " << playfieldSeconds(s.m_ParseTileDelta) << "\n"
        << "    parseGameObjectDelta: " << playfieldSeconds(s.m_ParseGameObjectDelta) << "\n"
        << "    totalTime: " << playfieldSeconds(s.m_StopTime - s.m_StartTime) << "\n"
        << "    memory: " << Utils::numberWithCommas(playfieldResidentBytes());
    rt::Log::info(kPlayfieldCoreLog, out.str());
}

namespace vo {
void PlayfieldLoadStatsVO::start() {
    m_StartTime = rt::getTimer();
}
void PlayfieldLoadStatsVO::stop() {
    m_StopTime = rt::getTimer();
}
} // namespace vo

} // namespace engine
