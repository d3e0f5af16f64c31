#include "managers/session/CatalogueBindings.h"

#include "engine/creatures/vo/SpawnInfoVO.h"
#include "engine/defs/Macro.h"
#include "engine/defs/WorldDefsNeighbours.h"
#include "engine/defs/loot/RewardTagLookups.h"
#include "engine/tiles/TileTag.h"
#include "managers/combat/CampaignManager.h"

#include <memory>

namespace managers {

namespace {

class MacroWorldDefsNeighbours : public engine::WorldDefsNeighbours {
public:
    double tuningValue(std::string_view name) override { return game::Macro::getVal(name); }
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
}

void CatalogueBindings::reset() {
    engine::WorldDefsNeighbours::install(nullptr);
    engine::RewardTagLookups::install(nullptr);
}

} // namespace managers
