/*
 * Checks the rectangles and path nodes of the playfield. Rectangles are built from a size, a cell
 * and a rotation, then asked for their cells, bounds, tint and outline. Path nodes join paths kept
 * in one static registry, so the path fixture empties it around each test. The fixture owns the
 * nodes while a path lists plain pointers to them, so a node has to take itself out of its paths
 * when it is destroyed.
 */
#include "engine/iso/Iso.h"
#include "engine/objects/GameObj.h"
#include "engine/playfield/PlayfieldObjects.h"
#include "engine/playfield/vo/LevelGameDataVO.h"
#include "gpu2d/display/Sprite.h"
#include "rt/lang/Object.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <vector>

namespace engine {
namespace {

std::shared_ptr<Rect> playfieldObjectsRect(double w, double h, IsoVec at, int32_t rot = 0) {
    auto rect = std::make_shared<Rect>();
    rect->rectGameData()->width = w;
    rect->rectGameData()->height = h;
    rect->pos = at;
    rect->setRot(rot);
    return rect;
}

using PlayfieldObjectsXyz = std::array<double, 3>;

PlayfieldObjectsXyz playfieldObjectsXyz(const IsoVec& v) {
    return {v.x, v.y, v.z};
}

std::vector<PlayfieldObjectsXyz> playfieldObjectsXyz(const std::vector<IsoVec>& cells) {
    std::vector<PlayfieldObjectsXyz> result;
    for (const IsoVec& v : cells)
        result.push_back(playfieldObjectsXyz(v));
    return result;
}

rt::Value playfieldObjectsOption(const char* key, rt::Value value) {
    auto options = rt::Object::create();
    options->set(key, std::move(value));
    return rt::Value(options);
}

// ---- rectangles ----

TEST(RectTest, CellsAndContainment) {
    // At rotation 0 the position is the highest column and row, and the rectangle extends
    // downwards from it: columns 10 to 8, rows 5 to 4. Rows are the inner loop, and the comparison
    // fixes that order too.
    const auto rect = playfieldObjectsRect(3, 2, IsoVec(10, 5));
    const std::vector<PlayfieldObjectsXyz> want = {{10, 5, 0}, {10, 4, 0}, {9, 5, 0},
                                                   {9, 4, 0},  {8, 5, 0},  {8, 4, 0}};
    EXPECT_EQ(playfieldObjectsXyz(rect->getPosGrid(rt::Value::null())), want);

    struct Case {
        IsoVec point;
        rt::Value options;
        bool inside;
    };
    // The bounds reach half a cell past the position: x runs from 10.5 - 3 = 7.5 to 10.5, y from
    // 3.5 to 5.5, and the edges count as inside. A margin of 1 moves the low corner to (6.5, 2.5),
    // and x1Ofs 0.5 raises the upper x to 11. The height of 40 in the last case plays no part.
    const std::vector<Case> cases = {
        {IsoVec(7.5, 3.5), rt::Value::null(), true},
        {IsoVec(10.5, 5.5), rt::Value::null(), true},
        {IsoVec(10.51, 5), rt::Value::null(), false},
        {IsoVec(6.5, 2.5), rt::Value::null(), false},
        {IsoVec(6.5, 2.5), playfieldObjectsOption("margin", rt::Value(1)), true},
        {IsoVec(11, 5, 40), playfieldObjectsOption("x1Ofs", rt::Value(0.5)), true},
    };
    for (size_t i = 0; i < cases.size(); ++i)
        EXPECT_EQ(rect->isPointInside(cases[i].point, cases[i].options), cases[i].inside) << i;

    // The centre is the position less half the size: 10 - 3 / 2 = 8.5 and 5 - 2 / 2 = 4.
    EXPECT_EQ(playfieldObjectsXyz(rect->getCenterPoint()), (PlayfieldObjectsXyz{8.5, 4, 0}));
    const auto corners = rect->asIsoPoints(0.5);
    EXPECT_EQ(playfieldObjectsXyz(corners[0]), (PlayfieldObjectsXyz{10.5, 5.5, 0}));
    EXPECT_EQ(playfieldObjectsXyz(corners[2]), (PlayfieldObjectsXyz{7.5, 3.5, 0}));
    for (int i = 0; i < 50; ++i) {
        const IsoVec p = rect->getRandomPointInside();
        EXPECT_TRUE(p.x >= 7.45 && p.x < 10.45 && p.y >= 3.45 && p.y < 5.45) << p.x << "," << p.y;
    }
}

TEST(RectTest, SizesRotationsAndFlattening) {
    const auto wide = playfieldObjectsRect(2.5, 2, IsoVec(0, 0));
    EXPECT_EQ(wide->area(), 5);
    // The half column takes a whole cell, giving three columns by two rows, although the area
    // stays 2.5 * 2 = 5.
    EXPECT_EQ(wide->getPosGrid(rt::Value::null()).size(), 6u);

    const auto single = playfieldObjectsRect(1, 1, IsoVec(4, 4, 1), 3);
    EXPECT_EQ(playfieldObjectsXyz(single->getPosGrid(rt::Value::null())),
              (std::vector<PlayfieldObjectsXyz>{{4, 4, 1}}));
    // Flattening trades height for a shift on the ground: z 1 becomes one column and one row less.
    EXPECT_EQ(playfieldObjectsXyz(single->getPosGrid(playfieldObjectsOption("flattenZ", rt::Value(true)))),
              (std::vector<PlayfieldObjectsXyz>{{3, 3, 0}}));

    // Turned half way, the rectangle reaches towards higher columns and rows.
    const auto turned = playfieldObjectsRect(2, 1, IsoVec(10, 5), 2);
    const auto cells = turned->getPosGrid(rt::Value::null());
    ASSERT_EQ(cells.size(), 2u);
    EXPECT_NEAR(cells[1].x, 11, 1e-9);
    EXPECT_NEAR(cells[1].y, 5, 1e-9);

    // A broken record cannot explode the grid: past the level's cell budget
    // a rectangle stands on its own cell; under it every cell counts.
    const auto huge = playfieldObjectsRect(1e9, 2, IsoVec(0, 0));
    EXPECT_EQ(huge->getPosGrid(rt::Value::null()).size(), 1u);
    // The count is still the full 1e9 * 2, so it can be had without building the cells.
    EXPECT_EQ(huge->posGridCells(), 2000000000);
    const auto long300 = playfieldObjectsRect(300, 2, IsoVec(0, 0));
    EXPECT_EQ(long300->getPosGrid(rt::Value::null()).size(), 600u);
}

TEST(RectTest, TintOnlyForTintRectanglesAndOutline) {
    auto rect = playfieldObjectsRect(2, 2, IsoVec(3, 3));
    rect->setTint(0.5, 0.5, 0.5, rt::Value::null());
    EXPECT_EQ(rect->rectGameData()->tintR, 1);
    EXPECT_FALSE(rect->tintFilter);
    rect->rectGameData()->action = "tint";
    rect->setTint(0.5, 0.25, 1, rt::Value::null());
    EXPECT_EQ(rect->rectGameData()->tintR, 0.5);
    EXPECT_EQ(rect->rectGameData()->tintG, 0.25);
    EXPECT_FALSE(rect->tintFilter);

    rect->draw();
    ASSERT_TRUE(rect->linesClip());
    EXPECT_EQ(rect->linesClip()->numChildren(), 8);
    // Holding the first outline keeps it alive after the redraw, so its missing parent shows that
    // draw detached it instead of adding a second one beside it.
    const auto first = rect->linesClip();
    rect->rectGameData()->action = "collision";
    rect->draw();
    EXPECT_EQ(rect->linesClip()->numChildren(), 4);
    EXPECT_FALSE(first->parent());
}

// ---- paths ----

class PathTest : public ::testing::Test {
protected:
    void SetUp() override { Path::registry().reset(); }
    void TearDown() override {
        m_Nodes.clear();
        Path::registry().reset();
    }

