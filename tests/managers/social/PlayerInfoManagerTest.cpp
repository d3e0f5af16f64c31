/*
 * Drives the player summary cache and its batched lookups against a fake transaction server.
 * Lookup tests put rows in `players`, queue lookups, then call `sendAndAnswer`, which sends the
 * batch, lets the responder log the requested ids in `asked`, and runs the callbacks. The other
 * tests skip the server and hand objects or arrays straight to the parsing methods, then inspect
 * the summary or the cache. The manager is used through static calls, so its state outlives a test
 * and is reset on both sides of it.
 */
#include "managers/social/PlayerInfoManager.h"

#include "managers/ManagerTestSupport.h"

#include "engine/app/Globals.h"
#include "managers/assets/UIManager.h"
#include "managers/platform/SocialGameServices.h"
#include "managers/session/TimeManager.h"
#include "managers/session/TransactionManager.h"
#include "managers/social/PlayerInfoVO.h"
#include "rt/lang/Array.h"
#include "rt/lang/Object.h"
#include "rt/lang/Value.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using managers::PlayerInfoManager;
using managers::PlayerInfoVO;
using managers::TimeManager;
using managers::TransactionManager;

// Server clock at the start of a test. Summaries are stamped with it, and the freshness test
// counts its 179 and 180 seconds from here.
constexpr double kPlayerInfoServerStart = 200000;

// Builds one player row as the server would send it. Keys that are not listed stay absent from the
// object, which is how the tests reach the default values.
rt::Value playerObject(std::initializer_list<std::pair<const char*, rt::Value>> members) {
    auto object = rt::Object::create();
    for (const auto& [key, value] : members)
        object->set(key, value);
    return rt::Value(object);
}

class PlayerInfoManagerTest : public vex::test::ManagerTest {
protected:
    void SetUp() override {
        ManagerTest::SetUp();
        // Lookups another test left waiting would hold this test's batch back.
        PlayerInfoManager::reset();
        game::Globals::phpSessID = "sess-1";
        game::Globals::setSessionKey("key-1");
        TransactionManager::init();
        TimeManager::setServerTime(kPlayerInfoServerStart);
        // A new array for each test. The responder reads the member when a request arrives, so
        // rows pushed after SetUp still reach the reply.
        players = rt::Array::create();
        // The server answers every service of a batch with `players`, and
        // records the ids each "getPlayerInfos" asked for.
        fake->setResponder([this](const rt::HttpRequest& request) -> std::optional<rt::FakeHttpReply> {
            if (request.url != vex::test::kTransactionsUrl)
                return std::nullopt;
            const vex::test::DecodedRequest decoded = vex::test::decodeTransactionRequest(request.body);
            for (const rt::Value& entry : decoded.batch->items()) {
                const rt::ArrayPtr transaction = entry.as<rt::Array>();
                // Other services in the batch are answered below but leave no trace in `asked`;
                // the "ping" check in the first test relies on this.
                if (transaction->at(0).toString() != PlayerInfoManager::kGetPlayerInfos)
                    continue;
                // A transaction is [service, parameters], and the first parameter is the id array.
                // Ids 5 and 8 are logged as the one string "5 8".
                std::string ids;
                for (const rt::Value& id : transaction->at(1).as<rt::Array>()->at(0).as<rt::Array>()->items())
                    ids += (ids.empty() ? "" : " ") + id.toString();
                asked.push_back(ids);
            }
            return rt::FakeHttpReply::ok(
                vex::test::goodReply(decoded.services(), TimeManager::getServerTime(), rt::Value(players)));
        });
    }
    void TearDown() override {
        PlayerInfoManager::reset();
        ManagerTest::TearDown();
    }

    // Flushing sends what is queued; the frames after it give the fake reply time to arrive and
    // the callbacks time to run. Results must not be checked before this returns, except for
    // answers taken from the cache.
    void sendAndAnswer() {
        TransactionManager::flush();
        runFrames(5);
    }

    // Lists the ids, not the names, in the order received: summaries 5 and 8 give "[5 8]" and an
    // empty collection gives "[]". The entries are dereferenced unchecked, so they must not be
    // null.
    static std::string names(const std::vector<PlayerInfoManager::InfoPtr>& infos) {
        std::string text;
        for (const auto& info : infos)
            text += (text.empty() ? "" : " ") + std::to_string(info->m_Id);
        return "[" + text + "]";
    }

    rt::ArrayPtr players;
    // One string per "getPlayerInfos" transaction, so its size tells how many lookups reached the
    // server, not how many callers asked.
    std::vector<std::string> asked;
};

