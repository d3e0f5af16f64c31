#pragma once

#include "engine/objects/GameObjTag.h"

#include <cstdint>
#include <string>

namespace engine {

// One loot item: a resource (a game variable), an inventory item, an egg, a
// crystal, a recipe or a battle item that can be built and upgraded.
class LootTag : public GameObjTag {
    RT_DECLARE_CLASS(LootTag)

public:
    static constexpr const char* kAlias = "com.vexmoor.engine.LootTag";
    static constexpr std::string_view kCatalogueName = "LootTag";

    static constexpr std::string_view GAME_VAR_ENERGY = "energy";
    static constexpr std::string_view GAME_VAR_STAMINA = "stamina";
    static constexpr std::string_view GAME_VAR_HEALTH = "health";
    static constexpr std::string_view GAME_VAR_CURRENCY = "currency";
    static constexpr std::string_view GAME_VAR_CURRENCY2 = "currency2";
    static constexpr std::string_view GAME_VAR_MINERALS = "minerals";
    static constexpr std::string_view LOOT_TAG_TYPE_RESORCE = "resource";
    static constexpr std::string_view LOOT_TAG_TYPE_INVENTORY = "inventory";

    // Its rows of the alias table: PetStatIncreaseVO, BattleItemUpgradeVO, CostVO.
    static void registerClassAliases();

    LootTag();
    explicit LootTag(const rt::Value& params);

    // The first file's name (the icon); empty when there are no files.
    std::string getFilename() const;
    std::string localizedName() const;
    double getInvenCap() const { return _invenCap; }
    void setInvenCap(double value) { _invenCap = value; }

    std::string type;
    std::string invenType;
    double _invenCap = 0;
    int32_t crystalElementId = -1;
    int32_t eggRarityTypeId = -1;
    int32_t eggElementId = -1;
    bool eggBreeding = false;
    std::string nameTag;
    std::string develName;
    double scale = 1.0;
    // FilenameTagVO records; the first is the icon.
    rt::Value filenames;
    std::string gameVar;
    int32_t value = 0;
    int32_t value2 = 0;
    int32_t rangeMin = 0;
    int32_t rangeMax = 0;
    bool shareable = false;
    bool stealable = false;
    std::string sharedVia;
    std::string pickupSound;
    std::string description;
    std::string descTag;
    int32_t m_ItemRarityId = 0;
    int32_t m_ItemElementId = 0;
    int32_t m_RecipeId = 0;
    // BattleItemUpgradeVO records, one per level; null when none.
    rt::Value battleUpgradeInfo = rt::Value::null();
};

} // namespace engine
