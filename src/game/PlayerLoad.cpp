/*
 * Answers the player's load calls: the loading steps leave the player unchanged, and the bool
 * queries return false except loadWritesBack.
 */
#include "game/Player.h"

namespace game {

void Player::loadPlayerHandler() {}

void Player::setPrevLevelData() {}

bool Player::loadPrevLevel() {
    return false;
}

void Player::registerSaveDataUpgrades() {}

void Player::updatePromotionSaveDataFrom1To2(rt::Object&) {}

void Player::initFirstTimePlayerData() {}

bool Player::getFirstTimePlayer() const {
    return false;
}

void Player::checkForNoPets() {}

void Player::reloadSaveData() {}

void Player::populateRewardGifts() {}

void Player::loadSavedData() {}
void Player::loadSavedTalismans() {}
void Player::loadSavedPets() {}
void Player::loadSavedStoreItems() {}
void Player::reconcilePetsWithBuildingJobs() {}
void Player::updateDaysPlayed() {}

bool Player::loadWritesBack() const {
    // Decided by object identity at the time of the call, so setPlayer or reset can change the
    // answer.
    return isMainPlayer();
}

} // namespace game