TEST_F(PlayerInfoManagerTest, LookupsBeforeABatchGoInOneRequestAndResolveInOrder) {
    players->push(playerObject({{"player_id", rt::Value(5)}, {"username", rt::Value("Five")}}));
    std::vector<std::string> results;
    PlayerInfoManager::getPlayerInfo(
        5, [&](const auto& info) { results.push_back(info ? info->m_Name : "null"); });
    // With 5 known and 8 unknown, the order of ids decides the result: {5, 8} collects 5 and then
    // stops, giving "[5]", while {8, 5} stops at once and gives "[]".
    PlayerInfoManager::getPlayerInfos({5, 8}, [&](const auto& infos) { results.push_back(names(infos)); });
    PlayerInfoManager::getPlayerInfos({8, 5}, [&](const auto& infos) { results.push_back(names(infos)); });
    PlayerInfoManager::getPlayerInfo(
        8, [&](const auto& info) { results.push_back(info ? info->m_Name : "null"); });
    sendAndAnswer();
    // Four lookups name 5, then 5 and 8, then 8 and 5, then 8. They are merged into a single
    // request without duplicates, in the order the ids were first asked for.
    EXPECT_EQ(asked, (std::vector<std::string>{"5 8"}));
    // 8 is missing from the reply: collections stop at it.
    EXPECT_EQ(results, (std::vector<std::string>{"Five", "[5]", "[]", "null"}));
    // Lookups for the missing id 8 are finished too. They got a null or a shortened list and do
    // not stay queued for a later batch.
    EXPECT_EQ(PlayerInfoManager::queuedCount(), 0u);
    // The hook is gone with the last lookup: the next batch asks for nothing.
    TransactionManager::queue("ping", nullptr);
    sendAndAnswer();
    EXPECT_EQ(asked.size(), 1u);
}

TEST_F(PlayerInfoManagerTest, PlayerObjectsFillTheSummaryWithTheDefaults) {
    struct Case {
        const char* name;
        rt::Value object;
        int32_t title, allianceId, rank;
        std::string allianceName;
    };
    // The alliance id and name survive with rank 2 but not with rank 7, where the rank itself is
    // kept and the id falls back to -1. An alliance id without a rank is dropped as well, and the
    // rank then becomes 9. A title of 0 and an absent title both come out as -1.
    const Case cases[] = {
        {"a member",
         playerObject({{"player_id", rt::Value(1)},
                       {"playerTitle", rt::Value(3)},
                       {"alliance_id", rt::Value(12)},
                       {"alliance_rank", rt::Value(2)},
                       {"alliance_name", rt::Value("Owls")}}),
         3, 12, 2, "Owls"},
        {"a requested rank",
         playerObject({{"player_id", rt::Value(2)},
                       {"alliance_id", rt::Value(12)},
                       {"alliance_rank", rt::Value(7)},
                       {"alliance_name", rt::Value("Owls")}}),
         -1, -1, 7, ""},
        {"no alliance", playerObject({{"player_id", rt::Value(3)}, {"playerTitle", rt::Value(0)}}), -1, -1, 9,
         ""},
        {"no rank", playerObject({{"player_id", rt::Value(4)}, {"alliance_id", rt::Value(5)}}), -1, -1, 9,
         ""},
    };
    for (const Case& row : cases) {
        const auto info = PlayerInfoManager::playerInfoFromObject(row.object);
        ASSERT_TRUE(info) << row.name;
        EXPECT_EQ(info->m_PlayerTitle, row.title) << row.name;
        EXPECT_EQ(info->m_AllianceId, row.allianceId) << row.name;
        EXPECT_EQ(info->m_AllianceRank, row.rank) << row.name;
        EXPECT_EQ(info->m_AllianceName, row.allianceName) << row.name;
        // No row carries medals or a lunar count, so both must be 0 rather than unset.
        EXPECT_EQ(info->m_Medals, 0) << row.name;
        EXPECT_EQ(info->m_TotalLunarJacked, 0) << row.name;
        // The stamp is the server time at which the row was read, not a value from the row. The
        // cache measures age from it.
        EXPECT_EQ(info->m_Timestamp, kPlayerInfoServerStart) << row.name;
    }
    // A zero id, an absent id and a null value all give no summary, so callers have to test the
    // result before using it.
    EXPECT_FALSE(PlayerInfoManager::playerInfoFromObject(playerObject({{"player_id", rt::Value(0)}})));
    EXPECT_FALSE(PlayerInfoManager::playerInfoFromObject(playerObject({{"username", rt::Value("x")}})));
    EXPECT_FALSE(PlayerInfoManager::playerInfoFromObject(rt::Value::null()));
}

