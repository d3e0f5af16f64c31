/*
 * Takes player records through saving and loading against a fake server and a test clock. A setter
 * marks its record as changed, update queues the changed records as a transaction once the save
 * interval has passed, and a flush sends the queue; the reply then acknowledges the save. Loads
 * use the same queue and bring back encoded records, which are placed in the tree by the hash of
 * their parent's path. The registry and the managers are static, so the fixture resets them around
 * each test.
 */
#include "managers/ManagerTestSupport.h"

#include "engine/app/Globals.h"
#include "engine/records/DDLArray.h"
#include "engine/records/DDLArrayObject.h"
#include "engine/records/DDLObject.h"
#include "engine/records/DDLRegistry.h"
#include "engine/util/Crc.h"
#include "engine/util/FastBase64.h"
#include "generated/io2/ItemSaveData.h"
#include "generated/io2/PlayerSaveData.h"
#include "generated/io2/RuntimeOptions.h"
#include "managers/session/SaveDataManager.h"
#include "managers/session/TransactionManager.h"
#include "rt/amf/ByteArray.h"
#include "rt/lang/Array.h"
#include "rt/lang/Error.h"
#include "rt/lang/Object.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace {

using engine::DDLRegistry;
using managers::SaveDataManager;
using managers::TransactionManager;
using vex::test::kTransactionsUrl;

// Records and their parents are named by this decimal text of the path's checksum, so tests
// compute it wherever they expect a reported record.
std::string hashOf(const std::string& fieldPath) {
    return std::to_string(engine::Crc::crc(fieldPath));
}

// A stored record as a load reply carries it.
rt::Value blob(const std::string& fieldPath, const rt::ObjectPtr& data, const rt::Value& classNameHash,
               const rt::Value& appVersion = rt::Value(0)) {
    // The data is serialized as an object first and then encoded as Base64, so that it travels as
    // text inside the reply.
    rt::ByteArray bytes;
    bytes.writeObject(rt::Value(data));
    auto result = rt::Object::create();
    result->set("fieldSpecName", fieldPath);
    result->set("fieldSpecNameHash", hashOf(fieldPath));
    result->set("data", engine::FastBase64::encode(bytes));
    result->set("version", 1003);
    result->set("classNameHash", classNameHash);
    result->set("appVersion", appVersion);
    return rt::Value(result);
}

// A child points to its parent only by hash; the parent path given here decides where the loaded
// record is placed.
rt::ObjectPtr childData(const std::string& parentPath) {
    auto data = rt::Object::create();
    data->set("ddlObjectParent", hashOf(parentPath));
    data->set("lootId", 7);
    return data;
}

class SaveDataManagerTest : public vex::test::ManagerTest {
protected:
    void SetUp() override {
        ManagerTest::SetUp();
        DDLRegistry::reset();
        SaveDataManager::reset();
        game::Globals::phpSessID = "sess-1";
        game::Globals::setSessionKey("key-1");
        game::Globals::playerID = 123;
        TransactionManager::init();
        SaveDataManager::init();
        // The root's name matches the player id set above, which makes this tree the own player's
        // and all others opponents'.
        root = io2::PlayerSaveData::create("123", nullptr);
    }
    void TearDown() override {
        root.reset();
        SaveDataManager::reset();
        DDLRegistry::reset();
        ManagerTest::TearDown();
    }

