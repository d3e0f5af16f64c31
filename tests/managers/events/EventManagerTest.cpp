// The event hub: evaluation of conditions and lists, listeners and dispatch,
// the event map, and the condition kinds on a fake main player.

#include "managers/events/EventManager.h"

#include "managers/DataTableFixture.h"
#include "engine/creatures/MonsterTag.h"
#include "engine/creatures/Pet.h"
#include "engine/defs/CampaignBattleTag.h"
#include "engine/defs/CampaignPlanetTag.h"
#include "engine/defs/Defs.h"
#include "engine/defs/loot/LootTag.h"
#include "engine/events/CustomEvent.h"
#include "managers/combat/CampaignManager.h"
#include "managers/events/EventPlayer.h"
#include "managers/events/EventServices.h"
#include "managers/events/vo/GameConditionStatusVO.h"
#include "managers/events/vo/GameConditionVO.h"
#include "managers/session/RegisterClassAliases.h"
#include "managers/session/TimeManager.h"
#include "rt/lang/Error.h"
#include "rt/lang/Object.h"
#include "rt/lang/Vector.h"
#include "support/FakeEventPlayer.h"
#include "support/FakeEventServices.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

using managers::EventManager;
using managers::vo::GameConditionVO;
using ConditionPtr = std::shared_ptr<GameConditionVO>;

// With op 0 a condition counts up to its target and stays complete once met. As the cases below
// show, 1 is greater, 2 equal, 3 less, 4 at least and 5 at most.
ConditionPtr eventTestCondition(std::string_view type, double count, int32_t op = 0) {
    auto condition = std::make_shared<GameConditionVO>();
    condition->m_Type = type;
    condition->m_Count = count;
    condition->m_ComparisonFunction = op;
    return condition;
}

// The list shares the condition objects, so a test can read m_Status through its own pointer
// afterwards. Each call makes a new list object, which matters because forced checks look for the
// very same list.
rt::Value eventTestList(std::vector<ConditionPtr> conditions) {
    auto vector = rt::VectorObject::create(GameConditionVO::kAlias);
    for (const ConditionPtr& condition : conditions)
        vector->items().emplace_back(condition);
    return rt::Value(vector);
}

// Records each call of its two callbacks as "<name> <id> <progress>".
struct EventTestRecorder {
    // A null event marks a forced check, recorded with " forced" at the end. A progress of 3 means
    // that the whole list is complete.
    void first(const gpu2d::events::Event* event, int32_t id, int32_t progress, const rt::Value&) {
        calls.push_back("first " + std::to_string(id) + " " + std::to_string(progress) +
                        (event ? "" : " forced"));
    }
    void second(const gpu2d::events::Event* event, int32_t id, int32_t progress, const rt::Value&) {
        calls.push_back("second " + std::to_string(id) + " " + std::to_string(progress) +
                        (event ? "" : " forced"));
        // The hook runs after the call has been noted, so it can change the listeners in the
        // middle of a dispatch without upsetting the recorded order.
        if (onSecond)
            onSecond();
    }
    // The result can be set by the test, which lets this listener stop the event from reaching the
    // ones after it.
    int32_t eventA(gpu2d::events::Event&) {
        calls.push_back("eventA");
        return resultA;
    }
    int32_t eventB(gpu2d::events::Event&) {
        calls.push_back("eventB");
        return EventManager::STATUS_OK;
    }
    // Binds afresh at each call. Removal and lookup still find the listener, because bindings of
    // the same object and method are treated as equal.
    EventManager::ConditionFunc firstFunc() { return rt::bind(this, &EventTestRecorder::first); }
    EventManager::ConditionFunc secondFunc() { return rt::bind(this, &EventTestRecorder::second); }

    // All four callbacks write to this one list, so it shows their order across event and
    // condition listeners.
    std::vector<std::string> calls;
    std::function<void()> onSecond;
    int32_t resultA = EventManager::STATUS_OK;
};

// Gives each test an empty event hub, a fixed clock and fake player and services, which the
// condition kinds read in place of the real ones.
class EventManagerTest : public vex::test::DataTableTest {
protected:
    void SetUp() override {
        DataTableTest::SetUp();
        EventManager::reset();
        managers::TimeManager::reset();
        // A fixed time of 1000000 seconds after 1970, which the case table for days since the last
        // purchase is worked out from.
        managers::TimeManager::setServerTime(1000000);
        m_Player = std::make_shared<vex::test::FakeEventPlayer>();
        m_Services = std::make_shared<vex::test::FakeEventServices>();
        // The replaced player and services are kept so that TearDown can put them back.
        m_PreviousPlayer = managers::EventPlayer::install(m_Player);
        m_PreviousServices = managers::EventServices::install(m_Services);
    }
    void TearDown() override {
        // The hub is reset while the fakes are still installed, and only then are the earlier
        // player and services put back.
        EventManager::reset();
        managers::EventPlayer::install(m_PreviousPlayer);
        managers::EventServices::install(m_PreviousServices);
        managers::TimeManager::reset();
        DataTableTest::TearDown();
    }

    // Sends through m_Player's dispatcher, whichever player is installed. The payload of -1 serves
    // the kinds that do not read it.
    void dispatch(std::string_view type, const rt::Value& payload = rt::Value(-1)) {
        game::CustomEvent event{std::string(type), payload};
        m_Player->m_Dispatcher->dispatchEvent(event);
    }

    // The status after one evaluation without an event.
    std::shared_ptr<managers::vo::GameConditionStatusVO> check(const ConditionPtr& condition,
                                                               const rt::Value& data = {}) {
        // Passing the data on lets a test force completion; the null event makes the kinds that
        // need one count 0.
        return EventManager::checkConditionStatus(*condition, nullptr, data);
    }

    std::shared_ptr<vex::test::FakeEventPlayer> m_Player;
    std::shared_ptr<vex::test::FakeEventServices> m_Services;
    std::shared_ptr<managers::EventPlayer> m_PreviousPlayer;
    std::shared_ptr<managers::EventServices> m_PreviousServices;
};

// ---- evaluation ---------------------------------------------------------------------------------

