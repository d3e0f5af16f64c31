/*
 * Registers the fields of a spawn by name and copies spawns. clone() goes through copyFrom(), so
 * both follow one rule about what is copied and what is shared.
 */
#include "engine/creatures/vo/SpawnInfoVO.h"

namespace managers::vo {

RT_DEFINE_CLASS(SpawnInfoVO, "com.vexmoor.managers", rt::Object, [](auto& c) {
    c.field("m_SpawnType", &SpawnInfoVO::m_SpawnType);
    c.field("m_MonsterId", &SpawnInfoVO::m_MonsterId);
    c.field("m_ElementId", &SpawnInfoVO::m_ElementId);
    c.field("m_RarityId", &SpawnInfoVO::m_RarityId);
    c.field("m_MinLevel", &SpawnInfoVO::m_MinLevel);
    c.field("m_MaxLevel", &SpawnInfoVO::m_MaxLevel);
    c.field("m_Crystals", &SpawnInfoVO::m_Crystals);
    c.field("m_Echelon", &SpawnInfoVO::m_Echelon);
    c.field("m_StatBoost", &SpawnInfoVO::m_StatBoost);
    c.field("m_DesiredPower", &SpawnInfoVO::m_DesiredPower);
    c.field("m_DynamicElements", &SpawnInfoVO::m_DynamicElements);
})

void SpawnInfoVO::copyFrom(const SpawnInfoVO& source) {
    m_SpawnType = source.m_SpawnType;
    m_MonsterId = source.m_MonsterId;
    m_ElementId = source.m_ElementId;
    m_RarityId = source.m_RarityId;
    m_MinLevel = source.m_MinLevel;
    m_MaxLevel = source.m_MaxLevel;
    m_Crystals = source.m_Crystals;
    m_Echelon = source.m_Echelon;
    m_StatBoost = source.m_StatBoost;
    m_DesiredPower = source.m_DesiredPower;
    // Adding or removing a rule through one spawn also shows in the other. A caller that wants
    // rules of its own has to build a new list from SpawnInfoDynamicElementVO::clone().
    m_DynamicElements = source.m_DynamicElements;
}

std::shared_ptr<SpawnInfoVO> SpawnInfoVO::clone() const {
    // The result is a plain SpawnInfoVO even when the call is made on an object of a derived
    // class.
    auto copy = std::make_shared<SpawnInfoVO>();
    copy->copyFrom(*this);
    return copy;
}

} // namespace managers::vo
