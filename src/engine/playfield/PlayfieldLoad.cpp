/*
 * Loads a level into the playfield, from file request to loaded event, and tears it down again.
 * loadLevel clears the old level and asks for the file; the answer becomes tiles first and
 * gameplay objects second, under one shared size budget, and then the tile art starts loading.
 * When the count of pending tile loads falls to zero, handleTriggeredEvents can run the two
 * completion stages, the second of which sends the loaded event. A load serial and a stage reset
 * keep leftovers of an older load out of the new level. The XML form builds its records separately
 * but shares the steps that add them.
 */
#include "engine/creatures/Monster.h"
#include "engine/creatures/Pet.h"
#include "engine/defs/vo/BuildingTagVO.h"
#include "engine/playfield/Playfield.h"
#include "engine/playfield/PlayfieldObjects.h"
#include "engine/playfield/PlayfieldServices.h"
#include "engine/playfield/QuadTree.h"
#include "engine/playfield/vo/LevelGameDataVO.h"
#include "engine/playfield/vo/PlayfieldPriusVO.h"
#include "engine/tiles/Tile.h"
#include "engine/tiles/TileTag.h"
#include "engine/util/Utils.h"
#include "rt/amf/ByteArray.h"
#include "rt/app/Clock.h"
#include "rt/app/Config.h"
#include "rt/app/Log.h"
#include "rt/lang/BlockPool.h"
#include "rt/lang/Num.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cmath>
#include <exception>

