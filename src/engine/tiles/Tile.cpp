/*
 * Runs one map tile: it is built from a save record, a parsed object or another tile, takes its
 * definition from a tag, and acts as a gate or a switch when its game data's action says so. Every
 * update turns triggers, a standing player and elapsed time into state changes, and setState gives
 * each change its animation and collision and saves it. igRender then places and scales the model.
 * Time, sound, saving and player events go through PlayfieldServices, while one context shared by
 * all tiles holds the building tag lookup, the gate tile and the backdrop filter.
 */
#include "engine/tiles/Tile.h"

#include "engine/defs/vo/BuildingTagVO.h"
#include "engine/display/Gpu2DUtils.h"
#include "engine/iso/Iso.h"
#include "engine/objects/Model.h"
#include "engine/playfield/Playfield.h"
#include "engine/playfield/PlayfieldServices.h"
#include "engine/playfield/vo/LevelGameDataVO.h"
#include "engine/records/BuildingDataVO.h"
#include "engine/tiles/TileTag.h"
#include "engine/util/MathUtils.h"
#include "engine/util/Utils.h"
#include "generated/io2/TileSaveData.h"
#include "gpu2d/animation/Juggler.h"
#include "gpu2d/animation/Tween.h"
#include "gpu2d/core/Gpu2D.h"
#include "gpu2d/display/Sprite.h"
#include "rt/app/Log.h"
#include "rt/filters/ColorMatrixFilter.h"
#include "rt/lang/BlockPool.h"
#include "rt/lang/Num.h"
#include "rt/lang/Object.h"

#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace engine {

namespace {

constexpr std::string_view kTileLog = "Tile";

// The tutorial targets of the home level's starting buildings, by luid.
struct TileTutorialTarget {
    int32_t luid;
    std::string_view name;
};
constexpr std::array<TileTutorialTarget, 3> kTileTutorialTargets = {
    {{24, "starting habitat"}, {5, "starting incubator"}, {10, "space ship"}}};

// Builds the key and value object that goes along with a player event, such as the luid and level
// of an opened gate.
rt::Value tileOptions(std::initializer_list<std::pair<const char*, rt::Value>> entries) {
    auto object = rt::Object::create();
    for (const auto& [key, value] : entries)
        object->set(key, value);
    return rt::Value(object);
}

} // namespace

// ---- the shared context --------------------------------------------------------------------------

void TileContext::reset() {
    // Also run once when the shared context is first made, so the backdrop filter exists from the
    // first call of context(). The lookup is dropped and must be installed again before further
    // tags are set.
    buildingTagLookup = nullptr;
    gateTile.reset();
    backdropColorFilter = rt::ColorMatrixFilter::create(
        std::vector<double>(Tile::backdropColorMatrix.begin(), Tile::backdropColorMatrix.end()));
}

TileContext& Tile::context() {
    // Made on first use rather than at program start, and only once, as the language guarantees
    // for a local static.
    static TileContext s_Context = [] {
        TileContext fresh;
        fresh.reset();
        return fresh;
    }();
    return s_Context;
}

// Takes effect at a tile's next setTag, which stores the building tag it finds. Tiles tagged
// earlier keep what they have, which is null if there was no lookup then.
void Tile::setBuildingTagLookup(BuildingTagLookup lookup) {
    context().buildingTagLookup = std::move(lookup);
}

void Tile::reset() {
    context().reset();
    GameObj::reset();
}

// ---- construction --------------------------------------------------------------------------------

Tile::Tile() : GameObj(CLASS_TILE) {
    layer = 1;
    // A constructed tile that was never rotated faces 1 (written directly: no art to choose yet).
    _rot = 1;
    // Of the type that tileGameData() casts to, so a new tile has its own defaults at once.
    gameData = std::make_shared<vo::TileGameDataVO>();
}

Tile::~Tile() = default;

// Null while no shared pointer holds the tile, for instance during construction, so callers test
// the result before passing it on.
std::shared_ptr<Tile> Tile::self() {
    return std::static_pointer_cast<Tile>(weak_from_this().lock());
}