TEST_F(EventManagerTest, EvaluationFollowsTheTargetOrTheOperator) {
    struct Case {
        const char* what;
        double count;
        int32_t op;
        int32_t level;
        double percent;
        bool complete;
        int32_t getCount;
    };
    // Without an operator percent is the share of the target, 3 / 5 = 0.6, and at most 1. With one
    // it is only 0 or 1. getCount gives the target once complete, so level 5 against 3 gives 3,
    // and the current value otherwise. An operator of 9 is never met, and a target of 0 or NaN is
    // complete at once.
    const Case cases[] = {
        {"3 of 5", 3, 0, 5, 1, true, 3},
        {"5 of 3, not met", 5, 0, 3, 0.6, false, 3},
        {"less than 3 with 5", 3, 3, 5, 0, false, 5},
        {"greater than 3 with 5", 3, 1, 5, 1, true, 3},
        {"equal to 5", 5, 2, 5, 1, true, 5},
        {">= 6 with 5", 6, 4, 5, 0, false, 5},
        {"<= 5 with 5", 5, 5, 5, 1, true, 5},
        {"unknown operator 9", 1, 9, 5, 0, false, 5},
        {"target 0 at the first evaluation", 0, 0, 0, 1, true, 0},
        {"target NaN", std::nan(""), 0, 0, 1, true, 0},
    };
    for (const Case& c : cases) {
        m_Player->m_Level = c.level;
        // A new condition for each row, since target and completion are kept in the status from
        // the first evaluation on.
        const auto condition = eventTestCondition(EventManager::kConditionPlayerLevel, c.count, c.op);
        const auto status = check(condition);
        // The status returned is the one stored in the condition, not a copy, so both ways of
        // reading it agree.
        EXPECT_EQ(status, condition->m_Status) << c.what;
        EXPECT_DOUBLE_EQ(status->percentComplete, c.percent) << c.what;
        EXPECT_EQ(status->complete, c.complete) << c.what;
        EXPECT_EQ(status->getCount(), c.getCount) << c.what;
    }
}

TEST_F(EventManagerTest, WithoutAnOperatorCompletionStaysUntilAReset) {
    const auto condition = eventTestCondition(EventManager::kConditionPlayerLevel, 3);
    m_Player->m_Level = 5;
    ASSERT_TRUE(check(condition)->complete);
    // After completion the level falls below the target. complete and getCount keep the reached 3,
    // while curCount follows the player down to 1.
    m_Player->m_Level = 1;
    auto status = check(condition);
    EXPECT_TRUE(status->complete);
    EXPECT_EQ(status->getCount(), 3);
    EXPECT_EQ(status->curCount, 1);
    EventManager::resetConditions(eventTestList({condition}));
    // The reset clears the existing status object, so the pointer taken before it sees the change.
    EXPECT_FALSE(status->complete);
    EXPECT_EQ(status->curCount, 0);
    EXPECT_EQ(status->percentComplete, 0);
    status = check(condition);
    EXPECT_FALSE(status->complete);
    EXPECT_EQ(status->getCount(), 1);
    // The target was fixed at the first evaluation.
    condition->m_Count = 1;
    // Level 1 would meet the new count of 1, but the status still holds the target 3, which the
    // reset did not clear either.
    EXPECT_FALSE(check(condition)->complete);
}

TEST_F(EventManagerTest, WithAnOperatorCompletionFollowsEveryEvaluationAndForcingChangesNothing) {
    const auto condition = eventTestCondition(EventManager::kConditionPlayerLevel, 3, 4);
    m_Player->m_Level = 5;
    // Operator 4 asks for at least 3, so level 5 meets it and level 2 below does not; nothing is
    // kept in between.
    EXPECT_TRUE(check(condition)->complete);
    m_Player->m_Level = 2;
    EXPECT_FALSE(check(condition)->complete);
    auto forced = rt::Object::create();
    forced->set("forceComplete", true);
    // forceComplete is ignored when there is an operator, since the comparison alone decides.
    EXPECT_FALSE(check(condition, rt::Value(forced))->complete);
    const auto plain = eventTestCondition(EventManager::kConditionPlayerLevel, 3);
    // Without an operator forcing works: the level is 2 of 3, yet the condition is complete and
    // getCount reports the target 3.
    EXPECT_TRUE(check(plain, rt::Value(forced))->complete);
    EXPECT_EQ(plain->m_Status->getCount(), 3);
}

TEST_F(EventManagerTest, AnUnknownKindLeavesItsStatusAsItWas) {
    const auto condition = eventTestCondition("no such kind", 2);
    // A status is created for an unknown kind too, so the caller gets a pointer it can read, with
    // nothing counted.
    const auto status = check(condition);
    EXPECT_EQ(status->curCount, 0);
    EXPECT_FALSE(status->complete);
    EXPECT_FALSE(EventManager::isConditionKind("no such kind"));
    // Kinds are compared with their case: "player level" is known, "Player Level" is not.
    EXPECT_FALSE(EventManager::isConditionKind("Player Level"));
}

TEST_F(EventManagerTest, ListOperations) {
    m_Player->m_Level = 2;
    m_Player->m_Counters["medals"] = 3;
    const rt::Value list = eventTestList({eventTestCondition(EventManager::kConditionPlayerLevel, 4),
                                          eventTestCondition(EventManager::kConditionBattleMedals, 3)});
    // The share is taken over the sums and not as an average of the two: (2 + 3) / (4 + 3) = 5 /
    // 7, where an average of 0.5 and 1 would give 0.75.
    EXPECT_DOUBLE_EQ(EventManager::getConditionsPercentage(list), 5.0 / 7.0);
    EXPECT_EQ(EventManager::getConditionsTotalCount(list), 7);
    EXPECT_EQ(EventManager::getConditionsCount(list), 5);
    EXPECT_EQ(EventManager::getConditionsRealCount(list), 5);
    // The medals are met with 3 of 3, but level 2 of 4 keeps the list incomplete.
    EXPECT_FALSE(EventManager::checkConditionsComplete(list));

    const rt::Value empty = eventTestList({});
    // Having no conditions, as an empty list or as null, counts as complete.
    EXPECT_TRUE(EventManager::checkConditionsComplete(empty));
    EXPECT_TRUE(EventManager::checkConditionsComplete(rt::Value::null()));
    // The sums of an empty list are 0 / 0, so a caller that shows the percentage has to expect
    // NaN.
    EXPECT_TRUE(std::isnan(EventManager::getConditionsPercentage(empty)));
    // Counting is stricter than the complete check: null throws here instead of giving 0.
    EXPECT_THROW(EventManager::getConditionsCount(rt::Value::null()), rt::Error);
    // Something that is no condition cannot be met.
    auto vector = rt::VectorObject::create(GameConditionVO::kAlias);
    vector->items().emplace_back(rt::Object::create());
    // A plain object in the list makes it incomplete instead of being skipped.
    EXPECT_FALSE(EventManager::checkConditionsComplete(rt::Value(vector)));
}

