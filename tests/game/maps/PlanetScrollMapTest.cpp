// The planet maps' shared scrolling on a native stage and a manual clock:
// tap or drag, the ends, the flick and its friction, the background's parallax.
#include "game/maps/PlanetScrollMap.h"

#include "engine/app/Globals.h"
#include "gpu2d/display/Quad.h"
#include "rt/events/Event.h"
#include "rt/platform/NativeStage.h"

#include "support/ManualClock.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

using game::maps::PlanetScrollMap;

// Counts its taps.
class TapCountingMap final : public PlanetScrollMap {
public:
    explicit TapCountingMap(std::unique_ptr<game::maps::PlanetScrollPolicy> policy)
        : PlanetScrollMap(std::move(policy)) {}
    int taps = 0;

protected:
    // Overriding onClick makes the base class's decision between tap and drag observable as a
    // number.
    void onClick(rt::Event&) override { ++taps; }
};

// Members are destroyed in reverse order, so the map and its content go before the stage, and the
// manual clock is still installed until last.
class PlanetScrollMapTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Globals holds a plain pointer while the fixture owns the stage, so TearDown has to clear
        // it.
        game::Globals::nativeStage = m_Stage.get();
        m_Clock->setTime(10000);
    }
    void TearDown() override {
        // Disabling comes before the global pointer is cleared, so the map can still reach the
        // stage to take its listeners off. A test may already have disabled the map; doing so
        // again is expected to be harmless.
        if (m_Map)
            m_Map->disable();
        game::Globals::nativeStage = nullptr;
    }

    // A vertical map holding a background of `backgroundHeight` and content
    // `contentHeight` high, laid out as the campaign map does (final from the policy).
    TapCountingMap& verticalMap(double contentHeight, double backgroundHeight = 2000) {
        // A second call replaces m_Map, so tests that build more than one map disable the previous
        // one first. The callback returning 50 stands for the information panel's height used by
        // scrollToObject.
        m_Map = std::make_shared<TapCountingMap>(
            std::make_unique<game::maps::VerticalPlanetScrollPolicy>(nullptr, [] { return 50.0; }));
        auto background = std::make_shared<gpu2d::display::Quad>(400, backgroundHeight);
        // The name is what background() looks the child up by.
        background->setName(std::string(PlanetScrollMap::kBackgroundName));
        m_Map->addChild(background);
        // The position and m_StarBgOffsetY must agree: the tests expect the background at this
        // offset whenever the scroll is 0.
        background->setY(-20);
        m_Map->m_StarBgOffsetY = -20;
        m_Content = std::make_shared<gpu2d::display::Quad>(100, contentHeight);
        m_Map->addChild(m_Content);
        // The map's height without the background's part beyond the content.
        background->setVisible(true);
        m_Map->m_DeltaPosition = rt::Point(0, 0);
        // Runs after the children are added, because the scroll limit depends on the laid-out
        // content.
        m_Map->setFinalObjects();
        m_Map->createClickRectangle();
        // Both positions start at 0, so m_ScrollObjectRelativePosition reads directly as the
        // distance scrolled, negative towards the end.
        m_Map->m_InitialObjectPosition = 0;
        m_Map->m_ScrollObjectRelativePosition = 0;
        m_Map->enable();
        return *m_Map;
    }
    gpu2d::display::DisplayObject& background() {
        return *m_Map->getChildByName(PlanetScrollMap::kBackgroundName);
    }

    void press(double x, double y) { m_Stage->injectMouse("mouseDown", x, y); }
    void move(double x, double y) { m_Stage->injectMouse("mouseMove", x, y); }
    void release(double x, double y) { m_Stage->injectMouse("mouseUp", x, y); }
    void frame() { m_Stage->runFrameEvents(); }

    vex::test::ManualClock::Installed m_Clock;
    // The 768 and 1024 in the expected values of the tests are this stage size.
    std::shared_ptr<rt::NativeStage> m_Stage = rt::NativeStage::create(1024, 768);
    std::shared_ptr<TapCountingMap> m_Map;
    std::shared_ptr<gpu2d::display::Quad> m_Content;
};

TEST_F(PlanetScrollMapTest, TapOrDragByDistanceAndTime) {
    struct Case {
        double dx, dy, releaseAfterMs;
        bool tap;
    };
    // The rows sit on both sides of each limit. Movement is judged per axis, up to 10 either way:
    // {10, 10} is about 14.1 along the diagonal and still a tap, while 11 on one axis is not. Time
    // counts up to and including 250 ms, so 251 fails even without movement.
    const std::vector<Case> cases = {
        {10, 10, 100, true},   {11, 0, 100, false}, {0, 11, 100, false},
        {-10, -10, 250, true}, {0, 0, 251, false},
    };
    for (const Case& c : cases) {
        TapCountingMap& map = verticalMap(3000);
        press(500, 400);
        move(500 + c.dx, 400 + c.dy);
        // The clock moves only here, so the whole delay lies between press and release.
        m_Clock->advance(c.releaseAfterMs);
        release(500 + c.dx, 400 + c.dy);
        EXPECT_EQ(map.taps, c.tap ? 1 : 0) << c.dx << "," << c.dy << " after " << c.releaseAfterMs;
        EXPECT_FALSE(map.m_Dragging);
        map.disable();
    }
}

