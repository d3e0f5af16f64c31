/*
 * Checks what the playfield's foreground holds after a culling pass, along with the render
 * buckets, the stacking of the layer containers, overlays, HUD items and view bounds. Helpers
 * place and add the tiles, models are taken off by hand where a tile has to count as out of view,
 * and updateDisplayList or igRender then brings them back. Results are read from the display tree
 * and mapped back to game objects. A pass records nothing without a quad tree, so generateQuadTree
 * comes first wherever culling matters.
 */
#include "engine/PlayfieldFixture.h"
#include "engine/creatures/Monster.h"
#include "engine/creatures/MonsterTag.h"
#include "engine/iso/Iso.h"
#include "engine/objects/Moby.h"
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

// Foreground decorations with a 20 x 20 model, on a 1024 x 768 stage at scale 1.
class PlayfieldDisplayListTest : public test::PlayfieldFixture {
protected:
    void SetUp() override {
        setUpPlayfield({tileTag(11, 11, 0), tileTag(12, 11, 0)});
        // The quad tree and the iso scale are static state, so each test sets them again rather
        // than inherit what another test left.
        QuadTree::reset();
        Iso::setScale(1);
        // The view is found through the playfield's parent, as on the stage.
        m_Root = std::make_shared<gpu2d::display::Sprite>();
        m_Root->addChild(m_Playfield);
    }

    std::shared_ptr<Tile> tile(double col, double row, int32_t sortIndex, int32_t region = 0) {
        auto t = std::make_shared<Tile>();
        t->setRot(0); // placed as level tiles are (a fresh tile faces 1)
        t->setTag(TileTag::getTagByID(11));
        t->setLuid(++m_Luid);
        t->region = region;
        // The art is the tile's main model, which gives the tile its screen size.
        auto art = std::make_shared<gpu2d::display::Sprite>();
        art->addChild(std::make_shared<gpu2d::display::Quad>(20, 20));
        t->setMainModel(art);
        // The position must be set before addTile, which files the tile in a render bucket chosen
        // from its cell.
        t->renderAt(col, row, 0, -1.0);
        m_Playfield->addTile(t, Playfield::LAYER_FOREGROUND);
        // Written last, so that the test's index stands whatever placing and adding the tile
        // stored there.
        t->sortIndex = sortIndex;
        return t;
    }

    // The sort indices of the tiles on the foreground, bottom first.
    std::vector<int32_t> order() const {
        std::vector<int32_t> out;
        const auto& fg = *m_Playfield->foreground;
        for (int32_t i = 0; i < fg.numChildren(); ++i) {
            // Models are looked up by raw pointer; children without a game object, and objects
            // that are not tiles, are passed over.
            auto found = GameObj::modelToGameObj().find(fg.getChildAt(i).get());
            if (found != GameObj::modelToGameObj().end() && dynamic_cast<Tile*>(found->second))
                out.push_back(found->second->sortIndex);
        }
        return out;
    }

    // Takes only the model off the foreground. The tile stays filed in the playfield, so the next
    // pass can bring it back.
    void cull(const std::shared_ptr<Tile>& t) { m_Playfield->foreground->removeChild(t->model().get()); }

    std::shared_ptr<Moby> moby(double col, double row, int32_t region = 0) {
        auto m = std::make_shared<Moby>();
        m->setModel(std::make_shared<gpu2d::display::Sprite>());
        m->pos.setFromScalars(col, row, 0);
        m_Playfield->addGameplayObject(m, region);
        return m;
    }

    int32_t m_Luid = 0;
    std::shared_ptr<gpu2d::display::Sprite> m_Root;
};

TEST_F(PlayfieldDisplayListTest, WithoutATreeNothingIsRecorded) {
    tile(5, 1, 1);
    m_Playfield->updateDisplayList();
    EXPECT_EQ(m_Playfield->m_DisplayListUpdates, 0);
    // 99999 is the value before any pass; the first pass that runs replaces it with the view's x,
    // 0 in the next test.
    EXPECT_EQ(m_Playfield->displayListLastX, 99999);
}

