// The defaults of the action bar's neighbours: no store item, every tutorial
// finished, no alliance.
#include "game/hud/HudServices.h"

#include "rt/lang/Value.h"

namespace game::hud {

rt::Value HudServices::getStoreItemFromTile(const std::shared_ptr<engine::Tile>&) {
    return rt::Value::null();
}

bool HudServices::canUpgradeBuilding() {
    return true;
}

bool HudServices::canEditTeam() {
    return true;
}

bool HudServices::canCancelBreeding() {
    return true;
}

int32_t HudServices::getChallengeStatus() {
    return 0;
}

bool HudServices::isInAlliance() {
    return false;
}

bool HudServices::canManageChallenges() {
    return false;
}

bool HudServices::isInAllianceChallenge() {
    return false;
}

bool HudServices::canSendAllianceMessage() {
    return false;
}

} // namespace game::hud