namespace engine {

namespace {

constexpr std::string_view kPlayfieldLoadLog = "Playfield";

std::string playfieldLoadNumber(double value) {
    return rt::num::toString(value);
}

// A dynamic key's value with absent read as null, as members read after the defaults are filled.
rt::Value playfieldLoadText(const rt::Value& value) {
    return value.isString() ? value : rt::Value::null();
}

bool playfieldLoadContains(const rt::Value& text, std::string_view part) {
    return text.isString() && text.toString().find(part) != std::string::npos;
}

// The XML form's reading rules: the first child of that name, URL-unescaped
// or raw; empty text means the default.
std::string playfieldXmlText(const pugi::xml_node& node, const char* name, bool unescape) {
    if (unescape)
        return Utils::parseXmlNode(node, name, rt::Value("")).toString();
    return node.child(name).text().as_string();
}

double playfieldXmlNumber(const pugi::xml_node& node, const char* name, double fallback, bool unescape = true) {
    // An element that is present but empty counts the same as a missing one, so both give the
    // fallback.
    const std::string text = playfieldXmlText(node, name, unescape);
    return text.empty() ? fallback : rt::num::toNumber(text);
}

rt::Value playfieldXmlString(const pugi::xml_node& node, const char* name) {
    // Null, not an empty string, stands for a missing name, group or tint, which lets callers test
    // for it with isNull.
    const std::string text = playfieldXmlText(node, name, true);
    return text.empty() ? rt::Value::null() : rt::Value(text);
}

// Each child element of game_data becomes one field, passed on as text. Comments and other
// non-element nodes are skipped, and several game_data blocks are read one after another.
void playfieldParseGameData(const pugi::xml_node& element, GameObj& obj) {
    for (const pugi::xml_node& data : element.children("game_data")) {
        for (const pugi::xml_node& field : data.children()) {
            if (field.type() == pugi::node_element)
                obj.setGameDataField(field.name(), rt::Value(std::string(field.text().as_string())));
        }
    }
}

int64_t playfieldLoadSetting(const char* key, int64_t fallback) {
    const rt::Config& config = rt::Config::instance();
    // A negative setting is raised to 0, which is a real limit and not a way to switch the limit
    // off: with 0 tiles allowed, the first tile already spends the budget.
    return config.has(key) ? std::max(0, config.getInt(key)) : fallback;
}

// The cells a tile of this definition covers at this scale (as its footprint
// grid counts them), before any grid is built.
int64_t playfieldLoadTileCells(const TileTag& tag, double scale) {
    // The same cap of 10, for NaN too, is applied to the tile's scale in parseLevelPostAddTiles.
    // The two must agree, or the budget would count a different size from the one the tile gets.
    scale = std::isnan(scale) ? 10.0 : std::min(scale, 10.0);
    const double nx = rt::num::round(tag.xTiles * scale), ny = rt::num::round(tag.yTiles * scale);
    // Small tiles count as one cell even when rounding gives 0. A 3 by 2 tile at scale 2 gives 6
    // by 4, so 24 cells; at scale 0.1 both sides round to 0 and it counts as 1.
    if (nx <= 1.5 && ny <= 1.5)
        return 1;
    // Written as a negated comparison so that NaN ends here as well as zero and negative sides.
    if (!(nx > 0) || !(ny > 0))
        return 0;
    const double cells = nx * ny;
    // Converting a double beyond the int64 range is undefined, so huge products saturate instead.
    return cells < 9.0e18 ? static_cast<int64_t>(cells) : INT64_MAX;
}

// Fresh luids for repeated ones start above every luid the level names, as
// the records' own setLuid would have raised the counter.
void playfieldLoadRaiseLuidCounter(int32_t luid) {
    // Build luids carry an offset that the counter does not, so it is taken off before comparing.
    // The counter is only ever raised here, so the order of the records does not matter.
    const int32_t counter = GameObj::isBuildUID(luid) ? luid - GameObj::LUID_BUILD_OFFSET : luid;
    if (counter > GameObj::getHighestLevelUID())
        GameObj::setHighestLevelUID(counter);
}

} // namespace

// ---- budgets -----------------------------------------------------------------------------------

int64_t Playfield::maxLevelTiles() {
    return playfieldLoadSetting("maxLevelTiles", kDefaultMaxLevelTiles);
}

int64_t Playfield::maxLevelFootprintCells() {
    return playfieldLoadSetting("maxLevelFootprintCells", kDefaultMaxLevelFootprintCells);
}

// Has to run before the first record of each level; otherwise the counts, or a spent flag, of the
// previous level would carry over.
void Playfield::startLevelBudget() {
    m_LevelBudgetTiles = 0;
    m_LevelBudgetCells = 0;
    m_LevelBudgetSpent = false;
}

// Charges one record against the level's budget and says whether it may be added. Tiles count
// towards both limits, rectangles only towards the cells. After the first refusal every later
// record is refused too, however small.
bool Playfield::admitLevelRecord(int64_t cells, bool tile) {
    if (m_LevelBudgetSpent)
        return false;
    const int64_t tiles = m_LevelBudgetTiles + (tile ? 1 : 0);
    const int64_t maxCells = maxLevelFootprintCells();
    // Comparing with maxCells - cells avoids a sum that could overflow when cells is INT64_MAX.
    // With a limit of 100 and 90 spent, a record of 20 fails because 90 is above 80. The check on
    // cells alone comes first, so the difference cannot go below zero.
    if (tiles > maxLevelTiles() || cells > maxCells || m_LevelBudgetCells > maxCells - cells) {
        // Past the budget the rest of the level is skipped: one line says so.
        m_LevelBudgetSpent = true;
        rt::Log::error(kPlayfieldLoadLog,
                       "Playfield: level " + m_PlayfieldLoadStatsVO.m_Filename.toString() +
                           " is past its budget of " + std::to_string(maxLevelTiles()) + " tiles and " +
                           std::to_string(maxCells) +
                           " footprint cells; the rest of its tiles and rectangles are skipped");
        return false;
    }
    m_LevelBudgetTiles = tiles;
    m_LevelBudgetCells += cells;
    return true;
}

bool Playfield::admitLevelObject(GameObj& obj) {
    // Objects other than Rect cost nothing and pass even after the budget is spent.
    auto* rect = dynamic_cast<Rect*>(&obj);
    return !rect || admitLevelRecord(rect->posGridCells(), false);
}

// ---- request and arrival -----------------------------------------------------------------------

void Playfield::loadLevel(const std::string& fileName) {
    // The old level is torn down at once, before the new file is known to exist, so a failed
    // request leaves an empty playfield and not the previous level.
    PlayfieldServices& services = PlayfieldServices::get();
    // A request still in flight would parse into the new level: cancel it first.
    if (m_CancelKey != 0) {
        services.cancelLevelFile(m_CancelKey);
        m_CancelKey = 0;
    }
    // The callback compares this serial with the one it captured, so an answer to an older request
    // is ignored even if it still arrives after the cancel.
    ++m_LoadSerial;
    // Must be cleared before the request, because the callback may run inside loadLevelFile
    // itself.
    m_LoadAnswered = false;
    // The trees hold the tiles unowned: they go before the tiles do.
    for (auto& tree : quadTrees)
        tree.reset();
    m_QuadTreeNeedsRegenerate = false;
    unloadTiles();
    // The grids and buckets would keep the old level's tiles alive and in
    // play (its walls would still block the new level's cells).
    initCollGrids();
    initSortGrids();
    initRenderBuckets();
    terminatePendingSelection();
    unloadLayers();
    hudLayer->removeChildren(0, -1, false);
    for (auto& cache : m_TileCacheArray)
        cache.reset();
    for (auto& index : m_CellIndex)
        index.reset();
    tilesByLuid.clear();
    objectsByLuid.clear();
    GameObj::initLevelUIDs();
    unloadGameplay();
    m_KeyRangeWarned = false;
    // A stage due for the level going away (its tiles' art, their unloading)
    // is not the new level's: it would report it loaded before its art.
    resetLoadStages();

    // Only the requested name is changed; the stats and messages keep the caller's spelling.
    // "Levels/Home.xml" is requested as "levels/home.sno".
    std::string name = fileName;
    if (const size_t xml = name.find(".xml"); xml != std::string::npos)
        name.replace(xml, 4, ".sno");
    // The unsigned char parameter matters: tolower is undefined for negative char values, which
    // bytes above 127 can be.
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });

    vo::PlayfieldLoadStatsVO& s = m_PlayfieldLoadStatsVO;
    s.start();
    s.m_Filename = rt::Value(fileName);
    // Holds the start time for now; receiveLevelCallback subtracts it from the clock to turn it
    // into a duration.
    s.m_FinishSnoLoadingDelta = s.m_StartTime;
    // While this is set and savedDataParsed is not, handleTriggeredEvents throws completion
    // triggers away. onPlayfieldLoaded1 clears it at the end of the load.
    m_LevelLoading = true;
    savedDataReady = false;
    savedDataParsed = false;

    if (name.empty() || name.back() == '/') {
        // No file would ever be requested, so no answer would come.
        rt::Log::error(kPlayfieldLoadLog, "Playfield.loadLevel: no level file in \"" + fileName + "\"");
        services.onLevelLoadFailed(fileName, "no file name");
        return;
    }
    const int32_t serial = m_LoadSerial;
    // A weak reference, so a request in flight does not keep a discarded playfield alive.
    // shared_from_this needs the playfield to be owned by a shared_ptr already.
    std::weak_ptr<Playfield> weak = std::static_pointer_cast<Playfield>(shared_from_this());
    const int32_t key = services.loadLevelFile(name, [weak, serial](const std::shared_ptr<rt::ByteArray>& bytes) {
        auto playfield = weak.lock();
        // m_LoadAnswered also drops a second answer to the same request, which would otherwise add
        // the level twice.
        if (playfield && playfield->m_LoadSerial == serial && !playfield->m_LoadAnswered) {
            playfield->m_LoadAnswered = true;
            playfield->receiveLevelCallback(bytes);
        }
    });
    // An answer that came at once leaves nothing to cancel.
    m_CancelKey = m_LoadAnswered ? 0 : key;
}

void Playfield::receiveLevelCallback(const std::shared_ptr<rt::ByteArray>& bytes) {
    rt::Log::info(kPlayfieldLoadLog, "Playfield.receiveLevelCallback: done");
    m_CancelKey = 0;
    vo::PlayfieldLoadStatsVO& s = m_PlayfieldLoadStatsVO;
    s.m_FinishSnoLoadingDelta = rt::getTimer() - s.m_FinishSnoLoadingDelta;
    // Ready means the whole level was parsed. savedDataParsed turns true earlier, once the tiles
    // are in.
    if (parseLevelByteArray(bytes))
        savedDataReady = true;
}

