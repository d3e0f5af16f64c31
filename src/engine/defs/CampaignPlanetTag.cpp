/*
 * Registers a campaign planet's fields and works out the values that depend on something outside
 * the record. Fuel cost and jack loot are scaled by tuning values read on each call, and the
 * required planet's title comes from the installed CatalogueServices. The stored fields remain the
 * unscaled base values, so code that needs the effective amount has to use the getters.
 */
#include "engine/defs/CampaignPlanetTag.h"

#include "engine/defs/CatalogueServices.h"
#include "engine/defs/TagListFields.h"
#include "engine/defs/WorldDefsNeighbours.h"
#include "engine/defs/vo/FilenameTagVO.h"
#include "rt/app/Log.h"
#include "rt/lang/Num.h"

namespace engine {

RT_DEFINE_CLASS(CampaignPlanetTag, "com.vexmoor.engine", DefsTag, [](auto& c) {
    c.field("m_X", &CampaignPlanetTag::m_X);
    c.field("m_Y", &CampaignPlanetTag::m_Y);
    c.field("m_LocName", &CampaignPlanetTag::m_LocName);
    c.field("m_Filenames", &CampaignPlanetTag::m_Filenames);
    c.field("m_Scale", &CampaignPlanetTag::m_Scale);
    c.field("m_BattleIds", &CampaignPlanetTag::m_BattleIds);
    c.field("m_BattleIdPositions", &CampaignPlanetTag::m_BattleIdPositions);
    c.field("m_StarRequirement", &CampaignPlanetTag::m_StarRequirement);
    c.field("m_BattleFuelCost", &CampaignPlanetTag::m_BattleFuelCost);
    c.field("m_PlanetRequirements", &CampaignPlanetTag::m_PlanetRequirements);
    c.field("m_JackLoot", &CampaignPlanetTag::m_JackLoot);
    c.field("m_PlanetOrder", &CampaignPlanetTag::m_PlanetOrder);
})

std::string CampaignPlanetTag::getFilename() const {
    const auto files =
        TagListFields::records<vo::FilenameTagVO>(m_Filenames, "m_Filenames", "CampaignPlanetTag");
    // A null first record gives an empty string; later files are not tried.
    return !files.empty() && files[0] ? files[0]->getFilename() : std::string();
}

int32_t CampaignPlanetTag::getBattleFuelCost() const {
    // The product is truncated, not the multiplier: a base cost of 5 with a multiplier of 1.5
    // gives 7.5 and so 7.
    return rt::num::toInt32(m_BattleFuelCost *
                            WorldDefsNeighbours::current().tuningValue("campaignFuelCostMultiplier"));
}

int32_t CampaignPlanetTag::getJackLoot() const {
    return rt::num::toInt32(m_JackLoot * WorldDefsNeighbours::current().tuningValue("jackLootMultiplier"));
}

std::string CampaignPlanetTag::previousPlanetRequirement() const {
    // A missing list is the ordinary case of a planet without requirements and returns quietly. A
    // list that is present but empty goes on to the error line below.
    if (m_PlanetRequirements.isNullish())
        return std::string();
    const std::vector<double> required = TagListFields::numbers(m_PlanetRequirements);
    // Only the last entry is looked up: for requirements 3 and 7 the result is the title of planet
    // 7. The numbers arrive as doubles, hence the conversion back to an id.
    const auto planet =
        required.empty()
            ? nullptr
            : CatalogueServices::get().getCampaignPlanetTagById(rt::num::toInt32(required.back()));
    // The default services know no planets, so with them a planet that has a requirement list ends
    // here.
    if (!planet) {
        rt::Log::error("CampaignPlanetTag", "planet " + std::to_string(id) + " requires no known planet");
        return std::string();
    }
    return planet->m_LocName;
}

} // namespace engine
