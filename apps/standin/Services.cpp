/*
 * Fills the registry by calling each feature's register function, and builds the database those
 * features need. The two functions meet only in the ServiceRegistry: registration collects schemas
 * and upgrades, and openStorage runs them on the file. Registration has to come first, since a
 * schema added after openStorage has run is not applied to that database.
 */
#include "standin/Services.h"

#include "standin/ChatServices.h"
#include "standin/AllianceMessageServices.h"
#include "standin/ReferralServices.h"
#include "standin/ShareServices.h"

#include "standin/ABTestServices.h"
#include "standin/AdminServices.h"
#include "standin/AdminToolServices.h"
#include "standin/AllianceServices.h"
#include "standin/AnsweredRequests.h"
#include "standin/BattleRecordServices.h"
#include "standin/ChallengeServices.h"
#include "standin/CoreServices.h"
#include "standin/Database.h"
#include "standin/DatabaseError.h"
#include "standin/GiftServices.h"
#include "standin/PlatformServices.h"
#include "standin/PlayerTable.h"
#include "standin/ProfileServices.h"
#include "standin/PvpServices.h"
#include "standin/SaveServices.h"
#include "standin/ServiceRegistry.h"
#include "standin/SocialServices.h"
#include "standin/SpecialEventServices.h"
#include "standin/StatServices.h"
#include "standin/StoreServices.h"
#include "standin/TournamentServices.h"

namespace standin {

// Call this once per registry, because ServiceRegistry::add throws on a repeated name. The order
// of the calls is also the order in which the features' schemas and upgrades run.
void registerAllServices(ServiceRegistry& services) {
    AnsweredRequests::registerSchema(services);
    registerCoreServices(services);
    registerSaveServices(services);
    registerStatServices(services);
    registerABTestServices(services);
    registerPlatformServices(services);
    registerSocialServices(services);
    registerAdminServices(services);
    registerProfileServices(services);
    registerBattleRecordServices(services);
    registerPvpServices(services);
    registerGiftServices(services);
    registerSpecialEventServices(services);
    registerAllianceServices(services);
    registerAllianceMessageServices(services);
    registerChatServices(services);
    registerAdminToolServices(services);
    registerReferralServices(services);
    registerShareServices(services);
    registerTournamentServices(services);
    registerStoreServices(services);
    registerChallengeServices(services);
}

std::unique_ptr<Database> openStorage(const std::filesystem::path& path, const ServiceRegistry& services,
                                      std::string* error) {
    auto database = Database::open(path, error);
    if (!database)
        return nullptr;
    // Upgrades come last because they may change a table that a schema has only just made sure
    // exists.
    try {
        PlayerTable::createSchema(*database);
        for (const std::string& sql : services.schemas())
            database->execute(sql);
        for (const ServiceRegistry::Upgrade& upgrade : services.upgrades())
            upgrade(*database);
    } catch (const DatabaseError& failure) {
        // Only a DatabaseError turns into a null result; other exceptions pass on to the caller.
        // The caller may pass a null `error` if it does not want the reason.
        if (error)
            *error = failure.what();
        return nullptr;
    }
    return database;
}

} // namespace standin
