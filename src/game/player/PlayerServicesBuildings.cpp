/*
 * Answers playfield, building and appointment requests with fixed replies and keeps no state
 * between calls. A method that logs passes logUnanswered its own name, usually with the tile's
 * luid, and then returns a value that means nothing is there: false, -1, nullptr or nullopt. The
 * playfield check and the tile load, unload and render calls leave no log line. Because nothing is
 * stored, no request changes a later answer: after a tile is added there is still no playfield.
 */
#include "engine/defs/vo/BuildingTagVO.h"
#include "engine/defs/vo/BuildingUpgradeVO.h"
#include "engine/defs/vo/CostVO.h"
#include "engine/iso/IsoVec.h"
#include "engine/records/BuildingAppointmentDataVO.h"
#include "engine/records/BuildingDataVO.h"
#include "engine/tiles/Tile.h"
#include "game/player/PlayerServices.h"
#include "rt/lang/Value.h"

#include <string>

// Without the home-world subsystems the game is not on the home world, there
// is no playfield, and the building service manages nothing: every building
// query answers "none".

namespace game {

namespace {

// Gives the tile's luid as text, or "null" for an empty pointer, so the methods below can log a
// missing tile without dereferencing it. A tile with luid 42 yields "manageBuilding 42", an empty
// one "manageBuilding null".
std::string playerServicesBuildingsTile(const std::shared_ptr<engine::Tile>& tile) {
    return tile ? std::to_string(tile->luid()) : std::string("null");
}

} // namespace

bool PlayerServices::onHomeWorld() {
    logUnanswered("onHomeWorld");
    return false;
}

// The answer is negative, so a caller that uses the level as an index or in arithmetic has to test
// for -1 first.
int32_t PlayerServices::getCurLevel() {
    logUnanswered("getCurLevel");
    return -1;
}

// Unlike onHomeWorld, this leaves no trace in the log, so a run's output does not show how often
// it was asked.
bool PlayerServices::hasPlayfield() {
    return false;
}

// The tile is taken by reference and not kept, so its lifetime stays entirely with the caller. The
// unnamed integer does not reach the log.
void PlayerServices::playfieldAddTile(const std::shared_ptr<engine::Tile>& tile, int32_t) {
    logUnanswered("playfieldAddTile " + playerServicesBuildingsTile(tile));
}

// Only the tile is logged; the target position is dropped, so the log tells which tile was to move
// but not where.
void PlayerServices::playfieldMoveTile(const std::shared_ptr<engine::Tile>& tile, const engine::IsoVec&,
                                       int32_t) {
    logUnanswered("playfieldMoveTile " + playerServicesBuildingsTile(tile));
}

void PlayerServices::playfieldRemoveObject(const std::shared_ptr<engine::Tile>& tile, bool, bool) {
    logUnanswered("playfieldRemoveObject " + playerServicesBuildingsTile(tile));
}

// The three empty bodies accept a null tile, since they never touch it.
void PlayerServices::loadTile(const std::shared_ptr<engine::Tile>&) {}

void PlayerServices::unloadTile(const std::shared_ptr<engine::Tile>&) {}

void PlayerServices::renderTileAt(const std::shared_ptr<engine::Tile>&, double, double, double) {}

void PlayerServices::manageBuilding(const std::shared_ptr<engine::Tile>& tile) {
    logUnanswered("manageBuilding " + playerServicesBuildingsTile(tile));
}

void PlayerServices::unmanageBuilding(const std::shared_ptr<engine::Tile>& tile) {
    logUnanswered("unmanageBuilding " + playerServicesBuildingsTile(tile));
}

// No record is created, so callers must test the result before use, and
// destroyBuildingDataFromTile has nothing to undo.
std::shared_ptr<tracked::BuildingDataVO>
PlayerServices::createBuildingDataFromTile(const std::shared_ptr<engine::Tile>& tile) {
    logUnanswered("createBuildingDataFromTile " + playerServicesBuildingsTile(tile));
    return nullptr;
}

void PlayerServices::destroyBuildingDataFromTile(const std::shared_ptr<engine::Tile>& tile) {
    logUnanswered("destroyBuildingDataFromTile " + playerServicesBuildingsTile(tile));
}

// Works from the luid instead of the tile, so the number is logged directly and there is no null
// case.
void PlayerServices::removeTileData(int32_t luid, int32_t) {
    logUnanswered("removeTileData " + std::to_string(luid));
}

std::shared_ptr<managers::vo::BuildingTagVO> PlayerServices::getBuildingTag(int32_t buildingId) {
    logUnanswered("getBuildingTag " + std::to_string(buildingId));
    return nullptr;
}

// The tag and the building data are never read, so the null that getBuildingTag returns can be
// passed straight in. Only the requested level is logged.
std::shared_ptr<managers::vo::BuildingUpgradeVO>
PlayerServices::getBuildingUpgrade(const std::shared_ptr<managers::vo::BuildingTagVO>&,
                                   const std::shared_ptr<tracked::BuildingDataVO>&, int32_t upgradeLevel) {
    logUnanswered("getBuildingUpgrade " + std::to_string(upgradeLevel));
    return nullptr;
}

std::shared_ptr<tracked::BuildingAppointmentDataVO>
PlayerServices::getAppointmentData(const std::shared_ptr<engine::Tile>& tile, uint32_t, int32_t) {
    logUnanswered("getAppointmentData " + playerServicesBuildingsTile(tile));
    return nullptr;
}

// nullopt is not the same as an empty list: it says there is no answer at all, and callers have to
// check for it before they read the vector.
std::optional<std::vector<std::shared_ptr<tracked::BuildingAppointmentDataVO>>>
PlayerServices::getAppointmentDatas(const std::shared_ptr<engine::Tile>& tile, uint32_t, int32_t, int32_t,
                                    bool) {
    logUnanswered("getAppointmentDatas " + playerServicesBuildingsTile(tile));
    return std::nullopt;
}

// Together with canScheduleAppointment this answers false twice: a slot that is not taken is still
// not one that can be booked, so neither answer may be derived from the other.
bool PlayerServices::isAppointmentScheduled(const std::shared_ptr<engine::Tile>& tile, uint32_t, int32_t) {
    logUnanswered("isAppointmentScheduled " + playerServicesBuildingsTile(tile));
    return false;
}

bool PlayerServices::canScheduleAppointment(const std::shared_ptr<engine::Tile>& tile, uint32_t, int32_t,
                                            const rt::Value&) {
    logUnanswered("canScheduleAppointment " + playerServicesBuildingsTile(tile));
    return false;
}

// Returns -1 for every request and stores nothing, so isAppointmentScheduled still answers false
// for the same tile afterwards.
int32_t PlayerServices::scheduleAppointment(const std::shared_ptr<engine::Tile>& tile, uint32_t, int32_t,
                                            const rt::Value&) {
    logUnanswered("scheduleAppointment " + playerServicesBuildingsTile(tile));
    return -1;
}

void PlayerServices::speedUpAppointment(const std::shared_ptr<engine::Tile>& tile, uint32_t, int32_t) {
    logUnanswered("speedUpAppointment " + playerServicesBuildingsTile(tile));
}

void PlayerServices::completeAppointment(const std::shared_ptr<engine::Tile>& tile, uint32_t, int32_t) {
    logUnanswered("completeAppointment " + playerServicesBuildingsTile(tile));
}

// An empty cost list could be read as "costs nothing"; nullopt keeps an unknown price apart from a
// free one.
std::optional<std::vector<std::shared_ptr<engine::vo::CostVO>>>
PlayerServices::getCostsForAppointment(const std::shared_ptr<engine::Tile>& tile, uint32_t, int32_t,
                                       const rt::Value&) {
    logUnanswered("getCostsForAppointment " + playerServicesBuildingsTile(tile));
    return std::nullopt;
}

// The percentage is neither kept nor logged; the log shows only which building it was meant for.
void PlayerServices::setBuildingHarvestPercent(const std::shared_ptr<engine::Tile>& tile, double, int32_t) {
    logUnanswered("setBuildingHarvestPercent " + playerServicesBuildingsTile(tile));
}

} // namespace game
