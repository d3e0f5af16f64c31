/*
 * Checks the quadtree that files tiles by their screen rectangles, first on its own and then as
 * the playfield uses it. A filed tile carries a pointer to its node and the generation of the tree
 * that set it, and adding, removing and rebuilding must keep the two in step. Queries go down from
 * the root and pick tiles by rectangle and layer. The tree generation and the Iso scale are shared
 * between tests, so the setup puts both back.
 */
#include "engine/PlayfieldFixture.h"
#include "engine/iso/Iso.h"
#include "engine/playfield/Playfield.h"
#include "engine/playfield/QuadTree.h"
#include "engine/tiles/Tile.h"
#include "engine/tiles/TileTag.h"
#include "gpu2d/display/Quad.h"
#include "gpu2d/display/Sprite.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace engine {
namespace {

// Tiles whose screen rectangle is set by hand: a model holding one quad.
class QuadTreeTest : public test::PlayfieldFixture {
protected:
    // The tag has to exist before tile() looks it up by ID 1. The first test needs the reset to
    // see generation 1, and the scale must return to 1 because another test leaves it at 0.5.
    void SetUp() override {
        auto floor = TileTag::newTileTag(0, 1);
        floor->name = "floor";
        setUpPlayfield({floor});
        QuadTree::reset();
        Iso::setScale(1);
    }

    std::shared_ptr<Tile> tile(double left, double top, double width, double height, int32_t layer = 1) {
        auto t = std::make_shared<Tile>();
        t->setTag(TileTag::getTagByID(1));
        t->setLuid(++m_Luid);
        auto model = std::make_shared<gpu2d::display::Sprite>();
        model->addChild(std::make_shared<gpu2d::display::Quad>(width, height));
        t->setModel(model);
        t->x = left;
        t->y = top;
        t->layer = layer;
        t->updateOffset();
        m_Tiles.push_back(t);
        return t;
    }

