/*
 * Checks the services that tie platform accounts, devices and Facebook ids to players. Calls go
 * through answer on behalf of a session, while rows and the directly opened databases read or seed
 * the platform_ids and platform_id_changes tables in the server's own file. A new session start
 * gives a further view, since its reply names the player a device now belongs to and the checksum
 * of the associated account. The steps within a test build on each other, so their order cannot be
 * changed freely.
 */
#include "StandinClient.h"
#include "StandinFixture.h"

#include "engine/util/Crc.h"
#include "formats/digest/MD5.h"
#include "rt/lang/Array.h"
#include "rt/lang/Object.h"
#include "standin/Database.h"
#include "standin/Statement.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace standin::test {
namespace {

class SocialServices : public StandinFixture {
protected:
    // "playerId version" of the account's row, or "none".
    std::string owner(const Session& session, const std::string& accountId) {
        // The account is sent in three forms, the current checksum, the old checksum and the MD5
        // digest, because a stored row may hold only some of them. The tests below seed rows that
        // have just one checksum.
        const rt::Value rows =
            answer(session, "getPlayerIdFromPlatformId",
                   {rt::Value(engine::Crc::crc(accountId)), rt::Value(engine::Crc::oldCrc(accountId)),
                    rt::Value(formats::digest::MD5::hash(accountId))});
        const rt::ArrayPtr list = rows.as<rt::Array>();
        // An answer that is not a list and an empty list both count as "none".
        if (!list || list->length() == 0)
            return "none";
        // Player 7 with a row of version 1 gives "7 1".
        return list->at(0).get("playerId").toString() + " " + list->at(0).get("version").toString();
    }
    // This is the form with three parameters, which creates an association. The digest test calls
    // the same service with two, and that form only completes an existing row.
    rt::Value save(const Session& session, const std::string& accountId) {
        return answer(session, "updatePlatformId",
                      {rt::Value(1), rt::Value(engine::Crc::crc(accountId)),
                       rt::Value(formats::digest::MD5::hash(accountId))});
    }
    // Only the first column is returned, as text, so a query that needs several columns joins them
    // with ||. Each call opens its own handle and sees what the server has written so far.
    std::vector<std::string> rows(const std::string& sql) {
        std::string error;
        const auto database = Database::open(databasePath(), &error);
        EXPECT_TRUE(database) << error;
        std::vector<std::string> result;
        // EXPECT_TRUE records the failure but does not stop, so the null handle has to be caught
        // before the query.
        if (!database)
            return result;
        Statement row = database->query(sql);
        while (row.step())
            result.push_back(row.columnText(0));
        return result;
    }
};

TEST_F(SocialServices, AnAccountIsSavedOnceAndMovesADeviceToItsPlayer) {
    const Session first = client().start("device-one");
    const Session second = client().start("device-two");
    EXPECT_EQ(owner(first, "G:ann"), "none");
    EXPECT_EQ(save(first, "G:ann"), rt::Value(1));
    // The second session asks here, so the lookup is shown to reach accounts of other players.
    EXPECT_EQ(owner(second, "G:ann"), std::to_string(first.playerId) + " 1");
    // Another player cannot take the same account.
    EXPECT_EQ(save(second, "G:ann"), rt::Value(0));
    // The session start reports the association.
    EXPECT_EQ(client().startSession({"device-one"})["platformIdHashCrc"].get<uint32_t>(),
              engine::Crc::crc("G:ann"));

    // Only a device of the session's own player can be moved.
    const auto reassoc = [&](const std::string& deviceUuid) {
        // The call always comes from the second session, and only the device changes. device-one
        // belongs to the first player and is refused; device-two is the caller's own and moves to
        // the player who holds the account.
        return answer(second, "reassocGameCenterId",
                      {rt::Value(1), rt::Value(engine::Crc::crc(deviceUuid)),
                       rt::Value(engine::Crc::crc("G:ann")), rt::Value(engine::Crc::oldCrc("G:ann")),
                       rt::Value(formats::digest::MD5::hash("G:ann"))});
    };
    EXPECT_EQ(reassoc("device-one"), rt::Value(false));
    EXPECT_EQ(reassoc("device-two"), rt::Value(true));
    const nlohmann::json started = client().startSession({"device-two"});
    // The device keeps its uuid but now starts the first player, so both devices lead to the same
    // one.
    EXPECT_EQ(started["playerId"].get<int64_t>(), first.playerId);
    EXPECT_EQ(started["uuid"], "device-two");
    EXPECT_EQ(client().startSession({"device-one"})["playerId"].get<int64_t>(), first.playerId);
    // The parentheses are needed because || binds tighter than != in SQLite; without them the
    // whole joined text would be compared with ''. With players 1 and 2 the rows read
    // "updatePlatformId 1 1 1" and "reassocGameCenterId 2 1 1". The refused save and the refused
    // move leave no row.
    EXPECT_EQ(rows("SELECT service || ' ' || session_player_id || ' ' || player_id || ' ' || "
                   "(php_sess_id != '') FROM platform_id_changes ORDER BY id"),
              (std::vector<std::string>{"updatePlatformId " + std::to_string(first.playerId) + " " +
                                            std::to_string(first.playerId) + " 1",
                                        "reassocGameCenterId " + std::to_string(second.playerId) + " " +
                                            std::to_string(first.playerId) + " 1"}));
    // The session id is a credential: the log keeps only its digest.
    EXPECT_EQ(rows("SELECT php_sess_id FROM platform_id_changes ORDER BY id"),
              (std::vector<std::string>{formats::digest::MD5::hash(first.phpSessId),
                                        formats::digest::MD5::hash(second.phpSessId)}));
}

TEST_F(SocialServices, AnAccountSeveralPlayersHoldAnswersMinusOne) {
    const Session first = client().start("device-a");
    const Session second = client().start("device-b");
    {
        // The inner block ends this handle's life before the service is asked.
        std::string error;
        auto database = Database::open(databasePath(), &error);
        ASSERT_TRUE(database) << error;
        for (const int64_t player : {first.playerId, second.playerId}) {
            // Older associations were saved with the old checksum and no digest.
            database
                ->query("INSERT INTO platform_ids (player_id, crc, version, changed) VALUES (?, ?, 0, 1)",
                        player, static_cast<int64_t>(engine::Crc::oldCrc("G:shared")))
                .run();
        }
    }
    // With two candidates the service picks neither: -1 stands in place of the player, and 0 is
    // the version both rows were saved with.
    EXPECT_EQ(owner(first, "G:shared"), "-1 0");
}

TEST_F(SocialServices, ADigestIsFilledInOnlyForTheStoredChecksum) {
    const Session session = client().start("device-d");
    const rt::Value crc(engine::Crc::crc("G:dee"));
    const rt::Value md5(formats::digest::MD5::hash("G:dee"));
    // No row has this checksum yet, so the call answers 0 and must not create one.
    EXPECT_EQ(answer(session, "updatePlatformId", {crc, md5}), rt::Value(0));
    {
        std::string error;
        auto database = Database::open(databasePath(), &error);
        ASSERT_TRUE(database) << error;
        // The row gets a checksum but no digest, which is the gap the next call fills.
        database
            ->query("INSERT INTO platform_ids (player_id, crc, version, changed) VALUES (?, ?, 1, 1)",
                    session.playerId, static_cast<int64_t>(engine::Crc::crc("G:dee")))
            .run();
    }
    EXPECT_EQ(answer(session, "updatePlatformId", {crc, md5}), rt::Value(1));
    // Comparing with a list of one also proves that neither call added a second row.
    EXPECT_EQ(rows("SELECT md5 FROM platform_ids"), std::vector<std::string>{md5.toString()});
}

TEST_F(SocialServices, ANewPlayerTakesOverTheDeviceOfAnAssociatedPlayer) {
    const Session session = client().start("device-n");
    const rt::Value deviceCrc(engine::Crc::crc("device-n"));
    // Without an association the player keeps the device.
    EXPECT_EQ(answer(session, "newPlayerId", {deviceCrc}), rt::Value(false));
    // The association is the only thing that changes between the two newPlayerId calls, so it
    // alone explains why the second one succeeds.
    EXPECT_EQ(save(session, "G:nina"), rt::Value(1));
    const rt::Value created = answer(session, "newPlayerId", {deviceCrc});
    // A refusal answers false and a success answers the new player's id, so the type has to be
    // checked before the number is read.
    ASSERT_TRUE(created.isNumber());
    const nlohmann::json started = client().startSession({"device-n"});
    EXPECT_EQ(started["playerId"].get<double>(), created.toNumber());
    // The new player starts without an association, which the session start reports as checksum 0.
    EXPECT_EQ(started["platformIdHashCrc"].get<uint32_t>(), 0u);
}

TEST_F(SocialServices, FacebookIdsLinkOnePlayerEachAndNameFriends) {
    const Session ann = client().start("fb-ann");
    const Session bo = client().start("fb-bo");
    EXPECT_EQ(answer(ann, "getFacebookIdFromPlayerId", {}), rt::Value(""));
    EXPECT_EQ(answer(ann, "addFacebookIdToPlayerId", {rt::Value("100")}), rt::Value(1));
    // An id belongs to one player at a time: 100 is already Ann's, so Bo gets 0. The next call
    // gets 0 as well, for a text that is no id.
    EXPECT_EQ(answer(bo, "addFacebookIdToPlayerId", {rt::Value("100")}), rt::Value(0));
    EXPECT_EQ(answer(bo, "addFacebookIdToPlayerId", {rt::Value("x'; DROP")}), rt::Value(0));
    EXPECT_EQ(answer(bo, "addFacebookIdToPlayerId", {rt::Value("200")}), rt::Value(1));
    EXPECT_EQ(answer(ann, "getFacebookIdFromPlayerId", {}), rt::Value("100"));

    // Of the three ids only 200 may come back: 100 is the caller's own, and 999 is linked to
    // nobody.
    const rt::Value friends =
        answer(ann, "getFacebookFriendsFromPlayerId",
               {rt::Value(rt::Array::of({rt::Value("200"), rt::Value("100"), rt::Value("999")}))});
    ASSERT_TRUE(friends.as<rt::Array>());
    ASSERT_EQ(friends.as<rt::Array>()->length(), 1u);
    EXPECT_EQ(friends.as<rt::Array>()->at(0).get("playerId").toNumber(), static_cast<double>(bo.playerId));
    // With the player object other players see of the friend.
    EXPECT_EQ(friends.as<rt::Array>()->at(0).get("player").get("player_id").toNumber(),
              static_cast<double>(bo.playerId));
    EXPECT_FALSE(friends.as<rt::Array>()->at(0).get("player").get("medals").isUndefined());

    EXPECT_EQ(answer(ann, "removeFacebookIdFromPlayerId", {}), rt::Value(1));
    // Nothing is linked any more, so a repeated removal answers 0 and leaves no log row.
    EXPECT_EQ(answer(ann, "removeFacebookIdFromPlayerId", {}), rt::Value(0));
    EXPECT_EQ(answer(ann, "getFacebookIdFromPlayerId", {}), rt::Value(""));
    // Six calls tried to change a link and three succeeded; only those three are logged, in the
    // order they were made.
    EXPECT_EQ(rows("SELECT service FROM platform_id_changes ORDER BY id"),
              (std::vector<std::string>{"addFacebookIdToPlayerId", "addFacebookIdToPlayerId",
                                        "removeFacebookIdFromPlayerId"}));
}

} // namespace
} // namespace standin::test