TEST_F(EventManagerTest, ACompleteCheckStopsAtTheFirstUnmetCondition) {
    m_Player->m_Level = 1;
    const auto unmet = eventTestCondition(EventManager::kConditionPlayerLevel, 4);
    // Its target of 0 would be met at once, so only the missing status can show whether it was
    // looked at.
    const auto later = eventTestCondition(EventManager::kConditionBattleMedals, 0);
    EXPECT_FALSE(EventManager::checkConditionsComplete(eventTestList({unmet, later})));
    // Evaluating a condition gives it a status, so null proves that the check stopped before this
    // one.
    EXPECT_EQ(later->m_Status, nullptr);
}

TEST_F(EventManagerTest, PromotionLevelOfAList) {
    const rt::Value two = eventTestList({eventTestCondition(EventManager::kConditionPlayerLevel, 9),
                                         eventTestCondition(EventManager::kConditionPromotionLevel, 12),
                                         eventTestCondition(EventManager::kConditionPromotionLevel, 30)});
    // The first promotion level in the list wins, 12 and not 30, and the player level of 9 before
    // it is not taken for one.
    EXPECT_EQ(EventManager::getPromotionLevel(two), 12);
    EXPECT_TRUE(EventManager::containsPromotionLevelCondition(two));
    const rt::Value none = eventTestList({eventTestCondition(EventManager::kConditionPlayerLevel, 9)});
    // -1 means that no promotion level is asked for, and a null list gives the same answer.
    EXPECT_EQ(EventManager::getPromotionLevel(none), -1);
    EXPECT_FALSE(EventManager::containsPromotionLevelCondition(none));
    EXPECT_EQ(EventManager::getPromotionLevel(rt::Value::null()), -1);
}

// ---- listeners and dispatch -------------------------------------------------------------------

TEST_F(EventManagerTest, ConditionListenersOfOneEventRunInTheOrderAdded) {
    // Has to come before listeners are added: one added earlier is attached to no event and would
    // not hear the dispatch.
    EventManager::onGameLoadComplete();
    EventTestRecorder recorder;
    const rt::Value a = eventTestList({eventTestCondition(EventManager::kConditionOwnTile, 1)});
    const rt::Value b = eventTestList({eventTestCondition(EventManager::kConditionOwnTile, 2)});
    EventManager::addConditionListener(recorder.firstFunc(), 1, a);
    auto high = rt::Object::create();
    // A priority of 10 would put this listener in front if the dispatch went by priority; the
    // expected order shows that it does not.
    high->set("priority", 10);
    EventManager::addConditionListener(recorder.secondFunc(), 2, b, rt::Value(high));
    // Conditions made here leave m_TileId at its default, so the count for tile 0 is the one that
    // answers them.
    m_Player->m_TileCounts[0] = 1;
    dispatch("EVENT_TILE_PLACED");
    // One tile completes the first list, progress 3, and is half of the second's target of 2,
    // progress 1.
    EXPECT_EQ(recorder.calls, (std::vector<std::string>{"first 1 3", "second 2 1"}));
}

TEST_F(EventManagerTest, AForcedCheckFindsTheListenerOfThatVeryListAndCallsItWithNoProgressToo) {
    EventManager::onGameLoadComplete();
    EventTestRecorder recorder;
    const rt::Value list = eventTestList({eventTestCondition(EventManager::kConditionPlayerLevel, 3)});
    // Equal contents in another list object: the forced check for it must find no listener.
    const rt::Value sameContents =
        eventTestList({eventTestCondition(EventManager::kConditionPlayerLevel, 3)});
    EventManager::addConditionListener(recorder.firstFunc(), 1, list);
    auto high = rt::Object::create();
    // Two listeners share one list, and a forced check calls just one of them, the one with the
    // higher priority.
    high->set("priority", 5);
    EventManager::addConditionListener(recorder.secondFunc(), 2, list, rt::Value(high));
    EventManager::forceConditionCheck(list);
    EventManager::forceConditionCheck(sameContents);
    m_Player->m_Level = 3;
    EventManager::forceConditionCheck(list);
    // Three forced checks give two calls. The first reports 0, which shows that a forced check
    // also calls when nothing has moved; the last reports 3 at level 3.
    EXPECT_EQ(recorder.calls, (std::vector<std::string>{"second 2 0 forced", "second 2 3 forced"}));
    // An empty list reports complete.
    const rt::Value empty = eventTestList({});
    EventManager::addConditionListener(recorder.firstFunc(), 3, empty);
    EventManager::forceConditionCheck(empty);
    // With no condition left unmet the progress is 3, matching what checkConditionsComplete says
    // of an empty list.
    EXPECT_EQ(recorder.calls.back(), "first 3 3 forced");
}

TEST_F(EventManagerTest, StopPropagationEndsTheEventListenersButNotTheConditionListeners) {
    EventManager::onGameLoadComplete();
    EventTestRecorder recorder;
    recorder.resultA = EventManager::STOP_PROPAGATION;
    // eventB is added first although it is expected to run last, since among equal priorities the
    // newer listener comes first.
    EventManager::addEventListener(rt::bind(&recorder, &EventTestRecorder::eventB),
                                   "EVENT_PLAYER_LEVEL_CHANGE");
    EventManager::addEventListener(rt::bind(&recorder, &EventTestRecorder::eventA),
                                   "EVENT_PLAYER_LEVEL_CHANGE");
    EventManager::addConditionListener(
        recorder.firstFunc(), 1, eventTestList({eventTestCondition(EventManager::kConditionPlayerLevel, 2)}));
    m_Player->m_Level = 2;
    dispatch("EVENT_PLAYER_LEVEL_CHANGE");
    // The newer of equal priorities comes first.
    EXPECT_EQ(recorder.calls, (std::vector<std::string>{"eventA", "first 1 3"}));
    recorder.calls.clear();
    // With the normal result the same event reaches both event listeners, so it was the result
    // that held eventB back.
    recorder.resultA = EventManager::STATUS_OK;
    dispatch("EVENT_PLAYER_LEVEL_CHANGE");
    EXPECT_EQ(recorder.calls, (std::vector<std::string>{"eventA", "eventB", "first 1 3"}));
    recorder.calls.clear();
    // Removed with a newly made binding, not with the object that was added, so the match has to
    // be by target and method.
    EventManager::removeEventListener(rt::bind(&recorder, &EventTestRecorder::eventA),
                                      "EVENT_PLAYER_LEVEL_CHANGE");
    dispatch("EVENT_PLAYER_LEVEL_CHANGE");
    EXPECT_EQ(recorder.calls, (std::vector<std::string>{"eventB", "first 1 3"}));
}

