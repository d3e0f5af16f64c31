/*
 * Checks how players are put into A/B tests and how the catalogues follow the group they are in.
 * Test definitions go in through loadFinalize() or the global data table, the random source and
 * server clock are pinned, and doABTestAssignment() then moves the player ids held in
 * game::Globals. The resulting joins and clears are read back from the captured transactions. For
 * the catalogues, finalizeTag() decides which records are entered at load, and replaceTags() later
 * swaps the variants in the same tables. The manager, the random source and the player's ids are
 * global, so the fixture resets the manager and the random source around the tests.
 */
#include "managers/session/ABTestManager.h"

#include "managers/ManagerTestSupport.h"

#include "engine/app/Globals.h"
#include "engine/util/MathUtils.h"
#include "engine/util/Rand.h"
#include "managers/session/GlobalDataManager.h"
#include "managers/session/TimeManager.h"
#include "managers/session/TransactionManager.h"
#include "managers/session/vo/ABTestActionVO.h"
#include "managers/session/vo/ABTestGroupVO.h"
#include "managers/session/vo/ABTestTagVO.h"
#include "rt/amf/ByteArray.h"
#include "rt/lang/Array.h"
#include "rt/lang/Dictionary.h"
#include "rt/lang/Object.h"
#include "rt/lang/Vector.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using managers::ABTestManager;
using managers::TransactionManager;
using managers::vo::ABTestGroupVO;
using managers::vo::ABTestTagVO;

// The fixture sets the server clock to this value, and test windows are given relative to it: the
// default one runs from 100 before to 100 after, so it is open.
constexpr double kNow = 1700000000;

// Builds a definition named after its id, so 5 becomes "test5", with one group object per group
// id. An empty id list gives a test that has no group to join.
std::shared_ptr<ABTestTagVO> makeTest(int32_t id, double percent, std::vector<int32_t> groupIds,
                                      double start = kNow - 100, double end = kNow + 100) {
    auto tag = std::make_shared<ABTestTagVO>();
    tag->id = id;
    tag->name = "test" + std::to_string(id);
    tag->startTimestamp = start;
    tag->endTimestamp = end;
    tag->percentOfPlayerBase = percent;
    for (int32_t groupId : groupIds) {
        auto group = std::make_shared<ABTestGroupVO>();
        group->id = groupId;
        tag->groups->push(rt::Value(group));
    }
    return tag;
}

// A catalogue record as the catalogues build them.
rt::ObjectPtr makeRecord(int32_t id, std::string name, int32_t testId, int32_t groupId) {
    // The four properties are what finalizeTag() works from. Records that share id and name but
    // differ in test and group are variants of one another.
    rt::ObjectPtr record = rt::Object::create();
    record->set("id", rt::Value(id));
    record->set("name", rt::Value(std::move(name)));
    record->set("m_AbTestId", rt::Value(testId));
    record->set("m_AbTestGroupId", rt::Value(groupId));
    return record;
}

class ABTestManagerTest : public vex::test::ManagerTest {
protected:
    void SetUp() override {
        ManagerTest::SetUp();
        // The start-up steps of other tests leave it inited with their tests.
        ABTestManager::reset();
        game::Globals::phpSessID = "sess-1";
        game::Globals::setSessionKey("key-1");
        TransactionManager::init();
        // Assignment compares a test's start and end with the server time, so without a fixed
        // clock the windows around kNow would not be open.
        managers::TimeManager::setServerTime(kNow);
    }
    void TearDown() override {
        // The source is a process-wide callback, so one left behind would go on feeding fixed
        // draws to later tests.
        engine::MathUtils::setRandomSource(nullptr);
        ABTestManager::reset();
        managers::GlobalDataManager::reset();
        ManagerTest::TearDown();
    }

