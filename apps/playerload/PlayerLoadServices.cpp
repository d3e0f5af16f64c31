/*
 * Answers a loaded player's service calls from what is already in memory: building tags from the
 * global data table, appointments from the player's own building records, and loot questions from
 * LootManager. Calls that would act on a game world leave text lines in m_Calls or m_Cancelled
 * instead, in the order they arrive. Reward handlers do join LootManager, wrapped so that their
 * answers are noted in m_Offers. The lists only grow here, so whoever prints them decides when to
 * clear them.
 */
#include "playerload/PlayerLoadServices.h"

#include "engine/creatures/MonsterManager.h"
#include "engine/creatures/MonsterTag.h"
#include "engine/defs/loot/LootTag.h"
#include "engine/defs/vo/BuildingTagVO.h"
#include "engine/iso/IsoVec.h"
#include "engine/records/BuildingAppointmentDataVO.h"
#include "engine/records/BuildingDataVO.h"
#include "engine/records/UnclaimedRewardVO.h"
#include "engine/tiles/Tile.h"
#include "engine/tiles/TileTag.h"
#include "game/player/Player.h"
#include "managers/loot/LootManager.h"
#include "managers/session/GlobalDataManager.h"
#include "rt/lang/Num.h"
#include "rt/lang/Value.h"
#include "rt/lang/Vector.h"

#include <algorithm>
#include <cmath>

namespace playerload {

namespace {

std::string playerLoadServicesTile(const std::shared_ptr<engine::Tile>& tile) {
    return tile ? std::to_string(tile->luid()) : std::string("null");
}

} // namespace

std::shared_ptr<managers::vo::BuildingTagVO> PlayerLoadServices::getBuildingTag(int32_t buildingId) {
    // The table is fetched again on each call, so a lookup made before the global data is read
    // finds no vector and returns null. With duplicate ids the first tag wins.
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
    // The conditional yields a shared_ptr by value, and the const reference keeps that temporary
    // alive to the end of the function. With several instances the last one in the list is asked.
    const auto& player = game::Player::allInstances().empty() ? nullptr : game::Player::allInstances().back();
    const auto building = player ? player->getBuildingData(tile->luid(), tile->levelID) : nullptr;
    if (!building)
        return std::nullopt;
    // Type, slot, sort and direction are ignored: the jobs of every type go into one list, in the
    // order of the building's hash.
    std::vector<std::shared_ptr<game::tracked::BuildingAppointmentDataVO>> jobs;
    for (const auto& [type, slots] : building->appointmentDataHash())
        jobs.insert(jobs.end(), slots.begin(), slots.end());
    // A building without jobs answers the same as an unknown building, so a caller that gets a
    // list can count on at least one entry.
    if (jobs.empty())
        return std::nullopt;
    return jobs;
}

int32_t PlayerLoadServices::cancelAppointment(engine::Tile& building, int32_t type, int32_t slot) {
    // Kept apart from m_Calls because the tool prints these lines right after the load, before a
    // grant or command runs.
    m_Cancelled.push_back("cancelAppointment " + std::to_string(building.luid()) + " type " +
                          std::to_string(type) + " slot " + std::to_string(slot));
    return 0;
}

int32_t PlayerLoadServices::scheduleAppointment(const std::shared_ptr<engine::Tile>& tile, uint32_t type,
                                                int32_t slot, const rt::Value& options) {
    // The line is written before the default runs, so the call is on record whatever the default
    // answers. A null tile is written as "null".
    m_Calls.push_back("scheduleAppointment " + playerLoadServicesTile(tile) + " type " +
                      std::to_string(type) + " slot " + std::to_string(slot));
    return PlayerServices::scheduleAppointment(tile, type, slot, options);
}

int32_t PlayerLoadServices::registerUnclaimedRewardHandler(uint32_t mask, RewardHandler handler) {
    // The wrapper captures this object, so it must outlive the registration in LootManager. The
    // real handler runs first and its answer is passed on unchanged: mask 4 with a handler that
    // declines records "4 false" and returns false.
    return managers::LootManager::registerUnclaimedRewardHandler(
        mask, [this, mask, handler = std::move(handler)](const game::vo::UnclaimedRewardVO& reward) {
            const bool took = handler(reward);
            m_Offers.push_back(std::to_string(mask) + (took ? " true" : " false"));
            return took;
        });
}

void PlayerLoadServices::unregisterUnclaimedRewardHandler(int32_t handlerId) {
    managers::LootManager::unregisterUnclaimedRewardHandler(handlerId);
}

std::shared_ptr<engine::LootTag> PlayerLoadServices::getLootTagById(int32_t lootId) {
    return managers::LootManager::getTagById(lootId);
}

int32_t PlayerLoadServices::getBreedEggLootIdByMonsterId(int32_t monsterId) {
    const auto egg = managers::LootManager::getBreedEggByMonsterId(monsterId);
    // -1 stands for a monster without a breed egg.
    return egg ? egg->getID() : -1;
}

int32_t PlayerLoadServices::getFillAmount(std::string_view gameVar, double fraction) {
    return managers::LootManager::getFillAmount(gameVar, fraction);
}

void PlayerLoadServices::purchaseExpansion(game::Player&, int32_t expansionId) {
    m_Calls.push_back("purchaseExpansion " + std::to_string(expansionId));
}

std::shared_ptr<engine::IsoVec>
PlayerLoadServices::nearestValidBuildingPlacement(const std::shared_ptr<engine::TileTag>& tag, int32_t,
                                                  int32_t) {
    // The requested coordinates are not looked at; the text always ends in "at 0, 0" to match the
    // vector returned, as in "nearestValidBuildingPlacement 12 at 0, 0" for tag 12.
    m_Calls.push_back("nearestValidBuildingPlacement " +
                      (tag ? std::to_string(tag->id) : std::string("null")) + " at 0, 0");
    return std::make_shared<engine::IsoVec>(0, 0, 0);
}

} // namespace playerload
