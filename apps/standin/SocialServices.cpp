/*
 * Links players to game centre and Facebook accounts and turns friends' account identifiers into
 * player rows. Services that take parameters check them first and answer false, 0 or an empty list
 * when they do not fit. The game centre lookups all go through playersOfAccount, and how many
 * players it finds decides whether an account names someone, nobody or an ambiguous group.
 * Services that change a link write it first and then append an entry with recordChange.
 * registerSocialServices declares the tables these steps rely on and binds the service names.
 */
#include "standin/SocialServices.h"
#include "standin/PvpServices.h"

#include "standin/Database.h"
#include "standin/PlayerTable.h"
#include "standin/SecureRandom.h"
#include "standin/ServiceContext.h"
#include "standin/ServiceRegistry.h"

#include "engine/util/Crc.h"
#include "formats/digest/MD5.h"
#include "rt/app/Log.h"
#include "rt/lang/Array.h"
#include "rt/lang/Object.h"
#include "rt/lang/Value.h"

#include <algorithm>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace standin {

namespace {

constexpr const char* kChannel = "SocialServices";
// The association version the client saves (current checksums).
constexpr int32_t kPlatformIdVersion = 1;
// More friends than any platform list holds is not a real client.
constexpr uint32_t kMaxFriendIds = 1000;
constexpr size_t kMaxFacebookIdLength = 64;

// One account's hashes as the client sent them. oldCrc matters only for matching rows of version
// 0; updatePlatformId leaves it 0 because its parameters carry no old checksum.
struct PlatformIdHashes {
    uint32_t crc = 0;
    uint32_t oldCrc = 0;
    std::string md5;
};

// A parameter beyond the end of the list reads as null, so callers need no length test of their
// own and leave the refusal to their type checks.
rt::Value param(const rt::Array& params, uint32_t index) {
    return index < params.length() ? params.at(index) : rt::Value::null();
}

// Upper-case digits are refused, which gives each hash a single spelling. That matters because
// playersOfAccount compares the stored and the sent text with plain equality.
bool isMd5Text(const rt::Value& value) {
    if (!value.isString())
        return false;
    const std::string text = value.toString();
    return text.size() == 32 && std::all_of(text.begin(), text.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
           });
}

// The checksums travel as numbers, or as decimal text above 1000000000.
std::optional<uint32_t> checksumParam(const rt::Value& value) {
    if (!value.isNumber() && !value.isString())
        return std::nullopt;
    const double number = value.toNumber();
    // The order matters: converting a double outside the range of uint32_t is undefined, so the
    // range is tested before the cast. The negated form refuses NaN as well. Casting back and
    // comparing refuses fractions: 3000000000 passes, while 12.5 becomes 12 and no longer matches.
    if (!(number >= 0 && number <= 4294967295.0) ||
        number != static_cast<double>(static_cast<uint32_t>(number)))
        return std::nullopt;
    return static_cast<uint32_t>(number);
}

// The session id is a credential: the change log keeps its digest, which
// still tells the changes of one session apart from another's.
std::string sessionDigestOf(ServiceContext& context) {
    // A player without a record or without a session id is logged with an empty digest, which
    // still satisfies the NOT NULL column.
    const auto player = PlayerTable::findById(context.database, context.playerId);
    return player && !player->phpSessId.empty() ? formats::digest::MD5::hash(player->phpSessId)
                                                : std::string();
}

// Every change of who holds what, with the session that asked for it.
void recordChange(ServiceContext& context, std::string_view service, int64_t playerId,
                  std::string_view detail) {
    // Two player ids are kept: session_player_id is who asked, player_id is whose links are
    // affected. They differ when a device moves, for example 5 and 9 when player 5's device goes
    // to player 9.
    context.database
        .query("INSERT INTO platform_id_changes (time, service, session_player_id, php_sess_id, player_id, "
               "detail) "
               "VALUES (?, ?, ?, ?, ?, ?)",
               context.serverTime, service, context.playerId, sessionDigestOf(context), playerId, detail)
        .run();
}

std::string describeHashes(const PlatformIdHashes& hashes) {
    return "crc " + std::to_string(hashes.crc) + " md5 " + (hashes.md5.empty() ? "-" : hashes.md5);
}

