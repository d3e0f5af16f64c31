// Promotions on a manual clock: the offered pair, recurrence, dependents under
// two time zones, the regular slot after setbacks and the level-five offer.

#include "managers/store/PromotionManager.h"
#include "engine/defs/loot/RewardTag.h"
#include "engine/defs/vo/StoreTabVO.h"
#include "engine/records/DDLRegistry.h"
#include "engine/util/MathUtils.h"
#include "managers/DataTableFixture.h"
#include "generated/io2/Io2Global.h"
#include "generated/io2/PromotionSaveData.h"
#include "gpu2d/events/Event.h"
#include "managers/events/EventManager.h"
#include "managers/events/vo/GameConditionVO.h"
#include "managers/session/RegisterClassAliases.h"
#include "managers/session/TimeManager.h"
#include "managers/store/StoreManager.h"
#include "managers/store/vo/StoreItemVO.h"
#include "rt/lang/Date.h"
#include "rt/lang/TimeZone.h"
#include "rt/lang/Vector.h"
#include "support/FakeEventPlayer.h"
#include "support/ManualClock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using managers::PromotionManager;
using managers::StoreManager;
using managers::vo::StoreItemVO;

// An in-memory player: promotion records live in a map and the regular slot in plain public
// fields, so a test can plant a state before calling the manager and read back what the manager
// wrote. Nothing here checks or clamps a value.
class PromotionTestPlayer final : public vex::test::FakeEventPlayer {
public:
    std::shared_ptr<io2::PromotionSaveData> getPromotionSaveData(int32_t id) const override {
        const auto found = m_Records.find(id);
        return found == m_Records.end() ? nullptr : found->second;
    }
    // Idempotent: a second call for the same id hands back the record already in the map. The
    // manager and the tests therefore change one shared object, and a stamp set through record(1)
    // is the one the manager reads.
    std::shared_ptr<io2::PromotionSaveData> addPromotionSaveData(int32_t id) override {
        if (auto existing = getPromotionSaveData(id))
            return existing;
        // Named, so the records need no draws of the random source the test fixes.
        auto record = io2::PromotionSaveData::create("promotion-test-" + std::to_string(++m_Made),
                                                     engine::DDLObject::kSaveDataNullParent);
        record->setId(id);
        m_Records[id] = record;
        return record;
    }
    int32_t getRegularPromotionId() const override { return m_RegularId; }
    void setRegularPromotionId(int32_t id) override { m_RegularId = id; }
    uint32_t getRegularStartSts() const override { return m_RegularStart; }
    void setRegularStartSts(uint32_t sts) override { m_RegularStart = sts; }
    uint32_t getRegularNextSts() const override { return m_RegularNext; }
    void setRegularNextSts(uint32_t sts) override { m_RegularNext = sts; }
    bool isLosingChallenge() const override { return m_Losing; }

    std::map<int32_t, std::shared_ptr<io2::PromotionSaveData>> m_Records;
    int32_t m_Made = 0;
    // 0 is just the starting value. The manager marks a free slot with -1, so tests that need an
    // empty slot write -1 here themselves before the first call.
    int32_t m_RegularId = 0;
    uint32_t m_RegularStart = 0;
    uint32_t m_RegularNext = 0;
    bool m_Losing = false;
};

// Every dialog as "pair <id> <id>", "single <id>" or "close <id>"; the button's states.
class PromotionTestServices final : public managers::PromotionServices {
public:
    void promotionDialog(const ItemPtr& first, const ItemPtr& second) override {
        m_Calls.push_back("pair " + std::to_string(first->id) + " " + std::to_string(second->id));
    }
    // A null item is tolerated and logged as "single 0", unlike the pair above, which needs both
    // items. The handle returned is a shared integer holding the item's id, so that closeDialog
    // can name the dialog it closes.
    DialogPtr promotionDialogSingle(const ItemPtr& item) override {
        m_Calls.push_back("single " + std::to_string(item ? item->id : 0));
        return std::make_shared<int32_t>(item ? item->id : 0);
    }
    // The cast is unchecked, so the dialog must be a non-null handle made by
    // promotionDialogSingle.
    void closeDialog(const DialogPtr& dialog) override {
        m_Calls.push_back("close " + std::to_string(*std::static_pointer_cast<int32_t>(dialog)));
    }
    void switchPromoButton(bool show) override { m_Calls.push_back(show ? "button on" : "button off"); }

