// Housing creatures: the repair after a level load that puts every creature
// without a home into the first habitat or cryo building that takes it.

#include "managers/buildings/BuildingManager.h"

#include "engine/app/LocalizationManager.h"
#include "engine/creatures/Monster.h"
#include "engine/creatures/MonsterTag.h"
#include "engine/creatures/Pet.h"
#include "engine/defs/vo/BuildingTagVO.h"
#include "engine/defs/vo/EggDataVO.h"
#include "engine/records/BuildingAppointmentDataVO.h"
#include "engine/tiles/Tile.h"
#include "managers/buildings/EconomyServices.h"
#include "managers/session/StatsManager.h"
#include "rt/app/Log.h"
#include "rt/lang/Object.h"

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

namespace managers {

namespace {

// Books eggs and creatures into buildings, either on its own or after the player taps a tile. The
// start methods hand a validate and a complete function to the tile selection; validation only
// asks, and completion asks again before it books. After a successful booking come the sound, the
// ownership mark, the statistics and the caller's callback. findHomesForWaywardPets goes without a
// tap: it repairs habitat slots, ends the jobs of homeless creatures and then fills idle slots. A
// move between buildings releases the old home first and books it again if the new one refuses.
constexpr std::string_view kBuildingPlacementLog = "BuildingManager";

// Books the egg on the tile (incubation is paid); false when the tile cannot
// take it now.
bool placementCompleteEggLocation(const std::shared_ptr<vo::EggDataVO>& egg, const std::string& source,
                                  const std::function<void()>& callback, bool autoPlaced,
                                  const BuildingManager::TilePtr& tile) {
    using BM = BuildingManager;
    AppointmentOptions options;
    options.eggData = egg;
    // The tile is asked before any payment is tried, so a null tile or one that has become busy
    // costs nothing.
    if (!tile || BM::canScheduleAppointment(tile, BM::kAppointmentTypeIncubate, BM::kAppointmentSlotIdle, options) !=
                     BM::kAppointmentErrorNone)
        return false;
    if (BM::payForAndScheduleAppointment(tile, BM::kAppointmentTypeIncubate, BM::kAppointmentSlotIdle, options) !=
        BM::kAppointmentErrorNone)
        return false;
    // Reached only once the egg is booked, so a refused egg is neither counted nor reported to the
    // callback.
    auto stats = rt::Object::create();
    stats->set("funnel", rt::Value(std::string("keep")));
    stats->set("source", rt::Value(source));
    stats->set("monster", egg ? egg->getMonsterId() : -1);
    StatsManager::event("new_egg", stats);
    if (callback)
        callback();
    // Only a placement without a tap refreshes the building's icons here.
    if (autoPlaced)
        BM::updateBuildingInfo(tile);
    return true;
}

// Saved habitat slots are outside input. A creature named in two slots would
// harvest twice, and a booking that names no creature would hold its slot for
// good: the first slot keeps the creature, later ones and empty bookings are
// freed, one line each.
void placementRepairHabitatSlots(const std::vector<BuildingManager::TilePtr>& habitats,
                                 const std::vector<std::shared_ptr<engine::Pet>>& pets) {
    using BM = BuildingManager;
    // The valid indices are gathered once, so each slot needs a look-up and not a walk over all
    // pets.
    std::unordered_set<int32_t> known;
    for (const auto& pet : pets)
        if (pet)
            known.insert(pet->getIndex());
    std::unordered_set<int32_t> housed;
    for (const auto& habitat : habitats) {
        BM::JobList* jobs =
            habitat ? BM::getAppointmentDatasForType(habitat, BM::kAppointmentTypeDefault) : nullptr;
        for (size_t i = 0; jobs && i < jobs->size(); ++i) {
            const BM::JobPtr& job = (*jobs)[i];
            if (!job || !job->isScheduled())
                continue;
            const int32_t index = job->getPetIndex();
            const bool isKnown = index >= 0 && known.count(index) != 0;
            // insert reports whether the index was new. With slots naming 4, 7 and 4 again, the
            // first two are kept and the third is freed.
            if (isKnown && housed.insert(index).second)
                continue;
            rt::Log::info(kBuildingPlacementLog,
                          std::string("IO2 error: habitat ") + std::to_string(habitat->luid()) + " slot " +
                              std::to_string(job->getSlot()) +
                              (isKnown ? " names pet " + std::to_string(index) + " of an earlier slot; freed"
                                       : " names no creature; freed"));
            job->reset();
        }
    }
}

} // namespace

// Gives each creature that is in no habitat or cryo building the first idle slot that accepts it.
// The order of steps matters: broken bookings are freed, housed creatures are collected, jobs of
// the homeless are cancelled, and only then is room counted and filled. A creature that no home
// accepts stays homeless.
void BuildingManager::findHomesForWaywardPets() {
    const auto player = EconomyServices::get().mainPlayer();
    if (!player)
        return;
    // Habitats are listed before cryo buildings, so a creature goes into storage only when no
    // habitat takes it.
    std::vector<TilePtr> homes = player->getBuildingTiles(kBuildingTypeHabitat);
    for (const auto& cryo : player->getBuildingTiles(kBuildingTypeCryo))
        homes.push_back(cryo);
    // Without any home nothing is touched: no slot is repaired and no job is cancelled.
    if (homes.empty())
        return;
    // Runs before room is counted, so the slots it frees can take homeless creatures in this same
    // call.
    placementRepairHabitatSlots(player->getBuildingTiles(kBuildingTypeHabitat), player->pets());
    // Who has a home: one pass over the homes' slots, then one look-up per creature.
    std::unordered_set<int32_t> housedIndices;
    for (const auto& home : homes) {
        JobList* jobs = home ? getAppointmentDatasForType(home, kAppointmentTypeDefault) : nullptr;
        for (size_t i = 0; jobs && i < jobs->size(); ++i) {
            const auto& job = (*jobs)[i];
            if (job && job->isScheduled())
                housedIndices.insert(job->getPetIndex());
        }
    }
    // The two lists run in parallel: the same position means the same creature.
    std::vector<int32_t> wayward;
    std::vector<std::shared_ptr<engine::Pet>> waywardPets;
    for (const auto& pet : player->pets()) {
        // Creatures in incubation or serving as fusion feeders are meant to be outside a home, and
        // treating them as homeless would cancel the very job they are in.
        if (!pet || pet->inIncubation() || pet->inFusionAsFeeder())
            continue;
        if (housedIndices.count(pet->getIndex()) == 0) {
            wayward.push_back(pet->getIndex());
            waywardPets.push_back(pet);
        }
    }
    // The jobs of every homeless creature end as cancelAppointmentsUsingPet
    // ends them, in one walk over the buildings instead of one per creature
    // (a homeless creature holds no home slot, so the order cannot matter).
    std::vector<int32_t> homeless;
    // An index below 0 names no creature. Leaving it in would match jobs that carry such an index
    // in either of their pet fields.
    for (int32_t index : wayward)
        if (index >= 0)
            homeless.push_back(index);
    // The binary search in isHomeless gives right answers only on a sorted list.
    std::sort(homeless.begin(), homeless.end());
    const auto isHomeless = [&homeless](int32_t index) {
        return std::binary_search(homeless.begin(), homeless.end(), index);
    };
    // The walk over the active tiles is skipped when nobody is homeless.
    for (const auto& tile : homeless.empty() ? std::vector<TilePtr>{} : activeTiles()) {
        for (uint32_t type : kAppointmentTypesAll) {
            JobList* jobs = getAppointmentDatasForType(tile, type);
            for (size_t i = 0; jobs && i < jobs->size(); ++i) {
                // Holds its own reference, so the job stays alive while it is being cancelled. The
                // loop also reads the list's size anew on each pass, in case cancelling changes
                // it.
                const JobPtr job = (*jobs)[i];
                // A job can involve two creatures, and it ends when either of them is homeless.
                if (job && job->isScheduled() &&
                    (isHomeless(job->getPetIndex()) || isHomeless(job->getParentTwoPetIndex())))
                    cancelAppointment(tile, static_cast<uint32_t>(job->getType()), job->getSlot());
            }
        }
    }
    // Homes without an idle slot cannot take anyone: asked once, not per creature.
    std::vector<bool> hasRoom(homes.size());
    // Taken after the cancellations above and kept up to date below; a null home counts as one
    // without room.
    for (size_t i = 0; i < homes.size(); ++i)
        hasRoom[i] = homes[i] && hasAppointment(homes[i], kAppointmentTypeDefault, kAppointmentSlotIdle);
    // Homes only lose room here: the search starts at the first that still has some.
    size_t firstWithRoom = 0;
    for (size_t w = 0; w < wayward.size(); ++w) {
        const int32_t index = wayward[w];
        rt::Log::info(kBuildingPlacementLog, "Pet (index:" + std::to_string(index) + ") has no home.");
        // Ownership is recorded even if no home is found for the creature.
        if (const auto& pet = waywardPets[w])
            player->markMonsterOwned(pet->id(), pet->getEvolutionStage());
        AppointmentOptions options;
        options.petIndex = index;
        // Homes at the front that are full are passed for good: with room flags false, false, true
        // the search starts at position 2 for this creature and the following ones.
        while (firstWithRoom < homes.size() && !hasRoom[firstWithRoom])
            ++firstWithRoom;
        for (size_t i = firstWithRoom; i < homes.size(); ++i) {
            const auto& home = homes[i];
            // Homes behind the first one with room may have filled up in the meantime.
            if (!hasRoom[i])
                continue;
            // An idle slot does not mean this creature is accepted. On a refusal the search moves
            // on to the next home.
            const bool placed =
                scheduleAppointment(home, kAppointmentTypeDefault, kAppointmentSlotIdle, options) ==
                kAppointmentErrorNone;
            // Asked again after each attempt, so a home that has just filled up is not tried for
            // the next creature.
            hasRoom[i] = hasAppointment(home, kAppointmentTypeDefault, kAppointmentSlotIdle);
            if (placed) {
                rt::Log::info(kBuildingPlacementLog, "Placed wayward pet (index:" + std::to_string(index) + ") in " +
                                                         home->getBuildingTag()->name);
                break;
            }
        }
    }
}

// Places an egg with or without asking the player. With autoPlace the result says whether the egg
// was booked; otherwise it is the answer of the tile selection, and the booking follows later in
// complete.
bool BuildingManager::startEggPlacement(const std::shared_ptr<vo::EggDataVO>& egg, std::string_view source,
                                        std::function<void()> callback, bool autoPlace) {
    if (!egg)
        return false;
    std::string from(source);
    if (autoPlace) {
        AppointmentOptions options;
        options.eggData = egg;
        // May be null or a busy incubator with the shortest wait. The booking helper checks the
        // tile again and returns false for both.
        const auto tile = getBestIncubator(options);
        if (placementCompleteEggLocation(egg, from, callback, true, tile))
            return true;
        rt::Log::info(kBuildingPlacementLog, "No free incubator for egg of monster " +
                                                 std::to_string(egg->getMonsterId()) + "; it stays queued.");
        return false;
    }
    // Answers 0 for a tile that can take the egg and 1 for any other. The egg is captured by
    // value, so it stays alive as long as the selection does.
    const auto validate = [egg](const TilePtr& tile) -> int32_t {
        AppointmentOptions options;
        options.eggData = egg;
        return tile && buildingDataOf(tile) &&
                       canScheduleAppointment(tile, kAppointmentTypeIncubate, kAppointmentSlotIdle, options) ==
                           kAppointmentErrorNone
                   ? 0
                   : 1;
    };
    // source was a view of the caller's text, so the copy in from is captured here; the tap may
    // come after that text is gone.
    const auto complete = [egg, from, callback](const TilePtr& tile) {
        placementCompleteEggLocation(egg, from, callback, false, tile);
    };
    return EconomyServices::get().startTileSelect(validate, complete, nullptr, nullptr, 1, rt::Value::null());
}

namespace {

constexpr int32_t kPlacementTutorialEditTeam = 37;

// At least four creatures housed in habitats and incubators: one may go
// into storage.
bool placementCanRemovePet() {
    using BM = BuildingManager;
    const auto player = EconomyServices::get().mainPlayer();
    if (!player)
        return false;
    int32_t housed = 0;
    for (std::string_view type : {BM::kBuildingTypeHabitat, BM::kBuildingTypeIncubation}) {
        for (const auto& tile : player->getBuildingTiles(type)) {
            const auto jobs = tile ? BM::getAppointmentDatas(tile, BM::kAppointmentTypeDefault, BM::kAppointmentSlotAny,
                                                             BM::kAppointmentSortNone, true)
                                   : std::nullopt;
            // Counts scheduled jobs and not tiles, so a habitat with three working creatures adds
            // 3.
            for (size_t i = 0; jobs && i < jobs->size(); ++i)
                housed += (*jobs)[i]->isScheduled() ? 1 : 0;
        }
    }
    // With four housed, three are still outside storage after one has been moved there.
    return housed >= 4;
}

void placementMarkOwned(const engine::Monster& monster) {
    if (const auto player = EconomyServices::get().mainPlayer())
        player->markMonsterOwned(monster.id(), monster.getEvolutionStage());
}

// Runs once a new pet has been handled. The pet may be null: statistics then carry -1 and the
// callback still runs, but the event and the party step are left out.
void placementNewPetFollowUp(const std::shared_ptr<engine::Pet>& pet, const std::string& source,
                             const std::function<void()>& callback, bool joinParty) {
    auto& services = EconomyServices::get();
    const auto player = services.mainPlayer();
    auto stats = rt::Object::create();
    stats->set("funnel", rt::Value(std::string("keep")));
    stats->set("source", rt::Value(source));
    stats->set("monster", pet && pet->tag() ? pet->tag()->id : -1);
    StatsManager::event("new_pet", stats);
    if (callback)
        callback();
    if (player && pet) {
        player->dispatchEvent("kPlaceNewPet", rt::Value(pet->tag() ? pet->tag()->id : -1));
        if (joinParty)
            player->autoPlacePetInParty(pet->getIndex(), 0);
    }
    // The dialog is marked as viewed right after it is shown.
    if (services.showBeastPowerDialog()) {
        services.showTutorialDialog(kPlacementTutorialEditTeam);
        services.setTutorialDialogViewed(kPlacementTutorialEditTeam);
    }
}

} // namespace

// Rates a tile for a pet the player has or for a monster that is not a pet yet. Besides valid and
// invalid there is a middle answer for tiles of the right kind that cannot take the creature now;
// invalidPetLocation has an explanation for those two kinds of building.
int32_t BuildingManager::validPetPlacementLocation(const std::shared_ptr<engine::Pet>& pet,
                                                   const std::shared_ptr<engine::Monster>& monster,
                                                   const TilePtr& tile) {
    if ((!pet && !monster) || !tile || !buildingDataOf(tile) || !tile->getBuildingTag())
        return kTileSelectInvalid;
    const std::string& type = tile->getBuildingTag()->type;
    // A pet already in cryo is exempt, since moving it from one storage to another leaves the
    // number housed outside unchanged.
    if (pet && !pet->inCryo() && type == kBuildingTypeCryo && !placementCanRemovePet())
        return kTileSelectInvalidButPossible;
    AppointmentOptions options;
    options.petIndex = pet ? pet->getIndex() : -1;
    // Only one of the two is filled in, and the pet goes first when both are given.
    options.monster = pet ? nullptr : monster;
    // Either job type makes the tile valid, so one method covers working in a habitat and being
    // frozen in storage.
    if (canScheduleAppointment(tile, kAppointmentTypeFarm, kAppointmentSlotIdle, options) == kAppointmentErrorNone ||
        canScheduleAppointment(tile, kAppointmentTypeFreeze, kAppointmentSlotIdle, options) == kAppointmentErrorNone)
        return kTileSelectValid;
    return type == kBuildingTypeCryo || type == kBuildingTypeHabitat ? kTileSelectInvalidButPossible
                                                                     : kTileSelectInvalid;
}

// Tells the player why a habitat or cryo building was refused. Unfinished construction is reported
// before any other reason, and a tile of another type gives no dialog.
void BuildingManager::invalidPetLocation(const TilePtr& tile) {
    const auto tag = tile ? tile->getBuildingTag() : nullptr;
    if (!tag)
        return;
    const auto show = [](std::string_view title, std::string_view text) {
        EconomyServices::get().infoDialog(LocalizationManager::msg(title), LocalizationManager::msg(text));
    };
    const bool building = isAppointmentScheduled(tile, kAppointmentTypeConstruction, kAppointmentSlotAny);
    if (tag->type == kBuildingTypeCryo) {
        // The other two texts depend on the same rule that validPetPlacementLocation applies, so
        // the message fits the reason for the refusal.
        if (building)
            show("infodialog_23_title", "infodialog_57_info");
        else if (placementCanRemovePet())
            show("infodialog_23_title", "infodialog_2_info");
        else
            show("infodialog_23_title", "infodialog_39_info");
    } else if (tag->type == kBuildingTypeHabitat) {
        if (building)
            show("infodialog_23_title", "infodialog_57_info");
        else if (getAppointmentDatas(tile, kAppointmentTypeFarm, kAppointmentSlotIdle, kAppointmentSortNone, true))
            show("infodialog_1_title", "infodialog_1_info");
        else
            show("infodialog_23_title", "infodialog_3_info");
    }
}

// Stops at the first building that would accept the pet and books nothing.
bool BuildingManager::hasValidPetLocation(const std::shared_ptr<engine::Pet>& pet) {
    const auto player = EconomyServices::get().mainPlayer();
    if (!pet || !player)
        return false;
    AppointmentOptions options;
    options.petIndex = pet->getIndex();
    for (const auto& tile : player->getBuildingTiles("")) {
        if (tile && buildingDataOf(tile) &&
            (canScheduleAppointment(tile, kAppointmentTypeFarm, kAppointmentSlotIdle, options) ==
                 kAppointmentErrorNone ||
             canScheduleAppointment(tile, kAppointmentTypeFreeze, kAppointmentSlotIdle, options) ==
                 kAppointmentErrorNone))
            return true;
    }
    return false;
}

void BuildingManager::completePetPlacement(int32_t petIndex, const std::function<void()>& callback,
                                           const TilePtr& tile) {
    AppointmentOptions options;
    options.petIndex = petIndex;
    // The tile was valid when it was offered, but it may have changed before the tap, so it is
    // asked again.
    if (!tile || canScheduleAppointment(tile, kAppointmentTypeDefault, kAppointmentSlotIdle, options) !=
                     kAppointmentErrorNone)
        return;
    if (scheduleAppointment(tile, kAppointmentTypeDefault, kAppointmentSlotIdle, options) != kAppointmentErrorNone)
        return;
    // Sound, ownership mark and callback come only after the booking has succeeded; each refusal
    // above returns without calling back.
    auto& services = EconomyServices::get();
    services.playSound("habitat_selected");
    const auto player = services.mainPlayer();
    if (const auto pet = player ? player->getPetByPetIndex(petIndex) : nullptr)
        placementMarkOwned(*pet);
    if (callback)
        callback();
}

// Passed by startNewPetPlacement as the callback of an ordinary placement, so it runs when the pet
// is already booked.
void BuildingManager::completeNewPetPlacement(int32_t petIndex, const std::string& source,
                                              const std::function<void()>& callback) {
    const auto player = EconomyServices::get().mainPlayer();
    const auto pet = player ? player->getPetByPetIndex(petIndex) : nullptr;
    // The pet joins the party by itself only while the player has at most three pets.
    placementNewPetFollowUp(pet, source, callback, player && player->pets().size() <= 3);
}

void BuildingManager::completeNewMonsterPlacement(const std::shared_ptr<engine::Monster>& monster,
                                                  const std::string& source, const std::function<void()>& callback,
                                                  const TilePtr& tile) {
    const auto player = EconomyServices::get().mainPlayer();
    if (!monster || !player)
        return;
    // The monster becomes a pet only here. Its index exists from now on, and the booking below
    // needs it.
    const auto pet = player->newPetById(monster->id(), monster->level(), source);
    if (!pet)
        return;
    AppointmentOptions options;
    options.petIndex = pet->getIndex();
    scheduleAppointment(tile, kAppointmentTypeDefault, kAppointmentSlotIdle, options);
    // Here the pet must also not have ended up in cryo to join the party, which is why this is
    // asked after the booking.
    placementNewPetFollowUp(pet, source, callback, player->pets().size() < 4 && !pet->inCryo());
}

void BuildingManager::startPetPlacement(int32_t petIndex, std::function<void()> callback, const rt::Value& options) {
    // Only the index is captured and the pet is looked up for each tile. If the pet is gone by
    // then, the look-up gives null and the tile is rated invalid.
    const auto validate = [petIndex](const TilePtr& tile) {
        const auto player = EconomyServices::get().mainPlayer();
        return validPetPlacementLocation(player ? player->getPetByPetIndex(petIndex) : nullptr, nullptr, tile);
    };
    const auto complete = [petIndex, callback](const TilePtr& tile) { completePetPlacement(petIndex, callback, tile); };
    EconomyServices::get().startTileSelect(validate, complete, nullptr, &BuildingManager::invalidPetLocation, 1,
                                           options);
}

void BuildingManager::startNewPetPlacement(int32_t petIndex, std::string_view source, std::function<void()> callback,
                                           const rt::Value& options) {
    std::string from(source);
    // The ordinary placement does the booking, and the work for a new pet is hung on as its
    // callback. If the placement is refused, that work does not happen.
    startPetPlacement(
        petIndex, [petIndex, from, callback] { completeNewPetPlacement(petIndex, from, callback); }, options);
}

void BuildingManager::startNewMonsterPlacement(const std::shared_ptr<engine::Monster>& monster,
                                               std::string_view source, std::function<void()> callback,
                                               const rt::Value& options) {
    if (!monster)
        return;
    std::string from(source);
    // The monster has no pet index yet, so it is passed itself instead of an index.
    const auto validate = [monster](const TilePtr& tile) { return validPetPlacementLocation(nullptr, monster, tile); };
    // The creature joins the collection only on a valid tap.
    const auto complete = [monster, from, callback](const TilePtr& tile) {
        AppointmentOptions check;
        check.monster = monster;
        if (!tile ||
            canScheduleAppointment(tile, kAppointmentTypeDefault, kAppointmentSlotIdle, check) != kAppointmentErrorNone)
            return;
        EconomyServices::get().playSound("habitat_selected");
        placementMarkOwned(*monster);
        completeNewMonsterPlacement(monster, from, callback, tile);
    };
    EconomyServices::get().startTileSelect(validate, complete, nullptr, &BuildingManager::invalidPetLocation, 1,
                                           options);
}

// Moves a pet from one building to another. The target is asked first, so a refusal leaves the old
// booking untouched.
void BuildingManager::finalizePlacePet(const TilePtr& fromTile, const JobPtr& job, const TilePtr& toTile) {
    const auto player = EconomyServices::get().mainPlayer();
    const auto pet = job && player ? player->getPetByPetIndex(job->getPetIndex()) : nullptr;
    if (!pet || !toTile)
        return;
    AppointmentOptions options;
    // The index is kept in options before the cancellation, because the job may no longer name the
    // pet afterwards.
    options.petIndex = pet->getIndex();
    if (canScheduleAppointment(toTile, kAppointmentTypeDefault, kAppointmentSlotIdle, options) !=
        kAppointmentErrorNone)
        return;
    // Also read ahead of the cancellation, since booking the old home again needs the type of the
    // job that was there.
    const auto fromType = static_cast<uint32_t>(job->getType());
    cancelAppointment(fromTile, fromType, job->getSlot());
    if (scheduleAppointment(toTile, kAppointmentTypeDefault, kAppointmentSlotIdle, options) == kAppointmentErrorNone)
        return;
    // The old home was released: book it again so the creature is never homeless.
    rt::Log::error(kBuildingPlacementLog,
                   "BuildingManager.scheduleAppointment() failed after canScheduleAppointment() succeeded; pet " +
                       std::to_string(pet->getIndex()) + " goes back to its old home");
    // Asks for any idle slot with the old job type, so the slot number may differ from the one
    // before.
    scheduleAppointment(fromTile, fromType, kAppointmentSlotIdle, options);
}

} // namespace managers
