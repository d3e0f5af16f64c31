// The local notifications on the fake extension: the shield, fuel,
// tournament, login-lapse and job notifications, their conditions and texts,
// the action, and the desktop that schedules nothing.

#include "managers/events/LocalNotificationManager.h"

#include "managers/DataTableFixture.h"
#include "engine/app/Globals.h"
#include "engine/app/LocalizationManager.h"
#include "engine/creatures/MonsterTag.h"
#include "engine/creatures/Pet.h"
#include "engine/defs/Defs.h"
#include "engine/defs/Macro.h"
#include "engine/defs/MacroValVO.h"
#include "engine/events/CustomEvent.h"
#include "engine/playfield/Playfield.h"
#include "engine/records/BuildingAppointmentDataVO.h"
#include "engine/records/BuildingDataVO.h"
#include "engine/records/DDLObject.h"
#include "engine/records/DDLRegistry.h"
#include "engine/tiles/Tile.h"
#include "engine/tiles/TileTag.h"
#include "generated/io2/AppointmentSaveData.h"
#include "generated/io2/BuildingSaveData.h"
#include "managers/events/EventPlayer.h"
#include "managers/events/LocalNotificationServices.h"
#include "managers/events/vo/NotificationConditionVO.h"
#include "managers/events/vo/NotificationTagVO.h"
#include "managers/session/RegisterClassAliases.h"
#include "managers/session/TimeManager.h"
#include "rt/lang/Array.h"
#include "rt/lang/Object.h"
#include "rt/lang/Vector.h"
#include "rt/platform/FakeLocalNotificationExtension.h"
#include "support/FakeEventPlayer.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using managers::LocalNotificationManager;
using managers::vo::NotificationConditionVO;
using managers::vo::NotificationTagVO;
using Job = game::tracked::BuildingAppointmentDataVO;

// Drives the notification manager with a fake extension that records its calls and what is
// scheduled. start loads the definitions and a fuel delay into the data table and runs init; a
// test then changes the services or pets, sends a player event or calls the manager directly, and
// compares the result with the lines that scheduled builds. Services, player, extension and
// manager are static installations, so SetUp puts the fakes in before init and TearDown takes them
// out again. The device type must be set before start, because init already depends on it.
constexpr double kNotifyTestNow = 100000;
// The device clock, in milliseconds, stands at 5000000 seconds while the server stands at 100000.
// With clocks this far apart, a fire date computed from the wrong one gives a wrong line at once.
constexpr double kNotifyTestDeviceMs = 5000000000;

// The answers are public fields, so a test changes the shield, the tank or the jobs between two
// events without a new object. The manager then reads the new values when it handles the next
// event.
class NotifyTestServices : public managers::LocalNotificationServices {
public:
    bool hasPlayer() override { return player; }
    int32_t getShieldEndTime() override { return shieldEnd; }
    double getMaxFuel() override { return maxFuel; }
    double getFuelReplenishRatePerSecond() override { return rate; }
    int32_t getSpaceshipLevel() override { return spaceshipLevel; }
    double deviceTimeMs() override { return kNotifyTestDeviceMs; }
    std::optional<std::vector<std::shared_ptr<Job>>> getAppointmentsByType(uint32_t type) override {
        const auto found = jobs.find(type);
        // A type without an entry gives no list at all, which is distinct from a type whose list
        // is empty.
        if (found == jobs.end())
            return std::nullopt;
        return found->second;
    }

    bool player = true;
    int32_t shieldEnd = 0;
    double maxFuel = 40;
    double rate = 0.05;
    int32_t spaceshipLevel = 1;
    std::map<uint32_t, std::vector<std::shared_ptr<Job>>> jobs;
};

// The texts carry the id, so the title in a scheduled line tells which definition produced it. The
// appointment type matters for job notifications; the other kinds leave it at 0.
std::shared_ptr<NotificationTagVO> notifyTestTag(int32_t id, uint32_t kind, uint32_t appointmentType = 0) {
    auto tag = std::make_shared<NotificationTagVO>();
    tag->m_Id = id;
    tag->m_TriggerType = kind;
    tag->m_AppointmentType = appointmentType;
    tag->m_Title = "title" + std::to_string(id);
    tag->m_TickerText = "ticker" + std::to_string(id);
    tag->m_Body = "body" + std::to_string(id);
    return tag;
}

