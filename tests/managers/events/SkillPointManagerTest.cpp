// The missions: statuses from the player's records, the listeners' rises,
// the events, dialogs, statistic and game-centre reports they cause, and
// collecting.

#include "managers/events/SkillPointManager.h"

#include "managers/DataTableFixture.h"
#include "engine/creatures/SkillPointTag.h"
#include "engine/defs/loot/RewardTag.h"
#include "engine/events/CustomEvent.h"
#include "engine/records/DDLObject.h"
#include "engine/records/DDLRegistry.h"
#include "engine/records/UnclaimedRewardVO.h"
#include "generated/io2/SkillPointSaveData.h"
#include "managers/events/EventManager.h"
#include "managers/events/EventPlayer.h"
#include "managers/events/EventServices.h"
#include "managers/events/SkillPointServices.h"
#include "managers/events/vo/GameConditionVO.h"
#include "managers/loot/LootManager.h"
#include "managers/platform/GameCenterManager.h"
#include "managers/session/RegisterClassAliases.h"
#include "managers/session/StatsManager.h"
#include "managers/session/TimeManager.h"
#include "managers/session/TransactionManager.h"
#include "managers/session/vo/StatEventVO.h"
#include "managers/session/vo/StatVO.h"
#include "rt/lang/Object.h"
#include "rt/lang/Vector.h"
#include "rt/platform/FakeGameCenterExtension.h"
#include "support/FakeEventPlayer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using managers::EventManager;
using managers::SkillPointManager;
using managers::vo::GameConditionVO;

// Records and dialogs of a player as the test keeps them; every dialog and
// deletion is written to the shared call list.
class MissionTestServices : public managers::SkillPointServices {
public:
    // Keeps a reference to the fixture's list and not a copy, so dialogs and deletions land
    // between the events that the fixture's listeners write there. The list has to outlive this
    // object.
    explicit MissionTestServices(std::vector<std::string>& calls) : m_Calls(calls) {}
    bool hasPlayer() override { return true; }
    std::shared_ptr<io2::SkillPointSaveData> getSkillPointProgress(int32_t id) override {
        const auto found = records.find(id);
        // A mission without a record gives null, which is how a locked mission shows up here.
        return found == records.end() ? nullptr : found->second;
    }
    // An existing record is left as it is, so adding twice cannot throw a mission back to state 0.
    void addSkillPointProgress(int32_t id) override {
        if (records.count(id) != 0)
            return;
        auto record = io2::SkillPointSaveData::create("skillpoint-" + std::to_string(id),
                                                      engine::DDLObject::kSaveDataNullParent);
        record->setSkillPointId(id);
        record->setState(0);
        records[id] = record;
    }
    void deleteSkillPointProgress(int32_t id) override {
        // A deletion is noted just when there was a record to delete.
        if (records.erase(id) != 0)
            m_Calls.push_back("delete " + std::to_string(id));
    }
    void completeMissionDialog(const std::shared_ptr<engine::SkillPointTag>& mission) override {
        m_Calls.push_back("dialog " + std::to_string(mission->id));
    }
    void rateThisAppDialog() override { m_Calls.emplace_back("rate"); }
    void closeAllCompleteMissionDialogs() override { m_Calls.emplace_back("closeAll"); }

    // Writes the record behind the manager's back, with no event and no dialog. The manager takes
    // it up at the next load or update.
    void setState(int32_t id, int32_t state) {
        addSkillPointProgress(id);
        records[id]->setState(state);
    }

    std::map<int32_t, std::shared_ptr<io2::SkillPointSaveData>> records;

private:
    std::vector<std::string>& m_Calls;
};

struct MissionTestDef {
    int32_t id;
    // Player levels; -1: no list (null), -2: an empty list.
    int32_t prerequisiteLevel;
    int32_t completeLevel;
    bool triggerRateApp = false;
    std::string name = {};
};

// Separates the two ways of having no condition: -1 gives no list, -2 a list without entries. Any
// other value gives one condition that the player reach that level.
std::shared_ptr<rt::VectorObject> missionTestLevelList(int32_t level) {
    if (level == -1)
        return nullptr;
    auto vector = rt::VectorObject::create(GameConditionVO::kAlias);
    if (level == -2)
        return vector;
    auto condition = std::make_shared<GameConditionVO>();
    condition->m_Type = EventManager::kConditionPlayerLevel;
    condition->m_Count = level;
    vector->items().emplace_back(condition);
    return vector;
}

