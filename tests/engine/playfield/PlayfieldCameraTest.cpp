/*
 * Exercises how a playfield zooms, pans and follows an object, how it limits its view, and what
 * happens to the view and the tiles when regions change. The tests act on the fixture's
 * m_Playfield and read the outcome from its fields, from the calls recorded in m_Services and from
 * the log lines in m_Lines. Tweens do not run by themselves here, so a test that needs the end of
 * an ease or a pan advances zoomTween() or panTween() by hand. The Iso scale is shared static
 * state that follows the zoom factor, so its value must be settled before points are projected.
 */
#include "engine/PlayfieldFixture.h"
#include "engine/iso/Iso.h"
#include "engine/objects/Moby.h"
#include "engine/playfield/Playfield.h"
#include "engine/playfield/PlayfieldObjects.h"
#include "engine/playfield/vo/LevelGameDataVO.h"
#include "engine/tiles/Tile.h"
#include "engine/tiles/TileTag.h"
#include "gpu2d/animation/Tween.h"
#include "gpu2d/display/Sprite.h"
#include "gpu2d/events/Event.h"
#include "rt/lang/Object.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace engine {
namespace {

// Floor 1, tree 1040 (solid), island 20 (4 x 4 floor).
class PlayfieldCameraTest : public test::PlayfieldFixture {
protected:
    void SetUp() override {
        // tile() looks tags up by id, and the tests below pass it only 1, 20 and 1040, so a test
        // that needs another id has to add its tag here.
        setUpPlayfield({tileTag(1, 0, 4), tileTag(1040, 3, 1),
                        tileTag(20, 0, 4, 4)});
    }

    // Builds a tile but does not add it to the playfield; the caller hands it to addTile() or, for
    // a stray, straight to setTileRegion(). The counter is raised before use, so the first tile of
    // a test gets luid 1 and no two tiles share one.
    std::shared_ptr<Tile> tile(int32_t id, double x, double y, int32_t region = 0) {
        auto t = std::make_shared<Tile>();
        t->setTag(TileTag::getTagByID(id));
        t->pos.setFromScalars(x, y, 0);
        t->region = region;
        t->setLuid(++m_Luid);
        return t;
    }

    // Compares whole strings, so a call recorded with arguments has to be given with them, as in
    // "visitRegion -1 2".
    int32_t count(std::string_view call) const {
        return static_cast<int32_t>(std::count(m_Services->calls.begin(), m_Services->calls.end(), call));
    }