// Builds one comparison: the property of the source's pet on the left, rhs on the right.
// Conditions that share a group index are judged together.
std::shared_ptr<NotificationConditionVO> notifyTestCondition(uint32_t source, uint32_t property, int32_t rhs,
                                                             uint32_t op, int32_t group) {
    auto condition = std::make_shared<NotificationConditionVO>();
    condition->m_LhsSource = source;
    condition->m_LhsProperty = property;
    condition->m_RhsValue = rhs;
    condition->m_Op = op;
    condition->m_GroupIndex = group;
    return condition;
}

// The job lasts 60 seconds and is placed so that it ends at finish: a finish of 100600 gives a
// start of 100540. A pet index of -1 means no pet in that role. The first constructor argument, 0,
// ties the job to no tile, so its texts fall back to the defaults.
std::shared_ptr<Job> notifyTestJob(int32_t type, double finish, int32_t petOne = -1, int32_t petTwo = -1) {
    auto job = std::make_shared<Job>(
        0, io2::AppointmentSaveData::create(std::nullopt, engine::DDLObject::kSaveDataNullParent));
    job->setType(type);
    job->schedule(finish - 60, 60);
    job->setParentOnePetIndex(petOne);
    job->setParentTwoPetIndex(petTwo);
    return job;
}

class LocalNotificationManagerTest : public vex::test::DataTableTest {
protected:
    void SetUp() override {
        DataTableTest::SetUp();
        managers::RegisterClassAliases::registerClassAliases();
        LocalNotificationManager::reset();
        engine::Defs::current().reset();
        managers::TimeManager::setServerTime(kNotifyTestNow);
        game::Globals::s_DeviceType = 1;
        // Cleared for each test because one of them raises it before init.
        game::Globals::s_NewAppVersion = false;
        m_Extension = std::make_shared<rt::FakeLocalNotificationExtension>();
        rt::LocalNotificationExtension::install(m_Extension);
        m_Services = std::make_shared<NotifyTestServices>();
        m_PreviousServices = managers::LocalNotificationServices::install(m_Services);
        m_Player = std::make_shared<vex::test::FakeEventPlayer>();
        m_PreviousPlayer = managers::EventPlayer::install(m_Player);
    }
    void TearDown() override {
        // The manager is reset while the fakes it was started with are still installed; after that
        // the extension, services and player can be exchanged.
        LocalNotificationManager::reset();
        engine::Defs::current().reset();
        rt::LocalNotificationExtension::install(nullptr);
        managers::LocalNotificationServices::install(m_PreviousServices);
        managers::EventPlayer::install(m_PreviousPlayer);
        managers::TimeManager::reset();
        game::Globals::s_DeviceType = game::Globals::kDeviceTypePc;
        engine::DDLRegistry::reset();
        DataTableTest::TearDown();
    }

    // The definitions and a fuel delay of 5 minutes at every spaceship level, then init.
    void start(const std::vector<std::shared_ptr<NotificationTagVO>>& tags) {
        auto vector = rt::VectorObject::create(NotificationTagVO::kAlias);
        for (const auto& tag : tags)
            vector->items().emplace_back(tag);
        auto delay = std::make_shared<game::MacroValVO>();
        delay->id = 13;
        delay->name = std::string(LocalNotificationManager::kFuelFullNotificationMinutes);
        auto rows = rt::Array::create();
        // One row for each of the levels 0 to 2, holding 5 minutes, so the fake's level 1 finds
        // its delay and getFuelNotificationSeconds gives 5 * 60 = 300.
        for (int level = 0; level < 3; ++level)
            rows->push(rt::Value(rt::Vector<double>::create({5})));
        delay->valArr = rt::Value(rows);
        auto macros = rt::Array::create();
        macros->push(rt::Value(delay));
        auto table = rt::Object::create();
        table->set(std::string(LocalNotificationManager::kDataKey), rt::Value(vector));
        table->set(game::Macro::kDataKey, rt::Value(macros));
        loadDataTable(table);
        // The macros are made ready before the manager starts, because the fuel delay is read
        // through them.
        game::Macro::init();
        LocalNotificationManager::init();
    }