TEST_F(EventManagerTest, TheConditionPassWalksACopy) {
    EventManager::onGameLoadComplete();
    EventTestRecorder recorder;
    const rt::Value list = eventTestList({eventTestCondition(EventManager::kConditionPlayerLevel, 2)});
    // secondFunc is added first so that its hook runs while the other listener is still waiting in
    // the same pass.
    EventManager::addConditionListener(recorder.secondFunc(), 1, list);
    EventManager::addConditionListener(recorder.firstFunc(), 2, list);
    // The first called removes the later one and adds a third.
    bool changed = false;
    // Changes the listeners once only. Without the flag the second dispatch would add listener 3
    // again and spoil the expected calls.
    recorder.onSecond = [&] {
        if (changed)
            return;
        changed = true;
        EventManager::removeConditionListener(recorder.firstFunc(), 2);
        EventManager::addConditionListener(recorder.firstFunc(), 3, list);
    };
    m_Player->m_Level = 2;
    dispatch("EVENT_PLAYER_LEVEL_CHANGE");
    // Listener 2 is called although it has just been removed, and listener 3 is not called yet:
    // the pass goes by the list as it was at its start.
    EXPECT_EQ(recorder.calls, (std::vector<std::string>{"second 1 3", "first 2 3"}));
    recorder.calls.clear();
    dispatch("EVENT_PLAYER_LEVEL_CHANGE");
    // The next dispatch starts from the changed list, so 3 has taken the place of 2.
    EXPECT_EQ(recorder.calls, (std::vector<std::string>{"second 1 3", "first 3 3"}));
}

TEST_F(EventManagerTest, DisabledNoListenerRuns) {
    EventManager::onGameLoadComplete();
    EventTestRecorder recorder;
    EventManager::addEventListener(rt::bind(&recorder, &EventTestRecorder::eventA),
                                   "EVENT_PLAYER_LEVEL_CHANGE");
    EventManager::addConditionListener(
        recorder.firstFunc(), 1, eventTestList({eventTestCondition(EventManager::kConditionPlayerLevel, 1)}));
    // The flag is static and shared by all tests. The checks that follow do not end the test on
    // failure, so it is set back to true in any case.
    EventManager::s_Enabled = false;
    dispatch("EVENT_PLAYER_LEVEL_CHANGE");
    EXPECT_TRUE(recorder.calls.empty());
    EventManager::s_Enabled = true;
    dispatch("EVENT_PLAYER_LEVEL_CHANGE");
    // Exactly two calls, one from each listener: the event sent while disabled is dropped and not
    // delivered later.
    EXPECT_EQ(recorder.calls.size(), 2u);
}

TEST_F(EventManagerTest, RemovalByIdOrAll) {
    EventManager::onGameLoadComplete();
    EventTestRecorder recorder;
    const rt::Value list = eventTestList({eventTestCondition(EventManager::kConditionPlayerLevel, 1)});
    for (int32_t id : {1, 2, 3})
        EventManager::addConditionListener(recorder.firstFunc(), id, list);
    // The same list and id 1 again but another callback, to show that removal goes by callback as
    // well as by id.
    EventManager::addConditionListener(recorder.secondFunc(), 1, list);
    // Takes away id 2 alone; ids 1 and 3 share its callback and stay.
    EventManager::removeConditionListener(recorder.firstFunc(), 2);
    EXPECT_TRUE(EventManager::hasConditionListener(recorder.firstFunc(), 1));
    EXPECT_FALSE(EventManager::hasConditionListener(recorder.firstFunc(), 2));
    auto all = rt::Object::create();
    all->set("removeAll", true);
    // With removeAll the id is not looked at, so 99, which was never added, still clears
    // everything left of firstFunc.
    EventManager::removeConditionListener(recorder.firstFunc(), 99, rt::Value(all));
    EXPECT_FALSE(EventManager::hasConditionListener(recorder.firstFunc(), 1));
    EXPECT_FALSE(EventManager::hasConditionListener(recorder.firstFunc(), 3));
    EXPECT_TRUE(EventManager::hasConditionListener(recorder.secondFunc(), 1));
    // Of four listeners only the one of secondFunc remains. Asking the event for its handlers
    // shows that they are gone there too.
    EXPECT_EQ(EventManager::conditionHandlersOf("EVENT_PLAYER_LEVEL_CHANGE")->size(), 1u);
}

TEST_F(EventManagerTest, ANewPetReachesOnlyEventListeners) {
    EventManager::onGameLoadComplete();
    EventTestRecorder recorder;
    EventManager::addEventListener(rt::bind(&recorder, &EventTestRecorder::eventA), "EVENT_NEW_PET");
    // A target of 0 is complete at the first evaluation, so if this event reached condition
    // listeners the call would be recorded.
    EventManager::addConditionListener(
        recorder.firstFunc(), 1, eventTestList({eventTestCondition(EventManager::kConditionOwnPet, 0)}));
    dispatch("EVENT_NEW_PET");
    EXPECT_EQ(recorder.calls, (std::vector<std::string>{"eventA"}));
    // The event is in the map but has no condition kinds, so no condition listener can be attached
    // to it.
    EXPECT_TRUE(EventManager::conditionHandlersOf("EVENT_NEW_PET")->empty());
}

