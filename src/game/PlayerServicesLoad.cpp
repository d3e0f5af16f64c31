#include "game/PlayerServices.h"

#include "engine/RewardTag.h"
#include "engine/Tile.h"

#include <string>

namespace game {

// Headless defaults: nothing follows tips, total control stays closed, the
// store is not up, no level is loaded, and jobs and gifts have nowhere to go.

void PlayerServices::startTipsListening(Player&) {
    logUnanswered("startTipsListening");
}

bool PlayerServices::showTotalControlButton() {
    logUnanswered("showTotalControlButton");
    return false;
}

bool PlayerServices::storeInited() {
    return false;
}

int32_t PlayerServices::currentLevelId() {
    logUnanswered("currentLevelId");
    return -1;
}

void PlayerServices::selectFirstPetDialog() {
    logUnanswered("selectFirstPetDialog");
}

int32_t PlayerServices::cancelAppointment(engine::Tile& building, int32_t type, int32_t slot) {
    logUnanswered("cancelAppointment " + std::to_string(building.luid()) + " " + std::to_string(type) + " " +
                  std::to_string(slot));
    return -1;
}

void PlayerServices::addRewardGiftToList(const std::string& uniqueId, int32_t giftSource,
                                         const std::shared_ptr<engine::RewardTag>&, const std::string&,
                                         int64_t sortKey) {
    logUnanswered("addRewardGiftToList " + uniqueId + " " + std::to_string(giftSource) + " " +
                  std::to_string(sortKey));
}

} // namespace game
