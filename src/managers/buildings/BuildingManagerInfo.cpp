// What a building shows above itself: icons of what can be collected, the
// full-storage state, the countdown of its running job, and a habitat's pets.

#include "managers/buildings/BuildingManager.h"

#include "engine/creatures/Pet.h"
#include "engine/creatures/TalismanManager.h"
#include "engine/creatures/TalismanRecipeTag.h"
#include "engine/defs/loot/LootTag.h"
#include "engine/defs/loot/RewardTagLookups.h"
#include "engine/defs/vo/BuildingTagVO.h"
#include "engine/defs/vo/LaboratoryItemDataVO.h"
#include "engine/records/BuildingAppointmentDataVO.h"
#include "engine/records/BuildingDataVO.h"
#include "engine/tiles/Tile.h"
#include "managers/assets/UIManager.h"
#include "managers/buildings/EconomyServices.h"

#include <string>
#include <vector>

namespace managers {

namespace {

// Works out what a tile displays and hands it over: collect icons, the full-storage flag, the job
// whose time is counted down, and the pets of a habitat. updateBuildingInfo combines the first
// three, while updateBuildingOverlays passes on the pets. The building's type selects the rule in
// each case, and amounts come from the harvest methods without collecting. One look-up has an
// effect of its own: searching a laboratory for its countdown job reports finished crafts to the
// player's listeners.
constexpr std::string_view kInfoEventCraftLabItem = "kEventCraftLabItem";

// A name without an image gives an empty string, which pushIcon then drops.
std::string infoImage(std::string_view name) {
    return UIManager::getImageFilename(name, 0).value_or(std::string());
}

// The player must not be null. The upgrade has to match exactly, so an arena at upgrade 2 does not
// answer a question about upgrade 1.
bool infoHasArenaAtUpgrade(const std::shared_ptr<EconomyPlayer>& player, int32_t upgrade) {
    for (const auto& arena : player->getBuildingTiles(BuildingManager::kBuildingTypeArena)) {
        const auto record = arena ? BuildingManager::buildingDataOf(arena) : nullptr;
        if (record && record->upgrade() == upgrade)
            return true;
    }
    return false;
}

} // namespace

// Returns the image names in display order. An empty list is a valid answer and means there is
// nothing to collect.
std::vector<std::string> BuildingManager::getBuildingInfoIcons(const TilePtr& tile) {
    std::vector<std::string> icons;
    const auto tag = tile ? tile->getBuildingTag() : nullptr;
    if (!tag)
        return icons;
    const std::string& type = tag->type;
    const uint32_t defaultType = getAppointmentTypeDefaultForTile(tile);
    const int32_t slots = getAppointmentCapacity(tile, defaultType);
    // An image the catalogue lacks is left out rather than drawn empty.
    const auto pushIcon = [&](std::string name) {
        if (!name.empty())
            icons.push_back(std::move(name));
    };
    // Adds one icon per finished slot, so a building with three finished jobs can show three.
    // nameOf gets that slot's job, which the laboratory and the forge need to find the picture of
    // what was made.
    const auto perFinished = [&](const auto& nameOf) {
        for (int32_t slot = 0; slot < slots; ++slot) {
            if (!isAppointmentFinished(tile, kAppointmentTypeDefault, slot))
                continue;
            pushIcon(nameOf(getAppointmentData(tile, defaultType, slot)));
        }
    };
    if (type == kBuildingTypeBreeding) {
        perFinished([](const JobPtr&) { return infoImage("collectible_egg"); });
    } else if (type == kBuildingTypeCrystallizer) {
        perFinished([](const JobPtr&) { return infoImage("collectible_crystal"); });
    } else if (type == kBuildingTypeFusion || type == kBuildingTypeIncubation) {
        perFinished([](const JobPtr&) { return infoImage("collectible_pet"); });
    } else if (type == kBuildingTypeLaboratory) {
        perFinished([](const JobPtr& job) {
            // Each step may fail to find its entry; the empty name at the end then means no icon
            // for this slot.
            const auto item = job ? job->getLaboratoryItemData() : nullptr;
            const auto loot = item ? engine::RewardTagLookups::current().getLootTagById(item->getLootId()) : nullptr;
            return loot ? loot->getFilename() : std::string();
        });
    } else if (type == kBuildingTypeCosmicForge) {
        perFinished([](const JobPtr& job) {
            const auto recipe = job ? TalismanManager::getRecipeTag(job->getRecipeId()) : nullptr;
            const auto loot =
                recipe ? engine::RewardTagLookups::current().getTalismanLootByRarity(recipe->m_Rarity) : nullptr;
            return loot ? loot->getFilename() : std::string();
        });
    } else if (type == kBuildingTypeHabitat) {
        // The threshold keeps the icon from coming back moments after a collection. With a
        // capacity of 500, a harvest of 499 shows the single coin and 500 shows the full picture.
        if (isHabitatThresholdMet(tile))
            pushIcon(infoImage(getBuildingHarvest(tile, false, nullptr, false) < getBuildingHarvestMax(tile)
                                          ? "lunar_coin"
                                          : "lunar_coins"));
    } else if (type == kBuildingTypeCosmicDustCollector) {
        if (isCosmicDustCollectorThresholdMet(tile))
            pushIcon(infoImage(getBuildingHarvest(tile, false, nullptr, false) < getBuildingHarvestMax(tile)
                                          ? "cosmic_dust"
                                          : "cosmic_dusts"));
    } else if (type == kBuildingTypeArena) {
        auto& services = EconomyServices::get();
        const auto player = services.mainPlayer();
        // Any arena of the player at upgrade 1 will do, not necessarily this tile, and a
        // tournament must be running or open for registration.
        if (player && infoHasArenaAtUpgrade(player, 1) &&
            (services.isAnyTournamentActive() || services.isAnyTournamentRegistrationOpen()))
            pushIcon(infoImage("arena_swords"));
    }
    return icons;
}

// Full refers to the player's storage and not to what the building itself holds. The comparison
// includes amounts above the limit, since a player may hold more than the maximum.
bool BuildingManager::isBuildingStorageFull(const TilePtr& tile) {
    const auto tag = tile ? tile->getBuildingTag() : nullptr;
    const auto player = EconomyServices::get().mainPlayer();
    if (!tag || !player)
        return false;
    if (tag->type == kBuildingTypeHabitat)
        return player->getGameVar("currency") >= player->getMaxCurrency();
    if (tag->type == kBuildingTypeCosmicDustCollector)
        return player->getGameVar("dust") >= player->getMaxDust();
    return false;
}

// Picks the one job whose time is shown. Construction comes first, then an upgrade, and only then
// the work that belongs to the building's type; null means there is no countdown.
BuildingManager::JobPtr BuildingManager::getCountdownJob(const TilePtr& tile) {
    const auto tag = tile ? tile->getBuildingTag() : nullptr;
    if (!tag)
        return nullptr;
    const auto firstScheduled = [&](uint32_t type, int32_t sort) -> JobPtr {
        // Asked first, so a list is fetched only when a job of this type is scheduled.
        if (!isAppointmentScheduled(tile, type, kAppointmentSlotScheduled))
            return nullptr;
        const auto jobs = getAppointmentDatas(tile, type, kAppointmentSlotScheduled, sort, true);
        return jobs && !jobs->empty() ? jobs->front() : nullptr;
    };
    // Checked for every type of building, so a breeding building under construction shows its
    // construction and not a breeding job.
    if (auto job = firstScheduled(kAppointmentTypeConstruction, kAppointmentSortTimeRemaining))
        return job;
    if (auto job = firstScheduled(kAppointmentTypeUpgrade, kAppointmentSortTimeRemaining))
        return job;
    const std::string& type = tag->type;
    if (type == kBuildingTypeBreeding)
        return firstScheduled(kAppointmentTypeBreed, kAppointmentSortTimeRemaining);
    if (type == kBuildingTypeCrystallizer)
        return firstScheduled(kAppointmentTypeCrystallize, kAppointmentSortFinishTime);
    if (type == kBuildingTypeFusion)
        return firstScheduled(kAppointmentTypeFuse, kAppointmentSortFinishTime);
    if (type == kBuildingTypeIncubation)
        return firstScheduled(kAppointmentTypeIncubate, kAppointmentSortFinishTime);
    if (type == kBuildingTypeCosmicForge)
        return firstScheduled(kAppointmentTypeCraftRecipe, kAppointmentSortFinishTime);
    if (type == kBuildingTypeQuantum)
        return firstScheduled(kAppointmentTypeQuantumLunarBoost, kAppointmentSortFinishTime);
    if (type != kBuildingTypeLaboratory)
        return nullptr;
    // Crafts in the order they were queued, then the item upgrades.
    JobList queue = getAppointmentDatas(tile, kAppointmentTypeCraftItem, kAppointmentSlotScheduled,
                                        kAppointmentSortStartTime, true)
                        .value_or(JobList{});
    // Appended after the crafts, so an upgrade is shown only when no unfinished craft is left in
    // the queue.
    if (const auto upgrades = getAppointmentDatas(tile, kAppointmentTypeUpgradeItem, kAppointmentSlotScheduled,
                                                  kAppointmentSortNone, true))
        queue.insert(queue.end(), upgrades->begin(), upgrades->end());
    const auto player = EconomyServices::get().mainPlayer();
    for (const auto& job : queue) {
        // The first unfinished job ends the search. Finished ones ahead of it are reported to the
        // listeners on the way, and again on a later call if they are still scheduled then.
        if (!job->isFinished(now()))
            return job;
        // The job carries the item data to the listeners.
        if (player)
            player->dispatchAppointmentEvent(kInfoEventCraftLabItem, job);
    }
    return nullptr;
}

void BuildingManager::updateBuildingInfo(const TilePtr& tile) {
    if (!tile || !tile->getBuildingTag())
        return;
    // An empty icon list is passed on too, so icons that no longer apply are replaced.
    tile->setInfosByFilename(getBuildingInfoIcons(tile), isBuildingStorageFull(tile));
    if (const auto job = getCountdownJob(tile))
        tile->displayTimer(job);
}

// The position in the result is the slot number, and a slot without a pet holds null. A capacity
// of 3 with only slot 1 taken gives null, pet, null, so callers must check each entry.
std::vector<std::shared_ptr<engine::Pet>> BuildingManager::getHabitatPets(const TilePtr& tile) {
    std::vector<std::shared_ptr<engine::Pet>> pets;
    const auto tag = tile ? tile->getBuildingTag() : nullptr;
    if (!tag || tag->type != kBuildingTypeHabitat)
        return pets;
    const auto player = EconomyServices::get().mainPlayer();
    const int32_t slots = getAppointmentCapacity(tile, getAppointmentTypeDefaultForTile(tile));
    for (int32_t slot = 0; slot < slots; ++slot) {
        const auto job = getAppointmentData(tile, kAppointmentTypeFarm, slot);
        // Without a player every entry is null, but the list keeps its full length.
        pets.push_back(job && job->isScheduled() && player ? player->getPetByPetIndex(job->getPetIndex()) : nullptr);
    }
    return pets;
}

void BuildingManager::updateBuildingOverlays(const TilePtr& tile) {
    const auto tag = tile ? tile->getBuildingTag() : nullptr;
    if (!tag || tag->type != kBuildingTypeHabitat)
        return;
    EconomyServices::get().setHabitatPets(tile, getHabitatPets(tile));
}

} // namespace managers
