/*
 * Routes questions that the definition classes ask through small lookup interfaces to the
 * catalogues that hold the answers. Each private class overrides one interface and forwards the
 * call when it is made, keeping no catalogue data of its own, so install() may run before the
 * catalogues are loaded. The level questions go instead to two functions kept in one shared
 * GameLookups object, which setGameLookups fills. Where a lookup finds nothing, the adapters
 * answer null, false, an empty value or the interface's own default.
 */
#include "managers/session/CatalogueBindings.h"

#include "engine/creatures/TalismanRecipeIcons.h"
#include "engine/creatures/vo/SpawnInfoVO.h"
#include "engine/defs/Macro.h"
#include "engine/defs/WorldDefsNeighbours.h"
#include "engine/defs/loot/LootTableVO.h"
#include "engine/defs/loot/LootTag.h"
#include "engine/defs/loot/RewardTagLookups.h"
#include "engine/defs/vo/StoreTabVO.h"
#include "engine/records/CrystalDataVO.h"
#include "engine/tiles/TileTag.h"
#include "managers/buildings/BuildingManager.h"
#include "managers/combat/CampaignManager.h"
#include "managers/combat/CampaignPlayer.h"
#include "managers/events/EventBindings.h"
#include "managers/events/EventManager.h"
#include "managers/loot/LootManager.h"
#include "managers/store/StoreManager.h"
#include "managers/store/vo/StoreItemVO.h"

#include <memory>
#include <utility>

namespace managers {

namespace {

// The one GameLookups object, created empty on first use. setGameLookups writes it and the level
// overrides read it; reset() does not touch it, so functions set earlier answer again after the
// next install().
CatalogueBindings::GameLookups& catalogueGameLookups() {
    static CatalogueBindings::GameLookups lookups;
    return lookups;
}

class MacroWorldDefsNeighbours : public engine::WorldDefsNeighbours {
public:
    double tuningValue(std::string_view name) override { return game::Macro::getVal(name); }
    // Level swaps' conditions.
    bool checkConditionsComplete(const rt::Value& conditions) override {
        return EventManager::checkConditionsComplete(conditions);
    }
    void resetConditions(const rt::Value& conditions) override { EventManager::resetConditions(conditions); }
    bool hasBuildingTag(int32_t buildingId) override {
        return BuildingManager::getTag(buildingId) != nullptr;
    }
    int32_t getCurLevel() override {
        // Looked up on every call, so the game may set its functions before or after install(). An
        // empty std::function tests false, and calling it would throw std::bad_function_call,
        // hence the fall back to the base class.
        const auto& lookup = catalogueGameLookups().curLevel;
        return lookup ? lookup() : WorldDefsNeighbours::getCurLevel();
    }
    LevelTable* levelTable() override {
        const auto& lookup = catalogueGameLookups().levelTable;
        return lookup ? lookup() : WorldDefsNeighbours::levelTable();
    }
    // The store tabs' walks.
    std::shared_ptr<vo::StoreTabVO> getStoreTabByID(int32_t tabId) override {
        return StoreManager::getStoreTabByID(tabId);
    }
    bool isStoreItemShown(int32_t itemId) override {
        const auto item = StoreManager::getItemById(itemId);
        // An unknown item counts as not shown. With m_ShowIfLocked set, the || stops there and the
        // conditions are not evaluated; otherwise the item shows only once they are complete.
        return item && (item->m_ShowIfLocked || EventManager::checkConditionsComplete(item->getConditions()));
    }
    bool isUnlockedAndUnseen(int32_t itemId) override { return StoreManager::isUnlockedAndUnseen(itemId); }
};

class CatalogueRewardTagLookups : public engine::RewardTagLookups {
public:
    std::shared_ptr<engine::LootTag> getLootTagById(int32_t id) override {
        return LootManager::getTagById(id);
    }
    std::shared_ptr<engine::LootTag> getCrystalForCrystalData(const rt::ObjectPtr& crystal) override {
        // The interface passes a plain runtime object, so the type is checked here. The cast gives
        // null both for a null pointer and for an object of another class, and either case ends as
        // no loot tag.
        const auto* data = dynamic_cast<const game::tracked::CrystalDataVO*>(crystal.get());
        return data ? LootManager::getCrystalForCrystalData(*data) : nullptr;
    }
    std::shared_ptr<engine::LootTag> getTalismanLootByRarity(int32_t rarity) override {
        return LootManager::getTalismanLootByRarity(rarity);
    }
    std::optional<std::string> getLootTableName(int32_t id) override {
        const auto table = LootManager::getTableById(id);
        // A missing table gives nullopt, which a caller can tell apart from a table whose name is
        // empty.
        if (!table)
            return std::nullopt;
        return table->name;
    }
    std::optional<std::string> getTileFilename(int32_t id) override {
        const auto tile = engine::TileTag::getTagByID(id);
        if (!tile)
            return std::nullopt;
        return tile->getFilename();
    }

    int32_t getEggLootId(const rt::ObjectPtr& spawnInfo) override {
        const auto* spawn = dynamic_cast<const vo::SpawnInfoVO*>(spawnInfo.get());
        // Only a SpawnInfoVO can be answered by CampaignManager; null or another kind of object
        // goes to the base class, so its default stays in force for them.
        return spawn ? CampaignManager::getEggLootId(*spawn) : RewardTagLookups::getEggLootId(spawnInfo);
    }
};

// The icon of a recipe: the first file of the recipe loot item of its rarity.
class LootTalismanRecipeIcons : public engine::TalismanRecipeIcons {
public:
    std::string recipeIconOfRarity(int32_t rarity) const override {
        const auto recipe = LootManager::getRecipeLootByRarity(rarity);
        // A rarity without a recipe item gives an empty name rather than an error, so callers have
        // to allow for one.
        return recipe ? recipe->getFilename() : std::string();
    }
};

class LootCampaignLootLookups : public CampaignLootLookups {
public:
    int32_t getEggIdByRarityAndElement(int32_t rarityId, int32_t elementId) override {
        return LootManager::getEggIdByRarityAndElement(rarityId, elementId);
    }
    int32_t getEggIdByMonsterId(int32_t monsterId) override {
        return LootManager::getEggIdByMonsterId(monsterId);
    }
};

} // namespace

// Each call hands over a newly made adapter. The adapters have no state, so running this again
// merely swaps in equal ones.
void CatalogueBindings::install() {
    engine::WorldDefsNeighbours::install(std::make_shared<MacroWorldDefsNeighbours>());
    engine::RewardTagLookups::install(std::make_shared<CatalogueRewardTagLookups>());
    engine::TalismanRecipeIcons::install(std::make_shared<LootTalismanRecipeIcons>());
    CampaignLootLookups::install(std::make_shared<LootCampaignLootLookups>());
    EventBindings::install();
}

// Replaces both functions together and does not merge. Passing only curLevel, for example, leaves
// levelTable empty, and the level records then come from the default even if an earlier call had
// set them.
void CatalogueBindings::setGameLookups(GameLookups lookups) {
    catalogueGameLookups() = std::move(lookups);
}

void CatalogueBindings::reset() {
    engine::WorldDefsNeighbours::install(nullptr);
    engine::RewardTagLookups::install(nullptr);
    engine::TalismanRecipeIcons::install(nullptr);
    CampaignLootLookups::install(nullptr);
    EventBindings::reset();
}

} // namespace managers