    // "service parameters" of every A/B-test transaction sent so far.
    std::vector<std::string> sent() {
        // Joins and clears sit in the queue until flushed. The captured requests pile up over a
        // test, so a later call returns the earlier lines too.
        TransactionManager::flush();
        std::vector<std::string> lines;
        for (const rt::HttpRequest& request : fake->requests()) {
            const vex::test::DecodedRequest decoded = vex::test::decodeTransactionRequest(request.body);
            for (uint32_t index = 0; index < decoded.batch->length(); ++index) {
                const rt::Value entry = decoded.batch->at(index);
                const std::string service = entry.get("0").toString();
                // A clear is listed by name alone, while a join carries an object in parameter
                // slot 0 that holds the test and group ids.
                if (service == "clearABTest")
                    lines.push_back(service);
                if (service == "joinABTest") {
                    const rt::Value params = entry.get("1").get("0");
                    lines.push_back(service + " " + params.get("abTestID").toString() + " " +
                                    params.get("abTestGroupID").toString());
                }
            }
        }
        return lines;
    }
};

TEST_F(ABTestManagerTest, TestsOfTenAndTwentyPercentLeaveSeventyPercentOutAndSplitTheirGroups) {
    // The fixed seed makes the 20000 draws the same on every run, so the shares cannot drift out
    // of tolerance by chance.
    auto rand = std::make_shared<engine::Rand>(20240611u);
    engine::MathUtils::setRandomSource([rand] { return rand->random(); });
    ABTestManager::loadFinalize({makeTest(2, 10, {1, 2}), makeTest(3, 20, {1})}, {});

    std::map<std::string, int> assignments;
    constexpr int kPlayers = 20000;
    for (int player = 0; player < kPlayers; ++player) {
        // Zeroing the ids turns the next pass into a new player; one who is already in a running
        // test would keep it and not be drawn again.
        game::Globals::m_AbTestId = 0;
        game::Globals::m_AbTestGroupId = 0;
        ABTestManager::doABTestAssignment();
        ++assignments[std::to_string(game::Globals::m_AbTestId) + "/" +
                      std::to_string(game::Globals::m_AbTestGroupId)];
    }
    const auto share = [&](const std::string& key) { return double(assignments[key]) / kPlayers; };
    // Test 2 takes 10 % and halves it between its two groups, 5 % each. Test 3 gives its 20 % to a
    // single group, and 70 % stay at 0/0. With 20000 players the standard deviation of the largest
    // share is about 0.003, well inside the 0.015 allowed.
    EXPECT_NEAR(share("0/0"), 0.70, 0.015);
    EXPECT_NEAR(share("2/1"), 0.05, 0.01);
    EXPECT_NEAR(share("2/2"), 0.05, 0.01);
    EXPECT_NEAR(share("3/1"), 0.20, 0.015);
    // The four keys asked for above are the complete set; a fifth would mean a player in a pair of
    // test and group that was not defined.
    EXPECT_EQ(assignments.size(), 4u);
    // About 6000 of the players joined a test and nothing here reads those transactions, so they
    // are purged before teardown.
    TransactionManager::purgeAll();
}

TEST_F(ABTestManagerTest, TheDrawWalksTheScaledSharesInOrder) {
    // 150 % and 50 % scale to 75 and 25: every player joins one.
    struct Row {
        double draw;
        int32_t testId;
    };
    // The shares end at 0.75 and 1.0, and a draw equal to an end belongs to the next test: 0.7499
    // still picks test 2, while 0.75 picks test 3.
    for (const Row& row : {Row{0.0, 2}, Row{0.7499, 2}, Row{0.75, 3}, Row{0.9999, 3}}) {
        SCOPED_TRACE(row.draw);
        engine::MathUtils::setRandomSource([draw = row.draw] { return draw; });
        // With a single group in each test, the fixed draw decides the test and cannot affect the
        // group.
        ABTestManager::loadFinalize({makeTest(2, 150, {4}), makeTest(3, 50, {5})}, {});
        game::Globals::m_AbTestId = 0;
        ABTestManager::doABTestAssignment();
        EXPECT_EQ(game::Globals::m_AbTestId, row.testId);
    }
}