    // Sends what is queued and answers every transaction: load services with
    // `loadReply` as their results, everything else with 1.
    void sendAndAnswer(std::vector<rt::Value> loadReply = {}) {
        // The reply is captured by value, because the responder stays installed after this
        // function has returned.
        fake->setResponder([this,
                            loadReply](const rt::HttpRequest& request) -> std::optional<rt::FakeHttpReply> {
            if (request.url != kTransactionsUrl)
                return std::nullopt;
            vex::test::DecodedRequest decoded = vex::test::decodeTransactionRequest(request.body);
            auto body = rt::Array::create();
            for (const std::string& name : decoded.services()) {
                // Every load in the batch gets the same results, whichever player it asked for, so
                // a test that needs different replies must send its loads separately.
                const bool isLoad = name.rfind("io2Load", 0) == 0;
                body->push(
                    rt::Value(vex::test::replyEntry(name, isLoad ? loadReply : std::vector{rt::Value(1)})));
            }
            // Moved only after the loop, which still reads the service names from it.
            transactionRequests.push_back(std::move(decoded));
            auto header = rt::Object::create();
            header->set("time", 1000);
            return rt::FakeHttpReply::ok(vex::test::frameReply(header, body));
        });
        TransactionManager::flush();
        runFrames(3);
    }
    // [serviceName, params] of every transaction sent so far.
    std::vector<std::pair<std::string, rt::ArrayPtr>> sentTransactions() const {
        std::vector<std::pair<std::string, rt::ArrayPtr>> sent;
        for (const vex::test::DecodedRequest& request : transactionRequests) {
            for (const rt::Value& entry : request.batch->items()) {
                const auto pair = entry.as<rt::Array>();
                sent.emplace_back(pair->at(0).toString(), pair->at(1).as<rt::Array>());
            }
        }
        return sent;
    }
    std::vector<std::string> sentServices() const {
        std::vector<std::string> names;
        for (const auto& [name, params] : sentTransactions())
            names.push_back(name);
        return names;
    }
    void saveOnTimer() {
        // Moves time by a full interval and lets the manager queue the changes. Nothing is sent
        // until sendAndAnswer flushes the queue.
        clock->advance(SaveDataManager::kSaveInterval);
        SaveDataManager::update();
    }

    std::shared_ptr<io2::PlayerSaveData> root;
};

TEST_F(SaveDataManagerTest, TimerBundlesAnIntervalsChangesIntoOneEnvelope) {
    root->setLevel(2);
    root->setLevel(3);
    // One millisecond short of the interval, so this update must not queue anything.
    clock->advance(SaveDataManager::kSaveInterval - 1);
    SaveDataManager::update();
    sendAndAnswer();
    EXPECT_TRUE(sentTransactions().empty());
    saveOnTimer();
    sendAndAnswer();
    const auto sent = sentTransactions();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].first, "io2Save");
    // The parameters hold the version at index 1 and the list of envelopes at index 2. Two changes
    // to one record make one envelope with the last value, 3.
    ASSERT_EQ(sent[0].second->length(), 3u);
    EXPECT_EQ(sent[0].second->at(1).toNumber(), 1003);
    const auto envelopes = sent[0].second->at(2).as<rt::Array>();
    ASSERT_EQ(envelopes->length(), 1u);
    EXPECT_EQ(envelopes->at(0).get("data").get("level").toNumber(), 3);
    // The bits are clear because the save was acknowledged; sending alone would leave them set.
    EXPECT_FALSE(root->modifiedBits().any());

    // Postponed saves wait; forceIoWrite saves at the next call.
    root->setLevel(4);
    SaveDataManager::setNoSaveTimeInSecs(10);
    // More than an interval has passed, yet the postponement still holds and the record stays
    // dirty.
    clock->advance(SaveDataManager::kSaveInterval + 5000);
    SaveDataManager::update();
    EXPECT_EQ(DDLRegistry::dirtyObjects().size(), 1u);
    SaveDataManager::forceIoWrite();
    SaveDataManager::update();
    // A queued record leaves the dirty list at once, before anything is sent or acknowledged.
    EXPECT_TRUE(DDLRegistry::dirtyObjects().empty());
}

TEST_F(SaveDataManagerTest, ReadOnlyRecordsAreNeverSent) {
    root->setLevel(2);
    // The change to 2 was made while the record was writable and is dropped too, together with the
    // later change to 5.
    root->setReadWrite(false);
    root->setLevel(5);
    saveOnTimer();
    sendAndAnswer();
    EXPECT_TRUE(sentTransactions().empty());
    EXPECT_FALSE(root->modifiedBits().any());
}

