/*
 * Keeps one push token per player in `push_tokens`. Registration adds the table and the service
 * together, and a call with a usable token writes the row of the player named by the context, not
 * by the parameters.
 */
#include "standin/PlatformServices.h"

#include "standin/Database.h"
#include "standin/ServiceContext.h"
#include "standin/ServiceRegistry.h"

#include "rt/app/Log.h"
#include "rt/lang/Array.h"
#include "rt/lang/Value.h"

#include <string>

namespace standin {

namespace {

constexpr const char* kPlatformServicesLog = "PlatformServices";

// Parameters: the token text, 0, and the build profile (0 internal, 1
// playtest, 2 store). The token is not logged.
ServiceResult remoteNotificationToken(ServiceContext& context, const rt::Array& params) {
    // A short parameter list is handled here: a missing token reads as null and is refused below,
    // a missing profile becomes 0.
    const rt::Value token = params.length() > 0 ? params.at(0) : rt::Value::null();
    if (!token.isString() || token.toString().empty()) {
        rt::Log::warning(kPlatformServicesLog, "remoteNotificationToken without a token from player " +
                                                   std::to_string(context.playerId));
        return rt::Value(false);
    }
    const int32_t profile = params.length() > 2 ? params.at(2).toInt32() : 0;
    // The player id is the primary key, so a new token overwrites the old row: token A with
    // profile 1, then B with profile 2, leaves B, 2 and the later time. A refused call never gets
    // here and leaves the stored token as it was.
    context.database
        .query("INSERT INTO push_tokens (player_id, token, profile, received) VALUES (?, ?, ?, ?) "
               "ON CONFLICT (player_id) DO UPDATE SET token = excluded.token, profile = excluded.profile, "
               "received = excluded.received",
               context.playerId, token.toString(), profile, context.serverTime)
        .run();
    return rt::Value(true);
}

} // namespace

void registerPlatformServices(ServiceRegistry& services) {
    services.addSchema(R"sql(
        CREATE TABLE IF NOT EXISTS push_tokens (
            player_id INTEGER PRIMARY KEY,
            token TEXT NOT NULL,
            profile INTEGER NOT NULL,
            received INTEGER NOT NULL
        ))sql");
    services.add("remoteNotificationToken", remoteNotificationToken);
}

} // namespace standin