    std::vector<std::string> m_Calls;
};

// The settings of one catalogue item; the defaults give a live offer of 24 hours without
// recurrence, parent or dependents. Tests fill it with designated initializers, which must follow
// the order of declaration, so moving a field can stop them compiling.
struct PromotionTestItem {
    int32_t id = 0;
    int32_t sortKey = 100;
    int32_t hours = 24;
    bool regular = false;
    bool promotionLevel = false;
    bool live = true;
    // Range in days after which an ended run may come back. With 0 and 0 the run stays ended.
    int32_t recurrenceMin = 0;
    int32_t recurrenceMax = 0;
    int32_t parent = 0;
    std::vector<int32_t> dependents;
    // Range in days for the start of a dependent. One day of delay counts as 72000 s, twenty
    // hours, from the local midnight of the day the parent's run ends.
    int32_t delayMin = 0;
    int32_t delayMax = 0;
};

std::shared_ptr<StoreItemVO> promotionTestItem(const PromotionTestItem& spec) {
    auto item = std::make_shared<StoreItemVO>();
    item->id = spec.id;
    item->name = "promo_" + std::to_string(spec.id);
    item->m_IsPromotion = true;
    item->m_IsRegularPromotion = spec.regular;
    item->m_PrioritySortKey = spec.sortKey;
    item->m_PromotionAvailableTimeHours = spec.hours;
    item->m_Live = spec.live;
    item->m_PromotionRecurrenceDaysMin = spec.recurrenceMin;
    item->m_PromotionRecurrenceDaysMax = spec.recurrenceMax;
    item->m_ParentPromotionId = spec.parent;
    item->m_DependentPromotionScheduleDaysMin = spec.delayMin;
    item->m_DependentPromotionScheduleDaysMax = spec.delayMax;
    // Without dependents the property keeps its default instead of holding an empty vector.
    if (!spec.dependents.empty())
        item->m_DependentPromotionIds = rt::Value(rt::VectorInt::create(spec.dependents));
    if (spec.promotionLevel) {
        // Holds while the last promotion level (0) is at most the count.
        auto conditions = rt::VectorObject::create(managers::vo::GameConditionVO::kAlias);
        auto condition = std::make_shared<managers::vo::GameConditionVO>();
        condition->m_Type = managers::EventManager::kConditionPromotionLevel;
        condition->m_Count = 0;
        conditions->items().emplace_back(condition);
        item->m_Conditions = rt::Value(conditions);
    }
    // The same single reward goes on each item, so the tests tell items apart by id alone.
    auto reward = std::make_shared<engine::RewardTag>();
    reward->m_Type = engine::RewardTag::kRewardTypeGameVar;
    reward->setValue(1);
    reward->m_GameVar = "currency";
    auto rewards = rt::VectorObject::create(engine::RewardTag::kAlias);
    rewards->items().emplace_back(reward);
    item->m_Rewards = rt::Value(rewards);
    return item;
}

// 2020-01-01T00:00:00Z.
constexpr uint32_t kPromotionTestDay = 1577836800;