    int32_t m_Luid = 0;
};

TEST_F(PlayfieldCameraTest, ZoomIsClampedAndTheSameZoomSendsNothing) {
    m_Playfield->setZoomFactor(0.95);
    m_Playfield->zoomIn();
    EXPECT_EQ(m_Playfield->zoomFactor(), 1.0);
    EXPECT_EQ(Iso::getScale(), 1.0);
    // One event for the jump to 0.95 and one for the step up from there, which is cut off at 1.0.
    EXPECT_EQ(count("EVENT_ZOOM_IN"), 2);
    // Forget the two events above, so that the empty check covers only the two calls made at the
    // upper limit.
    m_Services->calls.clear();
    m_Playfield->setZoomFactor(1.0);
    m_Playfield->zoomIn();
    EXPECT_TRUE(m_Services->calls.empty());
    m_Playfield->zoomOut();
    EXPECT_DOUBLE_EQ(m_Playfield->zoomFactor(), 0.9);
    EXPECT_EQ(count("EVENT_ZOOM_OUT"), 1);
    m_Playfield->setZoomFactor(0.01);
    EXPECT_EQ(m_Playfield->zoomFactor(), 0.2);

    // Only the step zooms ask zoomable.
    m_Playfield->disableZoom();
    m_Playfield->zoomIn();
    EXPECT_EQ(m_Playfield->zoomFactor(), 0.2);
    // 0.2 * 2 = 0.4 although zooming is disabled; the null anchor is accepted.
    m_Playfield->multiplyZoom(2, nullptr);
    EXPECT_DOUBLE_EQ(m_Playfield->zoomFactor(), 0.4);
    // From 0.4 a negative direction has the stop 0.6 to go to, so an ease starts even with zooming
    // disabled.
    m_Playfield->cycleZoom(-1);
    EXPECT_TRUE(m_Playfield->m_AutoZooming);
}

TEST_F(PlayfieldCameraTest, TheWorldPointUnderTheAnchorStaysThere) {
    // A view offset other than zero makes the test fail if the anchor arithmetic leaves the offset
    // out.
    m_Playfield->setViewOfs(37, -21);
    const rt::Point anchor(300, 200);
    // The world point has to be taken before the zoom; projecting the same point afterwards must
    // give (300, 200) again.
    const std::shared_ptr<IsoVec> before = m_Playfield->screenToIso(300, 200, false);
    m_Playfield->multiplyZoom(1.5, &anchor);
    const rt::Point after = m_Playfield->getScreenCoordsFromIso(*before);
    EXPECT_NEAR(after.x, 300, 1e-9);
    EXPECT_NEAR(after.y, 200, 1e-9);
}

TEST_F(PlayfieldCameraTest, CycleZoomEasesToTheNeighbouringStop) {
    struct Case {
        double from;
        int32_t dir;
        bool moves;
        double to;
    };
    // A positive direction zooms out and a negative one zooms in, and only the sign counts: 3 from
    // 0.6 goes one stop to 0.4, and -7 from 0.4 goes one stop to 0.6. 0.5 is not a stop itself and
    // behaves like 0.6, with 0.4 and 1.0 as its neighbours. At 0.2 there is no lower stop, and
    // direction 0 does nothing. The last field is not read when moves is false.
    const Case cases[] = {{0.2, 1, false, 0}, {1.0, 0, false, 0}, {0.5, 1, true, 0.4},
                          {0.5, -1, true, 1.0}, {0.6, 3, true, 0.4}, {0.4, -7, true, 0.6}};
    for (const Case& c : cases) {
        m_Playfield->setZoomFactor(c.from);
        m_Playfield->cycleZoom(c.dir);
        EXPECT_EQ(m_Playfield->m_AutoZooming, c.moves) << c.from << " " << c.dir;
        if (!c.moves)
            continue;
        EXPECT_EQ(m_Playfield->zoomTween()->getEndValue("zoomFactor"), c.to);
        EXPECT_EQ(m_Playfield->zoomTween()->totalTime(), 0.4);
        // The whole 0.4 is advanced in one go, which ends the ease and clears m_AutoZooming, so
        // the next case starts with no zoom under way.
        m_Playfield->zoomTween()->advanceTime(0.4);
        EXPECT_DOUBLE_EQ(m_Playfield->zoomFactor(), c.to);
        EXPECT_FALSE(m_Playfield->m_AutoZooming);
    }
}

TEST_F(PlayfieldCameraTest, HitchKeepsTheFirstObjectAndDropsPans) {
    auto first = std::make_shared<Moby>();
    first->name = "first";
    auto second = std::make_shared<Moby>();
    m_Playfield->hitchCamera(first);
    m_Playfield->hitchCamera(second);
    EXPECT_EQ(m_Playfield->cameraHitchObject, first);
    // The line of the first hitch is still the last one, so the refused second hitch logged
    // nothing.
    EXPECT_EQ(m_Lines.back(), "Playfield: hitched to first");
    m_Playfield->autoPan(100, 100, 0, "linear");
    EXPECT_FALSE(m_Playfield->m_AutoPanning);

    // The view moves against the object each gameplay frame.
    m_Playfield->addGameplayObject(first);
    // The frame starts from where the model stands (10); the walker then moves it to 14.
    first->model()->setX(10);
    first->x = 14;
    m_Playfield->updateGameplay();
    // The object went from 10 to 14, so the view shifts by 10 - 14 = -4 and the object keeps its
    // place on the screen.
    EXPECT_EQ(m_Playfield->x(), -4);

    m_Playfield->unhitchCamera();
    EXPECT_FALSE(m_Playfield->cameraHitchObject);
    m_Playfield->autoPan(100, 50, 0, "linear");
    // Even with a duration of 0 the pan does not land inside autoPan(): the flag stays set until
    // the tween is advanced, and one frame of 1/60 is enough to finish it.
    EXPECT_TRUE(m_Playfield->m_AutoPanning);
    m_Playfield->panTween()->advanceTime(1.0 / 60);
    EXPECT_EQ(m_Playfield->x(), 100);
    EXPECT_EQ(m_Playfield->y(), 50);
    EXPECT_FALSE(m_Playfield->m_AutoPanning);
}

TEST_F(PlayfieldCameraTest, ViewOffsetsAndClamps) {
    m_Playfield->adjustViewOfs(0, 0);
    EXPECT_EQ(m_Playfield->x(), 0);
    m_Playfield->adjustViewOfs(5, 0);
    EXPECT_EQ(m_Playfield->x(), 5);
    EXPECT_EQ(m_Playfield->getViewOfs().x, 5);
    // x is too high and y too low, so one call covers both limits; z is passed through unchanged.
    // A position stops at 4.999, just short of 5, while clampCol() allows 5 itself.
    IsoVec p(6, -1, 3);
    Playfield::clampPos(p);
    EXPECT_EQ(p.x, 4.999);
    EXPECT_EQ(p.y, 0);
    EXPECT_EQ(p.z, 3);
    EXPECT_EQ(Playfield::clampCol(6), 5);
    EXPECT_EQ(Playfield::clampRow(-2), 0);
}

TEST_F(PlayfieldCameraTest, ScrollScreenKeepsTheFocusInItsBand) {
    Iso::setScale(0.6);
    const IsoVec focuses[] = {IsoVec(0, 0, 0), IsoVec(30, -4, 0), IsoVec(-20, -20, 0), IsoVec(12, 40, 0)};
    for (const IsoVec& focus : focuses) {
        m_Services->planetPos->copy(focus);
        m_Playfield->scrollScreen();
        const rt::Point p = m_Playfield->getScreenCoordsFromIso(focus);
        // The band is measured from the screen centre (512, 384): x from 387 to 637 and y from 279
        // to 534, the top being 45 lower than an even band would have it. The extra 1 on each side
        // is slack.
        EXPECT_GE(p.x, 512 - 125 - 1);
        EXPECT_LE(p.x, 512 + 125 + 1);
        EXPECT_GE(p.y, 384 - 150 + 45 - 1);
        EXPECT_LE(p.y, 384 + 150 + 1);
    }
    // Inside the band nothing moves.
    const double x = m_Playfield->x();
    // planetPos still holds the last focus, which the loop has already brought into the band.
    m_Playfield->scrollScreen();
    EXPECT_EQ(m_Playfield->x(), x);
}

TEST_F(PlayfieldCameraTest, BoundsComeFromABoundingBoxOrFromTheTilesOrAreNone) {
    // With neither tiles nor a rect there is nothing to derive bounds from, and no rect may be
    // created as a side effect.
    m_Playfield->setCameraBounds();
    EXPECT_FALSE(m_Playfield->m_CameraBounds);
    EXPECT_TRUE(m_Playfield->getAllRects().empty());

    // Tiles whose high edges all lie below 0 (a corner of the home world).
    m_Playfield->addTile(tile(20, -5, -5), Playfield::LAYER_BACKGROUND);
    m_Playfield->addTile(tile(1040, -9, -3));
    m_Playfield->setCameraBounds();
    ASSERT_TRUE(m_Playfield->m_CameraBounds);
    auto data = m_Playfield->m_CameraBounds->rectGameData();
    EXPECT_EQ(data->action, "bounding box");
    // Both coordinates come out as -1 although no tile is placed above x -5 or y -3. The rect
    // reaches from its position towards lower coordinates.
    EXPECT_EQ(m_Playfield->m_CameraBounds->pos.x, -1);
    EXPECT_EQ(m_Playfield->m_CameraBounds->pos.y, -1);
    EXPECT_EQ(data->width, 10); // -1 down to -10
    EXPECT_EQ(data->height, 9);
    auto generated = m_Playfield->m_CameraBounds;
    // The rect generated above now serves as the region's bounding box, so a second call keeps the
    // same object instead of adding another.
    m_Playfield->setCameraBounds();
    EXPECT_EQ(m_Playfield->m_CameraBounds, generated);
    EXPECT_EQ(m_Playfield->getAllRects().size(), 1u);

    // Inside the bounds a rebound does nothing; far outside it pulls back.
    // (On a stage, as in the game, so that local points have stage positions.)
    auto stage = std::make_shared<gpu2d::display::Sprite>();
    stage->addChild(m_Playfield);
    Iso::setScale(0.6);
    m_Playfield->setViewOfs(0, 0);
    const std::shared_ptr<IsoVec> focus = std::make_shared<IsoVec>(-5, -5, 0);
    // Projected with the view offset at 0 and the scale already at 0.6, so 512 - p.x and 384 - p.y
    // are the offsets that bring the focus to the screen centre. Changing the scale after this
    // would move the focus away.
    const rt::Point p = Iso::getScreenCoords(*focus);
    m_Playfield->setViewOfs(static_cast<int32_t>(512 - p.x), static_cast<int32_t>(384 - p.y));
    const double x = m_Playfield->x(), y = m_Playfield->y();
    m_Playfield->reboundCamera();
    EXPECT_EQ(m_Playfield->x(), x);
    EXPECT_EQ(m_Playfield->y(), y);
    m_Playfield->setViewOfs(-5000, 3000);
    m_Playfield->reboundCamera();
    // The world point now at the screen centre tells whether the rebound brought the view back
    // over the bounds.
    const std::shared_ptr<IsoVec> centre = m_Playfield->getIsoFromScreenCoords(512, 384);
    rt::Value margin = rt::Object::create();
    margin.asObject()->set("margin", 0.01);
    EXPECT_TRUE(m_Playfield->m_CameraBounds->isPointInside(*centre, margin)) << centre->toString();
    // The stage is local to this test while the playfield belongs to the fixture, so the two are
    // separated before the stage goes away.
    stage->removeChild(m_Playfield);
}

TEST_F(PlayfieldCameraTest, ARegionsBoundingBoxIsUsedAsItIs) {
    m_Playfield->addTile(tile(20, 0, 0), Playfield::LAYER_BACKGROUND);
    auto box = std::dynamic_pointer_cast<Rect>(
        m_Playfield->createGameplayObject(GameObj::CLASS_RECT, 0, IsoVec(41, 41, 0), 0, rt::Value()));
    ASSERT_TRUE(box);
    box->rectGameData()->action = "bounding box";
    box->rectGameData()->width = 6;
    // The box already has its action, so it is taken with its width of 6 and not resized to fit
    // the tile. The count of one rect shows that none was generated beside it.
    m_Playfield->setCameraBounds();
    EXPECT_EQ(m_Playfield->m_CameraBounds, box);
    EXPECT_EQ(box->rectGameData()->width, 6);
    EXPECT_EQ(m_Playfield->getAllRects().size(), 1u);
}

TEST_F(PlayfieldCameraTest, SwitchingToTheCurrentRegionOnlyLogs) {
    m_Playfield->setRegion(0);
    EXPECT_EQ(m_Lines.back(), "Playfield.setRegion curRegion: 0 region: 0");
    EXPECT_TRUE(m_Services->calls.empty());
    EXPECT_EQ(m_Playfield->prevRegion, -1);
}

TEST_F(PlayfieldCameraTest, SwitchingRegionsCompletesInOneCallWithItsEventsInOrder) {
    m_Playfield->addTile(tile(20, 0, 0, 0), Playfield::LAYER_BACKGROUND);
    m_Playfield->addTile(tile(20, 20, 20, 2), Playfield::LAYER_BACKGROUND);
    m_Playfield->addTile(tile(1040, 18, 18, 2));
    m_Playfield->regionsInUse[2] = true;
    m_Services->planetPos->setFromScalars(18, 18, 0);
    auto walker = std::make_shared<Moby>();
    // Hitched only so that the checks can show that a region switch releases the camera.
    m_Playfield->hitchCamera(walker);

    std::vector<std::string> order;
    m_Playfield->addEventListener(Playfield::EVENT_CHANGE_REGIONS, [&](gpu2d::events::Event&) {
        order.push_back("EVENT_CHANGE_REGIONS");
        // Records the flag as the listener sees it: "changing 0" means it is cleared before the
        // event goes out, so a listener may start another switch.
        order.push_back("changing " + std::to_string(m_Playfield->changingRegions));
    });
    m_Playfield->setRegion(2);
    EXPECT_EQ(m_Playfield->curRegion, 2);
    EXPECT_EQ(m_Playfield->prevRegion, 0);
    EXPECT_EQ(m_Playfield->targetRegion, -1);
    EXPECT_FALSE(m_Playfield->changingRegions);
    EXPECT_FALSE(m_Playfield->cameraHitchObject);
    ASSERT_TRUE(m_Playfield->m_CameraBounds);
    EXPECT_EQ(m_Playfield->m_CameraBounds->region, 2);
    // Region 2 has the island and the tree, and only the tree is in the foreground; the island in
    // region 0 is not counted.
    EXPECT_EQ(m_Playfield->m_PlayfieldLoadStatsVO.m_NumTiles, 2);
    EXPECT_EQ(m_Playfield->m_PlayfieldLoadStatsVO.m_NumForegroundTiles, 1);
    EXPECT_EQ(order, (std::vector<std::string>{"EVENT_CHANGE_REGIONS", "changing 0"}));
    EXPECT_EQ(count("EVENT_ACTIVE_REGION_CHANGE"), 1);
    EXPECT_EQ(count("visitRegion -1 2"), 1);
    const auto& calls = m_Services->calls;
    EXPECT_EQ(calls.front(), "lightsOut 1.000000");
    // If "lightsIn" were missing, find() would return end() and the comparison would fail; the
    // count above already ensures that the event is there.
    EXPECT_LT(std::find(calls.begin(), calls.end(), "lightsIn"),
              std::find(calls.begin(), calls.end(), "EVENT_ACTIVE_REGION_CHANGE"));

    // The view is centred on the focus once the pan's frame runs.
    m_Playfield->panTween()->advanceTime(1.0 / 60);
    const rt::Point focus = m_Playfield->getScreenCoordsFromIso(*m_Services->planetPos);
    EXPECT_NEAR(focus.x, 512, 1);
    EXPECT_NEAR(focus.y, 384, 1);
}

TEST_F(PlayfieldCameraTest, AListenerThatWarpsBackCausesExactlyOneMoreSwitch) {
    m_Playfield->addTile(tile(20, 20, 20, 2), Playfield::LAYER_BACKGROUND);
    int32_t switches = 0;
    m_Playfield->addEventListener(Playfield::EVENT_CHANGE_REGIONS, [&](gpu2d::events::Event&) {
        ++switches;
        // The condition ends the recursion: the event for region 2 switches back to 0, and the
        // event for region 0 does nothing, which makes two switches.
        if (m_Playfield->curRegion == 2)
            m_Playfield->setRegion(0);
    });
    m_Playfield->setRegion(2);
    EXPECT_EQ(switches, 2);
    EXPECT_EQ(m_Playfield->curRegion, 0);
    // The outer setRegion(2) finishes after the nested setRegion(0) and must not overwrite what
    // that one stored.
    EXPECT_EQ(m_Playfield->prevRegion, 2);
    EXPECT_EQ(count("lightsIn"), 2);
    EXPECT_EQ(count("EVENT_ACTIVE_REGION_CHANGE"), 2);
}

TEST_F(PlayfieldCameraTest, MovingATileToAnotherRegionClearsItsOldCells) {
    m_Playfield->addTile(tile(1, 3, 3), Playfield::LAYER_BACKGROUND);
    auto tree = tile(1040, 3, 3);
    m_Playfield->addTile(tree);
    EXPECT_FALSE(m_Playfield->isTileWalkable(IsoVec(3, 3, 0)));
    m_Playfield->setTileRegion(tree, 1);
    // Without a region option the current region 0 is asked, where only the floor is left; the
    // tree now blocks the same cell in region 1.
    EXPECT_TRUE(m_Playfield->isTileWalkable(IsoVec(3, 3, 0)));
    rt::Value inRegion1 = rt::Object::create();
    inRegion1.asObject()->set("region", 1);
    EXPECT_FALSE(m_Playfield->isTileWalkable(IsoVec(3, 3, 0), inRegion1));
    const auto* oldBin = m_Playfield->sortGrid(Playfield::LAYER_FOREGROUND, 0).getTileVector(IsoVec(3, 3, 0).node2dKey());
    // The old cell may have no vector at all or one without the tree; both count as cleared.
    EXPECT_TRUE(!oldBin || std::find(oldBin->begin(), oldBin->end(), tree) == oldBin->end());
    const auto* newBin = m_Playfield->sortGrid(Playfield::LAYER_FOREGROUND, 1).getTileVector(IsoVec(3, 3, 0).node2dKey());
    ASSERT_TRUE(newBin);
    EXPECT_EQ(newBin->front(), tree);
    EXPECT_EQ(m_Playfield->regionTiles[1].size(), 1u);
    EXPECT_EQ(m_Playfield->regionTiles[0].size(), 1u);

    // A tile missing from its old region's list still moves.
    auto stray = tile(1040, 8, 8, 3);
    m_Playfield->setTileRegion(stray, 1);
    EXPECT_EQ(m_Playfield->regionTiles[1].size(), 2u);

    // loadRegionTiles(-1) loads the current region.
    m_Playfield->loadRegionTiles(-1);
    // Only the floor is left in region 0 after the tree moved, hence one tile and none in the
    // foreground.
    EXPECT_EQ(m_Playfield->m_PlayfieldLoadStatsVO.m_NumTiles, 1);
    EXPECT_EQ(m_Playfield->m_PlayfieldLoadStatsVO.m_NumForegroundTiles, 0);
}

} // namespace
} // namespace engine
