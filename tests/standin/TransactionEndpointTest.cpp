/*
 * Checks how the server takes a batch of transactions from request to reply: decoding, refusal by
 * error code, the answers in order, and what is kept in the database. Most tests start a session,
 * send one batch and look at both the decoded reply and the server's log or database file, since a
 * good reply alone does not show what was carried out. The second fixture adds services of its own
 * that write a row and then fail, to tell what is rolled back.
 */
#include "StandinFixture.h"

#include "standin/Database.h"
#include "standin/ServiceContext.h"

#include "engine/util/FastBase64.h"
#include "rt/amf/ByteArray.h"
#include "rt/lang/Array.h"
#include "rt/lang/Object.h"

#include <cmath>
#include <vector>

namespace standin::test {
namespace {

class TransactionEndpoint : public StandinFixture {};

// The service names of a good reply's body entries, in order.
std::vector<std::string> answeredServices(const rt::ArrayPtr& reply) {
    // Each entry is an array whose element 0 describes the transaction and whose element 1 is its
    // result.
    std::vector<std::string> names;
    for (const rt::Value& entry : reply->at(1).as<rt::Array>()->items())
        names.push_back(entry.as<rt::Array>()->at(0).get("serviceName").toString());
    return names;
}

// Builds the argument of logIssue. The message and the id are later found in columns of their own,
// while varData1 can only be read back from the stored record.
rt::Value issueRecord(const std::string& message) {
    auto record = rt::Object::create();
    record->set("issueMsg", rt::Value(message));
    record->set("varData1", rt::Value("details"));
    record->set("issueID", rt::Value(1454));
    return rt::Value(record);
}

TEST_F(TransactionEndpoint, AnswersEachTransactionInQueueOrderUnderTheTimeHeader) {
    const Session session = client().start("order-uuid");
    // The same service stands first and last, so the order check would notice answers that were
    // merged or sorted by name. The unknown service stands between good ones to show that it does
    // not stop the batch.
    const auto batch = StandinClient::batch({{"reticulateSplines", {}},
                                             {"noSuchService", {rt::Value(1)}},
                                             {"logIssue", {issueRecord("first"), rt::Value("7")}},
                                             {"reticulateSplines", {}}});
    const auto body = client().sendBatch(session, batch);
    ASSERT_TRUE(body);
    const rt::ArrayPtr reply = StandinClient::decodeReply(*body);
    ASSERT_TRUE(reply) << *body;
    EXPECT_EQ(reply->at(0).get("time").toNumber(), static_cast<double>(kServerTime));
    EXPECT_EQ(answeredServices(reply), (std::vector<std::string>{"reticulateSplines", "noSuchService",
                                                                 "logIssue", "reticulateSplines"}));
    // All four results are null, so the unknown service cannot be told from the others by its
    // answer.
    for (const rt::Value& entry : reply->at(1).as<rt::Array>()->items())
        EXPECT_TRUE(entry.as<rt::Array>()->at(1).isNull());
}

// The client's number fix-up has already turned 1000000001.4 into text,
// 2.00000000004 into 2 and NaN into 0; the server decodes what arrives.
TEST_F(TransactionEndpoint, DecodesTheBatchAsTheClientEncodedIt) {
    const Session session = client().start("pinned-uuid");
    // The service need not exist: the log records the name and parameters that arrived, whether or
    // not anything handles them.
    const auto batch = StandinClient::batch(
        {{"a", {rt::Value("1000000001"), rt::Value(1000000000.0), rt::Value(2), rt::Value(0)}}});
    const auto body = client().sendBatch(session, batch);
    ASSERT_TRUE(body);
    EXPECT_EQ(StandinClient::errorCode(*body), 0u);
    ASSERT_TRUE(StandinClient::decodeReply(*body));

    const nlohmann::json log = client().log();
    // The first parameter must still be text and the others numbers. JSON comparison treats
    // 1000000000 and 1000000000.0 as equal, so the number's own type does not matter here.
    const nlohmann::json expected = nlohmann::json::parse(R"([["a", ["1000000001", 1000000000, 2, 0]]])");
    nlohmann::json received = nlohmann::json::array();
    // Starting the session is logged as well and is left out of the comparison.
    for (const auto& entry : log)
        if (entry["service"] != "get_player_info")
            received.push_back({entry["service"], entry["params"]});
    EXPECT_EQ(received, expected);
}

TEST_F(TransactionEndpoint, RefusesBadRequestsWithTheirErrorCodes) {
    const Session session = client().start("refused-uuid");
    const auto batch = StandinClient::batch({{"reticulateSplines", {}}});
    // Each bad request below differs from a good one in a single point, so its error code can be
    // put down to that point.
    Session wrongKey = session;
    wrongKey.sessionKey = "0123456789abcdef0123456789abcdef";
    Session unknownSession = session;
    unknownSession.phpSessId = "ffffffffffffffffffffffffffffffff";
    StandinClient::BatchOptions badChecksum;
    badChecksum.crc = 12345;
    StandinClient::BatchOptions otherProject;
    otherProject.projectId = "42";
    StandinClient::BatchOptions garbage;
    garbage.encodedBatch = "not amf at all";
    struct Case {
        const char* what;
        // Held by reference: the three sessions are locals of the test and must outlive the table.
        const Session& session;
        StandinClient::BatchOptions options;
        uint32_t code;
    };
    // A batch that fails its checksum and one that cannot be decoded share a code, as do a wrong
    // key and an unknown session. A client cannot tell from the code which of the two it was.
    const Case cases[] = {
        {"checksum mismatch", session, badChecksum, 0x80000003},
        {"undecodable batch", session, garbage, 0x80000003},
        {"wrong session key", wrongKey, {}, 0x80000001},
        {"unknown session", unknownSession, {}, 0x80000001},
        {"another project", session, otherProject, 0x80000002},
    };
    // A refused batch still comes back with a body, and the error code is read from that.
    for (const Case& test : cases) {
        const auto body = client().sendBatch(test.session, batch, test.options);
        ASSERT_TRUE(body) << test.what;
        EXPECT_EQ(StandinClient::errorCode(*body), test.code) << test.what;
    }
    // Nothing refused reached a service.
    for (const auto& entry : client().log())
        EXPECT_EQ(entry["service"], "get_player_info");
}

TEST_F(TransactionEndpoint, StoresIssueReports) {
    const Session session = client().start("issue-uuid");
    ASSERT_TRUE(client().sendBatch(
        session, StandinClient::batch({{"logIssue", {issueRecord("boom"), rt::Value("99")}}})));

    std::string error;
    const auto database = Database::open(databasePath(), &error);
    ASSERT_TRUE(database) << error;
    // Read straight from the database file, because the reply to logIssue is null whatever was
    // stored.
    Statement row =
        database->query("SELECT player_id, issue_msg, issue_id, change_number, record FROM issues");
    ASSERT_TRUE(row.step());
    EXPECT_EQ(row.columnInt(0), session.playerId);
    EXPECT_EQ(row.columnText(1), "boom");
    EXPECT_EQ(row.columnInt(2), 1454);
    EXPECT_EQ(row.columnText(3), "99");
    // The whole record is kept as JSON text, so fields without a column of their own are not lost.
    EXPECT_EQ(nlohmann::json::parse(row.columnText(4))["varData1"], "details");
    // One report makes exactly one row.
    EXPECT_FALSE(row.step());
}

TEST_F(TransactionEndpoint, IssueOfSharedNestedRecordsIsAnsweredAndStoredCapped) {
    // {a: child, b: child} 64 levels deep: a few hundred bytes on the wire.
    rt::Value record(rt::Value("leaf"));
    // Both fields of a level point at the same child, so the record is small while it is shared.
    // Written out in full it doubles at each level and would end in 2^64 leaves; storing it works
    // only if the writing stops at a limit.
    for (int level = 0; level < 64; ++level) {
        auto parent = rt::Object::create();
        parent->set("a", record);
        parent->set("b", record);
        record = rt::Value(parent);
    }
    // The message is made a nested record too, so that the limit is tried on both stored columns.
    record.asObject()->set("issueMsg", record.get("a"));
    const Session session = client().start("nested-issue-uuid");
    const auto body =
        client().sendBatch(session, StandinClient::batch({{"logIssue", {record, rt::Value::null()}}}));
    ASSERT_TRUE(body);
    const rt::ArrayPtr reply = StandinClient::decodeReply(*body);
    ASSERT_TRUE(reply) << *body;
    EXPECT_EQ(answeredServices(reply), std::vector<std::string>{"logIssue"});

    std::string error;
    const auto database = Database::open(databasePath(), &error);
    ASSERT_TRUE(database) << error;
    Statement row = database->query("SELECT issue_msg, record FROM issues");
    ASSERT_TRUE(row.step());
    // 64 * 1024 is 65536 bytes. The message may be shorter, but the record must have exactly this
    // size, which shows that it was cut at the limit and not dropped.
    EXPECT_LE(row.columnText(0).size(), 64u * 1024);
    EXPECT_EQ(row.columnText(1).size(), 64u * 1024);
}

TEST_F(TransactionEndpoint, SetPlayerIdSwitchesOnlyDeveloperAccounts) {
    const Session other = client().start("target-uuid");
    const Session session = client().start("developer-uuid");
    // The switch comes first and a plain transaction second, so the last log entry tells as which
    // player the rest of the same batch ran.
    const auto switchAndPing = StandinClient::batch(
        {{"setPlayerID", {rt::Value(static_cast<double>(other.playerId))}}, {"reticulateSplines", {}}});
    // Sends the batch anew on each call and returns the result of its first transaction, the
    // switch. Call it before reading the last player from the log.
    auto answerOfSwitch = [&] {
        const rt::ArrayPtr reply = StandinClient::decodeReply(*client().sendBatch(session, switchAndPing));
        return reply->at(1).as<rt::Array>()->at(0).as<rt::Array>()->at(1);
    };
    auto playerOfLastTransaction = [&] { return client().log().back()["playerId"].get<int64_t>(); };

    // The target exists, so the refusal is due to the account not being a developer's, and the
    // batch goes on as the original player.
    EXPECT_EQ(answerOfSwitch(), rt::Value(false));
    EXPECT_EQ(playerOfLastTransaction(), session.playerId);

    // The flag is set while the session is open and counts from the next batch, without a new
    // session.
    client().setPlayer({{"playerId", session.playerId}, {"isDebug", true}});
    EXPECT_EQ(answerOfSwitch(), rt::Value(true));
    EXPECT_EQ(playerOfLastTransaction(), other.playerId);
    // The session stays with the chosen player for the batches that follow.
    client().sendBatch(session, StandinClient::batch({{"reticulateSplines", {}}}));
    EXPECT_EQ(playerOfLastTransaction(), other.playerId);
}

TEST_F(TransactionEndpoint, SetPlayerIdRefusesAnUnknownPlayerAndBadArguments) {
    const Session session = client().start("refusing-developer-uuid");
    // With a developer account the refusals below can only come from the argument.
    client().setPlayer({{"playerId", session.playerId}, {"isDebug", true}});
    const struct {
        const char* name;
        std::vector<rt::Value> params;
    } cases[] = {
        {"unknown id", {rt::Value(static_cast<double>(session.playerId + 1000))}},
        {"no argument", {}},
        {"a fraction", {rt::Value(1.5)}},
        {"a text", {rt::Value("abc")}},
        {"not a number", {rt::Value(std::nan(""))}},
    };
    // After each refusal the second transaction still runs, and still as the session's own player:
    // a bad argument neither ends the batch nor switches to some other id.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto body = client().sendBatch(
            session, StandinClient::batch({{"setPlayerID", c.params}, {"reticulateSplines", {}}}));
        ASSERT_TRUE(body);
        const rt::ArrayPtr reply = StandinClient::decodeReply(*body);
        ASSERT_TRUE(reply) << *body;
        EXPECT_EQ(reply->at(1).as<rt::Array>()->at(0).as<rt::Array>()->at(1), rt::Value(false));
        EXPECT_EQ(client().log().back()["playerId"].get<int64_t>(), session.playerId);
    }
}