TEST_F(PlayfieldDisplayListTest, EnteringTilesMergeInSortOrderAndStayingTilesKeepTheirPlace) {
    auto a = tile(5, 1, 10);
    auto b = tile(6, 1, 30);
    auto c = tile(7, 1, 50);
    auto d = tile(5, 2, 40);
    auto e = tile(6, 2, 20);
    auto f = tile(7, 2, 60);
    auto g = tile(8, 2, 30);
    m_Playfield->generateQuadTree();
    // The four re-enter with 40, 20, 60 and 30, deliberately out of order, so they have to be
    // sorted before they are merged into 10, 30, 50.
    for (const auto& t : {d, e, f, g})
        cull(t);
    ASSERT_EQ(order(), (std::vector<int32_t>{10, 30, 50}));
    // Several at once, ascending, each at its place; an equal index goes after.
    m_Playfield->updateDisplayList();
    EXPECT_EQ(order(), (std::vector<int32_t>{10, 20, 30, 30, 40, 50, 60}));
    // Both b and g have index 30: b was already there and keeps child index 2, g comes in behind
    // it at 3.
    EXPECT_EQ(m_Playfield->foreground->getChildIndex(g->model().get()), 3);
    EXPECT_EQ(m_Playfield->displayListLastX, 0);
    EXPECT_TRUE(m_Playfield->quadTreeNodeIds.getIndex(static_cast<int32_t>(a->parentQuadTreeNode->index())));

    // A tile that stays in view is not moved, even when its depth changed.
    b->sortIndex = 100;
    m_Playfield->updateDisplayList();
    EXPECT_EQ(order(), (std::vector<int32_t>{10, 20, 100, 30, 40, 50, 60}));

    // Panned far away everything leaves; panned back everything returns in order.
    m_Playfield->setX(-100000);
    m_Playfield->update();
    EXPECT_TRUE(order().empty());
    EXPECT_EQ(a->model()->parent(), nullptr);
    m_Playfield->setX(0);
    m_Playfield->update();
    // All seven enter anew this time, so b's index of 100 finally counts and puts it last.
    EXPECT_EQ(order(), (std::vector<int32_t>{10, 20, 30, 40, 50, 60, 100}));
}

TEST_F(PlayfieldDisplayListTest, ObjectsNearTheViewPlayAndFarOnesStopButKeepTheirModels) {
    m_Playfield->generateQuadTree();
    auto near = moby(6, 1);
    auto far = moby(500, 1);
    auto monster = std::make_shared<Monster>(std::make_shared<MonsterTag>(), 1, rt::Value::null());
    monster->setModel(std::make_shared<gpu2d::display::Sprite>());
    monster->pos.setFromScalars(6, 2, 0);
    m_Playfield->addGameplayObject(monster, 0);
    // Taken off by hand, so that its return to the foreground can only come from a later pass.
    m_Playfield->foreground->removeChild(monster->model().get());

    m_Services->mode = 3;
    m_Playfield->updateDisplayList();
    EXPECT_EQ(near->isPlaying, GameObj::PLAYING);
    EXPECT_EQ(far->isPlaying, GameObj::STOPPED); // from -1
    EXPECT_EQ(far->model()->parent(), m_Playfield->foreground.get());
    EXPECT_EQ(monster->model()->parent(), nullptr);
    // In mode 3 the pass leaves the monster alone: no model goes back and isPlaying keeps its
    // initial -1, though it stands as near as the moby. Mode 15 brings both.
    EXPECT_EQ(monster->isPlaying, -1);

    m_Services->mode = 15;
    m_Playfield->updateDisplayList();
    EXPECT_EQ(monster->model()->parent(), m_Playfield->foreground.get());
    EXPECT_EQ(monster->isPlaying, GameObj::PLAYING);

    // Another region counts as off screen, whatever the position.
    near->region = 4;
    m_Playfield->updateDisplayList();
    EXPECT_EQ(near->isPlaying, GameObj::STOPPED);
    EXPECT_EQ(near->model()->parent(), m_Playfield->foreground.get());
}

TEST_F(PlayfieldDisplayListTest, BucketKeysGroupThreeCellsAndBucketsTrackTheirTiles) {
    // The keys fit a third of each coordinate rounded to the nearest integer, column first: 4
    // gives 1.33 and so 1, 5 gives 1.67 and so 2, -2 gives -0.67 and so -1. Cells -1, 0 and 1
    // share key 0.
    const struct {
        double col, row;
        const char* key;
    } cases[] = {{-1, -2, "0_-1"}, {4, 5, "1_2"}, {5, 4, "2_1"}, {-1.4, 0, "0_0"}, {-2, -5, "-1_-2"}};
    for (const auto& c : cases)
        EXPECT_EQ(Playfield::getRenderBucketHashStr(IsoVec(c.col, c.row, 0)), c.key) << c.col << "," << c.row;

    auto a = tile(4, 5, 1);
    auto b = tile(3, 6, 2);
    // Same cell as a but in region 2, so it gets a bucket of its own instead of joining a and b.
    auto c = tile(4, 5, 3, 2);
    ASSERT_EQ(m_Playfield->renderBuckets[0].size(), 1u);
    // A reference into renderBuckets[0]; initRenderBuckets empties that list, so the bucket must
    // not be read after that call.
    const auto& bucket = *m_Playfield->renderBuckets[0][0];
    EXPECT_EQ(bucket.hashStr, "1_2");
    EXPECT_EQ(bucket.tiles, (std::vector<std::shared_ptr<Tile>>{a, b}));
    EXPECT_EQ(c->renderBucketID, 1); // ids are unique over the regions
    EXPECT_EQ(bucket.maxX, a->x + a->width());

    m_Playfield->removeTile(b, true);
    EXPECT_EQ(bucket.tiles, (std::vector<std::shared_ptr<Tile>>{a}));
    m_Playfield->initRenderBuckets();
    EXPECT_TRUE(m_Playfield->renderBuckets[0].empty());
    EXPECT_EQ(m_Playfield->maxRenderBucketID, 0);
}