// Runs the manager against kept records and a fake player, with everything observable written to
// m_Calls in the order it happens. A test calls define, which loads the missions and runs init,
// then sets the level and calls onGameLoadComplete, which works out the first statuses. Later
// rises come from levelUp, whose event reaches the condition listeners in EventManager, or from
// direct calls to the manager.
class SkillPointManagerTest : public vex::test::DataTableTest {
protected:
    void SetUp() override {
        DataTableTest::SetUp();
        // The tests count log lines with countLog, so the level is set low enough for the
        // statistics manager's lines to be recorded.
        rt::Log::setLevel(rt::LogLevel::Debug);
        managers::RegisterClassAliases::registerClassAliases();
        EventManager::reset();
        SkillPointManager::reset();
        managers::TimeManager::setServerTime(1000000);
        m_Player = std::make_shared<vex::test::FakeEventPlayer>();
        m_PreviousPlayer = managers::EventPlayer::install(m_Player);
        m_Services = std::make_shared<MissionTestServices>(m_Calls);
        m_PreviousServices = managers::SkillPointServices::install(m_Services);
        for (const char* type : {"kEventViewedSkillPoint", "EVENT_SKILLPOINT_COMPLETE",
                                 "EVENT_SKILLPOINT_COLLECTED", "EVENT_SKILL_POINTS_CHANGE"}) {
            // Stores type and id as one string, such as "EVENT_SKILLPOINT_COMPLETE 20", in the
            // list that also takes the dialogs, so one comparison checks the order of both. The
            // cast is valid because these four types are sent as CustomEvent.
            m_Player->m_Dispatcher->addEventListener(type, [this](gpu2d::events::Event& event) {
                const auto& custom = static_cast<game::CustomEvent&>(event);
                m_Calls.push_back(event.type() + " " + std::to_string(custom.id));
            });
        }
        // The event hub is started before any mission is loaded, since the missions wait for level
        // changes through its condition listeners.
        EventManager::onGameLoadComplete();
        // The statistic has to be defined, with its column for the mission's id, before the
        // manager can report an unlocked achievement; the test of a mission complete at load looks
        // for it in the log.
        auto statistic = std::make_shared<managers::vo::StatEventVO>();
        statistic->id = 90;
        statistic->name = SkillPointManager::kStatAchievementUnlocked;
        auto column = std::make_shared<managers::vo::StatVO>();
        column->name = "achievement_ID";
        column->type = managers::StatsManager::STAT_TYPE_ID;
        statistic->stats->push(rt::Value(column));
        managers::StatsManager::loadFinalize({statistic}, {});
    }
    void TearDown() override {
        SkillPointManager::reset();
        EventManager::reset();
        managers::ios::GameCenterManager::reset();
        rt::GameCenterExtension::install(nullptr);
        managers::LootManager::reset();
        managers::StatsManager::reset();
        managers::TransactionManager::reset();
        managers::SkillPointServices::install(m_PreviousServices);
        managers::EventPlayer::install(m_PreviousPlayer);
        managers::TimeManager::reset();
        engine::DDLRegistry::reset();
        DataTableTest::TearDown();
    }

    // An empty name becomes "mission" plus the id. init makes the tags available but no status is
    // worked out yet, so a test can still alter a tag or a record before it calls
    // onGameLoadComplete.
    void define(const std::vector<MissionTestDef>& missions) {
        auto vector = rt::VectorObject::create(engine::SkillPointTag::kAlias);
        for (const MissionTestDef& def : missions) {
            auto tag = std::make_shared<engine::SkillPointTag>();
            tag->id = def.id;
            tag->name = def.name.empty() ? "mission" + std::to_string(def.id) : def.name;
            tag->m_Prerequisites = missionTestLevelList(def.prerequisiteLevel);
            tag->m_CompleteConditions = missionTestLevelList(def.completeLevel);
            tag->m_TriggerRateApp = def.triggerRateApp;
            vector->items().emplace_back(tag);
        }
        auto table = rt::Object::create();
        table->set(std::string(SkillPointManager::kDataKey), rt::Value(vector));
        loadDataTable(table);
        SkillPointManager::init();
    }

    void levelUp(int32_t level) {
        // The level is set before the event goes out, so a listener finds the same value whether
        // it asks the player or reads the event.
        m_Player->m_Level = level;
        game::CustomEvent event{"EVENT_PLAYER_LEVEL_CHANGE", rt::Value(level)};
        m_Player->m_Dispatcher->dispatchEvent(event);
    }

    int countCalls(std::string_view call) const {
        return static_cast<int>(std::count(m_Calls.begin(), m_Calls.end(), call));
    }