std::shared_ptr<Tile> Tile::io2Constructor(const std::shared_ptr<io2::TileSaveData>& record) {
    auto tile = rt::makeDense<Tile>();
    tile->setTag(TileTag::getTagByID(record->getTagId()));
    // Replaces the constructor's facing of 1, so setPosition below receives rotation 0.
    tile->setRot(0);
    tile->setLuid(record->getLuid());
    tile->pos.setFromScalars(record->getX(), record->getY(), record->getZ());
    // Attached after setTag, which writes the tag id to an attached record. If the saved id had no
    // tag, the fallback tag's id would otherwise overwrite it.
    tile->m_SaveData = record;
    tile->setPosition(tile->pos.x, tile->pos.y, tile->pos.z, tile->_rot);
    return tile;
}

std::shared_ptr<Tile> Tile::ioConstructor(const rt::Value& object) {
    // A missing id or type is looked up as -1, and if no tag is found setTag supplies its
    // fallback.
    const int32_t tagId = Utils::getObjectVal(object, "id", -1).toInt32();
    const int32_t type = Utils::getObjectVal(object, "type", -1).toInt32();
    auto tile = rt::makeDense<Tile>();
    tile->setTag(TileTag::getTagByTypeAndID(type, tagId));
    return tile;
}

// The copy shares the tag object but takes over no luid, save record, building data or game data,
// so it starts with the default game data. Rotation is set after load because setRot picks the
// current model again.
std::shared_ptr<Tile> Tile::copy() {
    auto tile = rt::makeDense<Tile>();
    tile->setTag(m_Tag);
    tile->load();
    tile->pos.copy(pos);
    tile->setRot(_rot);
    tile->_scale = _scale;
    tile->tintStr = tintStr;
    if (!tintStr.toString().empty())
        tile->setTintWithStr(tintStr);
    return tile;
}

// ---- definition and identity ---------------------------------------------------------------------

void Tile::setTag(std::shared_ptr<TileTag> tag) {
    // From here on m_Tag is not null, so the lines below read it without a test. The other
    // accessors still test it, because a tile has no tag before its first setTag.
    m_Tag = tag ? std::move(tag) : TileTag::newTileTag(-1, 1);
    collision = m_Tag->collision;
    const auto& lookup = context().buildingTagLookup;
    m_BuildingTag = lookup ? lookup(m_Tag->buildingID) : nullptr;
    // Changing the tag of a tile in use also updates its save record and building data, so all
    // three agree on the id.
    if (m_SaveData)
        m_SaveData->setTagId(m_Tag->id);
    if (m_BuildingData)
        m_BuildingData->setTileId(m_Tag->id);
}

int32_t Tile::id() const {
    return m_Tag ? m_Tag->id : 0;
}

// Changes the tag object itself, so every tile sharing it, such as one made by copy(), reports the
// new id too.
void Tile::setId(int32_t value) {
    if (m_Tag)
        m_Tag->id = value;
}

int32_t Tile::type() const {
    return m_Tag ? m_Tag->itemType : -1;
}

void Tile::setType(int32_t value) {
    if (m_Tag)
        m_Tag->itemType = value;
}

bool Tile::isType(int32_t itemType) const {
    return m_Tag && m_Tag->isType(itemType);
}

// Replaces game data that is null or of another type, so the result can be used without a test.
// After cleanup() a call here creates fresh defaults.
std::shared_ptr<vo::TileGameDataVO> Tile::tileGameData() {
    auto data = std::dynamic_pointer_cast<vo::TileGameDataVO>(gameData);
    if (!data) {
        data = std::make_shared<vo::TileGameDataVO>();
        gameData = data;
    }
    return data;
}

// A const tile cannot store new data, so the missing case returns one read-only set of defaults
// shared by all tiles.
std::shared_ptr<const vo::TileGameDataVO> Tile::tileGameData() const {
    static const auto s_Fresh = std::make_shared<const vo::TileGameDataVO>();
    auto data = std::dynamic_pointer_cast<const vo::TileGameDataVO>(gameData);
    return data ? data : s_Fresh;
}

rt::ObjectPtr Tile::getGameDataFormatArray() const {
    return vo::TileGameDataVO::formatArray();
}

// ---- mode, state and frame -----------------------------------------------------------------------