// Reads the binary form and builds the level from it. Missing data, a read error, an object of
// another type and exhausted luids all end in onLevelLoadFailed and false, before any record has
// been added.
bool Playfield::parseLevelByteArray(const std::shared_ptr<rt::ByteArray>& bytes) {
    vo::PlayfieldLoadStatsVO& s = m_PlayfieldLoadStatsVO;
    const int32_t t0 = rt::getTimer();
    std::shared_ptr<vo::PlayfieldPriusVO> level;
    std::string failure = "no data";
    if (bytes) {
        // Malformed data may throw while it is read; the message becomes the failure reason
        // instead of escaping into the loader's callback.
        try {
            bytes->setPosition(0u);
            rt::Value value = bytes->readObject();
            level = value.as<vo::PlayfieldPriusVO>();
            if (!level)
                failure = "not a level (" + rt::getQualifiedClassName(value) + ")";
        } catch (const std::exception& error) {
            failure = error.what();
        }
    }
    s.m_DeserializeDelta = rt::getTimer() - t0;
    if (!level) {
        rt::Log::error(kPlayfieldLoadLog, "Playfield: level " + s.m_Filename.toString() + " not loaded: " + failure);
        PlayfieldServices::get().onLevelLoadFailed(s.m_Filename.toString(), failure);
        return false;
    }
    // The level's own figure is only the starting point. Every record can raise it, so a level
    // that states 50 but holds luid 80 continues from 80.
    GameObj::setHighestLevelUID(level->m_HighestLuid);
    for (const auto& p : level->tilePriuses())
        playfieldLoadRaiseLuidCounter(p->luid);
    for (const auto& p : level->gameObjPriuses())
        playfieldLoadRaiseLuidCounter(p->luid);
    // A level whose ids leave no fresh one could give no later tile or
    // building an id: it is refused as a whole.
    if (GameObj::getHighestLevelUID() >= GameObj::kMaxLevelUID) {
        const std::string reason = "luid counter " + std::to_string(GameObj::getHighestLevelUID()) +
                                   " leaves no fresh level id";
        // The refused level's ids must not stay in the counter.
        GameObj::initLevelUIDs();
        rt::Log::error(kPlayfieldLoadLog, "Playfield: level " + s.m_Filename.toString() + " not loaded: " + reason);
        PlayfieldServices::get().onLevelLoadFailed(s.m_Filename.toString(), reason);
        return false;
    }
    startLevelBudget();
    // Tiles go first because objects are checked against the luids already taken. Where a tile and
    // an object share one, the tile keeps it and the object gets a new one.
    parseTilesPrius(*level);
    parseGameObjectPrius(*level);
    parseLevelFinalize();
    s.m_ParseLevelDelta = rt::getTimer() - t0;
    return true;
}

// ---- tiles -------------------------------------------------------------------------------------

void Playfield::warnOutsideKeyRange(const Tile& tile) {
    // One warning per level is enough; loadLevel rearms it. Column 127 passes quietly, column 128
    // warns.
    if (m_KeyRangeWarned)
        return;
    const int32_t c = tile.pos.col(), r = tile.pos.row();
    if (c < -128 || c > 127 || r < -128 || r > 127) {
        m_KeyRangeWarned = true;
        rt::Log::warning(kPlayfieldLoadLog, "Playfield: tile at " + tile.pos.nodeStr() +
                                                " lies outside columns and rows -128..127; its cell keys wrap");
    }
}

// Turns each record into a Tile and passes the list to parseLevelPostAddTiles. On the home world,
// tiles that belong to the build table are set up here but kept off that list; their luids go to
// the services at the end.
void Playfield::parseTilesPrius(const vo::PlayfieldPriusVO& level) {
    PlayfieldServices& services = PlayfieldServices::get();
    const int32_t t0 = rt::getTimer();
    TileList tiles;
    std::vector<int32_t> luids;
    const bool home = services.onHomeWorld();
    size_t index = 0;
    for (const auto& p : level.tilePriuses()) {
        const size_t at = index++;
        const int32_t type = p->key("type").toInt32();
        auto tag = TileTag::getTagByTypeAndID(type, p->id);
        // Absent keys read as their defaults; the record itself is dropped after the load.
        const auto key = [&p, &tag](std::string_view name) { return p->keyOrDefault(name, tag.get()); };
        // A record without a tag but with a depthPush key gets as far as the range check, so it
        // can still be logged there; the next tag check drops it.
        if (!tag && !p->hasKey("depthPush"))
            continue;
        if (type >= TileTag::TOTAL_ITEM_TYPES)
            continue;
        // The later test on z is negated so that NaN is rejected along with values beyond 50.
        const double z = key("z").toNumber();
        // Both bounds: the magnitude of the lowest int is not an int.
        if (p->row < -1000 || p->row > 1000 || p->col < -1000 || p->col > 1000 || !(std::fabs(z) <= 50)) {
            rt::Log::info(kPlayfieldLoadLog, "Tile out of range at: " + std::to_string(p->row) + "," +
                                                 std::to_string(p->col) + "," + playfieldLoadNumber(z));
            continue;
        }
        if (!tag)
            continue;
        const int32_t region = key("region").toInt32();
        const int32_t layer = key("layer").toInt32();
        // Region and layer are used as array indexes when the tiles are added, with no further
        // check there, so bad values must stop here.
        if (!validRegion(region) || !validLayer(layer) || type < 0) {
            rt::Log::error(kPlayfieldLoadLog, "Playfield: tile " + std::to_string(at) + " skipped: region " +
                                                  std::to_string(region) + " layer " + std::to_string(layer) +
                                                  " type " + std::to_string(type));
            continue;
        }
        // Leaving the loop is enough, since the budget would refuse every later tile as well. The
        // tiles gathered so far are still added.
        if (!admitLevelRecord(playfieldLoadTileCells(*tag, key("scale").toNumber()), true))
            break;
        auto gameData = key("gameData").as<rt::Object>();
        TilePtr t;
        bool buildTable = false;
        if (home) {
            auto tileData = std::dynamic_pointer_cast<vo::TileGameDataVO>(gameData);
            // Both sides must agree: the tag allows moving and the record's game data says so with
            // the text "true".
            const bool mayMove = tag->isMovable() && tileData && tileData->homeworldMove == "true";
            if (tag->getForceBuildTable() || mayMove) {
                buildTable = true;
                // Noted before the ignore check, so the list given to the services also names the
                // tiles that are skipped.
                luids.push_back(p->luid);
                if (services.shouldIgnoreTileFromLevelDef(p->luid))
                    continue;
                t = services.getTileFromBuildTable(p->luid);
                if (t) {
                    // A tile the player may move keeps the place the build table has for it; a
                    // fixed one is put back where the level says.
                    if (!mayMove)
                        t->setPosition(p->col, p->row, z, -1);
                } else {
                    t = services.newBuildTableTile(tag, p->luid, IsoVec(p->col, p->row, z));
                    if (!t)
                        continue;
                }
            }
        }
        // Reached for ordinary tiles only, since the build-table branch either supplies a tile or
        // moves on to the next record.
        if (!t) {
            t = rt::makeDense<Tile>();
            t->setTag(tag);
            t->setLuid(p->luid);
            t->pos.setFromScalars(p->col, p->row, z);
        }
        // From here on the level's values are written to build-table tiles too, so they replace
        // what a reused tile held before.
        t->m_InWorldBuilderData = true;
        t->region = region;
        t->_rot = key("rot").toInt32();
        t->depthPush = key("depthPush").toInt32();
        t->_scale = key("scale").toNumber();
        t->name = playfieldLoadText(key("name"));
        t->group = playfieldLoadText(key("group"));
        t->loot = key("loot").toInt32();
        t->respawn = key("respawn").toNumber();
        t->layer = layer;
        t->tintStr = playfieldLoadText(key("tintStr"));
        // A record without game data leaves the tile's own in place, which matters for a tile
        // taken from the build table.
        if (gameData)
            t->gameData = gameData;
        // A storeItemId of 0 ties the tile to no expansion. Otherwise the tile is locked until the
        // home world has that expansion.
        if (home && t->tileGameData()->storeItemId != 0 &&
            !services.hasHomeworldExpansion(t->tileGameData()->storeItemId))
            t->setPlayfieldMode(Tile::kPlayfieldModeLocked);
        if (!buildTable)
            tiles.push_back(t);
    }
    parseLevelPostAddTiles(tiles);
    m_PlayfieldLoadStatsVO.m_ParseTileDelta = rt::getTimer() - t0;
    services.setBuildTableTileLuids(luids);
}