    // Declared before the services that refer to it: members are destroyed in reverse order, so
    // the list goes after them.
    std::vector<std::string> m_Calls;
    std::shared_ptr<vex::test::FakeEventPlayer> m_Player;
    std::shared_ptr<MissionTestServices> m_Services;
    std::shared_ptr<managers::EventPlayer> m_PreviousPlayer;
    std::shared_ptr<managers::SkillPointServices> m_PreviousServices;
};

TEST_F(SkillPointManagerTest, PrerequisitesDecideTheFirstStatusAndALockedMissionKeepsNoRecord) {
    // 10: no prerequisites; 11: an empty list; 12: level 5 needed; every one completes at 20.
    define({{10, -1, 20}, {11, -2, 20}, {12, 5, 20}});
    SkillPointManager::onGameLoadComplete();
    EXPECT_EQ(SkillPointManager::getStatus(10), SkillPointManager::kStatusInProgressButNotSeen);
    EXPECT_EQ(SkillPointManager::getStatus(11), SkillPointManager::kStatusInProgressButNotSeen);
    // A locked mission is known by the absence of a record, so unmet prerequisites must not leave
    // one behind, not even in state 0.
    EXPECT_EQ(m_Services->records.count(12), 0u);
    EXPECT_EQ(SkillPointManager::getStatus(12), SkillPointManager::kStatusNone);
    EXPECT_TRUE(SkillPointManager::isLocked(12));
    EXPECT_EQ(SkillPointManager::getSkillPoint(12)->m_ProgressStatus, SkillPointManager::kStatusNone);

    // The prerequisite listener unlocks it; a level short of completion keeps it in progress.
    levelUp(5);
    EXPECT_EQ(SkillPointManager::getStatus(12), SkillPointManager::kStatusInProgressButNotSeen);
    // The mission changes listeners as it unlocks: the one for the prerequisites goes and the one
    // for its progress takes its place. Were the first to stay, later level changes would run the
    // unlocking again.
    EXPECT_FALSE(
        EventManager::hasConditionListener(&SkillPointManager::onPrerequisiteSkillPointProgress, 12));
    EXPECT_TRUE(EventManager::hasConditionListener(&SkillPointManager::onSkillPointProgress, 12));

    // Completion through the progress listener, once for each mission.
    levelUp(20);
    for (int32_t id : {10, 11, 12}) {
        EXPECT_EQ(SkillPointManager::getStatus(id), SkillPointManager::kStatusComplete) << id;
        EXPECT_EQ(countCalls("dialog " + std::to_string(id)), 1) << id;
        EXPECT_EQ(countCalls("EVENT_SKILLPOINT_COMPLETE " + std::to_string(id)), 1) << id;
    }
    EXPECT_EQ(SkillPointManager::getCompleteSkillPointCount(), 3);
}

TEST_F(SkillPointManagerTest, AMissionCompleteAtLoadRisesToCompleteInOneEvaluation) {
    // There are no prerequisites and completion needs level 1, so with the player at level 3 the
    // mission passes from no record to complete at once. The last value asks for the rate dialog.
    define({{20, -1, 1, true}});
    m_Player->m_Level = 3;
    SkillPointManager::onGameLoadComplete();
    EXPECT_EQ(SkillPointManager::getStatus(20), SkillPointManager::kStatusComplete);
    // The dialog before the event, the statistic and then the rate dialog; never the seen event.
    const std::vector<std::string> expected = {"EVENT_SKILL_POINTS_CHANGE 20", "dialog 20",
                                               "EVENT_SKILLPOINT_COMPLETE 20", "rate"};
    EXPECT_EQ(m_Calls, expected);
    EXPECT_EQ(countLog("Stats Manager: event: achievement_unlocked"), 1);

    // Statuses only rise.
    m_Calls.clear();
    // Seen lies below complete, so the request is ignored although it is a forced one. Neither
    // call may leave a trace in m_Calls.
    SkillPointManager::forceSetSkillPointStatus(20, SkillPointManager::kStatusInProgressAndSeen, true);
    SkillPointManager::setSeenSkillPoint(20);
    EXPECT_EQ(SkillPointManager::getStatus(20), SkillPointManager::kStatusComplete);
    EXPECT_TRUE(m_Calls.empty());
}

