// The player's side of the battle view: the speed buttons, the wheel, the
// names and the item bar, the gestures that become orders (read through the
// touch processor of a 1024 x 768 stage and the view's trace lines), the
// pause button, the time-limit warning and the aiming marks.

#include "game/battle/BattlePicturesFixture.h"

#include "engine/creatures/vo/MonsterModShape.h"
#include "engine/defs/vo/IntPoint.h"
#include "engine/objects/Model.h"
#include "game/battle/Battle.h"
#include "game/battle/BattleAttackLine.h"
#include "game/battle/BattleElementWheel.h"
#include "game/battle/BattleEvent.h"
#include "game/battle/BattleGrid.h"
#include "game/battle/BattleItem.h"
#include "game/battle/BattleReadyText.h"
#include "game/battle/BattleTreasure.h"
#include "game/battle/BattleTreasureSource.h"
#include "game/battle/BattleViewInput.h"
#include "game/battle/PlayerBattle.h"
#include "game/battle/PlayerControlledSimulation.h"
#include "gpu2d/animation/Juggler.h"
#include "gpu2d/display/Image.h"
#include "gpu2d/events/ITouchProcessor.h"
#include "gpu2d/events/Touch.h"
#include "gpu2d/events/TouchEvent.h"
#include "gpu2d/events/TouchPhase.h"
#include "gpu2d/text/TextField.h"
#include "managers/ui/DialogManager.h"
#include "rt/display/Sprite.h"
#include "rt/events/EventDispatcher.h"
#include "rt/lang/Vector.h"
#include "support/FakeBattleServices.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

namespace {

using game::battle::BattleGrid;
using game::battle::BattleView;
using game::battle::BattleViewInput;

// A beast of the bundled content whose shape, element and life a test may set.
class InputBeast : public game::battle::BattleMonster {
public:
    using BattleMonster::BattleMonster;
    // Falls back to the content's shape while the field is null, so a beast behaves as bundled
    // until a test sets a shape of its own.
    std::shared_ptr<managers::vo::MonsterModShape> getAttackShape() const override {
        return shape ? shape : BattleMonster::getAttackShape();
    }
    // The optional tells "not set" from every integer, so no element number has to be kept back to
    // mean "use the content's".
    int32_t getElementId() const override { return element ? *element : BattleMonster::getElementId(); }
    // Lets a test fell a beast at an exact moment, for instance in the middle of a drag, without
    // fighting a battle for it.
    void setIsActive(bool active) { setActive(active); }

    std::shared_ptr<managers::vo::MonsterModShape> shape;
    std::optional<int32_t> element;
};

// Keeps the offsets in the order given. The marks test depends on that: it pairs the first placed
// icon with the second offset, the next with the third, and so on, since the first offset {0, 0}
// is the target itself.
std::shared_ptr<managers::vo::MonsterModShape> inputShape(std::vector<std::pair<int32_t, int32_t>> offsets) {
    auto shape = std::make_shared<managers::vo::MonsterModShape>();
    shape->m_Positions = rt::VectorObject::create();
    for (const auto& [x, y] : offsets)
        shape->m_Positions->push(rt::Value(std::make_shared<managers::vo::IntPoint>(x, y)));
    return shape;
}

// An open dialog as the dialog manager sees one.
class InputOpenDialog : public managers::ManagedDialog {
public:
    const std::shared_ptr<rt::DisplayObject>& dialogDisplay() const override { return m_Display; }
    // Answers false to every flag, so the dialog is an ordinary one to whoever asks; being open is
    // all that the button tests need from it.
    bool doesDialogHaveFlag(uint32_t) const override { return false; }
    void onAndroidBackButton() override {}
    void close() override {}
    void updateDialogDisplay() override {}
    rt::EventDispatcher& dialogEvents() override { return *m_Events; }
    std::string dialogClassName() const override { return "InputOpenDialog"; }

private:
    // A real sprite and a real dispatcher, because the two accessors hand out references to them
    // and dialogEvents() dereferences its pointer.
    std::shared_ptr<rt::DisplayObject> m_Display = rt::Sprite::create();
    std::shared_ptr<rt::EventDispatcher> m_Events = std::make_shared<rt::EventDispatcher>();
};

// Holds one simulation and one view at a time, both made by makeView(). Input goes in through
// touch(), drag(), tap() or release(), and results are read from the beasts' targets, the view's
// display objects and the trace lines. Stage size, scale, trace hook and click switch are global,
// so TearDown() has to put each of them back.
class BattleViewInputTest : public vex::test::BattlePicturesFixture {
protected:
    // The base set-up comes first because setStage() reads the gpu. The trace hook is static and
    // captures this fixture, so it may not outlive the test; TearDown() clears it.
    void SetUp() override {
        BattlePicturesFixture::SetUp();
        setStage(1024, 768, 1);
        BattleView::s_Trace = [this](const std::string& line) { lines.push_back(line); };
    }
    // The view and the simulation go first, while the stage and the trace hook they may still use
    // are in place. Globals::stage is a plain pointer into the gpu's stage, so it is cleared
    // before the base class tears down.
    void TearDown() override {
        dropView();
        BattleView::s_Trace = nullptr;
        // Restored here as well as in the test that turns it off, so that the switch is on again
        // for the next test however that one ends.
        game::battle::Battle::s_AllowClickTarget = true;
        game::Globals::stage = nullptr;
        gpu->stage()->setStageWidth(320);
        gpu->stage()->setStageHeight(240);
        game::Globals::s_GlobalScale = 1;
        BattlePicturesFixture::TearDown();
    }

    // Changes the gpu's stage and the globals together. The tests call it before makeView(), so
    // that the view is built for the new size; a stage of 2048 x 1536 goes with a scale of 2.
    void setStage(int32_t width, int32_t height, double scale) {
        gpu->stage()->setStageWidth(width);
        gpu->stage()->setStageHeight(height);
        game::Globals::stage = gpu->stage().get();
        game::Globals::s_GlobalScale = scale;
    }