// The players holding the account: an association saved with current
// checksums matches the checksum, an older one the old checksum; a stored
// MD5 must match too.
std::vector<std::pair<int64_t, int32_t>> playersOfAccount(Database& database,
                                                          const PlatformIdHashes& hashes) {
    // The row's version selects which sent checksum its crc is compared with. For checksum 10 and
    // old checksum 20, a version 1 row needs crc 10 and a version 0 row needs crc 20; the old_crc
    // column is not consulted. A row with an empty md5 matches on the checksum alone. Sorting by
    // player_id makes the first entry the lowest id, which getPlayerIdFromPlatformId relies on for
    // a repeatable version.
    Statement row = database.query("SELECT player_id, version FROM platform_ids WHERE ((version != 0 AND crc "
                                   "= ?) OR (version = 0 AND crc = ?)) "
                                   "AND (md5 = '' OR md5 = ?) ORDER BY player_id",
                                   hashes.crc, hashes.oldCrc, hashes.md5);
    std::vector<std::pair<int64_t, int32_t>> players;
    while (row.step())
        players.emplace_back(row.columnInt(0), static_cast<int32_t>(row.columnInt(1)));
    return players;
}

// Reads three consecutive positions starting at first: 0 for getPlayerIdFromPlatformId, 2 for
// reassocGameCenterId. One bad value rejects the whole group, so callers get either complete
// hashes or none.
std::optional<PlatformIdHashes> hashesParams(const rt::Array& params, uint32_t first) {
    const auto crc = checksumParam(param(params, first));
    const auto oldCrc = checksumParam(param(params, first + 1));
    const rt::Value md5 = param(params, first + 2);
    if (!crc || !oldCrc || !isMd5Text(md5))
        return std::nullopt;
    return PlatformIdHashes{*crc, *oldCrc, md5.toString()};
}

// Writes the association twice, in platform_ids and as a copy in the player's own row, and both
// must stay in step. A player's earlier association is replaced, since player_id is the primary
// key. Nothing here or in the table stops two players from holding one account, so a caller saving
// a new account has to look for other holders first.
void storeAssociation(ServiceContext& context, int64_t playerId, uint32_t crc, std::string_view md5) {
    context.database
        .query("INSERT INTO platform_ids (player_id, crc, old_crc, md5, version, changed) VALUES (?, ?, 0, "
               "?, ?, ?) "
               "ON CONFLICT (player_id) DO UPDATE SET crc = excluded.crc, old_crc = 0, md5 = excluded.md5, "
               "version = excluded.version, changed = excluded.changed",
               playerId, static_cast<int64_t>(crc), md5, kPlatformIdVersion, context.serverTime)
        .run();
    // Session start reports the association with the player.
    context.database
        .query("UPDATE players SET platform_id_hash_crc = ?, platform_id_hash_md5 = ? WHERE id = ?",
               static_cast<int64_t>(crc), md5, playerId)
        .run();
}

// The device uuid of this session whose checksum the client sent.
std::optional<std::string> sessionDevice(ServiceContext& context, const rt::Value& uuidCrc) {
    const auto checksum = checksumParam(uuidCrc);
    if (!checksum)
        return std::nullopt;
    // Only uuids that play as the session's player are tried, so the checksum of a device linked
    // to someone else finds nothing. Checksums are not stored with the uuids but computed for the
    // comparison.
    for (const std::string& uuid : PlayerTable::uuidsPlaying(context.database, context.playerId)) {
        if (engine::Crc::crc(uuid) == *checksum)
            return uuid;
    }
    return std::nullopt;
}

// A friend: the id and name, and the player object other players see of them.
rt::Value playerRow(Database& database, const PlayerRecord& player) {
    auto row = rt::Object::create();
    row->set("playerId", rt::Value(static_cast<double>(player.id)));
    row->set("playerName", rt::Value(player.name));
    row->set("player", pvpPlayerObjectOf(database, player.id));
    return rt::Value(row);
}

// ---- game centre ---------------------------------------------------------------------------

// Parameters: checksum, old checksum, MD5.
ServiceResult getPlayerIdFromPlatformId(ServiceContext& context, const rt::Array& params) {
    const auto hashes = hashesParams(params, 0);
    // Malformed hashes answer false, while well-formed hashes of an unknown account answer an
    // empty list, so the client can tell the two apart.
    if (!hashes)
        return rt::Value(false);
    const auto players = playersOfAccount(context.database, *hashes);
    auto rows = rt::Array::create();
    if (!players.empty()) {
        auto row = rt::Object::create();
        // With holders 4 and 9 the id is -1, yet the version below is still that of player 4, the
        // first in the list.
        row->set("playerId", rt::Value(players.size() == 1 ? static_cast<double>(players[0].first) : -1.0));
        row->set("version", rt::Value(players[0].second));
        rows->push(rt::Value(row));
    }
    return rt::Value(rows);
}