// Shared by the binary and the XML form. It normalises each tile and enters it into the luid maps,
// region and layer lists and collision grid. Callers must have checked region and layer already.
void Playfield::parseLevelPostAddTiles(const TileList& tiles) {
    for (const TilePtr& t : tiles) {
        // The result is zero or negative whatever the sign: 5 and -5 both give -5. The detour
        // through 64 bits is needed because the magnitude of the lowest int32 does not fit in 32
        // bits.
        t->depthPush = static_cast<int32_t>(-std::abs(static_cast<int64_t>(t->depthPush)));
        t->_scale = std::min(t->_scale, 10.0);
        // std::min returns its first argument when that is NaN, so the cap above does not catch
        // it.
        if (std::isnan(t->_scale))
            t->_scale = 10.0;
        addRegion(t->region);
        // Must come before the maps are written, or the later tile would overwrite the earlier
        // one. Luids of 0 or below are not entered in the maps and so cannot repeat.
        if (t->luid() > 0 && objectsByLuid.count(t->luid()) != 0)
            renewDuplicateLuid(*t);
        if (t->luid() > 0) {
            tilesByLuid[t->luid()] = t;
            objectsByLuid[t->luid()] = t;
        }
        t->setPosition(t->pos.x, t->pos.y, t->pos.z, t->_rot);
        warnOutsideKeyRange(*t);
        regionTiles[static_cast<size_t>(t->region)].push_back(t);
        // The region's cell index was built without this tile, so it is dropped.
        if (validRegion(t->region))
            m_CellIndex[static_cast<size_t>(t->region)].reset();
        const int32_t itemType = t->tag() ? t->tag()->itemType : -1;
        // A zero in the table means no override, and the tile keeps the depthAdj it has.
        if (itemType >= 0 && itemType < TileTag::TOTAL_ITEM_TYPES && depthValsByItemType[itemType] != 0)
            t->depthAdj = depthValsByItemType[static_cast<size_t>(itemType)];
        layerTiles[static_cast<size_t>(t->layer)]->push_back(t);
        // These tiles are listed a second time because unloadGameplay cleans them up through
        // actionTiles.
        if (!t->tileGameData()->action.empty()) {
            actionTiles.push_back(t);
            t->init();
        }
        // Any name that contains the word is cleared, not just an exact match: "instance12"
        // becomes null. Groups containing "null" are treated the same way below.
        if (playfieldLoadContains(t->name, "instance"))
            t->name = rt::Value::null();
        if (playfieldLoadContains(t->group, "null"))
            t->group = rt::Value::null();
        if (t->tintStr.isString() && !t->tintStr.toString().empty())
            t->setTintWithStr(t->tintStr);
        // Tiles on the drag layer stay out of the collision grid, so they do not block cells.
        if (t->layer != LAYER_DRAG)
            addObjToCollGrid(t);
    }
    // Set even when the list is empty; from here handleTriggeredEvents accepts completion triggers
    // for this level.
    savedDataParsed = true;
}

// A luid another record of the level holds would replace that record in the
// luid maps (a teleport would land on the wrong object): the later record
// takes a fresh one.
void Playfield::renewDuplicateLuid(Tile& tile) {
    // The counter was raised above every luid of the level before the first tile was added, so the
    // fresh one cannot clash with a record still to come.
    const int32_t fresh = GameObj::getNewLevelUID();
    rt::Log::error(kPlayfieldLoadLog, "Playfield: level " + m_PlayfieldLoadStatsVO.m_Filename.toString() +
                                          ": tile luid " + std::to_string(tile.luid()) +
                                          " repeats; the later tile takes luid " + std::to_string(fresh));
    tile.setLuid(fresh);
}

// 0 (a fresh luid once every object is built, as for luid 0) when another
// record of the level holds the luid already.
int32_t Playfield::levelObjectLuid(int32_t luid, size_t at) {
    // Luids of 0 or below pass through unchanged, as they name no particular object.
    if (luid <= 0 || objectsByLuid.count(luid) == 0)
        return luid;
    rt::Log::error(kPlayfieldLoadLog, "Playfield: level " + m_PlayfieldLoadStatsVO.m_Filename.toString() +
                                          ": object " + std::to_string(at) + " repeats luid " +
                                          std::to_string(luid) + "; it takes a fresh one");
    return 0;
}