    // Destroys the view before the simulation, because the view was built on that simulation and
    // may still let go of things in it. Does nothing for what was never made, so makeView() can
    // call it first. Pointers from add(), at() and getLine() must not be used afterwards. The
    // trace lines are kept.
    void dropView() {
        if (view)
            view->destroy();
        view.reset();
        if (simulation)
            simulation->destroy();
        simulation.reset();
        beasts.clear();
    }

    // Fighters on the given places of each side (level 18 at home, 1 abroad),
    // a started battle one tick in.
    void makeView(std::vector<int32_t> own = {0, 1}, std::vector<int32_t> enemies = {3, 4},
                  bool tick = true) {
        // Lets a test call makeView() in a loop: each call starts from a new battle and a new
        // view, with no target, drag or earlier tap left over.
        dropView();
        simulation = std::make_shared<game::battle::PlayerControlledSimulation>();
        // A fixed seed keeps the battle the same from run to run.
        simulation->setSeed(3);
        // The view exists before the first beast is added, so it sees every arrival; the aiming
        // lines of the own beasts depend on this.
        view = std::make_shared<BattleViewInput>(simulation, nullptr);
        for (const int32_t position : own)
            add(1, position, 18);
        for (const int32_t position : enemies)
            add(2, position, 1);
        simulation->startBattle();
        // Without the tick a test can still change the simulation's settings before its first
        // update, as the pause test does.
        if (tick)
            simulation->update();
    }

    // Builds a beast from the content's data record 239 without animations. Side and position are
    // set before addEntity(), so the simulation receives a beast that already has its place. The
    // returned pointer is plain; the beasts list keeps its owner until dropView().
    InputBeast* add(int32_t side, int32_t position, int32_t level) {
        auto data = rt::Object::create();
        data->set("tagId", rt::Value(239));
        data->set("level", rt::Value(level));
        data->set("evolutionStage", rt::Value(1));
        auto options = rt::Object::create();
        options->set("noAnims", rt::Value(true));
        auto result = std::make_shared<InputBeast>(
            engine::Monster::objectConstructor(rt::Value(data), rt::Value(options)));
        result->setSide(side);
        result->setPosition(position);
        simulation->addEntity(result);
        beasts.push_back(result);
        return result.get();
    }

    // Gives null for an empty place and also for one held by something other than an InputBeast,
    // such as a chest. Most callers use the result unchecked, so ask only for places the test has
    // filled.
    InputBeast* at(int32_t side, int32_t position) const {
        return dynamic_cast<InputBeast*>(simulation->getEntity(side, position));
    }

    static rt::Point cell(int32_t side, int32_t position) {
        return BattleView::getScreenPosition(side, position);
    }

    // Queues one touch and has it processed at once, so its effect can be checked on the next
    // line. Each call makes an event of its own; to bring two fingers down in a single event, a
    // test must enqueue both itself and then advance once.
    void touch(const char* phase, rt::Point point, int32_t id = 1) {
        gpu->touchProcessor()->enqueue(id, phase, point.x, point.y);
        gpu->touchProcessor()->advanceTime(0);
    }
    // Sends a move to the end point before the release, as a finger would, so that the view's drag
    // handling sees the target before the touch ends there.
    void drag(rt::Point from, rt::Point to, int32_t id = 1) {
        touch(gpu2d::events::TouchPhase::BEGAN, from, id);
        touch(gpu2d::events::TouchPhase::MOVED, to, id);
        touch(gpu2d::events::TouchPhase::ENDED, to, id);
    }
    // A drag of no length: the finger comes down, reports a move and lifts, all at the same point.
    void tap(rt::Point point, int32_t id = 1) { drag(point, point, id); }

    // A release on a button as the touch processor delivers it.
    static void release(const std::shared_ptr<gpu2d::display::DisplayObject>& target) {
        // Sends the event straight to the target, with no hit test. That is why it can also reach
        // a hidden button, which the speed test uses to show that the handler itself refuses one.
        auto finger = std::make_shared<gpu2d::events::Touch>(9);
        finger->setTarget(target);
        finger->setPhase(gpu2d::events::TouchPhase::ENDED);
        gpu2d::events::TouchEvent event(gpu2d::events::TouchEvent::TOUCH, gpu2d::events::TouchList{finger});
        finger->dispatchEvent(event);
    }

    std::vector<std::string> linesStartingWith(const std::string& prefix) const {
        std::vector<std::string> found;
        for (const std::string& line : lines) {
            // rfind with a start of 0 can match only at the beginning of the line, so "item "
            // finds "item 505 -> none slid-back" but not a line with "item " further on.
            if (line.rfind(prefix, 0) == 0)
                found.push_back(line);
        }
        return found;
    }

    // A chest on a row of the enemy side, shown as when its row is empty.
    game::battle::BattleTreasure* addChest(int32_t row) {
        // The row is given as a bit: row 2 becomes 1u << 2 = 4. Places count down the rows of a
        // column, three to a column, so row 2 holds places 2 and 5; both are free when the enemies
        // stand on 3 and 4.
        simulation->setLunarJackAmount(2, std::make_shared<game::battle::BattleTreasureSource>(
                                              30, BattleGrid::createChestOptions(1, 1u << row)));
        for (const auto& chest : simulation->getTreasures(2)) {
            if (chest->getPosition() != row)
                continue;
            // Updates the chest at once with the present battle time, so the caller need not run
            // the simulation until it appears.
            chest->updateTreasure(simulation->getBattleTime());
            return chest.get();
        }
        return nullptr;
    }

    // Dereferences at(), so the own beast must be there. The enemy() helper does not and simply
    // gives null for an empty place or a chest.
    game::battle::IBattleTarget* targetOf(int32_t position) const { return at(1, position)->getTarget(); }
    game::battle::IBattleTarget* enemy(int32_t position) const { return at(2, position); }