    int32_t m_Luid = 0;
    // Keeps the tiles alive for the whole test, as the tree takes them by reference and hands back
    // raw pointers.
    std::vector<std::shared_ptr<Tile>> m_Tiles;
};

TEST_F(QuadTreeTest, FilesTilesStrictlyInsideAndKeepsCentreLineTilesInTheNode) {
    QuadTree tree(0, 0, 0, 8192);
    EXPECT_EQ(tree.generation, 1);
    EXPECT_EQ(tree.root->index(), 0u);

    // The root reaches from -8192 to 8192, so this left edge lies exactly on its border. Strictly
    // inside is required, hence the refusal.
    auto edge = tile(-8192, 10, 5, 5);
    EXPECT_FALSE(tree.addTile(*edge));
    EXPECT_EQ(edge->parentQuadTreeNode, nullptr);

    // Minimum corner on the centre lines: the low child ends there.
    auto centre = tile(0, 0, 10, 10);
    EXPECT_TRUE(tree.addTile(*centre));
    EXPECT_EQ(centre->parentQuadTreeNode, tree.root.get());
    EXPECT_TRUE(tree.root->childNodes[vo::QuadTreeNodeVO::LOWER_LEFT]);

    // A small tile sinks to the deepest node holding it strictly inside.
    auto small = tile(100, 100, 3, 3);
    EXPECT_TRUE(tree.addTile(*small));
    ASSERT_NE(small->parentQuadTreeNode, nullptr);
    // Ten halvings take the root's 8192 down to 8. A node of that extent covers 96 to 112 on each
    // axis, which holds the tile's 100 to 103 strictly.
    EXPECT_EQ(small->parentQuadTreeNode->extent, 8);
    EXPECT_EQ(tree.root->numChildren, 2);
    EXPECT_TRUE(tree.addTile(*small)); // already filed
    EXPECT_EQ(tree.root->numChildren, 2);
}

TEST_F(QuadTreeTest, FindKeepsLayersApartAndDebugFindIsNotScaled) {
    QuadTree tree(0, 0, 0, 8192);
    auto back = tile(10, 10, 20, 20, 0);
    auto front = tile(12, 12, 20, 20, 1);
    auto dragged = tile(14, 14, 20, 20, 2);
    for (const auto& t : {back, front, dragged})
        ASSERT_TRUE(tree.addTile(*t));
    // All three rectangles overlap each other and the query, so the layer alone decides which one
    // is returned.
    EXPECT_EQ(tree.find(0, 0, 100, 100, 1), std::vector<Tile*>{front.get()});
    EXPECT_EQ(tree.find(0, 0, 100, 100, 0), std::vector<Tile*>{back.get()});
    EXPECT_EQ(tree.find(0, 0, 100, 100, 2), std::vector<Tile*>{dragged.get()});
    EXPECT_TRUE(tree.find(200, 200, 300, 300, 1).empty());

    // At scale 0.5 the tiles' tree rectangles are twice their screen ones:
    // a screen query at (10..12) finds them, the same numbers unscaled do not.
    Iso::setScale(0.5);
    QuadTree scaled(0, 0, 0, 8192);
    auto far = tile(100, 100, 2, 2, 1); // tree space 200..204
    ASSERT_TRUE(scaled.addTile(*far));
    // The query is divided by the scale: 99..101 becomes 198..202 and meets the tile at 200..204.
    // debugFind takes the same numbers as tree coordinates, where they fall short of 200.
    EXPECT_EQ(scaled.find(99, 99, 101, 101, 1).size(), 1u);
    // The empty check comes first because back() on an empty vector is undefined.
    EXPECT_TRUE(scaled.debugFind(99, 99, 101, 101).empty() ||
                scaled.debugFind(99, 99, 101, 101).back() != far->parentQuadTreeNode);
    EXPECT_EQ(scaled.debugFind(199, 199, 203, 203).back(), far->parentQuadTreeNode);
}

// Removing through the root node drops the emptied child and frees its index, while removeTile on
// the tree leaves the empty child in place for later tiles.
TEST_F(QuadTreeTest, AChildEmptiedThroughItsParentFreesItsIndexButNotThroughTheTree) {
    QuadTree tree(0, 0, 0, 8192);
    auto t = tile(100, 100, 3, 3);
    ASSERT_TRUE(tree.addTile(*t));
    const auto* child = tree.root->childNodes[vo::QuadTreeNodeVO::UPPER_RIGHT].get();
    ASSERT_NE(child, nullptr);
    // The index is copied now because the removal below destroys the node, after which child must
    // not be read.
    const auto childIndex = static_cast<int32_t>(child->index());
    EXPECT_TRUE(tree.nodeAllocator.getIndex(childIndex));
    EXPECT_TRUE(tree.root->remove(*t, 100, 100, 3, 3));
    EXPECT_EQ(tree.root->childNodes[vo::QuadTreeNodeVO::UPPER_RIGHT], nullptr);
    EXPECT_FALSE(tree.nodeAllocator.getIndex(childIndex));
    EXPECT_EQ(t->parentQuadTreeNode, nullptr);

    ASSERT_TRUE(tree.addTile(*t));
    EXPECT_TRUE(tree.removeTile(*t));
    EXPECT_NE(tree.root->childNodes[vo::QuadTreeNodeVO::UPPER_RIGHT], nullptr);
    EXPECT_FALSE(tree.removeTile(*t));
}

// Marking every index as used leaves none for a child. The tile, which would otherwise sink to
// extent 8, is still accepted but stays in the root, whose own index was taken earlier.
TEST_F(QuadTreeTest, WithEveryIndexTakenNoChildIsMadeAndTheTileStaysInTheNode) {
    QuadTree tree(0, 0, 0, 8192);
    for (int32_t i = 0; i < QuadTree::MAX_CHILDREN; ++i)
        tree.nodeAllocator.setIndex(i, true);
    auto t = tile(100, 100, 3, 3);
    EXPECT_TRUE(tree.addTile(*t));
    EXPECT_EQ(t->parentQuadTreeNode, tree.root.get());
    for (const auto& child : tree.root->childNodes)
        EXPECT_EQ(child, nullptr);
}

TEST_F(QuadTreeTest, StaleNodesOfAnOlderTreeCountAsAbsent) {
    auto t = tile(100, 100, 3, 3);
    {
        QuadTree old(0, 0, 0, 8192);
        ASSERT_TRUE(old.addTile(*t));
    }
    // The tile may still point at a node that died with the old tree. Its generation differs from
    // this tree's, so it counts as not filed: removal returns false, and adding files it anew.
    QuadTree fresh(0, 0, 0, 8192);
    EXPECT_FALSE(fresh.removeTile(*t));
    EXPECT_TRUE(fresh.addTile(*t));
    EXPECT_EQ(t->parentQuadTreeGeneration, fresh.generation);
}

TEST_F(QuadTreeTest, AnEmptyRegionsTreeIsCentredOnTheOriginAndFilesLaterTiles) {
    m_Playfield->generateQuadTree();
    const auto& tree = m_Playfield->quadTrees[0];
    ASSERT_TRUE(tree);
    EXPECT_EQ(tree->root->x, 0);
    EXPECT_EQ(tree->root->y, 0);
    EXPECT_EQ(tree->root->extent, 8192);
    // The 0 that finds the tree in quadTrees gets null from getQuadTree, so the two are not
    // interchangeable.
    EXPECT_EQ(m_Playfield->getQuadTree(0), nullptr);

    auto t = tile(40, 40, 5, 5);
    m_Playfield->addTile(t);
    EXPECT_EQ(t->parentQuadTreeGeneration, tree->generation);
    EXPECT_NE(t->parentQuadTreeNode, nullptr);
    EXPECT_FALSE(m_Playfield->m_QuadTreeNeedsRegenerate);

    // Outside the root: no node, the screen test decides, and the tree is
    // rebuilt before the next display-list update.
    auto far = std::make_shared<Tile>();
    far->setTag(TileTag::getTagByID(1));
    far->pos.setFromScalars(900, 900, 0);
    m_Playfield->addTile(far);
    // The tile is added at an ordinary position first, then pushed far beyond the root's 8192, so
    // it is the position update that fails to file it and asks for a rebuild.
    far->x = 1e6;
    m_Playfield->updateTilePosition(far);
    EXPECT_EQ(far->parentQuadTreeNode, nullptr);
    EXPECT_TRUE(m_Playfield->m_QuadTreeNeedsRegenerate);
    EXPECT_FALSE(m_Playfield->isTileNodeVisible(*far));
    // Copied before the update, which replaces the tree; the rebuilt one must have a higher
    // generation.
    const int32_t generation = m_Playfield->quadTrees[0]->generation;
    m_Playfield->updateDisplayList();
    EXPECT_FALSE(m_Playfield->m_QuadTreeNeedsRegenerate);
    EXPECT_GT(m_Playfield->quadTrees[0]->generation, generation);

    m_Playfield->removeTile(t);
    m_Playfield->removeTile(far);
    // Nothing is expected of the dump beyond returning normally after both tiles are removed.
    m_Playfield->dumpQuadTree();
}

} // namespace
} // namespace engine
