// The harvest of habitats (lunar from their pets' farm jobs) and cosmic dust
// collectors (dust from their one job): computed, collected, capped and set.

#include "managers/buildings/BuildingManager.h"

#include "engine/creatures/Pet.h"
#include "engine/creatures/vo/MonsterRarityTagVO.h"
#include "engine/defs/Macro.h"
#include "engine/defs/vo/BuildingTagVO.h"
#include "engine/records/BuildingAppointmentDataVO.h"
#include "engine/records/BuildingDataVO.h"
#include "engine/tiles/Tile.h"
#include "managers/buildings/EconomyServices.h"
#include "managers/buildings/QuantumManager.h"
#include "rt/lang/Num.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

namespace managers {

namespace {

// Turns the time a job has run into whole units of lunar currency or dust, caps them, and on
// collection pays the current level's owner and restarts the job clocks. getBuildingHarvest does
// this arithmetic for both kinds of building, and the harvest calls and threshold checks are built
// on it. Uncollected production is not kept as a number: it follows from each job's start time, so
// moving that start is how a building is emptied or filled. With collect false nothing changes,
// which lets the checks look at the amount freely. Free storage is read from the main player,
// while pets and payment go through the level owner.
constexpr std::string_view kHarvestDustRate = "CosmicDustCollectorRate";
constexpr std::string_view kHarvestDustCap = "CosmicDustCollectorCap";

bool harvestIsType(const BuildingManager::TilePtr& tile, std::string_view type) {
    return tile && tile->getBuildingTag() && tile->getBuildingTag()->type == type;
}

// A tile without a quality entry holds nothing, and a negative capacity counts as 0, so the cap
// can go into std::min without turning a harvest negative.
int32_t harvestHabitatCap(const BuildingManager::TilePtr& tile) {
    const auto quality = BuildingManager::getCurrentQuality(tile, -1);
    return quality ? std::max(0, quality->m_HabitatLunarCapacity) : 0;
}

// A tile without a record counts as upgrade 0, so the macro look-ups below still get a level to
// ask for.
int32_t harvestUpgradeOf(const BuildingManager::TilePtr& tile) {
    const auto& record = BuildingManager::peekBuildingData(tile);
    return record ? record->upgrade() : 0;
}

int32_t harvestDustCap(const BuildingManager::TilePtr& tile) {
    return rt::num::toPositiveIntClamped(game::Macro::getVal(kHarvestDustCap, harvestUpgradeOf(tile), 0));
}

// Dust per hour; getBuildingHarvest divides it by 3600. A rate that is not finite or not above 0
// becomes 0, so a bad table value yields no dust instead of a NaN or a negative amount.
double harvestDustRate(const BuildingManager::TilePtr& tile) {
    const double rate = game::Macro::getVal(kHarvestDustRate, harvestUpgradeOf(tile), 0);
    return std::isfinite(rate) && rate > 0 ? rate : 0;
}

// The free storage of a currency; never below 0, so a player already over
// the limit collects nothing rather than a negative amount.
int32_t harvestFreeSpace(std::string_view gameVar, bool dust) {
    // No player means no room, so a harvest limited to storage comes out as 0.
    const auto player = EconomyServices::get().mainPlayer();
    if (!player)
        return 0;
    const int64_t max = dust ? player->getMaxDust() : player->getMaxCurrency();
    const int64_t held = player->getGameVar(gameVar);
    // The clamp to the int32 range is what makes the cast lossless: room for 5000000000 is
    // reported as 2147483647.
    return static_cast<int32_t>(std::clamp<int64_t>(max - held, 0, 2147483647));
}

} // namespace

// Returns the whole units ready now. collect also pays them out and restarts clocks;
// limitToStorage bounds them by the player's free space as well. The pet argument is ignored,
// since a building is harvested as a whole, and any other type of building yields 0.
int32_t BuildingManager::getBuildingHarvest(const TilePtr& tile, bool collect, const std::shared_ptr<engine::Pet>&,
                                            bool limitToStorage) {
    if (!tile || !tile->getBuildingTag() || !peekBuildingData(tile))
        return 0;
    auto& services = EconomyServices::get();
    const std::string& type = tile->getBuildingTag()->type;
    // One reading serves the amounts and the restart, so no time between the two is lost or
    // counted twice.
    const double time = now();
    if (type == kBuildingTypeHabitat) {
        const int32_t slots = getAppointmentCapacity(tile, kAppointmentTypeFarm);
        const auto booster = services.getBuildingOnIsland(tile, kBuildingTypeQuantum);
        double multiplier = 1;
        if (booster) {
            // The passive perk is a share added to 1 and overdrive multiplies the result: a perk
            // of 0.5 with an overdrive factor of 2 gives (0.5 + 1) * 2 = 3.
            multiplier = QuantumManager::getPassivePerk(booster, -1) + 1;
            if (QuantumManager::inOverdrive(booster))
                multiplier *= QuantumManager::getOverdrivePerk(booster);
        }
        const auto owner = services.getCurLevelOwner();
        std::vector<JobPtr> producing;
        double sum = 0;
        // The slot list once: every slot below the count is in it.
        const JobList* jobs = slots > 0 ? getAppointmentDatasForType(tile, kAppointmentTypeFarm) : nullptr;
        // Bounded by both the list and the capacity, so entries past the building's slot count
        // produce nothing.
        const size_t count = jobs ? std::min(jobs->size(), static_cast<size_t>(slots)) : 0;
        // In passes, a few slots at a time: first every slot's job record, then
        // every pet, then the sums. The records and pets of a large home world
        // lie outside the cache; read one after the other within a pass they
        // are fetched together instead of one wait per slot. The pets are only
        // read here, so the lookup takes no reference on them.
        constexpr size_t kHarvestBatch = 8;
        // These point into the slot list, so that list must not change while a batch is being
        // worked on.
        std::array<const JobPtr*, kHarvestBatch> batchJobs{};
        std::array<int32_t, kHarvestBatch> batchIndices{};
        std::array<const engine::Pet*, kHarvestBatch> batchPets{};
        for (size_t first = 0; first < count; first += kHarvestBatch) {
            size_t filled = 0;
            // With a count of 10 the batches are slots 0 to 7, then 8 and 9.
            for (size_t slot = first; slot < std::min(count, first + kHarvestBatch); ++slot) {
                const JobPtr& job = (*jobs)[slot];
                // Idle slots are skipped and the batch stays packed, so a position in it is not a
                // slot number.
                if (job && job->isScheduled()) {
                    batchJobs[filled] = &job;
                    batchIndices[filled++] = job->getPetIndex();
                }
            }
            if (!owner || filled == 0)
                continue;
            owner->peekPetsByPetIndex(batchIndices.data(), filled, batchPets.data());
            for (size_t at = 0; at < filled; ++at) {
                const engine::Pet* pet = batchPets[at];
                // canHarvest answers 0 for yes. A pet that cannot be harvested adds nothing and
                // its job stays out of producing, so its clock runs on through a collection.
                if (!pet || pet->canHarvest() != 0)
                    continue;
                const JobPtr& job = *batchJobs[at];
                const double amount =
                    job->getTimeElapsedSinceStart(time) * multiplier * pet->lunarProductionPerSecond();
                // The comparison is also false for NaN, which would otherwise spoil the whole sum.
                if (amount > 0) {
                    if (collect)
                        producing.push_back(job);
                    // Fractions are added up first and converted once below, so rounding happens
                    // per building and not per pet.
                    sum += amount;
                }
            }
        }
        // A sum of 900 with a capacity of 500 gives 500, and with room for only 200 in storage it
        // ends at 200.
        double total = std::min(sum, static_cast<double>(harvestHabitatCap(tile)));
        if (limitToStorage)
            total = std::min(total, static_cast<double>(harvestFreeSpace("currency", false)));
        const int32_t whole = rt::num::toPositiveIntClamped(total);
        if (collect) {
            if (whole > 0 && owner) {
                owner->adjustGameVar("currency", whole, "habitat");
                tile->setInfosByFilename({}, false);
            }
            // Production past the cap or the free space is lost.
            for (const auto& job : producing)
                job->startAt(time, time);
        }
        return whole;
    }
    if (type == kBuildingTypeCosmicDustCollector) {
        const auto job = getAppointmentData(tile, kAppointmentTypeDust, 0);
        if (!job || !job->isScheduled())
            return 0;
        // The hourly rate becomes a rate per second: at 120 an hour, 600 seconds give about 20.
        const double produced = job->getTimeElapsedSinceStart(time) * (harvestDustRate(tile) / 3600.0);
        int32_t amount = std::min(harvestDustCap(tile), rt::num::toPositiveIntClamped(produced));
        if (limitToStorage)
            amount = std::min(amount, harvestFreeSpace("dust", true));
        if (collect) {
            if (amount > 0) {
                if (const auto owner = services.getCurLevelOwner())
                    owner->adjustGameVar("dust", amount, "cosmic dust collector");
                tile->setInfosByFilename({}, false);
            }
            // The clock restarts whatever the amount, so a caller that only wants to look must
            // pass collect as false.
            job->startAt(time, time);
        }
        return amount;
    }
    return 0;
}

// The building's own cap without regard to the player's storage. The info icons compare it with an
// unlimited harvest to tell a full building from a partly filled one.
int32_t BuildingManager::getBuildingHarvestMax(const TilePtr& tile, bool) {
    if (!tile || !tile->getBuildingTag() || !peekBuildingData(tile))
        return 0;
    if (harvestIsType(tile, kBuildingTypeHabitat))
        return harvestHabitatCap(tile);
    if (harvestIsType(tile, kBuildingTypeCosmicDustCollector))
        return harvestDustCap(tile);
    return 0;
}

int32_t BuildingManager::harvestLunarFromTile(const TilePtr& tile, const std::shared_ptr<engine::Pet>& pet) {
    const int32_t amount = getBuildingHarvest(tile, true, pet, true);
    if (amount > 0)
        EconomyServices::get().collectLunarAnimation(amount, tile);
    return amount;
}

// The tile's type, not the method called, decides what is collected; the two harvest calls differ
// only in the animation.
int32_t BuildingManager::harvestDustFromTile(const TilePtr& tile, const std::shared_ptr<engine::Pet>& pet) {
    const int32_t amount = getBuildingHarvest(tile, true, pet, true);
    if (amount > 0)
        EconomyServices::get().collectDustAnimation(amount, tile);
    return amount;
}

// Five seconds at level 1 and ten more per level, held between 1 and 120: level 3 gives 25, level
// 13 would give 125 and is cut to 120, level 0 would give -5 and is raised to 1. The 64-bit
// product keeps extreme levels from overflowing.
int32_t BuildingManager::collectThresholdSeconds(int32_t playerLevel) {
    const int64_t seconds = 5 + (static_cast<int64_t>(playerLevel) - 1) * 10;
    return static_cast<int32_t>(std::clamp<int64_t>(seconds, 1, 120));
}

bool BuildingManager::isHabitatThresholdMet(const TilePtr& tile) {
    auto& services = EconomyServices::get();
    // Asked without the storage limit, so a player whose storage is full still sees that the
    // habitat has something to collect.
    if (!services.showLunarCollect() || getBuildingHarvest(tile, false, nullptr, false) <= 0)
        return false;
    const auto player = services.mainPlayer();
    if (!player)
        return false;
    const int32_t threshold = collectThresholdSeconds(player->level());
    const double time = now();
    const auto jobs = getAppointmentDatas(tile, kAppointmentTypeFarm, kAppointmentSlotScheduled,
                                          kAppointmentSortNone, true);
    for (size_t i = 0; jobs && i < jobs->size(); ++i) {
        const auto& job = (*jobs)[i];
        const auto pet = player->getPetByPetIndex(job->getPetIndex());
        // One harvestable pet that has worked long enough is sufficient for the whole habitat.
        if (pet && pet->canHarvest() == 0 && job->getTimeElapsedSinceStart(time) >= threshold)
            return true;
    }
    return false;
}

bool BuildingManager::isCosmicDustCollectorThresholdMet(const TilePtr& tile) {
    if (getBuildingHarvest(tile, false, nullptr, false) < 1)
        return false;
    const auto player = EconomyServices::get().mainPlayer();
    const auto job = getAppointmentData(tile, kAppointmentTypeDust, 0);
    // Without a player the level 1 threshold of 5 seconds applies.
    return job && job->getTimeElapsedSinceStart(now()) >= collectThresholdSeconds(player ? player->level() : 1);
}

void BuildingManager::setBuildingHarvestPercent(const TilePtr& tile, double fraction, double time) {
    // Must come before the clamp, because std::clamp hands a NaN back unchanged.
    if (!std::isfinite(fraction))
        fraction = 0;
    fraction = std::clamp(fraction, 0.0, 1.0);
    setBuildingHarvestByAmount(tile, fraction * harvestHabitatCap(tile), time);
}

// Fills a habitat by moving its job clocks back: the amount is split evenly over the working jobs,
// and each is set to have started as long ago as its pet needs to produce its share.
void BuildingManager::setBuildingHarvestByAmount(const TilePtr& tile, double amount, double time) {
    if (!harvestIsType(tile, kBuildingTypeHabitat) || !buildingDataOf(tile))
        return;
    const auto jobs = getAppointmentDatas(tile, kAppointmentTypeFarm, kAppointmentSlotWorking, kAppointmentSortNone,
                                          true);
    if (!jobs || jobs->empty())
        return;
    // The check for an empty list above is what keeps this from dividing by zero.
    const int32_t share = rt::num::toPositiveIntClamped(amount / static_cast<double>(jobs->size()));
    const auto owner = EconomyServices::get().getCurLevelOwner();
    for (const auto& job : *jobs) {
        const auto pet = owner ? owner->getPetByPetIndex(job->getPetIndex()) : nullptr;
        if (!pet) {
            // A working job whose pet cannot be found has no rate to derive a start from, so it is
            // reset.
            job->reset();
            continue;
        }
        const double rate = pet->lunarProductionPerSecond();
        // A pet that produces nothing cannot hold an amount; its clock stays.
        if (!(rate > 0))
            continue;
        // For 300 over three jobs the share is 100; a pet making 0.5 a second gets a start 200
        // seconds before time.
        const int32_t seconds = rt::num::toPositiveIntClamped(share / rate);
        job->startAt(time - seconds, time);
    }
}

} // namespace managers
