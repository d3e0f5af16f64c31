// What a confirmed building dialog does: laboratory crafts and upgrades
// (paid, or finished at once for star gems), cancelled crafts, fusions,
// talisman recipes, crystallising and selling creatures.

#include "managers/buildings/BuildingManager.h"

#include "engine/app/LocalizationManager.h"
#include "engine/creatures/MonsterTag.h"
#include "engine/creatures/Pet.h"
#include "engine/creatures/TalismanRecipeTag.h"
#include "engine/defs/vo/BuildingItemVO.h"
#include "engine/defs/vo/CostVO.h"
#include "engine/defs/vo/LaboratoryItemDataVO.h"
#include "engine/records/BuildingAppointmentDataVO.h"
#include "engine/records/BuildingDataVO.h"
#include "engine/tiles/Tile.h"
#include "managers/buildings/EconomyServices.h"
#include "managers/session/StatsManager.h"
#include "rt/lang/Object.h"
#include "rt/lang/Vector.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <utility>

namespace managers {

namespace {

// Ids of tutorial dialogs. The first three are marked as viewed once a craft, a fusion or a
// crystallisation has been booked successfully. The last one is shown by crystalizePetConfirmation
// before it lets a creature of level 4 or below through for the first time.
constexpr int32_t kConfirmTutorialLab = 290;
constexpr int32_t kConfirmTutorialFusion = 275;
constexpr int32_t kConfirmTutorialCrystallizer = 304;
constexpr int32_t kConfirmTutorialCrystalizeLowBeast = 316;

// Both arguments are localisation keys, not display text; they are looked up here, so callers pass
// keys such as "infodialog_6_title".
void confirmInfo(std::string_view title, std::string_view text) {
    EconomyServices::get().infoDialog(LocalizationManager::msg(title), LocalizationManager::msg(text));
}

// A missing list, an empty list and a null first entry all count as a value of 0, so callers can
// do arithmetic on the result without testing for a price first.
double confirmFirstCost(const std::optional<BuildingManager::CostList>& costs) {
    return costs && !costs->empty() && costs->front() ? costs->front()->value() : 0;
}

// The shortage dialog of the currency the first cost is paid in, for that cost's whole
// value: a dust price offered as lunar would buy nothing and leave the job unpaid.
void confirmShortfall(const std::optional<BuildingManager::CostList>& costs, std::function<void(int32_t)> retry) {
    // The three branches depend on the type of the first cost alone; later entries in the list
    // play no part. The star-gem dialog takes no callback, so on that branch retry is dropped and
    // the player has to confirm the job again.
    auto& services = EconomyServices::get();
    const auto cost = costs && !costs->empty() ? costs->front() : nullptr;
    // Without a usable cost the type falls back to kCostTypeCurrency and the amount to 0, which
    // leads to the lunar dialog.
    const uint32_t type = cost ? cost->m_Type : engine::vo::CostVO::kCostTypeCurrency;
    const double amount = cost ? cost->value() : 0;
    if (type == engine::vo::CostVO::kCostTypeDust)
        services.insufficientFundsDustDialog(std::move(retry), amount);
    else if (type == engine::vo::CostVO::kCostTypeCurrency2)
        services.insufficientFundsStargemsDialog(LocalizationManager::msg("infodialog_7_info"));
    else
        services.insufficientFundsLunarDialog(std::move(retry), amount);
}

// Craft and upgrade jobs find their item through lootId alone, both when they are priced and when
// they are timed, so this is the one option those jobs need here.
AppointmentOptions confirmLootOptions(int32_t lootId) {
    AppointmentOptions options;
    options.lootId = lootId;
    return options;
}

// A null tile and a tile without a building record both count as upgrade 0.
int32_t confirmUpgradeOf(const BuildingManager::TilePtr& tile) {
    const auto record = tile ? BuildingManager::buildingDataOf(tile) : nullptr;
    return record ? record->upgrade() : 0;
}

} // namespace

int32_t BuildingManager::buildingCompareByUpgrade(const TilePtr& a, const TilePtr& b) {
    const int64_t d = static_cast<int64_t>(confirmUpgradeOf(a)) - confirmUpgradeOf(b);
    return d <= 0 ? -1 : d == 1 ? 0 : 1;
}

// Finds the scheduled craft job for an item, or null. If several jobs carry the same loot id, the
// first in the requested finish-time order is returned, so callers that mean one particular job
// should hold on to its JobPtr instead.
BuildingManager::JobPtr BuildingManager::getCraftItemAppointmentById(const TilePtr& tile, int32_t lootId) {
    const auto jobs = getAppointmentDatas(tile, kAppointmentTypeCraftItem, kAppointmentSlotScheduled,
                                          kAppointmentSortFinishTime, false);
    // The list pointer itself may be null; the loop condition tests it on each pass, so no
    // separate early return is needed.
    for (size_t i = 0; jobs && i < jobs->size(); ++i) {
        const auto& item = (*jobs)[i]->getLaboratoryItemData();
        if (item && item->getLootId() == lootId)
            return (*jobs)[i];
    }
    return nullptr;
}

// The counterpart for item upgrades, used by speedUpUpgradeItemCallBack to get from an item to its
// running job. No sort is requested, so with duplicate loot ids the match is simply the first in
// the list as delivered.
BuildingManager::JobPtr BuildingManager::getUpgradeItemAppointmentById(const TilePtr& tile, int32_t lootId) {
    const auto jobs = getAppointmentDatas(tile, kAppointmentTypeUpgradeItem, kAppointmentSlotScheduled,
                                          kAppointmentSortNone, true);
    for (size_t i = 0; jobs && i < jobs->size(); ++i) {
        const auto& item = (*jobs)[i]->getLaboratoryItemData();
        if (item && item->getLootId() == lootId)
            return (*jobs)[i];
    }
    return nullptr;
}

// Handles both ways to start a craft. kAnswerTrue pays the item's build cost and leaves the job
// running; kAnswerStarGems books the job without charging that cost and then pays star gems to
// finish it at once. Other answers, and a null item, do nothing.
void BuildingManager::beginCraftingItemConfirmation(const TilePtr& tile, const ItemPtr& item, const DialogPtr& dialog,
                                                    int32_t upgradeIndex, int32_t answer) {
    if (!item || (answer != kAnswerTrue && answer != kAnswerStarGems))
        return;
    auto& services = EconomyServices::get();
    const int32_t lootId = item->getItemId();
    const auto options = confirmLootOptions(lootId);
    // The shortage dialogs may answer after this call has returned, so the lambda holds its own
    // copies of the arguments. The new answer goes through the whole confirmation again, which
    // prices the craft afresh and ignores an answer that is neither of the two accepted ones.
    const auto retry = [tile, item, dialog, upgradeIndex](int32_t again) {
        beginCraftingItemConfirmation(tile, item, dialog, upgradeIndex, again);
    };
    // This lambda and the next capture by reference, which is valid because they run before this
    // call returns. They must not be stored or handed to a dialog the way retry is.
    const auto shortfall = [&] {
        confirmShortfall(getCostsForAppointment(tile, kAppointmentTypeCraftItem, kAppointmentSlotIdle, options), retry);
    };
    const auto started = [&] {
        // Booking returns an error code, not the slot it used, so the slot of the new job has to
        // be looked up afterwards. This must therefore run only when booking has succeeded.
        const int32_t slot = getAppointmentMostRecent(tile, kAppointmentTypeCraftItem, kAppointmentSlotScheduled);
        services.setTutorialDialogViewed(kConfirmTutorialLab);
        if (dialog)
            dialog->onCraftStarted(slot, lootId, answer);
    };
    // payForAndScheduleAppointment charges after a successful booking, so on the error branches
    // below nothing has been paid and there is nothing to undo.
    if (answer == kAnswerTrue) {
        const int32_t e = payForAndScheduleAppointment(tile, kAppointmentTypeCraftItem, kAppointmentSlotIdle, options);
        if (e == kAppointmentErrorNone)
            started();
        else if (e == kAppointmentErrorInsufficientFunds)
            shortfall();
        else if (e == kAppointmentErrorNoSuchSlot)
            confirmInfo("infodialog_6_title", "infodialog_6_info");
        else
            confirmInfo("infodialog_6_title", "infodialog_bad_appointment");
        return;
    }
    // The star-gem price is checked before anything is booked, so a player who clearly can't
    // afford it doesn't get a job that has to be cancelled again. Without a player the balance
    // counts as 0.
    const auto player = services.mainPlayer();
    const int32_t gems = player ? player->getGameVar("currency2") : 0;
    const double seconds = item->getBuildTimeInSeconds(upgradeIndex);
    // The duration is a double and is brought into the int range before the cast: 1e12 seconds
    // becomes 2147483647, a negative value becomes 0. The finite test comes first because clamp
    // would pass NaN through, and casting NaN to int is undefined.
    const auto price = services.timeToCost(
        std::isfinite(seconds) ? static_cast<int32_t>(std::clamp(seconds, 0.0, 2147483647.0)) : 0);
    // A null price skips this check; the later payForAndSpeedUpAppointment still has to accept the
    // payment before the craft counts as started.
    if (price && gems < price->value()) {
        services.insufficientFundsStargemsDialog(LocalizationManager::msg("infodialog_7_info"));
        return;
    }
    // Books without charging the build cost: the star gems taken below are the whole payment on
    // this path. Using payForAndScheduleAppointment here would make the player pay twice.
    const int32_t r = scheduleAppointment(tile, kAppointmentTypeCraftItem, kAppointmentSlotIdle, options);
    if (r == kAppointmentErrorInsufficientFunds) {
        shortfall();
        return;
    }
    if (r == kAppointmentErrorNoSuchSlot) {
        confirmInfo("infodialog_6_title", "infodialog_6_info");
        return;
    }
    if (r != kAppointmentErrorNone) {
        confirmInfo("infodialog_6_title", "infodialog_bad_appointment");
        return;
    }
    const int32_t slot = getAppointmentMostRecent(tile, kAppointmentTypeCraftItem, kAppointmentSlotScheduled);
    // The price is worked out again from the time left on the booked job, while the check above
    // used the build time at upgradeIndex. The two can differ, so a shortage is still possible
    // here and has to be handled.
    const int32_t s = payForAndSpeedUpAppointment(tile, kAppointmentTypeCraftItem, slot);
    if (s == kAppointmentErrorNone) {
        started();
        return;
    }
    // The job was booked for its star-gem price: unpaid, it must not stay.
    cancelAppointment(tile, kAppointmentTypeCraftItem, slot);
    // Besides success, payForAndSpeedUpAppointment returns a shortage or a missing slot; the
    // second case ends in the general message.
    if (s == kAppointmentErrorInsufficientFunds)
        services.insufficientFundsStargemsDialog(LocalizationManager::msg("infodialog_7_info"));
    else
        confirmInfo("infodialog_6_title", "infodialog_bad_appointment");
}

// Books and pays an item upgrade. Unlike the craft confirmation it has no star-gem path; finishing
// an upgrade early goes through speedUpUpgradeItemCallBack.
void BuildingManager::beginUpgradingItemConfirmation(const TilePtr& tile, const ItemPtr& item,
                                                     const DialogPtr& dialog, int32_t answer) {
    if (answer == kAnswerTrue && item) {
        const auto options = confirmLootOptions(item->getItemId());
        const int32_t e =
            payForAndScheduleAppointment(tile, kAppointmentTypeUpgradeItem, kAppointmentSlotIdle, options);
        // A shortage opens the dialog for the currency of the upgrade's first cost, and its answer
        // runs this method again with the same tile, item and dialog.
        if (e == kAppointmentErrorInsufficientFunds) {
            confirmShortfall(getCostsForAppointment(tile, kAppointmentTypeUpgradeItem, kAppointmentSlotIdle, options),
                             [tile, item, dialog](int32_t again) {
                                 beginUpgradingItemConfirmation(tile, item, dialog, again);
                             });
        } else if (e != kAppointmentErrorNone) {
            confirmInfo("infodialog_6_title", "infodialog_bad_appointment");
        }
    }
    // The display is refreshed for every outcome, including a refusal, an error or a null item, so
    // the dialog shows the state the building really has.
    if (dialog)
        dialog->updateDisplay();
}

// Pays star gems for a running upgrade and completes it in the same step. The job is looked up
// when the answer arrives, so an upgrade that finished while the dialog was open gives no match
// and costs nothing.
void BuildingManager::speedUpUpgradeItemCallBack(int32_t answer, const TilePtr& tile, const ItemPtr& item,
                                                 const DialogPtr& dialog) {
    if (answer == kAnswerStarGems && item) {
        if (const auto job = getUpgradeItemAppointmentById(tile, item->getItemId())) {
            // Type and slot are copied before the speed-up, so the payment and the completion are
            // sure to address the same job.
            const auto type = static_cast<uint32_t>(job->getType());
            const int32_t slot = job->getSlot();
            if (payForAndSpeedUpAppointment(tile, type, slot) != kAppointmentErrorNone)
                EconomyServices::get().insufficientFundsStargemsDialog(LocalizationManager::msg("infodialog_7_info"));
            else
                completeAppointment(tile, type, slot);
        }
    }
    if (dialog)
        dialog->updateDisplay();
}

// Differs from the upgrade version in that it doesn't complete the job itself: after payment it
// passes the slot to the dialog through onSpeedUpCraftingItem.
void BuildingManager::speedUpCraftItemCallBack(int32_t answer, const TilePtr& tile, const JobPtr& job,
                                               const DialogPtr& dialog) {
    if (answer != kAnswerStarGems || !job)
        return;
    const int32_t slot = job->getSlot();
    if (payForAndSpeedUpAppointment(tile, kAppointmentTypeCraftItem, slot) != kAppointmentErrorNone)
        EconomyServices::get().insufficientFundsStargemsDialog(LocalizationManager::msg("infodialog_7_info"));
    else if (dialog)
        dialog->onSpeedUpCraftingItem(slot);
}

// Cancels a queued craft and pays back half of its first cost. The queueIndex is the dialog's own
// position for the entry and goes back to it unchanged; the job itself is addressed by its slot.
void BuildingManager::cancelItemCraftingCallBack(int32_t answer, const TilePtr& tile, const JobPtr& job,
                                                 const DialogPtr& dialog, int32_t queueIndex) {
    if (answer != kAnswerTrue || !job)
        return;
    // A job without item data is priced with loot id -1, for which getCostsForAppointment returns
    // no list, so the refund becomes 0 and the cancellation still goes ahead.
    const auto& item = job->getLaboratoryItemData();
    const auto costs = getCostsForAppointment(tile, kAppointmentTypeCraftItem, kAppointmentSlotIdle,
                                              confirmLootOptions(item ? item->getLootId() : -1));
    // The price is read at the player's present level for the item. The half is cut to a whole
    // number: a first cost of 101 gives 50.5 and refunds 50. The clamp keeps the cast within the
    // int range.
    const double half = confirmFirstCost(costs) * 0.5;
    const int32_t refund = std::isfinite(half) ? static_cast<int32_t>(std::clamp(half, 0.0, 2147483647.0)) : 0;
    if (const auto player = EconomyServices::get().mainPlayer())
        player->adjustGameVar("currency", refund, "craft lab item");
    cancelAppointment(tile, kAppointmentTypeCraftItem, job->getSlot());
    confirmInfo("infodialog_7_title", "infodialog_8_info");
    if (dialog)
        dialog->onCancelCraftingItem(queueIndex);
}

// Starts a fusion of the two creatures on the given tile. The dialog closes only after the job has
// been booked and paid; on an error it stays open behind the message, so the choice of creatures
// isn't lost.
void BuildingManager::fuseTwoPetsConfirmation(int32_t answer, const PetPtr& basePet, const PetPtr& feederPet,
                                              const DialogPtr& dialog, const TilePtr& tile) {
    if (answer != kAnswerTrue)
        return;
    AppointmentOptions options;
    options.basePet = basePet;
    options.feederPet = feederPet;
    if (payForAndScheduleAppointment(tile, kAppointmentTypeFuse, kAppointmentSlotIdle, options) !=
        kAppointmentErrorNone) {
        confirmInfo("infodialog_5_title", "infodialog_bad_appointment");
        return;
    }
    auto& services = EconomyServices::get();
    if (dialog)
        dialog->close();
    services.setTutorialDialogViewed(kConfirmTutorialFusion);
    // The old target is cleared before the building is clicked again, and the click comes last so
    // that it meets the building with the fusion already booked.
    services.clearTargetTile();
    handleBuildingClick(tile);
}

// Takes no tile: the recipe goes to the first cosmic forge among the player's buildings. Without a
// player or a forge it returns silently, before anything is paid or deleted.
void BuildingManager::craftRecipeConfirmation(
    const std::vector<std::shared_ptr<game::tracked::TalismanDataVO>>& talismans,
    const std::shared_ptr<engine::TalismanRecipeTag>& recipe, const DialogPtr& dialog, int32_t answer) {
    if (answer != kAnswerTrue || !recipe)
        return;
    auto& services = EconomyServices::get();
    const auto player = services.mainPlayer();
    const auto forges = player ? player->getBuildingTiles(kBuildingTypeCosmicForge) : std::vector<TilePtr>{};
    if (forges.empty() || !forges.front())
        return;
    const auto forge = forges.front();
    AppointmentOptions options;
    options.recipe = recipe;
    const int32_t e = payForAndScheduleAppointment(forge, kAppointmentTypeCraftRecipe, kAppointmentSlotIdle, options);
    if (e == kAppointmentErrorNone) {
        if (dialog)
            dialog->close();
        // The talismans are used up only after booking has succeeded, so a failed attempt costs
        // the player none of them. The player pointer needs no new test, because the forge list is
        // empty without a player.
        for (const auto& talisman : talismans) {
            if (talisman)
                player->deleteTalismanDataByData(talisman);
        }
        auto stats = rt::Object::create();
        stats->set("recipeId", recipe->id);
        stats->set("rarityId", recipe->m_Rarity);
        StatsManager::event("recipe_crafted", stats);
        services.clearTargetTile();
        handleBuildingClick(forge);
    } else if (e == kAppointmentErrorBuildingUpgrading) {
        confirmInfo("infodialog_3_title", "infodialog_57_info");
    } else if (e == kAppointmentErrorInsufficientFunds) {
        double dust = 0;
        // Reads the first cost straight from the recipe for the shortage dialog;
        // getCostsForAppointment also prices a recipe by its first cost. A recipe without costs
        // gives 0.
        if (recipe->m_Costs && recipe->m_Costs->length() > 0) {
            const auto first = recipe->m_Costs->itemsAs<engine::vo::CostVO>().front();
            dust = first ? first->value() : 0;
        }
        services.insufficientFundsDustDialog(
            [talismans, recipe, dialog](int32_t again) { craftRecipeConfirmation(talismans, recipe, dialog, again); },
            dust);
    } else if (e == kAppointmentErrorNoSuchSlot) {
        confirmInfo("infodialog_3_title", "infodialog_50_info");
    }
}

// Starts crystallising a creature. There is no shortage branch, because getCostsForAppointment has
// no price for this job type. Errors without a message of their own leave the dialog open and show
// nothing.
void BuildingManager::crystalizePetConfirmation(int32_t answer, const PetPtr& pet, const DialogPtr& dialog,
                                                const TilePtr& tile) {
    if (answer != kAnswerTrue || !pet)
        return;
    auto& services = EconomyServices::get();
    // With a creature of level 4 or below, the first confirmation shows the tutorial and books
    // nothing. The dialog is marked as viewed at the same time, so confirming again goes through;
    // a level 5 creature isn't stopped at all.
    if (!services.isTutorialDialogViewed(kConfirmTutorialCrystalizeLowBeast) && pet->level() <= 4) {
        services.showTutorialDialog(kConfirmTutorialCrystalizeLowBeast);
        services.setTutorialDialogViewed(kConfirmTutorialCrystalizeLowBeast);
        return;
    }
    AppointmentOptions options;
    // The job names the creature by its index, and appointmentTime finds it again through the
    // player, so the index must belong to the current main player.
    options.petIndex = pet->getIndex();
    const int32_t e = payForAndScheduleAppointment(tile, kAppointmentTypeCrystallize, kAppointmentSlotIdle, options);
    switch (e) {
    case kAppointmentErrorNone: {
        if (dialog)
            dialog->close();
        services.setTutorialDialogViewed(kConfirmTutorialCrystallizer);
        auto stats = rt::Object::create();
        stats->set("level", pet->level());
        // A creature without a tag is reported as -1, so the event still has a monster entry.
        stats->set("monster", pet->tag() ? pet->tag()->id : -1);
        StatsManager::event("crystalize_pet", stats);
        services.clearTargetTile();
        handleBuildingClick(tile);
        break;
    }
    case kAppointmentErrorInsufficientStorage:
        confirmInfo("infodialog_3_title", "infodialog_37_info");
        break;
    case kAppointmentErrorBuildingUpgrading:
        confirmInfo("infodialog_3_title", "infodialog_57_info");
        break;
    case kAppointmentErrorInsufficientQuality:
        confirmInfo("infodialog_3_title", "infodialog_55_info");
        break;
    case kAppointmentErrorNoSuchSlot:
        confirmInfo("infodialog_3_title", "infodialog_50_info");
        break;
    default:
        break;
    }
}

// Sells a creature from a list that stays open: the list is refreshed afterwards, and the sale has
// to come first for the refresh to show it.
void BuildingManager::sellCryoPetConfirmation(int32_t answer, const PetPtr& pet, const DialogPtr& dialog) {
    if (answer != kAnswerTrue)
        return;
    if (const auto player = EconomyServices::get().mainPlayer())
        player->sellPet(pet);
    if (dialog)
        dialog->updatePetList();
}

// The same sale as in sellCryoPetConfirmation, but the dialog is closed afterwards instead of
// refreshed.
void BuildingManager::sellPetConfirmation(int32_t answer, const PetPtr& pet, const DialogPtr& dialog) {
    if (answer != kAnswerTrue)
        return;
    if (const auto player = EconomyServices::get().mainPlayer())
        player->sellPet(pet);
    if (dialog)
        dialog->close();
}

} // namespace managers