// Adds three services that each write a row and then refuse, throw or succeed. The number of rows
// left tells which work was kept.
class TransactionServices : public StandinFixture {
protected:
    // The base fixture calls this before it starts the server, so the table and the services are
    // there for the first batch.
    void addServices(ServiceRegistry& services) override {
        services.addSchema("CREATE TABLE IF NOT EXISTS marks (player_id INTEGER)");
        // Shared by the three services, which capture it by value because they are called long
        // after this function has returned.
        auto mark = [](ServiceContext& context) {
            context.database.query("INSERT INTO marks VALUES (?)", context.playerId).run();
        };
        services.add("markThenRefuse", [mark](ServiceContext& context, const rt::Array&) {
            mark(context);
            return ServiceResult::error(0x80000004);
        });
        // The return type must be written out: the body only throws, so it would otherwise be
        // taken as void.
        services.add("markThenThrow", [mark](ServiceContext& context, const rt::Array&) -> ServiceResult {
            mark(context);
            throw std::runtime_error("broken");
        });
        // Gives back its first parameter, or null without one, so a test can recognise this
        // service's answer in the reply.
        services.add("mark", [mark](ServiceContext& context, const rt::Array& params) {
            mark(context);
            return ServiceResult(params.length() > 0 ? params.at(0) : rt::Value());
        });
    }

