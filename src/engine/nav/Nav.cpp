/*
 * Finds walkable paths over the playfield with a best-first search and answers the questions it
 * rests on: which tile a cell holds, whether it can be walked and how high its ground is. All
 * calls share one static state of caches, node records, queue and vector pool, so searches must
 * not overlap or nest. Cached answers last until clearCache or reset; makeNavPath and
 * pointsAreWalkable clear them on entry, while direct calls to the look-ups reuse what is there.
 */
#include "engine/nav/Nav.h"

#include "engine/iso/IsoVecScratchPool.h"
#include "engine/nav/NavCell.h"
#include "engine/nav/NavCellTable.h"
#include "engine/nav/NavPriorityQueue.h"
#include "engine/playfield/Playfield.h"
#include "engine/tiles/Tile.h"
#include "engine/tiles/TileTag.h"
#include "engine/util/Utils.h"
#include "rt/app/Log.h"
#include "rt/lang/Object.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <string_view>
#include <utility>

namespace engine {

namespace {

using nav::NavCell;
using nav::NavCellTable;

constexpr std::string_view kNavLog = "Nav";

// The search's notes on one cell: g is the cost from the start, h the estimate to the goal and f
// their sum. hasCameFrom tells a real predecessor from the default one, and closed marks a cell
// already expanded.
struct NavNodeRecord {
    double g = 0;
    double h = 0;
    double f = 0;
    NavCell cameFrom;
    bool hasCameFrom = false;
    bool closed = false;
};

struct NavState {
    // Keyed by the rounded cell at full width: truncated, masked keys would
    // file a position under its neighbour and alias far or negative cells.
    NavCellTable<bool> walkableCache;
    // Holds shared pointers, so a cached tile stays alive until the cache is cleared.
    NavCellTable<std::shared_ptr<Tile>> tileCache;
    // Cells without a tile, remembered only while a search runs: nothing
    // changes the playfield during a search.
    NavCellTable<bool> emptyCells;
    // One record per cell a search reached; kept between searches for its
    // capacity only.
    NavCellTable<NavNodeRecord> nodes;
    nav::NavPriorityQueue openSet;
    // Set by NavSearchScope; getTileAt records and consults emptyCells only while it is true.
    bool searching = false;
    // Weak, so that navigation does not keep a playfield alive; playfield() falls back to the
    // current instance once this one is gone.
    std::weak_ptr<Playfield> playfield;
    // Counts walkability questions that missed the cache, not tile fetches; makeNavPath holds it
    // against its look-up limit.
    int32_t tileLookUpCnt = 0;
    // Neighbours weighed by the latest search, held against its iteration limit.
    int32_t evaluationCnt = 0;
    int32_t clearCount = 0;
    bool inited = false;
    std::unique_ptr<IsoVecScratchPool> scratchPool;
};

NavState& navState() {
    static NavState s_State;
    return s_State;
}

IsoVecScratchPool& navPool() {
    NavState& state = navState();
    // A search before the start-up step still gets a pool rather than a crash.
    if (!state.scratchPool)
        state.scratchPool = std::make_unique<IsoVecScratchPool>(Nav::kScratchPoolNumElements);
    return *state.scratchPool;
}

// The look-up options of every cell question; never written to.
const rt::Value& navIgnoreZ() {
    // One shared object, which getTileAt recognises by its address; passing a copy gives the
    // longer look-up route instead.
    static const rt::Value s_IgnoreZ = [] {
        auto options = rt::Object::create();
        options->set("ignoreZ", true);
        return rt::Value(options);
    }();
    return s_IgnoreZ;
}

bool navIsRamp(const std::shared_ptr<Tile>& tile) {
    return tile && tile->tag() && tile->tag()->isRamp();
}

int32_t navItemType(const std::shared_ptr<Tile>& tile) {
    return tile && tile->tag() ? tile->tag()->itemType : TileTag::ITEM_TYPE_ANY;
}

double navHScore(const IsoVec* a, const IsoVec* b) {
    // Squared ground distance without height, used both as step cost and as estimate: a straight
    // step costs 1 and a diagonal 2. A goal 5 cells away in a row is estimated at 25 while the
    // steps cost 5, so the search leans strongly toward the goal and its path need not be the
    // shortest.
    return IsoVec::dist2DSqr(a, b);
}

void navApplyPlayfieldOption(const rt::Value& options) {
    const rt::Value given = Utils::getObjectVal(options, "playfield", rt::Value::null());
    // An absent playfield, or an object of another class, leaves the current one in place; a valid
    // one stays set after the call.
    if (auto playfield = given.isObject() ? given.as<Playfield>() : nullptr)
        Nav::setPlayfield(playfield);
}

// Marks a search as running and forgets its empty cells when it ends.
class NavSearchScope {
public:
    NavSearchScope() { navState().searching = true; }
    // Runs on every way out of makeNavPath, aborts included, so remembered empty cells cannot hide
    // a tile that is added after the search.
    ~NavSearchScope() {
        navState().searching = false;
        navState().emptyCells.clear();
    }
    NavSearchScope(const NavSearchScope&) = delete;
    NavSearchScope& operator=(const NavSearchScope&) = delete;
};

// A cell that can be entered, with its key and its position after ramp adjustment. The position
// belongs to the pool and is valid until the pool is reset and reused.
struct NavNeighbor {
    NavCell key;
    IsoVec* pos;
};

} // namespace

void Nav::init() {
    NavState& state = navState();
    state.inited = true;
    // Replaces an existing pool, which ends the life of the vectors it handed out.
    state.scratchPool = std::make_unique<IsoVecScratchPool>(kScratchPoolNumElements);
}

bool Nav::inited() {
    return navState().inited;
}

void Nav::reset() {
    NavState& state = navState();
    // Drops the pool and the playfield along with the caches, and sets inited to false and the
    // counters to 0.
    state = NavState();
}

std::shared_ptr<Playfield> Nav::playfield() {
    NavState& state = navState();
    auto playfield = state.playfield.lock();
    // The instance found here is remembered, so a newer one is not picked up while this one lives.
    // The result is null when there is no instance.
    if (!playfield) {
        playfield = Playfield::getInstance();
        state.playfield = playfield;
    }
    return playfield;
}

void Nav::setPlayfield(const std::shared_ptr<Playfield>& playfield) {
    // Leaves the caches alone, so cells already looked up keep their answers until clearCache
    // runs.
    navState().playfield = playfield;
}

// Forgets what was learned from the playfield's tiles, which is needed after tiles change. The
// node records, queue and evaluation count are left to makeNavPath, which resets them itself.
void Nav::clearCache() {
    NavState& state = navState();
    ++state.clearCount;
    state.tileLookUpCnt = 0;
    state.walkableCache.clear();
    state.tileCache.clear();
    state.emptyCells.clear();
}

int32_t Nav::tileLookUpCnt() {
    return navState().tileLookUpCnt;
}

int32_t Nav::evaluationCnt() {
    return navState().evaluationCnt;
}

IsoVecScratchPool* Nav::scratchPool() {
    // Null until init or the first use of navPool has made the pool.
    return navState().scratchPool.get();
}

int32_t Nav::clearCount() {
    return navState().clearCount;
}

std::shared_ptr<Tile> Nav::getTileAt(const IsoVec& pos, int32_t itemType, const rt::Value& options) {
    NavState& state = navState();
    const NavCell cell = NavCell::of(pos);
    // The key is the cell alone, so the tile first found there also answers later questions with
    // another item type or other options.
    if (auto* found = state.tileCache.find(cell); found && *found)
        return *found;
    // Outside a search an empty cell is looked up again each time, because a tile may have been
    // placed there since.
    if (state.searching && state.emptyCells.contains(cell))
        return nullptr;
    auto pf = playfield();
    if (!pf)
        return nullptr;
    std::shared_ptr<Tile> result;
    // Every tile of the cell, whatever its type, so a wall cell answers with
    // its wall; a floor-or-ramp look-up prefers the cell's ramp. The usual
    // question (any height, current region) goes to the playfield's cell
    // list directly.
    std::shared_ptr<const Playfield::TileList> tiles;
    if (options.isNullish() || &options == &navIgnoreZ())
        tiles = pf->getCellTiles(pos, pf->curRegion);
    else
        tiles = pf->getTilesAt(pos, TileTag::ITEM_TYPE_ANY, options);
    if (tiles && !tiles->empty()) {
        if (itemType == TileTag::ITEM_TYPE_FLOORS_AND_RAMPS) {
            for (const auto& tile : *tiles) {
                if (navIsRamp(tile)) {
                    result = tile;
                    break;
                }
            }
        }
        // The ramp preference has been tried by now, so for floors and ramps the first tile with a
        // definition is accepted.
        if (!result) {
            for (const auto& tile : *tiles) {
                // A tile without a definition answers no look-up.
                if (tile->tag() && (itemType == TileTag::ITEM_TYPE_ANY ||
                                    itemType == TileTag::ITEM_TYPE_FLOORS_AND_RAMPS ||
                                    Playfield::checkTileType(*tile, itemType))) {
                    result = tile;
                    break;
                }
            }
        }
    }
    if (result)
        state.tileCache[cell] = result;
    else if (state.searching)
        state.emptyCells[cell] = true;
    return result;
}

bool Nav::isWalkable(const IsoVec& pos, Moby*) {
    NavState& state = navState();
    const NavCell cell = NavCell::of(pos);
    if (const bool* found = state.walkableCache.find(cell))
        return *found;
    auto pf = playfield();
    // The playfield's collision grid does not hold creatures, so the moby to
    // ignore changes nothing there.
    const bool walkable = pf && pf->isTileWalkable(pos);
    // A refusal is cached like a success, including the one given when there is no playfield.
    state.walkableCache[cell] = walkable;
    ++state.tileLookUpCnt;
    return walkable;
}

// Rounds pos to its cell and, if that is blocked, samples rings of 8 directions around pos, their
// radius growing by 0.1. Among the walkable cells found it picks the one nearest to otherPos, not
// to pos. The result lives in the pool, so it must be copied to outlast the next search.
IsoVec& Nav::getNearestWalkableRoundedTileCoords(const IsoVec& pos, const IsoVec& otherPos, Moby* moby) {
    IsoVecScratchPool& pool = navPool();
    IsoVec& r = pool.alloc(&pos);
    r.round(0);
    if (isWalkable(r, moby))
        return r;
    IsoVec& t = pool.alloc(nullptr);
    std::vector<IsoVec*> candidates;
    double a = 0;
    double radius = 0.1;
    bool found = false;
    do {
        for (int sample = 0; sample < 8; ++sample) {
            t.x = std::cos(a * M_PI / 180) * radius;
            t.y = std::sin(a * M_PI / 180) * radius;
            r.setFromScalars(pos.x + t.x, pos.y + t.y, pos.z + t.z);
            r.round(0);
            if (isWalkable(r, moby)) {
                candidates.push_back(&pool.alloc(&r));
                found = true;
            }
            a += 45;
        }
        // Even after a hit the rings grow to a radius of about 1, so that cells on all sides
        // compete; without a hit they go on toward 2.
        if (radius >= 1 && found)
            break;
        radius += 0.1;
    } while (radius < 2);
    // Here r is the last cell sampled and is not walkable, so the result alone does not prove that
    // a position can be entered.
    if (candidates.empty())
        return r;
    // The nearest wins, the earliest among equals; any distance counts, so a
    // far-off position still snaps to a candidate.
    IsoVec* best = candidates.front();
    double bestDist = std::numeric_limits<double>::infinity();
    for (IsoVec* candidate : candidates) {
        const double d = IsoVec::dist2DSqr(candidate, &otherPos);
        if (d < bestDist) {
            bestDist = d;
            best = candidate;
        }
    }
    return pool.alloc(best);
}

namespace {

// The neighbours of a cell, in the order of the moves (-1,-1), (-1,0),
// (-1,+1), (0,-1), (0,+1), (+1,-1), (+1,0), (+1,+1).
bool navNodeNeighbors(IsoVec& pos, NavCellTable<NavNodeRecord>& nodes, Moby* moby,
                      std::vector<NavNeighbor>& result,
                      bool (*walkable)(const IsoVec&, Moby*)) {
    result.clear();
    if (!Nav::playfield())
        return false;
    IsoVecScratchPool& pool = navPool();
    IsoVec& sideA = pool.alloc(nullptr);
    IsoVec& sideB = pool.alloc(nullptr);
    const rt::Value& ignoreZ = navIgnoreZ();
    const std::shared_ptr<Tile> here = Nav::getTileAt(pos, TileTag::ITEM_TYPE_FLOORS_AND_RAMPS, ignoreZ);
    // Changes the caller's vector: the position takes the height of its tile, so the moves below
    // start from the ground.
    if (here)
        pos.z = here->pos.z;
    const int32_t hereType = navItemType(here);
    const bool hereIsRamp = navIsRamp(here);
    for (int dx = -1; dx <= 1; ++dx) {
        for (int dy = -1; dy <= 1; ++dy) {
            if (dx == 0 && dy == 0)
                continue;
            IsoVec& n = pool.alloc(nullptr);
            n.setFromScalars(pos.x + dx, pos.y + dy, pos.z);
            // Leaving an LRAMP toward -x or an RRAMP toward -y goes off its high side, so the
            // neighbour lies one level up. This matches getGroundZ, where these ramps rise as x or
            // y falls.
            if (here && ((hereType == TileTag::ITEM_TYPE_LRAMP && dx == -1 && dy == 0) ||
                         (hereType == TileTag::ITEM_TYPE_RRAMP && dx == 0 && dy == -1)))
                n.z += 1;
            const std::shared_ptr<Tile> there = Nav::getTileAt(n, TileTag::ITEM_TYPE_FLOORS_AND_RAMPS, ignoreZ);
            if (!there)
                continue;
            if (navIsRamp(there)) {
                const int32_t thereType = navItemType(there);
                // The reverse move enters the ramp from its high side, so the ramp's cell is one
                // level down.
                if ((thereType == TileTag::ITEM_TYPE_LRAMP && dx == 1 && dy == 0) ||
                    (thereType == TileTag::ITEM_TYPE_RRAMP && dx == 0 && dy == 1))
                    n.z -= 1;
            } else if (here && !hereIsRamp && here->pos.z != there->pos.z) {
                // Flat tiles at different heights are not linked directly: from a floor at 0 a
                // floor at 1 is reached by way of a ramp.
                continue;
            }
            // A diagonal needs both cells beside it to be walkable, otherwise the path would cut
            // across the corner of a blocked one.
            if (dx != 0 && dy != 0) {
                sideA.setFromScalars(pos.x + dx, pos.y, pos.z);
                sideB.setFromScalars(pos.x, pos.y + dy, pos.z);
                if (!walkable(sideA, moby) || !walkable(sideB, moby))
                    continue;
            }
            // Taken after the ramp adjustments, so the key matches the height at which the cell is
            // entered.
            const NavCell key = NavCell::of(n);
            if (const NavNodeRecord* record = nodes.find(key); record && record->closed)
                continue;
            if (walkable(n, moby))
                result.push_back(NavNeighbor{key, &n});
        }
    }
    return true;
}

} // namespace

// Expands the queued cell of lowest f until it reaches the goal or comes within distThresh of it,
// then follows the predecessors back. Returns null when there is no playfield, a limit is passed
// or the queue runs dry, never a partial path.
std::shared_ptr<Nav::Path> Nav::makeNavPath(const IsoVec& startPos, const IsoVec& goalPos, Moby* moby,
                                            const rt::Value& options) {
    NavState& state = navState();
    IsoVecScratchPool& pool = navPool();
    // From here on pooled vectors are overwritten, so startPos and goalPos must not be references
    // into the pool, such as an earlier result of getNearestWalkableRoundedTileCoords.
    pool.reset();
    clearCache();
    state.evaluationCnt = 0;

    int32_t maxTileLookups = Utils::getObjectVal(options, "maxTileLookups", MAX_TILE_LOOKUPS).toInt32();
    int32_t maxIterations = Utils::getObjectVal(options, "maxIterations", MAX_ITERATIONS_IN_NAV_PATH).toInt32();
    // Takes precedence over maxIterations and maxTileLookups given in the same options.
    if (Utils::getObjectVal(options, "shortRange", false).toBoolean()) {
        maxIterations = SHORT_RANGE_MAX_ITERATIONS_IN_NAV_PATH;
        maxTileLookups = SHORT_RANGE_MAX_TILE_LOOKUPS;
    }
    const double distThresh = Utils::getObjectVal(options, "distThresh", 0).toNumber();
    const bool ignoreGoalPosCollision = Utils::getObjectVal(options, "ignoreGoalPosCollision", false).toBoolean();
    navApplyPlayfieldOption(options);
    if (!playfield())
        return nullptr;
    const NavSearchScope scope;

    NavCellTable<NavNodeRecord>& nodes = state.nodes;
    nodes.clear();
    nav::NavPriorityQueue& openSet = state.openSet;
    openSet.clear();
    size_t cameFromCount = 0;

    // An ignored collision keeps the goal where it is, but neighbours must still be walkable, so a
    // blocked goal needs distThresh to let the search stop near it.
    IsoVec& goal = ignoreGoalPosCollision ? pool.alloc(&goalPos)
                                          : getNearestWalkableRoundedTileCoords(goalPos, startPos, moby);
    IsoVec& start = getNearestWalkableRoundedTileCoords(startPos, goalPos, moby);
    const NavCell startKey = NavCell::of(start);
    const NavCell goalKey = NavCell::of(goal);

    {
        NavNodeRecord& first = nodes[startKey];
        first.g = 0;
        first.h = navHScore(&start, &goal);
        first.f = first.g + first.h;
        openSet.insert(first.f, start);
    }

    // Squared once because distances are compared squared; 0 turns the early stop off.
    const double threshSqr = distThresh * distThresh;
    const rt::Value& ignoreZ = navIgnoreZ();
    std::vector<NavNeighbor> neighbors;
    NavCell currentKey = startKey;
    while (true) {
        // The queue holds at least one entry here: the start was inserted before the loop, and a
        // pass that leaves it empty returns.
        std::optional<nav::NavIsoStrPairVO> best = openSet.getBestFscore();
        IsoVec& current = best->isoVec();
        // Taken before navNodeNeighbors, which may change the height of current; the record is
        // filed under the key as it stands now.
        currentKey = NavCell::of(current);
        if (threshSqr > 0 && IsoVec::dist2DSqr(&current, &goal) < threshSqr) {
            const double dz = std::fabs(current.z - goal.z);
            // A height gap of exactly 1 counts as arrival when standing on a ramp, since the ramp
            // joins the two levels; otherwise the gap must be below 0.5.
            if (dz == 1 && navIsRamp(getTileAt(current, TileTag::ITEM_TYPE_FLOORS_AND_RAMPS, ignoreZ)))
                break;
            if (dz < 0.5)
                break;
        }
        if (currentKey == goalKey)
            break;
        nodes[currentKey].closed = true;
        navNodeNeighbors(current, nodes, moby, neighbors, &Nav::isWalkable);
        const double currentG = nodes[currentKey].g;
        for (const NavNeighbor& neighbor : neighbors) {
            // Both limits are checked per neighbour, not per expanded cell, so one expansion can
            // use up to 8 evaluations.
            if (++state.evaluationCnt > maxIterations) {
                rt::Log::info(kNavLog, "Nav: too many iterations, aborting.");
                return nullptr;
            }
            if (state.tileLookUpCnt > maxTileLookups) {
                rt::Log::info(kNavLog, "Nav: too many tile lookups, aborting.");
                return nullptr;
            }
            const double tentativeG = currentG + navHScore(&current, neighbor.pos);
            const bool queued = openSet.containsCell(neighbor.key);
            NavNodeRecord& record = nodes[neighbor.key];
            // A queued cell is rewritten just for a cheaper way in. That updates its record alone,
            // as only cells not yet queued are inserted below.
            if (queued && !(tentativeG < record.g))
                continue;
            if (!record.hasCameFrom)
                ++cameFromCount;
            record.hasCameFrom = true;
            record.cameFrom = currentKey;
            record.g = tentativeG;
            record.h = navHScore(neighbor.pos, &goal);
            record.f = tentativeG + record.h;
            if (!queued)
                openSet.insert(record.f, *neighbor.pos);
        }
        // Nothing is left to expand, so the goal cannot be reached from the start.
        if (openSet.length() == 0)
            return nullptr;
    }
    // A stop within distThresh can leave the goal without a predecessor, so it is tied to the cell
    // where the search ended. If the start already is the goal, it becomes its own predecessor and
    // the path is a single point.
    if (NavNodeRecord& record = nodes[goalKey]; !record.hasCameFrom) {
        record.hasCameFrom = true;
        record.cameFrom = currentKey;
        ++cameFromCount;
    }

    auto path = std::make_shared<Path>();
    // Walks back at most once per recorded step, whatever the map holds.
    NavCell k = goalKey;
    for (size_t steps = 0; steps <= cameFromCount; ++steps) {
        const NavNodeRecord* found = nodes.find(k);
        // The start normally has no predecessor, so the walk ends there and the path begins with
        // the first step after it.
        if (!found || !found->hasCameFrom)
            break;
        const IsoVec cellPos = k.toPos();
        path->insert(path->begin(), cellPos.clone());
        if (found->cameFrom == k)
            break;
        k = found->cameFrom;
    }
    // The last point becomes the exact goalPos, even if the search aimed at a cell nearby; the
    // points before it stay rounded cells.
    if (!path->empty())
        path->back()->setFromScalars(goalPos.x, goalPos.y, goalPos.z);
    if (rt::Log::isEnabled(rt::LogLevel::Debug))
        rt::Log::debug(kNavLog, "Nav: total tile lookups=" + std::to_string(state.tileLookUpCnt));
    return path;
}

double Nav::getGroundZ(const IsoVec& pos, const rt::Value& options, std::shared_ptr<Tile>* groundTile) {
    const bool useCache = Utils::getObjectVal(options, "useCache", false).toBoolean();
    const double currentGroundZ = Utils::getObjectVal(options, "currentGroundZ", LOWEST_POSSIBLE_Z).toNumber();
    // The answer when no floor or ramp is found: the caller's currentGroundZ, or the height of pos
    // if LOWEST_POSSIBLE_Z marks it as not given.
    double result = currentGroundZ == LOWEST_POSSIBLE_Z ? pos.z : currentGroundZ;
    auto pf = playfield();
    if (!pf)
        return result;
    const IsoVec copy(pos.x, pos.y, pos.z);
    std::shared_ptr<Tile> tile;
    // The cached route suits many probes in a row, as in pointsAreWalkable; the other asks the
    // playfield afresh on each call.
    if (useCache) {
        tile = getTileAt(copy, TileTag::ITEM_TYPE_FLOORS_AND_RAMPS, navIgnoreZ());
    } else {
        auto lookup = rt::Object::create();
        lookup->set("useCollGrid", true);
        lookup->set("ignoreZ", true);
        tile = pf->getTileAt(copy, TileTag::ITEM_TYPE_FLOORS_AND_RAMPS, rt::Value(lookup));
    }
    if (tile) {
        const IsoVec& t = tile->pos;
        switch (navItemType(tile)) {
        case TileTag::ITEM_TYPE_FLOOR:
            result = t.z;
            break;
        case TileTag::ITEM_TYPE_LRAMP:
            // The tile's z is the height at the ramp's low edge. For an LRAMP at x 4 and z 1,
            // pos.x 4.5 gives 1, 4 gives 1.5 and 3.5 gives 2.
            result = t.z - (pos.x - 0.5 - std::floor(t.x));
            break;
        case TileTag::ITEM_TYPE_RRAMP:
            result = t.z - (pos.y - 0.5 - std::floor(t.y));
            break;
        default:
            break;
        }
        // Also set for a tile that is neither floor nor ramp, whose height is not used; with no
        // tile the caller's pointer keeps its value.
        if (groundTile)
            *groundTile = tile;
    }
    return result;
}

// Walks the straight line from posA toward posB in samples 0.8 apart, the first at 0.4, and
// refuses it at a height jump or a blocked cell. With length 3 and no threshold the samples lie at
// 0.4, 1.2, 2.0 and 2.8.
bool Nav::pointsAreWalkable(const IsoVec& posA, const IsoVec& posB, Moby* moby, const rt::Value& options) {
    clearCache();
    // A point that is not a number or lies past the level is refused at once:
    // the walk's length would overflow, or its samples never end.
    for (const IsoVec* pos : {&posA, &posB}) {
        if (!std::isfinite(pos->x) || !std::isfinite(pos->y) || !std::isfinite(pos->z) ||
            std::abs(pos->x) > IsoVec::kMaxExtent || std::abs(pos->y) > IsoVec::kMaxExtent)
            return false;
    }
    const double distThresh = Utils::getObjectVal(options, "distThresh", 0).toNumber();
    navApplyPlayfieldOption(options);

    const IsoVec d(posB.x - posA.x, posB.y - posA.y, posB.z - posA.z);
    const double length = std::sqrt(d.x * d.x + d.y * d.y);
    IsoVec s;
    IsoVec q;
    IsoVec last(posA.x, posA.y, posA.z);
    std::vector<NavCell> visited = {NavCell::of(posA)};
    // Probe keys are 2-D cells at z 0; the first visited key keeps posA's z,
    // as the node key of posA does.
    static constexpr int kOffsets[8][2] = {{1, 0}, {1, 1}, {0, 1}, {-1, -1}, {-1, 0}, {0, -1}, {1, -1}, {-1, 1}};
    const rt::Value& ignoreZ = navIgnoreZ();
    auto useCache = rt::Object::create();
    useCache->set("useCache", true);
    const rt::Value groundOptions(useCache);

    // A shorter line takes no samples, which leaves the height test at the end to decide.
    if (length > distThresh + 0.4) {
        double u = 0.4;
        do {
            const double scale = u / length;
            s.setFromScalars(posA.x + d.x * scale, posA.y + d.y * scale, posA.z + d.z);
            // Without a ground tile the sample keeps the height set above, which is that of posB.
            s.z = getGroundZ(s, groundOptions);
            // Samples 0.8 apart straight along a ramp differ by 0.8 in height, so they end the
            // walk.
            if (s.z - last.z > 0.5 || s.z - last.z < -0.5)
                return false;
            std::vector<NavCell> fresh;
            // Probes offset by 0.4 on each axis give the line a width, so it fails when it passes
            // too close to a blocked cell that it does not cross.
            for (const auto& offset : kOffsets) {
                q.x = s.x + 0.4 * offset[0];
                q.y = s.y + 0.4 * offset[1];
                const NavCell key = NavCell::of(q);
                if (std::find(visited.begin(), visited.end(), key) == visited.end() &&
                    std::find(fresh.begin(), fresh.end(), key) == fresh.end())
                    fresh.push_back(key);
            }
            for (const NavCell& key : fresh) {
                const IsoVec p = key.toPos();
                getTileAt(p, TileTag::ITEM_TYPE_FLOORS_AND_RAMPS, ignoreZ);
                if (!isWalkable(p, moby))
                    return false;
                visited.push_back(key);
            }
            last.copy(s);
            u += 0.8;
        } while (distThresh + u < length);
    }
    // Compares posB with the last sample, or with posA if none was taken, so an end point on
    // another level is refused.
    return std::fabs(posB.z - last.z) <= 0.5;
}

} // namespace engine