TEST_F(ABTestManagerTest, NothingIsSentWithoutARunningTestAGroupOrAFirstTimePlayer) {
    // A draw of 0.0 falls into the first share there is, so a player left at 0 was kept out by a
    // rule and not by luck.
    engine::MathUtils::setRandomSource([] { return 0.0; });
    auto firstTimersOnly = makeTest(4, 100, {1});
    firstTimersOnly->firstTimePlayersOnly = true;
    game::Globals::s_FirstTimePlayer = false;
    // In order: no tests; one that starts a second from now beside one that ended a second ago; a
    // share of 0 %; a test without groups; and a test for first-time players while the player is
    // not one.
    const std::vector<std::vector<ABTestManager::TagPtr>> cases = {
        {},
        {makeTest(2, 100, {1}, kNow + 1, kNow + 100), makeTest(3, 100, {1}, kNow - 100, kNow - 1)},
        {makeTest(2, 0, {1})},
        {makeTest(2, 100, {})},
        {firstTimersOnly},
    };
    for (const auto& tests : cases) {
        ABTestManager::loadFinalize(tests, {});
        ABTestManager::doABTestAssignment();
        EXPECT_EQ(game::Globals::m_AbTestId, 0);
    }
    EXPECT_EQ(sent(), std::vector<std::string>{});

    // The last case is still loaded, so changing this one flag is enough for the same player to
    // join test 4.
    game::Globals::s_FirstTimePlayer = true;
    ABTestManager::doABTestAssignment();
    EXPECT_EQ(sent(), std::vector<std::string>{"joinABTest 4 1"});
}

TEST_F(ABTestManagerTest, AnExpiredOrUnknownTestIsClearedThenAnotherJoined) {
    engine::MathUtils::setRandomSource([] { return 0.0; });
    // Test 7 ended one second before kNow and test 8 is open. The player is taken out of 7, and
    // the draw of 0.0 then lands in 8 with its single group 3.
    ABTestManager::loadFinalize({makeTest(7, 100, {1}, kNow - 200, kNow - 1), makeTest(8, 100, {3})}, {});
    game::Globals::m_AbTestId = 7;
    game::Globals::m_AbTestGroupId = 1;
    ABTestManager::doABTestAssignment();
    EXPECT_EQ(game::Globals::m_AbTestId, 8);
    EXPECT_EQ(game::Globals::m_AbTestGroupId, 3);

    // No test 9 was loaded, and an unknown id is treated like an expired one.
    game::Globals::m_AbTestId = 9;
    game::Globals::m_AbTestGroupId = 2;
    ABTestManager::doABTestAssignment();
    // Both rounds are flushed together here, and in each the clear has to come before the join.
    EXPECT_EQ(sent(),
              (std::vector<std::string>{"clearABTest", "joinABTest 8 3", "clearABTest", "joinABTest 8 3"}));

    // A player in a running test keeps it.
    ABTestManager::doABTestAssignment();
    EXPECT_EQ(game::Globals::m_AbTestId, 8);
}

TEST_F(ABTestManagerTest, GroupActionsOnlyForAnImportedTestAndAKnownGroup) {
    auto test = makeTest(5, 10, {});
    auto group = std::make_shared<ABTestGroupVO>();
    group->id = 2;
    auto action = std::make_shared<managers::vo::ABTestActionVO>();
    action->type = std::string(ABTestManager::ACTION_TYPE_STORE_PRICE_ADJUST);
    action->value = 0.8;
    group->actions->push(rt::Value(action));
    test->groups->push(rt::Value(group));
    // Test 1 is loaded with the very same group object as test 5, so its missing actions below
    // come from the test id and not from its contents.
    auto testOne = makeTest(1, 10, {});
    testOne->groups->push(rt::Value(group));
    ABTestManager::loadFinalize({test, testOne}, {});

    struct Row {
        int32_t testId, groupId;
        std::size_t actions;
    };
    // Only 5/2 yields the action. The others fail on an unknown group, on test 1, on a test that
    // was not loaded, and on group 0.
    for (const Row& row : {Row{5, 2, 1}, Row{5, 3, 0}, Row{1, 2, 0}, Row{6, 2, 0}, Row{5, 0, 0}}) {
        game::Globals::m_AbTestId = row.testId;
        game::Globals::m_AbTestGroupId = row.groupId;
        EXPECT_EQ(ABTestManager::getCurrentTestGroupActions().size(), row.actions)
            << row.testId << "/" << row.groupId;
    }
    EXPECT_EQ(ABTestManager::getTag("test5"), test);
    // The last row leaves the player in group 0, which is what inGroup() compares with.
    EXPECT_TRUE(ABTestManager::inGroup(0));
}