void Tile::setPlayfieldMode(int32_t mode) {
    if (mode == m_PlayfieldMode)
        return;
    if (m_PlayfieldMode == kPlayfieldModeMoving && m_MovementTween) {
        // The slide finishes at once.
        m_MovementTween->advanceTime(m_MovementTween->totalTime());
        if (Gpu2DUtils::gpu2d)
            Gpu2DUtils::gpu2d->juggler().remove(m_MovementTween.get());
        m_MovementTween = nullptr;
    }
    if (m_PlayfieldMode == kPlayfieldModeLocked) {
        setModelAsGreyscale(false);
        destroyExpansionFlag();
    }
    m_PlayfieldMode = mode;
    // A tile without a model gets no tween, which is why leaving the moving mode tests the pointer
    // as well as the mode.
    if (mode == kPlayfieldModeMoving && m_Model)
        m_MovementTween = std::make_shared<gpu2d::animation::Tween>(m_Model, 0, "easeInOut");
    if (mode == kPlayfieldModeLocked) {
        setModelAsGreyscale(true);
        createExpansionFlag();
    }
    // A job's countdown steps aside while its building is moved.
    if (m_HaveActiveTimer && m_RemainingTimeObject)
        m_RemainingTimeObject->onParentTileBuildingModeChange(mode);
    if (auto me = self())
        PlayfieldServices::get().updateBuildingInfo(me);
}

// The initial state applies only if nothing is saved for this luid on the current level; setState
// saves, so calling it regardless would overwrite the player's progress. An initState of 0 means
// there is nothing to apply.
void Tile::init() {
    PlayfieldServices& services = PlayfieldServices::get();
    const int32_t initState = tileGameData()->initState;
    if (initState != 0 && !services.hasGameObjStateData(luid(), services.getCurLevel()))
        setState(initState, rt::Value::null());
}

void Tile::setState(int32_t newState, const rt::Value& options) {
    // Comes first because the code below reads the state member, not newState.
    GameObj::setState(newState, options);
    PlayfieldServices& services = PlayfieldServices::get();
    // The reference outlives the returned pointer only because gameData holds the same object, so
    // gameData must not be replaced before this method ends.
    const std::string& action = tileGameData()->action;
    if (action == ACTION_GATE && (state == STATE_OPEN || state == STATE_CLOSED)) {
        const bool open = state == STATE_OPEN;
        const std::string_view transition = open ? "opening" : "closing";
        const std::string_view resting = open ? "open" : "close";
        // subState 1 means the opening or closing animation is running, 2 that the gate is at
        // rest. Without transition art the gate goes straight to 2, and update() moves it from 1
        // to 2 otherwise.
        if (hasAnim(transition)) {
            playAnim(transition);
            subState = 1;
        } else {
            if (hasAnim(resting))
                playAnim(resting);
            subState = 2;
        }
        const int32_t coll = open ? COLL_TYPE_NONE : COLL_TYPE_SOLID;
        // With a playfield the change goes through it; without one, or for a tile no shared
        // pointer holds, only the tile's own collision value changes.
        auto playfield = Playfield::getInstance();
        auto me = self();
        if (playfield && me)
            playfield->setTileCollision(me, coll);
        else
            collision = coll;
        inactive = open;
    } else if (action == ACTION_SWITCH) {
        updateSwitchAnim();
    }
    // Runs for every tile and every state change, after the gate and switch work, so the tile is
    // saved with its new collision and subState. The gate event follows, so its handlers run after
    // the save.
    services.saveGameObjState(*this);
    if (action == ACTION_GATE && state == STATE_OPEN)
        services.dispatchPlayerEvent(
            "EVENT_GATE_OPEN", tileOptions({{"luid", rt::Value(luid())}, {"level", rt::Value(services.getCurLevel())}}));
}