class PromotionManagerTest : public vex::test::DataTableTest {
protected:
    // The registries and aliases are set up before a test builds its first item or record. The
    // installs return the previous player and services, which are kept for TearDown. The clock is
    // set last, to a UTC midnight, so day arithmetic in the tests starts from a round value.
    void SetUp() override {
        DataTableTest::SetUp();
        engine::DDLRegistry::reset();
        io2::Io2Global::init();
        managers::RegisterClassAliases::registerClassAliases();
        managers::EventManager::reset();
        StoreManager::reset();
        PromotionManager::reset();
        m_PreviousPlayer = managers::EventPlayer::install(m_Player);
        m_PreviousServices = managers::PromotionServices::install(m_Services);
        setNow(kPromotionTestDay);
    }
    // The managers are reset while the test's player and services are still installed; the
    // previous ones are put back afterwards. The random source and the time zone are cleared here
    // for the tests that fix them, so neither reaches the next test.
    void TearDown() override {
        PromotionManager::reset();
        StoreManager::reset();
        managers::EventManager::reset();
        managers::PromotionServices::install(m_PreviousServices);
        managers::EventPlayer::install(m_PreviousPlayer);
        engine::MathUtils::setRandomSource(nullptr);
        rt::TimeZone::install(nullptr);
        engine::DDLRegistry::reset();
        DataTableTest::TearDown();
    }

    // Keeps m_Now and the server time in step. The expected stamps are computed from m_Now, so a
    // test must move time through this method or advance, not through TimeManager directly.
    void setNow(uint32_t seconds) {
        m_Now = seconds;
        managers::TimeManager::setServerTime(seconds);
    }
    // The sum is made in 64 bits and then narrowed, so the result must still fit an unsigned
    // 32-bit stamp.
    void advance(int64_t seconds) { setNow(static_cast<uint32_t>(m_Now + seconds)); }

    // The catalogue of these items, then the game's load.
    void load(const std::vector<PromotionTestItem>& specs) {
        // The table must be loaded before StoreManager::init reads the catalogue. The managers
        // start afresh, but the player and its records stay, so a second load within a test acts
        // as the same player coming back to the game, possibly with other items.
        auto items = rt::VectorObject::create(StoreItemVO::kAlias);
        for (const auto& spec : specs)
            items->items().emplace_back(promotionTestItem(spec));
        auto table = rt::Object::create();
        table->set("StoreManager.s_Tabs",
                   rt::Value(rt::VectorObject::create(managers::vo::StoreTabVO::kAlias)));
        table->set("StoreManager.s_Items", rt::Value(items));
        loadDataTable(table);
        StoreManager::reset();
        StoreManager::init();
        PromotionManager::reset();
        PromotionManager::onGameLoadComplete();
    }
    // Creates the record when it is missing, so it cannot show that none exists; use hasRecord for
    // that.
    std::shared_ptr<io2::PromotionSaveData> record(int32_t id) { return m_Player->addPromotionSaveData(id); }
    bool hasRecord(int32_t id) const { return m_Player->getPromotionSaveData(id) != nullptr; }
    // Reads the cached pair and evaluates nothing. One missing half is enough for "none".
    std::string pair() const {
        const auto one = PromotionManager::cachePromoOne();
        const auto two = PromotionManager::cachePromoTwo();
        if (!one || !two)
            return "none";
        return std::to_string(one->id) + " " + std::to_string(two->id);
    }
    void dispatch(std::string_view type) {
        gpu2d::events::Event event{std::string(type)};
        m_Player->m_Dispatcher->dispatchEvent(event);
    }
    long calls(std::string_view call) const {
        return std::count(m_Services->m_Calls.begin(), m_Services->m_Calls.end(), std::string(call));
    }
    // Matches a part of a line, and nothing in this class clears the lines, so a message logged
    // earlier in the test still counts.
    bool logged(std::string_view text) const {
        return std::any_of(logLines.begin(), logLines.end(),
                           [&](const std::string& line) { return line.find(text) != std::string::npos; });
    }