TEST_F(EventManagerTest, ProgressReports) {
    EventManager::onGameLoadComplete();
    EventTestRecorder recorder;
    // Two conditions in one list make the steps of progress visible: 1 for a higher fraction, 2
    // for one condition completed, 3 for the whole list.
    const auto medals = eventTestCondition(EventManager::kConditionBattleMedals, 4);
    const auto level = eventTestCondition(EventManager::kConditionPlayerLevel, 2);
    EventManager::addConditionListener(recorder.firstFunc(), 1, eventTestList({medals, level}));
    m_Player->m_Counters["medals"] = 1;
    dispatch("kEventMedalChange"); // a fraction rose
    dispatch("kEventMedalChange"); // nothing changed: nobody is called
    m_Player->m_Counters["medals"] = 4;
    dispatch("kEventMedalChange"); // one became complete, the list is not
    // The medals went from 1 to 4 since the previous evaluation, so the last change is 3.
    EXPECT_EQ(medals->m_Status->lastChange, 3);
    m_Player->m_Level = 2;
    dispatch("EVENT_PLAYER_LEVEL_CHANGE");
    dispatch("EVENT_PLAYER_LEVEL_CHANGE"); // complete again on every later event
    dispatch("EVENT_CURRENCY_CHANGE");     // concerns neither
    // Six dispatches give four calls. The repeated medal event changes nothing and the currency
    // event belongs to neither kind, while a complete list is reported again at each event of its
    // own.
    EXPECT_EQ(recorder.calls, (std::vector<std::string>{"first 1 1", "first 1 2", "first 1 3", "first 1 3"}));
}

TEST_F(EventManagerTest, AListenerAddedBeforeTheGameLoadedStaysUnattached) {
    // The line about the unattached listener has to get through the log's level to be counted
    // below.
    rt::Log::setLevel(rt::LogLevel::Debug);
    EventTestRecorder recorder;
    const rt::Value list = eventTestList({eventTestCondition(EventManager::kConditionPlayerLevel, 1)});
    EventManager::addConditionListener(recorder.firstFunc(), 7, list);
    EXPECT_EQ(countLog("7 is attached to no event"), 1);
    EventManager::onGameLoadComplete();
    // Called twice on purpose: the event strings must still number 44 at the end and not be
    // entered a second time.
    EventManager::onGameLoadComplete();
    dispatch("EVENT_PLAYER_LEVEL_CHANGE");
    EXPECT_TRUE(recorder.calls.empty());
    // The listener was stored all the same, only not under an event, so a forced check with its
    // list still finds it.
    EventManager::forceConditionCheck(list);
    EXPECT_EQ(recorder.calls, (std::vector<std::string>{"first 7 3 forced"}));
    EXPECT_EQ(EventManager::eventStrings().size(), 44u);
}

TEST_F(EventManagerTest, TheStoresEventArrivesOnItsOwnDispatcher) {
    EventManager::onGameLoadComplete();
    EventTestRecorder recorder;
    EventManager::addConditionListener(
        recorder.firstFunc(), 1,
        eventTestList({eventTestCondition(EventManager::kConditionVipPromotionUnderway, 1)}));
    m_Services->m_VipPromotionUnderway = true;
    // The right name on the player's dispatcher must do nothing, because the hub listens for this
    // event on the store's dispatcher instead.
    dispatch("vip promotion change");
    EXPECT_TRUE(recorder.calls.empty());
    game::CustomEvent event{"vip promotion change", rt::Value(-1)};
    m_Services->m_Store->dispatchEvent(event);
    EXPECT_EQ(recorder.calls, (std::vector<std::string>{"first 1 3"}));
}

// ---- the event map ------------------------------------------------------------------------------

TEST_F(EventManagerTest, TheEventMap) {
    // The order of rows counts, since names are compared by index below. A new event in the hub
    // needs its row at the same place here, and the totals of 44 and 65 have to be kept in step.
    const std::vector<std::pair<std::string, std::vector<std::string>>> rows = {
        {"EVENT_PLAYER_LEVEL_CHANGE", {"player level", "promotion level"}},
        {"EVENT_TILE_PLACED", {"own tile", "own tile group", "total deco tiles"}},
        {"EVENT_PURCHASE_EXPANSION", {"own expansion", "does not own expansion", "total expansions"}},
        {"kEventFinishTutorial", {"tutorial complete"}},
        {"EVENT_NEW_PET", {}},
        {"EVENT_PET_LEVEL_UP", {"own pet", "own pet by rarity", "total pets reached max"}},
        {"kEventPetXpUp", {"pet at xp"}},
        {"kEventNewBattleEgg", {"have battle egg"}},
        {"kEventScheduleAppointment",
         {"egg in incubator", "pet in incubator", "pets breeding", "own pet", "own pet by rarity",
          "crystalize max beast by rarity"}},
        {"kEventAutoBattleToggled", {"auto battle set"}},
        {"kEventCompleteAppointment", {"construction complete", "construction complete group", "own tile"}},
        {"kEventUpgradeGroup", {"own group upgrade"}},
        {"EVENT_HATCH_PET", {"pet in incubator", "total hatches", "hatch rarity type"}},
        {"EVENT_SWAP_INVENTORY_CRITTER", {"own pet", "own pet by rarity"}},
        {"EVENT_SKILLPOINT_COMPLETE", {"complete skill point", "collectable skill point"}},
        {"kEventViewedSkillPoint", {"viewed skill point"}},
        {"EVENT_SKILLPOINT_COLLECTED", {"collect skill point", "collectable skill point"}},
        {"kEventBuildingUpgrade", {"building upgrade"}},
        {"kEventGainBattleStars",
         {"complete planet", "overall stars", "stars for planet", "stars for battle", "3 star battles won"}},
        {"kEventPartySizeChanged", {"have party size"}},
        {"kEventMedalChange", {"battle medals"}},
        {"kEventFinishBreeding", {"total breeds", "rarity from breeding", "breed element type"}},
        {"kFuseBeastsTogether", {"total fuses"}},
        {"kWinPvpBattle", {"win pvp battle"}},
        {"EVENT_ALLIANCE_REFRESH_COMPLETE", {"have alliance"}},
        {"kEventFuseCrystalToBeast", {"total crystals used", "enhance 100%"}},
        {"kEventEvolveBeast", {"evolve beast of rarity"}},
        {"kEventCraftLabItem", {"craft specific item"}},
        {"kEventUseLabItem", {"use specific item"}},
        {"kEventGiveGift", {"give gifts"}},
        {"EVENT_CURRENCY_CHANGE", {"has lunar"}},
        {"kPlaceNewPet", {"own element"}},
        {"kEventCreateCrystalFromBeast", {"total crystals created", "create crystal stats"}},
        {"kEventStartBreeding", {"breed by level", "breed by rarity"}},
        {"kEventGainedBattleRune", {"get battle runes"}},
        {"kEventAddedJournalOwnedProgress", {"beast journal progress"}},
        {"kEventLunarJacked", {"total lunar jacked"}},
        {"kWinAllianceChallenge", {"total challenge wins"}},
        {"kEventUsdBought", {"usd bought", "days since last purchase"}},
        {"kUpgradeGiftChange", {"upgrade gift"}},
        {"kEventSpecialOfferChange", {"special offer"}},
        {"kUpgradeCapChange", {"upgrade cap"}},
        {"kUpgradeSpeedChange", {"upgrade speed"}},
        {"vip promotion change", {"vip promotion underway"}},
    };
    ASSERT_EQ(rows.size(), 44u);
    EventManager::onGameLoadComplete();
    // Fatal on purpose: the loop below indexes both lists with the same i.
    ASSERT_EQ(EventManager::eventStrings().size(), rows.size());
    // A set, because kinds such as "own pet" stand under several events and are to be counted
    // once.
    std::set<std::string> kinds;
    for (size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(EventManager::eventStrings()[i], rows[i].first) << i;
        for (const std::string& kind : rows[i].second) {
            EXPECT_TRUE(EventManager::isConditionKind(kind)) << kind;
            kinds.insert(kind);
        }
    }
    // Every pair of event and kind is asked: only the table's are true.
    for (const auto& [event, eventKinds] : rows)
        for (const std::string& kind : kinds)
            EXPECT_EQ(EventManager::eventConditionContains(event, kind),
                      std::find(eventKinds.begin(), eventKinds.end(), kind) != eventKinds.end())
                << event << " / " << kind;
    EXPECT_EQ(kinds.size(), 65u);
    // Both are known kinds that no event triggers, so a listener with only such conditions cannot
    // be woken by a dispatch.
    for (const char* orphan : {"building upgrade or in progress", "party randomized"}) {
        EXPECT_TRUE(EventManager::isConditionKind(orphan));
        EXPECT_FALSE(kinds.count(orphan));
    }
    // An event outside the map gets false for a known kind instead of an error.
    EXPECT_FALSE(EventManager::eventConditionContains("EVENT_XP_CHANGE", "player level"));
}