// ---- gameplay objects --------------------------------------------------------------------------

GameObjPtr Playfield::createGameplayObject(int32_t type, int32_t id, const IsoVec& pos, int32_t rot,
                                           const rt::Value& options) {
    // An options object without a luid gives 0, which the level loaders later replace with a fresh
    // one.
    const int32_t luid = Utils::getObjectVal(options, "luid", 0).toInt32();
    GameObjPtr obj;
    switch (type) {
    case GameObj::CLASS_MONSTER: {
        auto tag = PlayfieldServices::get().getMonsterTag(id);
        // An unknown monster id yields null like an unknown class does, and both loaders skip the
        // record.
        if (!tag)
            return nullptr;
        obj = rt::makeDense<Monster>(tag, -1, rt::Value::null());
        break;
    }
    case GameObj::CLASS_RECT:
        obj = rt::makeDense<Rect>();
        break;
    case GameObj::CLASS_PATHNODE:
        obj = rt::makeDense<PathNode>();
        break;
    default:
        return nullptr;
    }
    // Counted from the current frame, so a new object gets the full offscreen period before its
    // animations are due for unloading.
    obj->triggerUnloadAnimFrameNum =
        static_cast<uint32_t>(NUM_FRAMES_OFFSCREEN_UNLOAD_ANIMS + PlayfieldServices::get().getFrameNum());
    obj->pos.copy(pos);
    obj->_rot = rot;
    // Provisional for level loading: both loaders overwrite it with the record's region as soon as
    // this returns.
    obj->region = curRegion;
    // The luid has to be in place before the object is handed to addGameplayObject.
    obj->setLuid(luid);
    addGameplayObject(obj, -1);
    return obj;
}

void Playfield::parseGameObjectPrius(const vo::PlayfieldPriusVO& level) {
    const int32_t t0 = rt::getTimer();
    ObjList objs;
    size_t index = 0;
    for (const auto& p : level.gameObjPriuses()) {
        const size_t at = index++;
        const auto key = [&p](std::string_view name) { return p->keyOrDefault(name); };
        const int32_t region = key("region").toInt32();
        if (!validRegion(region)) {
            rt::Log::error(kPlayfieldLoadLog, "Playfield: object " + std::to_string(at) + " skipped: region " +
                                                  std::to_string(region));
            continue;
        }
        rt::Value options = rt::Object::create();
        options.asObject()->set("luid", levelObjectLuid(p->luid, at));
        GameObjPtr obj = createGameplayObject(p->type, p->id, IsoVec(p->col, p->row, key("z").toNumber()),
                                              key("rot").toInt32(), options);
        if (!obj)
            continue;
        obj->region = region;
        const rt::Value name = key("name"), group = key("group");
        // An empty name counts as none and leaves what the object's construction set; the group is
        // treated alike.
        if (name.isString() && !name.toString().empty())
            obj->name = name;
        if (group.isString() && !group.toString().empty())
            obj->group = group;
        obj->loot = key("loot").toInt32();
        obj->respawn = key("respawn").toNumber();
        if (auto gameData = key("gameData").as<rt::Object>())
            obj->gameData = gameData;
        // The cell count comes from the finished object, so the check can only follow its
        // creation. By then it is already in the playfield, and a refusal has to take it out
        // again. Later objects that are not rectangles can still be added.
        if (!admitLevelObject(*obj)) {
            removeGameplayObject(obj);
            continue;
        }
        objs.push_back(obj);
    }
    parseLevelPostAddGameObjects(objs);
    m_PlayfieldLoadStatsVO.m_ParseGameObjectDelta = rt::getTimer() - t0;
}

// Finishes the objects once all of them exist: visibility, path data, missing luids and collision
// cells. The view is then centred and the tints are updated, which need the complete set.
void Playfield::parseLevelPostAddGameObjects(const ObjList& objs) {
    for (const GameObjPtr& obj : objs) {
        setObjectVisibilityByRegion(*obj);
        if (auto* node = dynamic_cast<PathNode*>(obj.get()))
            node->validatePathData();
        // A luid of 0 marks a record without one or with one already taken. The object is entered
        // in objectsByLuid here under its new number.
        if (obj->luid() == 0) {
            obj->setLuid(GameObj::getNewLevelUID());
            objectsByLuid[obj->luid()] = obj;
        }
        if (auto* rect = dynamic_cast<Rect*>(obj.get())) {
            addObjToCollGrid(obj);
            if (rect->rectGameData()->action == "tint") {
                // The vector grows only as far as needed, with false for the regions between. With
                // one entry, a tint rectangle in region 3 makes it four long.
                if (_regionHasTintRectangles.size() <= static_cast<size_t>(obj->region))
                    _regionHasTintRectangles.resize(static_cast<size_t>(obj->region) + 1, false);
                _regionHasTintRectangles[static_cast<size_t>(obj->region)] = true;
            }
        }
    }
    centerOnPlayerPos();
    updateAllMobyTints();
}

void Playfield::parseLevelFinalize() {
    layersLoaded = {true, true, true};
    // The art of the shown region's tiles starts loading, counted as pending;
    // other regions load theirs when they are switched to.
    loadRegionTiles(-1);
}

// ---- the XML form ------------------------------------------------------------------------------