    // "<code> <fire server seconds> <title>" per scheduled notification.
    std::vector<std::string> scheduled() const {
        std::vector<std::string> lines;
        // Turns a device date back into server seconds: a fire date of 5000500000 is 500000 ms
        // after the device's now, so the line shows 100000 + 500 = 100500. The lines follow the
        // container's order of codes, and within a code the order of scheduling.
        for (const auto& [code, list] : m_Extension->scheduled) {
            for (const rt::Notification& notification : list)
                lines.push_back(code + " " +
                                std::to_string(static_cast<int64_t>(
                                    kNotifyTestNow + (notification.fireDate - kNotifyTestDeviceMs) / 1000)) +
                                " " + notification.title);
        }
        return lines;
    }

    // Sends the event through the fake player's own dispatcher, the one the manager listens to.
    // The id travels as the event's value: the fuel tests put the amount in the tank there, the
    // shield tests an unused -1.
    void dispatch(std::string_view type, int32_t id) {
        game::CustomEvent event{std::string(type), rt::Value(id)};
        m_Player->m_Dispatcher->dispatchEvent(event);
    }

    std::shared_ptr<rt::FakeLocalNotificationExtension> m_Extension;
    std::shared_ptr<NotifyTestServices> m_Services;
    std::shared_ptr<managers::LocalNotificationServices> m_PreviousServices;
    std::shared_ptr<vex::test::FakeEventPlayer> m_Player;
    std::shared_ptr<managers::EventPlayer> m_PreviousPlayer;
};

TEST_F(LocalNotificationManagerTest, InitCreatesTheManagerClearsTheBadgeAndCancelsAllOnANewVersion) {
    game::Globals::s_NewAppVersion = true;
    start({});
    EXPECT_TRUE(LocalNotificationManager::isEnabled());
    // The order is part of the check: the extension is created before the badge is cleared, and
    // the cancelling comes last.
    EXPECT_EQ(m_Extension->calls, (std::vector<std::string>{"create", "badge 0", "cancelAll"}));
    EXPECT_EQ(m_Extension->badge, 0);
}

TEST_F(LocalNotificationManagerTest, TheShieldsTimeLeftDecidesItsNotifications) {
    start({notifyTestTag(1, NotificationTagVO::kTypeShieldEndingSoon),
           notifyTestTag(2, NotificationTagVO::kTypeShieldEnded)});
    const int32_t now = static_cast<int32_t>(kNotifyTestNow);
    struct Case {
        int32_t left;
        std::vector<std::string> expected;
    };
    // The ending-soon notice is set 1800 seconds before the end, so 3000 left gives now + 1200.
    // With 2700 left it would come after 900 seconds and is dropped, as it is with 2400. The
    // notice of the end itself is still sent at 2400, but not at 1800. As the list must match
    // exactly, a case also fails if the lines of the case before it were not cancelled.
    const Case cases[] = {
        {3000,
         {"kShieldEnd " + std::to_string(now + 1200) + " title1",
          "kShieldEnd " + std::to_string(now + 3000) + " title2"}},
        {2400, {"kShieldEnd " + std::to_string(now + 2400) + " title2"}},
        {2700, {"kShieldEnd " + std::to_string(now + 2700) + " title2"}},
        {1800, {}},
    };
    LocalNotificationManager::onGameLoadComplete();
    for (const Case& c : cases) {
        m_Services->shieldEnd = now + c.left;
        dispatch("kEventAddShieldTime", -1);
        EXPECT_EQ(scheduled(), c.expected) << c.left;
    }
    // The date is the device's clock plus the seconds to go.
    m_Services->shieldEnd = now + 3000;
    dispatch("kEventAddShieldTime", -1);
    // Index 1 is the notice of the end, as the ending-soon one was scheduled first under the same
    // code. 3000 seconds are 3000000 ms on the device's clock.
    EXPECT_EQ(m_Extension->scheduledUnder("kShieldEnd")[1].fireDate, kNotifyTestDeviceMs + 3000000);
    EXPECT_EQ(m_Extension->scheduledUnder("kShieldEnd")[1].actionLabel, "OK");
}

