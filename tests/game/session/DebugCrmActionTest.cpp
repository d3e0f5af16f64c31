// A developer account's action on the fake transport: the reply to its
// request is lost, and the client's own re-send carries the same request id
// (the server answers an id once); a second action is a request of its own.

#include "managers/ManagerTestSupport.h"

#include "engine/app/Globals.h"
#include "engine/app/Settings.h"
#include "engine/defs/Defs.h"
#include "engine/defs/vo/CrmActionVO.h"
#include "game/session/Debug.h"
#include "game/session/GameServices.h"
#include "managers/session/GlobalDataManager.h"
#include "managers/session/TransactionManager.h"
#include "rt/amf/ByteArray.h"
#include "rt/lang/Array.h"
#include "rt/lang/Object.h"
#include "rt/net/FakeHttpTransport.h"
#include "support/FakeGameServices.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using game::Debug;
using managers::TransactionManager;

// Sends a developer action through Debug and TransactionManager over a fake HTTP transport and
// reads the request ids back out of the decoded bodies. SetUp serialises a table with one tag
// under "Settings.crmTags" and loads it through GlobalDataManager, so that Settings can find tag
// 9. The responder drops the first transactions request and answers the later ones, which forces a
// re-send. The test flushes and runs frames after an action before it looks at what was sent.
class DebugCrmAction : public vex::test::ManagerTest {
protected:
    void SetUp() override {
        ManagerTest::SetUp();
        Debug::reset();
        gameServices = std::make_shared<vex::test::FakeGameServices>();
        game::GameServices::install(gameServices);
        game::Globals::phpSessID = "sess-1";
        game::Globals::setSessionKey("key-1");
        engine::Defs::current().reset();
        game::Settings::registerClassAliases();
        auto crm = std::make_shared<managers::vo::CrmActionVO>();
        crm->id = 9;
        crm->name = "GiveGems";
        crm->type = game::Settings::kCrmActionTypeAddGameVar;
        auto list = rt::Array::create();
        list->push(rt::Value(crm));
        auto table = rt::Object::create();
        table->set("Settings.crmTags", rt::Value(list));
        rt::ByteArray bytes;
        bytes.writeObject(rt::Value(table));
        // Writing leaves the position at the end of the bytes; without the rewind the reader would
        // start there and find nothing.
        bytes.setPosition(0);
        managers::GlobalDataManager::readByteArray(bytes);
        // The tags are read from the loaded table, so this has to follow readByteArray().
        game::Settings::init();
        TransactionManager::init();
        // The first request's reply is lost; every later one is answered.
        fake->setResponder([this](const rt::HttpRequest& request) -> std::optional<rt::FakeHttpReply> {
            if (request.url != vex::test::kTransactionsUrl)
                return std::nullopt;
            vex::test::DecodedRequest decoded = vex::test::decodeTransactionRequest(request.body);
            // The names are taken before the decoded request is moved into the list, because the
            // reply further down still needs them.
            const std::vector<std::string> names = decoded.services();
            transactionRequests.push_back(std::move(decoded));
            if (transactionRequests.size() == 1)
                return rt::FakeHttpReply::dropped();
            return rt::FakeHttpReply::ok(vex::test::goodReply(names, 1000));
        });
    }
    void TearDown() override {
        Debug::reset();
        game::GameServices::install(nullptr);
        engine::Defs::current().reset();
        managers::GlobalDataManager::reset();
        ManagerTest::TearDown();
    }
    // The request id of each "createCrmAction" sent, in order.
    std::vector<std::string> sentIds() const {
        std::vector<std::string> ids;
        for (const auto& request : transactionRequests)
            for (const rt::Value& entry : request.batch->items()) {
                const auto call = entry.as<rt::Array>();
                if (call && call->at(0).toString() == "createCrmAction") {
                    const auto params = call->at(1).as<rt::Array>();
                    // The id is the second of exactly two parameters. A call of any other shape
                    // adds an empty string, so it still counts as sent but fails the length check
                    // on the id.
                    ids.push_back(params && params->length() == 2 ? params->at(1).toString() : "");
                }
            }
        return ids;
    }

    std::shared_ptr<vex::test::FakeGameServices> gameServices;
};

TEST_F(DebugCrmAction, TheResendOfALostReplyCarriesTheSameRequestId) {
    ASSERT_TRUE(game::Settings::getCrmTag(rt::Value(9)));
    Debug::createCrmAction(rt::Value(9), 40, 500, "support ticket");
    TransactionManager::flush();
    runFrames(3);
    // The lost reply starts an error cooldown. The test's clock is moved past it so that the next
    // flush sends the same batch again.
    clock->advance(TransactionManager::kErrorCooldownMilliseconds);
    TransactionManager::flush();
    runFrames(3);
    const std::vector<std::string> ids = sentIds();
    ASSERT_EQ(ids.size(), 2u) << allLog();
    // The length is checked as well as the equality, since two empty ids would also be equal.
    EXPECT_EQ(ids[0].size(), 32u);
    EXPECT_EQ(ids[1], ids[0]);
    EXPECT_EQ(TransactionManager::inFlightCount(), 0u) << "the re-send was answered";

    // The arguments are the same as before, so a different id can come only from this being a new
    // action and not from its content.
    Debug::createCrmAction(rt::Value(9), 40, 500, "support ticket");
    TransactionManager::flush();
    runFrames(3);
    const std::vector<std::string> all = sentIds();
    ASSERT_EQ(all.size(), 3u);
    EXPECT_NE(all[2], all[0]) << "another action, another request";
}

} // namespace