    // Declared first, so the manual clock is in place before the other members are built and goes
    // away after them.
    vex::test::ManualClock::Installed m_Clock;
    std::shared_ptr<PromotionTestPlayer> m_Player = std::make_shared<PromotionTestPlayer>();
    std::shared_ptr<PromotionTestServices> m_Services = std::make_shared<PromotionTestServices>();
    std::shared_ptr<managers::EventPlayer> m_PreviousPlayer;
    std::shared_ptr<managers::PromotionServices> m_PreviousServices;
    uint32_t m_Now = 0;
};

// ---- pairs ---------------------------------------------------------------------------------------

TEST_F(PromotionManagerTest, OneEligibleOfferGivesNoPairButItsDueRunStillStarts) {
    // Item 2 is not live, which leaves one candidate and so no pair. Item 1 has been due for 10 s,
    // and its run is still stamped.
    load({{.id = 1, .hours = 2}, {.id = 2, .live = false}});
    record(1)->setEligibleStartingSts(m_Now - 10);
    EXPECT_FALSE(PromotionManager::displayPlayerPromotions());
    EXPECT_EQ(pair(), "none");
    // The two hours count from this evaluation, not from the start stamp 10 s back.
    EXPECT_EQ(record(1)->getExpiredSts(), m_Now + 7200);
    EXPECT_FALSE(hasRecord(2));
    PromotionManager::displayPlayerCachePromotions();
    EXPECT_TRUE(m_Services->m_Calls.empty());
    EXPECT_TRUE(logged("WARNING: someone trying to show promo when there are no promo items to show"));
}

// Sort keys alone would give 1 and 2. The promotion-level condition puts item 3 in front in spite
// of its key 50, item 1 follows as the lowest key, and item 2 is left over.
TEST_F(PromotionManagerTest, ThreeEligibleGiveTheFirstTwoAPromotionLevelItemFirst) {
    load({{.id = 1, .sortKey = 1, .hours = 3},
          {.id = 2, .sortKey = 2},
          {.id = 3, .sortKey = 50, .promotionLevel = true}});
    ASSERT_TRUE(PromotionManager::displayPlayerPromotions());
    EXPECT_EQ(pair(), "3 1");
    EXPECT_EQ(record(1)->getExpiredSts(), m_Now + 3 * 3600);
    EXPECT_EQ(record(3)->getExpiredSts(), m_Now + 24 * 3600);
    // An item that misses the pair gets no record, so its run has not begun and its hours are not
    // spent.
    EXPECT_FALSE(hasRecord(2));
    PromotionManager::displayPlayerCachePromotions();
    EXPECT_EQ(m_Services->m_Calls, std::vector<std::string>{"pair 3 1"});
    // A record already there is left as it is.
    advance(100);
    // 100 s later the expiry is still the one from the first call, hence the -100. Asking again
    // does not prolong a run.
    ASSERT_TRUE(PromotionManager::displayPlayerPromotions());
    EXPECT_EQ(record(1)->getExpiredSts(), m_Now - 100 + 3 * 3600);
}

TEST_F(PromotionManagerTest, ARunEndedWithoutRecurrenceNeverReturnsARangeOfTwoDaysReturnsExactly) {
    struct Case {
        int32_t recurrence;
        bool returns;
    };
    for (const Case c : {Case{0, false}, Case{2, true}}) {
        SCOPED_TRACE(c.recurrence);
        // Both cases use the same player and clock, so the records are emptied and the time set
        // back, or the second case would start from what the first one left.
        m_Player->m_Records.clear();
        setNow(kPromotionTestDay);
        // Item 2 is the steady partner: its 10000 hours are about 416 days, longer than the
        // roughly 402 days the case covers. Whether a pair exists therefore depends on item 1
        // alone.
        load({{.id = 1, .sortKey = 1, .recurrenceMin = c.recurrence, .recurrenceMax = c.recurrence},
              {.id = 2, .sortKey = 2, .hours = 10000}});
        record(1)->setExpiredSts(m_Now - 500);
        record(2)->setExpiredSts(m_Now + 10000 * 3600);
        EXPECT_FALSE(PromotionManager::displayPlayerPromotions());
        if (c.returns) {
            // From the evaluation that found it expired, not from its expiry.
            EXPECT_EQ(record(1)->getEligibleStartingSts(), m_Now + 172800);
            EXPECT_EQ(record(1)->getExpiredSts(), 0u);
        } else {
            // Without recurrence the old expiry is left standing, and that is what keeps the item
            // out later.
            EXPECT_EQ(record(1)->getExpiredSts(), m_Now - 500);
        }
        // One second short of the two days, then exactly on them: the start stamp itself already
        // counts as due.
        advance(172799);
        EXPECT_FALSE(PromotionManager::displayPlayerPromotions());
        advance(1);
        EXPECT_EQ(PromotionManager::displayPlayerPromotions(), c.returns);
        advance(400 * 86400);
        EXPECT_EQ(PromotionManager::displayPlayerPromotions(), c.returns);
    }
}

