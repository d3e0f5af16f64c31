/*
 * Simulated presses, moves and frames drive a drag element, a scrolling list, its side-drag
 * variant and its centre-selecting picker, and the tests compare exact positions, counts and
 * events. Small subclasses expose protected methods or record what a click handler saw. The list
 * fixtures parent their lists to one shared holder, where finished scrolls are counted, and keep
 * the lists until tear-down. Picker data travels through the HUD variable table: a test binds an
 * array of records under the list's name and later reads back the record bound for the selection
 * or for one item.
 */
#include "game/hud/common/HudDragable.h"
#include "game/hud/common/ScrollCollection.h"
#include "game/hud/common/ScrollCollectionCenterSelect.h"
#include "game/hud/common/ScrollCollectionDragable.h"

#include "engine/util/MathUtils.h"
#include "game/hud/HudInputSupport.h"
#include "game/hud/HudVariableManager.h"
#include "game/hud/buttons/ButtonElement.h"
#include "rt/events/Event.h"
#include "rt/lang/Array.h"
#include "rt/lang/ClassRegistry.h"
#include "rt/lang/Error.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

namespace vex::test {

// A record of a picker list.
class PickRecord : public rt::Object {
    RT_DECLARE_CLASS(PickRecord)
public:
    int32_t m_Id = 0;
};

RT_DEFINE_CLASS(PickRecord, "com.vexmoor.test.hud", rt::Object,
                [](rt::ClassBuilder<PickRecord>& builder) { builder.field("m_Id", &PickRecord::m_Id); })

} // namespace vex::test