// A save whose transaction batch was abandoned (an error reply) never gets
// its acknowledgement: once a later save is acknowledged, what it carried
// goes again.
TEST_F(SaveDataManagerTest, AbandonedSaveGoesAgainAfterALaterAcknowledgement) {
    root->setLevel(2);
    saveOnTimer();
    // Only this one request is answered with an error; later ones get normal replies again.
    fake->reply(kTransactionsUrl, rt::FakeHttpReply::ok(vex::test::errorReply("80000001")),
                rt::FakeHttpTransport::Repeat::Once);
    TransactionManager::flush();
    runFrames(3);
    // The abandoned batch must not block the queue, or the later save could never be sent.
    ASSERT_TRUE(TransactionManager::isLastCallComplete());
    // The save went out without an acknowledgement, so the change to the level is still marked as
    // unsaved.
    EXPECT_TRUE(root->isFieldModified(io2::PlayerSaveData::kModifiedBitLevel));

    // A change in another record gives the next save something to carry, and its acknowledgement
    // reveals that the earlier save was lost.
    root->m_RuntimeOptions->setMutedMusic(true);
    saveOnTimer();
    sendAndAnswer();
    // This save did not carry the level; its acknowledgement only makes the level due again for
    // the next one.
    EXPECT_TRUE(root->isFieldModified(io2::PlayerSaveData::kModifiedBitLevel));
    saveOnTimer();
    sendAndAnswer();
    const auto sent = sentTransactions();
    // The abandoned request is not counted, since the list is filled by the responder in
    // sendAndAnswer. The two are the save of the options and the repeated save of the level.
    ASSERT_EQ(sent.size(), 2u);
    const auto envelopes = sent[1].second->at(2).as<rt::Array>();
    ASSERT_EQ(envelopes->length(), 1u);
    EXPECT_EQ(envelopes->at(0).get("data").get("level").toNumber(), 2);
    EXPECT_FALSE(root->modifiedBits().any());
    // No save is left waiting for an acknowledgement, the abandoned one included.
    EXPECT_EQ(DDLRegistry::pendingBatchCount(), 0u);
}

TEST_F(SaveDataManagerTest, LoadRequestsNameTheReadableVersions) {
    // A negative player id is refused before anything is queued, so the three loads below are the
    // only transactions.
    EXPECT_THROW(SaveDataManager::loadMainPlayerData(-1, nullptr), rt::Error);
    SaveDataManager::loadMainPlayerData(123, nullptr);
    SaveDataManager::loadPvpPlayerData(456, nullptr);
    SaveDataManager::loadLeaderboardPlayerData(789, nullptr);
    sendAndAnswer();
    const auto sent = sentTransactions();
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sentServices(), (std::vector<std::string>{"io2LoadMain", "io2LoadPvp", "io2LoadLeaderboard"}));
    // The main load passes just the list of versions and no player id; the other two put the
    // player id first and the versions second.
    EXPECT_EQ(sent[0].second->length(), 1u);
    EXPECT_EQ(sent[0].second->at(0).as<rt::Array>()->join(), "1002,1003");
    EXPECT_EQ(sent[1].second->at(0).toNumber(), 456);
    EXPECT_EQ(sent[1].second->at(1).as<rt::Array>()->join(), "1002,1003");
}

// A requester that lets go of its load forgets only its own callback; the
// reply then still applies, and calls nobody.
TEST_F(SaveDataManagerTest, ForgottenLoadCallbackIsNotCalled) {
    int calls = 0;
    SaveDataManager::loadPvpPlayerData(456, [&calls] { ++calls; });
    // The predicate is shown the waiting callback and decides whether it is the caller's own.
    // Refusing it leaves the load waiting, as does naming a player without a load.
    EXPECT_FALSE(SaveDataManager::forgetLoadCallback(456, [](const auto&) { return false; }));
    EXPECT_FALSE(SaveDataManager::forgetLoadCallback(457));
    EXPECT_EQ(SaveDataManager::waitingLoadCount(), 1u);
    EXPECT_TRUE(SaveDataManager::forgetLoadCallback(456, [](const auto& callback) { return bool(callback); }));
    EXPECT_EQ(SaveDataManager::waitingLoadCount(), 0u);
    // The reply has an empty list and the right player id, so it is a regular answer that finds no
    // callback.
    sendAndAnswer({rt::Value(rt::Array::create()), rt::Value(456)});
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(sentServices(), (std::vector<std::string>{"io2LoadPvp"}));
}

