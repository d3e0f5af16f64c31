#pragma once

#include "rt/lang/ClassRegistry.h"
#include "rt/lang/Object.h"

#include <cstdint>
#include <memory>

namespace managers::vo {

// One enemy or beast to create: a named monster, any monster of a rarity and element, or one derived
// from the player's party by dynamic rules.
class SpawnInfoVO : public rt::Object {
    RT_DECLARE_CLASS(SpawnInfoVO)

public:
    static constexpr const char* kAlias = "com.vexmoor.managers.SpawnInfoVO";

    static constexpr int32_t kSpawnTypeSpecific = 0;
    static constexpr int32_t kSpawnTypeElemental = 1;
    static constexpr int32_t kSpawnTypeDynamic = 2;

    // Copies the numbers and shares the source's rules (the same list).
    void copyFrom(const SpawnInfoVO& source);
    std::shared_ptr<SpawnInfoVO> clone() const;

    // One of the kSpawnType values.
    int32_t m_SpawnType = 0;
    int32_t m_MonsterId = 0;
    // -1: any element.
    int32_t m_ElementId = 0;
    // -1: any rarity.
    int32_t m_RarityId = 0;
    int32_t m_MinLevel = 0;
    // Inclusive.
    int32_t m_MaxLevel = 0;
    int32_t m_Crystals = 0;
    int32_t m_Echelon = 0;
    int32_t m_StatBoost = 0;
    // Below 1: none.
    int32_t m_DesiredPower = 0;
    // Vector.<SpawnInfoDynamicElementVO> or null.
    rt::Value m_DynamicElements = rt::Value::null();
};

} // namespace managers::vo