TEST_F(LocalNotificationManagerTest, TheFuelIsFullAfterTheRefillAndTheDelay) {
    start({notifyTestTag(3, NotificationTagVO::kTypeFuelFull)});
    LocalNotificationManager::onGameLoadComplete();
    EXPECT_EQ(LocalNotificationManager::getFuelNotificationSeconds(), 300);
    // The tank holds 30 of 40 and gains 0.05 a second, so it is full after 10 / 0.05 = 200
    // seconds. The delay of 300 is added, which gives 100000 + 500.
    dispatch("EventFuelChange", 30);
    EXPECT_EQ(scheduled(), (std::vector<std::string>{"fuelFull 100500 title3"}));

    // A tank that does not refill: cancelled, nothing scheduled.
    m_Services->rate = 0;
    // Emptied so that the exact comparison below sees just the calls of the second event. A rate
    // of 0 leaves no finite refill time to schedule for.
    m_Extension->calls.clear();
    dispatch("EventFuelChange", 30);
    EXPECT_TRUE(scheduled().empty());
    EXPECT_EQ(m_Extension->calls, (std::vector<std::string>{"cancel fuelFull"}));
}

TEST_F(LocalNotificationManagerTest, TournamentRegistrationAndCancelAndTheAction) {
    start({notifyTestTag(5, NotificationTagVO::kTypeTournamentStart)});
    // Cancelling without a registration still reaches the extension, so a notification that is
    // already pending there would go too.
    LocalNotificationManager::onTournamentRegisterCancel();
    EXPECT_EQ(m_Extension->calls.back(), "cancel kTournamentStartString");
    LocalNotificationManager::onTournamentRegisterStart(123456);
    // The start is taken as a server time, not as a number of seconds to wait.
    EXPECT_EQ(scheduled(), (std::vector<std::string>{"kTournamentStartString 123456 title5"}));
    LocalNotificationManager::onTournamentRegisterCancel();
    EXPECT_TRUE(scheduled().empty());

    LocalNotificationManager::onTournamentRegisterStart(123456);
    m_Extension->badge = 4;
    // Acting on a notification clears the badge and takes the pending one under its code away. The
    // badge is set to 4 first, or the 0 would prove nothing.
    m_Extension->act("kTournamentStartString");
    EXPECT_EQ(m_Extension->badge, 0);
    EXPECT_TRUE(scheduled().empty());
}

