#include "engine/iso/Iso.h"
#include "engine/objects/Moby.h"
#include "engine/playfield/Playfield.h"
#include "engine/playfield/PlayfieldServices.h"
#include "engine/tiles/Tile.h"
#include "engine/tiles/TileTag.h"
#include "engine/util/MathUtils.h"
#include "engine/util/Utils.h"
#include "gpu2d/display/Sprite.h"
#include "rt/app/Clock.h"
#include "rt/app/Log.h"
#include "rt/lang/BlockPool.h"
#include "rt/lang/Error.h"
#include "rt/lang/Num.h"
#include "rt/lang/Object.h"

#include <algorithm>
#include <array>
#include <unordered_map>
#include <vector>

namespace engine {

namespace {

constexpr std::string_view kPlayfieldSortLog = "Playfield";
constexpr size_t kPlayfieldSortKeys = 65536;
constexpr std::array<std::array<int32_t, 2>, 3> kPlayfieldSortGridOffsets = {{{0, 0}, {-1, 0}, {0, -1}}};

const rt::Value& playfieldSortBinPosOptions() {
    static const rt::Value s_Options = [] {
        auto object = rt::Object::create();
        object->set("zeroZ", true);
        object->set("applyDepthAdjust", true);
        return rt::Value(object);
    }();
    return s_Options;
}

const rt::Value& playfieldSortAlgorithmPosOptions() {
    static const rt::Value s_Options = [] {
        auto object = rt::Object::create();
        object->set("zeroZ", true);
        return rt::Value(object);
    }();
    return s_Options;
}

// A fresh object holding the keys of options (none for a missing object).
rt::ObjectPtr playfieldSortCopyOptions(const rt::Value& options) {
    auto copy = rt::Object::create();
    if (options.isObject() && options.asObject()) {
        for (const auto& [key, value] : options.asObject()->dynamicMembers())
            copy->set(key, value);
    }
    return copy;
}

uint16_t playfieldSortKey(double col, double row) {
    return IsoVec(col, row, 0).node2dKey();
}

bool playfieldSortIsPlaceholder(const Tile& tile) {
    return tile.tag() && tile.tag()->id == Playfield::DUMMY_SORT_TILE_ID;
}

// ---- the depth sort's working lists ------------------------------------------------------------

// Depths from here up are never chosen: they keep their child order after all the others.
constexpr int32_t kPlayfieldSortNeverChosen = 9999999;
// Children up to which the sort's lists are kept between sorts.
constexpr uint32_t kPlayfieldSortKeptScratch = 65536;

struct PlayfieldDepthSortEntry {
    uint32_t child;
    int32_t depth;
    bool moved;
};

// Kept from sort to sort (the display lists are sorted on one thread), so a
// sort of thousands of children reuses its lists instead of fresh memory.
struct PlayfieldDepthSortScratch {
    std::vector<PlayfieldDepthSortEntry> list;
    std::vector<uint64_t> keys;
    std::vector<uint64_t> spare;
    std::vector<uint32_t> narrowKeys;
    std::vector<uint32_t> narrowSpare;
    std::vector<uint32_t> order;
    std::vector<uint32_t> placeOf;
    std::vector<uint32_t> childAt;
    std::vector<uint8_t> taken;
};

PlayfieldDepthSortScratch& playfieldDepthSortScratch() {
    thread_local PlayfieldDepthSortScratch s_Scratch;
    return s_Scratch;
}

// The depth, biased to be unsigned, with every depth never chosen at one
// rank above all the others, over the child index: sorted, by depth with
// ties in child order.
uint64_t playfieldDepthSortKey(int32_t depth, uint32_t child) {
    const auto rank =
        static_cast<uint32_t>(static_cast<int64_t>(std::min(depth, kPlayfieldSortNeverChosen)) - INT32_MIN);
    return static_cast<uint64_t>(rank) << 32 | child;
}

// A sort of a very large container gives its lists back (such sorts are
// rare, after a level's load; the lists of ordinary sorts are kept).
void playfieldSortReleaseLarge(PlayfieldDepthSortScratch& scratch, uint32_t children) {
    if (children > kPlayfieldSortKeptScratch)
        scratch = PlayfieldDepthSortScratch();
}

// Stable sort of keys by their bytes from kFirstByte up (the bytes below
// hold the child index, already in order), a byte per pass from the lowest,
// counts of every byte taken in one walk; a byte that is the same in every
// key needs no pass. spare is working room.
template <typename Key, int kFirstByte, int kBytes>
void playfieldSortRadix(std::vector<Key>& keys, std::vector<Key>& spare) {
    std::array<std::array<uint32_t, 256>, kBytes> counts{};
    for (const Key key : keys) {
        for (int b = 0; b < kBytes; ++b)
            ++counts[static_cast<size_t>(b)][(key >> (8 * (kFirstByte + b))) & 0xFFu];
    }
    const auto n = static_cast<uint32_t>(keys.size());
    spare.resize(keys.size());
    for (int b = 0; b < kBytes; ++b) {
        std::array<uint32_t, 256>& count = counts[static_cast<size_t>(b)];
        const int shift = 8 * (kFirstByte + b);
        if (count[(keys.front() >> shift) & 0xFFu] == n)
            continue;
        uint32_t start = 0;
        for (uint32_t& c : count) {
            const uint32_t here = c;
            c = start;
            start += here;
        }
        for (const Key key : keys)
            spare[count[(key >> shift) & 0xFFu]++] = key;
        keys.swap(spare);
    }
}

// The children in the order of their keys (by depth, ties in child order).
// When the depths span less than 2^16 and the child indices fit in 16 bits
// (the usual case), the keys shrink to 32 bits: the same order from half the
// memory, which with thousands of children is what the sort's lists cost.
void playfieldSortOrderOfKeys(PlayfieldDepthSortScratch& scratch, uint32_t children) {
    std::vector<uint64_t>& keys = scratch.keys;
    std::vector<uint32_t>& order = scratch.order;
    uint64_t lowest = keys.front();
    uint64_t highest = keys.front();
    for (const uint64_t key : keys) {
        lowest = std::min(lowest, key);
        highest = std::max(highest, key);
    }
    const uint64_t base = lowest >> 32;
    if (children <= 65536 && (highest >> 32) - base < 65536) {
        std::vector<uint32_t>& narrow = scratch.narrowKeys;
        narrow.clear();
        for (const uint64_t key : keys)
            narrow.push_back(static_cast<uint32_t>(((key >> 32) - base) << 16 | (key & 0xFFFFu)));
        playfieldSortRadix<uint32_t, 2, 2>(narrow, scratch.narrowSpare);
        for (const uint32_t key : narrow)
            order.push_back(key & 0xFFFFu);
        return;
    }
    playfieldSortRadix<uint64_t, 4, 4>(keys, scratch.spare);
    for (const uint64_t key : keys)
        order.push_back(static_cast<uint32_t>(key));
}

} // namespace

// ---- grids -------------------------------------------------------------------------------------

void Playfield::initSortGrids() {
    for (auto& layer : sortGrids) {
        for (vo::SortGridVO& grid : layer)
            grid = vo::SortGridVO();
    }
}

void Playfield::resetSortGrid() {
    initSortGrids();
    for (const TileList& tiles : regionTiles) {
        for (const TilePtr& tile : tiles)
            addTileToSortGrid(tile, tile->layer);
    }
}

vo::SortGridVO& Playfield::sortGrid(int32_t layer, int32_t region) {
    if (!validLayer(layer) || !validRegion(region))
        throw rt::RangeError("Playfield.sortGrid: layer " + std::to_string(layer) + " region " +
                             std::to_string(region));
    return sortGrids[static_cast<size_t>(layer)][static_cast<size_t>(region)];
}

void Playfield::addTileToSortGrid(const TilePtr& tile, int32_t layer) {
    vo::SortGridVO& grid = sortGrid(layer, tile->region);
    tile->setDepth(true);
    for (const IsoVec& cell : tile->getPosGrid(playfieldSortBinPosOptions()))
        addTileToSortGridPos(tile, cell, grid);
}

void Playfield::addTileToSortGridPos(const TilePtr& tile, const IsoVec& pos, vo::SortGridVO& grid) {
    grid.m_MinCol = std::min(grid.m_MinCol, pos.col());
    grid.m_MinRow = std::min(grid.m_MinRow, pos.row());
    grid.m_BottomMostY = std::max(grid.m_BottomMostY, pos.x + pos.y);
    const uint16_t key = pos.node2dKey();
    vo::SortGridVO::TileList* bin = grid.getTileVector(key);
    if (!bin)
        bin = &grid.allocateTileVector(key);
    // Entering a tile twice (a grid refresh without a removal) keeps one entry.
    if (std::find(bin->begin(), bin->end(), tile) != bin->end())
        return;
    auto at = std::find_if(bin->begin(), bin->end(), [&](const TilePtr& t) { return t->depth > tile->depth; });
    bin->insert(at, tile);
}

void Playfield::removeTileFromSortGrid(const TilePtr& tile, int32_t layer) {
    if (!validLayer(layer) || !validRegion(tile->region))
        return;
    vo::SortGridVO& grid = sortGrid(layer, tile->region);
    for (const IsoVec& cell : tile->getPosGrid(playfieldSortBinPosOptions())) {
        vo::SortGridVO::TileList* bin = grid.getTileVector(cell.node2dKey());
        if (!bin)
            continue;
        auto found = std::find(bin->begin(), bin->end(), tile);
        if (found != bin->end())
            bin->erase(found);
    }
}

void Playfield::rebuildSortGrid(int32_t layer, int32_t region) {
    dummySortTiles.clear();
    sortGrid(layer, region) = vo::SortGridVO();
    for (const TilePtr& tile : *layerTiles[static_cast<size_t>(layer)]) {
        if (tile->region == region)
            addTileToSortGrid(tile, layer);
    }
}

Playfield::TilePtr Playfield::addDummySortTile(const IsoVec& pos, int32_t region) {
    auto tile = rt::makeDense<Tile>();
    auto tag = TileTag::getTagByID(DUMMY_SORT_TILE_ID);
    // Without the definition in the catalogue the placeholder still needs its id.
    tile->setTag(tag ? tag : TileTag::newTileTag(TileTag::ITEM_TYPE_MISC, DUMMY_SORT_TILE_ID));
    tile->layer = LAYER_FOREGROUND;
    tile->region = region;
    tile->pos.copy(pos);
    tile->y = Iso::getY(pos);
    tile->setDepth(true);
    addTileToSortGridPos(tile, pos, sortGrid(LAYER_FOREGROUND, region));
    dummySortTiles.push_back(tile);
    return tile;
}

int32_t Playfield::getSortIndexFromDummySortTile(const Tile& tile, int32_t region) {
    if (region == -1)
        region = curRegion;
    vo::SortGridVO& grid = sortGrid(LAYER_FOREGROUND, region);
    const uint16_t key = tile.getAdjustedTileSortPos(tile.pos, playfieldSortAlgorithmPosOptions()).node2dKey();
    vo::SortGridVO::TileList* bin = grid.getTileVector(key);
    if (!bin)
        bin = &grid.allocateTileVector(key);
    for (auto it = bin->rbegin(); it != bin->rend(); ++it) {
        if (playfieldSortIsPlaceholder(**it))
            return (*it)->sortIndex;
    }
    return 0;
}

// ---- smart sort --------------------------------------------------------------------------------

void Playfield::smartSortPushTile(Tile* tile) {
    auto [slot, fresh] = m_SortQueueSlots.try_emplace(tile, m_SortQueue.size());
    if (!fresh) {
        m_SortQueue[slot->second].tile = nullptr;
        slot->second = m_SortQueue.size();
    }
    m_SortQueue.push_back({tile, 0, 0, false});
}

void Playfield::smartSortPushPos(int32_t col, int32_t row) {
    uint32_t& visited = m_SortVisited[playfieldSortKey(col, row)];
    if (visited == m_SortGeneration)
        return;
    visited = m_SortGeneration;
    m_SortQueue.push_back({nullptr, col, row, true});
}

void Playfield::smartSortPushBin(const vo::SortGridVO& grid, int32_t col, int32_t row) {
    if (const vo::SortGridVO::TileList* bin = grid.getTileVector(playfieldSortKey(col, row))) {
        for (const TilePtr& t : *bin)
            smartSortPushTile(t.get());
    }
}

int32_t Playfield::smartSort(int32_t layer, const rt::Value& options) {
    if (m_SortVisited.empty())
        m_SortVisited.assign(kPlayfieldSortKeys, 0);
    if (++m_SortGeneration == 0) {
        std::fill(m_SortVisited.begin(), m_SortVisited.end(), 0);
        m_SortGeneration = 1;
    }
    const double t0 = rt::clock().milliseconds();
    const int32_t playerRegion = PlayfieldServices::get().playerPlanetRegion();
    const int32_t region =
        Utils::getObjectVal(options, "region", playerRegion >= 0 ? playerRegion : curRegion).toInt32();
    if (Utils::getObjectVal(options, "rebuildSortGrid", false).toBoolean())
        rebuildSortGrid(layer, region);
    vo::SortGridVO& grid = sortGrid(layer, region);

    m_SortQueue.clear();
    m_SortQueueSlots.clear();
    m_SortQueue.push_back({nullptr, grid.m_MinCol, grid.m_MinRow, true});
    std::vector<Tile*> collected;
    int32_t iterations = 0;
    int32_t n = 0;
    for (size_t head = 0; head < m_SortQueue.size(); ++head) {
        const SortQueueElem e = m_SortQueue[head];
        if (!e.isPos && !e.tile)
            continue; // the place of a tile pushed again later
        if (++iterations > SMART_SORT_MAX_ITERATIONS) {
            rt::Log::error(kPlayfieldSortLog, "level is too big for smart sort.  Timing out after " +
                                                  std::to_string(SMART_SORT_MAX_ITERATIONS) + " iterations.");
            m_SortQueue.clear();
            m_SortQueueSlots.clear();
            return SMART_SORT_STATUS_FAIL;
        }
        if (!e.isPos) {
            m_SortQueueSlots.erase(e.tile);
            e.tile->sortIndex = n++;
            collected.push_back(e.tile);
            continue;
        }
        int32_t maxX = 1, maxY = 1;
        if (const vo::SortGridVO::TileList* bin = grid.getTileVector(playfieldSortKey(e.col, e.row))) {
            for (const TilePtr& t : *bin) {
                smartSortPushTile(t.get());
                const IsoVec a = t->getAdjustedTileSortPos(t->pos, playfieldSortAlgorithmPosOptions());
                if (a.x == e.col && a.y == e.row) {
                    maxX = std::max(maxX, t->xTiles());
                    maxY = std::max(maxY, t->yTiles());
                }
            }
        }
        if (maxX > 1 || maxY > 1) {
            // The front edges of a large footprint, four cells ahead.
            for (int32_t k = maxX - 1; k >= 1; --k) {
                for (int32_t i = 0; i < 4; ++i)
                    smartSortPushBin(grid, e.col - k, e.row + 1 + i);
            }
            for (int32_t k = maxY - 1; k >= 1; --k) {
                for (int32_t i = 0; i < 4; ++i)
                    smartSortPushBin(grid, e.col + 1 + i, e.row - k);
            }
        }
        const auto inBounds = [&](int32_t c, int32_t r) {
            return c >= grid.m_MinCol && r >= grid.m_MinRow && c + r <= grid.m_BottomMostY;
        };
        if (inBounds(e.col + 1, e.row))
            smartSortPushPos(e.col + 1, e.row);
        if (inBounds(e.col, e.row + 1))
            smartSortPushPos(e.col, e.row + 1);
    }

    // A tile popped more than once keeps the place of its last pop: entry i
    // was popped with index i, so the entries still carrying their own index
    // are the last pops, already in ascending order.
    auto sorted = std::make_shared<TileList>();
    sorted->reserve(collected.size());
    for (size_t i = 0; i < collected.size(); ++i) {
        if (collected[i]->sortIndex == static_cast<int32_t>(i))
            sorted->push_back(std::static_pointer_cast<Tile>(collected[i]->shared_from_this()));
    }
    grid.m_SortedTiles = sorted;

    const auto& clip = layerClips[static_cast<size_t>(layer)];
    if (clip) {
        for (const TilePtr& t : *sorted) {
            if (!playfieldSortIsPlaceholder(*t) && t->model() && t->model()->parent() != clip.get())
                clip->addChild(t->model());
        }
        int32_t c = 0;
        for (size_t s = 0; s < sorted->size(); ++s) {
            Tile& t = *(*sorted)[s];
            t.sortIndex = static_cast<int32_t>(s);
            if (playfieldSortIsPlaceholder(t) || !t.model())
                continue;
            if (clip->getChildAt(c).get() != t.model().get())
                clip->setChildIndex(t.model().get(), c);
            ++c;
        }
        if (layer == LAYER_FOREGROUND) {
            for (const GameObjPtr& o : getAllObjects()) {
                if (dynamic_cast<Moby*>(o.get()))
                    sortMoby(*o);
            }
        }
    }
    const double seconds = (rt::clock().milliseconds() - t0) / 1000;
    rt::Log::info(kPlayfieldSortLog, "sort time: " + rt::num::toString(MathUtils::round(seconds, 4)));
    rt::Log::info(kPlayfieldSortLog, "sort iterations: " + std::to_string(iterations));
    return SMART_SORT_STATUS_SUCCESS;
}

// ---- single objects ----------------------------------------------------------------------------

Playfield::TilePtr Playfield::getBestSortTileFromList(GameObj& obj, const TileList* tiles) {
    if (!tiles || tiles->empty())
        return nullptr;
    obj.setDepth(true);
    TilePtr result;
    for (const TilePtr& t : *tiles) {
        // A solid tile wholly in front of the object.
        if (t->collision == GameObj::COLL_TYPE_SOLID && obj.y < t->y && obj.pos.x < t->pos.x &&
            obj.pos.y < t->pos.y)
            continue;
        if (t.get() != &obj)
            result = t;
        if (obj.depth < t->depth)
            break;
    }
    return result;
}

void Playfield::sortObject(GameObj& obj) {
    if (!validRegion(obj.region))
        return;
    const vo::SortGridVO& grid = sortGrid(LAYER_FOREGROUND, obj.region);
    TilePtr best = getBestSortTileFromList(obj, grid.getTileVector(obj.pos.node2dKey()));
    if (!best) {
        // Behind the object: the first ring holding tiles gives those of the
        // highest sort index, in ascending depth.
        TileList candidates;
        for (int32_t r = 0; r <= 4 && candidates.empty(); ++r) {
            for (const auto& [dx, dy] : kPlayfieldSortGridOffsets) {
                const vo::SortGridVO::TileList* bin =
                    grid.getTileVector(playfieldSortKey(obj.pos.x + dx - r, obj.pos.y + dy - r));
                if (!bin)
                    continue;
                for (const TilePtr& t : *bin) {
                    if (t.get() == &obj)
                        continue;
                    if (candidates.empty()) {
                        candidates.push_back(t);
                    } else if (t->sortIndex > candidates.front()->sortIndex) {
                        candidates.assign(1, t);
                    } else if (t->sortIndex == candidates.front()->sortIndex) {
                        auto at = std::find_if(candidates.begin(), candidates.end(),
                                               [&](const TilePtr& m) { return m->depth > t->depth; });
                        candidates.insert(at, t);
                    }
                }
            }
        }
        best = getBestSortTileFromList(obj, &candidates);
    }
    if (!best)
        return;
    obj.sortIndex = best->sortIndex;
    const auto& clip = foreground;
    const auto& model = obj.model();
    const auto& bestModel = best->model();
    if (!model || !bestModel || model->parent() != clip.get() || bestModel->parent() != clip.get())
        return;
    const int32_t h = clip->getChildIndex(bestModel.get());
    const int32_t count = clip->numChildren();
    if (count <= h + 1) {
        clip->setChildIndex(model.get(), count - 1);
        return;
    }
    int32_t target = h + 1;
    if (dynamic_cast<Moby*>(&obj)) {
        // Past nearby creatures standing behind it that are already above.
        const double objY = Iso::getYSimple(obj.pos);
        for (const GameObjPtr& m : gameplayObjects) {
            if (m.get() == &obj || m->region != curRegion || !dynamic_cast<Moby*>(m.get()))
                continue;
            if (IsoVec::dist2DSqr(&m->pos, &obj.pos) >= 25 || !m->model() || m->model()->parent() != clip.get())
                continue;
            const int32_t k = clip->getChildIndex(m->model().get());
            if (objY > Iso::getY(m->pos) && k >= target)
                target = std::min(k + 1, count - 1);
        }
    }
    clip->setChildIndex(model.get(), target);
}

// ---- choosing and queueing ---------------------------------------------------------------------

void Playfield::sortObjects(const rt::Value& options) {
    ++m_SortsRun;
    const bool includeBackground = Utils::getObjectVal(options, "includeBackground", false).toBoolean();
    bool depthSort = Utils::getObjectVal(options, "depthSort", false).toBoolean();
    const bool sortAllRegions = Utils::getObjectVal(options, "sortAllRegions", false).toBoolean();
    const bool fast = Utils::getObjectVal(options, "fast", fastSortFlag).toBoolean();
    fastSortFlag = false;
    if (fast)
        depthSort = true;
    int32_t first = 0, last = 0;
    if (sortAllRegions) {
        last = lastRegion();
        if (last < 0)
            return;
    } else {
        first = last = Utils::getObjectVal(options, "region", curRegion).toInt32();
    }
    // The caller's options stay as they were: the region goes into a copy.
    const rt::ObjectPtr regionOptions = playfieldSortCopyOptions(options);
    const rt::Value passed(regionOptions);
    for (int32_t r = first; r <= last; ++r) {
        regionOptions->set("region", r);
        bool useDepth = depthSort;
        if (!useDepth && includeBackground) {
            const int32_t status = smartSort(LAYER_BACKGROUND, passed);
            depthSort = true;
            useDepth = status != SMART_SORT_STATUS_SUCCESS;
        }
        if (useDepth) {
            ++m_DepthSortsRun;
            if (includeBackground)
                Iso::sortChildrenByDepth(background.get(), passed);
            Iso::sortChildrenByDepth(foreground.get(), passed);
            Iso::sortChildrenByDepth(dragClip.get(), passed);
        } else {
            smartSort(LAYER_FOREGROUND, passed);
            smartSort(LAYER_DRAG, passed);
            depthSort = false;
        }
    }
}

void Playfield::sort(const rt::Value& options) {
    sortObjects(options);
    updateDisplayList();
}

void Playfield::queueSort(const rt::Value& options) {
    ++m_SortQueued;
    if (!m_SortOptions.isObject() || !m_SortOptions.asObject())
        m_SortOptions = rt::Value(rt::Object::create());
    if (options.isObject() && options.asObject()) {
        for (const auto& [key, value] : options.asObject()->dynamicMembers())
            m_SortOptions.asObject()->set(key, value);
    }
    m_ForegroundDirty = true;
    fastSortFlag = Utils::getObjectVal(options, "fast", false).toBoolean();
}

void Playfield::sortIfNecessary() {
    if (!m_ForegroundDirty)
        return;
    const rt::Value gathered = m_SortOptions;
    m_SortOptions = rt::Value(rt::Object::create());
    m_ForegroundDirty = false;
    sortObjects(gathered);
}

int32_t Playfield::compareGameObjectDepth(const GameObj& a, const GameObj& b) {
    if (a.layer != b.layer)
        return b.layer - a.layer;
    if (a.isEditorClassType() != b.isEditorClassType())
        return a.isEditorClassType() ? -1 : 1;
    const int64_t d = static_cast<int64_t>(a.m_DepthSortKey) - b.m_DepthSortKey;
    return d < 0 ? -1 : (d > 0 ? 1 : 0);
}

// ---- the depth sort of a container ---------------------------------------------------------------

void Iso::sortChildrenByDepth(gpu2d::display::DisplayObjectContainer* container, const rt::Value& options) {
    if (!container || container->numChildren() == 0)
        return;
    const bool forceSort = Utils::getObjectVal(options, "forceSort", false).toBoolean();
    PlayfieldDepthSortScratch& scratch = playfieldDepthSortScratch();
    // Each object is read once; what the sort and the placing need is kept
    // in short lists side by side (with thousands of children, scattered
    // objects read over and over cost most). A forced sort keeps only the
    // sort keys; otherwise each model's child index, depth and moved flag,
    // so that few moves are placed one by one. The objects come from the
    // models' own tags, not from the table's lookups.
    std::vector<PlayfieldDepthSortEntry>& list = scratch.list;
    std::vector<uint64_t>& keys = scratch.keys;
    list.clear();
    keys.clear();
    const int32_t children = container->numChildren();
    // One walk in three steps children apart: a model's tag fetched, then
    // (32 children on) read and its object's depth fields fetched, then (16
    // more) the depth worked out. The models and objects lie all over
    // memory and, with thousands of children, mostly outside the core's own
    // cache; so each read is on its way long before it is needed. Reads much
    // further ahead than this measured no better.
    constexpr int32_t kSortTagAhead = 32;
    constexpr int32_t kSortFetchAhead = 16;
    std::array<GameObj*, kSortFetchAhead> inFlight{};
    size_t models = 0;
    size_t moved = 0;
    for (int32_t i = 0; i < children + kSortFetchAhead; ++i) {
        if (i + kSortTagAhead < children)
            container->getChildAt(i + kSortTagAhead)->prefetchOwnerTag();
        GameObj*& slot = inFlight[static_cast<size_t>(i % kSortFetchAhead)];
        GameObj* const go = slot;
        const int32_t at = i - kSortFetchAhead;
        slot = nullptr;
        if (i < children) {
            GameObj* ahead = GameObj::ownerOfModel(*container->getChildAt(i));
            slot = ahead;
            if (ahead) {
                // The position and the depth fields beside it: one or two lines.
                __builtin_prefetch(&ahead->pos.x, 1);
                __builtin_prefetch(&ahead->positionUpdated, 1);
            }
        }
        if (!go)
            continue;
        go->setDepth(true);
        const bool wasMoved = go->wasPosUpdated();
        // Either sort below clears every flag: the full one all, the
        // incremental one those it moves (the others are clear already).
        go->clearPosUpdated();
        ++models;
        if (forceSort)
            keys.push_back(playfieldDepthSortKey(go->depth, static_cast<uint32_t>(at)));
        else
            list.push_back({static_cast<uint32_t>(at), go->depth, wasMoved});
        if (wasMoved)
            ++moved;
    }
    if (models == 0) {
        playfieldSortReleaseLarge(scratch, static_cast<uint32_t>(children));
        return;
    }
    std::vector<uint32_t>& order = scratch.order;
    order.clear();
    if (forceSort || static_cast<double>(moved) / static_cast<double>(models) > 0.01) {
        // By depth, ties in child order; depths never chosen keep their child
        // order after all the others: the keys sorted in passes over their
        // bytes (linear, and stable).
        for (const PlayfieldDepthSortEntry& e : list)
            keys.push_back(playfieldDepthSortKey(e.depth, e.child));
        playfieldSortOrderOfKeys(scratch, static_cast<uint32_t>(children));
    } else {
        for (size_t i = 0; i < list.size(); ++i) {
            PlayfieldDepthSortEntry o = list[i];
            if (!o.moved)
                continue;
            // Once placed it stays put when the walk meets it again further on.
            o.moved = false;
            size_t target = 0;
            for (size_t k = i; k-- > 0;) {
                if (list[k].depth < o.depth) {
                    target = k + 1;
                    break;
                }
            }
            if (target != i) {
                list.erase(list.begin() + static_cast<ptrdiff_t>(i));
                list.insert(list.begin() + static_cast<ptrdiff_t>(target), o);
                continue;
            }
            size_t k = i + 1;
            while (k < list.size() && list[k].depth <= o.depth)
                ++k;
            if (k == list.size()) {
                list.erase(list.begin() + static_cast<ptrdiff_t>(i));
                list.push_back(o);
            } else if (k != i + 1) {
                list.erase(list.begin() + static_cast<ptrdiff_t>(i));
                list.insert(list.begin() + static_cast<ptrdiff_t>(k - 1), o);
            }
        }
        for (const PlayfieldDepthSortEntry& e : list)
            order.push_back(e.child);
    }
    // The models take the sorted order at the front; the other children keep
    // theirs behind them.
    const auto count = static_cast<uint32_t>(children);
    if (order.size() < count) {
        std::vector<uint8_t>& taken = scratch.taken;
        taken.assign(count, 0);
        for (const uint32_t child : order)
            taken[child] = 1;
        for (uint32_t i = 0; i < count; ++i) {
            if (!taken[i])
                order.push_back(i);
        }
    }
    // The children are put in that order by swaps, each child's place known,
    // in linear time (moving each model to its index in turn searched and
    // shifted the children for every one: n^2). By the children's first
    // indices: where each now is, and which is where.
    std::vector<uint32_t>& placeOf = scratch.placeOf;
    std::vector<uint32_t>& childAt = scratch.childAt;
    placeOf.resize(count);
    childAt.resize(count);
    for (uint32_t i = 0; i < count; ++i) {
        placeOf[i] = i;
        childAt[i] = i;
    }
    for (uint32_t i = 0; i < count; ++i) {
        const uint32_t from = placeOf[order[i]];
        if (from == i)
            continue;
        const uint32_t displaced = childAt[i];
        container->swapChildrenAt(static_cast<int32_t>(i), static_cast<int32_t>(from));
        placeOf[displaced] = from;
        childAt[from] = displaced;
        placeOf[order[i]] = i;
        childAt[i] = order[i];
    }
    playfieldSortReleaseLarge(scratch, count);
}

} // namespace engine