TEST_F(PlayerInfoManagerTest, NamesAreKeptNoLongerThanANameMayBe) {
    std::string accents;
    // One accented letter that takes two bytes in UTF-8, so the string has 40 characters in 80
    // bytes.
    for (int index = 0; index < 40; ++index)
        accents += "\xC3\xA9";
    // The limit is 16 characters, not bytes: 32 bytes of accents are 16 whole letters. A cut at 16
    // bytes would leave 8 of them, and a cut at an odd byte would split a letter.
    const struct {
        std::string sent;
        std::string kept;
    } cases[] = {
        {std::string(100000, 'n'), std::string(16, 'n')},
        {accents, accents.substr(0, 32)},
        {"Ada", "Ada"},
    };
    int32_t id = 20;
    for (const auto& c : cases) {
        // The id is raised first, so the rows use 21, 22 and 23 and do not update one another's
        // summary. Rank 2 matters here: with rank 7 the alliance name would be cleared and the
        // second check could not test its length.
        const auto info = PlayerInfoManager::playerInfoFromObject(playerObject({{"player_id", rt::Value(++id)},
                                                                               {"username", rt::Value(c.sent)},
                                                                               {"alliance_id", rt::Value(12)},
                                                                               {"alliance_rank", rt::Value(2)},
                                                                               {"alliance_name", rt::Value(c.sent)}}));
        ASSERT_TRUE(info);
        EXPECT_EQ(info->m_Name, c.kept) << c.sent.size() << " bytes";
        EXPECT_EQ(info->m_AllianceName, c.kept) << c.sent.size() << " bytes";
    }
}

TEST_F(PlayerInfoManagerTest, OneSharedSummaryPerIdUpdatedInPlace) {
    auto first = rt::Array::create();
    first->push(playerObject({{"player_id", rt::Value(7)}, {"medals", rt::Value(10)}}));
    // A negative id is skipped without spoiling the rest of the array, which is why one summary is
    // expected from two rows.
    first->push(playerObject({{"player_id", rt::Value(-3)}}));
    auto second = rt::Array::create();
    second->push(playerObject(
        {{"player_id", rt::Value(7)}, {"medals", rt::Value(25)}, {"lunarJacked", rt::Value(4)}}));
    const auto held = PlayerInfoManager::playerInfosFromArray(first);
    ASSERT_TRUE(held);
    ASSERT_EQ(held->size(), 1u);
    const auto again = PlayerInfoManager::playerInfosFromArray(second);
    // This compares the pointers. Reading player 7 again changes the existing summary, so a holder
    // of the first result sees the medals go from 10 to 25 without asking again.
    EXPECT_EQ(held->front(), again->front());
    EXPECT_EQ(held->front()->m_Medals, 25);
    EXPECT_EQ(held->front()->m_TotalLunarJacked, 4);
    EXPECT_FALSE(PlayerInfoManager::playerInfosFromArray(nullptr));
    auto none = rt::Array::create();
    // A plain number is not a player object. An array that yields no summary gives a null result
    // rather than an empty collection, just as a null array does.
    none->push(rt::Value(5));
    EXPECT_FALSE(PlayerInfoManager::playerInfosFromArray(none));
}

// A platform friend's row carries the player object other players see: its
// summary is cached for the friends page.
TEST_F(PlayerInfoManagerTest, AFriendRowsPlayerObjectIsCached) {
    auto rows = rt::Array::create();
    auto withPlayer = rt::Object::create();
    withPlayer->set("playerId", rt::Value(8));
    withPlayer->set("playerName", rt::Value("Eight"));
    withPlayer->set("player", playerObject({{"player_id", rt::Value(8)}, {"medals", rt::Value(31)}}));
    rows->push(rt::Value(withPlayer));
    // This row has no "player" object. It still counts as a friend in the returned list, but
    // nothing is cached for id 9.
    auto bare = rt::Object::create();
    bare->set("playerId", rt::Value(9));
    bare->set("playerName", rt::Value("Nine"));
    rows->push(rt::Value(bare));
    const auto friends = managers::ios::SocialGameServices::get().playerInfosFromArray(rt::Value(rows));
    ASSERT_EQ(friends.size(), 2u);
    ASSERT_TRUE(PlayerInfoManager::findCached(8));
    EXPECT_EQ(PlayerInfoManager::findCached(8)->m_Medals, 31);
    EXPECT_FALSE(PlayerInfoManager::findCached(9));
}