    // A node of the path with that index, joined as the level loader does.
    PathNode& node(int32_t pathID, int32_t index) {
        // The fields are set directly, and validatePathData then enters the node into its path.
        // The returned reference stays good while m_Nodes holds the node, since growth of the
        // vector moves the pointers and not the nodes.
        auto n = std::make_shared<PathNode>();
        n->pathGameData()->pathID = pathID;
        n->pathGameData()->nodeIndex = index;
        n->validatePathData();
        m_Nodes.push_back(n);
        return *n;
    }
    static std::vector<int32_t> indices(const Path& path) {
        std::vector<int32_t> result;
        for (const PathNode* n : path.nodes)
            result.push_back(n->nodeIndex());
        return result;
    }

    std::vector<std::shared_ptr<PathNode>> m_Nodes;
};

TEST_F(PathTest, InsertingAndRemovingRenumbers) {
    PathNode& a = node(4, 0);
    node(4, 1);
    node(4, 2);
    auto fresh = std::make_shared<PathNode>();
    m_Nodes.push_back(fresh);
    fresh->pathGameData()->pathID = 4;
    // Taking index 1 pushes the old 1 and 2 up to 2 and 3. A path lists its nodes in joining
    // order, so the new 1 stands at the end.
    fresh->setNodeIndex(1);
    EXPECT_EQ(indices(*Path::getPath(4)), (std::vector<int32_t>{0, 2, 3, 1}));

    Path::registry().reset();
    m_Nodes.clear();
    node(7, 0);
    PathNode& one = node(7, 1);
    node(7, 2);
    node(7, 3);
    Path::removeNode(one);
    EXPECT_EQ(indices(*Path::getPath(7)), (std::vector<int32_t>{0, 1, 2}));
    (void)a;
}

TEST_F(PathTest, RegistryLookups) {
    PathNode& only = node(2, 0);
    EXPECT_EQ(Path::registry().paths.size(), 1u);
    // Removing the last node drops the path from the registry; the getPath call below creates an
    // empty one again.
    Path::removeNode(only);
    EXPECT_TRUE(Path::registry().paths.empty());
    EXPECT_TRUE(Path::getPath(2)->nodes.empty());

    Path::registry().reset();
    EXPECT_EQ(Path::getNewEditPathID(), 0);
    for (int32_t id : {0, 3, 7})
        Path::getPath(id);
    // The new id is one above the highest, 7 + 1 = 8; the gaps between the ids are not reused.
    EXPECT_EQ(Path::getNewEditPathID(), 8);
    EXPECT_EQ(Path::registry().editPathID, 8);
    EXPECT_EQ(Path::getTag(rt::Value("3"))->id, 3);
    EXPECT_EQ(Path::getTag(rt::Value("9"))->id, 9);

    PathNode& named = node(12, 0);
    // A name counts for the path when node 0 carries it. Path 13 has its name on node 1 and so is
    // not listed.
    named.name = rt::Value("patrol");
    node(13, 1).name = rt::Value("nameless");
    EXPECT_EQ(Path::getTag(rt::Value("patrol")), Path::getPath(12));
    EXPECT_EQ(Path::getAllNames(), std::vector<std::string>{"patrol"});
    EXPECT_FALSE(Path::getPathByName("nobody"));
    EXPECT_EQ(Path::getDefaultPathName(5), "path ID 5");
    Path::removeAllPaths();
    EXPECT_TRUE(Path::registry().paths.empty());
}

TEST_F(PathTest, JoiningAPathAndTheLastNode) {
    node(5, 0);
    node(5, 1);
    node(5, 2);
    auto joiner = std::make_shared<PathNode>();
    m_Nodes.push_back(joiner);
    joiner->setPathID(5);
    EXPECT_EQ(joiner->nodeIndex(), 3);
    EXPECT_EQ(Path::getPath(5)->lastNode(), joiner.get());

    // Indices with a gap: the last node is found by its index, not its place.
    node(6, 0);
    PathNode& five = node(6, 5);
    EXPECT_EQ(Path::getPath(6)->lastNodeIndex(), 5);
    EXPECT_EQ(Path::getPath(6)->lastNode(), &five);

    // Leaving and rejoining the playfield closes and reopens the gap (once
    // the node has joined its path; the joiner never validated).
    joiner->onRemoveFromPlayfield();
    EXPECT_EQ(Path::getPath(5)->nodes.size(), 4u);
    PathNode& mid = *m_Nodes[1];
    // With index 1 gone, 2 and 3 drop to 1 and 2. On its return the node still has index 1, pushes
    // them up again and is appended to the list.
    mid.onRemoveFromPlayfield();
    EXPECT_EQ(indices(*Path::getPath(5)), (std::vector<int32_t>{0, 1, 2}));
    mid.onAddToPlayfield();
    EXPECT_EQ(indices(*Path::getPath(5)), (std::vector<int32_t>{0, 2, 3, 1}));

    // A destroyed node leaves its path.
    m_Nodes.erase(m_Nodes.begin());
    EXPECT_EQ(Path::getPath(5)->nodes.size(), 3u);
}

TEST_F(PathTest, ADestroyedNodeLeavesEveryPathThatHoldsIt) {
    auto moved = std::make_shared<PathNode>();
    moved->pathGameData()->pathID = 3;
    moved->validatePathData();
    // Its id edited behind its back, it rejoins under the new one.
    moved->pathGameData()->pathID = 9;
    // Path 3 still lists the node, so it now sits in two paths. Its destruction must clear both,
    // or path 3 would keep a dangling pointer.
    moved->onAddToPlayfield();
    EXPECT_EQ(Path::getPath(3)->nodes.size(), 1u);
    EXPECT_EQ(Path::getPath(9)->nodes.size(), 1u);
    moved.reset();
    EXPECT_TRUE(Path::getPath(3)->nodes.empty());
    EXPECT_TRUE(Path::getPath(9)->nodes.empty());
}

TEST_F(PathTest, HugeIndicesCostOnePass) {
    node(8, 0);
    // The indices span 4294967294 values for three nodes, so renumbering has to walk the nodes and
    // not the index range. The checks are on node counts, not on the resulting indices.
    node(8, 2147483647);
    PathNode& low = node(8, -2147483647);
    Path::removeNode(low);
    EXPECT_EQ(Path::getPath(8)->nodes.size(), 2u);
    auto extra = std::make_shared<PathNode>();
    m_Nodes.push_back(extra);
    extra->pathGameData()->pathID = 8;
    extra->setNodeIndex(-1);
    EXPECT_EQ(Path::getPath(8)->nodes.size(), 3u);
}

} // namespace
} // namespace engine
