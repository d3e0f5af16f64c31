#pragma once

#include "engine/objects/GameObjTag.h"

#include <cstdint>
#include <string>

namespace engine {

// A collection of loot items that can be traded in for a reward, and the
// beasts it can attract.
class LootCollectionTag : public GameObjTag {
    RT_DECLARE_CLASS(LootCollectionTag)

public:
    static constexpr const char* kAlias = "com.vexmoor.engine.LootCollectionTag";
    static constexpr std::string_view kCatalogueName = "LootCollectionTag";

    // Its rows of the alias table: LootCollectionItemVO, MonsterSpawnChanceVO.
    static void registerClassAliases();

    LootCollectionTag();
    explicit LootCollectionTag(const rt::Value& params);

    // "Trade in for: " then the reward items' names, the experience and the
    // currencies, with nothing between them.
    std::string getRewardText() const;

    int32_t getXp() const;
    void setXp(int32_t value) { sv_xp = value; }
    int32_t getCurrency() const;
    void setCurrency(int32_t value) { sv_currency = value; }
    int32_t getCurrency2() const;
    void setCurrency2(int32_t value) { sv_currency2 = value; }

    // LootCollectionItemVO records.
    rt::Value items;
    // MonsterSpawnChanceVO records.
    rt::Value monsters;
    std::string dropType;
    int32_t dropMonsterType = 0;
    std::string dropEnvironmentType;
    // Loot item ids given on trade-in.
    rt::Value rewardItems;
    double sv_xp = 0;
    double sv_currency = 0;
    double sv_currency2 = 0;
};

} // namespace engine