void Tile::update() {
    enterFrame();
    PlayfieldServices& services = PlayfieldServices::get();
    // Holding the pointer keeps the data alive while the triggers and state changes below run.
    const auto gd = tileGameData();
    // Turns the millisecond clock into seconds, the unit of deactivateTime: last action at 10000
    // and now 12500 gives 2.5, which is past a deactivateTime of 2.
    const auto secsSince = [&services](double t) { return (services.getTime() - t) / 1000; };
    if (gd->action == ACTION_SWITCH && gd->switchType == SWITCH_TYPE_PRESSURE) {
        const bool standing = isPlayerStandingOnMe();
        if (state == STATE_SWITCH_OFF) {
            if (standing) {
                gd->lastActionTime = services.getTime();
                doSwitchTriggers();
                setState(STATE_SWITCH_ON, rt::Value::null());
            }
        } else if (state == STATE_SWITCH_ON) {
            if (standing) {
                // Renewed on every update while the player stands here, so the time to
                // deactivation counts from stepping off. With a deactivateTime of 0 or less the
                // switch goes off in the first update that finds nobody on it.
                gd->lastActionTime = services.getTime();
            } else if (!(gd->deactivateTime > 0) ||
                       (gd->lastActionTime > 0 && gd->deactivateTime < secsSince(gd->lastActionTime))) {
                // The triggers fire on release as well as on pressing, so whatever the switch
                // controls is signalled both times.
                doSwitchTriggers();
                setState(STATE_SWITCH_OFF, rt::Value::null());
            }
        }
    } else if (gd->action == ACTION_SWITCH) {
        if (gd->deactivateTime > 0 && gd->lastActionTime > 0 && state == STATE_SWITCH_ON) {
            if (gd->deactivateTime < secsSince(gd->lastActionTime)) {
                rt::Log::info(kTileLog, "switch: deactivating");
                flipSwitch(true);
            }
            // While a timed switch is on, incoming triggers are discarded: they neither turn it
            // off early nor wait until the time is up.
            clearTrigger();
        } else if (isTriggered() && triggerChain() != 0 && triggerChain() == switchChain) {
            // Its own chain coming back round: flipped once in it already.
            clearTrigger();
        } else if (isTriggered() && (gd->oneTimeUse != "true" || state == STATE_SWITCH_OFF)) {
            // A one-time switch gets here only while it is off. The setting is text, and only
            // exactly "true" counts.
            rt::Log::info(kTileLog, "switch: triggered");
            // Read before clearTrigger, so flipSwitch still gets the chain the trigger came with.
            const uint32_t chain = triggerChain();
            clearTrigger();
            flipSwitch(false, chain);
            services.dispatchPlayerEvent("EVENT_TILE_SWITCH_ACTIVATED", tileOptions({{"luid", rt::Value(luid())}}));
            services.playSound("switch_gate");
        }
    }
    if (gd->action == ACTION_GATE) {
        std::string_view resting;
        if (state == STATE_OPEN) {
            if (isTriggered())
                setState(STATE_CLOSED, rt::Value::null());
            resting = "open";
        } else if (state == STATE_CLOSED) {
            if (isTriggered())
                setState(STATE_OPEN, rt::Value::null());
            resting = "close";
        } else {
            // A gate that is neither open nor closed has no resting animation to settle into and
            // ignores triggers.
            return;
        }
        // Once the transition has played through a cycle, the resting animation takes over.
        // Setting subState to 2 keeps it from being restarted on every frame.
        if (subState == 1 && animCycles != 0) {
            if (hasAnim(resting))
                playAnim(resting);
            subState = 2;
        }
    }
}

void Tile::igRender(double scale) {
    if (!m_Model)
        return;
    auto m = std::dynamic_pointer_cast<Model>(m_MainModel);
    // Points into m_DeferredLoadInfo, which must not change while this runs. The two lists match
    // by index: entry i describes model i.
    const vo::DeferredLoadInfoVO* info = nullptr;
    if (m && m_Models) {
        for (size_t i = 0; i < m_Models->size() && i < m_DeferredLoadInfo.size(); ++i) {
            if ((*m_Models)[i] == m && m_DeferredLoadInfo[i].m_OnDemand) {
                info = &m_DeferredLoadInfo[i];
                break;
            }
        }
    }
    double s = getInstanceScale(scale);
    const double sx = Iso::getX(pos);
    const double sy = Iso::getY(pos);
    // info is only found for a non-null m, so m needs no test here.
    if (info) {
        // A unique tile's model takes width and height scales of its own; any other tile is scaled
        // evenly by the width scale alone, so s of 0.5 with a width scale of 2 becomes 1.
        if (m_Tag && m_Tag->m_IsUnique)
            m->setDynamicScale(info->m_WidthScale, info->m_HeightScale);
        else
            s *= info->m_WidthScale;
    }
    setXY(sx, sy);
    setScale(s, s, 1);
    if (m_ExpansionFlag)
        m_ExpansionFlag->igRender();
    if (m_HaveActiveTimer && m_RemainingTimeObject)
        m_RemainingTimeObject->igRender();
    igRenderInfos();
    igRenderDecos();
    checkSetInfoTip();
}

