#include "game/player/PlayerServices.h"

#include "engine/creatures/MonsterTag.h"
#include "engine/creatures/Pet.h"
#include "engine/defs/loot/RewardTag.h"
#include "engine/tiles/Tile.h"
#include "game/player/Player.h"
#include "rt/app/Log.h"
#include "rt/lang/Value.h"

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
    // Until the first-pet dialog exists, a new player gets the first starter
    // kind in party 0 so that the player can fight.
    const Player::PlayerPtr& player = Player::player();
    if (!player)
        return;
    const int32_t kind = engine::MonsterTag::STARTER_PET_IDS[0];
    const auto pet =
        player->newPetById(kind, engine::MonsterTag::kStartPetLevel, rt::Value::null(), "", rt::Value::null());
    if (!pet) {
        rt::Log::warning("PlayerServices", "first pet: no starter kind " + std::to_string(kind));
        return;
    }
    player->setPartySlot(4, pet->getIndex(), 0);
    rt::Log::info("PlayerServices", "first pet: starter kind " + std::to_string(kind) + " in party 0");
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
