#pragma once

#include "rt/lang/ClassRegistry.h"
#include "rt/lang/Object.h"

#include <cstdint>

namespace engine::vo {

// One price: which resource is paid, how much, and the item, glowbug colour,
// pet or talisman rarity it names. Whether it is affordable and how it is
// paid are the store's and the player's business.
class CostVO : public rt::Object {
    RT_DECLARE_CLASS(CostVO)

public:
    static constexpr const char* kAlias = "com.vexmoor.engine.vo.CostVO";

    // Cost types (stored as m_Type). 3 is reserved: nothing is tested or spent for it.
    static constexpr uint32_t kCostTypeNone = 0;
    static constexpr uint32_t kCostTypeCurrency = 1;
    static constexpr uint32_t kCostTypeCurrency2 = 2;
    static constexpr uint32_t kCostTypeFriends = 4;
    // itemID, or glowbugs of colour glowBugIndex.
    static constexpr uint32_t kCostTypeItem = 5;
    static constexpr uint32_t kCostTypeNectar = 6;
    static constexpr uint32_t kCostTypeWood = 7;
    static constexpr uint32_t kCostTypeFuel = 8;
    static constexpr uint32_t kCostTypeEnergy = 9;
    // Pets of monsterID of at least monsterLevel.
    static constexpr uint32_t kCostTypePet = 10;
    static constexpr uint32_t kCostTypeChallengeToken = 11;
    static constexpr uint32_t kCostTypeDust = 12;
    // A talisman of m_TalismanRarity.
    static constexpr uint32_t kCostTypeTalisman = 13;

    static void registerClassAliases();

    explicit CostVO(uint32_t type = 0, int32_t value = 0, int32_t itemId = -1)
        : m_Type(type), itemID(itemId), svValue(value) {}

    double value() const { return svValue; }
    void setValue(double amount) { svValue = amount; }
    int32_t getItemId() const { return itemID; }

    uint32_t m_Type = 0;
    // -1 = none.
    int32_t itemID = -1;
    int32_t glowBugIndex = 0;
    int32_t monsterID = 0;
    int32_t monsterLevel = 0;
    // The amount; older data names it "value".
    double svValue = 0;
    int32_t m_TalismanRarity = 0;
};

} // namespace engine::vo