TEST_F(SkillPointManagerTest, TheFirstLoadSendsOneChangeEventAndEveryLaterRiseOne) {
    define({{30, -1, 50}, {31, -1, 50}, {32, -1, 1}});
    SkillPointManager::onGameLoadComplete();
    // The first load reports a change for mission 30 alone, the first in the table. Mission 32
    // even rises to complete during that load and still sends no change event of its own.
    EXPECT_EQ(countCalls("EVENT_SKILL_POINTS_CHANGE 30"), 1);
    EXPECT_EQ(countCalls("EVENT_SKILL_POINTS_CHANGE 31") + countCalls("EVENT_SKILL_POINTS_CHANGE 32"), 0);

    m_Calls.clear();
    SkillPointManager::setSeenSkillPoint(30);
    SkillPointManager::setSeenSkillPoint(31);
    // Outside the load a rise sends its own pair, the viewed event before the change event.
    const std::vector<std::string> expected = {"kEventViewedSkillPoint 30", "EVENT_SKILL_POINTS_CHANGE 30",
                                               "kEventViewedSkillPoint 31", "EVENT_SKILL_POINTS_CHANGE 31"};
    EXPECT_EQ(m_Calls, expected);
    EXPECT_EQ(SkillPointManager::hasBeenSeen(30), SkillPointManager::kSeenStatusTrue);
}

TEST_F(SkillPointManagerTest, CountsListsAndOrderings) {
    // Five missions for five situations: 40 will be seen, 41 stays unseen, 42 is complete at level
    // 1, 43 is locked behind level 60, and 44 is given a collected record below.
    define({{40, -1, 50, false, "b"}, {41, -1, 50, false, "a"}, {42, -1, 1}, {43, 60, 70}, {44, -1, 50}});
    SkillPointManager::onGameLoadComplete();
    SkillPointManager::setSeenSkillPoint(40);
    m_Services->setState(44, SkillPointManager::kStatusCollected);
    // Needed because the record of 44 was written directly; the update brings the manager's view
    // in line with it.
    SkillPointManager::updateAllSkillPoints();
    EXPECT_EQ(SkillPointManager::getTotalSkillPointCount(), 5);
    // The locked 43 is left out, the collected 44 is not.
    EXPECT_EQ(SkillPointManager::getActiveSkillPointCount(), 4);
    // A collected mission still counts as complete, so these are 42 and 44. The next count takes
    // the unseen 41 and the complete 42, but not the collected one.
    EXPECT_EQ(SkillPointManager::getCompleteSkillPointCount(), 2);
    EXPECT_EQ(SkillPointManager::getNewAndCompleteSkillPointCount(), 2);
    // Not seen, then seen, then complete.
    const auto unlocked = SkillPointManager::getUnlockedSkillPoints();
    ASSERT_TRUE(unlocked);
    std::vector<int32_t> ids;
    for (const auto& mission : *unlocked)
        ids.push_back(mission->id);
    EXPECT_EQ(ids, (std::vector<int32_t>{41, 40, 42}));
    const auto& all = SkillPointManager::allSkillTags();
    // The tags stand in the order of definition: all[1] is "a" and goes before all[0], "b". The
    // second comparison puts the complete 42 ahead of 40, the opposite of the unlocked list above,
    // where complete missions come last.
    EXPECT_EQ(SkillPointManager::sortSkillPointsByName(*all[1], *all[0]), -1);
    EXPECT_EQ(SkillPointManager::sortCompleteTagsFirst(*all[2], *all[0]), -1);

    // An undefined id's stray record goes.
    m_Services->setState(99, 2);
    // The question has a side effect: asking for an id without a definition deletes the record
    // found under it.
    EXPECT_FALSE(SkillPointManager::skillPointExists(99));
    EXPECT_EQ(countCalls("delete 99"), 1);
}

TEST_F(SkillPointManagerTest, UnlockedSkillPointsAreNothingWhenAllAreLockedOrCollected) {
    define({{50, 60, 70}, {51, -1, 70}});
    // Set before the load, so the load finds the mission already collected and opens no dialog for
    // it. The result is then no list, not an empty one.
    m_Services->setState(51, SkillPointManager::kStatusCollected);
    SkillPointManager::onGameLoadComplete();
    EXPECT_FALSE(SkillPointManager::getUnlockedSkillPoints().has_value());
}