namespace {

using game::hud::HudDragable;
using game::hud::HudElement;
using game::hud::HudVariableManager;
using game::hud::ScrollCollection;
using game::hud::ScrollCollectionCenterSelect;
using game::hud::ScrollCollectionDragable;
using vex::test::PickRecord;

// The override replaces the base handler with a counter, so a test can tell a click from a drag or
// a long hold.
class RecordingDragable : public HudDragable {
public:
    using HudDragable::HudDragable;
    using HudDragable::posToDir;
    int m_Clicks = 0;

protected:
    void onClick(rt::Event&) override { ++m_Clicks; }
};

class RecordingList : public ScrollCollection {
public:
    using ScrollCollection::ScrollCollection;
    // One entry is added per click, so a single comparison checks both the number of clicks and
    // the flag at each of them.
    std::vector<bool> m_ClickFlags;

protected:
    // The flag has to be read inside the handler, because it is false again once the tap is over.
    void onClick(rt::Event&) override { m_ClickFlags.push_back(m_FlickInterrupted); }
};

// The sector test feeds posToDir chosen vectors directly, so the method is made public here.
class SideList : public ScrollCollectionDragable {
public:
    using ScrollCollectionDragable::ScrollCollectionDragable;
    using ScrollCollectionDragable::posToDir;
};

class DragTest : public vex::test::HudInputFixture {
protected:
    // A drag element over a 100 x 100 square at (100, 100).
    std::shared_ptr<RecordingDragable> square() {
        // The art goes on the stage before the element is built over it. It covers 100 to 200 on
        // both axes, so a press at (150, 150) hits its middle and one at (500, 500) misses it.
        auto art = rt::Sprite::create();
        art->graphics().beginFill(0x00FF00);
        art->graphics().drawRect(0, 0, 100, 100);
        art->setX(100);
        art->setY(100);
        runtime().stage().addChild(art);
        return HudElement::create<RecordingDragable>(art, nullptr);
    }
};

// The limit is inclusive: a press held for 250 ms is still a click, one held for 251 ms is not.
TEST_F(DragTest, AReleaseWithin250MsOfItsOwnPressIsAClick) {
    auto element = square();
    for (const auto& [heldMs, clicks] : std::vector<std::pair<double, int>>{{250, 1}, {251, 0}}) {
        element->m_Clicks = 0;
        runtime().down(150, 150);
        runtime().wait(heldMs);
        runtime().up(150, 150);
        EXPECT_EQ(element->m_Clicks, clicks) << heldMs;
    }
    // A release that ends a press outside the element is not its click.
    runtime().down(150, 150);
    runtime().up(150, 150);
    // Discards the click made just above. No wait follows it, so a press time left over from it
    // would still look recent when the outside press is released.
    element->m_Clicks = 0;
    runtime().down(500, 500);
    runtime().up(500, 500);
    EXPECT_EQ(element->m_Clicks, 0);
    element->cleanup();
}

// The threshold applies to each axis alone: (5, 5) lies about 7.07 pixels from the press and is no
// drag, while (6, 0) is one. A tie goes to the vertical axis, so (6, -6) is Up, but (7, -6) is
// Right. Negative y points up, as on the stage.
TEST_F(DragTest, SixPixelsMakeADragAndTheAxisThatMovedMoreNamesIt) {
    auto element = square();
    struct Case {
        double dx;
        double dy;
        bool drags;
        // Compared only when the case drags; the 0 in the first case is a filler.
        int32_t dir;
    };
    for (const Case& c : {Case{5, 5, false, 0}, Case{6, 0, true, HudDragable::kDragDirRight},
                          Case{0, 6, true, HudDragable::kDragDirDown}, Case{6, -6, true, HudDragable::kDragDirUp},
                          Case{7, -6, true, HudDragable::kDragDirRight}, Case{-6, 0, true, HudDragable::kDragDirLeft}}) {
        runtime().down(150, 150);
        runtime().move(150 + c.dx, 150 + c.dy);
        EXPECT_EQ(element->isDragging(), c.drags) << c.dx << "," << c.dy;
        if (c.drags)
            EXPECT_EQ(element->dragDir(), c.dir) << c.dx << "," << c.dy;
        runtime().up(150 + c.dx, 150 + c.dy);
    }
    element->cleanup();
}

TEST_F(DragTest, ADragDropsOnceAtTheReleaseWithoutAClickAndATransferNeedsNoThreshold) {
    auto element = square();
    std::vector<std::string> drops;
    element->addDropCallback([&](double x, double y) {
        drops.push_back(std::to_string(static_cast<int>(x)) + "," + std::to_string(static_cast<int>(y)));
    });
    runtime().down(150, 150);
    runtime().move(160, 150);
    // The pointer never moved to this point before the release, so the expected "170,155" shows
    // that a drop reports the release position and not the last move at (160, 150).
    runtime().up(170, 155);
    EXPECT_EQ(drops, (std::vector<std::string>{"170,155"}));
    EXPECT_EQ(element->m_Clicks, 0);
    // The plain element's drop detaches its display.
    EXPECT_FALSE(element->dragObject());

    auto copy = rt::Sprite::create();
    runtime().stage().addChild(copy);
    auto transfer = HudElement::create<RecordingDragable>(copy, nullptr);
    // The pointer is placed before the transfer starts because the movement counts from there.
    // Going from (300, 300) to (302, 301) takes the copy from (0, 0) to (2, 1), well under the six
    // pixels that a pressed element needs.
    runtime().move(300, 300);
    transfer->startDragTransfer();
    runtime().move(302, 301);
    EXPECT_EQ(copy->x(), 2);
    EXPECT_EQ(copy->y(), 1);
    element->cleanup();
    transfer->cleanup();
}

class ListTest : public vex::test::HudInputFixture {
protected:
    void SetUp() override {
        HudInputFixture::SetUp();
        m_Holder = HudElement::create<HudElement>(rt::Sprite::create(), nullptr);
        // Kept in a member because tear-down must pass the same listener to remove it. It sits on
        // the holder, the parent of the lists, so one counter serves them all.
        m_OnFinish = [this](rt::Event&) { ++m_Finished; };
        m_Holder->addEventListener(ScrollCollection::kEventFinishScroll, m_OnFinish);
    }
    void TearDown() override {
        // The lists go first, while their parent and the runtime of the base fixture still exist.
        for (const auto& list : m_Lists)
            list->cleanup();
        m_Holder->removeEventListener(ScrollCollection::kEventFinishScroll, m_OnFinish);
        m_Holder->cleanup();
        HudInputFixture::TearDown();
    }
    // The list art with `items` items 50 high at y = 60 i.
    template <typename List = RecordingList, typename... Args> std::shared_ptr<List> list(int items, Args... args) {
        auto made = HudElement::create<List>(place("ListTestMC"), m_Holder.get(), args...);
        for (int index = 0; index < items; ++index) {
            auto item = art::ArtLibrary::create("ListItemTestMC");
            // Twelve items end at 660 + 50 = 710. The window is 300 high, so the scroll position
            // runs from 0 down to 300 - 710 = -410.
            item->setY(60 * index);
            made->addScrollableObject(item);
        }
        m_Lists.push_back(made);
        return made;
    }
    std::shared_ptr<RecordingList> vertical(int items, bool infinite = false) {
        return list<RecordingList>(items, ScrollCollection::kDirectionY, infinite, true);
    }

