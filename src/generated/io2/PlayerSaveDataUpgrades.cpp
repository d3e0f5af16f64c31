/*
 * Registers two upgrade steps for saved player data, 1 to 2 and 2 to 3. Each drops fields the
 * record no longer keeps and then writes the new version; the old values are not copied anywhere
 * here.
 */
#include "generated/io2/PlayerSaveData.h"

#include "engine/records/DDLRegistry.h"
#include "rt/app/Log.h"
#include "rt/lang/Object.h"

namespace io2 {

namespace {

constexpr std::string_view kPlayerSaveDataUpgradesLog = "PlayerSaveData";

void removeKey(rt::Object& data, std::string_view key, std::string_view logLine) {
    // Logs only when the key was there, so a record lacking it passes quietly.
    if (data.deleteProperty(key))
        rt::Log::info(kPlayerSaveDataUpgradesLog, logLine);
}

} // namespace

void PlayerSaveData::registerVersionUpgrades() {
    // Breeding and hatching counts moved to the statistics record.
    engine::DDLRegistry::addVersionUpgrade(classNameHash(), "1", [](rt::Object& data) {
        removeKey(data, "breedingCount", "Upgraded breedingCount progress 1->2");
        removeKey(data, "hatchingCount", "Upgraded hatching progress 1->2");
        // This is the version the next step is registered under, so the two numbers must stay in
        // line.
        data.set(kFieldLabelVersion, rt::Value("2"));
    });
    // Given gifts moved to their own record ("giftSaveData").
    engine::DDLRegistry::addVersionUpgrade(classNameHash(), "2", [](rt::Object& data) {
        removeKey(data, kFieldLabelGivenGiftPlayerId, "Upgraded gifting ids 2->3");
        removeKey(data, kFieldLabelGivenGiftTimeStamp, "Upgraded gifting times 2->3");
        data.set(kFieldLabelVersion, rt::Value("3"));
    });
}

} // namespace io2
