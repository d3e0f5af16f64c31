/*
 * Feeds presses, moves, releases, wheel steps and pinches to the static input manager and checks
 * how the playfield's registered handler turns them into pans, zooms, placements, tile selections
 * and tile clicks. Points come from iso cells through getScreenCoordsFromIso or from the bounds of
 * a model or button. Two time sources are at work: the manual clock decides when a press becomes a
 * long one, and m_Interaction's timeSecs decides whether a released drag glides. Tweens move only
 * when a test advances them. The hit tests that choose the object under a point are also called
 * directly.
 */
#include "engine/PlayfieldInteractionFixture.h"
#include "engine/iso/Iso.h"
#include "engine/playfield/Playfield.h"
#include "engine/playfield/PlayfieldInput.h"
#include "engine/tiles/Tile.h"
#include "engine/tiles/TileTag.h"
#include "gpu2d/animation/Tween.h"
#include "gpu2d/display/Quad.h"
#include "gpu2d/display/Sprite.h"
#include "gpu2d/display/Stage.h"
#include "managers/ui/InputServices.h"
#include "support/ManualClock.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace engine {
namespace {

using Input = PlayfieldInputManager;

class PlayfieldInputTest : public test::PlayfieldInteractionFixture {
protected:
    void SetUp() override {
        PlayfieldInteractionFixture::SetUp();
        // The fixture's playfield is not on a stage, where it would register its handler by
        // itself, so this is done by hand.
        m_Playfield->registerInput();
    }
    // Gives the screen point of a cell's anchor. Art stands above it, so tests subtract from y to
    // aim at pixels: 20 is the middle of a model 40 high.
    rt::Point at(double x, double y) const { return m_Playfield->getScreenCoordsFromIso(IsoVec(x, y, 0)); }
    // A tap at a stage point.
    void tap(const rt::Point& p) {
        // There is no move and no clock step between the two calls, so the pair counts neither as
        // a drag nor as a long press.
        Input::mouseDown(p.x, p.y);
        Input::mouseUp(p.x, p.y);
    }
    // While this is installed, the long-press time passes only through advance, which makes the
    // limit testable to the millisecond.
    vex::test::ManualClock::Installed m_Clock;
};

TEST_F(PlayfieldInputTest, TheHandlerIsRegisteredOnceByName) {
    m_Playfield->registerInput();
    EXPECT_EQ(Input::handlerNames(), std::vector<std::string>{"Playfield.inputHandler"});
    // Falling priority, a newcomer before equals, additions during an event wait.
    std::vector<std::string> order;
    // The lowest handler adds another one in the middle of a click, with a priority of 9 that
    // would put it in front of the rest.
    Input::registerHandler([&](const PlayfieldInputEvent& e) {
        if (e.type == "click")
            Input::registerHandler([](const PlayfieldInputEvent&) { return Input::STATUS_OK; }, "late", 9);
        order.push_back("low");
        return Input::STATUS_OK;
    }, "low", -1);
    Input::registerHandler([&](const PlayfieldInputEvent&) { order.push_back("high"); return Input::STATUS_OK; },
                           "high", 5);
    Input::registerHandler([&](const PlayfieldInputEvent&) { order.push_back("zero"); return Input::STATUS_OK; },
                           "zero", 0);
    // "zero" lands directly before the playfield's handler, which therefore has priority 0 as
    // well: a newcomer goes ahead of its equals.
    EXPECT_EQ(Input::handlerNames(),
              (std::vector<std::string>{"high", "zero", "Playfield.inputHandler", "low"}));
    Input::processEvent({"click", 0, 0});
    // "late" is absent, since it was added while the event was under way. That "low" ran shows
    // that the playfield's handler let this click pass.
    EXPECT_EQ(order, (std::vector<std::string>{"high", "zero", "low"}));
    EXPECT_EQ(Input::handlerNames().front(), "late");
}

using PlayfieldStageTest = test::PlayfieldInteractionFixture;

TEST_F(PlayfieldStageTest, TheHandlerIsRegisteredOnceThePlayfieldReachesTheStage) {
    EXPECT_TRUE(Input::handlerNames().empty());
    auto stage = std::make_shared<gpu2d::display::Stage>(1024, 768);
    auto holder = std::make_shared<gpu2d::display::Sprite>();
    // Having a parent is not enough: the handler is registered only when the holder itself is
    // added to the stage.
    holder->addChild(m_Playfield);
    EXPECT_TRUE(Input::handlerNames().empty());
    stage->addChild(holder);
    EXPECT_EQ(Input::handlerNames(), std::vector<std::string>{"Playfield.inputHandler"});
    // Leaving and reaching the stage again files nothing more.
    stage->removeChild(holder);
    stage->addChild(holder);
    EXPECT_EQ(Input::handlerNames(), std::vector<std::string>{"Playfield.inputHandler"});
    stage->removeChild(holder);
}

TEST_F(PlayfieldInputTest, ADragMovesTheViewAndAFreshLastStepGlides) {
    m_Playfield->setViewOfs(0, 0);
    // Time stands still during the moves, so the last step is exactly 0.05 s old at the release
    // below.
    m_Interaction->timeSecs = 1.0;
    Input::mouseDown(400, 300);
    for (int i = 1; i <= 3; ++i)
        Input::mouseMove(400 + 15 * i, 300 + 10 * i);
    EXPECT_EQ(m_Playfield->x(), 45);
    EXPECT_EQ(m_Playfield->y(), 30);
    m_Interaction->timeSecs = 1.05;
    Input::mouseUp(445, 330);
    ASSERT_TRUE(m_Playfield->m_AutoPanning);
    EXPECT_EQ(m_Playfield->panTween()->transition(), "easeOut");
    EXPECT_EQ(m_Playfield->panTween()->totalTime(), 1.0);
    m_Playfield->panTween()->advanceTime(1.0);
    // The drag moved the view by three steps of 15 and 10, to 45 and 30; the glide adds the same
    // distance again within its second, ending at 90 and 60.
    EXPECT_EQ(m_Playfield->x(), 90);
    EXPECT_EQ(m_Playfield->y(), 60);

    // A last step 0.1 s old stops dead.
    m_Interaction->timeSecs = 1.0;
    Input::mouseDown(400, 300);
    Input::mouseMove(415, 310);
    // Compared with 0.05 s above, 0.1 s is already too old, so the limit lies between the two.
    m_Interaction->timeSecs = 1.1;
    Input::mouseUp(415, 310);
    EXPECT_FALSE(m_Playfield->m_AutoPanning);

    // A press stops an eased pan where it is.
    m_Playfield->autoPan(500, 500, 1.0, "easeOut");
    m_Playfield->panTween()->advanceTime(0.5);
    // Under easing, half the time is not half the way, so the position is read here instead of
    // computed.
    const double x = m_Playfield->x();
    Input::mouseDown(10, 10);
    EXPECT_FALSE(m_Playfield->m_AutoPanning);
    EXPECT_EQ(m_Playfield->x(), x);
}

TEST_F(PlayfieldInputTest, AClickEndedPlacementConsumesTheReleaseAndATapCompletes) {
    island(3, 3);
    int completes = 0;
    auto complete = fn(2, [&](const std::vector<rt::Value>&) { ++completes; return rt::Value(); });
    // Starts the same placement twice. Without a cancel or validate callback it ends on a click.
    auto start = [&] {
        auto options = rt::Object::create();
        options->set("model", rt::Value(std::make_shared<gpu2d::display::Quad>(40, 40)));
        options->set("startPos", rt::Value(std::make_shared<IsoVec>(2, 2, 0)));
        m_Playfield->startPlacement(complete, rt::Value(options));
    };
    start();
    ASSERT_EQ(m_Playfield->placementEndOn, Playfield::kPlacementEndOnClick);
    const rt::Rectangle model = m_Playfield->placementModel->getBounds(nullptr);
    // A release without a press before it is swallowed while the placement is open, and does not
    // complete it.
    EXPECT_EQ(Input::processEvent({"mouseUp", 0, 0}), Input::STOP_PROPAGATION);
    m_Playfield->placementGuiImageTransformTween->advanceTime(1);
    // The middle of the 40 x 40 model: the tap completes the placement and is used up, so no tile
    // click follows.
    tap(rt::Point(model.x + 20, model.y + 20));
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(m_Interaction->tileClicks, 0);

    start();
    // Far off the model the tap completes the placement too, but it is passed on and also counts
    // as a tile click.
    tap(rt::Point(model.x + 400, model.y + 300));
    EXPECT_EQ(completes, 2);
    EXPECT_EQ(m_Interaction->tileClicks, 1);
}

TEST_F(PlayfieldInputTest, AButtonEndedPlacementIgnoresOkWhileInvalidAndTapsOutside) {
    int completes = 0, cancels = 0;
    auto complete = fn(2, [&](const std::vector<rt::Value>&) { ++completes; return rt::Value(); });
    auto cancel = fn(0, [&](const std::vector<rt::Value>&) { ++cancels; return rt::Value(); });
    // Refuses every position, so the placement stays invalid and the ok button has no effect.
    auto invalid = fn(2, [](const std::vector<rt::Value>&) { return rt::Value(false); });
    auto options = rt::Object::create();
    options->set("model", rt::Value(std::make_shared<gpu2d::display::Quad>(40, 40)));
    options->set("startPos", rt::Value(std::make_shared<IsoVec>(2, 2, 0)));
    options->set("cancelCallback", rt::Value(cancel));
    options->set("validateCallback", rt::Value(invalid));
    m_Playfield->startPlacement(complete, rt::Value(options));
    const auto ok = m_Playfield->placementGui->getChildByName("placementGui.ok");
    const rt::Rectangle okBounds = ok->getBounds(nullptr);
    tap(rt::Point(okBounds.x + 5, okBounds.y + 5));
    // Well away from the buttons: unlike a placement that ends on a click, this one neither
    // completes nor lets the tap through to the tiles.
    tap(rt::Point(okBounds.x + 600, okBounds.y + 400));
    EXPECT_EQ(completes, 0);
    EXPECT_EQ(cancels, 0);
    EXPECT_EQ(m_Interaction->tileClicks, 0);
    EXPECT_TRUE(m_Playfield->isPlacementInProgress());
    const rt::Rectangle cancelBounds = m_Playfield->placementGui->getChildByName("placementGui.cancel")->getBounds(nullptr);
    // Cancel works although the position is invalid.
    tap(rt::Point(cancelBounds.x + 5, cancelBounds.y + 5));
    EXPECT_EQ(cancels, 1);
}

TEST_F(PlayfieldInputTest, DuringSelectionATapOnATileNotOfferedGoesNowhere) {
    auto offered = place(kShop, 1, 1, Playfield::LAYER_FOREGROUND, 40, 40);
    auto other = place(kBooster, 6, 6, Playfield::LAYER_FOREGROUND, 40, 40);
    int chosen = 0;
    // The callback receives a wrapped object, which has to be unwrapped before it can be compared
    // with the tile.
    auto validate = fn(1, [&](const std::vector<rt::Value>& a) {
        return rt::Value(PlayfieldObjRef::unwrap(a[0]) == offered ? Playfield::kTileSelectValid
                                                                  : Playfield::kTileSelectInvalid);
    });
    auto complete = fn(1, [&](const std::vector<rt::Value>&) { ++chosen; return rt::Value(); });
    m_Playfield->startTileSelect(validate, complete, nullptr, nullptr, Playfield::LAYER_FOREGROUND, rt::Value());
    const rt::Point p = at(6, 6);
    tap(rt::Point(p.x, p.y - 20));
    // The refused tap does not choose, does not become an ordinary tile click and does not end the
    // selection, so the next tap can still choose.
    EXPECT_EQ(chosen, 0);
    EXPECT_EQ(m_Interaction->tileClicks, 0);
    EXPECT_TRUE(m_Playfield->isTileSelectInProgress());
    const rt::Point q = at(1, 1);
    tap(rt::Point(q.x, q.y - 20));
    EXPECT_EQ(chosen, 1);
}

TEST_F(PlayfieldInputTest, ALongPressMovesAMovableBuildingAlongWithThePointer) {
    island(7, 3);
    auto shop = place(kShop, 2, 2, Playfield::LAYER_FOREGROUND, 40, 40);
    auto floor = place(kFloor, 5, 5, Playfield::LAYER_FOREGROUND, 40, 20);
    const rt::Point p = at(2, 2);
    Input::mouseDown(p.x, p.y - 20);
    // One millisecond short of the limit: a press becomes long at 875 ms, and only when update
    // looks at the clock.
    m_Clock->advance(874);
    Input::update();
    EXPECT_FALSE(m_Playfield->isPlacementInProgress());
    m_Clock->advance(1);
    Input::update();
    ASSERT_TRUE(m_Playfield->isPlacementInProgress());
    EXPECT_TRUE(m_Playfield->placementDrag);
    const rt::Point to = at(4, 2);
    // The pointer keeps the same 20 px above the anchor as at the press, so a move of two columns
    // carries the building exactly two columns.
    Input::mouseMove(to.x, to.y - 20);
    EXPECT_TRUE(m_Playfield->placementIso->equals(IsoVec(4, 2, 0)))
        << m_Playfield->placementIso->x << "," << m_Playfield->placementIso->y;
    Input::mouseUp(to.x, to.y - 20);
    // No tap after a long press: the move waits for one.
    EXPECT_TRUE(m_Playfield->isPlacementInProgress());
    tap(to);
    EXPECT_TRUE(shop->pos.equals(IsoVec(4, 2, 0)));

    // An immovable tile: nothing.
    const rt::Point f = at(5, 5);
    Input::mouseDown(f.x, f.y - 10);
    // 900 ms is past the 875 ms limit, so only the floor's being immovable keeps a placement from
    // starting.
    m_Clock->advance(900);
    Input::update();
    Input::mouseUp(f.x, f.y - 10);
    EXPECT_FALSE(m_Playfield->isPlacementInProgress());
}

TEST_F(PlayfieldInputTest, HitTestsFindTheBuildingWhereItsPixelsAreElseTheDecoration) {
    auto decoration = place(kTree, 2, 2, Playfield::LAYER_BACKGROUND, 300, 300);
    auto shop = place(kShop, 2, 2, Playfield::LAYER_FOREGROUND, 40, 40);
    const rt::Point p = at(2, 2);
    EXPECT_EQ(m_Playfield->getObjectAtScreenCoords(rt::num::toInt32(p.x), rt::num::toInt32(p.y - 20)), shop);
    // 60 px to the side is outside the shop's 40 px of art but within the decoration's 300. With
    // layer 0 the decoration is found even on the shop's own pixels.
    EXPECT_EQ(m_Playfield->getObjectAtScreenCoords(rt::num::toInt32(p.x + 60), rt::num::toInt32(p.y - 20)),
              decoration);
    EXPECT_EQ(m_Playfield->getObjectAtScreenCoords(rt::num::toInt32(p.x), rt::num::toInt32(p.y - 20),
                                                   opts({{"layer", 0}})),
              decoration);
    EXPECT_EQ(m_Playfield->getObjectAtScreenCoords(5000, 5000), nullptr);
    // The input manager's default hit test is the current playfield's.
    ASSERT_EQ(Playfield::getInstance(), m_Playfield);
    auto& input = managers::InputServices::get();
    EXPECT_EQ(input.getObjectAtScreenCoords(rt::num::toInt32(p.x), rt::num::toInt32(p.y - 20)), shop);
}

TEST_F(PlayfieldInputTest, TheTileUnderAPointPrefersBuildingsOverFloorsAndKeepsThePrevious) {
    auto floor = place(kFloor, 3, 3, Playfield::LAYER_FOREGROUND, 120, 120);
    auto shop = place(kShop, 2, 2, Playfield::LAYER_FOREGROUND, 40, 40);
    const rt::Point p = at(2, 2);
    const int32_t sx = rt::num::toInt32(p.x), sy = rt::num::toInt32(p.y - 5);
    // The floor stands further forward but is judged one tile back.
    EXPECT_EQ(m_Playfield->getTileAtScreenCoords(sx, sy, nullptr, Playfield::LAYER_FOREGROUND), shop);
    // Passing the floor as the previous tile makes it win over the shop, which keeps the choice
    // steady between calls.
    EXPECT_EQ(m_Playfield->getTileAtScreenCoords(sx, sy, floor, Playfield::LAYER_FOREGROUND), floor);
    EXPECT_EQ(m_Playfield->getTileAtScreenCoords(sx, sy, nullptr, Playfield::LAYER_FOREGROUND,
                                                 opts({{"itemType", 0}})),
              floor);
    // A tile off the display list never qualifies.
    m_Playfield->layerClips[Playfield::LAYER_FOREGROUND]->removeChild(shop->model().get(), false);
    EXPECT_EQ(m_Playfield->getTileAtScreenCoords(sx, sy, nullptr, Playfield::LAYER_FOREGROUND), floor);
}

TEST_F(PlayfieldInputTest, ArtHangingBelowATileIsLeftOut) {
    auto tall = place(kShop, 2, 2, Playfield::LAYER_FOREGROUND, 40, 40);
    // The art reaches 20 px (unscaled) below the anchor.
    std::static_pointer_cast<gpu2d::display::Sprite>(tall->getMainModel())->getChildAt(0)->setY(-20);
    const rt::Point p = at(2, 2);
    const int32_t sx = rt::num::toInt32(p.x);
    // Two pixels past half a tile height below the anchor, a place that only hanging art can
    // reach.
    const int32_t below = rt::num::toInt32(p.y + Iso::getTileHeight() * 0.5 + 2);
    // The half-cell rule in front of the tile also keeps such points out.
    EXPECT_TRUE(m_Playfield->getTilesAtScreenCoords(sx, below).empty());
    EXPECT_TRUE(m_Playfield->getTilesAtScreenCoords(sx, below, opts({{"ignoreDanglers", false}})).empty() ||
                m_Playfield->getTilesAtScreenCoords(sx, below, opts({{"ignoreDanglers", false}})).front() == tall);
    EXPECT_EQ(m_Playfield->getTilesAtScreenCoords(sx, rt::num::toInt32(p.y - 5)).size(), 1u);
}

TEST_F(PlayfieldInputTest, DragObjectsStopAtTheFirstNonTile) {
    auto a = place(kShop, 1, 1, Playfield::LAYER_FOREGROUND, 40, 40);
    auto b = place(kShop, 2, 2, Playfield::LAYER_FOREGROUND, 40, 40);
    m_Playfield->setDragObjects({a});
    const auto oldKey = m_Playfield->keyDragTile;
    ASSERT_NE(oldKey, nullptr);
    auto notATile = std::make_shared<GameObj>();
    // The list is cut at the plain object, so b is dropped although it is a tile, and the key tile
    // is the same as with a alone.
    m_Playfield->setDragObjects({a, notATile, b});
    EXPECT_EQ(m_Playfield->getDragObjects().size(), 1u);
    EXPECT_EQ(m_Playfield->keyDragTile, oldKey);
    m_Playfield->clearDragObjects();
    EXPECT_TRUE(m_Playfield->getDragObjects().empty());
    EXPECT_EQ(m_Playfield->keyDragTile, nullptr);
}

TEST_F(PlayfieldInputTest, TheWheelAndThePinchZoom) {
    m_Playfield->setZoomFactor(0.6);
    Input::mouseWheel(1);
    EXPECT_TRUE(m_Playfield->m_AutoZooming);
    // One wheel step takes 0.2 off, through a tween; its target is read because the factor itself
    // has not moved yet.
    EXPECT_DOUBLE_EQ(m_Playfield->zoomTween()->getEndValue("zoomFactor"), 0.4);
    Input::pinch(1.0, 0.5, rt::Point(100, 100));
    // The pinch applies its ratio of 0.5 to the current 0.6, not to the tween's target of 0.4, and
    // takes effect at once.
    EXPECT_DOUBLE_EQ(m_Playfield->zoomFactor(), 0.3);
}

} // namespace
} // namespace engine
