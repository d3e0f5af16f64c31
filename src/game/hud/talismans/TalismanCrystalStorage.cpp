/*
 * Finds the current player's first crystallizer and reads its finished crystal storage jobs; the
 * result of the first method can go straight into the second, null included.
 */
#include "game/hud/talismans/TalismanCrystalStorage.h"

#include "engine/tiles/Tile.h"
#include "game/player/Player.h"

namespace game::hud {

std::shared_ptr<engine::Tile> TalismanCrystalStorage::firstCrystallizer() {
    const auto& player = Player::player();
    if (!player)
        return nullptr;
    const Player::BuildingTileList tiles = player->getBuildingTiles("crystallizer");
    // Both a missing list and an empty one count as having no crystallizer; front() on an empty
    // list would be undefined.
    if (!tiles || tiles->empty())
        return nullptr;
    return tiles->front();
}

managers::BuildingManager::JobList
TalismanCrystalStorage::storedJobs(const std::shared_ptr<engine::Tile>& crystallizer) {
    using BM = managers::BuildingManager;
    if (!crystallizer)
        return {};
    auto jobs = BM::getAppointmentDatas(crystallizer, BM::kAppointmentTypeCrystalStorage, BM::kAppointmentSlotFinished,
                                        BM::kAppointmentSortNone, true);
    // A missing result becomes an empty list, so callers can loop without a check.
    return jobs ? std::move(*jobs) : BM::JobList();
}

} // namespace game::hud
