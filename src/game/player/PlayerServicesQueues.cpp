#include "game/player/PlayerServices.h"

#include "engine/defs/vo/EggDataVO.h"
#include "engine/records/CrystalDataVO.h"

#include <string>

namespace game {

// Headless defaults: no egg loot, no dialogs, every egg finds an incubator,
// and the friends widget shows nothing.

int32_t PlayerServices::getBreedEggLootIdByMonsterId(int32_t monsterId) {
    logUnanswered("getBreedEggLootIdByMonsterId " + std::to_string(monsterId));
    return -1;
}

void PlayerServices::newBattleEggDialog(const std::shared_ptr<managers::vo::EggDataVO>&, std::string_view,
                                        std::function<void()>) {
    logUnanswered("newBattleEggDialog");
}

void PlayerServices::newCrystalDialog(const std::shared_ptr<tracked::CrystalDataVO>&) {
    logUnanswered("newCrystalDialog");
}

bool PlayerServices::hasIncubatorForEgg(const std::shared_ptr<managers::vo::EggDataVO>&) {
    return true;
}

void PlayerServices::checkCargo() {}

bool PlayerServices::hasDailyBonusGift() {
    return false;
}

int32_t PlayerServices::getRewardGiftCount() {
    return 0;
}

} // namespace game