TEST_F(PlanetScrollMapTest, ADragPastEitherEndStopsExactlyAtTheBoundWithTheBackgroundAtItsParallaxPlace) {
    TapCountingMap& map = verticalMap(3000);
    const double final = map.m_FinalObjectPosition;
    ASSERT_GT(final, 0);
    // The background covers its own spare height while the content covers the full distance: 2000
    // - 768 = 1232 over final. At the end it therefore stands at -20 - 1232 = -1252.
    const double share = (background().height() - 768) / final;
    // Upwards by far more than the content: the end.
    press(500, 700);
    // Goes on in steps of 50 long after the bound is reached, so the limit has to hold for every
    // later move too.
    for (double y = 690; y >= -6000; y -= 50)
        move(500, y);
    // Exact comparison is intended: the position must be the bound itself, not a sum of steps that
    // lands near it.
    EXPECT_EQ(map.m_ScrollObjectRelativePosition, -final);
    EXPECT_NEAR(m_Content->y(), -final, 1e-9);
    EXPECT_NEAR(background().y(), -20 - share * final, 1e-6);
    release(500, -6000);
    map.disable();
    // Downwards past the start.
    TapCountingMap& again = verticalMap(3000);
    press(500, 100);
    // The scroll is already at 0, so each downward move asks for a place before the start and must
    // change nothing.
    for (double y = 110; y <= 900; y += 40)
        move(500, y);
    EXPECT_EQ(again.m_ScrollObjectRelativePosition, 0);
    EXPECT_EQ(m_Content->y(), 0);
    EXPECT_NEAR(background().y(), -20, 1e-9);
}

TEST_F(PlanetScrollMapTest, AFlickOfThirtyStopsAfterFrame84) {
    // The flick covers about 30 * (1 - 0.96^84) / 0.04, or 726 pixels, so content this high keeps
    // the end bound from cutting it short.
    TapCountingMap& map = verticalMap(40000, 20000);
    press(500, 400);
    release(500, 400);
    // A tap without movement leaves the velocity as it was: set the flick's.
    map.m_DeltaPosition = rt::Point(0, 30);
    int frames = 0;
    double last = map.m_ScrollObjectRelativePosition;
    // The limit of 200 frames ends the loop should the flick never stop.
    while (map.isFlicking() && frames < 200) {
        frame();
        ++frames;
        EXPECT_LT(map.m_ScrollObjectRelativePosition, last);
        last = map.m_ScrollObjectRelativePosition;
    }
    // Each frame multiplies the velocity by 0.96, and the flick ends once it drops below 1: about
    // 1.013 after 83 frames and 0.973 after 84. The two checks below confirm that arithmetic, so a
    // change of friction or threshold has to update all three.
    EXPECT_EQ(frames, 84);
    EXPECT_LT(30 * std::pow(0.96, 84), 1);
    EXPECT_GT(30 * std::pow(0.96, 83), 1);
    const double before = map.m_ScrollObjectRelativePosition;
    frame();
    EXPECT_EQ(map.m_ScrollObjectRelativePosition, before);
}

TEST_F(PlanetScrollMapTest, ATapWithoutMovementStopsAFlickOnTheCampaignMap) {
    TapCountingMap& map = verticalMap(40000, 20000);
    press(500, 400);
    move(500, 360);
    release(500, 360);
    ASSERT_TRUE(map.isFlicking());
    frame();
    const double during = map.m_ScrollObjectRelativePosition;
    // The press alone must end the flick and clear the velocity; otherwise the release that
    // follows would set the map coasting again.
    press(500, 400);
    EXPECT_FALSE(map.isFlicking());
    EXPECT_EQ(map.m_DeltaPosition.y, 0);
    release(500, 400);
    frame();
    frame();
    EXPECT_EQ(map.m_ScrollObjectRelativePosition, during);
    // Only the second gesture counts, since the first moved 40 pixels and was a drag.
    EXPECT_EQ(map.taps, 1);
}

TEST_F(PlanetScrollMapTest, ATapMovingFourDownMovesTheContentUpFourThenCoasts) {
    TapCountingMap& map = verticalMap(40000, 20000);
    // Start away from the top, so the content may move either way.
    map.moveScrollObject(rt::Point(0, 1000));
    const double start = m_Content->y();
    press(500, 400);
    move(500, 404);
    // Four pixels are within the tap limit, yet the movement leaves a velocity behind. The content
    // is expected to go up although the pointer went down, unlike in a drag, where it follows the
    // pointer.
    release(500, 404);
    EXPECT_EQ(map.taps, 1);
    frame();
    // The first frame applies the full 4 and friction acts from the next one on: 4, then 3.84,
    // then 3.6864.
    EXPECT_DOUBLE_EQ(m_Content->y(), start - 4);
    frame();
    EXPECT_DOUBLE_EQ(m_Content->y(), start - 4 - 4 * 0.96);
    frame();
    EXPECT_DOUBLE_EQ(m_Content->y(), start - 4 - 4 * 0.96 - 4 * 0.96 * 0.96);
}

