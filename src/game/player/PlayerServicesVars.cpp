/*
 * Answers tutorial, fuel, level-up and pet value queries with fixed replies, nearly all of them
 * logged. The PvP level check is the exception: it compares the level with a tuning value.
 */
#include "engine/defs/Macro.h"
#include "game/player/PlayerServices.h"

namespace game {

// Until the tutorials run, none is complete.
bool PlayerServices::tutorialComplete(int32_t) {
    logUnanswered("tutorialComplete");
    return false;
}

void PlayerServices::showTutorialDialog(int32_t) {
    logUnanswered("showTutorialDialog");
}

void PlayerServices::setTutorialDialogViewed(int32_t) {
    logUnanswered("setTutorialDialogViewed");
}

// The rule itself needs only the tuning value.
bool PlayerServices::canPvpAtLevel(int32_t level) {
    // The limit is inclusive: with a tuning value of 10, level 10 may fight and level 9 may not.
    // The cast drops any fraction.
    return level >= static_cast<int32_t>(Macro::getVal(Macro::PVP_UNLOCK_PLAYER_LEVEL));
}

bool PlayerServices::gameExists() {
    return false;
}

// A cost of 0 would read as a free battle; -1 marks it as unknown.
int32_t PlayerServices::campaignBattleFuelCost() {
    logUnanswered("campaignBattleFuelCost");
    return -1;
}

void PlayerServices::showPlayerLevelUpSplash() {
    logUnanswered("showPlayerLevelUpSplash");
}

void PlayerServices::levelUpDialog() {
    logUnanswered("levelUpDialog");
}

bool PlayerServices::hasStoreItemsAtLevel(int32_t) {
    logUnanswered("hasStoreItemsAtLevel");
    return false;
}

int32_t PlayerServices::challengeFuelMax() {
    logUnanswered("challengeFuelMax");
    return 0;
}

// Zero minutes is a possible answer, so callers must not divide by it unchecked.
int32_t PlayerServices::challengeFuelRegenPeriodMinutes() {
    logUnanswered("challengeFuelRegenPeriodMinutes");
    return 0;
}

int32_t PlayerServices::firstCosmicForgeCapacity() {
    logUnanswered("firstCosmicForgeCapacity");
    return 0;
}

double PlayerServices::calcPetValue(const engine::Pet&) {
    logUnanswered("calcPetValue");
    return 0;
}

} // namespace game