// A parent's run ending at 23:30 local time: its dependent of delay 1 may
// start at 20:00 local of that day, yet only once the parent has expired.
TEST_F(PromotionManagerTest, ADependentStartsTwentyHoursAfterTheLocalMidnightOfItsParentsExpiry) {
    // The same scene in UTC and ten hours ahead of it. In the second zone local midnight is 14:00
    // UTC of the day before, so a start counted from UTC midnight would miss the expected stamp.
    for (const double zone : {0.0, 10.0}) {
        SCOPED_TRACE(zone);
        rt::TimeZone::install(rt::TimeZone::fixed(zone));
        m_Player->m_Records.clear();
        // Local midnight of some day, in UTC seconds.
        const auto midnight = static_cast<uint32_t>(kPromotionTestDay + 10 * 86400 - zone * 3600);
        // The parent's 2-hour run ends at 23:30 local.
        setNow(midnight + 21 * 3600 + 1800);
        // The child has the lowest sort key and would lead the pair as soon as it were a
        // candidate. Its earliest start, 20:00, has already passed at 21:30, so the parent's
        // unfinished run is the one thing holding it back.
        load({{.id = 1, .sortKey = 1, .hours = 2, .dependents = {3}},
              {.id = 2, .sortKey = 2, .hours = 1000},
              {.id = 3, .sortKey = 0, .parent = 1, .delayMin = 1, .delayMax = 1}});
        // The child waits for its parent's expiry.
        ASSERT_TRUE(PromotionManager::displayPlayerPromotions());
        EXPECT_EQ(pair(), "1 2");
        EXPECT_EQ(record(1)->getExpiredSts(), midnight + 23 * 3600 + 1800);
        EXPECT_EQ(record(3)->getEligibleStartingSts(), midnight + 72000);
        EXPECT_EQ(record(3)->getExpiredSts(), 0u);
        EXPECT_EQ(rt::Date(record(3)->getEligibleStartingSts() * 1000.0).hours(), 20);
        // Before the parent expires the child is no candidate.
        advance(3600);
        EXPECT_TRUE(PromotionManager::displayPlayerPromotions());
        EXPECT_EQ(pair(), "1 2");
        EXPECT_TRUE(logged("promo_3(3) not eligible due to parent not being expired promo_1(1)"));
        // 3600 + 3601 s after 21:30 is 23:30:01, one second past the parent's end. The parent has
        // no recurrence and drops out, and the child takes the first place.
        advance(3601);
        ASSERT_TRUE(PromotionManager::displayPlayerPromotions());
        EXPECT_EQ(pair(), "3 2");
    }
}

