// The tutorials: reconciling the saved position with the data, starting,
// completing, withdrawing and skipping, the viewed mask of the tutorial
// dialogs, the feature gates and the battle checks.

#include "managers/events/TutorialManager.h"

#include "managers/DataTableFixture.h"
#include "engine/defs/CampaignBattleTag.h"
#include "engine/events/CustomEvent.h"
#include "managers/events/EventManager.h"
#include "managers/events/EventPlayer.h"
#include "managers/events/TutorialServices.h"
#include "managers/events/vo/GameConditionVO.h"
#include "managers/events/vo/TutorialSetTag.h"
#include "managers/events/vo/TutorialTag.h"
#include "managers/events/vo/TutorialTarget.h"
#include "managers/session/RegisterClassAliases.h"
#include "managers/session/TimeManager.h"
#include "managers/ui/vo/TutorialDialogTag.h"
#include "rt/events/Event.h"
#include "support/BundledContent.h"
#include "rt/events/EventDispatcher.h"
#include "rt/lang/Object.h"
#include "rt/lang/Vector.h"
#include "support/FakeEventPlayer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

using managers::EventManager;
using managers::TutorialManager;
using managers::vo::GameConditionVO;

// The player's progress as the default keeps it, with the dialogs, refunds
// and HUD redraws written to the shared call list.
class TutorialTestServices : public managers::TutorialServices {
public:
    // Keeps a reference to the fixture's call list, so that services and events are recorded in
    // one common order. The list has to outlive this object.
    explicit TutorialTestServices(std::vector<std::string>& calls) : m_Calls(calls) {}
    void returnTutorialStargems() override { m_Calls.emplace_back("refund"); }
    void tutorialDialog(const std::shared_ptr<managers::vo::TutorialDialogTag>& tag) override {
        m_Calls.push_back("dialog " + std::to_string(tag->m_Id));
    }
    void updateMainHud() override { m_Calls.emplace_back("hud"); }
    // This and the two overrides below return plain fields, so a test sets the player's progress
    // directly instead of playing battles or placing pets.
    int32_t getTotalCampaignBattlesWon() override { return m_Wins; }
    std::vector<int32_t> habitatPetSpaceShipSlots() override { return m_Slots; }
    int32_t getTotalSpaceShipSize() override { return m_ShipSize; }

    int32_t m_Wins = 0;
    std::vector<int32_t> m_Slots;
    int32_t m_ShipSize = 0;

private:
    std::vector<std::string>& m_Calls;
};

// A tutorial of the test: its conditions as player levels (-1: no list).
struct TutorialTestDef {
    int32_t id;
    // Left out, there is no start list and the tutorial can start at once.
    int32_t startLevel = -1;
    // Left out, there is no end list and the tutorial completes as soon as it starts.
    int32_t endLevel = -1;
    // The level at which a running tutorial is withdrawn; left out, there is no such condition.
    int32_t unstartLevel = -1;
};

std::shared_ptr<rt::VectorObject> tutorialTestLevelList(int32_t level) {
    // A negative level yields a null list and not an empty one. Level 0 still yields a list, with
    // one condition of count 0.
    if (level < 0)
        return nullptr;
    auto vector = rt::VectorObject::create(GameConditionVO::kAlias);
    auto condition = std::make_shared<GameConditionVO>();
    condition->m_Type = EventManager::kConditionPlayerLevel;
    condition->m_Count = level;
    vector->items().emplace_back(condition);
    return vector;
}

