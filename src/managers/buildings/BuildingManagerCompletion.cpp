// Completion, clean-up, cancellation and speed-up of jobs.

#include "managers/buildings/BuildingManager.h"

#include "engine/creatures/Monster.h"
#include "engine/creatures/MonsterRarityManager.h"
#include "engine/creatures/Pet.h"
#include "engine/creatures/TalismanManager.h"
#include "engine/creatures/TalismanRecipeTag.h"
#include "engine/defs/Macro.h"
#include "engine/defs/vo/BuildingTagVO.h"
#include "engine/defs/vo/EggDataVO.h"
#include "engine/defs/vo/LaboratoryItemDataVO.h"
#include "engine/records/BuildingAppointmentDataVO.h"
#include "engine/records/BuildingDataVO.h"
#include "engine/records/CrystalDataVO.h"
#include "engine/records/TalismanDataVO.h"
#include "engine/tiles/Tile.h"
#include "generated/io2/ItemSaveData.h"
#include "managers/buildings/EconomyServices.h"
#include "rt/app/Log.h"
#include "rt/lang/Num.h"
#include "rt/lang/Object.h"

#include <algorithm>
#include <string>

namespace managers {

namespace {

constexpr std::string_view kBuildingManagerCompletionLog = "BuildingManager";
constexpr int32_t kBuildingManagerItemLevelCap = 4;
constexpr int32_t kBuildingManagerDustTutorial = 328;

// Clean-up uses this to choose the moment at which interrupted jobs resume.
bool buildingManagerIsAutoComplete(int32_t type) {
    const auto& types = BuildingManager::kAppointmentTypesAutoComplete;
    return std::find(types.begin(), types.end(), static_cast<uint32_t>(type)) != types.end();
}

} // namespace

// A dust balance of -1 marks a player who has not met dust yet. Setting it to 0 makes later calls
// return early, so the tutorial comes once, whether a collector or a forge was built first.
void BuildingManager::dustIntroduction() {
    EconomyServices& services = EconomyServices::get();
    const auto player = services.mainPlayer();
    if (!player || player->getDust() != -1)
        return;
    player->setDust(0);
    services.updateMainHudDisplay();
    services.showTutorialDialog(kBuildingManagerDustTutorial);
    services.setTutorialDialogViewed(kBuildingManagerDustTutorial);
}

// Delivers what the job earned, then runs the steps common to the types: experience, use count,
// the event before clean-up, clean-up and the event after it. A return inside the switch skips all
// of these and leaves the job in its slot; a break goes on to them.
void BuildingManager::completeAppointment(const TilePtr& tile, uint32_t type, int32_t slot) {
    const auto tag = tile ? tile->getBuildingTag() : nullptr;
    const auto job = getAppointmentData(tile, type, slot);
    if (!job)
        return;
    EconomyServices& services = EconomyServices::get();
    const auto player = services.mainPlayer();
    switch (type) {
    case kAppointmentTypeBreed: {
        // Without a player nothing is credited, but the job still goes through clean-up.
        if (!player)
            break;
        if (job->getEggData()->isValid())
            player->increaseBreedCount(job->getEggData());
        const auto one = player->getPetByPetIndex(job->getParentOnePetIndex());
        const auto two = player->getPetByPetIndex(job->getParentTwoPetIndex());
        // Each parent found counts separately, so two parents of the same rarity raise that
        // rarity's count twice.
        for (const auto& parent : {one, two}) {
            if (parent)
                player->increaseBreedCountByRarity(
                    MonsterRarityManager::getRarityOrder(rt::Value(parent->getRarityName())));
        }
        // The parents are pets, not values: the event names their indices.
        auto data = rt::Object::create();
        data->set("parentOnePet", one ? rt::Value(one->getIndex()) : rt::Value::null());
        data->set("parentTwoPet", two ? rt::Value(two->getIndex()) : rt::Value::null());
        player->dispatchEvent("kEventStartBreeding", rt::Value(data));
        // The second parent's index is passed first, and -1 stands for a parent that was not
        // found.
        player->setNewLastBredPetIds(two ? two->getIndex() : -1, one ? one->getIndex() : -1);
        break;
    }
    case kAppointmentTypeFarm:
        // A farm or freeze job has no end to deliver: it ends by cancelling.
        rt::Log::error(kBuildingManagerCompletionLog, "BuildingManager::completeAppointment() - Farm appointments "
                                                      "cannot be completed... use cancelAppointment() instead");
        return;
    case kAppointmentTypeUpgrade:
        upgradeBuilding(tag, buildingDataOf(tile), -1);
        break;
    case kAppointmentTypeCraftItem:
        if (player)
            player->dispatchEvent("kEventUseLabItem", rt::Value(job->getLaboratoryItemData()->getLootId()));
        rt::Log::info(kBuildingManagerCompletionLog, "completeAppointment kAppointmentTypeCraftItem");
        break;
    case kAppointmentTypeUpgradeItem: {
        const auto item = player ? player->getItemUpgradeData(job->getLaboratoryItemData()->getLootId()) : nullptr;
        // The level is held to 3 before 1 is added, so the result never passes the cap: 2 becomes
        // 3, 3 becomes 4, and 4 stays 4.
        if (item)
            item->setUpgradeLevel(std::min(item->getUpgradeLevel(), kBuildingManagerItemLevelCap - 1) + 1);
        break;
    }
    case kAppointmentTypeFuse: {
        const auto base = player ? player->getPetByPetIndex(job->getBasePetIndex()) : nullptr;
        const auto feeder = player ? player->getPetByPetIndex(job->getFeederPetIndex()) : nullptr;
        // Both pets were fetched above, so the fusion still has its feeder. From here on the job
        // no longer names it, and clean-up looks up -1 in its place.
        job->setFeederPetIndex(-1);
        if (base && feeder)
            engine::Monster::fuse(*base, *feeder);
        else
            rt::Log::error(kBuildingManagerCompletionLog, "BuildingManager: a fusion without both pets fuses nothing");
        break;
    }
    case kAppointmentTypeFreeze:
        rt::Log::error(kBuildingManagerCompletionLog, "BuildingManager::completeAppointment() - Freeze appointments "
                                                      "cannot be completed... use cancelAppointment() instead");
        return;
    case kAppointmentTypeCrystalEnhance: {
        const auto pet = player ? player->getPetByPetIndex(job->getPetIndex()) : nullptr;
        if (pet)
            pet->fuseCrystal(*job->getCrystalData());
        break;
    }
    case kAppointmentTypeCrystallize: {
        // The crystal must find a storage slot before the job lets it go.
        if (!hasAppointment(tile, kAppointmentTypeCrystalStorage, kAppointmentSlotIdle)) {
            rt::Log::error(kBuildingManagerCompletionLog,
                           "BuildingManager::completeAppointment() - no idle crystal storage; the crystal waits");
            return;
        }
        AppointmentOptions options;
        // The crystal is handed to a storage job before clean-up resets this one; after that the
        // job could no longer supply it.
        options.crystalData = job->getCrystalData();
        const int32_t result = scheduleAppointment(tile, kAppointmentTypeCrystalStorage, kAppointmentSlotIdle, options);
        // Any refusal returns before clean-up, so the crystal stays in this job and completion can
        // be tried again.
        if (result != kAppointmentErrorNone) {
            rt::Log::error(kBuildingManagerCompletionLog, "BuildingManager::completeAppointment() - error " +
                                                              std::to_string(result) + " storing new crystal.");
            return;
        }
        break;
    }
    case kAppointmentTypeConstruction: {
        // A tile without a tag gives an empty kind, which matches neither building; construction
        // then just ends.
        const std::string kind = tag ? tag->type : std::string();
        if (kind == kBuildingTypeCosmicDustCollector) {
            // A collector starts to gather once it is built: its dust job in slot 0 is scheduled
            // with an open end. One that is already scheduled is left alone, so that it keeps its
            // start time.
            const auto dust = getAppointmentData(tile, kAppointmentTypeDust, 0);
            dustIntroduction();
            if (dust && !dust->isScheduled())
                dust->schedule(now(), kOpenEndedSeconds);
        } else if (kind == kBuildingTypeCosmicForge) {
            // A new forge comes with a recipe of the default rarity. If none is returned, the
            // dialog and the ownership are skipped, but the dust introduction still runs.
            const auto recipe = TalismanManager::getNewRandomRecipeTagByRarity(MonsterRarityManager::getDefaultRarityId());
            if (recipe) {
                services.talismanRecipeDialog(recipe);
                TalismanManager::ownRecipe(recipe->id);
            }
            dustIntroduction();
        }
        break;
    }
    case kAppointmentTypeCraftRecipe: {
        const auto talisman = TalismanManager::createTalismanDataFromRecipe(job->getRecipeId(), true);
        // If no talisman could be made, nothing is given or shown, yet the job still counts as
        // completed and its slot is emptied.
        if (talisman) {
            if (player)
                player->addTalismanData(talisman);
            services.talismanDialog(talisman);
        }
        break;
    }
    // Types without a case, incubation among them, deliver nothing here but still get the common
    // steps below. The egg itself is hatched by the tap handler before it asks for completion.
    default:
        break;
    }

    // Experience follows from the job's length and the player's level, so it has to be worked out
    // before clean-up resets the job. An amount below 1 is not credited.
    if (player) {
        const double xp = game::Macro::getXpForAppointmentTime(job->getDuration(), player->level());
        const int32_t amount = rt::num::toInt32(xp);
        if (amount >= 1)
            player->incXP(amount, getGainSourceForAppointmentType(type));
    }
    // Counts completed jobs only: cancelAppointment() does not pass through here, and the early
    // returns above leave before it.
    if (const auto record = buildingDataOf(tile))
        record->setTimesUsed(record->timesUsed() + 1);
    // Listeners get the job while its data is still whole. The event after clean-up carries only
    // -1, because by then the job has been emptied.
    if (player)
        player->dispatchAppointmentEvent("kEventPreCompleteAppointment", job);
    cleanupAppointmentData(tile, job);
    if (player)
        player->dispatchEvent("kEventCompleteAppointment", rt::Value(-1));
}

// Shared by completion and cancellation. It releases the pets the job held, resumes the jobs it
// had interrupted, empties the slot and refreshes the tile. It gives no reward, so anything to be
// delivered must be taken from the job first.
void BuildingManager::cleanupAppointmentData(const TilePtr& tile, const JobPtr& job) {
    if (!job)
        return;
    const double t = now();
    const auto player = EconomyServices::get().mainPlayer();
    const auto find = [&](int32_t index) { return player ? player->getPetByPetIndex(index) : nullptr; };
    // A pet's farm job can be paused while the pet is busy elsewhere; this resumes it from now. A
    // home of another type, or one that is not paused, is left as it is.
    const auto backHome = [&](const std::shared_ptr<engine::Pet>& pet) {
        const auto home = getPetHome(pet);
        if (home && home->getType() == static_cast<int32_t>(kAppointmentTypeFarm) && home->isPaused())
            home->removePause(t);
    };
    // Kept in a local because the job is reset further down.
    const int32_t type = job->getType();
    bool found = false;
    switch (static_cast<uint32_t>(type)) {
    case kAppointmentTypeBreed:
        // Each parent is handled on its own, so one that can no longer be found does not keep the
        // other marked as breeding.
        for (int32_t index : {job->getParentOnePetIndex(), job->getParentTwoPetIndex()}) {
            if (const auto pet = find(index)) {
                found = true;
                pet->setInBreeding(false);
                backHome(pet);
            }
        }
        break;
    case kAppointmentTypeIncubate:
        // Only the flag is cleared; unlike breeding and fusion, incubation has no farm job to
        // resume for the pet.
        if (const auto pet = find(job->getPetIndex())) {
            found = true;
            pet->setInIncubation(false);
        }
        break;
    case kAppointmentTypeFarm:
        // The lunar the pet made here is harvested by the harvest rules,
        // which come with the buildings' screens.
        break;
    case kAppointmentTypeFuse:
        // Both flags are cleared whichever role the pet had, and the base goes back to its farm
        // job.
        if (const auto base = find(job->getBasePetIndex())) {
            found = true;
            base->setInFusion(false);
            base->setInFusionAsFeeder(false);
            backHome(base);
        }
        // Matters for a cancelled fusion, where the job still names its feeder. A completed one
        // has already set that index to -1.
        if (const auto feeder = find(job->getFeederPetIndex())) {
            found = true;
            feeder->setInFusion(false);
            feeder->setInFusionAsFeeder(false);
        }
        break;
    case kAppointmentTypeFreeze:
        if (const auto pet = find(job->getPetIndex())) {
            found = true;
            pet->setInCryo(false);
        }
        break;
    default:
        break;
    }
    // Sent once however many pets were released, and not at all when none was.
    if (found && player)
        player->dispatchEvent("EVENT_SWAP_INVENTORY_CRITTER", rt::Value(-1));
    // An auto-completing job may be noticed long after it ended. If it finished at 1000 and it is
    // now 1300, the jobs it interrupted resume from 1000 and do not lose the 300 in between. A job
    // cancelled early, or of another type, resumes them from now.
    const double resumeAt = buildingManagerIsAutoComplete(type) && job->isFinished(t) ? job->getFinishTime() : t;
    // Types that interrupt nothing give no list, and then there is nothing to resume.
    if (const auto interrupted = getAppointmentTypesInterruptedBy(tile, static_cast<uint32_t>(type))) {
        for (uint32_t q : *interrupted) {
            if (const auto jobs = getAppointmentDatas(tile, q, kAppointmentSlotScheduled, kAppointmentSortNone, true)) {
                for (const auto& other : *jobs)
                    other->removePause(resumeAt);
            }
        }
    }
    // Has to follow the last use of the pet indices and the finish time. The refreshes come after
    // it so that they show the tile without this job.
    job->reset();
    updateBuildingAnimation(tile);
    updateBuildingInfo(tile);
    updateBuildingOverlays(tile);
    decActiveTile(tile);
}

// Gives up a job without reward, experience, use count or completion event. Returns the "no such
// slot" code if there is no job to cancel, else the code for no error.
int32_t BuildingManager::cancelAppointment(const TilePtr& tile, uint32_t type, int32_t slot) {
    const auto job = getAppointmentData(tile, type, slot);
    if (!job)
        return kAppointmentErrorNoSuchSlot;
    // Must come before clean-up: it needs the job's start and remaining time, which the reset
    // takes away.
    advanceQueuedAppointments(tile, job);
    cleanupAppointmentData(tile, job);
    updateBuildingAnimation(tile);
    updateBuildingInfo(tile);
    updateBuildingOverlays(tile);
    return kAppointmentErrorNone;
}

// Searches the active tiles only, going through every listed job type on each.
void BuildingManager::cancelAppointmentsUsingPet(int32_t petIndex) {
    for (const auto& tile : activeTiles()) {
        for (uint32_t type : kAppointmentTypesAll) {
            // A tile may have no list for a type; the loop condition covers the null.
            JobList* jobs = getAppointmentDatasForType(tile, type);
            // By index: a cancellation never removes slots, only empties them.
            for (size_t i = 0; jobs && i < jobs->size(); ++i) {
                // Holds its own pointer to the job, so the job stays alive for the whole
                // cancellation.
                const JobPtr job = (*jobs)[i];
                if (job && job->isScheduled() &&
                    (job->getPetIndex() == petIndex || job->getParentTwoPetIndex() == petIndex))
                    cancelAppointment(tile, static_cast<uint32_t>(job->getType()), job->getSlot());
            }
        }
    }
}

// Closes the gap that a job leaves when it ends early. With the job due at 1000 and the time now
// 700, the 300 left is passed to each job queued behind it, so one waiting to start at 1000 can
// start at 700. Call it before the job is finished or reset, while its times still hold.
void BuildingManager::advanceQueuedAppointments(const TilePtr& tile, const JobPtr& job) {
    const double start = job->getStartTime();
    const double remaining = job->getTimeRemaining(now());
    const auto queueing = getAppointmentTypeQueueingForTile(tile, static_cast<uint32_t>(job->getType()));
    // No list means that nothing queues behind this type on this tile.
    if (!queueing)
        return;
    for (uint32_t q : *queueing) {
        if (const auto jobs = getAppointmentDatas(tile, q, kAppointmentSlotScheduled, kAppointmentSortNone, true)) {
            for (const auto& other : *jobs) {
                // Only jobs that start later are moved. The strict comparison leaves out the job
                // itself, should it be in the list, and anything that began before it or together
                // with it.
                if (other->getStartTime() > start)
                    other->advanceBy(remaining);
            }
        }
    }
}

// Ends the wait but does not deliver: the job stays in its slot as finished until
// completeAppointment() is called for it. No price is charged here, so payment is up to the
// caller.
void BuildingManager::speedUpAppointment(const TilePtr& tile, uint32_t type, int32_t slot) {
    const auto job = getAppointmentData(tile, type, slot);
    if (!job)
        return;
    // Has to come before finishAt(): once the job ends now, no time remains and the queue would
    // not move.
    advanceQueuedAppointments(tile, job);
    const double t = now();
    job->finishAt(t, t);
    EconomyServices::get().playSound("speed_up_contract");
    updateBuildingAnimation(tile);
    updateBuildingInfo(tile);
    updateBuildingOverlays(tile);
}

} // namespace managers