// ---- rotation and hit test -----------------------------------------------------------------------

void Tile::setRot(int32_t value) {
    _rot = value;
    updateCurModelFromAnimAndRot();
    updateOffset();
}

// Steps down through 0 to 3: 2 becomes 1 and 0 becomes 3. The added 4 matters because % of a
// negative number is negative in C++. A value outside the range counts as 0, so 7 also ends at 3.
void Tile::rotate() {
    if (_rot < 0 || _rot > 3)
        _rot = 0;
    setRot((_rot - 1 + 4) % 4);
}

// The opposite step of rotate: 3 becomes (3 + 1 + 4) % 4 = 0.
void Tile::unrotate() {
    if (_rot < 0 || _rot > 3)
        _rot = 0;
    setRot((_rot + 1 + 4) % 4);
}

// Swaps 0 with 3 and 1 with 2, so flipping twice restores the rotation. Unlike rotate, it leaves a
// value outside the range as it is.
void Tile::flip() {
    if (_rot >= 0 && _rot <= 3)
        setRot(3 - _rot);
}

bool Tile::hitTest(int32_t px, int32_t py) const {
    auto playfield = Playfield::getInstance();
    const auto v = playfield ? playfield->screenToIso(px, py, false) : nullptr;
    // A cheap rejection before the picture is tested, bounded on one side only: for a tile at x 4,
    // a point at 4.6 is refused, while one at 2 goes on to the model's own test. Without a
    // playfield nothing is hit.
    if (!v || v->x > pos.x + 0.5 || v->y > pos.y + 0.5)
        return false;
    if (auto m = std::dynamic_pointer_cast<Model>(m_MainModel))
        return m->hitTestModel(px, py);
    // A stand-in picture (no art) is hit by its pixels.
    return GameObj::hitTest(px, py);
}

// ---- end of life ---------------------------------------------------------------------------------

void Tile::onRemoveFromPlayfield() {
    PlayfieldServices::get().dropTempCursor(getCursorType());
    clearInfo();
}

void Tile::cleanup() {
    PlayfieldServices& services = PlayfieldServices::get();
    // Taken before unload() below, because the tutorial targets are removed by name together with
    // this model.
    const std::shared_ptr<gpu2d::display::DisplayObject> modelTarget = model();
    for (const auto& target : kTileTutorialTargets) {
        if (luid() == target.luid)
            services.removeTutorialTarget(target.name, modelTarget);
    }
    // Only its own model: another breeder may stand for the name now.
    if (m_BuildingTag && m_BuildingTag->type == "breeding")
        services.removeTutorialTarget("first breeder", modelTarget);
    // A cleaned-up gate can no longer be opened.
    if (context().gateTile.lock().get() == this)
        context().gateTile.reset();
    clearInfo();
    cleanupDecos();
    unload();
    endBuildTimer();
    GameObj::cleanup();
    m_Models.reset();
    parentQuadTreeNode = nullptr;
    // With the data gone, tileGameData() would hand out new defaults, so anything that needs the
    // old action or timers must run earlier.
    gameData = nullptr;
    collPosGrid.clear();
    m_DeferredLoadInfo.clear();
    m_SimplePosGrid.reset();
    m_BuildingData.reset();
    destroyExpansionFlag();
}

void Tile::traceDebugInfo() const {
    rt::Log::info(kTileLog, "TILE INFO:");
    rt::Log::info(kTileLog, "  name: " + (m_Tag ? m_Tag->name : std::string()));
    rt::Log::info(kTileLog, "  id: " + std::to_string(id()));
    GameObj::traceDebugInfo();
}

} // namespace engine
