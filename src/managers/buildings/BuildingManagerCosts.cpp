// Durations and prices of jobs, paying for them, and the star-gem price of
// finishing a job at once.

#include "managers/buildings/BuildingManager.h"

#include "engine/creatures/Monster.h"
#include "engine/creatures/MonsterManager.h"
#include "engine/creatures/MonsterTag.h"
#include "engine/creatures/Pet.h"
#include "engine/creatures/TalismanRecipeTag.h"
#include "engine/creatures/vo/MonsterRarityTagVO.h"
#include "engine/defs/vo/BuildingChargeVO.h"
#include "engine/defs/vo/BuildingItemVO.h"
#include "engine/defs/vo/BuildingTagVO.h"
#include "engine/defs/vo/BuildingUpgradeVO.h"
#include "engine/defs/vo/CostVO.h"
#include "engine/defs/vo/EggDataVO.h"
#include "engine/defs/vo/TimeLengthVO.h"
#include "engine/records/BuildingAppointmentDataVO.h"
#include "engine/records/BuildingDataVO.h"
#include "engine/tiles/Tile.h"
#include "generated/io2/ItemSaveData.h"
#include "managers/buildings/BreedingManager.h"
#include "managers/buildings/EconomyServices.h"
#include "rt/app/Log.h"
#include "rt/lang/Vector.h"

#include <cmath>
#include <limits>
#include <string>

