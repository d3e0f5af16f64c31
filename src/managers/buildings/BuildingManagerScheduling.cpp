// Scheduling: validating a job request, taking over its material, queueing
// behind jobs of its kind and pausing the jobs it interrupts.

#include "managers/buildings/BuildingManager.h"

#include "engine/creatures/Monster.h"
#include "engine/creatures/MonsterRarityManager.h"
#include "engine/creatures/MonsterTag.h"
#include "engine/creatures/Pet.h"
#include "engine/creatures/TalismanRecipeTag.h"
#include "engine/creatures/vo/MonsterRarityTagVO.h"
#include "engine/creatures/vo/SpawnInfoVO.h"
#include "engine/defs/vo/BuildingTagVO.h"
#include "engine/defs/vo/EggDataVO.h"
#include "engine/defs/vo/LaboratoryItemDataVO.h"
#include "engine/records/BuildingAppointmentDataVO.h"
#include "engine/records/BuildingDataVO.h"
#include "engine/records/CrystalDataVO.h"
#include "engine/tiles/Tile.h"
#include "managers/buildings/BreedingManager.h"
#include "managers/buildings/EconomyServices.h"
#include "rt/app/Log.h"
#include "rt/lang/Error.h"

#include <algorithm>
#include <string>

namespace managers {

namespace {

// Decides whether a job may start on a building and then starts it. canScheduleAppointment finds
// the slot and checks options, ownership, quality and costs; scheduleAppointment runs it first,
// then the remaining checks that can refuse, and only then changes pets and the job. After that
// the start time is moved behind queued jobs, the jobs this one interrupts are paused, and the new
// job is paused itself if an interrupting one is running. The three type helpers hold these
// queueing and pausing rules, with nullopt meaning that no type applies.
constexpr std::string_view kBuildingManagerSchedulingLog = "BuildingManager";

// Above the building's quality: a rarer creature than the building takes.
bool buildingManagerAboveQuality(const engine::Monster* creature,
                                 const std::shared_ptr<vo::MonsterRarityTagVO>& quality) {
    // Missing data counts as not above quality, so a building without a quality limit turns no
    // creature away for its rarity.
    if (!creature || !creature->tag() || !quality)
        return false;
    const auto rarity = creature->tag()->rarity();
    // Only a strictly higher rarity is refused; an equal one fits.
    return rarity && MonsterRarityManager::rarityCompare(rt::Value(rarity), rt::Value(quality)) > 0;
}

bool buildingManagerOwns(const EconomyPlayer* player, const std::shared_ptr<engine::Pet>& pet) {
    if (!player || !pet)
        return false;
    const auto& pets = player->pets();
    // Compares pointers, so a separate Pet object with the same index or values does not count as
    // owned.
    return std::find(pets.begin(), pets.end(), pet) != pets.end();
}

} // namespace

// A value that is not an object gives empty options. Absent numbers stay nullopt, so the checks
// can tell a missing index from index 0. Parent, base and feeder pets and the monster are not read
// from the value; callers of jobs that need them set those fields themselves.
AppointmentOptions AppointmentOptions::fromValue(const rt::Value& options) {
    AppointmentOptions read;
    if (!options.isObject())
        return read;
    const auto number = [&](std::string_view key) -> std::optional<int32_t> {
        const rt::Value value = options.get(key);
        if (value.isNullish())
            return std::nullopt;
        return value.toInt32();
    };
    read.petIndex = number("petIndex");
    read.fromLevel = number("fromLevel");
    read.lootId = number("lootId");
    read.flags = number(BuildingManager::kOptionSchedulingFlags).value_or(0);
    read.eggData = options.get("eggData").as<vo::EggDataVO>();
    read.crystalData = options.get("crystalData").as<game::tracked::CrystalDataVO>();
    read.recipe = options.get("recipe").as<engine::TalismanRecipeTag>();
    return read;
}

// Only upgrades and constructions interrupt other work. Breeding, cryo and spaceship buildings
// return nullopt, so their jobs run on during an upgrade. A laboratory has two interruptible
// kinds, crafting and upgrading items; other buildings have just their default kind.
std::optional<std::vector<uint32_t>> BuildingManager::getAppointmentTypesInterruptedBy(const TilePtr& tile,
                                                                                       uint32_t type) {
    if (type == kAppointmentTypeDefault)
        type = getAppointmentTypeDefaultForTile(tile);
    if (type != kAppointmentTypeUpgrade && type != kAppointmentTypeConstruction)
        return std::nullopt;
    const auto tag = tile ? tile->getBuildingTag() : nullptr;
    const std::string kind = tag ? tag->type : std::string();
    if (kind == kBuildingTypeBreeding || kind == kBuildingTypeCryo || kind == kBuildingTypeSpaceShip)
        return std::nullopt;
    if (kind == kBuildingTypeLaboratory)
        return std::vector<uint32_t>{kAppointmentTypeCraftItem, kAppointmentTypeUpgradeItem};
    return std::vector<uint32_t>{getAppointmentTypeDefaultForTile(tile)};
}

// Inverts getAppointmentTypesInterruptedBy by trying each type as the interrupter. The default
// type is not resolved for the argument here, so pass a concrete type, as scheduleAppointment
// does. No match leaves nullopt, not an empty list.
std::optional<std::vector<uint32_t>> BuildingManager::getAppointmentTypesThatInterrupt(const TilePtr& tile,
                                                                                       uint32_t type) {
    std::optional<std::vector<uint32_t>> result;
    for (uint32_t candidate : kAppointmentTypesAll) {
        const auto interrupted = getAppointmentTypesInterruptedBy(tile, candidate);
        if (interrupted && std::find(interrupted->begin(), interrupted->end(), type) != interrupted->end()) {
            if (!result)
                result.emplace();
            result->push_back(candidate);
        }
    }
    return result;
}

// Crafted items and incubations wait for earlier jobs of their own kind on the tile; nullopt means
// a job starts at once alongside others.
std::optional<std::vector<uint32_t>> BuildingManager::getAppointmentTypeQueueingForTile(const TilePtr& tile,
                                                                                        uint32_t type) {
    if (type == kAppointmentTypeDefault)
        type = getAppointmentTypeDefaultForTile(tile);
    if (type == kAppointmentTypeCraftItem || type == kAppointmentTypeIncubate)
        return std::vector<uint32_t>{type};
    return std::nullopt;
}

BuildingManager::JobPtr BuildingManager::getPetHome(const std::shared_ptr<engine::Pet>& pet) {
    return pet ? getPetHomeByIndex(pet->getIndex()) : nullptr;
}

BuildingManager::JobPtr BuildingManager::getPetHomeByIndex(int32_t petIndex) {
    // This guard matters for the search below: a farm job scheduled for a monster stores -1 as its
    // pet index, so looking up -1 would return that job.
    if (petIndex < 0)
        return nullptr;
    for (const auto& tile : activeTiles()) {
        for (uint32_t type : {kAppointmentTypeFarm, kAppointmentTypeFreeze}) {
            // Skips tiles that have no room for this kind of job.
            if (getAppointmentCapacityMax(tile, type) <= 0)
                continue;
            JobList* jobs = getAppointmentDatasForType(tile, type);
            for (size_t i = 0; jobs && i < jobs->size(); ++i) {
                const auto& job = (*jobs)[i];
                // An index left in a slot that is not scheduled does not make it the pet's home.
                if (job && job->isScheduled() && job->getPetIndex() == petIndex)
                    return job;
            }
        }
    }
    return nullptr;
}

// getPetHome can also return a freeze job, hence the type check: a frozen pet's job is left alone.
// The farm job is paused and not cancelled, so the pet keeps its slot.
void BuildingManager::releaseFromHabitat(const std::shared_ptr<engine::Pet>& pet, double time) {
    const auto home = getPetHome(pet);
    // The habitat's lunar so far is harvested by the harvest rules, which
    // come with the buildings' screens; the pause keeps the job's time.
    if (home && home->getType() == static_cast<int32_t>(kAppointmentTypeFarm))
        home->addPause(time);
}

// Returns the first failure, going from slot to running construction, then options and last costs.
// scheduleAppointment relies on success here for a non-null, unscheduled job and for the pets and
// data it later dereferences.
int32_t BuildingManager::canScheduleAppointment(const TilePtr& tile, uint32_t type, int32_t slot,
                                                const AppointmentOptions& options) {
    if (type == kAppointmentTypeDefault)
        type = getAppointmentTypeDefaultForTile(tile);
    const auto job = getAppointmentData(tile, type, slot);
    if (!job)
        return kAppointmentErrorNoSuchSlot;
    if (job->isScheduled())
        return kAppointmentErrorSlotBusy;
    // From here the job's own type picks the rules, not the requested one.
    const auto jobType = static_cast<uint32_t>(job->getType());
    // A running construction blocks every other kind of job. A running upgrade is refused only in
    // the cases that call upgrading() below.
    if (jobType != kAppointmentTypeConstruction && isAppointmentScheduled(tile, kAppointmentTypeConstruction, -1))
        return kAppointmentErrorBuildingUpgrading;
    const auto quality = getCurrentQuality(tile, -1);
    const auto player = EconomyServices::get().mainPlayer();
    // An absent or negative index gives null, and the short circuit keeps *index from being read
    // when it is empty.
    const auto petOf = [&](std::optional<int32_t> index) -> std::shared_ptr<engine::Pet> {
        return player && index.value_or(-1) >= 0 ? player->getPetByPetIndex(*index) : nullptr;
    };
    // Used for fusing, crystallizing and recipes. Other kinds pass during an upgrade and, where
    // the upgrade interrupts them, scheduleAppointment pauses them as soon as they are scheduled.
    const auto upgrading = [&] { return isAppointmentScheduled(tile, kAppointmentTypeUpgrade, -1); };

    switch (jobType) {
    case kAppointmentTypeBreed: {
        const auto& one = options.parentOnePet;
        const auto& two = options.parentTwoPet;
        if (!one || !two)
            return kAppointmentErrorMissingOptions;
        // canBreed, like canFreeze, canFuseCrystal and canCrystallize below, passes with 0; any
        // other value is a refusal. The same pet cannot be both parents.
        if (one == two || one->canBreed() != 0 || two->canBreed() != 0 || !buildingManagerOwns(player.get(), one) ||
            !buildingManagerOwns(player.get(), two))
            return kAppointmentErrorInvalidOptions;
        break;
    }
    case kAppointmentTypeIncubate:
        if (!options.eggData)
            return kAppointmentErrorMissingOptions;
        break;
    case kAppointmentTypeFarm: {
        if (options.petIndex.value_or(-1) < 0 && !options.monster)
            return kAppointmentErrorMissingOptions;
        const auto pet = petOf(options.petIndex);
        // A pet found by index takes precedence over the monster. An index that finds no pet falls
        // back to the monster, and is refused if there is none.
        const engine::Monster* creature = pet ? static_cast<const engine::Monster*>(pet.get()) : options.monster.get();
        if (!creature)
            return kAppointmentErrorInvalidOptions;
        if (buildingManagerAboveQuality(creature, quality))
            return kAppointmentErrorInsufficientQuality;
        break;
    }
    case kAppointmentTypeUpgrade: {
        const int32_t current = getUpgradeLevel(tile);
        // fromLevel is the level the request was made for. If it says 2 and the building is
        // already at 3, the request is stale and refused; when absent, the current level is
        // assumed.
        const int32_t fromLevel = options.fromLevel.value_or(current);
        if (fromLevel != current)
            return kAppointmentErrorInvalidOptions;
        if (!hasUpgrade(tile, fromLevel))
            return kAppointmentErrorLimitReached;
        break;
    }
    case kAppointmentTypeCraftItem:
    case kAppointmentTypeUpgradeItem:
        // An explicit -1 counts as no item, the same as an absent lootId.
        if (options.lootId.value_or(-1) == -1)
            return kAppointmentErrorMissingOptions;
        break;
    case kAppointmentTypeFuse: {
        if (upgrading())
            return kAppointmentErrorBuildingUpgrading;
        const auto& base = options.basePet;
        const auto& feeder = options.feederPet;
        if (!base || !feeder)
            return kAppointmentErrorMissingOptions;
        if (!base->canFuseAsBase() || !feeder->canFuseAsFeederTo(base.get()) ||
            !buildingManagerOwns(player.get(), base) || !buildingManagerOwns(player.get(), feeder))
            return kAppointmentErrorInvalidOptions;
        // Both pets have to fit the building's quality, not just the base that is kept in its
        // slot.
        if (buildingManagerAboveQuality(base.get(), quality) || buildingManagerAboveQuality(feeder.get(), quality))
            return kAppointmentErrorInsufficientQuality;
        break;
    }
    case kAppointmentTypeFreeze: {
        if (options.petIndex.value_or(-1) < 0 && !options.monster)
            return kAppointmentErrorMissingOptions;
        const auto pet = petOf(options.petIndex);
        // A monster alone passes this check, but scheduleAppointment still refuses the job unless
        // the index finds a pet.
        if (!pet) {
            if (!options.monster)
                return kAppointmentErrorInvalidOptions;
        } else if (pet->canFreeze() != 0) {
            return kAppointmentErrorInvalidOptions;
        }
        break;
    }
    case kAppointmentTypeCrystalEnhance: {
        if (options.petIndex.value_or(-1) < 0 || !options.crystalData)
            return kAppointmentErrorMissingOptions;
        const auto pet = petOf(options.petIndex);
        if (!pet || pet->canFuseCrystal() != 0 || !options.crystalData->isValid())
            return kAppointmentErrorInvalidOptions;
        const int32_t element = options.crystalData->getElementId();
        // A crystal has to share the pet's element, except that element id 408 is accepted for any
        // pet.
        if (pet->getElementId() != element && element != 408)
            return kAppointmentErrorIncompatibleOptions;
        if (buildingManagerAboveQuality(pet.get(), quality))
            return kAppointmentErrorInsufficientQuality;
        break;
    }
    case kAppointmentTypeCrystalStorage:
        if (!options.crystalData)
            return kAppointmentErrorMissingOptions;
        if (!options.crystalData->isValid())
            return kAppointmentErrorInvalidOptions;
        break;
    case kAppointmentTypeCrystallize: {
        if (upgrading())
            return kAppointmentErrorBuildingUpgrading;
        if (options.petIndex.value_or(-1) < 0)
            return kAppointmentErrorMissingOptions;
        const auto pet = petOf(options.petIndex);
        if (!pet || pet->canCrystallize() != 0)
            return kAppointmentErrorInvalidOptions;
        if (buildingManagerAboveQuality(pet.get(), quality))
            return kAppointmentErrorInsufficientQuality;
        // The tile needs an idle crystal storage slot. This has to be known before scheduling,
        // because scheduleAppointment deletes the pet.
        if (!hasAppointment(tile, kAppointmentTypeCrystalStorage, kAppointmentSlotIdle))
            return kAppointmentErrorInsufficientStorage;
        break;
    }
    case kAppointmentTypeCraftRecipe:
        if (upgrading())
            return kAppointmentErrorBuildingUpgrading;
        if (!options.recipe)
            return kAppointmentErrorMissingOptions;
        break;
    default:
        break;
    }
    // Costs come last, so a request with missing or unsuitable options gets that specific error
    // instead of insufficient funds.
    if (!checkCostsForAppointment(tile, type, slot, options))
        return kAppointmentErrorInsufficientFunds;
    return kAppointmentErrorNone;
}

int32_t BuildingManager::scheduleAppointment(const TilePtr& tile, uint32_t type, int32_t slot,
                                             const AppointmentOptions& options) {
    if (const int32_t refused = canScheduleAppointment(tile, type, slot, options); refused != kAppointmentErrorNone)
        return refused;
    if (type == kAppointmentTypeDefault)
        type = getAppointmentTypeDefaultForTile(tile);
    const auto job = getAppointmentData(tile, type, slot);
    const int32_t duration = appointmentTime(tile, type, options);
    // A negative duration is handed back as the refusal code. Nothing has been changed at this
    // point.
    if (duration < 0)
        return duration;
    const auto jobType = static_cast<uint32_t>(job->getType());
    // One time is taken for the start and for all pauses, so paused jobs stop at the same instant
    // the new one is scheduled.
    const double t = now();
    const auto player = EconomyServices::get().mainPlayer();
    const auto petOf = [&](std::optional<int32_t> index) -> std::shared_ptr<engine::Pet> {
        return player && index.value_or(-1) >= 0 ? player->getPetByPetIndex(*index) : nullptr;
    };

    // Checks that need no change come first, so a refusal leaves all as it was.
    vo::EggDataVO scratchEgg;
    switch (jobType) {
    case kAppointmentTypeBreed:
        try {
            // The egg is made in a scratch object because makeEgg can throw when the pair has no
            // child. The job's egg and both parents are still untouched then, and the result is
            // copied into the job further down.
            BreedingManager::makeEgg(scratchEgg, options.parentOnePet->createSpawnInfo(),
                                     options.parentTwoPet->createSpawnInfo());
        } catch (const rt::Error& error) {
            rt::Log::error(kBuildingManagerSchedulingLog,
                           std::string("BuildingManager: breeding refused, no child: ") + error.what());
            return kAppointmentErrorInvalidOptions;
        }
        break;
    case kAppointmentTypeCraftItem:
    case kAppointmentTypeUpgradeItem:
        if (options.lootId.value_or(-1) == -1)
            return kAppointmentErrorMissingOptions;
        break;
    case kAppointmentTypeCraftRecipe:
        if (!options.recipe)
            return kAppointmentErrorMissingOptions;
        break;
    case kAppointmentTypeFreeze:
        // A freeze needs a creature of the collection to take over.
        if (!petOf(options.petIndex))
            return kAppointmentErrorInvalidOptions;
        break;
    default:
        break;
    }

    // Past this point nothing is refused any more. These cases change pets, the player and the job
    // without undoing anything, so a new check that can fail belongs in the switch above.
    switch (jobType) {
    case kAppointmentTypeBreed: {
        const auto& one = options.parentOnePet;
        const auto& two = options.parentTwoPet;
        releaseFromHabitat(one, t);
        releaseFromHabitat(two, t);
        one->setInBreeding(true);
        two->setInBreeding(true);
        if (player)
            player->dispatchEvent("EVENT_SWAP_INVENTORY_CRITTER", rt::Value(-1));
        job->setParentOnePetIndex(one->getIndex());
        job->setParentTwoPetIndex(two->getIndex());
        job->getEggData()->copy(scratchEgg);
        // Set after the copy, so the building's perk multiplier is the value the job's egg ends up
        // with.
        job->getEggData()->setVariantChance(getPerkMultiplier(tile, kBuildingPerkBreedVariants));
        break;
    }
    case kAppointmentTypeIncubate:
        job->getEggData()->copy(*options.eggData);
        break;
    case kAppointmentTypeFarm:
        // A monster without a pet is stored as -1, which getPetHomeByIndex never matches.
        job->setPetIndex(options.petIndex.value_or(-1));
        break;
    case kAppointmentTypeUpgrade:
    case kAppointmentTypeConstruction:
        // Habitats are built and upgraded without the construction sound.
        if (tile->getBuildingTag()->type != kBuildingTypeHabitat)
            EconomyServices::get().playSound("building_construction");
        break;
    case kAppointmentTypeCraftItem:
    case kAppointmentTypeUpgradeItem:
        job->getLaboratoryItemData()->setLootId(*options.lootId);
        break;
    case kAppointmentTypeFuse: {
        const auto& base = options.basePet;
        const auto& feeder = options.feederPet;
        feeder->removeFromParty(0);
        feeder->removeTalisman();
        // Runs before setFeederPetIndex below, so this job does not name the feeder yet when the
        // pet's appointments are cancelled. The base is treated more gently: its habitat job is
        // only paused.
        cancelAppointmentsUsingPet(feeder->getIndex());
        feeder->setInFusion(true);
        feeder->setInFusionAsFeeder(true);
        releaseFromHabitat(base, t);
        base->setInFusion(true);
        if (player)
            player->dispatchEvent("EVENT_SWAP_INVENTORY_CRITTER", rt::Value(-1));
        job->setBasePetIndex(base->getIndex());
        job->setFeederPetIndex(feeder->getIndex());
        break;
    }
    case kAppointmentTypeFreeze: {
        // Cannot be null here, as the first switch refused an index that finds no pet.
        const auto pet = petOf(options.petIndex);
        pet->removeFromParty(0);
        pet->setInCryo(true);
        job->setPetIndex(*options.petIndex);
        break;
    }
    case kAppointmentTypeCrystalEnhance:
        job->setPetIndex(options.petIndex.value_or(-1));
        job->getCrystalData()->copy(*options.crystalData);
        break;
    case kAppointmentTypeCrystalStorage:
        job->getCrystalData()->copy(*options.crystalData);
        break;
    case kAppointmentTypeCrystallize: {
        const auto pet = petOf(options.petIndex);
        // The crystal and the rarity order are both taken from the pet before deletePet removes it
        // from the player.
        pet->populateCrystal(*job->getCrystalData());
        const int32_t order = MonsterRarityManager::getRarityOrder(rt::Value(pet->getRarityName()));
        if (player) {
            player->increaseCreateCrystalCount(job->getCrystalData(), order);
            // Pets at level 25 or above also count towards a second tally; one at level 24 adds
            // only to the first.
            if (pet->level() >= 25)
                player->increaseTotalCrystalsFromMaxBeast(order);
            player->deletePet(pet);
        }
        break;
    }
    case kAppointmentTypeCraftRecipe:
        job->setRecipeId(options.recipe->id);
        break;
    default:
        break;
    }

    double start = t;
    if (const auto queueing = getAppointmentTypeQueueingForTile(tile, jobType)) {
        for (uint32_t q : *queueing) {
            const auto queued = getAppointmentDatas(tile, q, kAppointmentSlotScheduled, kAppointmentSortFinishTime, false);
            // With t = 100 and the front job finishing at 160 the new job starts at 160; if it
            // finishes at 90, the start stays 100. This runs before schedule(), so the job does
            // not wait for itself. front() relies on a non-null list holding at least one job.
            if (queued && start < queued->front()->getFinishTime())
                start = queued->front()->getFinishTime();
        }
    }
    if (const auto interrupted = getAppointmentTypesInterruptedBy(tile, jobType)) {
        for (uint32_t q : *interrupted) {
            if (const auto jobs = getAppointmentDatas(tile, q, kAppointmentSlotScheduled, kAppointmentSortNone, true)) {
                // Reached when the new job is an upgrade or construction: the running work it
                // interrupts stops at t.
                for (const auto& other : *jobs)
                    other->addPause(t);
            }
        }
    }
    job->schedule(start, duration);
    // One call per scheduled job, matching what unmanageBuilding takes out later.
    incUpdateTile(tile);
    if (const auto interrupting = getAppointmentTypesThatInterrupt(tile, jobType)) {
        for (uint32_t q : *interrupting) {
            if (const auto jobs = getAppointmentDatas(tile, q, kAppointmentSlotScheduled, kAppointmentSortNone, true)) {
                // The new job gets one pause for each running job that interrupts it. A farm job
                // placed in a habitat during its upgrade is thus scheduled and paused at once. The
                // pauses use t, even if the start was moved later by queueing.
                for (size_t i = 0; i < jobs->size(); ++i)
                    job->addPause(t);
            }
        }
    }
    // Refreshed after scheduling and pausing, so the display reflects the job's final state; the
    // event follows last for the same reason.
    updateBuildingAnimation(tile);
    updateBuildingInfo(tile);
    updateBuildingOverlays(tile);
    if (player)
        player->dispatchAppointmentEvent("kEventScheduleAppointment", job);
    return kAppointmentErrorNone;
}

} // namespace managers
