#pragma once

#include "engine/defs/DefsTag.h"
#include "rt/lang/ClassRegistry.h"
#include "rt/lang/Object.h"

#include <cstdint>
#include <limits>
#include <string>

namespace engine {

// A planet of the campaign map: its place, art, battles, requirements, fuel cost and jack loot.
class CampaignPlanetTag : public DefsTag {
    RT_DECLARE_CLASS(CampaignPlanetTag)

public:
    static constexpr const char* kAlias = "com.vexmoor.engine.CampaignPlanetTag";

    const std::string& planetTitle() const { return m_LocName; }
    // The picture's file (the first of m_Filenames); empty (null) without files.
    std::string getFilename() const;
    // The base fuel cost times the tuning value "campaignFuelCostMultiplier", truncated.
    int32_t getBattleFuelCost() const;
    // The base jack loot times "jackLootMultiplier", truncated.
    int32_t getJackLoot() const;
    // The title of the last planet this one requires; "" when it requires none
    // (or, logged, when that planet does not exist).
    std::string previousPlanetRequirement() const;

    // Position on the campaign map.
    int32_t m_X = 0;
    int32_t m_Y = 0;
    std::string m_LocName;
    // Vector.<FilenameTagVO> or null; the first is the picture.
    rt::Value m_Filenames = rt::Value::null();
    double m_Scale = std::numeric_limits<double>::quiet_NaN();
    // Vector.<int> or null: the planet's battles in order.
    rt::Value m_BattleIds = rt::Value::null();
    // Points (x, y) parallel to m_BattleIds, or null.
    rt::Value m_BattleIdPositions = rt::Value::null();
    int32_t m_StarRequirement = 0;
    int32_t m_BattleFuelCost = 0;
    // Vector.<int> or null: the planets this one requires.
    rt::Value m_PlanetRequirements = rt::Value::null();
    int32_t m_JackLoot = 0;
    int32_t m_PlanetOrder = 0;
};

} // namespace engine