TEST_F(PlayerInfoManagerTest, ACachedSummaryIsFreshForLessThan180Seconds) {
    players->push(playerObject({{"player_id", rt::Value(5)}, {"username", rt::Value("Five")}}));
    // A null callback is accepted: the lookup is still sent, and here it serves just to fill the
    // cache.
    PlayerInfoManager::getPlayerInfo(5, nullptr);
    sendAndAnswer();
    ASSERT_EQ(asked.size(), 1u);
    int answered = 0;
    // At an age of 179 seconds the callback runs inside the call, before it returns true, and
    // nothing is queued.
    TimeManager::setServerTime(kPlayerInfoServerStart + 179);
    EXPECT_TRUE(PlayerInfoManager::getCachedPlayerInfo(5, [&](const auto&) { ++answered; }));
    EXPECT_EQ(answered, 1);
    EXPECT_EQ(PlayerInfoManager::queuedCount(), 0u);
    // At exactly 180 seconds the summary is stale. The call returns false and queues a new lookup,
    // so the count stays at 1 until the reply arrives and makes it 2.
    TimeManager::setServerTime(kPlayerInfoServerStart + 180);
    EXPECT_FALSE(PlayerInfoManager::getCachedPlayerInfo(5, [&](const auto&) { ++answered; }));
    EXPECT_EQ(answered, 1);
    sendAndAnswer();
    EXPECT_EQ(asked, (std::vector<std::string>{"5", "5"}));
    EXPECT_EQ(answered, 2);
}

TEST_F(PlayerInfoManagerTest, TheCacheStaysBoundedAndDropsTheLeastRecentlyFilled) {
    const auto info = [](int32_t id) {
        auto object = rt::Object::create();
        object->set("player_id", rt::Value(id));
        object->set("username", rt::Value("p"));
        return rt::Value(object);
    };
    // Holding this pointer keeps the object alive, so if player 1 were dropped and built again,
    // the new summary would have another address and the comparison below would fail.
    const auto first = PlayerInfoManager::playerInfoFromObject(info(1));
    // Up to 1000 other ids are filled between two refreshes of player 1, so it survives only while
    // the cache limit is above 1000. Lowering the limit below that means refreshing more often
    // here.
    for (int32_t id = 2; id <= 1000000; ++id) {
        PlayerInfoManager::playerInfoFromObject(info(id));
        // Player 1 is refreshed now and then, so it stays while older ones go.
        if (id % 1000 == 0)
            PlayerInfoManager::playerInfoFromObject(info(1));
    }
    EXPECT_LE(PlayerInfoManager::cachedCount(), PlayerInfoManager::kMaxCachedInfos);
    EXPECT_EQ(PlayerInfoManager::findCached(1), first);
    EXPECT_TRUE(PlayerInfoManager::findCached(1000000));
    EXPECT_FALSE(PlayerInfoManager::findCached(2));
    // As many newer ids as the cache can hold came after this one, so it must have been pushed
    // out.
    EXPECT_FALSE(PlayerInfoManager::findCached(1000000 - PlayerInfoManager::kMaxCachedInfos));
}

TEST_F(PlayerInfoManagerTest, SortsGoFromHighToLow) {
    PlayerInfoVO low(1);
    PlayerInfoVO high(2);
    low.m_Medals = 3;
    high.m_Medals = 9;
    low.m_TotalLunarJacked = 1;
    high.m_TotalLunarJacked = 2;
    // A result of 1 puts the first argument after the second: 3 medals against 9 gives 1, the
    // swapped call gives -1, and equal values give 0.
    EXPECT_EQ(PlayerInfoManager::playerInfoSortByMedals(low, high), 1);
    EXPECT_EQ(PlayerInfoManager::playerInfoSortByMedals(high, low), -1);
    EXPECT_EQ(PlayerInfoManager::playerInfoSortByMedals(low, low), 0);
    EXPECT_EQ(PlayerInfoManager::playerInfoSortByLunarJacked(low, high), 1);
    EXPECT_EQ(PlayerInfoManager::playerInfoSortByLunarJacked(high, low), -1);
}

TEST_F(PlayerInfoManagerTest, WithoutAnEmblemTheIconIsTheNoAllianceImage) {
    // The two summaries differ in alliance id: -1 leads to the image for players without an
    // alliance, while 12 with an emblem that cannot be found leads to the one for alliances
    // without a mascot.
    PlayerInfoVO info(3);
    info.m_AllianceId = -1;
    info.m_AllianceRank = 7;
    PlayerInfoVO member(4);
    member.m_AllianceId = 12;
    member.m_AllianceRank = 1;
    member.m_AllianceIconId = 987654;
    // No image table is loaded here: both name no file, but through different images.
    EXPECT_EQ(info.getIconFilename(),
              managers::UIManager::getImageFilename("no alliance icon", 0).value_or(""));
    EXPECT_EQ(member.getIconFilename(),
              managers::UIManager::getImageFilename("No mascot but alliance", 0).value_or(""));
}

} // namespace
