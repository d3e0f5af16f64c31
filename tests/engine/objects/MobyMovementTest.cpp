/*
 * Puts one creature on a small hand-built playfield and steps it through walking, way points,
 * climbing, falling, crowding, patrols and path following. The fixture registers three kinds of
 * tile, empties the static navigation and path state before and after each test, and gives the
 * creature a fixed time interval per update. Tests lay tiles and place the creature first, then
 * call one movement method at a time and read back the status, the position and the remaining
 * distance.
 */
#include "engine/PlayfieldFixture.h"
#include "engine/creatures/Monster.h"
#include "engine/creatures/MonsterTag.h"
#include "engine/creatures/vo/MonsterCollDataVO.h"
#include "engine/iso/IsoVec.h"
#include "engine/nav/Nav.h"
#include "engine/objects/GameObj.h"
#include "engine/objects/Moby.h"
#include "engine/playfield/Playfield.h"
#include "engine/playfield/PlayfieldObjects.h"
#include "engine/playfield/vo/LevelGameDataVO.h"
#include "engine/tiles/Tile.h"
#include "engine/tiles/TileTag.h"
#include "rt/lang/Object.h"
#include "support/ManualClock.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace engine {
namespace {

constexpr int32_t kFloor = 1;
constexpr int32_t kWall = 2;
constexpr int32_t kRamp = 3;

// A creature on a strip of floor cells, one update of 1 s at a time (a step
// of 0.7 tiles at the default speed of 3.5).
class MobyMovementTest : public test::PlayfieldFixture {
protected:
    // The playfield with its tile tags has to exist before a tile can be put down. Nav and the
    // path registry are static, so they are emptied here to keep one test's nodes out of the next.
    void SetUp() override {
        setUpPlayfield({tileTag(kFloor, TileTag::ITEM_TYPE_FLOOR, GameObj::COLL_TYPE_FLOOR),
                        tileTag(kWall, TileTag::ITEM_TYPE_LWALL, GameObj::COLL_TYPE_SOLID),
                        tileTag(kRamp, TileTag::ITEM_TYPE_LRAMP, GameObj::COLL_TYPE_LEFT_RAMP)});
        Nav::reset();
        Nav::init();
        Path::registry().reset();
        m_Moby = std::make_shared<Moby>();
        m_Moby->actionTimeInterval = 1;
    }
    // The nodes and the creature are released before the registry, the navigation and finally the
    // playfield go.
    void TearDown() override {
        m_Nodes.clear();
        m_Moby.reset();
        Path::registry().reset();
        Nav::reset();
        PlayfieldFixture::TearDown();
    }
    void put(int32_t x, int32_t y, int32_t z, int32_t tagId) {
        auto tile = std::make_shared<Tile>();
        tile->setTag(TileTag::getTagByID(tagId));
        tile->pos.setFromScalars(x, y, z);
        m_Playfield->addTile(tile, Playfield::LAYER_FOREGROUND);
    }
    // Both ends are included: floorRow(0, 5) lays six cells.
    void floorRow(int32_t fromX, int32_t toX, int32_t y = 0) {
        for (int32_t x = fromX; x <= toX; ++x)
            put(x, y, 0, kFloor);
    }
    // Other options travel in the same object as the target; without any, a fresh object holds the
    // target alone.
    int32_t moveTo(double x, double y, const rt::Value& more = rt::Value()) {
        auto params = more.isObject() ? more.as<rt::Object>() : rt::Object::create();
        params->set("target", rt::Value(std::make_shared<IsoVec>(x, y, 0)));
        return m_Moby->moveTowardTarget(rt::Value(params));
    }
    // The order of the positions becomes the node index, and every node carries the same path ID,
    // under which the finished path is looked up. A node needs its ID, index and position before
    // validatePathData() is called. m_Nodes holds on to the nodes until TearDown.
    std::shared_ptr<Path> path(const std::vector<IsoVec>& positions) {
        for (size_t i = 0; i < positions.size(); ++i) {
            auto n = std::make_shared<PathNode>();
            n->pathGameData()->pathID = 6;
            n->pathGameData()->nodeIndex = static_cast<int32_t>(i);
            n->pos.copy(positions[i]);
            n->validatePathData();
            m_Nodes.push_back(n);
        }
        return Path::getPath(6);
    }