TEST_F(PlanetScrollMapTest, ScrollToObjectOfANonChildDoesNothingAndOfAChildPlacesIt) {
    TapCountingMap& map = verticalMap(40000, 20000);
    gpu2d::display::Quad stranger(10, 10);
    stranger.setY(900);
    // Neither an object outside the map nor null may scroll it. The null call has no check of its
    // own, but any shift from it would show in the exact -820 at the end.
    map.scrollToObject(&stranger);
    EXPECT_EQ(map.m_ScrollObjectRelativePosition, 0);
    map.scrollToObject(nullptr);
    auto planet = std::make_shared<gpu2d::display::Quad>(10, 10);
    map.addChild(planet);
    planet->setY(900);
    map.scrollToObject(planet.get());
    // 50 of the information panel and the 30 of space above it.
    EXPECT_EQ(planet->y(), 80);
    // The scroll changes by as much as the child moved: 80 - 900 = -820.
    EXPECT_EQ(map.m_ScrollObjectRelativePosition, -820);
}

TEST_F(PlanetScrollMapTest, ContentThatFitsTheScreenNeverMovesItsBackground) {
    TapCountingMap& map = verticalMap(100, 2000);
    // No scroll distance, or a map shorter than the stage.
    for (const double final : {0.0, -300.0}) {
        map.m_FinalObjectPosition = final;
        press(500, 600);
        for (double y = 590; y >= 0; y -= 30)
            move(500, y);
        release(500, 0);
        // Enough frames for a flick left by the drag to show itself, if one were to move anything.
        for (int index = 0; index < 30; ++index)
            frame();
        EXPECT_EQ(background().y(), -20) << final;
        EXPECT_TRUE(std::isfinite(background().y()));
        EXPECT_EQ(map.m_ScrollObjectRelativePosition, 0) << final;
    }
}

TEST_F(PlanetScrollMapTest, DisableRemovesTheFlickAndTheListenersButKeepsTheDrag) {
    TapCountingMap& map = verticalMap(40000, 20000);
    press(500, 400);
    move(500, 300);
    EXPECT_TRUE(map.m_Dragging);
    map.disable();
    // The drag state outlives disable, so after enable the release below finishes the old drag
    // instead of counting as a tap, and the velocity from the 100 pixel move still starts a flick.
    EXPECT_TRUE(map.m_Dragging);
    EXPECT_FALSE(m_Stage->hasEventListener("mouseMove"));
    map.enable();
    release(500, 300);
    EXPECT_EQ(map.taps, 0);
    EXPECT_TRUE(map.isFlicking());
    map.disable();
    EXPECT_FALSE(map.isFlicking());
    EXPECT_FALSE(m_Stage->hasEventListener("enterFrame"));
}

TEST(PlanetScrollPolicy, TheChallengeMapKeepsItsVelocityOnAPressAndScrollsOnX) {
    // Not part of the fixture, so this test installs its own stage and clock and has to clear the
    // global pointer itself.
    auto stage = rt::NativeStage::create(1024, 768);
    game::Globals::nativeStage = stage.get();
    vex::test::ManualClock::Installed clock;
    auto last = std::make_shared<gpu2d::display::Quad>(200, 100);
    // The policy asks the callback for the last object, whose right edge sets the limit. It
    // captures the local by reference, so last is declared before the map and outlives it.
    auto map = std::make_shared<PlanetScrollMap>(std::make_unique<game::maps::HorizontalPlanetScrollPolicy>(
        [&last]() -> const gpu2d::display::DisplayObject* { return last.get(); }));
    auto cell = std::make_shared<gpu2d::display::Quad>(200, 100);
    cell->setX(3000);
    map->addChild(cell);
    last->setX(10000);
    map->addChild(last);
    map->setFinalObjects();
    map->createClickRectangle();
    // Right edge of the last cell, 10000 + 200, less the stage width: 9176.
    EXPECT_EQ(map->m_FinalObjectPosition, 10200 - 1024);
    map->m_InitialObjectPosition = 0;
    map->m_ScrollObjectRelativePosition = 0;
    map->enable();
    stage->injectMouse("mouseDown", 600, 300);
    stage->injectMouse("mouseMove", 500, 300);
    stage->injectMouse("mouseUp", 500, 300);
    // The pointer went 100 to the left and the cell followed, from 3000 to 2900.
    EXPECT_EQ(cell->x(), 2900);
    EXPECT_TRUE(map->isFlicking());
    stage->injectMouse("mouseDown", 500, 300);
    EXPECT_FALSE(map->isFlicking());
    // The flick is over but its velocity stays, where the vertical policy resets it to 0 on a
    // press.
    EXPECT_EQ(map->m_DeltaPosition.x, 100);
    // 512 less half the cell's width: the cell is centred.
    map->scrollToObject(cell.get());
    EXPECT_EQ(cell->x(), 412);
    map->disable();
    game::Globals::nativeStage = nullptr;
}

} // namespace