void Playfield::parseLevelXml(std::string_view xmlText) {
    // Fills the playfield from XML text through the same budget and post-add steps as the binary
    // form. It clears nothing itself, so the playfield must already be empty of the old level.
    const int32_t t0 = rt::getTimer();
    pugi::xml_document document;
    if (!document.load_buffer(xmlText.data(), xmlText.size())) {
        rt::Log::error(kPlayfieldLoadLog, "Playfield: the level XML cannot be read");
        PlayfieldServices::get().onLevelLoadFailed(m_PlayfieldLoadStatsVO.m_Filename.toString(), "bad XML");
        return;
    }
    const pugi::xml_node root = document.document_element();
    const double highest = playfieldXmlNumber(root, "highest_luid", 0);
    // A missing or zero highest_luid leaves the counter as it was; the loop below then raises it
    // from the records.
    if (highest > 0)
        GameObj::setHighestLevelUID(rt::num::toInt32(highest));
    // Tiles and objects share one luid space, so both kinds must be scanned before any tile is
    // built. A missing luid reads as -1 and cannot raise a counter that is already at 0 or more.
    for (const char* kind : {"tile", "object"}) {
        for (const pugi::xml_node& element : root.children(kind))
            playfieldLoadRaiseLuidCounter(rt::num::toInt32(playfieldXmlNumber(element, "luid", -1)));
    }

    startLevelBudget();
    const int32_t tilesStart = rt::getTimer();
    rt::Log::info(kPlayfieldLoadLog, "parsing level tiles...");
    TileList tiles;
    for (const pugi::xml_node& element : root.children("tile")) {
        const int32_t type = rt::num::toInt32(playfieldXmlNumber(element, "type", 0));
        const double row = playfieldXmlNumber(element, "row", 0), col = playfieldXmlNumber(element, "col", 0);
        const double z = playfieldXmlNumber(element, "z", 0);
        if (type > 11)
            continue;
        if (std::fabs(row) > 1000 || std::fabs(col) > 1000 || !(std::fabs(z) <= 50)) {
            rt::Log::info(kPlayfieldLoadLog, "Tile out of range at: " + playfieldLoadNumber(row) + "," +
                                                 playfieldLoadNumber(col) + "," + playfieldLoadNumber(z));
            continue;
        }
        auto tag = TileTag::getTagByTypeAndID(type, rt::num::toInt32(playfieldXmlNumber(element, "id", 1)));
        if (!tag)
            continue;
        const int32_t region = rt::num::toInt32(playfieldXmlNumber(element, "reg", 0));
        // The last argument turns off URL-unescaping; layer, scale, loot and respawn are read raw
        // in this form.
        const int32_t layer = rt::num::toInt32(playfieldXmlNumber(element, "layer", 1, false));
        if (!validRegion(region) || !validLayer(layer) || type < 0) {
            // The number in this message is the count of tiles accepted so far, not the element's
            // position in the file.
            rt::Log::error(kPlayfieldLoadLog, "Playfield: tile " + std::to_string(tiles.size()) + " skipped: region " +
                                                  std::to_string(region) + " layer " + std::to_string(layer) +
                                                  " type " + std::to_string(type));
            continue;
        }
        const double scale = playfieldXmlNumber(element, "scale", 1, false);
        if (!admitLevelRecord(playfieldLoadTileCells(*tag, scale), true))
            break;
        // This form creates each tile anew and does not consult the build table.
        auto t = rt::makeDense<Tile>();
        t->setLuid(rt::num::toInt32(playfieldXmlNumber(element, "luid", -1)));
        t->setTag(tag);
        t->region = region;
        t->pos.setFromScalars(rt::num::toInt32(col), rt::num::toInt32(row), z);
        t->_rot = rt::num::toInt32(playfieldXmlNumber(element, "rot", 0));
        // Without its own depthPush the tile takes the one of its tag, so the tag lookup has to
        // come first.
        t->depthPush = rt::num::toInt32(playfieldXmlNumber(element, "depthPush", tag->depthPush));
        t->_scale = scale;
        t->name = playfieldXmlString(element, "name");
        t->group = playfieldXmlString(element, "group");
        t->loot = rt::num::toInt32(playfieldXmlNumber(element, "loot", -1, false));
        t->respawn = playfieldXmlNumber(element, "respawn", 0, false);
        t->layer = layer;
        t->tintStr = playfieldXmlString(element, "tint");
        playfieldParseGameData(element, *t);
        tiles.push_back(t);
    }
    parseLevelPostAddTiles(tiles);
    if (!tiles.empty())
        rt::Log::info(kPlayfieldLoadLog, std::to_string(tiles.size()) + " total tiles.");
    else
        rt::Log::error(kPlayfieldLoadLog, "0 tiles!");
    m_PlayfieldLoadStatsVO.m_ParseTileDelta = rt::getTimer() - tilesStart;

    const int32_t objectsStart = rt::getTimer();
    ObjList objs;
    for (const pugi::xml_node& element : root.children("object")) {
        const int32_t region = rt::num::toInt32(playfieldXmlNumber(element, "reg", 0));
        if (!validRegion(region)) {
            rt::Log::error(kPlayfieldLoadLog, "Playfield: object " + std::to_string(objs.size()) +
                                                  " skipped: region " + std::to_string(region));
            continue;
        }
        rt::Value options = rt::Object::create();
        // Tiles are in objectsByLuid by now, so an object repeating a tile's luid is caught too.
        options.asObject()->set(
            "luid", levelObjectLuid(rt::num::toInt32(playfieldXmlNumber(element, "luid", -1)), objs.size()));
        GameObjPtr obj = createGameplayObject(
            rt::num::toInt32(playfieldXmlNumber(element, "type", 0)), rt::num::toInt32(playfieldXmlNumber(element, "id", 1)),
            IsoVec(playfieldXmlNumber(element, "col", 0), playfieldXmlNumber(element, "row", 0),
                   playfieldXmlNumber(element, "z", 0)),
            rt::num::toInt32(playfieldXmlNumber(element, "rot", 0)), options);
        if (!obj)
            continue;
        obj->region = region;
        if (auto name = playfieldXmlString(element, "name"); !name.isNull())
            obj->name = name;
        if (auto group = playfieldXmlString(element, "group"); !group.isNull())
            obj->group = group;
        obj->loot = rt::num::toInt32(playfieldXmlNumber(element, "loot", -1, false));
        obj->respawn = playfieldXmlNumber(element, "respawn", 0, false);
        playfieldParseGameData(element, *obj);
        if (!admitLevelObject(*obj)) {
            removeGameplayObject(obj);
            continue;
        }
        objs.push_back(obj);
    }
    igRender(rt::Value());
    parseLevelPostAddGameObjects(objs);
    m_PlayfieldLoadStatsVO.m_ParseGameObjectDelta = rt::getTimer() - objectsStart;
    parseLevelFinalize();
    m_PlayfieldLoadStatsVO.m_ParseLevelDelta = rt::getTimer() - t0;
}

// ---- tiles placed at run time ------------------------------------------------------------------

