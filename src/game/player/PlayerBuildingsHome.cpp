// The home world as the player answers for it: habitat harvests, the
// spaceship's room, the build table and the shield.

#include "game/player/Player.h"

#include "engine/defs/vo/BuildingUpgradeVO.h"
#include "engine/events/CustomEvent.h"
#include "engine/records/BuildingAppointmentDataVO.h"
#include "engine/records/DDLArray.h"
#include "engine/tiles/Tile.h"
#include "game/player/PlayerServices.h"
#include "generated/io2/PlayerSaveData.h"
#include "generated/io2/TileSaveData.h"
#include "managers/session/TimeManager.h"
#include "rt/lang/Num.h"
#include "rt/lang/Value.h"

#include <algorithm>
#include <string>

namespace game {

namespace {

constexpr uint32_t kPlayerBuildingsHomeApptConstruction = 12;
constexpr int32_t kPlayerBuildingsHomeSlotScheduled = -3;
// The room of the ship before the player has a space ship building.
constexpr int32_t kPlayerBuildingsHomeDefaultShipSize = 10;
constexpr std::string_view kPlayerBuildingsHomeSpaceShip = "space ship";

// Harvest and shield times are handled here as whole int32 values, so the server time is narrowed
// before use.
int32_t playerBuildingsHomeNow() {
    return rt::num::toInt32(managers::TimeManager::getServerTime());
}

} // namespace

// ---- habitats --------------------------------------------------------------------------

void Player::setHabitatPercent(double percent, int32_t timestamp) {
    // A timestamp of -1 asks for the current server time. It is read once ahead of the loop, so
    // all tiles are given the same moment.
    if (timestamp == -1)
        timestamp = playerBuildingsHomeNow();
    PlayerServices& services = PlayerServices::get();
    // Every tile goes to the building service, which fills the ones that harvest.
    for (const auto& tile : buildTable) {
        if (tile)
            services.setBuildingHarvestPercent(tile, percent, timestamp);
    }
}

// ---- spaceship -------------------------------------------------------------------------

int32_t Player::getTotalSpaceShipSize(int32_t upgradeLevel) const {
    // Gives the ship's room at the level asked for, which need not be the level the ship is at
    // now. The default of 10 answers both for a player without a ship and for a level with no
    // upgrade data.
    const auto ships = getBuildingTiles(kPlayerBuildingsHomeSpaceShip);
    if (!ships)
        return kPlayerBuildingsHomeDefaultShipSize;
    // The first ship found decides; further ones add no room. front() needs a non-empty list, so a
    // result that is set must hold at least one tile.
    const auto& ship = ships->front();
    const auto upgrade =
        PlayerServices::get().getBuildingUpgrade(ship->getBuildingTag(), ship->buildingData(), upgradeLevel);
    return upgrade ? upgrade->spaceShipSlots : kPlayerBuildingsHomeDefaultShipSize;
}

void Player::setSpaceshipLevel(int32_t level) {
    if (m_PlayerSaveData)
        m_PlayerSaveData->setSpaceshipLevel(level);
}

int32_t Player::getSpaceshipLevel() const {
    return m_PlayerSaveData ? m_PlayerSaveData->getSpaceshipLevel() : 0;
}

// ---- build table -----------------------------------------------------------------------

bool Player::inBuildTable(const std::shared_ptr<engine::Tile>& tile) const {
    // Compares pointers, so another Tile object with the same luid does not count as listed. The
    // null test matters because the table may hold null entries, which a null argument would
    // otherwise match.
    return tile && std::find(buildTable.begin(), buildTable.end(), tile) != buildTable.end();
}

int32_t Player::buildTableCount(int32_t tileTagId) const {
    return static_cast<int32_t>(
        std::count_if(buildTable.begin(), buildTable.end(),
                      [tileTagId](const auto& tile) { return tile && tile->id() == tileTagId; }));
}

// Counts the tiles with this tag id that are not waiting on a scheduled construction job. With
// three such tiles, one of them still scheduled, the result is 2 while buildTableCount gives 3.
int32_t Player::constructionCompleteCount(int32_t tileTagId) const {
    PlayerServices& services = PlayerServices::get();
    int32_t count = 0;
    for (const auto& tile : buildTable) {
        if (!tile || tile->id() != tileTagId)
            continue;
        const auto job = services.getAppointmentData(tile, kPlayerBuildingsHomeApptConstruction,
                                                     kPlayerBuildingsHomeSlotScheduled);
        // A tile without a construction job counts as complete, and so does one whose job is no
        // longer scheduled.
        if (!job || !job->isScheduled())
            ++count;
    }
    return count;
}

// Searches the table of the main player, not that of the object it is called on. Null means either
// that there is no main player or that no tile has this luid.
std::shared_ptr<engine::Tile> Player::getTileFromBuildTable(int32_t luid) const {
    const auto& mainPlayer = player();
    if (!mainPlayer)
        return nullptr;
    for (const auto& tile : mainPlayer->buildTable) {
        if (tile && tile->luid() == luid)
            return tile;
    }
    return nullptr;
}

// The result tells only whether the tile stood in buildTable. For a non-null tile the service data
// and save record are removed and the event is sent even when the result is false.
bool Player::removeTileFromBuildTable(const std::shared_ptr<engine::Tile>& tile) {
    if (!tile)
        return false;
    PlayerServices::get().removeTileData(tile->luid(), -1);
    const auto found = std::find(buildTable.begin(), buildTable.end(), tile);
    const bool wasListed = found != buildTable.end();
    if (wasListed)
        buildTable.erase(found);
    if (m_PlayerSaveData) {
        const auto& tiles = m_PlayerSaveData->m_Tiles;
        for (int32_t i = 0; i < tiles->length(); ++i) {
            auto record = tiles->recordAt<io2::TileSaveData>(i);
            // The table was searched by pointer, but save records are matched by luid.
            if (!record || record->getLuid() != tile->luid())
                continue;
            // The local shared pointer keeps the record alive once it has left the list, so
            // destroy() still has an object to work on. The loop ends here, so the shifted indices
            // do no harm.
            tiles->splice(i, 1);
            record->destroy();
            break;
        }
    }
    // The main player announces for every player (this one without a main player).
    Player& announcer = player() ? *player() : *this;
    // Sent last, so listeners find the table and the save data already without the tile. The event
    // carries the tag id, not the luid, and so does not tell which of several equal buildings
    // went.
    CustomEvent event(std::string(EVENT_TILE_REMOVED), rt::Value(tile->id()));
    announcer.dispatchEvent(event);
    return wasListed;
}

// ---- shield ----------------------------------------------------------------------------

int32_t Player::getShieldEndTime() const {
    return m_PlayerSaveData ? m_PlayerSaveData->getShieldEndTime() : 0;
}

// The shield has no flag of its own: it is derived from the end time, so nothing has to be reset
// when it runs out.
bool Player::hasShield() const {
    return managers::TimeManager::timeUntilSTS(getShieldEndTime()) > 0;
}

void Player::addShieldTime(int32_t seconds) {
    if (!m_PlayerSaveData)
        return;
    // Time added to a running shield extends it; to an ended one, starts from now.
    const int32_t end = std::max(getShieldEndTime(), playerBuildingsHomeNow());
    // With now at 1000, adding 300 to an end time of 1600 gives 1900, and to an end time of 400
    // gives 1300. The sum is made in double because an int32 addition could overflow.
    m_PlayerSaveData->setShieldEndTime(rt::num::toInt32(static_cast<double>(end) + seconds));
    // The payload is -1 and not the seconds added, and clearShieldTime sends the same event.
    // Listeners have to read the new end time themselves.
    CustomEvent event(std::string(kEventAddShieldTime), rt::Value(-1));
    dispatchEvent(event);
}

// Ends a running shield by moving its end to now. If none is running, the stored end time stays as
// it was and no event is sent.
void Player::clearShieldTime() {
    if (!m_PlayerSaveData || !hasShield())
        return;
    m_PlayerSaveData->setShieldEndTime(playerBuildingsHomeNow());
    CustomEvent event(std::string(kEventAddShieldTime), rt::Value(-1));
    dispatchEvent(event);
}

} // namespace game