TEST_F(ABTestManagerTest, FinalizeTagEntersOrdinaryRecordsAndTheVariantOfThePlayersGroup) {
    struct Row {
        int32_t recordTest, recordGroup, playerTest, playerGroup;
        bool entered;
    };
    // A 0/0 record is entered for any player. Any other record needs both numbers to match: 7/2 is
    // refused for 7/1 and for 8/2, and half-zero pairs such as 7/0 or 0/3 are compared in the same
    // way.
    const Row rows[] = {
        {0, 0, 0, 0, true},  {0, 0, 7, 2, true}, {7, 2, 7, 2, true}, {7, 2, 0, 0, false}, {7, 2, 7, 1, false},
        {7, 2, 8, 2, false}, {7, 0, 7, 0, true}, {0, 3, 0, 3, true}, {0, 3, 0, 0, false},
    };
    for (const Row& row : rows) {
        game::Globals::m_AbTestId = row.playerTest;
        game::Globals::m_AbTestGroupId = row.playerGroup;
        // The table is new for each row and the lookup finds no earlier record, so the result
        // depends on the four numbers alone.
        const bool entered = ABTestManager::finalizeTag(
            makeRecord(1, "a", row.recordTest, row.recordGroup), rt::Dictionary::create(),
            rt::Value(rt::Array::create()), [](int32_t) { return rt::ObjectPtr(); });
        EXPECT_EQ(entered, row.entered) << row.recordTest << "/" << row.recordGroup << " for player "
                                        << row.playerTest << "/" << row.playerGroup;
    }
}

// A catalogue's load: records in list order, entered when finalizeTag says so.
struct Catalogue {
    // finalizeTag() receives this table and the list themselves, and replaceTags() later changes
    // them without being handed them again.
    std::shared_ptr<rt::Dictionary> hash = rt::Dictionary::create();
    rt::ArrayPtr list = rt::Array::create();

    void load(const std::vector<rt::ObjectPtr>& records) {
        // The whole list is filled first, so finalizeTag() sees the variants as well as the
        // records that get entered.
        for (const rt::ObjectPtr& record : records)
            list->push(rt::Value(record));
        for (const rt::ObjectPtr& record : records) {
            // The lookup reads the live table, so it finds whatever this load has entered so far
            // under the id.
            const bool enter = ABTestManager::finalizeTag(record, hash, rt::Value(list), [this](int32_t id) {
                return hash->lookup(rt::Value(id)).as<rt::Object>();
            });
            if (enter) {
                // A record is stored under its number and its name in one table, so a swap has to
                // change both keys or the two lookups would disagree.
                hash->insert(rt::Value(record->get("id")), rt::Value(record));
                hash->insert(record->get("name"), rt::Value(record));
            }
        }
    }
    rt::ObjectPtr byId(int32_t id) const { return hash->lookup(rt::Value(id)).as<rt::Object>(); }
    rt::ObjectPtr byName(std::string_view name) const {
        return hash->lookup(rt::Value(name)).as<rt::Object>();
    }
};