// ---- kinds on the fake player -----------------------------------------------------------------

TEST_F(EventManagerTest, TheSetsOneKindsKeepOneUntilAReset) {
    struct Case {
        std::string_view kind;
        std::function<void(bool)> set;
    };
    // Each case can switch its fact on and off in the fakes. Where the fact is tied to an id it is
    // 12, the id given to the condition below.
    const Case cases[] = {
        {EventManager::kConditionOwnExpansion,
         [&](bool on) { m_Player->m_Expansions = on ? std::vector<int32_t>{12} : std::vector<int32_t>{}; }},
        {EventManager::kConditionHasBattleEgg, [&](bool on) { m_Player->m_HasBattleEgg = on; }},
        {EventManager::kConditionAutoBattleSet, [&](bool on) { m_Player->m_BattleStyle = on ? 1 : 2; }},
        {EventManager::kConditionTutorialComplete,
         [&](bool on) {
             m_Services->m_CompleteTutorials = on ? std::set<int32_t>{12} : std::set<int32_t>{};
         }},
        {EventManager::kConditionCompleteSkillPoint,
         [&](bool on) {
             m_Services->m_CompleteSkillPoints = on ? std::set<int32_t>{12} : std::set<int32_t>{};
         }},
        {EventManager::kConditionCollectSkillPoint,
         [&](bool on) {
             m_Services->m_CollectedSkillPoints = on ? std::set<int32_t>{12} : std::set<int32_t>{};
         }},
        {EventManager::kConditionViewedSkillPoint,
         [&](bool on) { m_Services->m_SeenSkillPoints = on ? std::set<int32_t>{12} : std::set<int32_t>{}; }},
    };
    for (const Case& c : cases) {
        // Target 2 with the equal operator: these kinds count 0 or 1, so the condition never
        // completes and the test sees curCount itself being kept, not completion.
        const auto condition = eventTestCondition(c.kind, 2, 2);
        // All three ids are set for each case, so that whichever one the kind reads, it finds 12.
        condition->m_TileId = 12;
        condition->m_TutorialId = 12;
        condition->m_SkillPointId = 12;
        c.set(false);
        EXPECT_EQ(check(condition)->curCount, 0) << c.kind;
        c.set(true);
        EXPECT_EQ(check(condition)->curCount, 1) << c.kind;
        c.set(false);
        // The fact is gone again, but the count stays at 1 until the reset below. After that the
        // evaluation starts from the facts and gives 0.
        EXPECT_EQ(check(condition)->curCount, 1) << c.kind;
        EventManager::resetConditions(eventTestList({condition}));
        EXPECT_EQ(check(condition)->curCount, 0) << c.kind;
    }
}

TEST_F(EventManagerTest, DoesNotOwnExpansionFallsBackToIncompleteAfterThePurchase) {
    const auto condition = eventTestCondition(EventManager::kConditionDoesNotOwnExpansion, 1);
    condition->m_TileId = 15;
    // Owning no expansions satisfies the condition at once, 1 of 1.
    EXPECT_TRUE(check(condition)->complete);
    m_Player->m_Expansions = {15};
    const auto status = check(condition);
    // An exception to the rule for conditions without an operator: this kind takes its completion
    // back once expansion 15 is owned.
    EXPECT_FALSE(status->complete);
    EXPECT_EQ(status->curCount, 0);
}