// Records the manager's events and service calls in a single list, so the tests can check their
// order across both. The data comes from define(), the saved position from save(), and time and
// levels move only through tick() and levelUp().
class TutorialManagerTest : public vex::test::DataTableTest {
protected:
    void SetUp() override {
        DataTableTest::SetUp();
        managers::RegisterClassAliases::registerClassAliases();
        EventManager::reset();
        TutorialManager::reset();
        managers::TimeManager::init();
        m_Player = std::make_shared<vex::test::FakeEventPlayer>();
        m_PreviousPlayer = managers::EventPlayer::install(m_Player);
        m_Services = std::make_shared<TutorialTestServices>(m_Calls);
        m_PreviousServices = managers::TutorialServices::install(m_Services);
        // The three listeners write the event's id behind a verb, giving lines such as "start 1".
        // The cast relies on the manager dispatching these types as CustomEvent.
        m_Player->m_Dispatcher->addEventListener(
            TutorialManager::kEventStartTutorial, [this](gpu2d::events::Event& event) {
                m_Calls.push_back("start " + std::to_string(static_cast<game::CustomEvent&>(event).id));
            });
        m_Player->m_Dispatcher->addEventListener(
            TutorialManager::kEventFinishTutorial, [this](gpu2d::events::Event& event) {
                m_Calls.push_back("finish " + std::to_string(static_cast<game::CustomEvent&>(event).id));
            });
        m_Player->m_Dispatcher->addEventListener(
            TutorialManager::kEventUnstartTutorial, [this](gpu2d::events::Event& event) {
                m_Calls.push_back("unstart " + std::to_string(static_cast<game::CustomEvent&>(event).id));
            });
        // The tests complete the load of the tutorial manager themselves; that of the event
        // manager, which carries the conditions, is done here beforehand.
        EventManager::onGameLoadComplete();
    }
    void TearDown() override {
        // The managers are reset before the services and the timer they use are taken away.
        TutorialManager::reset();
        EventManager::reset();
        managers::TutorialServices::install(m_PreviousServices);
        managers::EventPlayer::install(m_PreviousPlayer);
        managers::TimeManager::reset();
        DataTableTest::TearDown();
    }

    // Writes the tutorials, the set order and the dialogs into a table and runs init(). A set may
    // list ids that have no tutorial, and the tutorials may be empty altogether, which is enough
    // for tests that only look at positions.
    void define(const std::vector<TutorialTestDef>& tutorials, const std::vector<int32_t>& set,
                const std::vector<std::pair<int32_t, int32_t>>& dialogs = {}) {
        auto tags = rt::VectorObject::create(managers::vo::TutorialTag::kAlias);
        for (const TutorialTestDef& def : tutorials) {
            auto tag = std::make_shared<managers::vo::TutorialTag>();
            tag->id = def.id;
            tag->name = "tutorial" + std::to_string(def.id);
            tag->m_StartConditions = tutorialTestLevelList(def.startLevel);
            tag->m_EndConditions = tutorialTestLevelList(def.endLevel);
            tag->m_UnstartConditions = tutorialTestLevelList(def.unstartLevel);
            tags->items().emplace_back(tag);
        }
        auto sets = rt::VectorObject::create(managers::vo::TutorialSetTag::kAlias);
        auto first = std::make_shared<managers::vo::TutorialSetTag>();
        // This id is what activeTutorialSet() has to report, as the set is the first of the two.
        first->m_Id = 7;
        first->m_Tutorials = rt::Vector<int32_t>::create(set);
        sets->items().emplace_back(first);
        // A second set is never used.
        auto second = std::make_shared<managers::vo::TutorialSetTag>();
        second->m_Id = 8;
        second->m_Tutorials = rt::Vector<int32_t>::create({999});
        sets->items().emplace_back(second);
        auto dialogTags = rt::VectorObject::create(managers::vo::TutorialDialogTag::kAlias);
        // Each pair is a dialog id and its save index, the bit of the viewed mask that remembers
        // it.
        for (const auto& [id, saveIndex] : dialogs) {
            auto dialog = std::make_shared<managers::vo::TutorialDialogTag>();
            dialog->m_Id = id;
            dialog->m_SaveIndex = saveIndex;
            dialogTags->items().emplace_back(dialog);
        }
        auto table = rt::Object::create();
        table->set(std::string(TutorialManager::kDataKeyTags), rt::Value(tags));
        table->set(std::string(TutorialManager::kDataKeySetTags), rt::Value(sets));
        table->set(std::string(TutorialManager::kDataKeyDialogTags), rt::Value(dialogTags));
        // init() has to come after the table is loaded; nothing starts until the test completes
        // the load.
        loadDataTable(table);
        TutorialManager::init();
    }

    // Writes a position as an earlier session would have left it. It must run before
    // onGameLoadComplete(), which reconciles it with the set.
    void save(int32_t id, int32_t index, int32_t lastId) {
        m_Services->setTutorialId(id);
        m_Services->setTutorialIndex(index);
        m_Services->setTutorialLastId(lastId);
    }