    std::shared_ptr<game::battle::PlayerControlledSimulation> simulation;
    std::shared_ptr<BattleViewInput> view;
    // Keeps the beasts alive for the plain pointers the tests hold, whatever the simulation does
    // with its own references.
    std::vector<std::shared_ptr<InputBeast>> beasts;
    // Collects over the whole test, across several makeView() calls too. A test that expects no
    // line of a kind after an earlier action has to clear it first.
    std::vector<std::string> lines;
    vex::test::BattleServicesScope services;
};

// ---- speed, wheel, names ---------------------------------------------------------------

TEST_F(BattleViewInputTest, ATapMovesTheSpeedAlongOneTwoFourAndOnlyThoseSpeedsShowAButton) {
    makeView();
    // Three digits for the buttons one, two and four, so "010" means that only the second shows.
    // Comparing the string checks in one step that the other two are hidden.
    const auto visible = [this] {
        std::string shown;
        for (const auto* button :
             {&view->speedOneButton(), &view->speedTwoButton(), &view->speedFourButton()})
            shown += (*button)->visible() ? "1" : "0";
        return shown;
    };
    EXPECT_EQ(visible(), "000") << "hidden until the style offers them";
    EXPECT_DOUBLE_EQ(view->speedOneButton()->y(), 768 * 0.73);
    view->setSpeedOptionsAvailable(true);
    EXPECT_EQ(visible(), "100");
    // With a dialog open the release reaches the button but must leave the speed at 1. It may
    // write no trace line either: the list checked below has exactly three speed lines.
    managers::DialogManager::pushDialog(std::make_shared<InputOpenDialog>());
    ASSERT_TRUE(managers::DialogManager::hasDialog());
    release(view->speedOneButton());
    EXPECT_EQ(simulation->getBattleSpeed(), 1) << "not while a dialog is open";
    managers::DialogManager::reset();
    release(view->speedOneButton());
    EXPECT_EQ(simulation->getBattleSpeed(), 2);
    EXPECT_EQ(visible(), "010");
    release(view->speedTwoButton());
    EXPECT_EQ(simulation->getBattleSpeed(), 4);
    release(view->speedFourButton());
    EXPECT_EQ(simulation->getBattleSpeed(), 1);
    EXPECT_EQ(linesStartingWith("speed "), (std::vector<std::string>{"speed 2", "speed 4", "speed 1"}));
    // A hidden button changes nothing.
    release(view->speedFourButton());
    EXPECT_EQ(simulation->getBattleSpeed(), 1);
    // Speeds 3 and 5 have no button of their own, so all three stay hidden although the speed
    // buttons are on offer.
    for (const int32_t frenzy : {3, 5}) {
        simulation->setBattleSpeed(frenzy);
        view->showSpeedButton();
        EXPECT_EQ(visible(), "000") << frenzy;
    }
    simulation->setBattleSpeed(1);
    view->showSpeedButton();
    // The speed is back at 1, which has a button, so the empty row can come only from the event
    // and not from an odd speed as in the loop above.
    game::battle::BattleEvent frenzy(game::battle::BattleEvent::kLunarFrenzy);
    simulation->dispatchEvent(frenzy);
    EXPECT_EQ(visible(), "000") << "the frenzy hides them";
}

TEST_F(BattleViewInputTest, TheSceneMakesAnInputViewAndItsStyleOffersTheSpeedButton) {
    auto scene = std::make_shared<game::battle::PlayerBattle>(nullptr);
    ASSERT_TRUE(scene->inputView());
    const auto& one = scene->inputView()->speedOneButton();
    // Style 0 stands between the other two so that the button has to go away again and then come
    // back, not just appear once.
    for (const auto& [style, shown] : {std::pair{1, true}, std::pair{0, false}, std::pair{2, true}}) {
        scene->setBattleStyle(style);
        EXPECT_EQ(one->visible(), shown) << style;
    }
    // This scene is not the fixture's view, so dropView() does not reach it and the test has to
    // destroy it.
    scene->destroy();
}

TEST_F(BattleViewInputTest, TheWheelSitsTopCentreAndTheNamesAtTheBottomFifths) {
    makeView();
    const auto& wheel = view->elementChart();
    ASSERT_TRUE(wheel);
    EXPECT_DOUBLE_EQ(wheel->x(), 512 - wheel->width() * 0.5);
    EXPECT_DOUBLE_EQ(wheel->y(), 5);
    const rt::Point centre = view->getElementChartPos();
    EXPECT_DOUBLE_EQ(centre.x, wheel->x() + wheel->width() * 0.5);
    EXPECT_DOUBLE_EQ(centre.y, 5 + wheel->height() * 0.5);

    view->setPlayersNames("Ann", "Bartholomew");
    const auto& left = view->leftPlayerName();
    const auto& right = view->rightPlayerName();
    ASSERT_TRUE(left && right);
    EXPECT_DOUBLE_EQ(left->scaleX(), 1.4);
    // The middles lie at 204.8 and 819.2. The width of a name includes its scale, so it is divided
    // by 1.4 first: a name 140 wide is 100 unscaled and starts at 204.8 - 50 = 154.8, which puts
    // its drawn middle a little to the right of the fifth.
    for (const auto& [name, fifth] : {std::pair{left, 1024.0 / 5}, std::pair{right, 1024.0 * 4 / 5}}) {
        const double unscaled = name->width() / name->scaleX();
        EXPECT_GT(unscaled, 0);
        EXPECT_NEAR(name->x(), fifth - unscaled * 0.5, 1e-9) << "centred on the unscaled width";
        EXPECT_DOUBLE_EQ(name->y(), 718);
        EXPECT_EQ(name->parent(), view->namesLayer().get());
    }
}

// ---- item bar --------------------------------------------------------------------------

TEST_F(BattleViewInputTest, ItemSlotsArePlacedAndHitTestedWithOneFormula) {
    struct Case {
        int32_t width;
        int32_t height;
        double scale;
        std::vector<double> xs;
        // Each point goes with the index of the item expected there; -1 means that no item may be
        // found.
        std::vector<std::pair<rt::Point, int32_t>> hits;
    };
    // Three slots stand around the middle of the stage, 100 apart at scale 1 and 200 apart at
    // scale 2. The height above the bottom edge stays 70 in both: y is 698 and 1466. So (455, 700)
    // is 43 right of slot 0 and hits it, while (455, 650) is 48 above the slots and misses.
    const Case cases[] = {
        {1024,
         768,
         1,
         {412, 512, 612},
         {{rt::Point(455, 700), 0}, {rt::Point(455, 650), -1}, {rt::Point(700, 760), -1}}},
        // On a doubled stage the boxes stay under the icons.
        {2048, 1536, 2, {824, 1024, 1224}, {{rt::Point(1090, 1500), 1}, {rt::Point(1300, 1466), 2}}},
    };
    for (const Case& c : cases) {
        setStage(c.width, c.height, c.scale);
        makeView();
        std::vector<std::shared_ptr<game::battle::BattleItem>> items;
        for (const int32_t id : {503, 504, 505}) {
            items.push_back(game::battle::BattleItem::itemFromItemInfo(id, 0));
            simulation->addItem(items.back());
        }
        // Slots follow the order in which the items were added, so index n belongs to the nth
        // item.
        for (size_t index = 0; index < items.size(); ++index) {
            const rt::Point slot = view->getScreenPositionForItemIndex(static_cast<int32_t>(index));
            EXPECT_DOUBLE_EQ(slot.x, c.xs[index]) << c.width;
            EXPECT_DOUBLE_EQ(slot.y, c.height - 70);
        }
        for (const auto& [point, index] : c.hits) {
            const auto found = view->getItemAtScreenPosition(point.x, point.y);
            EXPECT_EQ(found, index < 0 ? nullptr : items[static_cast<size_t>(index)])
                << point.x << "," << point.y;
        }
    }
}

TEST_F(BattleViewInputTest, IconsCloseUpAfterAUseAndCountersCountTheSharedCooldown) {
    makeView();
    const auto tonic = game::battle::BattleItem::itemFromItemInfo(505, 0);
    const auto other = game::battle::BattleItem::itemFromItemInfo(503, 0);
    const auto second = game::battle::BattleItem::itemFromItemInfo(505, 0);
    for (const auto& item : {tonic, other, second})
        simulation->addItem(item);
    // Asks the view afresh on each call, so it follows the row as it closes up and also works on
    // the second view made at the end of the test.
    const auto iconX = [this](const std::shared_ptr<game::battle::BattleItem>& item) {
        const rt::Point point = view->getScreenPositionFromItem(item.get());
        return point.x;
    };
    EXPECT_DOUBLE_EQ(iconX(tonic), 412);
    // Uses up the first of three items. The two left are centred again: from 412, 512 and 612 the
    // row becomes 462 and 562.
    ASSERT_TRUE(simulation->useItem(tonic, simulation->getEntityPtr(1, 0)));
    EXPECT_DOUBLE_EQ(iconX(other), 462);
    EXPECT_DOUBLE_EQ(iconX(second), 562);
    gpu2d::text::TextField* counter = view->getItemTimer(second.get());
    ASSERT_TRUE(counter) << "the same kind cools down";
    EXPECT_EQ(counter->text(), "999") << "until the next counter update";
    EXPECT_FALSE(view->getItemTimer(other.get()));
    // Reads the cooldown from the second tonic, because the first was used and is no longer in the
    // bar.
    const auto cooldown = [&] { return simulation->getItemCooldown(second); };
    // Runs the simulation until the given number of ticks is left, then updates the view once,
    // since the counter text and the dark icon change only there. It also stops when the battle
    // ends, so that a cooldown that never runs down cannot hang the test.
    const auto stepTo = [&](int32_t left) {
        while (cooldown() > left && !simulation->isBattleEnded())
            simulation->update();
        view->update();
    };
    // Thirty ticks make one count, and a started one counts in full: 31 ticks left read "2", 30
    // left read "1". The assertion makes sure that the loop stopped at 31 and not at the end of
    // the battle.
    stepTo(31);
    ASSERT_EQ(cooldown(), 31);
    EXPECT_EQ(counter->text(), "2");
    stepTo(30);
    EXPECT_EQ(counter->text(), "1");
    // Counts the icons with a filter. The items layer also holds the counters, which are not
    // models and are passed over by the cast.
    const auto darkened = [this] {
        int count = 0;
        for (int32_t index = 0; index < view->itemsLayer()->numChildren(); ++index) {
            const auto& child = view->itemsLayer()->getChildAt(index);
            count += dynamic_cast<engine::Model*>(child.get()) && child->filter() ? 1 : 0;
        }
        return count;
    };
    EXPECT_EQ(darkened(), 1) << "the cooling icon is dark";
    stepTo(0);
    EXPECT_FALSE(view->getItemTimer(second.get())) << "the counter goes with the cooldown";
    EXPECT_EQ(darkened(), 0) << "and the icon is bright again";

    // A single item stands in the middle of the stage, at 512. The new view also shows that the
    // place depends on the items present and not on earlier ones.
    const auto lone = game::battle::BattleItem::itemFromItemInfo(504, 0);
    makeView();
    simulation->addItem(lone);
    EXPECT_DOUBLE_EQ(iconX(lone), 512);
}

// ---- beast drags -----------------------------------------------------------------------

TEST_F(BattleViewInputTest, ADragFromABeastToAnEnemyOrdersItAndLeavesAStem) {
    makeView();
    drag(cell(1, 0), cell(2, 4));
    EXPECT_EQ(linesStartingWith("order "), (std::vector<std::string>{"order 1:0 -> 2:4"}));
    EXPECT_EQ(targetOf(0), enemy(4));
    const auto* line = view->getLine(at(1, 0));
    ASSERT_TRUE(line);
    EXPECT_TRUE(line->visible());
    EXPECT_DOUBLE_EQ(line->aimWidth(), BattleViewInput::kTargetLineStemLength);
    EXPECT_FALSE(view->isDragging());
    EXPECT_FALSE(view->isTouching());

    // Over empty ground the earlier target stays and the stem points at it.
    lines.clear();
    drag(cell(1, 0), rt::Point(512, 300));
    EXPECT_TRUE(linesStartingWith("order ").empty());
    EXPECT_EQ(targetOf(0), enemy(4));
    // The stem has a fixed length of 130 and only its direction follows the target: it points 40
    // above the enemy's graphic, not at the place where the finger was lifted.
    const auto* graphic = view->getEntityGraphic(at(2, 4));
    ASSERT_TRUE(graphic);
    EXPECT_NEAR(line->rotation(), std::atan2(graphic->y() - 40 - line->y(), graphic->x() - line->x()), 1e-9);
    EXPECT_DOUBLE_EQ(line->aimWidth(), 130);

    // A beast without a target hides its line again.
    drag(cell(1, 1), rt::Point(512, 300));
    EXPECT_FALSE(view->getLine(at(1, 1))->visible());
    EXPECT_EQ(targetOf(1), nullptr);
}

TEST_F(BattleViewInputTest, OnlyActiveTargetsOfTheEnemySideTakeADraggedOrder) {
    // The third own beast is kept for the drag that is cut short, so that its target is still
    // empty when that is checked. Row 2 of the enemy side is left free for the chest.
    makeView({0, 1, 2}, {3, 4});
    auto* chest = addChest(2);
    ASSERT_TRUE(chest);
    ASSERT_EQ(simulation->getEntity(2, 2), chest) << "its row is empty";
    at(2, 3)->setIsActive(false);
    drag(cell(1, 0), cell(2, 3));
    EXPECT_EQ(targetOf(0), nullptr) << "a dead enemy takes no order";
    drag(cell(1, 0), cell(1, 1));
    EXPECT_EQ(targetOf(0), nullptr) << "an own beast takes no order";
    drag(cell(1, 0), cell(2, 2));
    EXPECT_EQ(targetOf(0), chest->asTarget()) << "a chest is a target";

    // A beast that falls during its drag ends it at the next move.
    touch(gpu2d::events::TouchPhase::BEGAN, cell(1, 2));
    EXPECT_TRUE(view->isDragging());
    at(1, 2)->setIsActive(false);
    touch(gpu2d::events::TouchPhase::MOVED, cell(2, 4));
    EXPECT_FALSE(view->isDragging());
    // The release lies over a living enemy and still gives no order, because the drag ended with
    // the move before it.
    touch(gpu2d::events::TouchPhase::ENDED, cell(2, 4));
    EXPECT_EQ(targetOf(2), nullptr);

    // Without m_CanDrag no beast drag starts; taps still order.
    view->m_CanDrag = false;
    touch(gpu2d::events::TouchPhase::BEGAN, cell(1, 1));
    EXPECT_FALSE(view->isDragging());
    touch(gpu2d::events::TouchPhase::ENDED, cell(2, 4));
    EXPECT_EQ(targetOf(1), nullptr);
    // Beast 1 still has no target, so a single tap is enough to order it.
    tap(cell(2, 4));
    EXPECT_EQ(targetOf(1), enemy(4));
}

// ---- taps ------------------------------------------------------------------------------

TEST_F(BattleViewInputTest, ASecondTapWithinFourHundredMillisecondsRetargetsEveryBeast) {
    // The two gaps lie on either side of the limit: 399 ms still makes a double tap, 400 ms does
    // not. In the second case the later tap is a single one again, and since both beasts have
    // targets by then, it changes nothing.
    for (const auto& [gap, all] : {std::pair{399, true}, std::pair{400, false}}) {
        makeView();
        // Beast 0 gets a target beforehand. Only this tells the taps apart: a single tap leaves it
        // on enemy 3, a double tap moves it to enemy 4.
        simulation->setPlayerAttack(at(1, 0), enemy(3));
        tap(cell(2, 4));
        EXPECT_EQ(targetOf(1), enemy(4)) << "a tap orders the beasts without a target";
        EXPECT_EQ(targetOf(0), enemy(3));
        clock->advance(gap);
        tap(cell(2, 4));
        EXPECT_EQ(targetOf(0), all ? enemy(4) : enemy(3)) << gap;
        EXPECT_EQ(targetOf(1), enemy(4));
        const auto* stem = view->getLine(at(1, 1));
        ASSERT_TRUE(stem);
        EXPECT_TRUE(stem->visible());
        EXPECT_DOUBLE_EQ(stem->aimWidth(), 130);
    }
}

TEST_F(BattleViewInputTest, OnlyTheSameEnemyMakesADoubleTapAndAnUnfinishedTapStillCounts) {
    makeView();
    simulation->setPlayerAttack(at(1, 0), enemy(3));
    // The first tap gives beast 1 enemy 3. The second comes within the time limit but on another
    // enemy, so it counts as single and finds no beast without a target; both stay on 3.
    tap(cell(2, 3));
    clock->advance(100);
    tap(cell(2, 4));
    EXPECT_EQ(targetOf(0), enemy(3)) << "A then B is no double tap";
    EXPECT_EQ(targetOf(1), enemy(3));

    makeView();
    simulation->setPlayerAttack(at(1, 0), enemy(3));
    // The finger comes down on enemy 4 and lifts over empty ground. The check for a double tap
    // goes by where the earlier touch began, so the tap 100 ms later moves beast 0 as well.
    drag(cell(2, 4), rt::Point(512, 300));
    EXPECT_EQ(targetOf(1), nullptr) << "ended elsewhere: no order";
    clock->advance(100);
    tap(cell(2, 4));
    EXPECT_EQ(targetOf(0), enemy(4)) << "but it counts as the previous tap";

    makeView();
    game::battle::Battle::s_AllowClickTarget = false;
    tap(cell(2, 4));
    EXPECT_EQ(targetOf(1), nullptr);
    game::battle::Battle::s_AllowClickTarget = true;

    // Two fingers that come down in one event count once.
    gpu->touchProcessor()->enqueue(1, gpu2d::events::TouchPhase::BEGAN, cell(2, 4).x, cell(2, 4).y);
    gpu->touchProcessor()->enqueue(2, gpu2d::events::TouchPhase::BEGAN, cell(2, 3).x, cell(2, 3).y);
    gpu->touchProcessor()->advanceTime(0);
    EXPECT_EQ(view->touchCount(), 1);
}

// ---- item drags ------------------------------------------------------------------------

TEST_F(BattleViewInputTest, AnItemDroppedOnABeastItAcceptsIsUsedAndOtherwiseSlidesBack) {
    makeView();
    const auto tonic = game::battle::BattleItem::itemFromItemInfo(505, 0);
    const auto heal = game::battle::BattleItem::itemFromItemInfo(503, 0);
    simulation->addItem(tonic);
    simulation->addItem(heal);
    // The slots are read once for the whole test. That holds because no item leaves the bar before
    // the last drop.
    const rt::Point tonicSlot = view->getScreenPositionFromItem(tonic.get());
    const rt::Point healSlot = view->getScreenPositionFromItem(heal.get());

    // A second finger on an item during an item drag starts nothing.
    touch(gpu2d::events::TouchPhase::BEGAN, tonicSlot);
    ASSERT_EQ(view->dragItem(), tonic.get());
    ASSERT_TRUE(view->dragItemGraphic());
    EXPECT_TRUE(view->dragItemLine());
    // The second finger comes down and lifts while the first holds the tonic. Neither may change
    // the drag: it belongs to the finger that began it, and only that one can end it.
    touch(gpu2d::events::TouchPhase::BEGAN, healSlot, 2);
    EXPECT_EQ(view->dragItem(), tonic.get());
    touch(gpu2d::events::TouchPhase::ENDED, healSlot, 2);
    EXPECT_EQ(view->dragItem(), tonic.get()) << "not the drag's finger";

    // Over a whole beast the heal is refused: it slides back and the slot is bright again.
    touch(gpu2d::events::TouchPhase::MOVED, rt::Point(512, 300));
    touch(gpu2d::events::TouchPhase::ENDED, rt::Point(512, 300));
    EXPECT_EQ(linesStartingWith("item "), (std::vector<std::string>{"item 505 -> none slid-back"}));
    touch(gpu2d::events::TouchPhase::BEGAN, healSlot);
    ASSERT_EQ(view->dragItem(), heal.get());
    // Copies the shared pointer before the drop, so the icon can still be asked for its parent
    // after the view has let it go.
    const auto icon = view->dragItemGraphic();
    ASSERT_TRUE(icon);
    drag(healSlot, cell(1, 0));
    EXPECT_FALSE(view->isDragging());
    EXPECT_EQ(icon->parent(), view.get()) << "sliding back";
    // The slide runs on the juggler, which the test moves by hand. After 0.34 s the icon is still
    // on its way, after 0.36 s it has been removed from the view.
    gpu->juggler().advanceTime(0.34);
    EXPECT_EQ(icon->parent(), view.get());
    gpu->juggler().advanceTime(0.02);
    EXPECT_EQ(icon->parent(), nullptr);

    // Over a beast it accepts it is used and the floating icon goes.
    touch(gpu2d::events::TouchPhase::BEGAN, tonicSlot);
    const auto used = view->dragItemGraphic();
    touch(gpu2d::events::TouchPhase::MOVED, cell(1, 0));
    touch(gpu2d::events::TouchPhase::ENDED, cell(1, 0));
    EXPECT_EQ(linesStartingWith("item ").back(), "item 505 -> 1:0 used");
    EXPECT_EQ(used->parent(), nullptr);
    EXPECT_FALSE(simulation->hasItem(tonic));
}

TEST_F(BattleViewInputTest, ARefusedItemLetsTheTouchBeginOnTheBeastBelowAndDragsNeverShareAFinger) {
    makeView({0, 3}, {3, 4});
    const auto tonic = game::battle::BattleItem::itemFromItemInfo(505, 0);
    const auto twin = game::battle::BattleItem::itemFromItemInfo(505, 0);
    const auto heal = game::battle::BattleItem::itemFromItemInfo(503, 0);
    const auto revive = game::battle::BattleItem::itemFromItemInfo(504, 0);
    // The tonic that will be used goes in last, so that its twin stands first in the bar both
    // before and after the row closes up.
    for (const auto& item : {twin, heal, revive, tonic})
        simulation->addItem(item);
    ASSERT_TRUE(simulation->useItem(tonic, simulation->getEntityPtr(1, 0)));
    ASSERT_FALSE(simulation->canUseItem(twin)) << "its kind cools down";

    // Lower the player's rows so that a beast stands under the first slot.
    const rt::Point slot = view->getScreenPositionFromItem(twin.get());
    // This layout value is static and would reach later views as well; setLayoutFromStage() sets
    // the rows again once the beast drag is over.
    BattleView::kSidePlayerY = slot.y - 40;
    // Makes sure that the item and the beast really lie under the same point. Without this, the
    // touch could find the beast only because it missed the item.
    ASSERT_EQ(view->getEntityAtScreenPosition(slot.x - 10, slot.y), at(1, 3));
    touch(gpu2d::events::TouchPhase::BEGAN, rt::Point(slot.x - 10, slot.y));
    EXPECT_EQ(view->dragItem(), nullptr);
    EXPECT_EQ(view->dragAttacker(), at(1, 3));

    // With that beast drag held, a second finger on a usable item starts nothing,
    // and the first finger's release still orders.
    touch(gpu2d::events::TouchPhase::BEGAN, view->getScreenPositionFromItem(heal.get()), 2);
    EXPECT_EQ(view->dragItem(), nullptr);
    touch(gpu2d::events::TouchPhase::MOVED, cell(2, 4));
    touch(gpu2d::events::TouchPhase::ENDED, cell(2, 4));
    EXPECT_EQ(targetOf(3), enemy(4));
    EXPECT_FALSE(view->isDragging());
    BattleView::setLayoutFromStage(1024, 768);

    // A drag begun before the end and dropped after it slides back.
    const rt::Point healSlot = view->getScreenPositionFromItem(heal.get());
    touch(gpu2d::events::TouchPhase::BEGAN, healSlot, 3);
    ASSERT_EQ(view->dragItem(), heal.get());
    // The battle ends between touch and release. The drop is over an own beast, yet the trace
    // names no target and the item stays in the bar.
    simulation->endBattle();
    touch(gpu2d::events::TouchPhase::ENDED, cell(1, 0), 3);
    EXPECT_EQ(linesStartingWith("item ").back(), "item 503 -> none slid-back");
    EXPECT_TRUE(simulation->hasItem(heal));
    // After the end began touches start nothing but are still counted.
    touch(gpu2d::events::TouchPhase::BEGAN, cell(1, 0), 4);
    EXPECT_FALSE(view->isDragging());
    EXPECT_EQ(view->touchCount(), 2) << "finger 2 is still down";
}

// ---- pause and warning -----------------------------------------------------------------

TEST_F(BattleViewInputTest, InTotalControlThePauseButtonStandsInForTheSpeedButtonAndBreaksThePause) {
    // Starts without a tick because the pause setting has to be in place before the first update.
    makeView({0}, {3}, false);
    simulation->setPlayerPauseIfAttackersWaiting(true);
    view->setSpeedOptionsAvailable(true);
    // Waits for the beast to become ready and the battle to pause. The limit of 300 frames keeps a
    // battle that never pauses from hanging the test; the assertion below then reports it.
    for (int frame = 0; frame < 300 && !simulation->isBattlePaused(); ++frame) {
        simulation->update();
        view->update();
    }
    ASSERT_TRUE(simulation->isBattlePaused());
    view->update();
    EXPECT_TRUE(view->pausedButton()->visible());
    EXPECT_FALSE(view->speedOneButton()->visible());
    EXPECT_DOUBLE_EQ(view->pausedButton()->y(), 768 * 0.73);
    auto* marker = view->getReadyText(at(1, 0));
    ASSERT_TRUE(marker);
    EXPECT_TRUE(marker->isWaiting()) << "paused and not passing";
    managers::DialogManager::pushDialog(std::make_shared<InputOpenDialog>());
    release(view->pausedButton());
    EXPECT_TRUE(simulation->isBattlePaused()) << "not while a dialog is open";
    managers::DialogManager::reset();
    release(view->pausedButton());
    // Exactly one line, so the release under the open dialog did not even try to break the pause.
    EXPECT_EQ(linesStartingWith("pause-break").size(), 1u);
    EXPECT_FALSE(simulation->isBattlePaused());
    view->update();
    EXPECT_FALSE(view->pausedButton()->visible());
    EXPECT_TRUE(view->speedOneButton()->visible());
    EXPECT_FALSE(marker->isWaiting());
}

TEST_F(BattleViewInputTest, TheTimeLimitWarningPlaysCentredWithTheFrenzySound) {
    makeView();
    const auto& warning = view->timeLimitWarning();
    ASSERT_TRUE(warning) << "the bundled interface has the art";
    game::battle::BattleEvent event(game::battle::BattleEvent::kTimeLimitWarning);
    simulation->dispatchEvent(event);
    EXPECT_EQ(warning->parent(), view.get());
    EXPECT_DOUBLE_EQ(warning->x(), 512);
    EXPECT_DOUBLE_EQ(warning->y(), 384);
    EXPECT_EQ(linesStartingWith("sound lunar_frenzy").size(), 1u);
}

TEST_F(BattleViewInputTest, WithoutTheInterfaceArtTheWarningShowsNothingAndOrdersStillWork) {
    // Has to come before makeView(), so that the view is built with no art to find.
    managers::UIManager::reset();
    makeView();
    EXPECT_FALSE(view->timeLimitWarning());
    EXPECT_FALSE(view->targetOn());
    game::battle::BattleEvent event(game::battle::BattleEvent::kTimeLimitWarning);
    simulation->dispatchEvent(event);
    EXPECT_TRUE(linesStartingWith("sound lunar_frenzy").empty());
    // A shape of two cells, so that the drag passes the code for the shape icons as well as that
    // for the target icon, both without art.
    at(1, 0)->shape = inputShape({{0, 0}, {1, 0}});
    drag(cell(1, 0), cell(2, 4));
    EXPECT_EQ(targetOf(0), enemy(4));
}

// ---- marks -----------------------------------------------------------------------------

TEST_F(BattleViewInputTest, LinesAimFortyAboveTheirPointAndStemsGoWithTheirTargets) {
    makeView();
    auto* line = view->getLine(at(1, 0));
    ASSERT_TRUE(line) << "every own beast has a line from its arrival";
    EXPECT_FALSE(line->visible());
    // The point lies 30 right and 80 below the line's start. Aiming 40 above it leaves (30, 40),
    // so the length is 50 and the angle atan2(40, 30).
    view->setLineTarget(*line, line->x() + 30, line->y() + 80);
    EXPECT_DOUBLE_EQ(line->aimWidth(), 50);
    EXPECT_NEAR(line->rotation(), std::atan2(40.0, 30.0), 1e-12);

    drag(cell(1, 0), cell(2, 4));
    ASSERT_TRUE(line->visible());
    // Takes the target away behind the view's back. No event or touch tells the view, so the line
    // is hidden only when update() looks at the beast again.
    at(1, 0)->setTarget(nullptr);
    view->update();
    EXPECT_FALSE(line->visible()) << "the frame after the target is gone";
}

TEST_F(BattleViewInputTest, TheTargetIconAndTheShapeIconsMarkWhatTheAttackWillHit) {
    // The distance between neighbouring cells on this stage: 204.8 across and 238.08 down.
    const double spacingX = 1024 * 0.2;
    const double spacingY = 768 * 0.31;
    struct Case {
        const char* name;
        // The first offset is always {0, 0}, the target, which gets the target icon. Each further
        // offset has one entry in the list of shown flags, so that list is one shorter.
        std::vector<std::pair<int32_t, int32_t>> shape;
        int32_t aimed;
        bool chest;
        std::vector<bool> shown;
    };
    // Aimed at a beast, each further cell is marked, even an empty one or one off the grid, except
    // where a chest stands. In the third case (0, -1) is 2:3 and is marked. Aimed at a chest, none
    // is: in the last case (1, 0) is the empty 2:5 and (0, 1) lies below the grid.
    const Case cases[] = {
        {"the target only", {{0, 0}}, 4, false, {}},
        // On 2:3 (column 1, row 0): (-1, 0) is the empty 2:0, (1, 0) and (0, -1) lie off the grid, (0, 1) is
        // 2:4.
        {"a cross", {{0, 0}, {-1, 0}, {1, 0}, {0, -1}, {0, 1}}, 3, false, {true, true, true, true}},
        // On 2:4: (-1, 1) is 2:2, where the chest stands.
        {"a chest on a cell", {{0, 0}, {-1, 1}, {0, -1}}, 4, true, {false, true}},
        {"around a chest", {{0, 0}, {1, 0}, {0, 1}}, 2, true, {false, false}},
    };
    for (const Case& c : cases) {
        makeView({0}, {3, 4});
        if (c.chest)
            ASSERT_TRUE(addChest(2));
        at(1, 0)->shape = inputShape(c.shape);
        const rt::Point aim = cell(2, c.aimed);
        touch(gpu2d::events::TouchPhase::BEGAN, cell(1, 0));
        touch(gpu2d::events::TouchPhase::MOVED, aim);
        // The aimed place can hold a beast or a chest, so at() would not do; the cast goes to the
        // type that both share.
        const auto* graphic = view->getEntityGraphic(
            dynamic_cast<game::battle::BattleEntity*>(simulation->getEntity(2, c.aimed)));
        ASSERT_TRUE(graphic) << c.name;
        ASSERT_TRUE(view->targetOn()) << c.name;
        EXPECT_EQ(view->targetOn()->parent(), view->hudLayer().get()) << c.name;
        // The icon is placed by its corner, so half its size is added before its middle is
        // compared with the point 40 above the graphic's origin.
        EXPECT_DOUBLE_EQ(view->targetOn()->x() + view->targetOn()->width() * 0.5, graphic->x()) << c.name;
        EXPECT_DOUBLE_EQ(view->targetOn()->y() + view->targetOn()->height() * 0.5, graphic->y() - 40)
            << c.name;
        // Counts only icons that are on the display list; the view may hold spare ones without a
        // parent. A cell that is not to be marked still has its icon in place, just invisible, so
        // it counts too.
        size_t placed = 0;
        for (size_t index = 0; index < view->extraIcons().size(); ++index) {
            const auto& icon = view->extraIcons()[index];
            if (!icon->parent())
                continue;
            ASSERT_LT(placed, c.shown.size()) << c.name;
            EXPECT_EQ(icon->visible(), c.shown[placed]) << c.name << " " << placed;
            // Columns of the enemy side run from right to left, hence the minus: the offset (-1,
            // 0) lands 204.8 to the right of the target. Rows run down, so (0, 1) lies 238.08 - 40
            // = 198.08 below the graphic's origin.
            const auto& [dx, dy] = c.shape[placed + 1];
            EXPECT_NEAR(icon->x(), graphic->x() - dx * spacingX, 1e-9) << c.name;
            EXPECT_NEAR(icon->y(), graphic->y() + dy * spacingY - 40, 1e-9) << c.name;
            ++placed;
        }
        EXPECT_EQ(placed, c.shown.size()) << c.name;
        touch(gpu2d::events::TouchPhase::ENDED, aim);
        for (const auto& icon : view->extraIcons())
            EXPECT_FALSE(icon->parent()) << c.name << ": gone with the drag";
    }
}

TEST_F(BattleViewInputTest, TheArrowSaysWhetherTheElementIsStrongOrWeak) {
    // Looks the elements up in place of fixed numbers, so the test follows the content's table. It
    // insists on a strong element; if no weak one is found, weak stays -1 and that case is
    // skipped.
    int32_t strong = -1;
    int32_t weak = -1;
    for (int32_t element = 1; element <= 6 && strong < 0; ++element) {
        if (managers::ElementManager::getElementMultiplier(1, element) > 1)
            strong = element;
    }
    for (int32_t element = 1; element <= 6 && weak < 0; ++element) {
        if (managers::ElementManager::getElementMultiplier(1, element) < 1)
            weak = element;
    }
    ASSERT_GT(strong, 0);
    struct Case {
        int32_t element;
        const char* arrow;
    };
    for (const Case& c : {Case{1, nullptr}, Case{strong, "up"}, Case{weak, "down"}}) {
        if (c.element < 0)
            continue;
        makeView({0}, {4});
        // Both elements are set before the drag, because the arrow is chosen while the finger is
        // over the enemy.
        at(1, 0)->element = 1;
        at(2, 4)->element = c.element;
        touch(gpu2d::events::TouchPhase::BEGAN, cell(1, 0));
        touch(gpu2d::events::TouchPhase::MOVED, cell(2, 4));
        const auto* graphic = view->getEntityGraphic(at(2, 4));
        ASSERT_TRUE(graphic);
        const auto& up = view->arrowUp();
        const auto& down = view->arrowDown();
        ASSERT_TRUE(up && down);
        // Takes whichever arrow is on the display list, or null if neither is.
        const engine::Model* shown = up->parent() ? up.get() : down->parent() ? down.get() : nullptr;
        if (!c.arrow) {
            EXPECT_EQ(shown, nullptr) << "a factor of 1 shows none";
        } else {
            ASSERT_TRUE(shown) << c.arrow;
            EXPECT_EQ(shown, std::string(c.arrow) == "up" ? up.get() : down.get());
            EXPECT_DOUBLE_EQ(shown->x(), graphic->x() - 120);
            EXPECT_DOUBLE_EQ(shown->y(), graphic->y() - 17);
        }
        // The arrows are marks of the drag alone: the release removes them although it has just
        // given the order.
        touch(gpu2d::events::TouchPhase::ENDED, cell(2, 4));
        EXPECT_FALSE(up->parent());
        EXPECT_FALSE(down->parent());
    }
}

} // namespace
