#pragma once

#include "engine/iso/IsoVec.h"
#include "rt/lang/Value.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class IsoVecScratchPool;
class Moby;
class Playfield;
class Tile;

// Plans walking routes over the cells of the current playfield: an A* search
// between neighbouring cells and ramps, snapping to walkable cells, the
// ground height under a position and the straight-line walk test. All state
// is static and shared by the one game thread.
class Nav {
public:
    Nav() = delete;

    static constexpr int32_t kScratchPoolNumElements = 32;
    static constexpr double LOWEST_POSSIBLE_Z = -9999;
    static constexpr int32_t MAX_ITERATIONS_IN_NAV_PATH = 3500;
    static constexpr int32_t MAX_TILE_LOOKUPS = 1500;
    static constexpr int32_t SHORT_RANGE_MAX_ITERATIONS_IN_NAV_PATH = 250;
    static constexpr int32_t SHORT_RANGE_MAX_TILE_LOOKUPS = 150;

    using Path = std::vector<IsoVecPtr>;

    // The start-up step "Nav": creates the scratch pool. No search before it.
    static void init();
    static bool inited();
    // Forgets everything, the start-up included (tests).
    static void reset();

    // The playfield searched: the one last set, else the newest one. It is
    // held weakly, so a destroyed playfield reads as none.
    static std::shared_ptr<Playfield> playfield();
    static void setPlayfield(const std::shared_ptr<Playfield>& playfield);

    // Options "useCache" (false), "currentGroundZ" (-9999: pos.z). Tiles are
    // not runtime values, so the tile found ("groundTile") is written to
    // groundTile when given.
    static double getGroundZ(const IsoVec& pos, const rt::Value& options = rt::Value(),
                             std::shared_ptr<Tile>* groundTile = nullptr);
    // Options "distThresh" (0), "playfield".
    static bool pointsAreWalkable(const IsoVec& posA, const IsoVec& posB, Moby* moby,
                                  const rt::Value& options = rt::Value());
    // A scratch vector, valid until the next search starts.
    static IsoVec& getNearestWalkableRoundedTileCoords(const IsoVec& pos, const IsoVec& otherPos, Moby* moby);
    // The cells from the one after the start to the goal, the last carrying
    // goalPos as given; null when there is no playfield, no way, or a work
    // limit was reached. Options "maxTileLookups", "maxIterations",
    // "shortRange", "distThresh", "ignoreGoalPosCollision", "playfield".
    static std::shared_ptr<Path> makeNavPath(const IsoVec& startPos, const IsoVec& goalPos, Moby* moby,
                                             const rt::Value& options = rt::Value());

    static void clearCache();
    // The cell's tile, cached until the next clearCache: for floors and ramps
    // the cell's ramp when it has one, otherwise the first tile in the cell.
    static std::shared_ptr<Tile> getTileAt(const IsoVec& pos, int32_t itemType,
                                           const rt::Value& options = rt::Value());

    // Walkability look-ups since the caches were last cleared.
    static int32_t tileLookUpCnt();
    // Neighbours evaluated by the last search.
    static int32_t evaluationCnt();
    static IsoVecScratchPool* scratchPool();
    static int32_t clearCount();

private:
    static bool isWalkable(const IsoVec& pos, Moby* moby);
};

} // namespace engine
