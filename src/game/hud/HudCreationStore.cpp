/*
 * Builds the confirmation, currency, store, promotion and reward dialogs and hands them to the
 * dialog queue. Most creators are one step: create the element with the callback and data, then
 * push or unshift it, and that choice decides how it enters the queue. The others first compare an
 * amount with a currency cap, reuse or close dialogs already queued, clear the world selection, or
 * show a tutorial mark. The promotion creators return null when there are no texts to show.
 */
#include "game/hud/HudCreationManager.h"

#include "engine/app/LocalizationManager.h"
#include "engine/creatures/SkillPointTag.h"
#include "engine/util/Utils.h"
#include "game/hud/HudCreationVariants.h"
#include "game/hud/HudServices.h"
#include "game/hud/battle/ConfirmationDialogRemoveShield.h"
#include "game/hud/breeding/CrystallizerConfirmations.h"
#include "game/hud/breeding/FusionResultDialogs.h"
#include "game/hud/breeding/NewEggDialog.h"
#include "game/hud/breeding/StartBreedingDialog.h"
#include "game/hud/dialog/InfoDialog.h"
#include "game/hud/dialog/pending/PendingDialog.h"
#include "game/hud/dialog/pending/PendingBuildingDialogs.h"
#include "game/hud/dialog/pending/PendingPetBuildingDialogs.h"
#include "game/hud/dialog/pending/PendingPetCareDialogs.h"
#include "game/hud/dialog/pending/PendingStoreDialogs.h"
#include "game/hud/missions/AchievementsDialog.h"
#include "game/hud/missions/CompleteMissionDialog.h"
#include "game/hud/pets/ConfirmationDialogSellPet.h"
#include "game/hud/pets/SetPetNameDialog.h"
#include "game/hud/store/DailyBonusDialog.h"
#include "game/hud/store/LevelUpDialog.h"
#include "game/hud/store/PromotionDialog.h"
#include "game/hud/store/PurchaseFuelDialog.h"
#include "game/hud/store/StoreDialog.h"
#include "game/hud/store/ConfirmationDialogUseStarGems.h"
#include "game/hud/store/InsufficientFundsDialogs.h"

// The confirmation, currency, store and reward creators.

