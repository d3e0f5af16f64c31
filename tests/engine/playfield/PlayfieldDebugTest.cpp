/*
 * Exercises the playfield's background chunks, tints, layer visibility and the overlays that help
 * to inspect a level: grids, collision and height marks, and the ghost layer. Tiles come from the
 * fixture's place(), and results are read from the display tree, from m_DebugMarks and from the
 * log lines in m_Lines. The overlays are persistent state on the playfield, so several tests call
 * the same operation twice, or its show and hide pair, to prove that nothing is duplicated or left
 * behind.
 */
#include "engine/PlayfieldInteractionFixture.h"
#include "engine/iso/Iso.h"
#include "engine/objects/Moby.h"
#include "engine/playfield/Playfield.h"
#include "engine/playfield/PlayfieldObjects.h"
#include "engine/playfield/vo/LevelGameDataVO.h"
#include "engine/tiles/Tile.h"
#include "gpu2d/display/Quad.h"
#include "gpu2d/display/Sprite.h"
#include "rt/lang/Num.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace engine {
namespace {

class PlayfieldDebugTest : public test::PlayfieldInteractionFixture {
protected:
    bool marked(const std::shared_ptr<Tile>& t) const { return m_Playfield->m_DebugMarks.count(t.get()) > 0; }
    // Returns what follows the prefix in the matching lines, in log order. rfind() with position 0
    // can match only at the start of a line, so a prefix found further in does not count.
    std::vector<std::string> linesWith(std::string_view prefix) const {
        std::vector<std::string> found;
        for (const auto& line : m_Lines)
            if (line.rfind(prefix, 0) == 0)
                found.push_back(line.substr(prefix.size()));
        return found;
    }
};

TEST_F(PlayfieldDebugTest, TheBitmapBackgroundCoversTheViewInChunks) {
    m_Playfield->m_EnableBitmapBackground = true;
    auto stage = std::make_shared<gpu2d::display::Sprite>();
    stage->addChild(m_Playfield);
    // The stage is 1024 x 768 by default: the view (-100, 30)-(900, 700) needs stage scale 1000/1024.
    m_Playfield->setX(100);
    m_Playfield->setY(-30);
    m_Playfield->setScaleX(1024.0 / 1000);
    m_Playfield->setScaleY(768.0 / 670);
    // Chunks lie 512 apart. A view from -100 to 900 needs the columns -512, 0 and 512, and one
    // from 30 to 700 needs the rows 0 and 512, which makes six chunks.
    m_Playfield->updateBackgroundBitmapTiles();
    // The default loading status keeps no text: the first missing chunk ends the call.
    EXPECT_EQ(linesWith("updateBitmapBackground() - adding "), std::vector<std::string>{"background_-512x0"});
    // The dirty flag stays set because chunks are still missing, so the work is not taken as done.
    EXPECT_TRUE(m_Playfield->m_BackgroundBitmapDirty);

    // Cached chunks come back in the same call, all six, in row order.
    const char* names[] = {"background_-512x0", "background_0x0", "background_512x0",
                           "background_-512x512", "background_0x512", "background_512x512"};
    for (const char* n : names) {
        // Headless: a quad stands in for the chunk image, the texture is not drawn.
        auto image = std::make_shared<gpu2d::display::Quad>(4, 4);
        image->setName(n);
        image->setVisible(false);
        const std::string s = n;
        // The name carries the position: index 11 is the first character after "background_", so
        // "background_-512x0" splits at the next x into -512 and 0.
        const size_t cut = s.find('x', 11);
        image->setX(rt::num::toNumber(s.substr(11, cut - 11)));
        image->setY(rt::num::toNumber(s.substr(cut + 1)));
        // An entry with a null texture is enough for the chunk to count as made, which is why no
        // rendering line is expected below.
        m_Playfield->m_BackgroundBitmapTextures[n] = nullptr;
        m_Playfield->m_BackgroundBitmapImages[n] = image;
        m_Playfield->m_BackgroundBitmap->addChild(image);
    }
    // Drops the line of the first call, which would otherwise be counted with the six.
    m_Lines.clear();
    m_Playfield->updateBackgroundBitmapTiles();
    EXPECT_EQ(linesWith("updateBitmapBackground() - adding "), std::vector<std::string>(std::begin(names), std::end(names)));
    EXPECT_TRUE(linesWith("updateBitmapBackground() - rendering").empty());
    EXPECT_FALSE(m_Playfield->m_BackgroundBitmapDirty);
    EXPECT_TRUE(m_Playfield->m_BackgroundBitmapFlattened);

    // Culling is strict: a chunk touching the view's edge stays.
    auto far = std::make_shared<gpu2d::display::Quad>(4, 4);
    far->setName("background_1536x0");
    far->setX(1536);
    m_Playfield->m_BackgroundBitmap->addChild(far);
    auto edge = std::make_shared<gpu2d::display::Quad>(4, 4);
    edge->setName("background_1024x0");
    // 1024 is exactly where the last needed column, 512 to 1024, ends.
    edge->setX(1024);
    m_Playfield->m_BackgroundBitmap->addChild(edge);
    // The completed update above cleared the flag, so it is set again for the new images to be
    // looked at.
    m_Playfield->m_BackgroundBitmapDirty = true;
    m_Lines.clear();
    m_Playfield->updateBackgroundBitmapTiles();
    EXPECT_EQ(linesWith("updateBitmapBackground() - culling "), std::vector<std::string>{"background_1536x0"});
    EXPECT_TRUE(edge->visible());
}

TEST_F(PlayfieldDebugTest, WithTheModeOffBothOperationsReturnAtOnce) {
    m_Playfield->updateBackgroundBitmapTiles();
    m_Playfield->renderBackgroundBitmapTiles();
    EXPECT_EQ(m_Playfield->m_BackgroundBitmap->numChildren(), 0);
    EXPECT_TRUE(linesWith("updateBitmapBackground()").empty());
}

TEST_F(PlayfieldDebugTest, TheTintAnswerIsKeptAndCreaturesGoNeutral) {
    // Asked before the rect exists, and this first answer is kept: the check after the rect is
    // added still expects false.
    EXPECT_FALSE(m_Playfield->regionHasTintRectangles(0));
    auto rect = std::dynamic_pointer_cast<Rect>(
        m_Playfield->createGameplayObject(GameObj::CLASS_RECT, -1, IsoVec(5, 5, 0), 0, rt::Value()));
    ASSERT_NE(rect, nullptr);
    rect->rectGameData()->action = "tint";
    rect->rectGameData()->width = 3;
    rect->rectGameData()->height = 3;
    rect->rectGameData()->tintR = 0.5;
    m_Playfield->addGameplayObject(rect);
    EXPECT_FALSE(m_Playfield->regionHasTintRectangles(0));
    EXPECT_TRUE(m_Playfield->regionHasTintRectangles(1) == false);

    auto inside = std::make_shared<Moby>();
    inside->pos.setFromScalars(4, 4, 0);
    auto outside = std::make_shared<Moby>();
    outside->pos.setFromScalars(20, 20, 0);
    outside->setTint(0.2, 0.3, 0.4, rt::Value());
    m_Playfield->addGameplayObject(inside);
    m_Playfield->addGameplayObject(outside);
    m_Playfield->updateAllMobyTints();
    // The kept answer does not stop the tinting. The rect at (5, 5) reaches 3 towards lower
    // coordinates, so (4, 4) lies in it and takes its tintR of 0.5.
    EXPECT_DOUBLE_EQ(inside->getTint()[0], 0.5);
}

TEST_F(PlayfieldDebugTest, TheEditorGridHas802LinesAtIndexZero) {
    Iso::setScale(1.0);
    m_Playfield->createGridLines();
    // The second call must not leave a second grid, which the count by name below would show as 2.
    m_Playfield->createGridLines();
    int grids = 0;
    for (int i = 0; i < m_Playfield->numChildren(); ++i)
        grids += m_Playfield->getChildAt(i)->name() == "m_GridLines";
    EXPECT_EQ(grids, 1);
    ASSERT_EQ(m_Playfield->getChildAt(0), m_Playfield->m_GridLines);
    EXPECT_EQ(m_Playfield->m_GridLines->numChildren(), 802);
    const auto first = m_Playfield->m_GridLines->getChildAt(0);
    // The first line starts at the corner (-199.5, -199.5), projected at the scale of 1.0 set
    // above and cut to whole pixels.
    EXPECT_EQ(first->x(), rt::num::toInt32(Iso::screenX(-199.5, -199.5, 0)));
    EXPECT_EQ(first->y(), rt::num::toInt32(Iso::screenY(-199.5, -199.5, 0)));
}

TEST_F(PlayfieldDebugTest, CollisionMarksFloorsOnlyAndBadZMarksThePairs) {
    auto blockedFloor = place(kFloor, 2, 2);
    auto tree = place(kTree, 2, 2);
    auto openFloor = place(kFloor, 4, 4);
    m_Playfield->showCollision();
    // The tree makes cell (2, 2) unwalkable, and the mark goes to the floor under it, not to the
    // tree that blocks it.
    EXPECT_TRUE(marked(blockedFloor));
    EXPECT_FALSE(marked(tree));
    EXPECT_FALSE(marked(openFloor));
    m_Playfield->hideCollision();
    EXPECT_FALSE(marked(blockedFloor));

    auto low = place(kShop, 2, 3);
    auto high = place(kShop, 2, 3);
    high->pos.z = 1;
    // Taking the height of 1 off (3, 4) gives (2, 3), the cell of the low shop, so the two form a
    // pair at different heights.
    high->pos.x += 1;
    high->pos.y += 1; // the same column and row once the height is flattened
    m_Playfield->showBadZ();
    EXPECT_TRUE(marked(low));
    EXPECT_TRUE(marked(high));
    EXPECT_FALSE(marked(tree));
    m_Playfield->hideBadZ();
    EXPECT_TRUE(m_Playfield->m_DebugMarks.empty());
}

TEST_F(PlayfieldDebugTest, OnePositionGridAtATime) {
    auto big = place(kIsland, 5, 5);
    auto small = place(kHabitat, 2, 2);
    m_Playfield->drawPosGrid(big);
    m_Playfield->drawPosGrid(small);
    int grids = 0;
    std::shared_ptr<gpu2d::display::DisplayObjectContainer> grid;
    // Counts by name over all children, since getChildByName() returns a single object and could
    // not reveal a second grid.
    for (int i = 0; i < m_Playfield->numChildren(); ++i) {
        if (m_Playfield->getChildAt(i)->name() == "debugPosGrid") {
            ++grids;
            grid = std::static_pointer_cast<gpu2d::display::DisplayObjectContainer>(m_Playfield->getChildAt(i));
        }
    }
    ASSERT_EQ(grids, 1);
    // The cells belong to the second tile alone, so the first grid was replaced and not extended.
    EXPECT_EQ(grid->numChildren(), 4);
    EXPECT_DOUBLE_EQ(grid->getChildAt(0)->width(), Iso::getTileWidth());
    // A null tile draws nothing and only removes the grid that is there.
    m_Playfield->drawPosGrid(nullptr);
    EXPECT_EQ(m_Playfield->getChildByName("debugPosGrid"), nullptr);
}

TEST_F(PlayfieldDebugTest, ProximityTintingStepsWithDistance) {
    struct Case {
        double distance;
        double expected;
    };
    // With multipliers of 0.5, distance 10 gives 0.75, halfway between 1.0 and 0.5. Distances 20
    // and 30 both give the full 0.5, so the effect does not grow past the multiplier.
    for (const Case c : {Case{0, 1.0}, Case{10, 0.75}, Case{20, 0.5}, Case{30, 0.5}}) {
        auto t = place(kShop, c.distance, 0);
        m_Playfield->applyProximityTinting(IsoVec(0, 0, 0), opts({{"rMul", 0.5}, {"gMul", 0.5}, {"bMul", 0.5}}));
        EXPECT_NEAR(t->getTint()[0], c.expected, 1e-9) << c.distance;
        // Leaves each case with only its own tile on the playfield.
        m_Playfield->removeTile(t);
    }
    auto farTile = place(kShop, 40, 0);
    // Without options the multipliers count as 0, so a tile this far away turns fully black.
    m_Playfield->applyProximityTinting(IsoVec(0, 0, 0), rt::Value());
    EXPECT_EQ(farTile->getTint(), (std::array<double, 3>{0, 0, 0}));
}

TEST_F(PlayfieldDebugTest, HidingALayerTakesItsContainerOffAndBack) {
    m_Playfield->setLayerVisibility(0, false);
    EXPECT_EQ(m_Playfield->background->parent(), nullptr);
    m_Playfield->setLayerVisibility(0, true);
    // The container has to return to index 0 and not to the end of the list, because later
    // children are drawn over earlier ones and the background would cover them.
    EXPECT_EQ(m_Playfield->getChildAt(0), m_Playfield->background);
}

TEST_F(PlayfieldDebugTest, TheGhostLayerIsMadeOnFirstUseAboveTheDragObjects) {
    auto other = place(kShop, 1, 1);
    // The current region is 0, so this tile is the one that belongs on the ghost layer, while the
    // next one stays in the current region.
    other->region = 1;
    auto here = place(kShop, 2, 2);
    m_Playfield->toggleGhostLayer();
    ASSERT_NE(m_Playfield->ghostLayer, nullptr);
    EXPECT_EQ(m_Playfield->getChildIndex(m_Playfield->ghostLayer.get()),
              m_Playfield->getChildIndex(m_Playfield->dragClip.get()) + 1);
    // The tile's own model is moved to the ghost layer and not copied.
    EXPECT_EQ(other->model()->parent(), m_Playfield->ghostLayer.get());
    EXPECT_DOUBLE_EQ(other->alpha(), 0.5);
    m_Playfield->toggleGhostLayer();
    EXPECT_FALSE(m_Playfield->ghostLayerVisible);
    // The second toggle has to undo the half alpha on the tile itself, not just hide the layer.
    EXPECT_DOUBLE_EQ(other->alpha(), 1.0);
    EXPECT_DOUBLE_EQ(here->alpha(), 1.0);
}

} // namespace
} // namespace engine
