/*
 * Checks the admin services end to end: rows written by the admin command, by a service call or by
 * plain SQL are read back through a client session on a running server. Both sides share one
 * database file, so a command takes effect in the next request without a restart. The tests follow
 * an action from being queued, through being handed out, to being applied, and check that roles,
 * offers and actions stay with their own player. One test runs the real executable instead of the
 * in-process command.
 */
#include "StandinClient.h"
#include "StandinFixture.h"

#include "rt/lang/Array.h"
#include "rt/lang/Object.h"
#include "standin/AdminCommand.h"
#include "standin/Database.h"
#include "standin/Statement.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

namespace standin::test {
namespace {

class AdminServices : public StandinFixture {
protected:
    // The reply entry of the batch's only transaction: [info, results...].
    rt::ArrayPtr entry(const Session& session, const char* service, std::vector<rt::Value> params = {}) {
        // Sends a batch with a single call. Failures are recorded as expectations, so the test
        // goes on after them.
        const auto body = client().sendBatch(session, StandinClient::batch({{service, std::move(params)}}));
        EXPECT_TRUE(body);
        const rt::ArrayPtr reply = body ? StandinClient::decodeReply(*body) : nullptr;
        EXPECT_TRUE(reply) << (body ? *body : "");
        // Element 1 of the reply lists the transactions, and element 0 of that list is the one
        // sent here. In the returned entry the first result is therefore at index 1. Without a
        // reply the caller gets an empty array instead of null.
        return reply ? reply->at(1).as<rt::Array>()->at(0).as<rt::Array>() : rt::Array::create();
    }

    // Fetches without applying, so calling it changes nothing that a later fetch returns. The
    // entry has three elements: the info, the actions at 1 and the player's role at 2.
    rt::ArrayPtr pendingActions(const Session& session) {
        const rt::ArrayPtr reply = entry(session, "getAdminActions");
        EXPECT_EQ(reply->length(), 3u);
        const rt::ArrayPtr actions = reply->at(1).as<rt::Array>();
        EXPECT_TRUE(actions);
        return actions ? actions : rt::Array::create();
    }

    // Runs `standin admin --db=<this server's file> <arguments>` in-process; its output line.
    std::string admin(std::vector<std::string> arguments, int expectedStatus = 0) {
        arguments.insert(arguments.begin(), "--db=" + databasePath().string());
        std::ostringstream out;
        std::ostringstream errors;
        // Uses the server time of the fixture as the command's clock, and shows the command's
        // error text when the status differs.
        EXPECT_EQ(runAdminCommand(arguments, out, errors, kServerTime), expectedStatus) << errors.str();
        return out.str();
    }

    void queueAction(const Session& session, const char* function) {
        admin({"queue-action", "--player", std::to_string(session.playerId), "--function", function});
    }