TEST_F(ABTestManagerTest, ReplaceTagsSwapsTheCataloguesToTheVariantsOfTheGroup) {
    const rt::ObjectPtr plain = makeRecord(10, "sword", 0, 0);
    const rt::ObjectPtr groupOne = makeRecord(10, "sword", 7, 1);
    const rt::ObjectPtr groupTwo = makeRecord(10, "sword", 7, 2);
    const rt::ObjectPtr other = makeRecord(11, "shield", 0, 0);
    Catalogue catalogue;
    // The list order matters: the ordinary sword takes slot 0 and is the one entered, while its
    // variants in slots 1 and 2 stay out of the table until a group calls for them.
    catalogue.load({plain, groupOne, groupTwo, other});
    ASSERT_EQ(catalogue.byId(10), plain);

    // Entering group 2 changes the sword under both keys and in slot 0; the shield has no variant
    // and stays as it was.
    ABTestManager::replaceTags(7, 2);
    EXPECT_EQ(catalogue.byId(10), groupTwo);
    EXPECT_EQ(catalogue.byName("sword"), groupTwo);
    EXPECT_EQ(catalogue.list->at(0).as<rt::Object>(), groupTwo);
    EXPECT_EQ(catalogue.byId(11), other);

    // The list no longer holds the base record: the earlier variant is replaced.
    ABTestManager::replaceTags(7, 1);
    EXPECT_EQ(catalogue.byId(10), groupOne);
    EXPECT_EQ(catalogue.list->at(0).as<rt::Object>(), groupOne);

    // Leaving the test puts the ordinary record back in the lookup table.
    ABTestManager::replaceTags(0, 0);
    EXPECT_EQ(catalogue.byId(10), plain);
    EXPECT_EQ(catalogue.byName("sword"), plain);
    // Swaps overwrite slots and do not add or remove any, so the length is still that of the load.
    EXPECT_EQ(catalogue.list->length(), 4u);
}

TEST_F(ABTestManagerTest, SessionResumeSwitchesTheCataloguesThroughTheDefaultServices) {
    const rt::ObjectPtr plain = makeRecord(10, "sword", 0, 0);
    const rt::ObjectPtr variant = makeRecord(10, "sword", 7, 2);
    Catalogue catalogue;
    catalogue.load({plain, variant});
    // Null puts the default services back, and the call below must reach the catalogue through
    // them, not through a direct call to the manager.
    managers::SessionServices::install(nullptr);
    managers::SessionServices::get().replaceAbTestTags(7, 2);
    EXPECT_EQ(catalogue.byId(10), variant);
}

TEST_F(ABTestManagerTest, InitReadsTheDefinitionsFromTheDataTableThroughTheirAliases) {
    // AMF stores typed objects under their class aliases, so these must be registered before the
    // table is written for it to read back as the same types.
    ABTestManager::registerClassAliases();
    auto tags = rt::VectorObject::create(ABTestTagVO::kAlias);
    tags->push(rt::Value(makeTest(4, 10, {1})));
    auto group = std::make_shared<ABTestGroupVO>();
    group->id = 1;
    auto action = std::make_shared<managers::vo::ABTestActionVO>();
    action->type = "store price adjust";
    action->value = 0.5;
    group->actions->push(rt::Value(action));
    auto groups = rt::VectorObject::create(ABTestGroupVO::kAlias);
    groups->push(rt::Value(group));
    rt::ObjectPtr table = rt::Object::create();
    table->set(ABTestManager::kDataKeyTags, rt::Value(tags));
    table->set(ABTestManager::kDataKeyGroups, rt::Value(groups));
    rt::ByteArray bytes;
    bytes.writeObject(rt::Value(table));
    // Writing leaves the position at the end of the bytes, and reading has to start at the front.
    bytes.setPosition(0);
    // init() takes the definitions from this global table, so the data must be read in first.
    managers::GlobalDataManager::readByteArray(bytes);

    ABTestManager::init();
    EXPECT_TRUE(ABTestManager::inited());
    const auto test = ABTestManager::getTag(4);
    ASSERT_TRUE(test);
    // The number and the name must lead to the same object, not to two copies.
    EXPECT_EQ(ABTestManager::getTag("test4"), test);
    EXPECT_EQ(test->endTimestamp, kNow + 100);
    EXPECT_EQ(test->groups->itemsAs<ABTestGroupVO>().at(0)->id, 1);
    EXPECT_FALSE(hasLog("ABTestManager"));
}

} // namespace