// The dependents form loops: 1 leads to 2, 2 to 3, and 3 back to both 1 and 2. Without a mark for
// items met in the pass the walk would not end.
TEST_F(PromotionManagerTest, DependentsLeadingBackToAnItemOfTheSamePassEndThere) {
    rt::TimeZone::install(rt::TimeZone::fixed(0));
    load({{.id = 1, .dependents = {2}},
          {.id = 2, .dependents = {3, 99}, .delayMin = 1, .delayMax = 3},
          {.id = 3, .dependents = {1, 2}, .delayMin = 2, .delayMax = 2}});
    // A draw of 0.5 picks the middle of item 2's range of 1 to 3, so its delay is 2 days; item 3's
    // range of 2 to 2 leaves no choice.
    engine::MathUtils::setRandomSource([] { return 0.5; });
    auto parent = record(1);
    parent->setExpiredSts(m_Now + 3600);
    PromotionManager::evaluateDependentPromotions(*StoreManager::getItemById(1), parent->getExpiredSts());
    // The root keeps its run; 2 and 3 are scheduled once each; 99 names no item.
    EXPECT_EQ(parent->getExpiredSts(), m_Now + 3600);
    EXPECT_EQ(parent->getEligibleStartingSts(), 0u);
    EXPECT_EQ(record(2)->getEligibleStartingSts(), kPromotionTestDay + 2 * 72000);
    // Item 2 starts 144000 s after the test day's midnight, at 16:00 on the next day. Item 3
    // counts from the midnight of that day, hence 86400, plus its own two delays of 72000 s.
    EXPECT_EQ(record(3)->getEligibleStartingSts(), kPromotionTestDay + 86400 + 2 * 72000);
    EXPECT_FALSE(hasRecord(99));
    EXPECT_TRUE(logged("promo_1(1) already scheduled in this pass"));
    EXPECT_TRUE(logged("promo_2(2) already scheduled in this pass"));
}

// ---- the regular slot ------------------------------------------------------------------------------

TEST_F(PromotionManagerTest, ASetbackOpensARegularPromotionWithinTheWindowOnly) {
    load({{.id = 10, .sortKey = 1, .regular = true},
          {.id = 11, .sortKey = 2, .regular = true},
          {.id = 12, .sortKey = 3, .regular = true, .live = false}});
    m_Player->m_RegularId = -1;
    // A draw close to 1 takes the upper end of both choices: the last applicable item and the
    // longest wait, five days.
    engine::MathUtils::setRandomSource([] { return 0.99; });
    // With a free slot but no setback so far, the tick chooses nothing.
    PromotionManager::regularPromotionUpdate();
    EXPECT_EQ(m_Player->m_RegularId, -1);
    dispatch("kLosePveBattle");
    EXPECT_EQ(PromotionManager::regularPromotionReconsiderSts(), m_Now);
    // 5000 s is the last moment the setback still counts; the end of this test tries 5001.
    advance(5000);
    PromotionManager::regularPromotionUpdate();
    // The last applicable id (12 is not live), three to five days on.
    EXPECT_EQ(m_Player->m_RegularId, 11);
    EXPECT_EQ(m_Player->m_RegularStart, m_Now);
    EXPECT_EQ(m_Player->m_RegularNext, m_Now + 5 * 86400);
    EXPECT_EQ(m_Services->m_Calls, std::vector<std::string>{"single 11"});
    // The setback is used up by the choice, so it cannot bring a second promotion.
    EXPECT_EQ(PromotionManager::regularPromotionReconsiderSts(), 0u);

    // It stays 14400 s, then the tick closes its dialog and frees the slot.
    advance(14399);
    PromotionManager::regularPromotionUpdate();
    EXPECT_EQ(m_Player->m_RegularId, 11);
    advance(1);
    PromotionManager::regularPromotionUpdate();
    EXPECT_EQ(m_Player->m_RegularId, -1);
    EXPECT_EQ(m_Services->m_Calls, (std::vector<std::string>{"single 11", "close 11"}));

    // A setback more than 5000 s old brings nothing.
    m_Player->m_RegularNext = 0;
    dispatch("kOutOfFuel");
    advance(5001);
    PromotionManager::regularPromotionUpdate();
    EXPECT_EQ(m_Player->m_RegularId, -1);
}