// Parameters: version 1, checksum, MD5 (save the association); or
// checksum, MD5 (fill in the MD5 of the association the player has).
ServiceResult updatePlatformId(ServiceContext& context, const rt::Array& params) {
    // The length alone picks the form. A list of three or more that fails the checks is answered 0
    // and does not fall through to the shorter form.
    if (params.length() >= 3) {
        const auto crc = checksumParam(param(params, 1));
        const rt::Value md5 = param(params, 2);
        // A checksum of 0 is refused because newPlayerId reads 0 in the player's row as having no
        // association.
        if (param(params, 0).toNumber() != kPlatformIdVersion || !crc || *crc == 0 || !isMd5Text(md5))
            return rt::Value(0);
        const PlatformIdHashes hashes{*crc, 0, md5.toString()};
        // Finding the session's own player is fine and lets the same association be saved again;
        // any other holder refuses the request before anything is written. A holder whose row has
        // no MD5 blocks it on the checksum alone.
        for (const auto& [holder, version] : playersOfAccount(context.database, hashes)) {
            if (holder != context.playerId) {
                rt::Log::warning(kChannel, "updatePlatformId refused for player " +
                                               std::to_string(context.playerId) +
                                               ": the account belongs to player " + std::to_string(holder));
                return rt::Value(0);
            }
        }
        storeAssociation(context, context.playerId, hashes.crc, hashes.md5);
        recordChange(context, "updatePlatformId", context.playerId, "saved " + describeHashes(hashes));
        return rt::Value(1);
    }
    const auto crc = checksumParam(param(params, 0));
    const rt::Value md5 = param(params, 1);
    if (!crc || !isMd5Text(md5))
        return rt::Value(0);
    // Version 0 rows are left out because their crc is an old checksum and cannot be compared with
    // the current one sent here.
    Statement current = context.database.query(
        "SELECT crc, md5 FROM platform_ids WHERE player_id = ? AND version != 0", context.playerId);
    // step() has to succeed before the columns are read, and the short circuit keeps that order.
    // An MD5 already present is not replaced: the answer is 0 even when the same one is sent.
    if (!current.step() || static_cast<uint32_t>(current.columnInt(0)) != *crc ||
        !current.columnText(1).empty())
        return rt::Value(0);
    storeAssociation(context, context.playerId, *crc, md5.toString());
    recordChange(context, "updatePlatformId", context.playerId, "md5 added " + md5.toString());
    return rt::Value(1);
}

// Parameters: version 1, the device uuid's checksum, checksum, old checksum, MD5.
ServiceResult reassocGameCenterId(ServiceContext& context, const rt::Array& params) {
    const auto device = sessionDevice(context, param(params, 1));
    const auto hashes = hashesParams(params, 2);
    if (param(params, 0).toNumber() != kPlatformIdVersion || !device || !hashes)
        return rt::Value(false);
    const auto players = playersOfAccount(context.database, *hashes);
    // No holder gives no target, and several leave it open which player is meant, so exactly one
    // is required.
    if (players.size() != 1)
        return rt::Value(false);
    const int64_t target = players[0].first;
    // What moves is the device's uuid; the account stays associated with the player that holds it.
    PlayerTable::linkUuid(context.database, *device, target, context.serverTime);
    // The log gets the first four characters of the uuid. substr from position 0 does not throw on
    // a shorter text, it returns what there is.
    recordChange(context, "reassocGameCenterId", target,
                 "device " + std::string(device->substr(0, 4)) + "... moved from player " +
                     std::to_string(context.playerId) + " by " + describeHashes(*hashes));
    rt::Log::info(kChannel, "device of player " + std::to_string(context.playerId) + " moved to player " +
                                std::to_string(target));
    return rt::Value(true);
}

// Parameter: the device uuid's checksum. Only a player associated with an
// account is left for a new one.
ServiceResult newPlayerId(ServiceContext& context, const rt::Array& params) {
    const auto device = sessionDevice(context, param(params, 0));
    const auto current = PlayerTable::findById(context.database, context.playerId);
    // platformIdHashCrc is the copy that storeAssociation keeps in the player's row, where 0
    // stands for no association.
    if (!device || !current || current->platformIdHashCrc == 0)
        return rt::Value(false);
    // The new player's own uuid is the server's: the device keeps its uuid and is linked.
    const PlayerRecord created = PlayerTable::create(context.database, "standin-" + SecureRandom::hexToken(),
                                                     context.serverTime, false, current->chatLanguage);
    // Linking needs the id that create has just given, so it comes second. The reply carries that
    // same id.
    PlayerTable::linkUuid(context.database, *device, created.id, context.serverTime);
    recordChange(context, "newPlayerId", created.id,
                 "device " + std::string(device->substr(0, 4)) + "... moved from player " +
                     std::to_string(context.playerId) + " to a new player");
    return rt::Value(static_cast<double>(created.id));
}