TEST_F(LocalNotificationManagerTest, ConditionGroupsStopAtTheirFirstFailure) {
    start({});
    // Pets 0 (level 3, element 2) and 1 (level 12, element 1).
    for (auto [level, element] : {std::pair{3, 2}, std::pair{12, 1}}) {
        auto tag = std::make_shared<engine::MonsterTag>();
        tag->elementId = element;
        m_Player->m_Pets.push_back(std::make_shared<engine::Pet>(tag, level, rt::Value::null(), 7));
    }
    auto tag = notifyTestTag(6, NotificationTagVO::kTypeBuildingAppointment, 1);
    // The pet indices 0 and 1 point into m_Pets, so the order in which the loop pushed the pets
    // decides which one a condition reads.
    const auto job = notifyTestJob(1, kNotifyTestNow + 600, 0, 1);
    tag->m_Conditions = rt::VectorObject::create(NotificationConditionVO::kAlias);
    // An empty list matches every job of its type, and no other.
    EXPECT_TRUE(LocalNotificationManager::evaluateNotificationTag(*tag, *job));
    EXPECT_FALSE(LocalNotificationManager::evaluateNotificationTag(*tag, *notifyTestJob(2, kNotifyTestNow)));

    using C = NotificationConditionVO;
    // [0, 0, 1]: the first fails (pet one is not above level 5); a second
    // without a subject would be false anyway; the third decides.
    auto& items = tag->m_Conditions->items();
    // One group that holds is enough, while within a group a single failure is fatal. Group 0
    // fails at level 3 against 5, although pet two's 12 would pass; group 1 holds because pet
    // two's element is 1, so the tag matches.
    items.emplace_back(notifyTestCondition(C::kLhsValueTypePetOne, C::kPropertyLevel, 5, 1, 0));
    items.emplace_back(notifyTestCondition(C::kLhsValueTypePetTwo, C::kPropertyLevel, 5, 1, 0));
    items.emplace_back(notifyTestCondition(C::kLhsValueTypePetTwo, C::kPropertyElement, 1, 2, 1));
    EXPECT_TRUE(LocalNotificationManager::evaluateNotificationTag(*tag, *job));
    // Changes the condition inside the tag's own list. Element 1 no longer equals 3, so group 1
    // fails as well and no group is left to match.
    items[2].as<C>()->m_RhsValue = 3;
    EXPECT_FALSE(LocalNotificationManager::evaluateNotificationTag(*tag, *job));

    struct Case {
        uint32_t source, property;
        int32_t rhs;
        uint32_t op;
        bool expected;
    };
    // Pet one's level is 3. Against 3 it passes with operators 2 and 4 and fails with 3; against 4
    // it passes with 5. Operator 6 gives false, not an error. The last three rows compare with 0
    // under operator 4, which the level of either pet would pass, so their false can come just
    // from a source that yields no pet.
    const Case cases[] = {
        {C::kLhsValueTypePetOne, C::kPropertyLevel, 3, 2, true},
        {C::kLhsValueTypePetOne, C::kPropertyLevel, 3, 4, true},
        {C::kLhsValueTypePetOne, C::kPropertyLevel, 3, 3, false},
        {C::kLhsValueTypePetOne, C::kPropertyLevel, 4, 5, true},
        {C::kLhsValueTypePetTwo, C::kPropertyElement, 1, 2, true},
        {C::kLhsValueTypePetOne, C::kPropertyLevel, 3, 6, false},
        {C::kLhsValueTypeNone, C::kPropertyLevel, 0, 4, false},
        {C::kLhsValueTypeResult, C::kPropertyLevel, 0, 4, false},
        {9, C::kPropertyLevel, 0, 4, false},
    };
    for (const Case& c : cases) {
        const auto condition = notifyTestCondition(c.source, c.property, c.rhs, c.op, 0);
        EXPECT_EQ(LocalNotificationManager::evaluateNotificationCondition(*condition, *job), c.expected)
            << c.source << " " << c.property << " " << c.rhs << " " << c.op;
    }
}

TEST_F(LocalNotificationManagerTest, RescheduleSendsTheReminderAndTheMatchingJobsUnderTheirTypesCode) {
    // This definition asks for a level of at least 10, which the pet of level 12 meets. It shares
    // appointment type 1 with definition 6, and so also its code.
    auto flame = notifyTestTag(7, NotificationTagVO::kTypeBuildingAppointment, 1);
    flame->m_Conditions = rt::VectorObject::create(NotificationConditionVO::kAlias);
    flame->m_Conditions->items().emplace_back(
        notifyTestCondition(1, NotificationConditionVO::kPropertyLevel, 10, 4, 0));
    start({notifyTestTag(4, NotificationTagVO::kTypeLoginLapse),
           notifyTestTag(6, NotificationTagVO::kTypeBuildingAppointment, 1), flame});
    auto tag = std::make_shared<engine::MonsterTag>();
    m_Player->m_Pets.push_back(std::make_shared<engine::Pet>(tag, 12, rt::Value::null(), 7));
    auto paused = notifyTestJob(1, kNotifyTestNow + 900, 0);
    // The pause begins now and has no end, so the finish time of this job is not settled. Its pet
    // would satisfy the condition, which leaves the pause as the reason that it is missing from
    // the result.
    paused->addPause(kNotifyTestNow);
    // Three jobs of one type that differ in a single respect: the first runs and has pet 0, the
    // second is paused, the third has no pet and so gives the condition nothing to compare. For
    // definition 7 the first remains, at 100000 + 600.
    m_Services->jobs[1] = {notifyTestJob(1, kNotifyTestNow + 600, 0), paused,
                           notifyTestJob(1, kNotifyTestNow + 700, -1)};

    // The login reminder does not depend on the jobs: it is set one day ahead, 100000 + 86400 =
    // 186400.
    LocalNotificationManager::rescheduleAppointments();
    // The second definition cancels the shared code before it schedules its own.
    EXPECT_EQ(scheduled(), (std::vector<std::string>{"1 100600 title7", "loginLapse 186400 title4"}));
    EXPECT_EQ(LocalNotificationManager::levelOf(m_Services->jobs[1][0].get()), "1");
    EXPECT_EQ(LocalNotificationManager::buildingOf(nullptr), "building");
}