    vex::test::ManualClock::Installed m_Clock;
    std::shared_ptr<Moby> m_Moby;
    std::vector<std::shared_ptr<PathNode>> m_Nodes;
};

TEST_F(MobyMovementTest, AStepIsCappedAtAFifthOfASecondAndArrivalPlacesExactly) {
    floorRow(0, 5);
    EXPECT_EQ(moveTo(5, 0), Moby::ACTION_STATUS_OK);
    EXPECT_NEAR(m_Moby->pos.x, 0.7, 1e-12);
    EXPECT_NEAR(m_Moby->distToTarget, 4.3, 1e-12);
    EXPECT_EQ(m_Moby->targetPos.x, 5);

    // From 4.5 only 0.5 is left, less than a step of 0.7, so the creature is put on the target
    // itself. That is why the comparison can be exact.
    m_Moby->pos.setFromScalars(4.5, 0, 0);
    EXPECT_EQ(moveTo(5, 0), Moby::ACTION_STATUS_COMPLETE);
    EXPECT_EQ(m_Moby->pos.x, 5);
    EXPECT_EQ(m_Moby->distToTarget, 0);
}

// One step from 0 towards 1.4 leaves 0.7. That is within a threshold of 1 but not of 0, so the
// status differs while the distance walked is the same.
TEST_F(MobyMovementTest, TheArrivalDistanceEndsAWalkEarly) {
    floorRow(0, 3);
    struct Case {
        double distThresh;
        int32_t status;
    };
    for (const Case& c : {Case{1, Moby::ACTION_STATUS_COMPLETE}, Case{0, Moby::ACTION_STATUS_OK}}) {
        m_Moby->pos.setFromScalars(0, 0, 0);
        EXPECT_EQ(moveTo(1.4, 0, options({{"distThresh", c.distThresh}})), c.status) << c.distThresh;
        EXPECT_NEAR(m_Moby->distToTarget, 0.7, 1e-12);
    }
}

TEST_F(MobyMovementTest, TheNextWayPointTakesOverWithinTwoSteps) {
    floorRow(0, 3);
    floorRow(0, 3, 1);
    floorRow(0, 3, 2);
    m_Moby->targetPos.setFromScalars(3, 0, 0);
    m_Moby->navPath = {IsoVec(3, 2, 0)};
    // Within the arrival distance of the way point, the route keeps it walking.
    const rt::Value far = options({{"distThresh", 2.5}});
    // Before the third call 1.6 is left to the way point, still more than two steps (1.4), so the
    // route keeps its entry.
    for (double x : {0.7, 1.4, 2.1}) {
        EXPECT_EQ(m_Moby->moveTowardTarget(far), Moby::ACTION_STATUS_OK) << x;
        EXPECT_NEAR(m_Moby->pos.x, x, 1e-12);
        EXPECT_EQ(m_Moby->navPath.size(), 1u);
    }
    // 0.9 from the way point, less than two steps: the route's end becomes the target.
    EXPECT_EQ(m_Moby->moveTowardTarget(far), Moby::ACTION_STATUS_COMPLETE);
    EXPECT_TRUE(m_Moby->navPath.empty());
    EXPECT_EQ(m_Moby->targetPos.y, 2);
}

// The first step ends at x 0.7, which already counts as the tile at x 1 and so means a rise of 1.
// Without a threshold the creature stays where it was; a threshold of 1.5 lets it up. The ramp
// needs no threshold.
TEST_F(MobyMovementTest, ClimbsOnlyRampsOrWithinTheThreshold) {
    put(0, 0, 0, kFloor);
    put(1, 0, 1, kFloor);
    EXPECT_EQ(moveTo(2, 0), Moby::ACTION_STATUS_COLLISION);
    EXPECT_EQ(m_Moby->pos.x, 0);
    EXPECT_EQ(moveTo(2, 0, options({{"zThreshUp", 1.5}})), Moby::ACTION_STATUS_OK);
    EXPECT_EQ(m_Moby->pos.z, 1);

    m_Moby->pos.setFromScalars(2, 3, 0);
    put(2, 3, 0, kFloor);
    put(1, 3, 1, kRamp);
    EXPECT_EQ(moveTo(0, 3), Moby::ACTION_STATUS_OK);
    EXPECT_GT(m_Moby->pos.z, 0.75);
}

// Steps of 0.7 reach 0.7 and 1.4, and the third call covers the last 0.6. The height stays 0 on
// the way, even over the wall, and changes to the target tile's 2 only with the arrival.
TEST_F(MobyMovementTest, IgnoringCollisionCrossesWallsAndTakesTheHeightOnArrival) {
    put(0, 0, 0, kFloor);
    put(1, 0, 0, kWall);
    put(2, 0, 2, kFloor);
    EXPECT_EQ(moveTo(2, 0), Moby::ACTION_STATUS_COLLISION);
    const rt::Value through = options({{"ignoreCollision", true}});
    EXPECT_EQ(moveTo(2, 0, through), Moby::ACTION_STATUS_OK);
    EXPECT_EQ(moveTo(2, 0, through), Moby::ACTION_STATUS_OK);
    EXPECT_EQ(m_Moby->pos.z, 0);
    EXPECT_EQ(moveTo(2, 0, through), Moby::ACTION_STATUS_COMPLETE);
    EXPECT_EQ(m_Moby->pos.z, 2);
}

TEST_F(MobyMovementTest, FallsWithGrowingSpeedAndLands) {
    m_Moby->pos.setFromScalars(0, 0, 2);
    std::vector<double> heights;
    for (int i = 0; i < 6; ++i) {
        m_Moby->updateGroundZ(0);
        heights.push_back(m_Moby->pos.z);
    }
    // Each update falls 0.1 further than the one before: 0.1, 0.2, 0.3, 0.4, 0.5. The sixth would
    // drop 0.6 from a height of 0.5, so it stops at the ground and the speed is cleared.
    const std::vector<double> expected = {1.9, 1.7, 1.4, 1.0, 0.5, 0};
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR(heights[i], expected[i], 1e-9) << i;
    EXPECT_EQ(m_Moby->pos.z, 0);
    EXPECT_EQ(m_Moby->zVel, 0);
    // A height not known yet comes from the ground under the creature.
    put(0, 0, 3, kFloor);
    EXPECT_EQ(m_Moby->updateGroundZ(Nav::LOWEST_POSSIBLE_Z), 3);
    EXPECT_EQ(m_Moby->pos.z, 3);
}

TEST_F(MobyMovementTest, MonstersCloserThanTheirRadiiCrowd) {
    auto self = std::make_shared<Monster>(std::make_shared<MonsterTag>(), 1, rt::Value::null());
    auto other = std::make_shared<Monster>(std::make_shared<MonsterTag>(), 1, rt::Value::null());
    m_Playfield->addGameplayObject(self);
    m_Playfield->addGameplayObject(other);
    self->pos.setFromScalars(1, 1, 0);
    // The other monster stands two levels higher and still crowds at 0.69, so height plays no part
    // in the distance. The centre of gravity is the neighbour's own position; the asking monster
    // is not averaged in.
    for (auto [distance, crowded] : std::vector<std::pair<double, bool>>{{0.69, true}, {0.70, false}}) {
        other->pos.setFromScalars(1 + distance, 1, 2);
        const vo::MonsterCollDataVO crowd = self->getMonsterCollData();
        ASSERT_EQ(crowd.monsters.size(), crowded ? 1u : 0u) << distance;
        if (crowded) {
            EXPECT_DOUBLE_EQ(crowd.centerOfGravity.x, 1.69);
            EXPECT_EQ(crowd.centerOfGravity.z, 2);
        }
    }
    // Only monsters of the region shown crowd.
    other->pos.setFromScalars(1.5, 1, 0);
    // Both objects are well within range here, but one is in another region and the other is no
    // monster.
    other->region = m_Playfield->curRegion + 1;
    auto plain = std::make_shared<GameObj>();
    plain->pos.setFromScalars(1.2, 1, 0);
    m_Playfield->addGameplayObject(plain);
    EXPECT_TRUE(self->getMonsterCollData().monsters.empty());
    other->region = m_Playfield->curRegion;
    EXPECT_EQ(self->getMonsterCollData().monsters.size(), 1u);
}

TEST_F(MobyMovementTest, PatrolsBackAndForthWithPausesAtTheNodes) {
    floorRow(0, 4);
    auto route = path({IsoVec(0, 0, 0), IsoVec(2, 0, 0), IsoVec(4, 0, 0)});
    m_Moby->actionTimeInterval = 0.2;
    std::vector<int32_t> visited;
    // A change of subState from 0 to 1 marks the arrival at a node, and nodes lie 2 apart, so x /
    // 2 is the node's index. The limit of 200 updates ends the loop if the patrol gets stuck.
    for (int update = 0; update < 200 && visited.size() < 5; ++update) {
        const int32_t before = m_Moby->subState;
        m_Moby->doPatrol(route);
        if (before == 0 && m_Moby->subState == 1)
            visited.push_back(static_cast<int32_t>(m_Moby->pos.x / 2));
        // 200 ms matches the interval of 0.2 s, so time on the clock keeps pace with the walking.
        m_Clock->advance(200);
    }
    EXPECT_EQ(visited, (std::vector<int32_t>{0, 1, 2, 1, 0}));
}

// Nodes are 0.5 apart, less than a step, so each call reaches exactly one: 0.5, 1, then 1.5. The
// last node changes the answer from 1 to 2, and a further call repeats it without moving the
// creature.
TEST_F(MobyMovementTest, FollowingAPathAnswersOncePerNodeThenDone) {
    floorRow(0, 2);
    auto route = path({IsoVec(0.5, 0, 0), IsoVec(1, 0, 0), IsoVec(1.5, 0, 0)});
    EXPECT_EQ(m_Moby->doFollowPath(nullptr, rt::Value()), Moby::ACTION_STATUS_ERROR);
    std::vector<int32_t> statuses;
    for (int i = 0; i < 4; ++i)
        statuses.push_back(m_Moby->doFollowPath(route, rt::Value()));
    EXPECT_EQ(statuses, (std::vector<int32_t>{1, 1, 2, 2}));
    EXPECT_EQ(m_Moby->pos.x, 1.5);
}

} // namespace
} // namespace engine