namespace managers {

namespace {

constexpr std::string_view kBuildingManagerCostsLog = "BuildingManager";

// Turns a script value into a cost list. A value that isn't a vector gives an empty list, and null
// entries are erased so that whoever walks the list needs no null test. Callers that must tell "no
// price" from "empty price" check for the vector themselves.
BuildingManager::CostList buildingManagerCostList(const rt::Value& value) {
    BuildingManager::CostList list;
    if (const auto vector = value.as<rt::VectorObject>()) {
        list = vector->itemsAs<engine::vo::CostVO>();
        std::erase(list, nullptr);
    }
    return list;
}

// A missing time counts as 0 seconds, which makes the job instant instead of failing.
double buildingManagerSeconds(const std::shared_ptr<engine::vo::TimeLengthVO>& time) {
    return time ? time->getTotalSeconds() : 0;
}

// The level picks the build or upgrade row of an item, so time and price must both take it from
// here to describe the same row.
int32_t buildingManagerItemLevel(const std::shared_ptr<EconomyPlayer>& player, int32_t lootId) {
    // A player without the item's record crafts at level 0.
    const auto item = player ? player->getItemUpgradeData(lootId) : nullptr;
    return item ? item->getUpgradeLevel() : 0;
}

// A fusion's description value under "costs", 0 when absent.
double buildingManagerFusionValue(const AppointmentOptions& options, std::string_view key) {
    // describeFusion takes references, so both creatures must be present before they are
    // dereferenced.
    if (!options.basePet || !options.feederPet)
        return 0;
    const auto description = engine::Monster::describeFusion(*options.basePet, *options.feederPet);
    if (!description)
        return 0;
    const rt::Value costs = description->get("costs");
    if (!costs.isObject())
        return 0;
    const double value = costs.get(key).toNumber();
    // A value that isn't a finite number becomes 0, because callers cast or compare it without
    // further checks.
    return std::isfinite(value) ? value : 0;
}

} // namespace

// Searches the items of a building tag by id. Entries of another type are skipped, the first match
// wins, and a null tag or an unknown id gives null.
std::shared_ptr<vo::BuildingItemVO> BuildingManager::getBuildingItemFromLootId(const TagPtr& tag, int32_t lootId) {
    const auto items = tag ? tag->items.as<rt::VectorObject>() : nullptr;
    for (size_t i = 0; items && i < items->items().size(); ++i) {
        auto item = items->items()[i].as<vo::BuildingItemVO>();
        if (item && item->getItemId() == lootId)
            return item;
    }
    return nullptr;
}

// Returns the duration of a job in whole seconds, or an appointment error code when a craft or
// item upgrade lacks a valid loot id. Both share one int, so a caller has to rule out the error
// codes before using the result as a time. Other types with missing options come out as 0.
int32_t BuildingManager::appointmentTime(const TilePtr& tile, uint32_t type, const AppointmentOptions& options) {
    // The default type is replaced by the tile's own before the switch, which has no case for it
    // and would otherwise give 0.
    if (type == kAppointmentTypeDefault)
        type = getAppointmentTypeDefaultForTile(tile);
    const auto tag = tile ? tile->getBuildingTag() : nullptr;
    const auto record = buildingDataOf(tile);
    const auto player = EconomyServices::get().mainPlayer();
    double base = 0;
    switch (type) {
    case kAppointmentTypeBreed:
        // Both parents are needed; with one missing the base stays 0.
        if (options.parentOnePet && options.parentTwoPet)
            base = BreedingManager::getBreedingTimeSeconds(options.parentOnePet->tag(), options.parentTwoPet->tag(),
                                                           nullptr);
        break;
    case kAppointmentTypeIncubate:
        if (options.eggData) {
            // Incubation time hangs on the rarity of the creature in the egg. The chain from egg
            // to creature to rarity may break at each link, and a break gives 0.
            const auto monster = MonsterManager::getTagByID(options.eggData->getMonsterId());
            const auto rarity = monster ? monster->rarity() : nullptr;
            base = rarity ? buildingManagerSeconds(rarity->m_IncubationTime) : 0;
        }
        break;
    // These jobs have no end of their own, so they share one fixed long duration instead of a
    // computed one.
    case kAppointmentTypeFarm:
    case kAppointmentTypeFreeze:
    case kAppointmentTypeDust:
        base = kOpenEndedSeconds;
        break;
    case kAppointmentTypeUpgrade:
        // A fromLevel of -1 stands for "not given" and is passed on as it is;
        // getCostsForAppointment does the same, so time and price refer to the same upgrade.
        base = buildingManagerSeconds(upgradeTime(tag, record, options.fromLevel.value_or(-1)));
        break;
    case kAppointmentTypeCraftItem:
    case kAppointmentTypeUpgradeItem: {
        const int32_t lootId = options.lootId.value_or(-1);
        // Returned directly, past the perk and range steps below, so that an error code isn't
        // scaled or clamped to 0.
        if (lootId == -1)
            return kAppointmentErrorMissingOptions;
        const auto item = getBuildingItemFromLootId(tag, lootId);
        if (!item)
            return kAppointmentErrorInvalidOptions;
        const int32_t level = buildingManagerItemLevel(player, lootId);
        // Crafting and upgrading share the lookup and the level; just the table they read differs.
        base = type == kAppointmentTypeCraftItem ? item->getBuildTimeInSeconds(level)
                                                 : item->getUpgradeTimeInSeconds(level);
        break;
    }
    case kAppointmentTypeFuse:
        base = buildingManagerFusionValue(options, "seconds");
        break;
    case kAppointmentTypeCrystallize: {
        // petIndex is optional and is dereferenced only when set; without a player or a matching
        // creature the time is 0.
        const auto pet = player && options.petIndex ? player->getPetByPetIndex(*options.petIndex) : nullptr;
        base = pet ? pet->calcCrystallizationTime() : 0;
        break;
    }
    case kAppointmentTypeConstruction:
        base = tag ? tag->getConstructionTimeSeconds() : 0;
        break;
    case kAppointmentTypeQuantumLunarBoost: {
        // A tile without a building record uses the charge of upgrade 0.
        const auto upgrade = tag ? tag->upgradeAt(record ? record->upgrade() : 0) : nullptr;
        base = upgrade && upgrade->m_Charge ? buildingManagerSeconds(upgrade->m_Charge->m_DurationTime) : 0;
        break;
    }
    case kAppointmentTypeCraftRecipe:
        base = options.recipe ? options.recipe->getConstructionTimeInSeconds() : 0;
        break;
    default:
        base = 0;
        break;
    }
    // The speed perk applies to the tile's default job, whether it was asked for by its own type
    // or as kAppointmentTypeDefault, which was resolved above. With a multiplier of 0.5 a default
    // job of 600 seconds takes 300; other jobs on the same tile keep their full time.
    if (type == getAppointmentTypeDefaultForTile(tile))
        base *= getPerkMultiplier(tile, kBuildingPerkSpeedUpTime);
    // A duration past the int range would wrap into an error code: it stays open-ended.
    if (!(base > 0))
        return 0;
    if (base >= static_cast<double>(std::numeric_limits<int32_t>::max()))
        return std::numeric_limits<int32_t>::max();
    // The value is now above 0 and below the int maximum, so the cast is in range. It drops the
    // fraction: 90.9 becomes 90, and 0.5 becomes 0.
    return static_cast<int32_t>(base);
}

// Gives the price of a job. No value means that no price applies or none could be found:
// checkCostsForAppointment then passes and the paying methods charge nothing. An empty list is a
// price with no entries. The slot plays no part, hence the unnamed parameter.
std::optional<BuildingManager::CostList> BuildingManager::getCostsForAppointment(const TilePtr& tile, uint32_t type,
                                                                                 int32_t,
                                                                                 const AppointmentOptions& options) {
    const auto tag = tile ? tile->getBuildingTag() : nullptr;
    const auto record = buildingDataOf(tile);
    switch (type) {
    case kAppointmentTypeUpgrade: {
        const auto upgrade = getUpgrade(tag, record, options.fromLevel.value_or(-1));
        if (!upgrade)
            return std::nullopt;
        return buildingManagerCostList(upgrade->costs);
    }
    case kAppointmentTypeCraftItem:
    case kAppointmentTypeUpgradeItem: {
        const int32_t lootId = options.lootId.value_or(-1);
        if (lootId < 0)
            return std::nullopt;
        const auto item = getBuildingItemFromLootId(tag, lootId);
        if (!item)
            return std::nullopt;
        const int32_t level = buildingManagerItemLevel(EconomyServices::get().mainPlayer(), item->getItemId());
        const rt::Value costs = type == kAppointmentTypeCraftItem ? item->getBuildCost(level)
                                                                  : item->getUpgradeCost(level);
        // A cost that isn't a vector is reported as no price here, since buildingManagerCostList
        // would turn it into an empty list.
        if (!costs.as<rt::VectorObject>())
            return std::nullopt;
        return buildingManagerCostList(costs);
    }
    case kAppointmentTypeFuse: {
        if (!options.basePet || !options.feederPet)
            return std::nullopt;
        // The fusion price comes from the same description as its duration in appointmentTime. A
        // price of 0 counts as no price; otherwise one currency cost is built, with the fraction
        // dropped, so 1500.7 becomes 1500.
        const double lunar = buildingManagerFusionValue(options, "lunar");
        if (lunar == 0)
            return std::nullopt;
        return CostList{std::make_shared<engine::vo::CostVO>(engine::vo::CostVO::kCostTypeCurrency,
                                                             static_cast<int32_t>(lunar), -1)};
    }
    case kAppointmentTypeQuantumLunarBoost: {
        const auto upgrade = tag ? tag->upgradeAt(record ? record->upgrade() : 0) : nullptr;
        if (!upgrade || !upgrade->m_Charge || !upgrade->m_Charge->m_Costs.as<rt::VectorObject>())
            return std::nullopt;
        return buildingManagerCostList(upgrade->m_Charge->m_Costs);
    }
    case kAppointmentTypeCraftRecipe: {
        if (!options.recipe)
            return std::nullopt;
        // A recipe is charged for its first cost, and only if that is dust. With another type in
        // first place, or no costs, the list stays empty.
        CostList list;
        const auto& costs = options.recipe->m_Costs;
        const auto first = costs && !costs->items().empty() ? costs->items().front().as<engine::vo::CostVO>() : nullptr;
        if (first && first->m_Type == engine::vo::CostVO::kCostTypeDust)
            list.push_back(first);
        return list;
    }
    // Job types without a case, such as breeding, incubating and crystallising, have no price
    // here.
    default:
        return std::nullopt;
    }
}

// Tells whether the player can pay, without charging. The flag is tested as a bit, so it may be
// combined with others, and it skips the price lookup altogether.
bool BuildingManager::checkCostsForAppointment(const TilePtr& tile, uint32_t type, int32_t slot,
                                               const AppointmentOptions& options) {
    if ((options.flags & kSchedulingFlagIgnoreCosts) != 0)
        return true;
    const auto costs = getCostsForAppointment(tile, type, slot, options);
    return !costs || EconomyServices::get().hasCosts(*costs);
}

// Charges without checking the balance, so the caller has to run checkCostsForAppointment first.
void BuildingManager::payCostsForAppointment(const TilePtr& tile, uint32_t type, int32_t slot,
                                             const AppointmentOptions& options) {
    if (const auto costs = getCostsForAppointment(tile, type, slot, options))
        EconomyServices::get().payCosts(*costs, getSpendSourceForAppointmentType(type));
}

int32_t BuildingManager::payForAndScheduleAppointment(const TilePtr& tile, uint32_t type, int32_t slot,
                                                      const AppointmentOptions& options) {
    // The price is taken before booking, so the player pays what held at the moment of
    // confirmation even if booking changes the record the price is read from.
    const auto costs = getCostsForAppointment(tile, type, slot, options);
    const int32_t result = scheduleAppointment(tile, type, slot, options);
    // Every error returns before the payment, so a job that wasn't booked costs nothing. This
    // method makes no balance check of its own and relies on scheduleAppointment to report a
    // shortage.
    if (result != kAppointmentErrorNone) {
        rt::Log::info(kBuildingManagerCostsLog,
                      "payForAndStartAppointment - error - " + getAppointmentErrorString(result).value_or("null"));
        return result;
    }
    if (costs)
        EconomyServices::get().payCosts(*costs, getSpendSourceForAppointmentType(type));
    return result;
}

// The label that goes with a payment: upgrades and constructions count as "building upgrade", all
// other job types as "building interaction".
std::string_view BuildingManager::getGainSourceForAppointmentType(uint32_t type) {
    return type == kAppointmentTypeUpgrade || type == kAppointmentTypeConstruction ? "building upgrade"
                                                                                   : "building interaction";
}

std::string_view BuildingManager::getSpendSourceForAppointmentType(uint32_t type) {
    return getGainSourceForAppointmentType(type);
}

// The price of finishing a job now, worked out from the time left at this moment, so it changes as
// the job runs. A missing job counts as 0 seconds. The list has exactly one entry, which callers
// here treat as possibly null.
BuildingManager::CostList BuildingManager::getCostsForSpeedUpAppointment(const TilePtr& tile, uint32_t type,
                                                                         int32_t slot) {
    const auto job = getAppointmentData(tile, type, slot);
    const double remaining = job ? job->getTimeRemaining(now()) : 0;
    // Brings the remaining time into the int range before the cast: 59.9 gives 59, an overdue job
    // gives 0, and an open-ended one stops at the int maximum.
    const int32_t seconds = remaining >= std::numeric_limits<int32_t>::max() ? std::numeric_limits<int32_t>::max()
                            : remaining > 0                                   ? static_cast<int32_t>(remaining)
                                                                              : 0;
    return CostList{EconomyServices::get().timeToCost(seconds)};
}

// The same price as a plain number, with 0 when there is none.
int32_t BuildingManager::getStargemCostForSpeedUpAppointment(const TilePtr& tile, uint32_t type, int32_t slot) {
    const auto costs = getCostsForSpeedUpAppointment(tile, type, slot);
    return costs.empty() || !costs.front() ? 0 : static_cast<int32_t>(costs.front()->value());
}

bool BuildingManager::checkCostsForSpeedUpAppointment(const TilePtr& tile, uint32_t type, int32_t slot) {
    return EconomyServices::get().hasCosts(getCostsForSpeedUpAppointment(tile, type, slot));
}

// Computes the price anew and charges it without a balance check; payForAndSpeedUpAppointment
// makes that check just before.
void BuildingManager::payCostsForSpeedUpAppointment(const TilePtr& tile, uint32_t type, int32_t slot) {
    EconomyServices::get().payCosts(getCostsForSpeedUpAppointment(tile, type, slot),
                                    getSpendSourceForAppointmentType(type));
}

// Pays for a speed-up and carries it out, but doesn't complete the job: speedUpUpgradeItemCallBack
// does that itself afterwards, while the craft callback tells its dialog.
int32_t BuildingManager::payForAndSpeedUpAppointment(const TilePtr& tile, uint32_t type, int32_t slot) {
    // This test has to come first. A missing job would be priced for 0 seconds, and the call could
    // then report success for a job that doesn't exist.
    if (!hasAppointment(tile, type, slot)) {
        rt::Log::info(kBuildingManagerCostsLog, "payForAndSpeedUpAppointment - error - no such slot");
        return kAppointmentErrorNoSuchSlot;
    }
    if (checkCostsForSpeedUpAppointment(tile, type, slot)) {
        // Payment comes before the speed-up because the price follows the remaining time; once the
        // job has been shortened, the same calculation would no longer give the price that was
        // checked.
        payCostsForSpeedUpAppointment(tile, type, slot);
        speedUpAppointment(tile, type, slot);
        return kAppointmentErrorNone;
    }
    rt::Log::info(kBuildingManagerCostsLog, "payForAndSpeedUpAppointment - error - cannot afford to speed up appointment");
    return kAppointmentErrorInsufficientFunds;
}

} // namespace managers