    // Changes the file directly, past the services. The assertion leaves only this helper, so the
    // calling test would continue after a failure.
    void execute(const char* sql) {
        std::string error;
        const auto database = Database::open(databasePath(), &error);
        ASSERT_TRUE(database) << error;
        database->execute(sql);
    }
};

// Wraps the ids in one array, because applyAdminActions takes a single parameter that is a list.
rt::ArrayPtr idList(std::initializer_list<rt::Value> ids) {
    return rt::Array::of(ids);
}

TEST_F(AdminServices, AQueuedActionIsHandedOutUntilApplied) {
    const Session session = client().start("admin-uuid");
    EXPECT_EQ(admin({"queue-action", "--player", std::to_string(session.playerId), "--function", "1", "--sub",
                     "7", "--amount=25000", "--reason", "ticket 12"}),
              "queued action 1 for player " + std::to_string(session.playerId) + "\n");

    // Fetching twice shows that handing an action out does not use it up; it stays pending until
    // it is applied.
    for (int fetch = 0; fetch < 2; ++fetch) {
        const rt::ArrayPtr reply = entry(session, "getAdminActions");
        ASSERT_EQ(reply->length(), 3u);
        // A player without a stored role is reported with role 0.
        EXPECT_EQ(reply->at(2), rt::Value(0));
        const rt::ArrayPtr actions = reply->at(1).as<rt::Array>();
        ASSERT_TRUE(actions);
        ASSERT_EQ(actions->length(), 1u);
        const rt::Value action = actions->at(0);
        EXPECT_EQ(action.get("id"), rt::Value(1));
        EXPECT_EQ(action.get("function"), rt::Value(1));
        EXPECT_EQ(action.get("function_sub"), rt::Value(7));
        EXPECT_EQ(action.get("amount").toNumber(), 25000.0);
        // The command gave neither a level nor a luid, and both come back as -1.
        EXPECT_EQ(action.get("level"), rt::Value(-1));
        EXPECT_EQ(action.get("luid"), rt::Value(-1));
        EXPECT_EQ(action.get("state"), rt::Value(0));
        EXPECT_EQ(action.get("reason"), rt::Value("ticket 12"));
    }

    EXPECT_EQ(entry(session, "applyAdminActions", {rt::Value(idList({rt::Value(1)}))})->at(1),
              rt::Value(true));
    EXPECT_EQ(pendingActions(session)->length(), 0u);
    // A later action is handed out alone; the applied one never again.
    queueAction(session, "4");
    const rt::ArrayPtr later = pendingActions(session);
    ASSERT_EQ(later->length(), 1u);
    EXPECT_EQ(later->at(0).get("id"), rt::Value(2));
}

TEST_F(AdminServices, OnlyThePlayersOwnActionsAreHandedOutAndApplied) {
    const Session mine = client().start("own-uuid");
    const Session theirs = client().start("other-uuid");
    // Ids are counted across players, so this action gets 1 and the one for the other player gets
    // 2.
    queueAction(mine, "1");
    queueAction(theirs, "1");

    const rt::ArrayPtr myActions = pendingActions(mine);
    ASSERT_EQ(myActions->length(), 1u);
    EXPECT_EQ(myActions->at(0).get("id"), rt::Value(1));

    // Their id, a made-up id and junk are ignored; mine is applied.
    entry(mine, "applyAdminActions",
          {rt::Value(idList({rt::Value(2), rt::Value(1), rt::Value(99), rt::Value("1"), rt::Value(1.5)}))});
    EXPECT_EQ(pendingActions(mine)->length(), 0u);
    const rt::ArrayPtr theirActions = pendingActions(theirs);
    // Id 2 was in the list sent by the first player, yet the action is still pending for its
    // owner.
    ASSERT_EQ(theirActions->length(), 1u);
    EXPECT_EQ(theirActions->at(0).get("id"), rt::Value(2));
}

TEST_F(AdminServices, RoleAndOffersComeFromStoredData) {
    const Session player = client().start("role-uuid");
    const Session other = client().start("plain-uuid");
    const std::string id = std::to_string(player.playerId);
    // Setting a role replaces the earlier one, and 0 takes it away again.
    for (const int role : {2, 3, 0}) {
        admin({"set-role", "--player", id, "--role", std::to_string(role)});
        EXPECT_EQ(entry(player, "getAdminActions")->at(2), rt::Value(role));
    }
    admin({"set-role", "--player", id, "--role", "3"});
    EXPECT_EQ(entry(other, "getAdminActions")->at(2), rt::Value(0));

    // Offer 5 is granted twice. The repeated grant must succeed, since admin expects status 0, but
    // must not add a second entry; the list then holds 1 and 5 in ascending order.
    for (const char* offer : {"5", "1", "5"})
        admin({"grant-offer", "--player", id, "--offer", offer});
    const rt::ArrayPtr offers = entry(player, "getSpecialOffers")->at(1).as<rt::Array>();
    ASSERT_TRUE(offers);
    ASSERT_EQ(offers->length(), 2u);
    EXPECT_EQ(offers->at(0), rt::Value(1));
    EXPECT_EQ(offers->at(1), rt::Value(5));
    const rt::ArrayPtr none = entry(other, "getSpecialOffers")->at(1).as<rt::Array>();
    ASSERT_TRUE(none);
    EXPECT_EQ(none->length(), 0u);
}

TEST_F(AdminServices, CrmActionsOnlyFromDeveloperAccounts) {
    const Session session = client().start("crm-uuid");
    rt::ObjectPtr action = rt::Object::create();
    action->set("function", rt::Value(12));
    // The request spells this field functionSub, while the action handed out later calls it
    // function_sub.
    action->set("functionSub", rt::Value(40));
    action->set("amount", rt::Value(500));
    action->set("reason", rt::Value("support ticket"));

    // The same action is sent before and after the player is marked as debug, so that flag alone
    // decides between refusal and success.
    EXPECT_EQ(entry(session, "createCrmAction", {rt::Value(action)})->at(1), rt::Value(false));
    EXPECT_EQ(pendingActions(session)->length(), 0u);
    client().setPlayer({{"playerId", session.playerId}, {"isDebug", true}});
    EXPECT_EQ(entry(session, "createCrmAction", {rt::Value(action)})->at(1), rt::Value(true));
    // A parameter that is not an object is answered with false rather than with an error.
    EXPECT_EQ(entry(session, "createCrmAction", {rt::Value("no action")})->at(1), rt::Value(false));
    // The client reads the amount as a 32-bit integer: a fraction is refused.
    rt::ObjectPtr fraction = rt::Object::create();
    fraction->set("function", rt::Value(12));
    fraction->set("amount", rt::Value(12.5));
    EXPECT_EQ(entry(session, "createCrmAction", {rt::Value(fraction)})->at(1), rt::Value(false));

    // Of the four calls one was accepted, so a second entry here would mean that a refused action
    // had been stored.
    const rt::ArrayPtr actions = pendingActions(session);
    ASSERT_EQ(actions->length(), 1u);
    EXPECT_EQ(actions->at(0).get("function"), rt::Value(12));
    EXPECT_EQ(actions->at(0).get("function_sub"), rt::Value(40));
    EXPECT_EQ(actions->at(0).get("amount").toNumber(), 500.0);
    EXPECT_EQ(actions->at(0).get("reason"), rt::Value("support ticket"));
}

TEST_F(AdminServices, ActionsOfAnOlderServerFileAreKept) {
    const Session session = client().start("old-file-uuid");
    // The server is stopped before the old table is added and started again afterwards, so that it
    // meets the table while opening the file.
    server().stop();
    execute(("CREATE TABLE crm_actions (id INTEGER PRIMARY KEY AUTOINCREMENT, player_id INTEGER NOT NULL, "
             "received "
             "INTEGER NOT NULL, function INTEGER NOT NULL, function_sub TEXT NOT NULL, amount REAL NOT NULL, "
             "reason "
             "TEXT NOT NULL); INSERT INTO crm_actions (player_id, received, function, function_sub, amount, "
             "reason) "
             "VALUES (" +
             std::to_string(session.playerId) + ", 1, 3, '9', 2.0, 'old')")
                .c_str());
    startServer();

    const rt::ArrayPtr actions = pendingActions(session);
    ASSERT_EQ(actions->length(), 1u);
    EXPECT_EQ(actions->at(0).get("function"), rt::Value(3));
    // The old table holds the value as the text '9'; it has to be handed out as a number.
    EXPECT_EQ(actions->at(0).get("function_sub"), rt::Value(9));
    EXPECT_EQ(actions->at(0).get("reason"), rt::Value("old"));
}

TEST_F(AdminServices, TheStandinBinaryQueuesActions) {
    const Session session = client().start("binary-uuid");
    // The single quotes keep a path with spaces together as one word for the shell that popen
    // starts.
    const std::string command = std::string("'") + STANDIN_EXECUTABLE +
                                "' admin '--db=" + databasePath().string() + "' queue-action --player " +
                                std::to_string(session.playerId) + " --function 2 --amount 3";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_TRUE(pipe);
    std::string output;
    char buffer[256];
    // Reads until the program closes its output, and pclose then waits for it to exit. A result of
    // 0 stands for a normal exit with status 0.
    while (fgets(buffer, sizeof buffer, pipe))
        output += buffer;
    EXPECT_EQ(pclose(pipe), 0) << output;
    EXPECT_EQ(output, "queued action 1 for player " + std::to_string(session.playerId) + "\n");

    // The row was written by another process, and the running server hands it out all the same.
    const rt::ArrayPtr actions = pendingActions(session);
    ASSERT_EQ(actions->length(), 1u);
    EXPECT_EQ(actions->at(0).get("function"), rt::Value(2));
    // Applies the action by the id it was handed out with, as a client would.
    entry(session, "applyAdminActions", {rt::Value(idList({actions->at(0).get("id")}))});
    EXPECT_EQ(pendingActions(session)->length(), 0u);
}

} // namespace
} // namespace standin::test