TEST_F(PromotionManagerTest, BeforeTheNextStampOnlyALosingChallengeBringsOne) {
    load({{.id = 10, .regular = true}});
    m_Player->m_RegularId = -1;
    m_Player->m_RegularNext = m_Now + 100;
    engine::MathUtils::setRandomSource([] { return 0.0; });
    // The first round leaves the slot free, so the second differs in the losing flag alone. That
    // flag overrides the 100 s still to wait.
    for (const bool losing : {false, true}) {
        SCOPED_TRACE(losing);
        m_Player->m_Losing = losing;
        dispatch("kLosePvpBattle");
        EXPECT_EQ(PromotionManager::evaluateRegularPromotions(), losing ? 10 : -1);
    }
}

TEST_F(PromotionManagerTest, ARegularIdWithoutAStoreItemClearsTheSlot) {
    load({{.id = 10, .regular = true}});
    m_Player->m_RegularId = 777;
    // The run has just begun, so the slot is cleared for the missing item and not for its age.
    m_Player->m_RegularStart = m_Now;
    EXPECT_EQ(PromotionManager::evaluateRegularPromotions(), -1);
    EXPECT_EQ(m_Player->m_RegularId, -1);
    EXPECT_TRUE(logged("regular promotion 777 names no store item"));
    // A new one may be chosen at once.
    m_Player->m_RegularId = 777;
    dispatch("kEventOutOfTokens");
    EXPECT_EQ(PromotionManager::evaluateRegularPromotions(), 10);
    // The button shows the pair warning only; no dialog for the missing id.
    m_Player->m_RegularId = 778;
    // 778 is cleared like 777, and nothing takes its place. The empty call list also shows that
    // evaluateRegularPromotions chose 10 above without opening a dialog.
    PromotionManager::displayPlayerPromosFromButton();
    EXPECT_EQ(m_Player->m_RegularId, -1);
    EXPECT_TRUE(m_Services->m_Calls.empty());
}

// Saved stamps far in the future (a hostile or broken record) would keep an
// offer current for ever: past a whole run from now they count as unset.
TEST_F(PromotionManagerTest, StampsPastAWholeRunFromNowCountAsUnset) {
    load({{.id = 1, .sortKey = 1, .hours = 2}, {.id = 2, .sortKey = 2, .hours = 3}});
    // The largest 32-bit stamp lies far beyond now + 7200, so it is dropped and a fresh two-hour
    // run begins.
    record(1)->setExpiredSts(4294967295u);
    ASSERT_TRUE(PromotionManager::displayPlayerPromotions());
    EXPECT_EQ(record(1)->getExpiredSts(), m_Now + 7200) << "a run from now";
    EXPECT_TRUE(logged("ends later than a run from now"));
    advance(7201);
    // Item 1 is over after 7201 s while item 2's three hours go on, which leaves one candidate and
    // no pair.
    EXPECT_FALSE(PromotionManager::displayPlayerPromotions()) << "the run ended";
    // Exactly a run from now is a stamp as good as any.
    record(2)->setExpiredSts(m_Now + 3 * 3600);
    PromotionManager::displayPlayerPromotions();
    EXPECT_EQ(record(2)->getExpiredSts(), m_Now + 3 * 3600);

    load({{.id = 10, .regular = true}});
    m_Player->m_RegularId = 10;
    m_Player->m_RegularStart = 4294967295u;
    EXPECT_EQ(PromotionManager::evaluateRegularPromotions(), -1);
    // Between the two calls just the start stamp changes. It may lie ahead of now by one whole
    // slot length of 14400 s and still be accepted.
    m_Player->m_RegularStart = m_Now + 14400;
    EXPECT_EQ(PromotionManager::evaluateRegularPromotions(), 10) << "within a run: kept";
}

// ---- the level-five offer --------------------------------------------------------------------------

