#pragma once

#include "game/player/PlayerServices.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace playerload {

// The neighbours of a player loaded by playerload: the logging defaults,
// but for the building service, which the load asks for the jobs of the
// buildings (those come from the player's own building records), and the
// loot service (LootManager), which --grant gives rewards through. Calls the tool
// shows (cancelled jobs, scheduled jobs, expansions, placements) are recorded
// as output lines.
class PlayerLoadServices final : public game::PlayerServices {
public:
    // ---- buildings ----
    std::shared_ptr<managers::vo::BuildingTagVO> getBuildingTag(int32_t buildingId) override;
    std::optional<std::vector<std::shared_ptr<game::tracked::BuildingAppointmentDataVO>>>
    getAppointmentDatas(const std::shared_ptr<engine::Tile>& tile, uint32_t type, int32_t slot, int32_t sort,
                        bool ascending) override;
    int32_t cancelAppointment(engine::Tile& building, int32_t type, int32_t slot) override;
    // Recorded, then answered as the default does.
    int32_t scheduleAppointment(const std::shared_ptr<engine::Tile>& tile, uint32_t type, int32_t slot,
                                const rt::Value& options) override;

    // ---- loot service: managers::LootManager ----
    // The handler joins the loot service; each offer it answers is recorded
    // in m_Offers as "<mask> true" or "<mask> false".
    int32_t registerUnclaimedRewardHandler(uint32_t mask, RewardHandler handler) override;
    void unregisterUnclaimedRewardHandler(int32_t handlerId) override;
    std::shared_ptr<engine::LootTag> getLootTagById(int32_t lootId) override;
    int32_t getBreedEggLootIdByMonsterId(int32_t monsterId) override;
    // What the loot service's fill gives the main player.
    int32_t getFillAmount(std::string_view gameVar, double fraction) override;
    // Recorded; the home world that would sell it is not loaded.
    void purchaseExpansion(game::Player& player, int32_t expansionId) override;
    // No playfield: every placement search answers the grid origin, recorded.
    std::shared_ptr<engine::IsoVec> nearestValidBuildingPlacement(const std::shared_ptr<engine::TileTag>& tag,
                                                                  int32_t x, int32_t y) override;

    std::vector<std::string> m_Offers;
    std::vector<std::string> m_Cancelled;
    // The recorded calls since the last clear.
    std::vector<std::string> m_Calls;
};

} // namespace playerload