    void levelUp(int32_t level) {
        // The level is stored before the event goes out, so a listener that asks the player finds
        // the same value that the event carries.
        m_Player->m_Level = level;
        game::CustomEvent event{"EVENT_PLAYER_LEVEL_CHANGE", rt::Value(level)};
        m_Player->m_Dispatcher->dispatchEvent(event);
    }

    void tick() {
        // Dispatches the timer event by hand, so that a second passes without waiting.
        rt::Event event(rt::Event::kTimer);
        managers::TimeManager::secondTimer()->dispatchEvent(event);
    }

    bool timerListens() const {
        // True for any listener on the shared timer, not just the tutorial manager's, so it is
        // only meaningful while nothing else listens there.
        return managers::TimeManager::secondTimer()->hasEventListener(rt::Event::kTimer);
    }

    // Empties the list while returning it, so each check sees just the calls made since the
    // previous one.
    std::vector<std::string> takeCalls() { return std::exchange(m_Calls, {}); }

    // Declared before m_Services, which refers to it: members are destroyed in reverse order, so
    // the list is still there when the services go.
    std::vector<std::string> m_Calls;
    std::shared_ptr<vex::test::FakeEventPlayer> m_Player;
    std::shared_ptr<TutorialTestServices> m_Services;
    std::shared_ptr<managers::EventPlayer> m_PreviousPlayer;
    std::shared_ptr<managers::TutorialServices> m_PreviousServices;
};

using Calls = std::vector<std::string>;

