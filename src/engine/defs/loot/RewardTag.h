#pragma once

#include "rt/lang/ClassRegistry.h"
#include "rt/lang/Object.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace io2 {
class RewardSaveData;
}
namespace game::tracked {
class TalismanDataVO;
}

namespace engine {

namespace vo {
class TimeLengthVO;
}

// What a player receives: a loot item, a roll on a loot table, an amount of
// a game variable, an egg, a tile, a shield, a beast, a crystal, a recipe or
// a talisman. Stored in other definitions, restored from the data file, and
// sent to and from the server as a RewardSaveData.
class RewardTag : public rt::Object {
    RT_DECLARE_CLASS(RewardTag)

public:
    static constexpr const char* kAlias = "com.vexmoor.engine.RewardTag";

    // Reward types: one bit each, so rewards route by type masks.
    static constexpr int32_t kRewardTypeLoot = 1;
    static constexpr int32_t kRewardTypeLootTable = 2;
    static constexpr int32_t kRewardTypeGameVar = 4;
    static constexpr int32_t kRewardTypeEgg = 8;
    static constexpr int32_t kRewardTypeTile = 16;
    static constexpr int32_t kRewardTypeExpansion = 32;
    static constexpr int32_t kRewardTypeShield = 64;
    static constexpr int32_t kRewardTypeInstant = 128;
    static constexpr int32_t kRewardTypeFill = 256;
    static constexpr int32_t kRewardTypeTileGroupUpgrade = 512;
    static constexpr int32_t kRewardTypeBuildingUpgrade = 1024;
    static constexpr int32_t kRewardTypeCrystal = 2048;
    static constexpr int32_t kRewardTypeBeast = 4096;
    static constexpr int32_t kRewardTypeRecipe = 8192;
    static constexpr int32_t kRewardTypeTalisman = 16384;
    // A loot-table roll that failed.
    static constexpr int32_t kRewardTypeFailedReward = 32768;

    static constexpr int32_t kRewardTileFlagsNone = 0;
    static constexpr int32_t kRewardTileFlagsInstant = 1;
    static constexpr uint32_t kActionInstantUpgradeCap = 1;
    static constexpr uint32_t kActionInstantUpgradeSpeed = 2;
    static constexpr uint32_t kActionInstantUpgradeGift = 4;

    // The declared name of a type ("loot item", ...); "" for none.
    static std::string_view typeName(int32_t type);
    static bool isCurrency2(const RewardTag& rewardTag);
    static std::shared_ptr<RewardTag> newCopyFromSaveData(const io2::RewardSaveData& saveData);

    // The numbers are kept as doubles and read truncated toward zero.
    int32_t getId() const;
    void setId(int32_t value) { m_Id = value; }
    int32_t getMonsterLevel() const;
    void setMonsterLevel(int32_t value) { m_MonsterLevel = value; }
    bool getMonsterIsSellable() const { return m_MonsterIsSellable != 0; }
    void setMonsterIsSellable(bool value) { m_MonsterIsSellable = value ? 1 : 0; }
    int32_t getBuildingUpgradeLevel() const { return getValue() - 1; }
    int32_t getCount() const;
    void setCount(int32_t value) { m_Count = value; }
    int32_t getValue() const;
    void setValue(int32_t value) { m_Value = value; }
    void setStarReward(int32_t value) { m_StarReward = value; }
    int32_t getStarReward() const { return m_StarReward; }

    std::shared_ptr<RewardTag> clone() const;
    // Type, game variable, id, value, count, egg contents, beast level and
    // flag, crystal; not the shield, instant, building, star, tile flags or talisman.
    void copyFrom(const RewardTag& source);
    // The crystal and the talisman, slots included, go into the record's own sub-records.
    void copyToSaveData(io2::RewardSaveData& saveData) const;

    // The reward's picture; nothing when there is none. An id that its
    // catalogue does not know is logged and gives nothing too (gifts come
    // from the server).
    std::optional<std::string> getIconPath() const;
    // The reward's text in dialogs; "" for kinds without one and for unknown ids (logged).
    std::string describeReward() const;

    int32_t m_Type = 0;
    std::string m_GameVar;
    double m_Id = 0;
    double m_Value = 0;
    double m_Count = 0;
    // The egg's contents (a SpawnInfoVO).
    rt::ObjectPtr m_SpawnInfoVO;
    std::shared_ptr<vo::TimeLengthVO> m_ShieldTime;
    uint32_t m_InstantFunction = 0;
    std::string m_BuildingType;
    // The campaign star (0..2) the reward was paid for; -1 otherwise.
    int32_t m_StarReward = -1;
    int32_t m_TileFlags = 0;
    double m_MonsterLevel = 0;
    double m_MonsterIsSellable = 0;
    // A CrystalDataVO.
    rt::ObjectPtr m_CrystalData;
    std::shared_ptr<game::tracked::TalismanDataVO> m_TalismanData;
};

} // namespace engine