TEST_F(LocalNotificationManagerTest, TheTextsNameTheJobsBuildingItsNextLevelAndTheFusedPet) {
    start({});
    auto playfield = engine::Playfield::create();
    auto tile = std::make_shared<engine::Tile>();
    auto tag = engine::TileTag::newTileTag(engine::TileTag::ITEM_TYPE_FLOOR, 1);
    tag->name = "Hatchery";
    tile->setTag(tag);
    // The tile's luid, its key in tilesByLuid and the job's first argument have to be the same 5;
    // through it the manager gets from the job to the building.
    tile->setLuid(5);
    auto building = io2::BuildingSaveData::create(std::nullopt, engine::DDLObject::kSaveDataNullParent);
    building->setUpgrade(0);
    tile->setBuildingData(std::make_shared<game::tracked::BuildingDataVO>(building));
    playfield->tilesByLuid[5] = tile;
    auto job = std::make_shared<Job>(
        5, io2::AppointmentSaveData::create(std::nullopt, engine::DDLObject::kSaveDataNullParent));
    job->setType(7);
    job->setBasePetIndex(0);
    // An unnamed pet goes by its kind's name.
    auto monster = std::make_shared<engine::MonsterTag>();
    monster->name = "Sparky";
    m_Player->m_Pets.push_back(std::make_shared<engine::Pet>(monster, 3, rt::Value::null(), 7));

    // Upgrades count from 0, so a building with upgrade 0 is at level 1 and the text names the
    // level it is going to, 2.
    EXPECT_EQ(LocalNotificationManager::levelOf(job.get()), "2");
    EXPECT_EQ(LocalNotificationManager::buildingOf(job.get()), tile->tileName());
    // The pet's name is given for this job of type 7, through its base pet index. The job of type
    // 1 below gets the general word.
    EXPECT_EQ(LocalNotificationManager::petOf(job.get()), "Sparky");
    // Without a tile: level 1, the literal building, and the text of "pet" for other jobs.
    const auto other = notifyTestJob(1, kNotifyTestNow);
    EXPECT_EQ(LocalNotificationManager::levelOf(other.get()), "1");
    EXPECT_EQ(LocalNotificationManager::buildingOf(other.get()), "building");
    EXPECT_EQ(LocalNotificationManager::petOf(other.get()), managers::LocalizationManager::msg("pet"));
    // The playfield is not part of the fixture's TearDown, so the test empties and resets it here.
    // The checks above are EXPECTs, which carry on after a failure, so these lines run even then.
    tile->setBuildingData(nullptr);
    playfield->tilesByLuid.clear();
    engine::Playfield::reset();
}

TEST_F(LocalNotificationManagerTest, ADesktopSchedulesNothing) {
    // Overrides the device type from SetUp, and does so before start because init must already see
    // it.
    game::Globals::s_DeviceType = game::Globals::kDeviceTypePc;
    start({notifyTestTag(2, NotificationTagVO::kTypeShieldEnded),
           notifyTestTag(4, NotificationTagVO::kTypeLoginLapse)});
    EXPECT_FALSE(LocalNotificationManager::isEnabled());
    m_Services->shieldEnd = static_cast<int32_t>(kNotifyTestNow) + 4000;
    LocalNotificationManager::onGameLoadComplete();
    LocalNotificationManager::onTournamentRegisterStart(5);
    // Not even the create, badge and cancel calls of init may appear. The shield has 4000 seconds
    // left, enough to be scheduled on an enabled device, so the empty list comes from the device
    // type.
    EXPECT_TRUE(m_Extension->calls.empty());
}

} // namespace
