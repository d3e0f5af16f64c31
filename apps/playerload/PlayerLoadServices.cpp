#include "playerload/PlayerLoadServices.h"

#include "engine/creatures/MonsterManager.h"
#include "engine/creatures/MonsterTag.h"
#include "engine/defs/loot/LootTag.h"
#include "engine/defs/vo/BuildingTagVO.h"
#include "engine/iso/IsoVec.h"
#include "engine/records/BuildingAppointmentDataVO.h"
#include "engine/records/BuildingDataVO.h"
#include "engine/tiles/Tile.h"
#include "engine/tiles/TileTag.h"
#include "game/player/Player.h"
#include "managers/session/GlobalDataManager.h"
#include "rt/lang/Num.h"
#include "rt/lang/Value.h"
#include "rt/lang/Vector.h"

#include <algorithm>
#include <cmath>

namespace playerload {

namespace {

constexpr std::string_view kPlayerLoadServicesLootKey = "LootManager.lootTags";

std::string playerLoadServicesTile(const std::shared_ptr<engine::Tile>& tile) {
    return tile ? std::to_string(tile->luid()) : std::string("null");
}

} // namespace

std::shared_ptr<managers::vo::BuildingTagVO> PlayerLoadServices::getBuildingTag(int32_t buildingId) {
    const auto tags = managers::GlobalDataManager::getData("BuildingManager.allTags").as<rt::VectorObject>();
    for (size_t i = 0; tags && i < tags->items().size(); ++i) {
        auto tag = tags->items()[i].as<managers::vo::BuildingTagVO>();
        if (tag && tag->id == buildingId)
            return tag;
    }
    return nullptr;
}

std::optional<std::vector<std::shared_ptr<game::tracked::BuildingAppointmentDataVO>>>
PlayerLoadServices::getAppointmentDatas(const std::shared_ptr<engine::Tile>& tile, uint32_t, int32_t, int32_t,
                                        bool) {
    const auto& player = game::Player::allInstances().empty() ? nullptr : game::Player::allInstances().back();
    const auto building = player ? player->getBuildingData(tile->luid(), tile->levelID) : nullptr;
    if (!building)
        return std::nullopt;
    std::vector<std::shared_ptr<game::tracked::BuildingAppointmentDataVO>> jobs;
    for (const auto& [type, slots] : building->appointmentDataHash())
        jobs.insert(jobs.end(), slots.begin(), slots.end());
    if (jobs.empty())
        return std::nullopt;
    return jobs;
}

int32_t PlayerLoadServices::cancelAppointment(engine::Tile& building, int32_t type, int32_t slot) {
    m_Cancelled.push_back("cancelAppointment " + std::to_string(building.luid()) + " type " +
                          std::to_string(type) + " slot " + std::to_string(slot));
    return 0;
}

int32_t PlayerLoadServices::scheduleAppointment(const std::shared_ptr<engine::Tile>& tile, uint32_t type,
                                                int32_t slot, const rt::Value& options) {
    m_Calls.push_back("scheduleAppointment " + playerLoadServicesTile(tile) + " type " +
                      std::to_string(type) + " slot " + std::to_string(slot));
    return PlayerServices::scheduleAppointment(tile, type, slot, options);
}

int32_t PlayerLoadServices::registerUnclaimedRewardHandler(uint32_t mask, RewardHandler handler) {
    const int32_t id = m_NextRewardHandlerId++;
    m_RewardHandlers.push_back({id, mask, std::move(handler)});
    return id;
}

void PlayerLoadServices::unregisterUnclaimedRewardHandler(int32_t handlerId) {
    std::erase_if(m_RewardHandlers,
                  [handlerId](const RewardHandlerEntry& entry) { return entry.m_Id == handlerId; });
}

std::shared_ptr<engine::LootTag> PlayerLoadServices::getLootTagById(int32_t lootId) {
    const auto tags = managers::GlobalDataManager::getData(kPlayerLoadServicesLootKey).as<rt::VectorObject>();
    for (size_t i = 0; tags && i < tags->items().size(); ++i) {
        auto tag = tags->items()[i].as<engine::LootTag>();
        if (tag && tag->getID() == lootId)
            return tag;
    }
    return nullptr;
}

int32_t PlayerLoadServices::getBreedEggLootIdByMonsterId(int32_t monsterId) {
    const auto monster = managers::MonsterManager::getTagById(monsterId);
    const auto tags = managers::GlobalDataManager::getData(kPlayerLoadServicesLootKey).as<rt::VectorObject>();
    for (size_t i = 0; monster && tags && i < tags->items().size(); ++i) {
        auto tag = tags->items()[i].as<engine::LootTag>();
        if (tag && tag->invenType == "egg" && tag->eggRarityTypeId == monster->getRarityId() &&
            tag->eggElementId == monster->getElementId())
            return tag->getID();
    }
    return -1;
}

int32_t PlayerLoadServices::getFillAmount(std::string_view gameVar, double fraction) {
    const auto& player = game::Player::player();
    if (gameVar != "fuel" || !player)
        return PlayerServices::getFillAmount(gameVar, fraction);
    return rt::num::toInt32(std::floor(player->getMaxFuel() * fraction));
}

void PlayerLoadServices::purchaseExpansion(game::Player&, int32_t expansionId) {
    m_Calls.push_back("purchaseExpansion " + std::to_string(expansionId));
}

std::shared_ptr<engine::IsoVec>
PlayerLoadServices::nearestValidBuildingPlacement(const std::shared_ptr<engine::TileTag>& tag, int32_t,
                                                  int32_t) {
    m_Calls.push_back("nearestValidBuildingPlacement " +
                      (tag ? std::to_string(tag->id) : std::string("null")) + " at 0, 0");
    return std::make_shared<engine::IsoVec>(0, 0, 0);
}

} // namespace playerload