TEST_F(TutorialManagerTest, ReconcilingFollowsTheSavedIdThroughTheData) {
    struct Case {
        const char* name;
        std::vector<int32_t> set;
        int32_t savedId, savedIndex, savedLast;
        int32_t index, id;
        bool finished;
        int32_t running;
    };
    // A finished set is saved as id -2 with the last id done. In the appended case that last id is
    // 2, now followed by 3, so play resumes at index 2. In the inserted case 2 has moved from
    // index 1 to 2 and the id wins over the index. In the last case 7 is not listed, so the saved
    // index 1 decides and gives id 2.
    const Case cases[] = {
        {"fresh", {1, 2}, -1, 0, -1, 0, 1, false, 1},
        {"appended to a finished set", {1, 2, 3}, -2, 2, 2, 2, 3, false, 3},
        {"unchanged finished set", {1, 2}, -2, 2, 2, 2, -2, true, 0},
        {"inserted before the saved one", {1, 5, 2}, 2, 1, 2, 2, 2, false, 2},
        {"saved id no longer listed", {1, 2}, 7, 1, 2, 1, 2, false, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one fixture, so the state of the one before has to be cleared first.
        TutorialManager::reset();
        // Each tutorial waits for level 99 to end.
        define({{1, -1, 99}, {2, -1, 99}, {3, -1, 99}, {5, -1, 99}}, c.set);
        save(c.savedId, c.savedIndex, c.savedLast);
        TutorialManager::onGameLoadComplete();
        EXPECT_EQ(TutorialManager::getTutorialIndex(), c.index);
        EXPECT_EQ(TutorialManager::getTutorialId(), c.id);
        // Whatever was saved, the last id is brought up to the end of the current set; the next
        // reconciliation depends on it to notice additions.
        EXPECT_EQ(TutorialManager::getTutorialLastId(), c.set.back());
        EXPECT_EQ(TutorialManager::finishedTutorial(), c.finished);
        EXPECT_EQ(TutorialManager::currentTutorial(), c.running);
        EXPECT_EQ(TutorialManager::activeTutorialSet(), 7);
    }
}

TEST_F(TutorialManagerTest, ATutorialWithoutEndConditionsCompletesWhereItStarts) {
    // 1 has no conditions at all; 2 starts at level 3 and ends at level 5.
    define({{1}, {2, 3, 5}}, {1, 2});
    TutorialManager::onGameLoadComplete();
    // 1 starts and ends at once; 2 waits for level 3.
    EXPECT_EQ(takeCalls(), (Calls{"start 1", "finish 1", "hud"}));
    EXPECT_EQ(TutorialManager::getTutorialIndex(), 1);
    // The index already points at 2, but a tutorial that is still waiting for its start conditions
    // does not count as running.
    EXPECT_FALSE(TutorialManager::inTutorial());
    EXPECT_TRUE(EventManager::hasConditionListener(&TutorialManager::onTutorialStartProgress, 2));

    levelUp(3);
    EXPECT_EQ(takeCalls(), (Calls{"start 2"}));
    // Starting swaps the listeners: the start listener goes, the end listener and the timer come.
    // A start listener left behind could start the tutorial a second time.
    EXPECT_FALSE(EventManager::hasConditionListener(&TutorialManager::onTutorialStartProgress, 2));
    EXPECT_TRUE(EventManager::hasConditionListener(&TutorialManager::onTutorialEndProgress, 2));
    EXPECT_TRUE(timerListens());
    EXPECT_TRUE(TutorialManager::tutorialStarted(2));
    EXPECT_FALSE(TutorialManager::tutorialComplete(2));

    levelUp(5);
    EXPECT_EQ(takeCalls(), (Calls{"finish 2", "hud"}));
    EXPECT_FALSE(timerListens());
    EXPECT_TRUE(TutorialManager::finishedTutorial());
    // Past the last entry there is no id to save, so the end marker takes its place.
    EXPECT_EQ(TutorialManager::getTutorialId(), TutorialManager::kTutorialSaveIdEnd);
    EXPECT_TRUE(TutorialManager::tutorialComplete(2));
}

TEST_F(TutorialManagerTest, UnstartConditionsAndActivationWithdrawAndRestartTheSameTutorial) {
    // No start condition, so a withdrawn tutorial can start again at once; it ends at level 99 and
    // is withdrawn at level 3.
    define({{1, -1, 99, 3}}, {1});
    TutorialManager::onGameLoadComplete();
    EXPECT_EQ(takeCalls(), (Calls{"start 1"}));
    tick();
    EXPECT_TRUE(takeCalls().empty());

    // Only the field changes and no level event is sent, so it has to be the timer that notices
    // the unstart condition.
    m_Player->m_Level = 3;
    tick();
    // The unstart event carries -1 and not the tutorial's id. The restart follows before the HUD
    // is redrawn.
    EXPECT_EQ(takeCalls(), (Calls{"unstart -1", "start 1", "hud"}));
    EXPECT_EQ(TutorialManager::getTutorialIndex(), 0);
    EXPECT_EQ(TutorialManager::currentTutorial(), 1);

    // Back to the foreground.
    m_Player->m_Level = 0;
    // A second load completion withdraws and restarts the running tutorial even though its unstart
    // condition is not met at level 0.
    TutorialManager::onGameLoadComplete();
    EXPECT_EQ(takeCalls(), (Calls{"unstart -1", "start 1", "hud"}));
    // One end listener, one timer listener: nothing stacked.
    TutorialManager::forceUnstart();
    EXPECT_EQ(takeCalls(), (Calls{"unstart -1", "start 1", "hud"}));
    // After three restarts a single "finish 1" shows that the end listener was replaced each time
    // and not added to.
    levelUp(99);
    EXPECT_EQ(takeCalls(), (Calls{"finish 1", "hud"}));
    EXPECT_FALSE(timerListens());
}

TEST_F(TutorialManagerTest, CompletingTheLastShowsItsDialogOnceRefundsAndOpensTheGates) {
    define({{64, -1, 5}}, {64}, {{TutorialManager::kDialogEndTwo, 3}});
    TutorialManager::onGameLoadComplete();
    EXPECT_FALSE(TutorialManager::showDailyBonus());
    EXPECT_FALSE(TutorialManager::canViewTournamentAnnouncementDialogs());
    // Drops the start line, so that the next check covers the completion alone.
    takeCalls();
    levelUp(5);
    // The dialog and the refund belong to the last tutorial and come between its finish event and
    // the HUD redraw.
    EXPECT_EQ(takeCalls(), (Calls{"finish 64", "dialog 190", "refund", "hud"}));
    EXPECT_TRUE(TutorialManager::isTutorialDialogViewed(TutorialManager::kDialogEndTwo));
    EXPECT_TRUE(TutorialManager::showDailyBonus());
    EXPECT_TRUE(TutorialManager::canViewTournamentAnnouncementDialogs());
    EXPECT_TRUE(TutorialManager::canAccessArena());
    // Both calls must stay silent: the dialog is marked as viewed, and loading a finished set
    // starts, completes and refunds nothing.
    TutorialManager::showTutorialDialog(TutorialManager::kDialogEndTwo);
    TutorialManager::onGameLoadComplete();
    EXPECT_TRUE(takeCalls().empty());
}

TEST_F(TutorialManagerTest, TheSkipFinishesTheRunningOneAndTheLastAndLeavesNoListener) {
    define({{1, -1, 5, 3}, {64, -1, 5}}, {1, 64});
    TutorialManager::onGameLoadComplete();
    takeCalls();
    TutorialManager::debugCompleteTutorial();
    // 64 is finished without ever having started, and the HUD is redrawn once for both. The skip
    // makes no refund, unlike the normal completion of the last tutorial.
    EXPECT_EQ(takeCalls(), (Calls{"finish 1", "finish 64", "hud"}));
    EXPECT_TRUE(TutorialManager::finishedTutorial());
    EXPECT_TRUE(TutorialManager::tutorialComplete(64));
    EXPECT_FALSE(EventManager::hasConditionListener(&TutorialManager::onTutorialEndProgress, 1));
    EXPECT_FALSE(timerListens());
    // Level 5 would have met the end conditions of both tutorials; silence shows that no listener
    // survived the skip.
    levelUp(5);
    EXPECT_TRUE(takeCalls().empty());
    // Once 64 is complete the skip does nothing.
    TutorialManager::debugCompleteTutorial();
    EXPECT_TRUE(takeCalls().empty());
}

TEST_F(TutorialManagerTest, TheSkipWithNoneRunningFinishesZeroThenTheLastPastASetOfAnyLength) {
    std::vector<int32_t> set;
    // Fills the set with 250 ids, of which only 1000 gets a tutorial; with 64 at the end it has
    // 251 entries.
    for (int32_t id = 1000; id < 1250; ++id)
        set.push_back(id);
    set.push_back(64);
    // 1000 waits for level 50, so nothing is running when the skip is called.
    define({{1000, 50, 5}, {64}}, set);
    TutorialManager::onGameLoadComplete();
    EXPECT_TRUE(EventManager::hasConditionListener(&TutorialManager::onTutorialStartProgress, 1000));
    takeCalls();
    TutorialManager::debugCompleteTutorial();
    // With no tutorial running the first finish event carries 0. The ids between 1000 and 64 send
    // no events.
    EXPECT_EQ(takeCalls(), (Calls{"finish 0", "finish 64", "hud"}));
    EXPECT_EQ(TutorialManager::getTutorialIndex(), 251);
    EXPECT_TRUE(TutorialManager::finishedTutorial());
    EXPECT_TRUE(TutorialManager::tutorialComplete(64));
    // The skip also has to drop the start listener of the waiting tutorial, or reaching level 50
    // would start it after the end.
    EXPECT_FALSE(EventManager::hasConditionListener(&TutorialManager::onTutorialStartProgress, 1000));
}

TEST_F(TutorialManagerTest, ASetEntryWithoutItsTutorialCountsAsDone) {
    // 404 is in the set but has no tutorial.
    define({{1}, {2, -1, 9}}, {1, 404, 2});
    TutorialManager::onGameLoadComplete();
    // The next set-up waits for the completing one to end (a loop, not recursion).
    EXPECT_EQ(takeCalls(), (Calls{"start 1", "finish 1", "hud", "start 2"}));
    // Index 1, the entry 404, was stepped over and left one log line, so a gap in the data does
    // not block the tutorials behind it.
    EXPECT_EQ(TutorialManager::getTutorialIndex(), 2);
    EXPECT_EQ(countLog("404"), 1);
}

TEST_F(TutorialManagerTest, AReloadDropsTheStartListeners) {
    define({{1, 5}}, {1});
    // Level 5 has not been reached, so the tutorial is left waiting with its start listener in
    // place.
    TutorialManager::onGameLoadComplete();
    ASSERT_TRUE(EventManager::hasConditionListener(&TutorialManager::onTutorialStartProgress, 1));
    TutorialManager::onStartReload();
    EXPECT_FALSE(EventManager::hasConditionListener(&TutorialManager::onTutorialStartProgress, 1));
}

TEST_F(TutorialManagerTest, TheViewedMaskRecordsSaveIndexesZeroToThirtyOne) {
    // The save indexes cover both ends of the 32-bit mask, 0 and 31, and the first value on either
    // side, -1 and 32.
    define({}, {1}, {{10, 31}, {11, -1}, {12, 32}, {13, 0}});
    TutorialManager::setTutorialDialogViewed(10);
    // Save index 31 is the top bit: 1 << 31 = 0x80000000, which needs an unsigned mask.
    EXPECT_EQ(m_Services->getTutorialDialogs(), 0x80000000u);
    EXPECT_TRUE(TutorialManager::isTutorialDialogViewed(10));
    // Never remembered: shown each time.
    TutorialManager::setTutorialDialogViewed(11);
    TutorialManager::showTutorialDialog(11);
    TutorialManager::showTutorialDialog(11);
    EXPECT_FALSE(TutorialManager::isTutorialDialogViewed(11));
    // Past the mask: not recorded, one log line.
    TutorialManager::setTutorialDialogViewed(12);
    // The mask is unchanged: an index of 32 is refused before it could be used as a shift, which
    // would be undefined for a 32-bit value.
    EXPECT_EQ(m_Services->getTutorialDialogs(), 0x80000000u);
    EXPECT_FALSE(TutorialManager::isTutorialDialogViewed(12));
    EXPECT_EQ(countLog("save index 32"), 1);
    TutorialManager::showTutorialDialog(13);
    // The dialog is shown once before this mark and suppressed after it, so 13 appears once in the
    // calls.
    TutorialManager::setTutorialDialogViewed(13);
    TutorialManager::showTutorialDialog(13);
    // A dialog that does not exist.
    TutorialManager::showTutorialDialog(14);
    TutorialManager::setTutorialDialogViewed(14);
    EXPECT_FALSE(TutorialManager::isTutorialDialogViewed(14));
    // Bits 31 and 0 together: 0x80000000 | 0x00000001. The unknown dialog 14 has added nothing.
    EXPECT_EQ(m_Services->getTutorialDialogs(), 0x80000001u);
    EXPECT_EQ(takeCalls(), (Calls{"dialog 11", "dialog 11", "dialog 13"}));
}

TEST_F(TutorialManagerTest, EveryGateFollowsItsTutorialsAndWins) {
    // Positions: 22 0, 46 1, 315 2, 75 3, 57 4, 258 5, 64 6.
    define({}, {22, 46, 315, 75, 57, 258, 64});
    using Gate = bool (*)();
    struct Case {
        const char* gate;
        Gate fn;
        // The number of set entries already completed. Entry number index is the current one, and
        // 7 is past the last.
        int32_t index;
        int32_t wins;
        bool expected;
    };
    // Gates either open for good or are open for a while: canTrain is true at index 3 and closed
    // on both sides, and canBreed is open at 4, closed at 5 and open again at 7. Some also need
    // wins, and how many can depend on the position: showAutoBattleButton takes 2 wins at index 5
    // but 3 at index 6.
    const Case cases[] = {
        {"showDailyBonus", &TutorialManager::showDailyBonus, 6, 0, false},
        {"showDailyBonus", &TutorialManager::showDailyBonus, 7, 0, true},
        {"canLevelToMax", &TutorialManager::canLevelToMax, 7, 0, true},
        {"canEditTeam", &TutorialManager::canEditTeam, 6, 0, false},
        {"showGlobalChat", &TutorialManager::showGlobalChat, 7, 0, true},
        {"canFilterBreeder", &TutorialManager::canFilterBreeder, 7, 0, true},
        {"canReBattle", &TutorialManager::canReBattle, 6, 0, false},
        {"canUpgradeBuilding", &TutorialManager::canUpgradeBuilding, 7, 0, true},
        {"showSocialButton", &TutorialManager::showSocialButton, 6, 0, false},
        {"canBreed", &TutorialManager::canBreed, 4, 0, true},
        {"canBreed", &TutorialManager::canBreed, 5, 0, false},
        {"canBreed", &TutorialManager::canBreed, 7, 0, true},
        {"canCancelBreeding", &TutorialManager::canCancelBreeding, 4, 0, false},
        {"canCancelBreeding", &TutorialManager::canCancelBreeding, 5, 0, true},
        {"canTrain", &TutorialManager::canTrain, 2, 0, false},
        {"canTrain", &TutorialManager::canTrain, 3, 0, true},
        {"canTrain", &TutorialManager::canTrain, 4, 0, false},
        {"showLunarCollect", &TutorialManager::showLunarCollect, 3, 0, false},
        {"showLunarCollect", &TutorialManager::showLunarCollect, 4, 0, true},
        {"canSeeAttackButton", &TutorialManager::canSeeAttackButton, 3, 0, false},
        {"canSeeAttackButton", &TutorialManager::canSeeAttackButton, 4, 0, true},
        {"canSeeAttackButton", &TutorialManager::canSeeAttackButton, 5, 0, true},
        {"showShopButton", &TutorialManager::showShopButton, 1, 0, false},
        {"showShopButton", &TutorialManager::showShopButton, 2, 0, true},
        {"showShipFilter", &TutorialManager::showShipFilter, 0, 0, false},
        {"showShipFilter", &TutorialManager::showShipFilter, 1, 0, true},
        {"showBattleButton", &TutorialManager::showBattleButton, 0, 1, true},
        {"showBattleButton", &TutorialManager::showBattleButton, 5, 2, false},
        {"showBattleButton", &TutorialManager::showBattleButton, 6, 2, true},
        {"showAutoBattleButton", &TutorialManager::showAutoBattleButton, 5, 1, false},
        {"showAutoBattleButton", &TutorialManager::showAutoBattleButton, 5, 2, true},
        {"showAutoBattleButton", &TutorialManager::showAutoBattleButton, 6, 2, false},
        {"showAutoBattleButton", &TutorialManager::showAutoBattleButton, 6, 3, true},
        {"allowClickTarget", &TutorialManager::allowClickTarget, 0, 1, false},
        {"allowClickTarget", &TutorialManager::allowClickTarget, 0, 2, true},
        {"showFirstBattleTutorial", &TutorialManager::showFirstBattleTutorial, 0, 0, true},
        {"showFirstBattleTutorial", &TutorialManager::showFirstBattleTutorial, 0, 1, false},
        {"showSecondBattleTutorial", &TutorialManager::showSecondBattleTutorial, 0, 1, true},
        {"showThirdBattleTutorial", &TutorialManager::showThirdBattleTutorial, 0, 2, false},
        {"showThirdBattleTutorial", &TutorialManager::showThirdBattleTutorial, 0, 3, true},
    };
    for (const Case& c : cases) {
        // The position is written straight to the services without starting a tutorial, so a gate
        // has to work from the saved progress each time it is called.
        m_Services->setTutorialIndex(c.index);
        m_Services->m_Wins = c.wins;
        EXPECT_EQ(c.fn(), c.expected) << c.gate << " at index " << c.index << " with " << c.wins << " wins";
    }
    // An id the set does not list is started and complete.
    m_Services->setTutorialIndex(0);
    // This keeps a gate from staying shut for good when its tutorial is taken out of the set.
    EXPECT_TRUE(TutorialManager::tutorialComplete(12345));
    EXPECT_TRUE(TutorialManager::tutorialStarted(12345));
}

TEST_F(TutorialManagerTest, TheBundledFirstLessonsLetANewPlayerTrainUntilTheTrainingLessonEnds) {
    // The bundled chain, lesson by lesson as a new player meets them (each
    // completed as its end conditions would): the starter, the store, the
    // hatch, the first battle, the training lesson, the last one.
    vex::test::loadContentTable();
    TutorialManager::init();
    TutorialManager::onGameLoadComplete();
    const auto set = TutorialManager::getTutorialSet(TutorialManager::activeTutorialSet());
    ASSERT_NE(set, nullptr);
    // A copy, so the lookups below do not depend on the manager's own list while tutorials are
    // being completed.
    const std::vector<int32_t> chain = set->m_Tutorials->items();
    ASSERT_FALSE(chain.empty());
    EXPECT_EQ(chain.back(), TutorialManager::kTutorialLAST);
    const auto at = [&chain](int32_t id) {
        // An id that is not in the chain gives the chain's size, which the two ASSERT_LT checks
        // below then reject.
        return static_cast<int32_t>(std::find(chain.begin(), chain.end(), id) - chain.begin());
    };
    const int32_t trainingStart = at(TutorialManager::kTutorialTrainBeastStart);
    const int32_t trainingEnd = at(TutorialManager::kTutorialTrainBeastEnd);
    ASSERT_LT(trainingStart, trainingEnd);
    // The training lesson must not be the last one, since the end of the test looks at the stretch
    // behind it.
    ASSERT_LT(trainingEnd, static_cast<int32_t>(chain.size()) - 1);
    // Training opens with the starter (the first lesson) for a pet card
    // reached before the tutorial's own training lesson.
    EXPECT_EQ(trainingStart, 0);

    // The training lesson's arrow ends on the card's train button.
    const auto lesson = TutorialManager::getTutorial(TutorialManager::kTutorialTrainBeastEnd);
    ASSERT_NE(lesson, nullptr);
    ASSERT_NE(lesson->m_Targets, nullptr);
    // back() on an empty list would be undefined, so the list is checked before the last target is
    // read.
    ASSERT_FALSE(lesson->m_Targets->items().empty());
    const auto last = lesson->m_Targets->items().back().as<managers::vo::TutorialTarget>();
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->m_Target, TutorialManager::kTargetTrainBeastButton);

    for (int32_t position = 0; position <= trainingEnd; ++position) {
        // ASSERT ends the test as soon as a completion fails to advance by exactly one, instead of
        // letting every later position fail as well.
        ASSERT_EQ(TutorialManager::getTutorialIndex(), position);
        EXPECT_EQ(TutorialManager::currentTutorial(), chain[position]) << "position " << position;
        EXPECT_TRUE(TutorialManager::canTrain()) << "lesson " << chain[position];
        // Completes the running lesson whatever its end conditions say. The loop includes
        // trainingEnd, so it stops just behind the training lesson.
        TutorialManager::completeTutorial();
    }
    // Between the training lesson and the end of the tutorials the card's
    // train button waits; the end opens it for good.
    EXPECT_FALSE(TutorialManager::canTrain());
    // Moves past the last entry directly, without playing through the lessons in between.
    m_Services->setTutorialIndex(static_cast<int32_t>(chain.size()));
    EXPECT_TRUE(TutorialManager::canTrain());
}

