// The session managers' answers to what a pet sends to the server: once
// bound, its statistics events go through the statistics manager and its
// transactions through the transaction queue, replies included.

#include "managers/ManagerTestSupport.h"

#include "engine/app/Globals.h"
#include "engine/creatures/PetServerServices.h"
#include "managers/session/EngineBindings.h"
#include "managers/session/StatsManager.h"
#include "managers/session/TimeManager.h"
#include "managers/session/TransactionManager.h"
#include "managers/session/vo/StatEventVO.h"
#include "managers/session/vo/StatVO.h"
#include "rt/lang/Array.h"
#include "rt/lang/Object.h"
#include "rt/lang/Vector.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

// Puts the session managers behind the pet services for the length of one test and restores the
// earlier services afterwards.
class PetServerBindingTest : public vex::test::ManagerTest {
protected:
    void SetUp() override {
        ManagerTest::SetUp();
        game::Globals::phpSessID = "sess-1";
        game::Globals::setSessionKey("key-1");
        managers::TransactionManager::init();
        managers::TimeManager::setServerTime(1700000000);
        // Installing hands back the services that were in place; they are kept so that TearDown
        // can put them back, since the installed services outlive a single test.
        m_Previous = engine::PetServerServices::install(nullptr);
        managers::bindEngineServices();
    }
    void TearDown() override {
        engine::PetServerServices::install(std::move(m_Previous));
        managers::StatsManager::reset();
        ManagerTest::TearDown();
    }

    std::shared_ptr<engine::PetServerServices> m_Previous;
};

TEST_F(PetServerBindingTest, StatisticsAndTransactionsGoThroughTheSessionManagers) {
    answerTransactionsWithGoodReplies();
    auto event = std::make_shared<managers::vo::StatEventVO>();
    // The statistics manager needs this definition to turn the event name into id 16 and to know
    // which parameter to pick up as a statistic.
    event->id = 16;
    event->name = "xp_monster_gain";
    auto stat = std::make_shared<managers::vo::StatVO>();
    stat->name = "xp_monster_gain_amount";
    stat->type = "int big";
    event->stats->push(rt::Value(stat));
    managers::StatsManager::loadFinalize({event}, {});

    auto params = rt::Object::create();
    params->set("xp_monster_gain_amount", rt::Value(4));
    engine::PetServerServices::get().statsEvent("xp_monster_gain", params);
    std::vector<std::string> replies;
    // The reply handler writes to a local list by reference, so the reply has to arrive before the
    // test ends. Index 1 of a reply entry holds its result.
    engine::PetServerServices::get().queueTransaction(
        "getFilteredName",
        [&replies](const rt::ArrayPtr& entry) { replies.push_back(entry->at(1).toString()); },
        {rt::Value("Nova")});
    // Both calls only queue; the request goes out with the flush.
    EXPECT_TRUE(transactionRequests.empty());
    engine::PetServerServices::get().flushTransactions();

    ASSERT_EQ(transactionRequests.size(), 1u);
    const vex::test::DecodedRequest& sent = transactionRequests[0];
    // The two share one request, in the order in which they were queued.
    EXPECT_EQ(sent.services(), (std::vector<std::string>{"statEvent", "getFilteredName"}));
    // A batch entry is a pair of service name and parameters, so "1" selects the parameters and
    // "0" the first of them, the event record.
    const rt::Value record = sent.batch->at(0).get("1").get("0");
    EXPECT_EQ(record.get("eventID").toInt32(), 16);
    EXPECT_EQ(record.get("stats").get("0").get("val").toString(), "4");
    EXPECT_EQ(sent.batch->at(1).get("1").get("0").toString(), "Nova");
    // The handler runs only when frames are processed after the flush.
    runFrames();
    EXPECT_EQ(replies, std::vector<std::string>{"1"});
}

} // namespace