TEST_F(EventManagerTest, PetAtXpKeepsItsHighestValue) {
    auto pet = std::make_shared<engine::Pet>(std::make_shared<engine::MonsterTag>(), 3, rt::Value::null(), 7);
    pet->setTrainingXp(2);
    m_Player->m_Pets = {pet};
    const auto condition = eventTestCondition(EventManager::kConditionPetAtXp, 20);
    // The target of 20 is out of reach for this pet, so the kept value below cannot come from a
    // completed condition.
    EXPECT_EQ(check(condition)->curCount, 10);
    m_Player->m_Pets.clear();
    // With the pet gone there is nothing to measure, and the count holds its best value of 10
    // instead of falling to 0.
    EXPECT_EQ(check(condition)->curCount, 10);
}

TEST_F(EventManagerTest, JournalAtHalfOfNineRequiresFive) {
    m_Player->m_Journal = {3, 9};
    // The count is a percentage here, not a number of entries; the status turns it into one.
    const auto condition = eventTestCondition(EventManager::kConditionBeastJournalProgress, 50);
    const auto status = check(condition);
    // Half of 9 is 4.5, which is rounded up to 5, so the 3 entries found are not enough.
    EXPECT_EQ(status->reqCount, 5);
    EXPECT_EQ(status->curCount, 3);
    m_Player->m_Journal = {5, 10};
    // Half of 10 is 5 as well, so 5 entries meet the target whether or not it is worked out anew.
    EXPECT_TRUE(check(condition)->complete);
}

TEST_F(EventManagerTest, DaysSinceTheLastPurchase) {
    struct Case {
        const char* what;
        uint32_t lastPurchase;
        int32_t days;
    };
    // Whole days of 86400 seconds, rounded down: 1000000 / 86400 is 11.57 and gives 11, and 86405
    // seconds give 1. Stamps are unsigned, so one later than now must come out as 0 and not as a
    // huge wrapped difference.
    const Case cases[] = {
        {"never bought: counted from 1970", 0, 11},
        {"a day and a bit ago", 1000000 - 86400 - 5, 1},
        {"just now", 1000000, 0},
        {"a stamp in the future (a clock set back)", 1000000 + 3600, 0},
        {"far in the future", 0xffffff00u, 0},
    };
    for (const Case& c : cases) {
        m_Player->m_LastTransactionSts = c.lastPurchase;
        // A new condition for each case, so no count from the row before can carry over.
        const auto condition = eventTestCondition(EventManager::kConditionDaysSinceLastPurchase, 30);
        EXPECT_EQ(check(condition)->curCount, c.days) << c.what;
    }
}

TEST_F(EventManagerTest, KindsThatReadTheEvent) {
    EventManager::onGameLoadComplete();
    EventTestRecorder recorder;
    auto low = std::make_shared<engine::Pet>(std::make_shared<engine::MonsterTag>(), 3, rt::Value::null(), 7);
    auto high =
        std::make_shared<engine::Pet>(std::make_shared<engine::MonsterTag>(), 6, rt::Value::null(), 7);
    m_Player->m_Pets = {low, high};
    auto breedByLevel = eventTestCondition(EventManager::kConditionBreedByLevel, 1);
    breedByLevel->m_CountTwo = 3;
    EventManager::addConditionListener(recorder.firstFunc(), 1, eventTestList({breedByLevel}));
    // No event: 0.
    EXPECT_EQ(check(breedByLevel)->curCount, 0);
    auto parents = rt::Object::create();
    // The payload names the parents by their place in m_Pets, 0 for low and 1 for high, not by an
    // id of the pet.
    parents->set("parentOnePet", 0);
    parents->set("parentTwoPet", 1);
    dispatch("kEventStartBreeding", rt::Value(parents));
    EXPECT_EQ(recorder.calls, (std::vector<std::string>{"first 1 3"}));
    // A parent missing: 0 (the status stays complete without an operator).
    auto one = rt::Object::create();
    one->set("parentOnePet", 1);
    // Set after the first completion, so that the next evaluation is compared anew instead of
    // resting on the completed state.
    breedByLevel->m_ComparisonFunction = 4;
    dispatch("kEventStartBreeding", rt::Value(one));
    EXPECT_EQ(breedByLevel->m_Status->curCount, 0);
    // "party randomized" belongs to no event: it never rises.
    const auto randomized = eventTestCondition(EventManager::kConditionRandomizeParty, 1);
    game::CustomEvent event{"party randomized", rt::Value(-1)};
    // Even an event that bears the kind's own name does not raise the count.
    EXPECT_EQ(EventManager::checkConditionStatus(*randomized, &event)->curCount, 0);
}

// ---- kinds on catalogues ------------------------------------------------------------------------

std::shared_ptr<engine::CampaignPlanetTag> eventTestPlanet(int32_t id, std::vector<int32_t> battles) {
    auto planet = std::make_shared<engine::CampaignPlanetTag>();
    planet->id = id;
    planet->name = "planet_" + std::to_string(id);
    planet->m_LocName = planet->name;
    planet->m_BattleIds = rt::Value(rt::Vector<int32_t>::create(std::move(battles)));
    return planet;
}

std::shared_ptr<engine::CampaignBattleTag> eventTestBattle(int32_t id) {
    auto battle = std::make_shared<engine::CampaignBattleTag>();
    battle->id = id;
    battle->name = "battle_" + std::to_string(id);
    return battle;
}

// Name and id are given separately so that two items can share a name, which the crafted item test
// needs.
std::shared_ptr<engine::LootTag> eventTestLoot(int32_t id, const std::string& name) {
    auto loot = std::make_shared<engine::LootTag>();
    loot->id = id;
    loot->name = name;
    return loot;
}

// The alias gives the vector its element type; the items are moved in as they are, so the caller
// has to pass values of that type.
rt::Value eventTestVector(const char* alias, std::vector<rt::Value> items) {
    auto vector = rt::VectorObject::create(alias);
    vector->items() = std::move(items);
    return rt::Value(vector);
}

// Ratings by battle id.
class EventTestRatedPlayer : public vex::test::FakeEventPlayer {
public:
    int32_t getCampaignProgressStarRating(const engine::CampaignPlanetTag&,
                                          const engine::CampaignBattleTag& battle) override {
        // The planet is ignored, so battle ids have to differ between planets. -1 stands for a
        // battle without a record, which is not the same as a rating of 0.
        const auto found = m_Ratings.find(battle.id);
        return found == m_Ratings.end() ? -1 : found->second;
    }
    std::map<int32_t, int32_t> m_Ratings;
};