    int64_t markCount() {
        std::string error;
        const auto database = Database::open(databasePath(), &error);
        Statement row = database->query("SELECT COUNT(*) FROM marks");
        // COUNT gives one row even for an empty table, so -1 means that the query itself failed
        // and is not mistaken for zero marks.
        return row.step() ? row.columnInt(0) : -1;
    }
};

TEST_F(TransactionServices, AnErrorCodeRepliesForTheBatchAndKeepsNothing) {
    const Session session = client().start("rollback-uuid");
    // The good transaction comes first and has written its row before the second one refuses.
    const auto body =
        client().sendBatch(session, StandinClient::batch({{"mark", {}}, {"markThenRefuse", {}}}));
    EXPECT_EQ(StandinClient::errorCode(*body), 0x80000004u);
    // Two rows were written and none is left: an error code undoes the earlier transactions of the
    // batch as well as its own.
    EXPECT_EQ(markCount(), 0);
}

TEST_F(TransactionServices, AFailingServiceAnswersNullAndTheBatchGoesOn) {
    const Session session = client().start("throw-uuid");
    const auto body = client().sendBatch(
        session, StandinClient::batch({{"markThenThrow", {}}, {"mark", {rt::Value("kept")}}}));
    const rt::ArrayPtr reply = StandinClient::decodeReply(*body);
    ASSERT_TRUE(reply);
    const auto entries = reply->at(1).as<rt::Array>();
    // A thrown exception costs only this transaction its answer: its entry stays in place with a
    // null result, so the entries still line up with the batch.
    EXPECT_TRUE(entries->at(0).as<rt::Array>()->at(1).isNull());
    EXPECT_EQ(entries->at(1).as<rt::Array>()->at(1), rt::Value("kept"));
    // Both services wrote a row and one is left, so the failed service's own write was undone
    // while the later one was kept.
    EXPECT_EQ(markCount(), 1);
}

} // namespace
} // namespace standin::test