// Parameters: the friends' checksums, old checksums and MD5s, in the same order.
ServiceResult getFriendDataFromPlatformId(ServiceContext& context, const rt::Array& params) {
    const rt::ArrayPtr crcs = param(params, 0).as<rt::Array>();
    const rt::ArrayPtr oldCrcs = param(params, 1).as<rt::Array>();
    const rt::ArrayPtr md5s = param(params, 2).as<rt::Array>();
    auto rows = rt::Array::create();
    // Testing the first list is enough to bound the work, because the loop below runs no further
    // than the shortest of the three.
    if (!crcs || !oldCrcs || !md5s || crcs->length() > kMaxFriendIds)
        return rt::Value(rows);
    // Starting with the session's player keeps the caller out of their own friend list. Later
    // inserts fail for a player already listed, so two entries leading to one player give one row.
    std::set<int64_t> seen{context.playerId};
    // Lists of 5, 5 and 3 entries are read up to index 2; the unmatched rest is ignored.
    const uint32_t count = std::min({crcs->length(), oldCrcs->length(), md5s->length()});
    for (uint32_t index = 0; index < count; ++index) {
        const auto crc = checksumParam(crcs->at(index));
        const auto oldCrc = checksumParam(oldCrcs->at(index));
        // A bad entry is skipped without failing the request. Rows therefore do not line up with
        // the positions sent, and the client has to go by the playerId in each row.
        if (!crc || !oldCrc || !isMd5Text(md5s->at(index)))
            continue;
        const auto players = playersOfAccount(context.database, {*crc, *oldCrc, md5s->at(index).toString()});
        // An account several players hold names nobody.
        if (players.size() != 1 || !seen.insert(players[0].first).second)
            continue;
        // An association whose player has no record adds no row.
        if (const auto player = PlayerTable::findById(context.database, players[0].first))
            rows->push(playerRow(context.database, *player));
    }
    return rt::Value(rows);
}

// ---- Facebook ------------------------------------------------------------------------------

std::optional<std::string> facebookIdOf(Database& database, int64_t playerId) {
    Statement row = database.query("SELECT facebook_id FROM facebook_ids WHERE player_id = ?", playerId);
    return row.step() ? std::optional<std::string>(row.columnText(0)) : std::nullopt;
}

bool isFacebookIdText(const rt::Value& value) {
    if (!value.isString())
        return false;
    const std::string text = value.toString();
    return !text.empty() && text.size() <= kMaxFacebookIdLength &&
           std::all_of(text.begin(), text.end(), [](char c) {
               // The ranges are spelled out so that the test does not depend on the locale and
               // admits ASCII characters only.
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
           });
}

ServiceResult getFacebookIdFromPlayerId(ServiceContext& context, const rt::Array&) {
    // Empty text can stand for "none" because isFacebookIdText refuses an empty id before it could
    // be stored.
    return rt::Value(facebookIdOf(context.database, context.playerId).value_or(std::string()));
}

// Parameter: the Facebook id.
ServiceResult addFacebookIdToPlayerId(ServiceContext& context, const rt::Array& params) {
    const rt::Value facebookId = param(params, 0);
    if (!isFacebookIdText(facebookId))
        return rt::Value(0);
    // This lookup must come before the insert. The ON CONFLICT clause below covers player_id only,
    // so an id held by another player would break the UNIQUE rule on facebook_id instead of being
    // refused with 0.
    Statement holder = context.database.query("SELECT player_id FROM facebook_ids WHERE facebook_id = ?",
                                              facebookId.toString());
    if (holder.step()) {
        // Sending the id the player already has counts as success, but writes nothing and leaves
        // no entry in the change log.
        if (holder.columnInt(0) == context.playerId)
            return rt::Value(1);
        rt::Log::warning(kChannel, "addFacebookIdToPlayerId refused for player " +
                                       std::to_string(context.playerId) + ": the id belongs to player " +
                                       std::to_string(holder.columnInt(0)));
        return rt::Value(0);
    }
    // A player who already has a different id gets it replaced. The log entry that follows names
    // only the new one.
    context.database
        .query("INSERT INTO facebook_ids (player_id, facebook_id, changed) VALUES (?, ?, ?) ON CONFLICT "
               "(player_id) DO UPDATE SET facebook_id = excluded.facebook_id, changed = excluded.changed",
               context.playerId, facebookId.toString(), context.serverTime)
        .run();
    recordChange(context, "addFacebookIdToPlayerId", context.playerId, "facebook " + facebookId.toString());
    return rt::Value(1);
}

