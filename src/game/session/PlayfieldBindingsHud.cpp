/*
 * Supplies the playfield and the economy with concrete HUD objects while exposing just engine
 * types to them. Creation calls return the HUD object as its engine base class, and the animation
 * calls start an effect and return nothing. No state is kept here.
 */
#include "game/session/PlayfieldBindings.h"

#include "engine/records/BuildingAppointmentDataVO.h"
#include "game/hud/common/BuildTimer.h"
#include "game/hud/common/ExpansionFlag.h"
#include "game/hud/common/GridFootprint.h"
#include "game/hud/common/LunarAnimation.h"
#include "managers/session/TimeManager.h"

namespace game {

std::shared_ptr<engine::TileWidget> GamePlayfieldServices::createBuildTimer(
    const std::shared_ptr<engine::Tile>& tile,
    const std::shared_ptr<game::tracked::BuildingAppointmentDataVO>& job) {
    return hud::BuildTimer::create(tile, job);
}

std::shared_ptr<engine::TileWidget>
GamePlayfieldServices::createExpansionFlag(const std::shared_ptr<engine::Tile>& tile) {
    return hud::ExpansionFlag::create(tile);
}

std::shared_ptr<engine::GridFootprint>
GamePlayfieldServices::createGridFootprint(int32_t xTiles, int32_t yTiles, bool showMoveArrows) {
    return std::make_shared<hud::GridFootprint>(xTiles, yTiles, showMoveArrows);
}

// A missing job counts as not finished. The job is measured against getServerTime, not the
// getTimeInSecs value this class also offers, so the two must not be mixed.
bool GamePlayfieldServices::appointmentFinished(
    const std::shared_ptr<game::tracked::BuildingAppointmentDataVO>& job) {
    return job && job->isFinished(managers::TimeManager::getServerTime());
}

// The result of create is not kept, so a caller has no handle with which to stop or await the
// animation.
void GameEconomyServices::collectLunarAnimation(int32_t amount, const std::shared_ptr<engine::Tile>& tile) {
    hud::CollectLunarAnimation::create(amount, tile);
}

void GameEconomyServices::collectDustAnimation(int32_t amount, const std::shared_ptr<engine::Tile>& tile) {
    hud::CollectDustAnimation::create(amount, tile);
}

void GameEconomyServices::loadExplosions() {
    hud::LunarAnimation::loadExplosions();
}

} // namespace game