    std::shared_ptr<HudElement> m_Holder;
    rt::EventListener m_OnFinish;
    std::vector<std::shared_ptr<ScrollCollection>> m_Lists;
    int m_Finished = 0;
};

// Pulling down by 60 pixels from rest would give position 60. The start bound holds it at 0, and
// the items inside do not shift to make up for it.
TEST_F(ListTest, DraggedPastItsStartAListRestsAtTheContainersY) {
    auto scroll = vertical(12);
    runtime().down(100, 100);
    runtime().move(100, 130);
    runtime().move(100, 160);
    EXPECT_EQ(scroll->scrollPosition(), 0);
    EXPECT_EQ(scroll->scrollObjects()[1]->y(), 60);
}

// The last move before the release sets the speed; each frame moves by the speed and then leaves
// 0.96 of it. With 2.08 the release is at -12.08, one frame reaches -14.16, and the next speed of
// 1.9968 ends the coast. With 2.1 the release is at -12.1, the frames reach -14.2 and -16.216, and
// the next speed of 1.93536 ends it.
TEST_F(ListTest, AFlickCoastsUntilItsSpeedFallsBelowTwo) {
    struct Case {
        double lastStep;
        int frames;
        double rest;
    };
    for (const Case& c : {Case{2.08, 1, -14.16}, Case{2.1, 2, -16.216}}) {
        m_Finished = 0;
        auto scroll = vertical(12);
        runtime().down(100, 250);
        runtime().move(100, 240);
        runtime().move(100, 240 - c.lastStep);
        runtime().up(100, 240 - c.lastStep);
        int frames = 0;
        // The cap of 100 turns a coast that never ends into a failed comparison instead of a
        // hanging test.
        while (scroll->isFlicking() && frames < 100) {
            runtime().runFrame();
            ++frames;
        }
        EXPECT_EQ(frames, c.frames) << c.lastStep;
        EXPECT_NEAR(scroll->scrollPosition(), c.rest, 1e-9) << c.lastStep;
        EXPECT_EQ(m_Finished, 1) << c.lastStep;
        // The list lives on until tear-down, so it is disabled here to keep it from reacting to
        // the next case's input and adding to the shared finish count.
        scroll->disable();
    }
}

// The drag leaves the list at -150 with speed 150. The first frame reaches -300 and the second
// would reach -444, so it is cut off at -410. The rest of the 40 frames must not announce a second
// finish.
TEST_F(ListTest, AFlickEndsExactlyAtABound) {
    auto scroll = vertical(12);
    runtime().down(100, 250);
    runtime().move(100, 100);
    runtime().up(100, 100);
    runtime().runFrames(40);
    EXPECT_FALSE(scroll->isFlicking());
    EXPECT_EQ(scroll->scrollPosition(), -410);
    EXPECT_EQ(m_Finished, 1);
}

TEST_F(ListTest, ATapOnACoastingListStopsItAndFlagsItsClick) {
    auto scroll = vertical(12);
    runtime().down(100, 250);
    runtime().move(100, 200);
    runtime().up(100, 200);
    runtime().runFrame();
    // The tap proves something only while the list still coasts, so the test stops here if it does
    // not.
    ASSERT_TRUE(scroll->isFlicking());
    runtime().tap(100, 100);
    EXPECT_FALSE(scroll->isFlicking());
    EXPECT_EQ(scroll->m_ClickFlags, (std::vector<bool>{true}));
    EXPECT_FALSE(scroll->m_FlickInterrupted);
    // An interrupted coast does not count as finished, so the holder hears nothing.
    EXPECT_EQ(m_Finished, 0);
}

TEST_F(ListTest, ItemsOutsideTheWindowEdgesAreHidden) {
    auto scroll = vertical(12);
    const auto& items = scroll->scrollObjects();
    EXPECT_TRUE(items[4]->visible());
    // y 300: on the window's bottom edge.
    EXPECT_FALSE(items[5]->visible());
    // A positive value moves the items up: item 0 goes from 0 to -50 and item 1 from 60 to 10. An
    // item that merely touches an edge counts as outside, at the top as well as at the bottom.
    scroll->scrollByValue(50);
    // Item 0's far edge is now on the top edge.
    EXPECT_FALSE(items[0]->visible());
    EXPECT_TRUE(items[1]->visible());
}

// The two moves add up to 60, which puts item 0 at -60, wholly above the window, and item 11 at
// 600. Item 0 then goes one spacing below that, to 660.
TEST_F(ListTest, WrapAroundPutsAnItemOneSpacingBelowTheLowest) {
    auto scroll = vertical(12, true);
    scroll->setSelectionSpacing(60);
    runtime().down(100, 250);
    runtime().move(100, 244);
    runtime().move(100, 190);
    const auto& items = scroll->scrollObjects();
    EXPECT_EQ(items[0]->y(), 660);
    EXPECT_EQ(items[1]->y(), 0);
}

// Item 0 is already above the window after the first move of 100 and gets further away with the
// second. It keeps following the drag to -200, and the single log entry shows that the message is
// not repeated for each move.
TEST_F(ListTest, WrapAroundWithoutASpacingLogsOnceAndMovesNothingOver) {
    auto scroll = vertical(12, true);
    runtime().down(100, 250);
    runtime().move(100, 150);
    runtime().move(100, 50);
    EXPECT_EQ(scroll->scrollObjects()[0]->y(), -200);
    EXPECT_EQ(loggedCount("wrap-around without a selection spacing"), 1);
}

TEST_F(ListTest, ArtWithoutAContentContainerIsRefusedByName) {
    auto art = place("OkButtonMC");
    try {
        HudElement::create<ScrollCollection>(art, nullptr, ScrollCollection::kDirectionY, false, true);
        // Reached only if nothing was thrown; without it the test would pass in that case.
        ADD_FAILURE() << "built";
    } catch (const rt::Error& error) {
        EXPECT_NE(std::string(error.what()).find("OkButtonMC"), std::string::npos) << error.what();
    }
}

TEST_F(ListTest, ASideDragStartsAfterTwelvePixelsLeftAndStopsTheScrolling) {
    auto side = list<SideList>(12, HudDragable::kDragDirLeft);
    std::vector<std::string> drops;
    side->addDropCallback([&](double x, double y) {
        drops.push_back(std::to_string(static_cast<int>(x)) + "," + std::to_string(static_cast<int>(y)));
    });
    runtime().down(150, 200);
    std::vector<bool> started;
    for (double x : {145.0, 140.0, 135.0, 130.0, 125.0}) {
        runtime().move(x, 200);
        started.push_back(side->isSideDragStarted());
    }
    // At x = 135, 15 pixels left of the press, the side drag has not begun; at 130 it has, and it
    // stays started for the next move.
    EXPECT_EQ(started, (std::vector<bool>{false, false, false, true, true}));
    runtime().up(125, 200);
    EXPECT_EQ(drops, (std::vector<std::string>{"125,200"}));
    EXPECT_FALSE(side->isFlicking());
    // The sideways movement has left the list where it was, and the release has set off no
    // coasting.
    EXPECT_EQ(side->scrollPosition(), 0);

    // Straight up scrolls: it counts as Right.
    runtime().down(100, 250);
    runtime().move(100, 240);
    // The earlier side drag must not carry over: the new press is judged afresh and scrolls by its
    // 10 pixels.
    EXPECT_EQ(side->scrollPosition(), -10);
    EXPECT_FALSE(side->isSideDragStarted());
    runtime().up(100, 240);
}

TEST_F(ListTest, TheLeftSectorExcludesItsLimits) {
    auto side = list<SideList>(1, HudDragable::kDragDirLeft);
    // Turns an angle into a unit movement. With y growing downwards, 90 degrees is straight down
    // and 270 straight up.
    const auto direction = [](double degrees) {
        const double radians = degrees * std::numbers::pi / 180;
        return std::pair<double, double>(std::cos(radians), std::sin(radians));
    };
    // This movement is exactly 255 degrees.
    const std::pair<double, double> at255(-0.25881904510252063, -0.9659258262890683);
    // Guards the literal above: one rounding step off 255 and the case would no longer test the
    // limit itself. The angle comes back as -105, hence the added 360.
    ASSERT_EQ(engine::MathUtils::angle(at255.first, at255.second) + 360, 255);
    // Left lies strictly between 115 and 255 degrees. The upper limit is tested exactly, the lower
    // one is bracketed by 114.9 and 115.1. Everything else tried here, straight up and down
    // included, counts as Right.
    for (const auto& [movement, dir] : std::vector<std::pair<std::pair<double, double>, int32_t>>{
             {at255, HudDragable::kDragDirRight}, {direction(254.9), HudDragable::kDragDirLeft},
             {direction(115.1), HudDragable::kDragDirLeft}, {direction(114.9), HudDragable::kDragDirRight},
             {direction(180), HudDragable::kDragDirLeft}, {direction(90), HudDragable::kDragDirRight},
             {direction(270), HudDragable::kDragDirRight}})
        EXPECT_EQ(side->posToDir(movement.first, movement.second), dir) << movement.first << "," << movement.second;
}

class CenterList : public ScrollCollectionCenterSelect {
public:
    using ScrollCollectionCenterSelect::protrudeElementFromCenter;
    using ScrollCollectionCenterSelect::ScrollCollectionCenterSelect;
};

// Pickers over ListTestMC with OkButtonMC items (40 high, 60 apart): the
// centre is (100, 150), so an item is centred at y 130.
class CenterSelectTest : public ListTest {
protected:
    // Ids run upwards from first without gaps, so a test can derive the expected id from an item's
    // index.
    static rt::Value records(int first, int count) {
        auto list = rt::Array::create();
        for (int id = first; id < first + count; ++id) {
            auto record = std::make_shared<PickRecord>();
            record->m_Id = id;
            list->push(rt::Value(std::static_pointer_cast<rt::Object>(record)));
        }
        return rt::Value(std::static_pointer_cast<rt::Object>(list));
    }
    // The records are bound and the protrusion type is set before the life cycle calls, so both
    // are in place when the list initialises itself.
    std::shared_ptr<CenterList>
    picker(int count, int32_t protrusion = ScrollCollectionCenterSelect::kProtrudeLeftLinear) {
        auto made = HudElement::create<CenterList>(
            place("ListTestMC"), m_Holder.get(), ScrollCollection::kDirectionY, false, "OkButtonMC",
            &PickRecord::staticClassInfo(), &game::hud::ButtonElement::staticClassInfo());
        bind(*made, records(0, count));
        made->setProtrutionType(protrusion);
        // The life cycle a dialog runs over its children.
        made->initVariables();
        made->updateDisplay();
        made->initCompleted();
        // Measured again with the items' size, as when the list reaches the stage.
        made->setCenterPointPercentage(0.5);
        // Registered so that tear-down cleans the picker up before the holder.
        m_Lists.push_back(made);
        return made;
    }
    static void bind(const HudElement& list, const rt::Value& value) {
        HudVariableManager::addToHash(list.getHudElementName(HudVariableManager::kValueCenterSelectList, ""),
                                      value);
    }
    // The id of the record bound under the child name ("?": the selection), or -1.
    static int boundId(const HudElement& list, const std::string& child = "?") {
        // A name with nothing bound gives no record, which becomes -1; the ids used here start at
        // 0, so the two cannot be confused.
        const auto record = HudVariableManager::getHashValue(
                                list.getHudElementName(HudVariableManager::kValueCenterSelectItem, child))
                                .as<PickRecord>();
        return record ? record->m_Id : -1;
    }
    // Finds the selection by element identity, not by record, and gives -1 when it is not among
    // the selectable elements.
    static int selectedIndex(const CenterList& list) {
        const auto& elements = list.selectableObjects();
        const auto found = std::find(elements.begin(), elements.end(), list.getSelectedObject());
        return found == elements.end() ? -1 : static_cast<int>(found - elements.begin());
    }
};

// The offset peaks at 55 in the centre and is gone at a distance of 165. The linear type gives up
// a third of a pixel per pixel: -55 + 12 / 3 = -51. The other type drops faster, to 55 / 16 =
// 3.4375 at half the distance. The result says whether the item counts as centred, which holds at
// 10.5 but not at 12.
TEST_F(CenterSelectTest, ItemsProtrudeByTheirDistanceFromTheCentre) {
    auto list = picker(1);
    struct Case {
        int32_t type;
        double distance;
        double x;
        bool centred;
    };
    for (const Case& c :
         {Case{ScrollCollectionCenterSelect::kProtrudeRightExpo, 82.5, 3.4375, false},
          Case{ScrollCollectionCenterSelect::kProtrudeRightExpo, 165, 0, false},
          Case{ScrollCollectionCenterSelect::kProtrudeLeftLinear, 0, -55, true},
          Case{ScrollCollectionCenterSelect::kProtrudeLeftLinear, 12, -51, false},
          Case{ScrollCollectionCenterSelect::kProtrudeLeftLinear, 10.5, -51.5, true}, Case{0, 0, 7, false}}) {
        list->setProtrutionType(c.type);
        auto item = art::ArtLibrary::create("OkButtonMC");
        // An x that neither protrusion type yields in these cases, so type 0 can be seen to leave
        // the item alone, even in the exact centre.
        item->setX(7);
        item->setY(130 + c.distance);
        EXPECT_EQ(list->protrudeElementFromCenter(*item), c.centred) << c.type << " at " << c.distance;
        EXPECT_DOUBLE_EQ(item->x(), c.x) << c.type << " at " << c.distance;
    }
}

// The moves add up to 50 pixels upwards. Item 1 ends at y 140, 10 from its centred place, and item
// 0 is then 50 away. The listener reads the binding while the event runs, so the recorded 1 shows
// that the record is bound before the announcement.
TEST_F(CenterSelectTest, ADragAnnouncesEachNewSelectionOnceAfterBindingIt) {
    auto list = picker(5);
    ASSERT_EQ(list->selectableObjects().size(), 5u);
    EXPECT_EQ(selectedIndex(*list), 0);
    EXPECT_EQ(boundId(*list), 0);
    EXPECT_EQ(list->scrollObjects()[0]->y(), 130);
    EXPECT_EQ(list->scrollObjects()[0]->x(), -55);
    std::vector<int> announced;
    rt::EventListener onSelected = [&](rt::Event&) { announced.push_back(boundId(*list)); };
    list->addEventListener(ScrollCollectionCenterSelect::kEventNewCenterSelected, onSelected);
    runtime().down(150, 200);
    for (double y : {190.0, 160.0, 150.0})
        runtime().move(150, y);
    EXPECT_EQ(announced, (std::vector<int>{1}));
    EXPECT_EQ(selectedIndex(*list), 1);
    runtime().up(150, 150);
    // The listener refers to locals of this test, while the list lives until tear-down, so it has
    // to go before they do.
    list->removeEventListener(ScrollCollectionCenterSelect::kEventNewCenterSelected, onSelected);
}

TEST_F(CenterSelectTest, AReleaseOffCentreGlidesAndSnapsTheSelectionAndATapWhenCentredStartsNothing) {
    auto list = picker(5);
    runtime().tap(150, 200);
    EXPECT_FALSE(list->isFlicking());
    // Rest slightly off-centre: item 0 stands 12 pixels high.
    runtime().down(150, 200);
    runtime().move(150, 190);
    // A last step of 1 is too slow to coast, so what keeps the list moving after the release is
    // the way back to the centre.
    runtime().move(150, 189);
    runtime().up(150, 189);
    ASSERT_TRUE(list->isFlicking());
    // The first frame starts the repositioning and the second one ends it exactly at y 130, with
    // full protrusion.
    runtime().runFrame();
    EXPECT_TRUE(list->isRepositioning());
    EXPECT_TRUE(list->isFlicking());
    runtime().runFrame();
    EXPECT_FALSE(list->isFlicking());
    EXPECT_EQ(list->scrollObjects()[0]->y(), 130);
    EXPECT_EQ(list->scrollObjects()[0]->x(), -55);
    EXPECT_EQ(selectedIndex(*list), 0);
    // Only a lower bound is set: the end must be announced, but the number of announcements is
    // left open.
    EXPECT_GE(m_Finished, 1);
}

// Item 0 is centred at 130 and item 4 lies 240 further down, so the position ends at 130 - 240 =
// -110. The drag of 260 goes past that and is held there. Item 4 is then centred already, which
// leaves nothing to glide.
TEST_F(CenterSelectTest, AFlickIntoAnEndSnapsAtOnceWithoutGliding) {
    auto list = picker(5);
    runtime().down(150, 280);
    runtime().move(150, 20);
    runtime().up(150, 20);
    EXPECT_EQ(list->scrollPosition(), -110);
    runtime().runFrame();
    EXPECT_FALSE(list->isFlicking());
    EXPECT_FALSE(list->isRepositioning());
    EXPECT_EQ(selectedIndex(*list), 4);
    EXPECT_EQ(boundId(*list), 4);
    EXPECT_EQ(list->scrollObjects()[4]->y(), 130);
}

TEST_F(CenterSelectTest, ResetListRebuildsFromTheBindingWithoutStaleElements) {
    auto list = picker(5);
    // This is a copy of the vector, so the old elements stay alive for the checks after the reset.
    const auto old = list->selectableObjects();
    std::vector<std::string> oldNames;
    for (const auto& element : old)
        oldNames.push_back(element->getDisplay()->name());
    bind(*list, records(10, 5));
    list->resetList();
    const auto& now = list->selectableObjects();
    ASSERT_EQ(now.size(), 5u);
    EXPECT_EQ(list->scrollObjects().size(), 5u);
    // The three parts of the art and the five items.
    EXPECT_EQ(list->children().size(), 8u);
    for (size_t index = 0; index < old.size(); ++index) {
        EXPECT_TRUE(old[index]->isCleanedUp());
        EXPECT_EQ(std::count(list->children().begin(), list->children().end(), old[index]), 0);
        // The old names must be unbound and not reused: a new item under an old name would give
        // its own id here instead of -1.
        EXPECT_EQ(boundId(*list, oldNames[index]), -1);
        EXPECT_EQ(boundId(*list, now[index]->getDisplay()->name()), 10 + static_cast<int>(index));
    }
    EXPECT_EQ(selectedIndex(*list), 0);
    EXPECT_EQ(boundId(*list), 10);
    EXPECT_EQ(list->scrollObjects()[0]->y(), 130);
}

TEST_F(CenterSelectTest, WithoutAPressAreaItLogsOnceAndIgnoresPresses) {
    auto art = rt::Sprite::create();
    art->setName("bare");
    art->addChild(art::ArtLibrary::create("MaskParentObjectMC"));
    runtime().stage().addChild(art);
    auto list = HudElement::create<CenterList>(art, m_Holder.get(), ScrollCollection::kDirectionY, false, "",
                                               nullptr, nullptr);
    m_Lists.push_back(list);
    // The log is counted after this call, so construction and the new centre point together may
    // add only one entry.
    list->setCenterPointPercentage(0.4);
    EXPECT_EQ(loggedCount("has no ScrollCollectionTargetAreaMC"), 1);
    runtime().down(10, 10);
    runtime().move(10, 40);
    // The move of 30 pixels would be plenty to scroll a working list, yet even the press is not
    // registered.
    EXPECT_FALSE(list->isMouseDown());
    runtime().up(10, 40);
    EXPECT_EQ(list->scrollPosition(), 0);
}

} // namespace