ServiceResult removeFacebookIdFromPlayerId(ServiceContext& context, const rt::Array&) {
    // Read before the delete, because the log entry needs the id that is about to disappear. It
    // also tells a real removal, answered 1, from having nothing to remove, answered 0.
    const auto previous = facebookIdOf(context.database, context.playerId);
    if (!previous)
        return rt::Value(0);
    context.database.query("DELETE FROM facebook_ids WHERE player_id = ?", context.playerId).run();
    recordChange(context, "removeFacebookIdFromPlayerId", context.playerId,
                 "facebook " + *previous + " removed");
    return rt::Value(1);
}

// Parameter: the friends' Facebook ids.
ServiceResult getFacebookFriendsFromPlayerId(ServiceContext& context, const rt::Array& params) {
    const rt::ArrayPtr ids = param(params, 0).as<rt::Array>();
    auto rows = rt::Array::create();
    // A list over the limit is answered with no rows at all; it is not cut down to the first
    // kMaxFriendIds entries.
    if (!ids || ids->length() > kMaxFriendIds)
        return rt::Value(rows);
    std::set<int64_t> seen{context.playerId};
    for (uint32_t index = 0; index < ids->length(); ++index) {
        if (!isFacebookIdText(ids->at(index)))
            continue;
        Statement holder = context.database.query("SELECT player_id FROM facebook_ids WHERE facebook_id = ?",
                                                  ids->at(index).toString());
        // One step() is enough, as facebook_id is UNIQUE and has at most one holder; the game
        // centre lookup has to count its holders instead. The column is read only after a row was
        // found.
        if (!holder.step() || !seen.insert(holder.columnInt(0)).second)
            continue;
        if (const auto player = PlayerTable::findById(context.database, holder.columnInt(0)))
            rows->push(playerRow(context.database, *player));
    }
    return rt::Value(rows);
}

} // namespace

// CREATE TABLE IF NOT EXISTS leaves an existing table as it is, so editing a column here does not
// change a database that already has the table.
void registerSocialServices(ServiceRegistry& services) {
    // One association per player; version 1 when crc is the current
    // checksum, 0 for one saved with the old checksum.
    services.addSchema(R"sql(
        CREATE TABLE IF NOT EXISTS platform_ids (
            player_id INTEGER PRIMARY KEY,
            crc INTEGER NOT NULL,
            old_crc INTEGER NOT NULL DEFAULT 0,
            md5 TEXT NOT NULL DEFAULT '',
            version INTEGER NOT NULL DEFAULT 1,
            changed INTEGER NOT NULL
        ))sql");
    // The primary key allows one id per player and is the conflict target of the upsert in
    // addFacebookIdToPlayerId; UNIQUE allows one player per id.
    services.addSchema(R"sql(
        CREATE TABLE IF NOT EXISTS facebook_ids (
            player_id INTEGER PRIMARY KEY,
            facebook_id TEXT NOT NULL UNIQUE,
            changed INTEGER NOT NULL
        ))sql");
    // The code here only inserts into this table, and player_id is not unique, so a player gathers
    // one row per change.
    services.addSchema(R"sql(
        CREATE TABLE IF NOT EXISTS platform_id_changes (
            id INTEGER PRIMARY KEY AUTOINCREMENT,
            time INTEGER NOT NULL,
            service TEXT NOT NULL,
            session_player_id INTEGER NOT NULL,
            php_sess_id TEXT NOT NULL,
            player_id INTEGER NOT NULL,
            detail TEXT NOT NULL
        ))sql");
    // recordChange calls repeat these names as literal text for the service column, so renaming a
    // service that changes links means editing both places.
    services.add("getPlayerIdFromPlatformId", getPlayerIdFromPlatformId);
    services.add("updatePlatformId", updatePlatformId);
    services.add("reassocGameCenterId", reassocGameCenterId);
    services.add("newPlayerId", newPlayerId);
    services.add("getFriendDataFromPlatformId", getFriendDataFromPlatformId);
    services.add("getFacebookIdFromPlayerId", getFacebookIdFromPlayerId);
    services.add("addFacebookIdToPlayerId", addFacebookIdToPlayerId);
    services.add("removeFacebookIdFromPlayerId", removeFacebookIdFromPlayerId);
    services.add("getFacebookFriendsFromPlayerId", getFacebookFriendsFromPlayerId);
}

} // namespace standin