namespace game::hud {

using namespace creation;

// This confirmation and the two talisman ones below use push, while the other confirmations here
// use unshift. Changing one for the other changes the dialog's place among those already queued.
std::shared_ptr<dialog::ConfirmationDialogRemoveShield>
HudCreationManager::confirmationDialogRemoveShield(Callback callback, const rt::Value& data) {
    return push(HudElement::create<dialog::ConfirmationDialogRemoveShield>(std::move(callback), data));
}

// The callback is passed on and not called here. When it runs, and with what, is up to the dialog
// class.
std::shared_ptr<dialog::ConfirmationDialogUseStarGems>
HudCreationManager::confirmationDialogUseStarGems(Callback callback, const rt::Value& data) {
    return unshift(HudElement::create<dialog::ConfirmationDialogUseStarGems>(callback, data));
}

std::shared_ptr<dialog::ConfirmationDialogUseLunar>
HudCreationManager::confirmationDialogUseLunar(Callback callback, const rt::Value& data) {
    return unshift(HudElement::create<dialog::ConfirmationDialogUseLunar>(callback, data));
}

std::shared_ptr<dialog::ConfirmationDialogSellPet>
HudCreationManager::confirmationDialogSellPet(Callback callback, const rt::Value& data) {
    return unshift(HudElement::create<dialog::ConfirmationDialogSellPet>(callback, data));
}

// A class of its own, apart from confirmationDialogSellPet, though both take the same callback and
// data.
std::shared_ptr<dialog::ConfirmationDialogSellPetFromIncubation>
HudCreationManager::confirmationDialogSellPetFromIncubation(Callback callback, const rt::Value& data) {
    return unshift(HudElement::create<dialog::ConfirmationDialogSellPetFromIncubation>(callback, data));
}

// Despite the method's name, the dialog built is SetPetNameDialog. It follows the same callback
// and data form as the confirmations around it.
std::shared_ptr<dialog::SetPetNameDialog>
HudCreationManager::confirmationDialogSetPetNameDialog(Callback callback, const rt::Value& data) {
    return unshift(HudElement::create<dialog::SetPetNameDialog>(callback, data));
}

// The callback is a by-value parameter, so moving it into the dialog saves a copy and leaves the
// caller's own function intact.
std::shared_ptr<dialog::ConfirmationDialogCrystalPet>
HudCreationManager::confirmationDialogCrystalPet(Callback callback, const rt::Value& data) {
    return unshift(HudElement::create<dialog::ConfirmationDialogCrystalPet>(std::move(callback), data));
}

std::shared_ptr<dialog::ConfirmationDialogCrystalPetTheBest>
HudCreationManager::confirmationDialogCrystalPetTheBest(Callback callback, const rt::Value& data) {
    return unshift(HudElement::create<dialog::ConfirmationDialogCrystalPetTheBest>(std::move(callback), data));
}

std::shared_ptr<dialog::ConfirmationDialogFusePets>
HudCreationManager::confirmationDialogFusePets(Callback callback, const rt::Value& data) {
    return unshift(HudElement::create<dialog::ConfirmationDialogFusePets>(std::move(callback), data));
}

// Builds the same class as confirmationDialogFusePets with the same arguments and no flag to tell
// them apart. Any difference on screen has to come from the data the caller passes.
std::shared_ptr<dialog::ConfirmationDialogFusePets>
HudCreationManager::confirmationDialogFusePetsGarbage(Callback callback, const rt::Value& data) {
    return unshift(HudElement::create<dialog::ConfirmationDialogFusePets>(std::move(callback), data));
}

std::shared_ptr<dialog::ConfirmationDialogSellEgg>
HudCreationManager::confirmationDialogSellEgg(Callback callback, const rt::Value& data) {
    return unshift(HudElement::create<dialog::ConfirmationDialogSellEgg>(callback, data));
}

std::shared_ptr<dialog::ConfirmationDialogCancelBreed>
HudCreationManager::confirmationDialogCancelBreed(Callback callback, const rt::Value& data) {
    return unshift(HudElement::create<dialog::ConfirmationDialogCancelBreed>(callback, data));
}

// The building to upgrade and its cost are not looked at here; whatever the dialog needs must
// already be in data.
std::shared_ptr<dialog::ConfirmationDialogUpgradeBuilding>
HudCreationManager::confirmationDialogUpgradeBuilding(Callback callback, const rt::Value& data) {
    return unshift(HudElement::create<dialog::ConfirmationDialogUpgradeBuilding>(callback, data));
}

std::shared_ptr<dialog::ConfirmationDialogQuantumLunarBoost>
HudCreationManager::confirmationQuantumLunarBoost(Callback callback, const rt::Value& data) {
    return unshift(HudElement::create<dialog::ConfirmationDialogQuantumLunarBoost>(callback, data));
}

std::shared_ptr<dialog::ConfirmationDialogCancelUpgrade>
HudCreationManager::confirmationDialogCancelUpgrade(Callback callback, const rt::Value& data) {
    return unshift(HudElement::create<dialog::ConfirmationDialogCancelUpgrade>(callback, data));
}

std::shared_ptr<dialog::ConfirmationDialogSellTile>
HudCreationManager::confirmationDialogSellTile(Callback callback, const rt::Value& data) {
    return unshift(HudElement::create<dialog::ConfirmationDialogSellTile>(callback, data));
}

std::shared_ptr<dialog::ConfirmationDialogSpeedUpItemUpgrade>
HudCreationManager::confirmationDialogSpeedUpItemUpgrade(Callback callback, const rt::Value& data) {
    return unshift(HudElement::create<dialog::ConfirmationDialogSpeedUpItemUpgrade>(callback, data));
}

// Crafting and item upgrades have separate speed-up dialogs, so callers must pick the creator that
// fits the running job.
std::shared_ptr<dialog::ConfirmationDialogSpeedUpCraftItem>
HudCreationManager::confirmationDialogSpeedUpCraftItem(Callback callback, const rt::Value& data) {
    return unshift(HudElement::create<dialog::ConfirmationDialogSpeedUpCraftItem>(callback, data));
}

std::shared_ptr<dialog::ConfirmationDialogCancelItem>
HudCreationManager::confirmationDialogCancelItem(Callback callback, const rt::Value& data) {
    return unshift(HudElement::create<dialog::ConfirmationDialogCancelItem>(callback, data));
}

std::shared_ptr<dialog::ConfirmationDialogUpgradeItem>
HudCreationManager::confirmationDialogUpgradeItem(Callback callback, const rt::Value& data) {
    return unshift(HudElement::create<dialog::ConfirmationDialogUpgradeItem>(callback, data));
}

std::shared_ptr<dialog::ConfirmationDialogCraftItem>
HudCreationManager::confirmationDialogCraftItem(Callback callback, const rt::Value& data) {
    return unshift(HudElement::create<dialog::ConfirmationDialogCraftItem>(callback, data));
}

// Queued with push, as is the crystal form that follows, so it does not cut in the way an
// unshifted dialog does.
std::shared_ptr<dialog::ConfirmationDialogSetTalisman>
HudCreationManager::confirmationDialogSetTalisman(Callback callback, const rt::Value& data) {
    return push(HudElement::create<dialog::ConfirmationDialogSetTalisman>(callback, data));
}

std::shared_ptr<dialog::ConfirmationDialogSetTalismanCrystal>
HudCreationManager::confirmationDialogSetTalismanCrystal(Callback callback, const rt::Value& data) {
    return push(HudElement::create<dialog::ConfirmationDialogSetTalismanCrystal>(callback, data));
}

namespace {

// The amount under `key` as a 32-bit integer; 0 without one.
int32_t hudCreationNeeded(const rt::Value& data, std::string_view key) {
    // The fallback of 0 means that data without the key passes the cap tests below for a cap of
    // zero or more, and the purchase dialog is offered.
    return engine::Utils::getObjectVal(data, std::string(key), rt::Value(0)).toInt32();
}

} // namespace

// Unlike the lunar and dust creators, this one has no cap test and no callback; the text is all
// the dialog receives.
std::shared_ptr<dialog::InsufficientFundsStargemsDialog>
HudCreationManager::insufficientFundsStargemsDialog(const std::string& text) {
    return unshift(HudElement::create<dialog::InsufficientFundsStargemsDialog>(text));
}

// The return type is the general dialog pointer because the two outcomes are different classes.
// Callers cannot assume they got the purchase dialog, and on the info path the callback is dropped
// without being called.
HudCreationManager::DialogPtr HudCreationManager::insufficientFundsLunarDialog(Callback callback,
                                                                               const rt::Value& data) {
    // A sum beyond the cap cannot be held even after buying it.
    if (HudServices::get().getMaxCurrency() < hudCreationNeeded(data, "lunarAmount"))
        return infoDialog(managers::LocalizationManager::msg("infodialog_13_title"),
                          managers::LocalizationManager::msg("infodialog_61_info"));
    return unshift(HudElement::create<dialog::InsufficientFundsLunarDialog>(callback, data));
}

HudCreationManager::DialogPtr HudCreationManager::insufficientFundsDustDialog(Callback callback,
                                                                              const rt::Value& data) {
    // The same rule as for lunar, but against the dust cap and the "dustAmount" key. The title is
    // shared and only the message differs.
    if (HudServices::get().getMaxDust() < hudCreationNeeded(data, "dustAmount"))
        return infoDialog(managers::LocalizationManager::msg("infodialog_13_title"),
                          managers::LocalizationManager::msg("infodialog_70_info"));
    return unshift(HudElement::create<dialog::InsufficientFundsDustDialog>(callback, data));
}

// The needed amount is passed on as it is, with no cap test like the two above.
std::shared_ptr<dialog::PurchaseFuelDialog> HudCreationManager::purchaseFuelDialog(int32_t neededFuel,
                                                                                   Callback callback) {
    return push(HudElement::create<dialog::PurchaseFuelDialog>(neededFuel, callback));
}

// The battle form gets no separate amount, so anything it needs to know about one has to be inside
// data.
std::shared_ptr<dialog::PurchaseFuelFromBattleDialog>
HudCreationManager::purchaseFuelFromBattleDialog(Callback callback, const rt::Value& data) {
    return push(HudElement::create<dialog::PurchaseFuelFromBattleDialog>(callback, data));
}

std::shared_ptr<dialog::StoreDialog> HudCreationManager::storeDialog(const rt::Value& item) {
    // This comes before the lookup, so the world selection is cleared whether the store is new or
    // already queued.
    clearWorldSelection(true);
    if (auto open = queuedOfType<dialog::StoreDialog>()) {
        // The queued store is switched to the item in place. It keeps its position in the queue,
        // and no second store is added.
        open->updateWindowWithItem(item);
        return open;
    }
    return push(HudElement::create<dialog::StoreDialog>(item));
}

// Shows two promotions side by side in one dialog when both have texts. With texts in just one it
// falls back to the single form, and with none it returns null and leaves the queue alone.
std::shared_ptr<dialog::PromotionDialog> HudCreationManager::promotionDialog(const rt::Value& first,
                                                                             const rt::Value& second) {
    const bool firstShown = dialog::PromotionDialog::hasTexts(first), secondShown = dialog::PromotionDialog::hasTexts(second);
    // For example, if first has no texts and second has, the call becomes
    // promotionDialogSingle(second). The fallback does not close promotion dialogs that are
    // already queued.
    if (!firstShown || !secondShown)
        return firstShown || secondShown ? promotionDialogSingle(firstShown ? first : second) : nullptr;
    // The old promotions must be closed before the push; afterwards the new dialog would be of the
    // closed type too.
    closeAllDialogsOfType<dialog::PromotionDialog>();
    return push(HudElement::create<dialog::PromotionDialog>(first, second));
}

std::shared_ptr<dialog::PromotionDialog> HudCreationManager::promotionDialogSingle(const rt::Value& item) {
    // promotionDialog has already made this test, but the method can also be called directly, and
    // then an item without texts must not open an empty dialog.
    if (!dialog::PromotionDialog::hasTexts(item))
        return nullptr;
    // A null second value is what tells the dialog that it has one promotion and not two.
    return push(HudElement::create<dialog::PromotionDialog>(item, rt::Value::null()));
}

std::shared_ptr<dialog::PromotionVIPDialog> HudCreationManager::promotionDialogVIP() {
    // Nothing is passed to pending, so the dialog is created with an empty argument list.
    return push(pending<dialog::PromotionVIPDialog>());
}

std::shared_ptr<dialog::DailyBonusDialog> HudCreationManager::dailyBonusDialog(int32_t lastDailyTime,
                                                                               int32_t totalCount) {
    // Both numbers are passed on untested; whether a bonus is due has to be settled before this
    // call.
    return unshift(HudElement::create<dialog::DailyBonusDialog>(lastDailyTime, totalCount));
}

std::shared_ptr<dialog::AchievementsDialog> HudCreationManager::achievementsDialog() {
    clearWorldSelection(true);
    auto created = push(HudElement::create<dialog::AchievementsDialog>());
    // Comes after the push, so the dialog is already handed over when the mark is shown. It is
    // shown on each opening, viewed or not.
    tutorialShowMark(417);
    return created;
}

std::shared_ptr<dialog::CompleteMissionDialog>
HudCreationManager::completeMissionDialog(const std::shared_ptr<engine::SkillPointTag>& mission) {
    return push(HudElement::create<dialog::CompleteMissionDialog>(mission));
}

std::shared_ptr<dialog::LevelUpDialog> HudCreationManager::levelUpDialog() {
    // The dialog is queued before the splash is dealt with, because removeLevelUpSplashForDialog
    // asks whether it is active. If it is, the splash goes at once; if it has to wait, the splash
    // stays until its timer or a click.
    auto created = unshift(HudElement::create<dialog::LevelUpDialog>());
    removeLevelUpSplashForDialog(*created);
    return created;
}

} // namespace game::hud
