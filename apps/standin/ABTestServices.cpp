/*
 * Keeps each player's A/B test assignment in two columns of the player's row. Joining and clearing
 * both go through one UPDATE for the calling player, so a new assignment replaces the previous
 * one.
 */
#include "standin/ABTestServices.h"

#include "standin/Database.h"
#include "standin/ServiceContext.h"
#include "standin/ServiceRegistry.h"

#include "rt/app/Log.h"
#include "rt/lang/Array.h"
#include "rt/lang/Value.h"

#include <string>

namespace standin {

namespace {

constexpr const char* kABTestServicesLog = "ABTestServices";

// The values bind to the placeholders in order: test, group, player.
void storeAssignment(ServiceContext& context, int32_t abTestId, int32_t abTestGroupId) {
    context.database
        .query("UPDATE players SET ab_test_id = ?, ab_test_group_id = ? WHERE id = ?", abTestId,
               abTestGroupId, context.playerId)
        .run();
}

// Parameter: {abTestID, abTestGroupID}.
ServiceResult joinABTest(ServiceContext& context, const rt::Array& params) {
    // Absent parameters become null, which fails the object check below, so nothing is stored
    // unless both ids are numbers.
    const rt::Value assignment = params.length() > 0 ? params.at(0) : rt::Value::null();
    if (!assignment.isObject() || !assignment.get("abTestID").isNumber() ||
        !assignment.get("abTestGroupID").isNumber()) {
        rt::Log::warning(kABTestServicesLog, "joinABTest without a test and group from player " +
                                       std::to_string(context.playerId));
        return rt::Value(false);
    }
    storeAssignment(context, assignment.get("abTestID").toInt32(), assignment.get("abTestGroupID").toInt32());
    return rt::Value(true);
}

// Clearing writes 0 to both columns, so 0 stands for no assignment.
ServiceResult clearABTest(ServiceContext& context, const rt::Array&) {
    storeAssignment(context, 0, 0);
    return rt::Value(true);
}

} // namespace

// These names are the keys under which the registry holds the handlers.
void registerABTestServices(ServiceRegistry& services) {
    services.add("joinABTest", joinABTest);
    services.add("clearABTest", clearABTest);
}

} // namespace standin
