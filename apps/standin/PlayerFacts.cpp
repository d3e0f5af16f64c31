/*
 * Builds a player's facts from two sources: the account row, which must exist, and the main record
 * the client saved, which may be absent. The record is stored as Base64 text of a serialized
 * object; it is decoded on each call, and its numbers are brought into range before use.
 */
#include "standin/PlayerFacts.h"

#include "standin/Database.h"
#include "standin/PlayerTable.h"
#include "standin/Statement.h"

#include "engine/util/FastBase64.h"
#include "generated/io2/PlayerSaveData.h"
#include "rt/amf/ByteArray.h"
#include "rt/app/Log.h"
#include "rt/lang/Error.h"
#include "rt/lang/Num.h"
#include "rt/lang/Object.h"
#include "rt/lang/Value.h"

#include <cmath>

namespace standin {

namespace {

constexpr const char* kPlayerFactsLog = "PlayerFacts";

// Reads a field as a whole number from 0 to `high`. The client wrote the record, so another type,
// NaN, infinity or a negative number gives 0; 12.7 gives 12.
int64_t playerFactsWhole(const rt::ObjectPtr& record, std::string_view key, int64_t high) {
    const rt::Value value = record->get(std::string(key));
    if (!value.isNumber() && !value.isString())
        return 0;
    const double number = value.toNumber();
    if (!std::isfinite(number) || number < 0)
        return 0;
    // The limit is applied before the cast, because converting a double too large for int64_t is
    // undefined behaviour. With high at INT32_MAX, 3e9 becomes 2147483647.
    return std::min<int64_t>(static_cast<int64_t>(std::trunc(std::min(number, static_cast<double>(high)))),
                             high);
}

} // namespace

std::optional<PlayerFacts> PlayerFacts::find(Database& database, int64_t playerId) {
    const auto player = PlayerTable::findById(database, playerId);
    if (!player)
        return std::nullopt;
    PlayerFacts facts;
    facts.id = player->id;
    facts.name = player->name;
    // The main record is the root of the player's tree: its path is the id.
    if (const rt::ObjectPtr record = savedRecord(database, playerId, std::to_string(playerId))) {
        facts.level =
            static_cast<int32_t>(playerFactsWhole(record, io2::PlayerSaveData::kFieldLabelLevel, INT32_MAX));
        facts.shieldEndTime =
            playerFactsWhole(record, io2::PlayerSaveData::kFieldLabelShieldEndTime, INT32_MAX);
    }
    return facts;
}

rt::ObjectPtr PlayerFacts::savedRecord(Database& database, int64_t playerId, const std::string& path) {
    Statement row =
        database.query("SELECT data FROM save_records WHERE player_id = ? AND path = ?", playerId, path);
    if (!row.step())
        return nullptr;
    try {
        // An rt::Error from decoding or reading ends in the warning below and a null result, so
        // one bad record does not fail the caller's request.
        rt::ByteArrayPtr bytes = engine::FastBase64::decode(row.columnText(0));
        bytes->setPosition(0);
        return bytes->readObject().asObject();
    } catch (const rt::Error& error) {
        rt::Log::warning(kPlayerFactsLog, "the record " + path + " of player " + std::to_string(playerId) +
                                              " does not decode: " + error.what());
    }
    return nullptr;
}

} // namespace standin
