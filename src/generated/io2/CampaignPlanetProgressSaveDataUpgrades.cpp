/*
 * Registers the upgrade that takes saved campaign progress from version 1 to 2 by rescaling star
 * rankings.
 */
#include "generated/io2/CampaignPlanetProgressSaveData.h"

#include "engine/records/DDLRegistry.h"
#include "rt/app/Log.h"
#include "rt/lang/Array.h"

namespace io2 {

void CampaignPlanetProgressSaveData::registerVersionUpgrades() {
    // Star ratings went from a scale of 3 to a scale of 5.
    engine::DDLRegistry::addVersionUpgrade(classNameHash(), "1", [](rt::Object& data) {
        if (auto rankings = data.get(kFieldLabelBattleStarRankings).as<rt::Array>()) {
            for (rt::Value& ranking : rankings->items()) {
                // Only a full 3 becomes 5; other ratings keep their number.
                if (ranking.looseEquals(rt::Value(int32_t{3})))
                    ranking = rt::Value(int32_t{5});
            }
            rt::Log::info("CampaignPlanetProgressSaveData", "Upgraded campaign progress 1->2");
        }
        // Set outside the check, so a record without rankings still moves to version 2.
        data.set(kFieldLabelVersion, rt::Value("2"));
    });
}

} // namespace io2