// Adds a small catalogue of planets, battles and loot, and a player with ratings for each battle.
// The installed player is m_Rated and not m_Player, so these tests hand events to the check
// directly instead of using dispatch.
class EventManagerCatalogueTest : public EventManagerTest {
protected:
    void SetUp() override {
        EventManagerTest::SetUp();
        engine::Defs::current().reset();
        // The class aliases are registered before the table, whose vectors are named by alias, is
        // built and loaded.
        managers::RegisterClassAliases::registerClassAliases();
        m_Rated = std::make_shared<EventTestRatedPlayer>();
        // The returned player is the base's fake and can be dropped: TearDown of the base puts
        // back the player saved before that one.
        managers::EventPlayer::install(m_Rated);
        auto table = rt::Object::create();
        // Three shapes of planet: 1 with two battles, 2 with none and 3 with one.
        table->set(managers::CampaignManager::kDataKeyPlanets,
                   eventTestVector(engine::CampaignPlanetTag::kAlias,
                                   {rt::Value(eventTestPlanet(1, {11, 12})),
                                    rt::Value(eventTestPlanet(2, {})), rt::Value(eventTestPlanet(3, {31}))}));
        table->set(managers::CampaignManager::kDataKey,
                   eventTestVector(engine::CampaignBattleTag::kAlias,
                                   {rt::Value(eventTestBattle(11)), rt::Value(eventTestBattle(12)),
                                    rt::Value(eventTestBattle(31))}));
        // 501 and 502 share a name under different ids, while 503 has a name of its own.
        table->set("LootManager.lootTags",
                   eventTestVector(engine::LootTag::kAlias, {rt::Value(eventTestLoot(501, "loot_potion")),
                                                             rt::Value(eventTestLoot(502, "loot_potion")),
                                                             rt::Value(eventTestLoot(503, "loot_elixir"))}));
        // These keys are filled with empty vectors of their types, so the campaign manager finds
        // each of them present.
        for (const auto& [key, alias] : {std::pair{managers::CampaignManager::kDataKeyFormations,
                                                   "com.vexmoor.engine.BattleFormationTag"},
                                         std::pair{managers::CampaignManager::kDataKeyBackgrounds,
                                                   "com.vexmoor.engine.BattleBackgroundVO"},
                                         std::pair{managers::CampaignManager::kDataKeySettings,
                                                   "com.vexmoor.managers.vo.CampaignManagerSettingsVO"}})
            table->set(key, eventTestVector(alias, {}));
        loadDataTable(table);
        managers::CampaignManager::init();
        // A fatal failure in SetUp keeps the test body from running, so no test goes on without a
        // usable catalogue.
        ASSERT_TRUE(managers::CampaignManager::inited());
    }
    void TearDown() override {
        // The catalogue is cleared from the global definitions here, as the base fixture does not
        // do it.
        engine::Defs::current().reset();
        EventManagerTest::TearDown();
    }

    std::shared_ptr<EventTestRatedPlayer> m_Rated;
};

TEST_F(EventManagerCatalogueTest, PlanetsAndBattles) {
    auto planet = [](int32_t id) {
        auto condition = eventTestCondition(EventManager::kConditionCompletePlanet, 1);
        condition->m_CampaignPlanetId = id;
        return condition;
    };
    // There is no battle left to win on planet 2, so it counts as complete.
    EXPECT_EQ(check(planet(2))->curCount, 1) << "a planet without battles";
    // Battle 11 is won but 12 has a record with rating 0, which does not count as won, so planet 1
    // stays open.
    m_Rated->m_Ratings = {{11, 7}, {12, 0}};
    EXPECT_EQ(check(planet(1))->curCount, 0) << "a battle rated 0";
    m_Rated->m_Ratings = {{11, 7}};
    EXPECT_EQ(check(planet(1))->curCount, 0) << "a battle without a record";
    m_Rated->m_Ratings = {{11, 7}, {12, 3}, {31, 15}};
    // Ratings of 7 and 3 are both above 0, which is enough; a planet does not need the top rating
    // in each battle.
    EXPECT_EQ(check(planet(1))->curCount, 1);
    // Of the ratings 7, 3 and 15 only the 7 is counted; 15 is higher but does not match.
    EXPECT_EQ(check(eventTestCondition(EventManager::kConditionThreeStarBattlesWon, 5))->curCount, 1)
        << "only exactly 7";
    auto stars = eventTestCondition(EventManager::kConditionStarsForBattle, 3);
    stars->m_CampaignBattleId = 12;
    // The count is the rating stored for battle 12, taken as it is.
    EXPECT_EQ(check(stars)->curCount, 3);
    // A planet the data does not hold counts 0, with one error line.
    EXPECT_EQ(check(planet(99))->curCount, 0);
    EXPECT_EQ(countLog("no planet 99"), 1);
}

TEST_F(EventManagerCatalogueTest, CraftedItemsCompareByName) {
    EventManager::onGameLoadComplete();
    const auto condition = eventTestCondition(EventManager::kConditionUseSpecificItem, 1);
    // For this kind the wanted item's id is read from m_CampaignPlanetId, despite the field's
    // name.
    condition->m_CampaignPlanetId = 501;
    game::CustomEvent other{"kEventUseLabItem", rt::Value(502)};
    // 502 is not the wanted id, but both items are called "loot_potion", so it counts.
    EXPECT_EQ(EventManager::checkConditionStatus(*condition, &other)->curCount, 1);
    game::CustomEvent elixir{"kEventUseLabItem", rt::Value(503)};
    // The condition was completed by the call before, yet curCount shows only what this event
    // brings, and the elixir brings 0.
    EXPECT_EQ(EventManager::checkConditionStatus(*condition, &elixir)->curCount, 0);
    // The used item is known only from the event, so without one there is nothing to compare.
    EXPECT_EQ(EventManager::checkConditionStatus(*condition, nullptr)->curCount, 0);
    game::CustomEvent unknown{"kEventUseLabItem", rt::Value(777)};
    EXPECT_EQ(EventManager::checkConditionStatus(*condition, &unknown)->curCount, 0);
    // An item missing from the catalogue counts 0 and leaves one line in the log instead of
    // throwing.
    EXPECT_EQ(countLog("no loot item 777"), 1);
}

} // namespace