Playfield::TilePtr Playfield::loadPlayfieldTile(const std::shared_ptr<TileTag>& tag, const IsoVec& pos, int32_t rot,
                                                int32_t layer, bool keepExisting, const rt::Value& options) {
    // Floors and walls replace only their own item type, and everything else replaces only what is
    // neither. Placing a wall therefore leaves the floor beneath it.
    if (!keepExisting)
        removeTiles(pos, tag->isFloorOrWall() ? tag->itemType : TileTag::ITEM_TYPE_NON_FLOOR_AND_WALL, layer, false);
    const bool noLoad = Utils::getObjectVal(options, "noLoad", false).toBoolean();
    const int32_t region = Utils::getObjectVal(options, "region", curRegion).toInt32();
    const int32_t newLuid = Utils::getObjectVal(options, "newLuid", -1).toInt32();
    auto t = rt::makeDense<Tile>();
    // -1 asks for a fresh luid. Any other value is used as given, with no check for duplicates
    // here.
    t->setLuid(newLuid == -1 ? GameObj::getNewLevelUID() : newLuid);
    t->setTag(tag);
    if (!noLoad)
        t->load();
    t->renderAt(pos.col(), pos.row(), pos.z, rot);
    // Must precede addTile, which is told the layer but not the region.
    t->region = region;
    t->name = rt::Value::null();
    if (tag->itemType >= 0 && tag->itemType < TileTag::TOTAL_ITEM_TYPES &&
        depthValsByItemType[static_cast<size_t>(tag->itemType)] != 0)
        t->depthAdj = depthValsByItemType[static_cast<size_t>(tag->itemType)];
    addTile(t, layer);
    t->onAddToPlayfield();
    return t;
}

void Playfield::loadTilesByRect(const std::vector<IsoVec>& corners, const std::shared_ptr<TileTag>& tag,
                                int32_t layer) {
    // Corners 0, 1 and 3 are read, so the fourth must exist; fewer than four place nothing.
    if (corners.size() < 4)
        return;
    IsoVec a = corners[0], b = corners[1], d = corners[3];
    a.round(0);
    b.round(0);
    d.round(0);
    // Corner 1 gives the far column and corner 3 the far row, both ends included and in either
    // direction. Corners (2,5), (4,5), (4,7), (2,7) fill columns 2 to 4 and rows 5 to 7, nine
    // tiles.
    for (int32_t col = std::min(a.col(), b.col()); col <= std::max(a.col(), b.col()); ++col) {
        for (int32_t row = std::min(a.row(), d.row()); row <= std::max(a.row(), d.row()); ++row)
            loadPlayfieldTile(tag, IsoVec(col, row, 0), 0, layer, false, rt::Value());
    }
}

void Playfield::loadTile(const TilePtr& tile) {
    tile->load();
    addTile(tile, LAYER_FOREGROUND);
}

// ---- the pending counter and the completion stages ---------------------------------------------

void Playfield::incPendingTileLoads(Tile*) {
    ++m_PendingTileLoads;
}

void Playfield::decPendingTileLoads(Tile*) {
    // Only reaching exactly zero fires the trigger, so each call must match one
    // incPendingTileLoads. The tile argument is not used by either.
    --m_PendingTileLoads;
    if (m_PendingTileLoads == 0)
        triggerPlayfieldLoaded();
}

void Playfield::resetLoadStages() {
    m_PlayfieldLoadState = 0;
    m_OnPlayfieldLoadedTriggered = false;
}

void Playfield::handleTriggeredEvents() {
    if (!m_OnPlayfieldLoadedTriggered)
        return;
    // Cleared before a stage runs, so that a trigger raised during the stage survives until the
    // next call.
    m_OnPlayfieldLoadedTriggered = false;
    // Before the level's file has arrived no tile of it can have loaded: the
    // trigger belongs to an older load.
    if (m_LevelLoading && !savedDataParsed)
        return;
    // One call runs at most one stage; the second needs another trigger.
    if (m_PlayfieldLoadState == 0)
        onPlayfieldLoaded0();
    else if (m_PlayfieldLoadState == 1)
        onPlayfieldLoaded1();
}

void Playfield::onPlayfieldLoaded0() {
    PlayfieldServices& services = PlayfieldServices::get();
    // Advanced before the work below, so tile loads that this stage starts lead on to stage 1 and
    // do not repeat stage 0.
    m_PlayfieldLoadState = 1;
    services.updateAddedTiles();
    if (!levelEditor) {
        // The region left behind is cleaned up only now, after the pending tile loads have
        // finished. -1 means no region is waiting for that.
        if (prevRegion != -1) {
            for (const TilePtr& tile : regionTiles[static_cast<size_t>(prevRegion)])
                tile->cleanup();
            prevRegion = -1;
        }
        // Only the current region's islands: a building placed on another
        // region's floor would stand in the void here.
        m_PlayerIslands.clear();
        for (const TilePtr& island : getTiles(TileTag::ITEM_TYPE_FLOOR, LAYER_BACKGROUND, curRegion))
            m_PlayerIslands[island.get()] = island;
        rt::Value options = rt::Object::create();
        options.asObject()->set("classType", GameObj::CLASS_TILE);
        for (const GameObjPtr& obj : getAllObjects(options)) {
            auto b = std::static_pointer_cast<Tile>(obj);
            if (!b->tag())
                continue;
            if (auto bt = services.getTag(b->tag()->buildingID); bt && b->tag()->buildingID > 0) {
                services.createBuildingDataFromTile(b);
                services.manageBuilding(b);
                // No island under one of these two building types stays in m_PlayerIslands. The
                // test uses the building's top-left cell: at column 10 and 4 wide it is 8.
                if (bt->type == "comm tower" || bt->type == "space ship") {
                    const int32_t left = rt::num::toInt32(b->col() - b->xTiles() * 0.5);
                    const int32_t top = rt::num::toInt32(b->row() - b->yTiles() * 0.5);
                    for (auto it = m_PlayerIslands.begin(); it != m_PlayerIslands.end();) {
                        const Tile& t = *it->first;
                        // An island spans the cells from just above col - xTiles up to col, and
                        // likewise for rows. One at column 10 with 5 tiles covers 6 to 10, so a
                        // left edge of 8 lies on it.
                        if (t.col() - t.xTiles() < left && left <= t.col() && t.row() - t.yTiles() < top &&
                            top <= t.row())
                            it = m_PlayerIslands.erase(it);
                        else
                            ++it;
                    }
                }
            }
            if (b->curAnimName.empty())
                b->playAnim("idle");
        }
    }
    // With nothing pending no decrement will follow, so the second stage must be asked for here or
    // it would not come.
    if (m_PendingTileLoads == 0)
        triggerPlayfieldLoaded();
}

