#include "managers/session/CatalogueBindings.h"

#include "engine/creatures/vo/SpawnInfoVO.h"
#include "engine/defs/Macro.h"
#include "engine/defs/WorldDefsNeighbours.h"
#include "engine/defs/loot/RewardTagLookups.h"
#include "engine/tiles/TileTag.h"
#include "managers/buildings/BuildingManager.h"
#include "managers/combat/CampaignManager.h"
#include "managers/events/EventBindings.h"
#include "managers/events/EventManager.h"

#include <memory>
#include <utility>

namespace managers {

namespace {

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
        const auto& lookup = catalogueGameLookups().curLevel;
        return lookup ? lookup() : WorldDefsNeighbours::getCurLevel();
    }
    LevelTable* levelTable() override {
        const auto& lookup = catalogueGameLookups().levelTable;
        return lookup ? lookup() : WorldDefsNeighbours::levelTable();
    }
};

class CatalogueRewardTagLookups : public engine::RewardTagLookups {
public:
    std::optional<std::string> getTileFilename(int32_t id) override {
        const auto tile = engine::TileTag::getTagByID(id);
        if (!tile)
            return std::nullopt;
        return tile->getFilename();
    }

    int32_t getEggLootId(const rt::ObjectPtr& spawnInfo) override {
        const auto* spawn = dynamic_cast<const vo::SpawnInfoVO*>(spawnInfo.get());
        return spawn ? CampaignManager::getEggLootId(*spawn) : RewardTagLookups::getEggLootId(spawnInfo);
    }
};

} // namespace

void CatalogueBindings::install() {
    engine::WorldDefsNeighbours::install(std::make_shared<MacroWorldDefsNeighbours>());
    engine::RewardTagLookups::install(std::make_shared<CatalogueRewardTagLookups>());
    EventBindings::install();
}

void CatalogueBindings::setGameLookups(GameLookups lookups) {
    catalogueGameLookups() = std::move(lookups);
}

void CatalogueBindings::reset() {
    engine::WorldDefsNeighbours::install(nullptr);
    engine::RewardTagLookups::install(nullptr);
    EventBindings::reset();
}

} // namespace managers
