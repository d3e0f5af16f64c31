#include "engine/creatures/TalismanRecipeTag.h"
#include "engine/defs/loot/LootTag.h"
#include "engine/iso/IsoVec.h"
#include "engine/records/CrystalDataVO.h"
#include "engine/records/TalismanDataVO.h"
#include "engine/records/UnclaimedRewardVO.h"
#include "engine/tiles/Tile.h"
#include "engine/tiles/TileTag.h"
#include "game/player/PlayerServices.h"

#include <string>

// Without the loot service no reward reaches the player: registration gives
// no id, no loot definition is known and a fill adds nothing; without the
// home world and the HUD, placements, expansions and dialogs do nothing.

namespace game {

int32_t PlayerServices::registerUnclaimedRewardHandler(uint32_t mask, RewardHandler) {
    logUnanswered("registerUnclaimedRewardHandler " + std::to_string(mask));
    return -1;
}

std::shared_ptr<engine::LootTag> PlayerServices::getLootTagById(int32_t lootId) {
    logUnanswered("getLootTagById " + std::to_string(lootId));
    return nullptr;
}

int32_t PlayerServices::getFillAmount(std::string_view gameVar, double) {
    logUnanswered("getFillAmount " + std::string(gameVar));
    return 0;
}

void PlayerServices::purchaseExpansion(Player&, int32_t expansionId) {
    logUnanswered("purchaseExpansion " + std::to_string(expansionId));
}

void PlayerServices::calcValidBuildingPlacementIslands(const std::shared_ptr<engine::TileTag>&) {
    logUnanswered("calcValidBuildingPlacementIslands");
}

std::shared_ptr<engine::IsoVec>
PlayerServices::nearestValidBuildingPlacement(const std::shared_ptr<engine::TileTag>&, int32_t, int32_t) {
    logUnanswered("nearestValidBuildingPlacement");
    return nullptr;
}

bool PlayerServices::hasMainHud() {
    return false;
}

void PlayerServices::mainHudTargetTile(const std::shared_ptr<engine::Tile>&) {
    logUnanswered("mainHudTargetTile");
}

void PlayerServices::talismanRecipeDialog(const std::shared_ptr<engine::TalismanRecipeTag>&) {
    logUnanswered("talismanRecipeDialog");
}

void PlayerServices::talismanDialog(const std::shared_ptr<tracked::TalismanDataVO>&) {
    logUnanswered("talismanDialog");
}

} // namespace game