TEST_F(TutorialManagerTest, WithoutASetEveryTutorialGateIsOpen) {
    // No table is defined here, so there is no set. Its id is then 0, and tutorials that are not
    // listed count as complete, which opens the gates.
    TutorialManager::init();
    TutorialManager::onGameLoadComplete();
    EXPECT_EQ(TutorialManager::activeTutorialSet(), 0);
    EXPECT_TRUE(TutorialManager::showDailyBonus());
    EXPECT_TRUE(TutorialManager::canCancelBreeding());
    EXPECT_TRUE(TutorialManager::showShopButton());
    EXPECT_TRUE(m_Calls.empty());
}

TEST_F(TutorialManagerTest, TheLastBattleFinishesTheTutorialsUntilTheLastCompletes) {
    define({}, {1, 64});
    auto last = std::make_shared<engine::CampaignBattleTag>();
    last->id = TutorialManager::kTutorialLastBattleId;
    auto other = std::make_shared<engine::CampaignBattleTag>();
    other->id = 335;
    // Index 1 is the last tutorial, 64, still incomplete; index 2 is past it.
    m_Services->setTutorialIndex(1);
    EXPECT_TRUE(TutorialManager::isFinishingTutorial(last.get()));
    EXPECT_FALSE(TutorialManager::isFinishingTutorial(other.get()));
    // A battle without a tag is allowed as input and finishes nothing.
    EXPECT_FALSE(TutorialManager::isFinishingTutorial(nullptr));
    m_Services->setTutorialIndex(2);
    // The same battle no longer counts once 64 is complete, so fighting it again does not finish
    // the tutorials a second time.
    EXPECT_FALSE(TutorialManager::isFinishingTutorial(last.get()));
}

TEST_F(TutorialManagerTest, TheBeastPowerDialogShowsOnceHabitatPetsOutgrowTheShip) {
    // The habitat pets take 3 + 4 = 7 slots, and the negative entry is left out; added in, it
    // would bring the sum to -3 and the dialog would not show for a ship of 6.
    m_Services->m_Slots = {3, 4, -10};
    m_Services->m_ShipSize = 6;
    EXPECT_TRUE(TutorialManager::showBeastPowerDialog());
    // The comparison is strict: 7 slots still fit a ship of 7.
    m_Services->m_ShipSize = 7;
    EXPECT_FALSE(TutorialManager::showBeastPowerDialog());
}

} // namespace