TEST_F(PromotionManagerTest, ALevelFivePlayerSeesTheOfferAtEachLoadUntilItsHourRunsOut) {
    m_Player->m_Level = 5;
    const std::vector<PromotionTestItem> items = {{.id = 4884, .regular = true}};
    load(items);
    EXPECT_EQ(m_Services->m_Calls, std::vector<std::string>{"single 4884"});
    EXPECT_EQ(m_Player->m_RegularId, 4884);
    // The slot lasts 14400 s. Starting it 10800 s in the past leaves 3600 s, so the slot and the
    // record's expiry below end together.
    EXPECT_EQ(m_Player->m_RegularStart, m_Now - 10800);
    // The random source is not fixed here, so the test can demand only the lower end of the three
    // to five days.
    EXPECT_GE(m_Player->m_RegularNext, m_Now + 3 * 86400);
    EXPECT_EQ(record(4884)->getExpiredSts(), m_Now + 3600);
    advance(1800);
    load(items);
    EXPECT_EQ(m_Services->m_Calls.size(), 2u);
    // m_Now has moved by 1800 s, so the reload has renewed the hour from its own time instead of
    // keeping the first expiry.
    EXPECT_EQ(record(4884)->getExpiredSts(), m_Now + 3600);
    // One second past the renewed hour, the load shows nothing more and the count stays at two.
    advance(3601);
    load(items);
    EXPECT_EQ(m_Services->m_Calls.size(), 2u);
}

// Three refusals and limits in a row on one player: the wrong level, an item already bought, and a
// clock too early for the start stamp to be set back in full.
TEST_F(PromotionManagerTest, TheLevelFiveOfferNeverAtLevelSixNorOnceBoughtNorBelowZero) {
    const std::vector<PromotionTestItem> items = {{.id = 4884, .regular = true}};
    m_Player->m_Level = 6;
    load(items);
    dispatch("EVENT_LEVELED_UP");
    EXPECT_EQ(calls("single 4884"), 0);

    m_Player->m_Level = 5;
    record(4884)->setPurchased(true);
    load(items);
    EXPECT_EQ(calls("single 4884"), 0);

    // Forgets the purchase. At time 5000 the start would be 5000 - 10800, below zero, and is held
    // at 0; the expiry is still a plain 5000 + 3600 = 8600.
    m_Player->m_Records.clear();
    setNow(5000);
    load(items);
    EXPECT_EQ(m_Player->m_RegularStart, 0u);
    EXPECT_EQ(record(4884)->getExpiredSts(), 8600u);
}

// Loading at level 4 shows nothing and leaves a listener waiting for the level-up. Items 1 and 2
// are there so that the ordinary check after a level-up has a pair to show; 4884 is regular and
// stays out of it.
TEST_F(PromotionManagerTest, ALevelUpShowsTheOfferOnceThenItsListenerLeaves) {
    m_Player->m_Level = 4;
    load({{.id = 4884, .regular = true}, {.id = 1}, {.id = 2}});
    EXPECT_TRUE(m_Services->m_Calls.empty());
    m_Player->m_Level = 5;
    dispatch("EVENT_LEVELED_UP");
    EXPECT_EQ(m_Player->m_RegularId, 4884);
    EXPECT_EQ(record(4884)->getExpiredSts(), m_Now + 3600);
    // The level-up's own check then reopens the slot's dialog and the pair.
    EXPECT_EQ(m_Services->m_Calls, (std::vector<std::string>{"single 4884", "close 4884", "single 4884",
                                                             "pair 1 2", "button on"}));
    // The second level-up no longer starts a new hour.
    advance(10);
    dispatch("EVENT_LEVELED_UP");
    // The expiry still dates from 10 s ago. The pair is opened a second time all the same, because
    // the ordinary check answers each of the two level-ups.
    EXPECT_EQ(record(4884)->getExpiredSts(), m_Now - 10 + 3600);
    EXPECT_EQ(calls("pair 1 2"), 2);
}

} // namespace
