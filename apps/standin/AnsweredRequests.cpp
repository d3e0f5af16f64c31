/*
 * Wraps a service handler so that a player's request carrying an id is carried out once and a
 * repeat gets the stored answer. The wrapper made by once checks the id, looks for a stored row,
 * and only without a usable one runs the handler and stores its encoded result. registerSchema has
 * to have created the table before a wrapped handler runs. Error results are not stored, so the
 * same id runs again after one.
 */
#include "standin/AnsweredRequests.h"

#include "standin/Database.h"
#include "standin/ServiceContext.h"
#include "standin/Statement.h"

#include "engine/util/FastBase64.h"
#include "rt/amf/ByteArray.h"
#include "rt/app/Log.h"
#include "rt/lang/Array.h"
#include "rt/lang/Error.h"
#include "rt/lang/Value.h"

#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace standin {

namespace {

constexpr const char* kAnsweredRequestsLog = "AnsweredRequests";

bool answeredIsRequestId(std::string_view text) {
    // The length limit is inclusive: 64 characters pass, 65 do not.
    if (text.empty() || text.size() > AnsweredRequests::kMaxRequestIdLength)
        return false;
    for (const char c : text) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-' ||
              c == '_'))
            return false;
    }
    return true;
}

// Packs value() and then moreValues() into one array, so a result with a single value is stored as
// an array of length 1. answeredDecode relies on this order and treats an empty array as
// undecodable.
std::string answeredEncode(const ServiceResult& result) {
    auto results = rt::Array::create();
    results->push(result.value());
    for (const rt::Value& more : result.moreValues())
        results->push(more);
    rt::ByteArray bytes;
    bytes.writeObject(rt::Value(results));
    return engine::FastBase64::encode(bytes);
}

// The stored answer; none when the row does not decode (it then runs again).
std::optional<ServiceResult> answeredDecode(const std::string& text) {
    try {
        rt::ByteArrayPtr bytes = engine::FastBase64::decode(text);
        if (!bytes)
            return std::nullopt;
        // Reading has to start at the first byte, wherever decoding left the position.
        bytes->setPosition(0);
        const rt::ArrayPtr results = bytes->readObject().as<rt::Array>();
        if (!results || results->length() == 0)
            return std::nullopt;
        std::vector<rt::Value> more;
        for (uint32_t index = 1; index < results->length(); ++index)
            more.push_back(results->at(index));
        return ServiceResult(results->at(0), std::move(more));
    } catch (const rt::Error&) {
        return std::nullopt;
    }
}

} // namespace

void AnsweredRequests::registerSchema(ServiceRegistry& services) {
    // The key spans player, service and id, so the same id sent by another player or to another
    // service is a separate request.
    services.addSchema(R"sql(
        CREATE TABLE IF NOT EXISTS answered_requests (
            player_id INTEGER NOT NULL,
            service TEXT NOT NULL,
            request_id TEXT NOT NULL,
            answer TEXT NOT NULL,
            answered_at INTEGER NOT NULL,
            PRIMARY KEY (player_id, service, request_id)
        ))sql");
}

ServiceRegistry::Handler AnsweredRequests::once(std::string service, size_t index,
                                                ServiceRegistry::Handler handler) {
    return [service = std::move(service), index,
            handler = std::move(handler)](ServiceContext& context, const rt::Array& params) -> ServiceResult {
        // With index 6, a list of 6 parameters has no id and the handler runs unrecorded.
        const rt::Value id = index < params.length() ? params.at(static_cast<uint32_t>(index)) : rt::Value();
        if (id.isNullish())
            return handler(context, params);
        if (!id.isString() || !answeredIsRequestId(id.asString())) {
            rt::Log::warning(kAnsweredRequestsLog,
                             service + " of player " + std::to_string(context.playerId) +
                                 ": the request id is not usable; carried out without it");
            return handler(context, params);
        }
        const std::string& requestId = id.asString();
        Database& database = context.database;
        {
            // The enclosing block destroys this statement before the handler and the writes below
            // run.
            Statement stored = database.query(
                "SELECT answer FROM answered_requests WHERE player_id = ? AND service = ? AND request_id = ?",
                context.playerId, service, requestId);
            if (stored.step()) {
                if (auto answer = answeredDecode(stored.columnText(0))) {
                    rt::Log::info(kAnsweredRequestsLog, service + " request " + requestId + " of player " +
                                                            std::to_string(context.playerId) +
                                                            " answered again as the first time");
                    return *answer;
                }
                rt::Log::warning(kAnsweredRequestsLog,
                                 service + " request " + requestId + ": the stored answer does not decode");
            }
        }
        // A handler switching players answers for the player who asked.
        const int64_t asker = context.playerId;
        ServiceResult result = handler(context, params);
        if (result.isError())
            return result;
        // Clears this player's old rows for every service. At server time 200000, rows answered
        // before 113600 go and one answered at exactly 113600 stays. The lookup above does not
        // test age, so an older row still answers until this runs.
        database
            .query("DELETE FROM answered_requests WHERE player_id = ? AND answered_at < ?", asker,
                   context.serverTime - kKeptSeconds)
            .run();
        // REPLACE matters when a row for this id exists but did not decode: a plain INSERT would
        // fail on the primary key.
        database
            .query("INSERT OR REPLACE INTO answered_requests (player_id, service, request_id, answer, "
                   "answered_at) VALUES (?, ?, ?, ?, ?)",
                   asker, service, requestId, answeredEncode(result), context.serverTime)
            .run();
        return result;
    };
}

} // namespace standin
