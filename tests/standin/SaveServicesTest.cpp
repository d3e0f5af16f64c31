/*
 * Checks, over real requests, what a server keeps of the save envelopes a client sends and what it
 * hands back on load. The helpers build an envelope, wrap envelopes into one io2Save transaction,
 * send the batch and unpack its single reply entry, whose slot 1 holds the result. Load tests then
 * decode the Base64 object inside a blob to see which members were stored. Tests start a session
 * first, because the player id it yields is the root of the record paths. The last test uses a
 * child process and a second server on the same database file instead of the shared fixture.
 */
#include "StandinFixture.h"
#include "StandinProcess.h"

#include "standin/Database.h"
#include "standin/Server.h"
#include "support/TempDir.h"

#include "engine/util/Crc.h"
#include "engine/util/FastBase64.h"
#include "rt/amf/ByteArray.h"
#include "rt/lang/Array.h"
#include "rt/lang/Object.h"

#include <gtest/gtest.h>

namespace standin::test {
namespace {

// Sent as the first argument of a save and expected back unchanged as a blob's appVersion.
constexpr int64_t kAppVersion = 65536;

// An empty list gives an object without members, not a null pointer. envelope() depends on the
// difference: objectOf({}) is sent as data, while nullptr leaves the data out.
rt::ObjectPtr objectOf(std::initializer_list<std::pair<const char*, rt::Value>> members) {
    auto object = rt::Object::create();
    for (const auto& [key, value] : members)
        object->set(key, value);
    return object;
}

// An envelope as the client writes it; the hash is whatever the client says.
rt::Value envelope(const std::string& fieldPath, const std::string& hash, const std::string& type,
                   const rt::ObjectPtr& data, const rt::Value& classNameHash = rt::Value(),
                   const std::string& oldHash = "") {
    auto result = objectOf({{"saveObjectFieldSpecification", rt::Value(fieldPath)},
                            {"saveObjectFieldSpecificationHash", rt::Value(hash)},
                            {"type", rt::Value(type)}});
    // The optional members are left out when not given, rather than sent empty, so that the tests
    // can show what the server does without them.
    if (!oldHash.empty())
        result->set("saveObjectFieldSpecificationHashOld", rt::Value(oldHash));
    // Undefined, the default, means that the envelope says nothing about the class; the record
    // then has to keep the class hash it already has.
    if (!classNameHash.isUndefined())
        result->set("classNameHash", classNameHash);
    if (data)
        result->set("data", rt::Value(data));
    return rt::Value(result);
}

// The envelopes travel in one transaction, so they share the version 1003 and get one common
// result. A record saved this way is therefore found by a load that asks for 1003.
rt::ArrayPtr saveBatch(std::vector<rt::Value> envelopes) {
    return StandinClient::batch(
        {{"io2Save",
          {rt::Value(kAppVersion), rt::Value(1003), rt::Value(rt::Array::create(std::move(envelopes)))}}});
}

// The CRC of the path as decimal text. Tests that merely need a stable key use literals such as
// "11"; the cycle test needs the real value, because there a parent is named by the hash of its
// path.
std::string hashOf(const std::string& fieldPath) {
    return std::to_string(engine::Crc::crc(fieldPath));
}

// The default covers both versions these tests store: 1003 from saveBatch() and 1002 from the row
// that is inserted by hand.
rt::Value versions(std::vector<rt::Value> asked = {rt::Value(1002), rt::Value(1003)}) {
    return rt::Value(rt::Array::create(std::move(asked)));
}

// Undoes the two layers of a blob's data: Base64 text to bytes, then one serialized object from
// those bytes. The position is set to 0 because readObject() reads from the current position on.
rt::ObjectPtr decodeData(const rt::Value& text) {
    rt::ByteArrayPtr bytes = engine::FastBase64::decode(text.toString());
    bytes->setPosition(0);
    return bytes->readObject().asObject();
}

// The reply entry of the batch's only transaction: [info, results...].
rt::ArrayPtr onlyEntry(StandinClient& client, const Session& session, const rt::ArrayPtr& batch) {
    const auto body = client.sendBatch(session, batch);
    // A missing or malformed reply becomes a null pointer, so callers can stop with ASSERT_TRUE
    // before they look inside the entry.
    if (!body)
        return nullptr;
    const rt::ArrayPtr reply = StandinClient::decodeReply(*body);
    if (!reply || !reply->at(1).as<rt::Array>())
        return nullptr;
    // Slot 1 of the reply lists the entries by transaction, and a batch of one has its entry at
    // index 0. So reply[1][0][1] is the first result of the call.
    return reply->at(1).as<rt::Array>()->at(0).as<rt::Array>();
}

// In the returned entry, slot 1 is the list of blobs and slot 2 the player id. The versions go out
// as one array argument, not as separate arguments.
rt::ArrayPtr loadMain(StandinClient& client, const Session& session, const rt::Value& asked = versions()) {
    return onlyEntry(client, session, StandinClient::batch({{"io2LoadMain", {asked}}}));
}

class SaveServices : public StandinFixture {};

TEST_F(SaveServices, UpdatesMergeIntoTheStoredRecordAndDeleteRemovesIt) {
    const Session session = client().start("save-uuid");
    const std::string root = std::to_string(session.playerId);
    // The client sends numbers above 1000000000 as decimal text.
    ASSERT_TRUE(onlyEntry(
        client(), session,
        saveBatch({envelope(
            root, "11", "update",
            objectOf({{"version", rt::Value("3")}, {"level", rt::Value(2)}, {"currency", rt::Value(5)}}),
            rt::Value("1954682401"))})));
    // This second save carries just level and no class hash. Whatever else the load below returns,
    // such as currency 5, must come from the first save.
    const rt::ArrayPtr saved = onlyEntry(
        client(), session, saveBatch({envelope(root, "11", "update", objectOf({{"level", rt::Value(9)}}))}));
    ASSERT_TRUE(saved);
    EXPECT_TRUE(saved->at(1).toBoolean());

    const rt::ArrayPtr loaded = loadMain(client(), session);
    ASSERT_TRUE(loaded);
    // Info, blobs and player id.
    ASSERT_EQ(loaded->length(), 3u);
    EXPECT_EQ(loaded->at(2).toNumber(), static_cast<double>(session.playerId));
    const auto blobs = loaded->at(1).as<rt::Array>();
    ASSERT_TRUE(blobs);
    ASSERT_EQ(blobs->length(), 1u);
    const rt::Value blob = blobs->at(0);
    EXPECT_EQ(blob.get("fieldSpecName").toString(), root);
    EXPECT_EQ(blob.get("fieldSpecNameHash").toString(), "11");
    // This is the version passed with the batch. The record's own "version" member is separate
    // data and stays the text "3", as checked further down.
    EXPECT_EQ(blob.get("version").toNumber(), 1003);
    EXPECT_EQ(blob.get("classNameHash").toNumber(), 1954682401);
    EXPECT_EQ(blob.get("appVersion").toNumber(), static_cast<double>(kAppVersion));
    const rt::ObjectPtr data = decodeData(blob.get("data"));
    ASSERT_TRUE(data);
    EXPECT_EQ(data->get("version").toString(), "3");
    // Level went from 2 to 9, while currency is still the 5 of the first save: members are merged
    // one by one, and the stored object is not replaced.
    EXPECT_EQ(data->get("level").toNumber(), 9);
    EXPECT_EQ(data->get("currency").toNumber(), 5);

    // Only the versions asked for come back.
    ASSERT_TRUE(loadMain(client(), session, versions({rt::Value(1002)})));
    // The record is stored under 1003, so a request for 1002 alone is answered with an empty list,
    // not with a failure.
    EXPECT_EQ(loadMain(client(), session, versions({rt::Value(1002)}))->at(1).as<rt::Array>()->length(), 0u);

    // A delete names the record by path and hash and carries no data.
    ASSERT_TRUE(onlyEntry(client(), session, saveBatch({envelope(root, "11", "delete", nullptr)})));
    EXPECT_EQ(loadMain(client(), session)->at(1).as<rt::Array>()->length(), 0u);
}

TEST_F(SaveServices, OtherPlayersRecordsAreReadOnly) {
    // Different uuids make two players, each with a root path of their own.
    const Session owner = client().start("owner-uuid");
    const Session reader = client().start("reader-uuid");
    const std::string ownerRoot = std::to_string(owner.playerId);
    ASSERT_TRUE(
        onlyEntry(client(), owner,
                  saveBatch({envelope(ownerRoot, "21", "update", objectOf({{"level", rt::Value(4)}}))})));
    // Writing below someone else's root stores nothing.
    ASSERT_TRUE(onlyEntry(client(), reader,
                          saveBatch({envelope(ownerRoot, "21", "update", objectOf({{"level", rt::Value(1)}})),
                                     envelope(ownerRoot + "/pets/x", "22", "update", objectOf({}))})));
    // The reader's own load must stay empty too: the refused envelopes may not end up stored under
    // the player who sent them.
    EXPECT_EQ(loadMain(client(), reader)->at(1).as<rt::Array>()->length(), 0u);

    // Both services take the other player's id ahead of the versions and answer in the same form
    // as io2LoadMain.
    for (const char* service : {"io2LoadPvp", "io2LoadLeaderboard"}) {
        SCOPED_TRACE(service);
        const rt::ArrayPtr loaded = onlyEntry(
            client(), reader, StandinClient::batch({{service, {rt::Value(owner.playerId), versions()}}}));
        ASSERT_TRUE(loaded);
        EXPECT_EQ(loaded->at(2).toNumber(), static_cast<double>(owner.playerId));
        const auto blobs = loaded->at(1).as<rt::Array>();
        ASSERT_EQ(blobs->length(), 1u);
        // The owner's 4, not the 1 the reader tried to write to the same path and hash.
        EXPECT_EQ(decodeData(blobs->at(0).get("data"))->get("level").toNumber(), 4);
    }
}

TEST_F(SaveServices, OldHashRowMovesToTheNewHashOnItsFirstSave) {
    const Session session = client().start("old-uuid");
    const std::string root = std::to_string(session.playerId);
    {
        // The row is written straight to the database because saveBatch() can only produce version
        // 1003. It has hash 99, class 7, level 6 and medals 2, and the block closes this second
        // connection before the next request.
        std::string error;
        auto database = Database::open(databasePath(), &error);
        ASSERT_TRUE(database) << error;
        rt::ByteArray bytes;
        bytes.writeObject(rt::Value(objectOf({{"level", rt::Value(6)}, {"medals", rt::Value(2)}})));
        database
            ->query("INSERT INTO save_records (player_id, path_hash, path, class_hash, version, app_version, "
                    "data, updated) VALUES (?, '99', ?, 7, 1002, 1, ?, 0)",
                    session.playerId, root, engine::FastBase64::encode(bytes))
            .run();
    }
    // Shows that the row is found under its old hash before the save; otherwise the checks below
    // could pass without any move.
    ASSERT_EQ(loadMain(client(), session)->at(1).as<rt::Array>()->at(0).get("version").toNumber(), 1002);
    ASSERT_TRUE(onlyEntry(
        client(), session,
        saveBatch({envelope(root, "11", "update", objectOf({{"level", rt::Value(8)}}), rt::Value(), "99")})));
    const auto blobs = loadMain(client(), session)->at(1).as<rt::Array>();
    // One blob, not two: the row was moved from 99 to 11, and no copy stays behind under the old
    // hash.
    ASSERT_EQ(blobs->length(), 1u);
    EXPECT_EQ(blobs->at(0).get("fieldSpecNameHash").toString(), "11");
    EXPECT_EQ(blobs->at(0).get("version").toNumber(), 1003);
    // The envelope gave no class hash, so the 7 of the old row is kept, while the version rises
    // from 1002 to 1003.
    EXPECT_EQ(blobs->at(0).get("classNameHash").toNumber(), 7);
    const rt::ObjectPtr data = decodeData(blobs->at(0).get("data"));
    EXPECT_EQ(data->get("level").toNumber(), 8);
    // Medals came from the old row alone, so finding 2 here proves that the save merged into that
    // row instead of starting a new record.
    EXPECT_EQ(data->get("medals").toNumber(), 2);
}

// A record whose parent is itself or lies below it would hang in its own
// subtree, and every client that loads it would walk that loop for ever: such
// an envelope is refused like other bad save data, and the rest is stored.
TEST_F(SaveServices, ParentThatWouldCloseACycleIsRefused) {
    const Session session = client().start("cycle-uuid");
    const std::string root = std::to_string(session.playerId);
    const std::string pet = root + "/pets/P";
    // The parent is given as a hash, never as a path, so the server has to recognise a cycle from
    // the hash.
    const auto withParent = [](const std::string& parentPath) {
        return objectOf({{"ddlObjectParent", rt::Value(hashOf(parentPath))}, {"level", rt::Value(3)}});
    };
    struct Case {
        const char* name;
        std::string fieldPath;
        std::string hash;
        std::string parentPath;
    };
    // For player 42 the paths are "42" and "42/pets/P". The last case pairs the pet's path with
    // the root's hash: its parent "42/pets" would suit the pet, as the final save shows, but lies
    // below the record which that hash names.
    const Case refused[] = {
        {"the main record under itself", root, hashOf(root), root},
        {"the main record under its own pet list", root, hashOf(root), root + "/pets"},
        {"a pet under itself", pet, hashOf(pet), pet},
        {"a pet under its own record", pet, hashOf(pet), pet + "/statIncFromCrystals"},
        {"the main record's hash with a pet's path", pet, hashOf(root), root + "/pets"},
    };
    for (const Case& test : refused) {
        SCOPED_TRACE(test.name);
        // The refused envelope comes first, so the options record is stored only if the server
        // carries on after a refusal.
        const rt::ArrayPtr entry =
            onlyEntry(client(), session,
                      saveBatch({envelope(test.fieldPath, test.hash, "update", withParent(test.parentPath)),
                                 envelope(root + "/runtimeOptions", hashOf(root + "/runtimeOptions"),
                                          "update", objectOf({{"mutedMusic", rt::Value(true)}}))}));
        ASSERT_TRUE(entry);
        // The batch shares one result: a single refused envelope turns it false although the other
        // one was stored.
        EXPECT_EQ(entry->at(1).toString(), "false");
        const auto blobs = loadMain(client(), session)->at(1).as<rt::Array>();
        // Each round saves the options record again under the same path and hash, so the count
        // stays 1 through the whole loop.
        ASSERT_EQ(blobs->length(), 1u);
        EXPECT_EQ(blobs->at(0).get("fieldSpecName").toString(), root + "/runtimeOptions");
    }

    // A parent above the record is stored.
    const rt::ArrayPtr entry = onlyEntry(
        client(), session, saveBatch({envelope(pet, hashOf(pet), "update", withParent(root + "/pets"))}));
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->at(1).toString(), "true");
    // The pet and the options record left over from the loop.
    EXPECT_EQ(loadMain(client(), session)->at(1).as<rt::Array>()->length(), 2u);
}

TEST_F(SaveServices, BadBlobReportIsAnswered) {
    const Session session = client().start("bad-uuid");
    const rt::ArrayPtr entry =
        onlyEntry(client(), session,
                  StandinClient::batch(
                      {{"io2BadBlobs", {rt::Value(rt::Array::of({rt::Value("5"), rt::Value("6")}))}}}));
    ASSERT_TRUE(entry);
    // The entry exists but its result is null: the report is acknowledged without a value.
    EXPECT_TRUE(entry->at(1).isNull());
}

// ---- surviving a kill -------------------------------------------------------------------

TEST(SaveServicesProcess, AcknowledgedSaveSurvivesAKillBeforeTheNextSave) {
    // Declared first so that the folder outlives both the child process and the server that
    // reopens its database.
    vex::test::TempDir folder;
    const std::string databasePath = folder.file("standin.db").string();
    Session session;
    {
        // Port 0 lets the system pick a free port, so the test cannot collide with another server;
        // port() tells which one it was.
        StandinProcess child({"--port=0", "--db=" + databasePath});
        const int port = child.port();
        ASSERT_GT(port, 0);
        StandinClient client(port);
        session = client.start("kill-uuid");
        const std::string root = std::to_string(session.playerId);
        // The reply must be in before the kill, since only an answered save has to survive.
        ASSERT_TRUE(
            onlyEntry(client, session,
                      saveBatch({envelope(root, "11", "update", objectOf({{"level", rt::Value(5)}}))})));
        // No request follows the save, so nothing later can have written it out on its behalf.
        child.kill();
    }

    Server server({databasePath, {}, false});
    ASSERT_GT(server.start(0), 0);
    StandinClient client(server.port());
    // The same uuid has to lead back to the same player; under a new id the load would come back
    // empty.
    session = client.start("kill-uuid");
    const rt::ArrayPtr loaded = loadMain(client, session);
    ASSERT_TRUE(loaded);
    const auto blobs = loaded->at(1).as<rt::Array>();
    ASSERT_EQ(blobs->length(), 1u);
    EXPECT_EQ(decodeData(blobs->at(0).get("data"))->get("level").toNumber(), 5);
}

} // namespace
} // namespace standin::test