TEST_F(PlayfieldDisplayListTest, ReRenderRestacksTheContainersAndCanLeaveTheCullAlone) {
    auto a = tile(5, 1, 1);
    auto other = tile(5, 2, 2, 3);
    m_Playfield->generateQuadTree();
    m_Playfield->setChildIndex(m_Playfield->overlayLayer.get(), 0);
    m_Playfield->removeChild(m_Playfield->lootLayer.get());
    cull(a);

    // Restores the order of the six containers and puts the loot layer back, but with the option
    // false a stays culled.
    m_Playfield->igRender(options({{"updateDisplayList", false}}));
    const char* names[] = {"background", "foreground", "dragClip", "lootLayer", "hudLayer", "overlayLayer"};
    for (int32_t i = 0; i < 6; ++i)
        EXPECT_EQ(m_Playfield->getChildAt(i)->name(), names[i]);
    EXPECT_EQ(a->model()->parent(), nullptr);
    EXPECT_EQ(other->model()->parent(), nullptr); // another region is taken off

    m_Playfield->igRender(rt::Value());
    EXPECT_EQ(a->model()->parent(), m_Playfield->foreground.get());

    // A hidden layer's container is left out of the stack altogether, so the loot layer moves up
    // from index 3 to 2.
    m_Playfield->layerVisibility[Playfield::LAYER_DRAG] = false;
    m_Playfield->igRender(rt::Value());
    EXPECT_EQ(m_Playfield->dragClip->parent(), nullptr);
    EXPECT_EQ(m_Playfield->getChildAt(2)->name(), "lootLayer");
}

TEST_F(PlayfieldDisplayListTest, OverlaysHudAndLayerMoves) {
    auto overlay = std::make_shared<gpu2d::display::Sprite>();
    m_Playfield->addOverlay(overlay, 3, 4);
    // Adding the same overlay again moves it instead of filing it twice; removing it twice does no
    // harm either.
    m_Playfield->addOverlay(overlay, 7, 8);
    EXPECT_EQ(m_Playfield->overlays.size(), 1u);
    EXPECT_EQ(overlay->x(), 7);
    EXPECT_EQ(overlay->y(), 8);
    m_Playfield->removeOverlay(overlay);
    m_Playfield->removeOverlay(overlay);
    EXPECT_TRUE(m_Playfield->overlays.empty());
    EXPECT_EQ(overlay->parent(), nullptr);

    auto hud = std::make_shared<gpu2d::display::Sprite>();
    m_Playfield->addHud(hud);
    m_Playfield->addHud(hud);
    EXPECT_EQ(m_Playfield->hudLayer->numChildren(), 1);
    m_Playfield->removeHud(hud, false);
    EXPECT_EQ(hud->parent(), nullptr);

    auto t = tile(5, 1, 1);
    // Three things have to change together: the tile's layer field, its model's parent and the
    // per-layer tile lists.
    m_Playfield->moveTileLayer(t, Playfield::LAYER_BACKGROUND);
    EXPECT_EQ(t->layer, Playfield::LAYER_BACKGROUND);
    EXPECT_EQ(t->model()->parent(), m_Playfield->background.get());
    EXPECT_TRUE(m_Playfield->layerTiles[Playfield::LAYER_FOREGROUND]->empty());

    m_Playfield->setDisplayListDirty();
    EXPECT_TRUE(m_Playfield->m_ForegroundDirty);
}

TEST_F(PlayfieldDisplayListTest, ViewBoundsStartAtTheFirstTileAndWiden) {
    // Negative cells show that the bounds start from the first tile and not from 0. The tiles have
    // col + row of -10, -11 and -2, and col - row of 0, 7 and 0: the second takes the right and
    // the top, the third the bottom, and its tie on the left changes nothing.
    auto a = tile(-5, -5, 1);
    m_Playfield->updateTilePosition(a);
    EXPECT_EQ(m_Playfield->viewBoundIsoLeft.x, -5);
    auto right = tile(-2, -9, 2);
    m_Playfield->updateTilePosition(right);
    auto bottom = tile(-1, -1, 3);
    m_Playfield->updateTilePosition(bottom);
    EXPECT_EQ(m_Playfield->viewBoundIsoRight.x, -2);
    EXPECT_EQ(m_Playfield->viewBoundIsoBot.x, -1);
    EXPECT_EQ(m_Playfield->viewBoundIsoTop.y, -9);
    EXPECT_EQ(m_Playfield->viewBoundIsoLeft.x, -5);
    EXPECT_LT(m_Playfield->viewBoundScreenBot, 0);
}

} // namespace
} // namespace engine