// However bad the reply, the load's callback runs once and the rest loads;
// an own blob that cannot be placed is reported once with "io2BadBlobs".
TEST_F(SaveDataManagerTest, UnusableRepliesStillEndTheLoad) {
    const std::string itemsPath = "123/itemUpgrades";
    const rt::Value itemClass(io2::ItemSaveData::classNameHash());
    const rt::Value goodItem = blob("123/itemUpgrades/a", childData(itemsPath), itemClass);
    const rt::Value unknownClass = blob("123/itemUpgrades/b", childData(itemsPath), rt::Value(77));
    // The runtime options are a single record and not a list, so a child cannot be added to them
    // even though its class is known.
    const rt::Value parentNotArray = blob("123/runtimeOptions/c", childData("123/runtimeOptions"), itemClass);
    struct Case {
        const char* name;
        std::vector<rt::Value> reply;
        std::vector<std::string> badBlobs;
    };
    const std::vector<Case> cases = {
        {"no results", {}, {}},
        {"null blob list", {rt::Value::null(), rt::Value(123)}, {}},
        {"no player id", {rt::Value(rt::Array::of({goodItem}))}, {}},
        {"unknown player id", {rt::Value(rt::Array::of({goodItem})), rt::Value(999)}, {}},
        {"unknown class and parent not an array",
         {rt::Value(rt::Array::of({unknownClass, goodItem, parentNotArray})), rt::Value(123)},
         {hashOf("123/runtimeOptions/c"), hashOf("123/itemUpgrades/b")}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // The framework builds the fixture once per test, so each case renews it by hand and
        // starts with an empty tree, no requests and no reports.
        TearDown();
        SetUp();
        int calls = 0;
        SaveDataManager::loadMainPlayerData(123, [&calls] { ++calls; });
        sendAndAnswer(test.reply);
        // Holds for each case, even for a reply without any results: whoever waits for the load
        // must be told that it ended.
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(SaveDataManager::waitingLoadCount(), 0u);
        auto badBlobs = SaveDataManager::pendingBadBlobs();
        // Both lists are sorted because the order of the reports is not part of the rule.
        std::sort(badBlobs.begin(), badBlobs.end());
        auto expected = test.badBlobs;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(badBlobs, expected);
    }
    // The tree is that of the last case, where the good record was placed despite its neighbours.
    EXPECT_EQ(root->m_ItemUpgrades->length(), 1);

    // Reported with the next save attempt, and only once.
    saveOnTimer();
    SaveDataManager::loadMainPlayerData(123, nullptr);
    // The same bad record arrives again after its report was queued; it must not be reported a
    // second time.
    sendAndAnswer({rt::Value(rt::Array::of({unknownClass})), rt::Value(123)});
    saveOnTimer();
    sendAndAnswer();
    std::vector<std::string> reports;
    for (const auto& [name, params] : sentTransactions()) {
        if (name == "io2BadBlobs")
            reports.push_back(params->at(0).as<rt::Array>()->join());
    }
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_TRUE(SaveDataManager::pendingBadBlobs().empty());
}

// One modified client can store a main record that names a list below it as
// its parent. Whoever loads it, as the own player, an opponent or a
// leaderboard entry, refuses that blob and loads the rest; only the owner
// reports it, once.
TEST_F(SaveDataManagerTest, ParentBelowTheRecordItselfIsRefused) {
    auto opponent = io2::PlayerSaveData::create("456", nullptr);
    const auto replyFor = [](const std::string& player) {
        auto rootData = rt::Object::create();
        // Accepting this parent would hang the record below its own list and close a circle. The
        // level of 40 shows later whether any of the refused data was applied.
        rootData->set("ddlObjectParent", hashOf(player + "/pets"));
        rootData->set("level", 40);
        const rt::Value item = blob(player + "/itemUpgrades/a", childData(player + "/itemUpgrades"),
                                    rt::Value(io2::ItemSaveData::classNameHash()));
        return std::vector<rt::Value>{
            rt::Value(rt::Array::of({blob(player, rootData, rt::Value::null()), item})),
            rt::Value(std::stoi(player))};
    };
    int calls = 0;
    const auto countCall = [&calls] { ++calls; };
    SaveDataManager::loadPvpPlayerData(456, countCall);
    sendAndAnswer(replyFor("456"));
    // Loaded again, the opponent's tree is first made read-only as a whole.
    SaveDataManager::loadLeaderboardPlayerData(456, countCall);
    sendAndAnswer(replyFor("456"));
    // Loading twice with a save after each load gives a second report the chance to go out if the
    // first were not remembered.
    for (int load = 0; load < 2; ++load) {
        SaveDataManager::loadMainPlayerData(123, countCall);
        sendAndAnswer(replyFor("123"));
        saveOnTimer();
        sendAndAnswer();
    }
    // Two loads of the opponent and two of the own player, each ending with its callback.
    EXPECT_EQ(calls, 4);

    for (const auto& player : {opponent, root}) {
        EXPECT_EQ(player->getParent(), nullptr);
        EXPECT_NE(player->getLevel(), 40);
        EXPECT_EQ(player->m_ItemUpgrades->length(), 1);
        // Following the parents up from the list must still end at the player's own record, which
        // a circle would prevent.
        EXPECT_EQ(engine::DDLObject::getRootName(player->m_ItemUpgrades->getDDLArrayObject()),
                  player->getSaveObjectName());
    }
    EXPECT_FALSE(opponent->m_ItemUpgrades->getDDLArrayObject()->isReadWrite());
    std::vector<std::string> reports;
    for (const auto& [name, params] : sentTransactions()) {
        if (name == "io2BadBlobs")
            reports.push_back(params->at(0).as<rt::Array>()->join());
    }
    // A single report with the hash of the own root; the opponent's refused record has the hash of
    // 456 and does not appear.
    EXPECT_EQ(reports, std::vector<std::string>{hashOf("123")});
}

TEST_F(SaveDataManagerTest, OpponentsAndNewerClientsBlobsAreDroppedSilently) {
    const rt::Value unknownClass(77);
    auto opponent = io2::PlayerSaveData::create("456", nullptr);
    SaveDataManager::loadPvpPlayerData(456, nullptr);
    SaveDataManager::loadMainPlayerData(123, nullptr);
    rt::Value opponentBlob = blob("456/itemUpgrades/x", childData("456/itemUpgrades"), unknownClass);
    // Both queued loads are answered with the opponent's data here, the main load included.
    sendAndAnswer({rt::Value(rt::Array::of({opponentBlob})), rt::Value(456)});
    // The second reply names the own player, with a blob a newer client wrote.
    EXPECT_FALSE(opponent->isReadWrite());
    // The handler is called directly with a reply for the own player. Its appVersion is the
    // largest signed 32-bit number, so the record counts as newer than this client and its unknown
    // class is no reason for a report.
    SaveDataManager::onIo2LoadComplete(
        nullptr,
        vex::test::replyEntry(
            "io2LoadMain", {rt::Value(rt::Array::of({blob("123/itemUpgrades/y", childData("123/itemUpgrades"),
                                                          unknownClass, rt::Value(0x7fffffff))})),
                            rt::Value(123)}));
    EXPECT_TRUE(SaveDataManager::pendingBadBlobs().empty());

    // Nothing of the opponent is ever queued.
    opponent->setLevel(9);
    saveOnTimer();
    EXPECT_TRUE(DDLRegistry::dirtyObjects().empty());
}

} // namespace