TEST_F(SkillPointManagerTest, CollectGivesTheRewardsOnceAndNeedsARecord) {
    define({{60, -1, 1}, {7, 90, 99}});
    auto reward = std::make_shared<engine::RewardTag>();
    reward->m_Type = engine::RewardTag::kRewardTypeShield;
    reward->setId(3);
    auto rewards = rt::VectorObject::create(engine::RewardTag::kAlias);
    rewards->items().emplace_back(reward);
    // Attached to the manager's own tag after define, so collect finds the reward there.
    SkillPointManager::getSkillPoint(60)->m_Rewards = rewards;
    std::vector<std::string> sources;
    // The handler notes the source of a reward and accepts it by returning true. It writes to a
    // local of this test, so rewards have to be given before the test body ends.
    managers::LootManager::registerUnclaimedRewardHandler(0xFFFF,
                                                          [&sources](const game::vo::UnclaimedRewardVO& r) {
                                                              sources.push_back(r.m_Source);
                                                              return true;
                                                          });
    m_Player->m_Level = 2;
    SkillPointManager::onGameLoadComplete();
    m_Calls.clear();

    SkillPointManager::collect(60);
    // The second call meets a collected mission and must do nothing: one source and one pair of
    // events in total.
    SkillPointManager::collect(60);
    EXPECT_EQ(sources, (std::vector<std::string>{"skill point reward"}));
    EXPECT_EQ(SkillPointManager::getStatus(60), SkillPointManager::kStatusCollected);
    EXPECT_EQ(m_Calls,
              (std::vector<std::string>{"EVENT_SKILL_POINTS_CHANGE 60", "EVENT_SKILLPOINT_COLLECTED 60"}));

    // Mission 7 needs level 90 and so has no record. collect then logs the fact and stops, leaving
    // the status at none and creating no record.
    SkillPointManager::collect(7);
    EXPECT_EQ(countLog("somehow got to SkillPointManager::collect with no skillpoint save data for: 7"), 1);
    EXPECT_EQ(SkillPointManager::getStatus(7), SkillPointManager::kStatusNone);
}

TEST_F(SkillPointManagerTest, ALaterLoadOpensEachCompleteMissionsDialogOnce) {
    define({{70, -1, 1}, {71, -1, 1}, {72, -1, 50}});
    m_Player->m_Level = 2;
    SkillPointManager::onGameLoadComplete();
    EXPECT_EQ(countCalls("dialog 70"), 1);
    m_Calls.clear();
    // Statuses do not rise this time, so no event or statistic is sent; what remains is one dialog
    // for each mission that is complete and not yet collected. Mission 72 is still in progress and
    // gets none.
    SkillPointManager::onGameLoadComplete();
    EXPECT_EQ(m_Calls, (std::vector<std::string>{"dialog 70", "dialog 71"}));
    // Outside the load, the reward pass opens them again.
    SkillPointManager::showRewardsDialogForCompleteSkillPoints();
    EXPECT_EQ(countCalls("dialog 70"), 2);

    m_Calls.clear();
    SkillPointManager::silentlyCollectAllCompleteSkillPoints();
    // Open dialogs are closed before the missions turn to collected, so none is left offering a
    // reward that has already been taken.
    EXPECT_EQ(m_Calls.front(), "closeAll");
    EXPECT_TRUE(SkillPointManager::isCollected(70));
    EXPECT_TRUE(SkillPointManager::isCollected(71));
    EXPECT_TRUE(SkillPointManager::isInProgress(72));
}

TEST_F(SkillPointManagerTest, GameCentreMissionsReportTheirProgressWhileSignedIn) {
    define({{304, -1, 10}, {305, -1, 10}});
    auto extension = std::make_shared<rt::FakeGameCenterExtension>();
    rt::GameCenterExtension::install(extension);
    m_Player->m_Level = 5;
    SkillPointManager::onGameLoadComplete();
    // Both missions have progress to report here, so the empty list comes from the player not
    // being signed in.
    EXPECT_TRUE(extension->calls.empty());

    managers::ios::GameCenterManager::s_CanViewGameCenter = true;
    SkillPointManager::updateAllSkillPoints();
    // Level 5 of the 10 needed is reported as 50 percent. Both missions are half done, yet the
    // exact comparison allows a single report.
    EXPECT_EQ(extension->calls, (std::vector<std::string>{"reportAchievement DishItOut 50"}));
}

TEST_F(SkillPointManagerTest, TheEventHubsMissionKindsReadTheStatuses) {
    define({{80, -1, 1}, {81, -1, 50}});
    m_Player->m_Level = 2;
    SkillPointManager::onGameLoadComplete();
    SkillPointManager::setSeenSkillPoint(81);
    // The hub asks about missions through its own services, which the fixture does not replace, so
    // these answers come from the mission manager's statuses. Mission 80 was complete at load and
    // not marked as seen, hence complete but neither collected nor seen.
    managers::EventServices& services = managers::EventServices::get();
    EXPECT_TRUE(services.isCompleteOrCollected(80));
    EXPECT_FALSE(services.isCollected(80));
    EXPECT_EQ(services.hasBeenSeen(81), 2);
    EXPECT_EQ(services.hasBeenSeen(80), 0);
}

} // namespace