void Playfield::onPlayfieldLoaded1() {
    PlayfieldServices& services = PlayfieldServices::get();
    m_PlayfieldLoadState = 0;
    // Outside a level load or region change, as when tiles finish loading during play, listeners
    // are told and the level-wide setup below is skipped.
    if (!levelEditor && !isLevelLoadingOrRegionTransitioning()) {
        dispatchEventWith(EVENT_PLAYFIELD_LOADED, false, -1);
        return;
    }
    // Must come after the test above, which asks whether a level is still loading.
    m_LevelLoading = false;
    if (services.onHomeWorld())
        services.findHomesForWaywardPets();
    services.onPlayfieldLoaded();
    dispatchEventWith(EVENT_PLAYFIELD_LOADED, false, -1);
    igRender(rt::Value());
    services.setCameraBoundsAndReboundCamera();
    regenerateQuadTree();
    updateDisplayList();
    auto sortOptions = rt::Object::create();
    sortOptions->set("includeBackground", true);
    queueSort(rt::Value(sortOptions));
    sortIfNecessary();
    vo::PlayfieldLoadStatsVO& s = m_PlayfieldLoadStatsVO;
    // Both counts cover the current region only, not the whole level.
    s.m_NumTiles = static_cast<int32_t>(regionTiles[static_cast<size_t>(curRegion)].size());
    s.m_NumForegroundTiles = static_cast<int32_t>(getTiles(-1, LAYER_FOREGROUND, curRegion).size());
    reportLoadProfiling();
    services.checkForNoPets();
}

void Playfield::dumpLoadInfo() {
    // The labels say xml, but the values are the savedData flags, which the binary form sets as
    // well.
    rt::Log::info(kPlayfieldLoadLog, "Playfield:\n    pendingTileLoads: " + std::to_string(m_PendingTileLoads) +
                                         "\n    xmlDataReady: " + (savedDataReady ? "TRUE" : "FALSE") +
                                         "\n    xmlDataParsed: " + (savedDataParsed ? "TRUE" : "FALSE"));
}

// ---- unloading ---------------------------------------------------------------------------------

void Playfield::unloadAll() {
    // Empties the playfield without requesting another level. The order matters: quad trees before
    // tiles, and tiles and layers before the grids are rebuilt.
    rt::Log::info(kPlayfieldLoadLog, "Playfield.unloadAll");
    if (m_CancelKey != 0) {
        PlayfieldServices::get().cancelLevelFile(m_CancelKey);
        m_CancelKey = 0;
    }
    // Makes an answer to the cancelled request fail the serial check in loadLevel's callback.
    ++m_LoadSerial;
    terminatePendingSelection();
    // The gate last tried belongs to the level going away.
    Tile::context().gateTile.reset();
    // The trees hold the tiles unowned: they go before the tiles do.
    for (auto& tree : quadTrees)
        tree.reset();
    m_QuadTreeNeedsRegenerate = false;
    unloadTiles();
    unloadLayers();
    initCollGrids();
    initSortGrids();
    initRenderBuckets();
    m_ViewBoundsStarted = false;
    dummySortTiles.clear();
    Nav::clearCache();
    unloadGameplay();
    for (auto& cache : m_TileCacheArray)
        cache.reset();
    for (auto& index : m_CellIndex)
        index.reset();
    dragTiles->clear();
    resetLoadStages();
}

void Playfield::unloadLayers() {
    for (int32_t layer = 0; layer < TOTAL_LAYERS; ++layer) {
        unloadLayer(layer);
        layersLoaded[static_cast<size_t>(layer)] = false;
    }
}

void Playfield::unloadLayer(int32_t layer) {
    if (!validLayer(layer))
        return;
    if (const auto& clip = layerClips[static_cast<size_t>(layer)])
        clip->removeChildren(0, -1, false);
    // Works on a copy, so a cleanup that changes the layer's list cannot disturb the loop.
    const TileList tiles = *layerTiles[static_cast<size_t>(layer)];
    for (const TilePtr& tile : tiles) {
        if (tile)
            tile->cleanup();
    }
    // A new list replaces the old one instead of clearing it, so anyone still holding the shared
    // pointer keeps an unchanged list.
    layerTiles[static_cast<size_t>(layer)] = std::make_shared<TileList>();
}

void Playfield::unloadTiles() {
    for (TileList& region : regionTiles) {
        // The copy also keeps every tile alive until its region is done, even if a cleanup removes
        // it from the list.
        const TileList tiles = region;
        for (const TilePtr& tile : tiles)
            tile->cleanup();
        region = TileList();
    }
    tilesByLuid.clear();
    objectsByLuid.clear();
}

void Playfield::unloadGameplay() {
    // The loop runs over a temporary copy, which C++ keeps alive until the loop ends; gameplay
    // objects and loot below are walked the same way.
    for (const TilePtr& tile : TileList(actionTiles))
        tile->cleanup();
    actionTiles.clear();
    for (auto& cache : m_TileCacheArray)
        cache.reset();
    for (auto& index : m_CellIndex)
        index.reset();
    regionsInUse.clear();
    // Back to region 0, the one that new gameplay objects start in until a loader sets their own.
    curRegion = 0;
    _regionHasTintRectangles.clear();
    const double playerId = PlayfieldServices::get().playerId();
    for (const GameObjPtr& obj : ObjList(gameplayObjects)) {
        // The signed-in player's own pets live on.
        auto* pet = dynamic_cast<Pet*>(obj.get());
        // The pet escapes cleanup but still leaves gameplayObjects with the rest, so it lives on
        // only where something else holds it.
        if (pet && pet->getOwnerId() == playerId)
            continue;
        obj->cleanup();
    }
    gameplayObjects.clear();
    for (const GameObjPtr& obj : ObjList(removedGameplayObjects))
        obj->cleanup();
    removedGameplayObjects.clear();
    for (const auto& loot : decltype(loots)(loots))
        loot->cleanup();
    loots.clear();
    Path::removeAllPaths();
}

} // namespace engine
