// The action bar's commands: the dialogs its buttons open, the checks that
// answer with an information instead, and the finish-now, cancel, sell and
// boost flows, whose completions take the tile first and the dialog's
// result after it.
#include "game/hud/main/TargetTileHud.h"

#include "engine/app/LocalizationManager.h"
#include "engine/creatures/Pet.h"
#include "engine/creatures/TalismanManager.h"
#include "engine/defs/Macro.h"
#include "engine/defs/vo/BuildingTagVO.h"
#include "engine/defs/vo/CostVO.h"
#include "engine/defs/vo/StoreTabVO.h"
#include "engine/events/ButtonMouseEvent.h"
#include "engine/records/BuildingAppointmentDataVO.h"
#include "engine/tiles/Tile.h"
#include "engine/tiles/TileTag.h"
#include "game/hud/HudCreationManager.h"
#include "game/hud/HudServices.h"
#include "game/hud/HudVariableManager.h"
#include "game/hud/MonsterBinding.h"
#include "game/hud/buttons/ButtonElement.h"
#include "game/hud/dialog/ConfirmationDialog.h"
#include "game/hud/breeding/CrystalizePetDialog.h"
#include "game/hud/main/MainHud.h"
#include "game/hud/main/TargetTileValues.h"
#include "game/player/Player.h"
#include "game/session/Debug.h"
#include "managers/buildings/BuildingManager.h"
#include "managers/store/StoreManager.h"
#include "managers/store/vo/StoreItemVO.h"
#include "rt/events/MouseEvent.h"
#include "rt/lang/Array.h"
#include "rt/lang/Object.h"

#include <cmath>
#include <string>

namespace game::hud {

namespace {

using TargetTileCommandsBM = managers::BuildingManager;
using Confirm = dialog::ConfirmationDialog;

std::string targetTileMsg(std::string_view tag) {
    return managers::LocalizationManager::msg(tag);
}

// The localized text takes its arguments as an array, so even a single value has to be wrapped in
// one.
std::string targetTileMsgWith(std::string_view tag, const std::string& value) {
    auto arguments = rt::Array::create();
    arguments->push(rt::Value(value));
    return managers::LocalizationManager::msg(tag, rt::Value(arguments));
}

void targetTileInfo(std::string_view title, std::string_view info) {
    HudCreationManager::infoDialog(targetTileMsg(title), targetTileMsg(info));
}

// Only the first argument is read. An empty list becomes kReturnTypeFalse, so a dialog that
// reports nothing counts as a decline in the completions that use this helper.
int32_t targetTileResult(const std::vector<rt::Value>& arguments) {
    return arguments.empty() ? Confirm::kReturnTypeFalse : arguments.front().toInt32();
}

// Builds the named options that the confirmation dialogs take. Each handler passes just the keys
// it needs, such as a lone "stargems" or the trio "title", "info" and "tile".
rt::Value targetTileOptions(std::initializer_list<std::pair<const char*, rt::Value>> entries) {
    auto options = rt::Object::create();
    for (const auto& [key, value] : entries)
        options->set(key, value);
    return rt::Value(options);
}

// The lunar price a decoration sells back for.
int32_t targetTileSellPrice(const std::shared_ptr<managers::vo::StoreItemVO>& item) {
    // The item is dereferenced here without a test, so callers have to rule out a missing store
    // item first, as both sell methods do.
    const double cost = managers::StoreManager::getCostByType(managers::StoreManager::costList(item->m_Costs),
                                                              engine::vo::CostVO::kCostTypeCurrency);
    // The price is rounded down to a whole amount: a cost of 25 with percentSellValue at 0.5 gives
    // 12.5 and sells for 12.
    return static_cast<int32_t>(std::floor(cost * Macro::getVal("percentSellValue")));
}

// The result can be null when the tile has no matching store item, and the sell flow stops on
// that.
std::shared_ptr<managers::vo::StoreItemVO> targetTileStoreItem(const TargetTileHud::TilePtr& tile) {
    return HudServices::get().getStoreItemFromTile(tile).as<managers::vo::StoreItemVO>();
}

} // namespace

// ---- dialogs ----

void TargetTileHud::onInfoClick(rt::MouseEvent&) {
    HudCreationManager::tileInfoDialog(getTile());
}

void TargetTileHud::onRuneClick(rt::MouseEvent&) {
    HudCreationManager::runesInventoryDialog();
}

void TargetTileHud::onCraftItemsClick(rt::MouseEvent&) {
    HudCreationManager::craftItemsDialog(getTile());
}

void TargetTileHud::onCreatePartyClick(rt::MouseEvent&) {
    HudCreationManager::spaceshipDialog(0, true, rt::Value::null());
}

void TargetTileHud::onArenaClick(rt::MouseEvent&) {
    HudCreationManager::tournamentDialog(rt::Value::null());
}

void TargetTileHud::onChallengeShopClick(rt::MouseEvent&) {
    // A tab that cannot be found is passed on as a null value, so the store dialog is still
    // opened.
    const auto tab = managers::StoreManager::getStoreTabByID(managers::StoreManager::challengeStoreId());
    HudCreationManager::storeDialog(tab ? rt::Value(std::static_pointer_cast<rt::Object>(tab))
                                        : rt::Value::null());
}

void TargetTileHud::onAllianceClick(rt::MouseEvent&) {
    HudServices::get().displayAllianceUI(false);
}

void TargetTileHud::onAllianceSendMessageClick(rt::MouseEvent&) {
    targetTileInfo("Send Message", "alliance_send_message_prompt");
}

void TargetTileHud::onUpgradeClick(rt::MouseEvent&) {
    HudCreationManager::confirmationDialogUpgradeBuilding(
        nullptr, targetTileOptions({{"tile", TileValue::wrap(getTile())}}));
}

void TargetTileHud::onBreedClick(rt::MouseEvent&) {
    const auto& player = Player::player();
    // No player and no list both come out as an empty optional, which refuses in the same way as a
    // list that is too short. One pet gets the information, two open the breeding dialog.
    const auto pets = player ? player->getHabitatPets(7) : std::nullopt;
    if (pets && pets->size() > 1)
        HudCreationManager::startBreedingDialog(getTile());
    else
        targetTileInfo("infodialog_8_title", "infodialog_42_info");
}

void TargetTileHud::onManagePetsClick(rt::MouseEvent&) {
    using BM = TargetTileCommandsBM;
    const TilePtr tile = getTile();
    // The pets can be managed only while the tile has a scheduled freeze appointment; without one
    // the click is answered with an information.
    if (BM::hasAppointment(tile, BM::kAppointmentTypeFreeze, BM::kAppointmentSlotScheduled))
        HudCreationManager::manageCryoPetsDialog(tile);
    else
        targetTileInfo("infodialog_16_title", "infodialog_23_info");
}

void TargetTileHud::onCrystalizePetClick(rt::MouseEvent&) {
    const TilePtr tile = getTile();
    const auto& player = Player::player();
    // The filtered list that decides whether the dialog opens is the same one handed to it, so the
    // check and the choice on offer cannot disagree. Without a player the filter is given an empty
    // optional.
    const auto candidates = dialog::CrystalizePetDialog::removeImproperCrystalPets(
        tile, player ? player->getHabitatAndCryoPets(3) : std::nullopt);
    if (candidates)
        HudCreationManager::crystalizePetDialog(tile, candidates);
    else
        targetTileInfo("infodialog_16_title", "infodialog_36_info");
}

void TargetTileHud::onFuseTogetherClick(rt::MouseEvent&) {
    const TilePtr tile = getTile();
    // findFuseBasePets returns no list rather than an empty one, so this test means that at least
    // one creature can be a base right now.
    if (findFuseBasePets(tile)) {
        HudCreationManager::fuseTogetherDialog(tile);
        return;
    }
    // Reached only when no creature can be a base. doesFusionPairExist then supplies the reason,
    // and each reason has its own text under a shared title.
    switch (doesFusionPairExist(tile)) {
    case kFusionFailureNoMatch:
        targetTileInfo("infodialog_5_title", "infodialog_25_info");
        break;
    case kFusionFailureWrongLevel:
        targetTileInfo("infodialog_5_title", "infodialog_45_info");
        break;
    case kFusionFailureWrongEchelon:
        targetTileInfo("infodialog_5_title", "infodialog_46_info");
        break;
    case kFusionFailureInCryo:
        targetTileInfo("infodialog_5_title", "infodialog_49_info");
        break;
    default:
        break;
    }
}

void TargetTileHud::onCraftTalismansClick(rt::MouseEvent&) {
    // An empty list still opens the crafting: only no list at all refuses.
    if (managers::TalismanManager::getOwnedRecipes())
        HudCreationManager::craftTalismansDialog();
    else
        targetTileInfo("recipe_cant_dialog_title", "recipe_cant_dialog_info");
}

void TargetTileHud::onEquipTalismansClick(rt::MouseEvent&) {
    // Unlike the recipe list above, an empty list refuses here as well: equipping needs at least
    // one talisman to put on.
    const auto talismans = managers::TalismanManager::getEquipableTalismans();
    if (talismans && !talismans->empty())
        HudCreationManager::talismanEquipDialog(nullptr, nullptr);
    else
        targetTileInfo("talisman_cant_dialog_title", "talisman_cant_equip_info");
}

void TargetTileHud::onModifyTalismansClick(rt::MouseEvent&) {
    if (managers::TalismanManager::hasModifiableTalismans())
        HudCreationManager::talismanModifyDialog(nullptr);
    else
        targetTileInfo("talisman_cant_dialog_title", "talisman_cant_modify_info");
}

void TargetTileHud::onPetButtonClick(rt::MouseEvent& event) {
    // The handler is registered for the general mouse event, so the button has to be recovered by
    // a cast. An event of another kind, or a target that is not a ButtonElement, ends the click
    // quietly.
    const auto* click = dynamic_cast<engine::ButtonMouseEvent*>(&event);
    const auto button = click ? click->targetButtonAs<ButtonElement>() : nullptr;
    if (!button)
        return;
    // Tile, pet and slot come from the values stored on the clicked button, not from getTile(), so
    // the dialog describes what that button shows.
    const TilePtr tile = TileValue::unwrap(button->getValue(HudVariableManager::kValueTile));
    const auto pet = MonsterBinding::pet(button->getValue(HudVariableManager::kValuePet));
    const int32_t slot = button->getValue(HudVariableManager::kValueSlot).toInt32();
    // A button that carries no pet does nothing when clicked.
    if (pet)
        HudCreationManager::petInfoDialog(1, pet, tile, slot);
}

void TargetTileHud::onCollectLunarClick(rt::MouseEvent&) {
    const auto& player = Player::player();
    // A player already at the currency limit gets an information and nothing is harvested, so the
    // lunar stays on the tile.
    if (player && player->hasMaxCurrency())
        targetTileInfo("collect_max_lunar_title", "collect_max_lunar_info");
    else
        TargetTileCommandsBM::harvestLunarFromTile(getTile(), nullptr);
    // Runs after both outcomes, so the button is refreshed whether or not something was collected.
    updateLunarButton();
}

// The dialog's arguments are passed on whole and the answer is not examined here, unlike in the
// flows below that go through targetTileResult. Deregistering works the same way.
void TargetTileHud::onAllianceChallengeRegisterClick(rt::MouseEvent&) {
    HudCreationManager::confirmationDialogSimple(
        [](const std::vector<rt::Value>& arguments) { HudServices::get().registerForChallenge(arguments); },
        targetTileOptions({{"title", rt::Value(targetTileMsg("alliance_register_title"))},
                           {"info", rt::Value(targetTileMsg("alliance_register_info"))}}));
}

void TargetTileHud::onAllianceChallengeDeregisterClick(rt::MouseEvent&) {
    HudCreationManager::confirmationDialogSimple(
        [](const std::vector<rt::Value>& arguments) {
            HudServices::get().deregisterFromChallenge(arguments);
        },
        targetTileOptions({{"title", rt::Value(targetTileMsg("alliance_deregister_title"))},
                           {"info", rt::Value(targetTileMsg("alliance_deregister_info"))}}));
}

void TargetTileHud::onAllianceChallengePlayClick(rt::MouseEvent&) {
    auto& services = HudServices::get();
    // The button can still be clicked when the alliance is in no challenge; the click is then
    // ignored.
    if (!services.isInAllianceChallenge())
        return;
    // The team comes first: the map opens only once the challenge pets are set, otherwise the
    // player is sent to select them.
    if (services.hasSetChallengePets())
        services.showChallengeMap();
    else
        HudCreationManager::teamChallengeSelectDialog();
}

void TargetTileHud::onAllianceChallengeResultsClick(rt::MouseEvent&) {
    auto& services = HudServices::get();
    const rt::Value state = services.getChallengeState();
    // With no challenge state there are no results to show, so the bar is redrawn to match instead
    // of opening a dialog.
    if (state.isNullish()) {
        updateDisplay();
        return;
    }
    const auto& player = Player::player();
    // Without a player the id falls back to -1, and the points are then looked up under that id.
    const int32_t id = player ? static_cast<int32_t>(player->playerID) : -1;
    const std::optional<int32_t> points = services.getChallengePlayerPoints(id);
    // Personal results need at least one point. A player with 0 points, or with no entry at all,
    // sees the alliance's results instead.
    if (points && *points >= 1)
        HudCreationManager::challengeResultsPersonalDialog(state, id);
    else
        HudCreationManager::challengeResultsAllianceDialog(state);
}

// ---- finish now ----

void TargetTileHud::confirmSpeedUp(uint32_t type, Completion completion) {
    using BM = TargetTileCommandsBM;
    // The tile is taken at the click and captured by the callback, so the answer applies to the
    // tile the dialog was opened for even if the bar has moved to another one by then.
    const TilePtr tile = getTile();
    const auto costs = BM::getCostsForSpeedUpAppointment(tile, type, BM::kAppointmentSlotScheduled);
    // Without a price there is nothing to confirm, so no dialog opens and nothing is paid.
    if (costs.empty() || !costs.front())
        return;
    // The fraction is dropped for display: a cost of 12.9 is shown as 12 star gems.
    const auto stargems = static_cast<int32_t>(costs.front()->value());
    // The callback holds an Owner instead of the bar itself, because the bar may be gone by the
    // time the dialog is answered. The completion is a plain function that receives everything it
    // needs as arguments.
    HudCreationManager::confirmationDialogUseStarGems(
        [owner = owner(), completion, tile](const std::vector<rt::Value>& arguments) {
            completion(owner, tile, targetTileResult(arguments));
        },
        targetTileOptions({{"stargems", rt::Value(stargems)}}));
}

// This and the following finish handlers differ only in the appointment type that is priced and
// the completion that acts on the answer. A new kind of job needs both.
void TargetTileHud::onFinishConstructionClick(rt::MouseEvent&) {
    confirmSpeedUp(TargetTileCommandsBM::kAppointmentTypeConstruction,
                   &TargetTileHud::completeFinishConstruction);
}
void TargetTileHud::onFinishUpgradeClick(rt::MouseEvent&) {
    confirmSpeedUp(TargetTileCommandsBM::kAppointmentTypeUpgrade, &TargetTileHud::completeFinishUpgrade);
}
void TargetTileHud::onFinishBreedingClick(rt::MouseEvent&) {
    confirmSpeedUp(TargetTileCommandsBM::kAppointmentTypeBreed, &TargetTileHud::completeFinishBreeding);
}
void TargetTileHud::onFinishCrystallizingClick(rt::MouseEvent&) {
    confirmSpeedUp(TargetTileCommandsBM::kAppointmentTypeCrystallize,
                   &TargetTileHud::completeFinishCrystallizing);
}
void TargetTileHud::onFinishFusingClick(rt::MouseEvent&) {
    confirmSpeedUp(TargetTileCommandsBM::kAppointmentTypeFuse, &TargetTileHud::completeFinishFusing);
}
void TargetTileHud::onFinishRecipeClick(rt::MouseEvent&) {
    confirmSpeedUp(TargetTileCommandsBM::kAppointmentTypeCraftRecipe, &TargetTileHud::completeFinishRecipe);
}

// Eggs do not go through confirmSpeedUp because the clicked button names the appointment to
// finish, and that appointment has to reach the completion.
void TargetTileHud::onEggClick(rt::MouseEvent& event) {
    using BM = TargetTileCommandsBM;
    const auto* click = dynamic_cast<engine::ButtonMouseEvent*>(&event);
    const auto button = click ? click->targetButtonAs<ButtonElement>() : nullptr;
    if (!button)
        return;
    const TilePtr tile = getTile();
    // This has to be set before owner() is called below, since owner() copies it into the snapshot
    // that completeFinishIncubation pays from. It is overwritten even when the button holds no
    // appointment.
    m_TargetAppointment = AppointmentValue::unwrap(button->getValue(HudVariableManager::kValueAppointment));
    if (!m_TargetAppointment)
        return;
    const auto costs =
        BM::getCostsForSpeedUpAppointment(tile, BM::kAppointmentTypeIncubate, BM::kAppointmentSlotScheduled);
    if (costs.empty() || !costs.front())
        return;
    const auto stargems = static_cast<int32_t>(costs.front()->value());
    HudCreationManager::confirmationDialogUseStarGems(
        [owner = owner(), tile](const std::vector<rt::Value>& arguments) {
            completeFinishIncubation(owner, tile, targetTileResult(arguments));
        },
        targetTileOptions({{"stargems", rt::Value(stargems)}}));
}

// Takes a snapshot for a callback that may run much later: weak links to the bar and its parent,
// plus the appointment targeted at this moment. The bar must already be held by a shared pointer,
// or shared_from_this() fails.
TargetTileHud::Owner TargetTileHud::owner() {
    Owner owner;
    owner.bar = std::static_pointer_cast<TargetTileHud>(shared_from_this());
    // A bar without a parent leaves the link empty, and mainHud() then returns null.
    if (m_Parent)
        owner.parent = m_Parent->shared_from_this();
    owner.appointment = m_TargetAppointment;
    return owner;
}

// Does nothing once the bar has been destroyed.
void TargetTileHud::Owner::redraw() const {
    if (const auto alive = bar.lock())
        alive->updateDisplay();
}

// The pointer returned is borrowed, so callers test it and use it at once rather than keeping it.
MainHud* TargetTileHud::Owner::mainHud() const {
    // The main HUD outlives its bars; a parent that is gone is no main HUD.
    const auto alive = parent.lock();
    // Casting a null pointer gives null, so a vanished parent and a parent of another type need no
    // separate handling.
    return dynamic_cast<MainHud*>(alive.get());
}

// The old target is cleared before the click is replayed, so the HUD lets go of its former
// selection first. Without a main HUD only the clearing is skipped; the building click is still
// handled.
void TargetTileHud::Owner::clickAgain(const TilePtr& tile) const {
    if (MainHud* hud = mainHud())
        hud->clearTargetTile();
    TargetTileCommandsBM::handleBuildingClick(tile);
}

// Drops the HUD's target without clicking anything again, for a tile that has been sold or whose
// job already has a result waiting.
void TargetTileHud::Owner::releaseHard() const {
    if (MainHud* hud = mainHud())
        hud->clearTargetTileHard(true);
}

void TargetTileHud::completeFinishConstruction(const Owner& owner, const TilePtr& tile, int32_t result) {
    using BM = TargetTileCommandsBM;
    // Only the star gems answer pays; every other result leaves the appointment running.
    if (result != Confirm::kReturnTypeStarGems)
        return;
    const int32_t code = BM::payForAndSpeedUpAppointment(tile, BM::kAppointmentTypeConstruction,
                                                         BM::kAppointmentSlotScheduled);
    if (code == kAppointmentErrorInsufficientFunds) {
        targetTileInfo("infodialog_2_title", "infodialog_56_info");
    } else if (code == kAppointmentErrorNoSlot) {
        // A missing slot brings no message; redrawing the bar is enough to show the tile as it now
        // stands.
        owner.redraw();
    } else if (code == 0) {
        // Paying and speeding up does not finish the job by itself here, so the appointment is
        // completed in a second step. That has to come before the redraw, or the bar would still
        // show the construction.
        BM::completeAppointment(tile, BM::kAppointmentTypeConstruction, BM::kAppointmentSlotScheduled);
        owner.redraw();
    } else {
        // Any other code is shown to the player with its number, so code 7 ends in "(reason: 7)".
        HudCreationManager::infoDialog(
            targetTileMsg("Unknown Error"),
            targetTileMsg("Construction could not be completed (reason: " + std::to_string(code) + ")"));
    }
}

void TargetTileHud::completeFinishUpgrade(const Owner& owner, const TilePtr& tile, int32_t result) {
    using BM = TargetTileCommandsBM;
    if (result != Confirm::kReturnTypeStarGems)
        return;
    const int32_t code =
        BM::payForAndSpeedUpAppointment(tile, BM::kAppointmentTypeUpgrade, BM::kAppointmentSlotScheduled);
    if (code == kAppointmentErrorInsufficientFunds) {
        // A refusal for funds opens the star gem dialog here, where construction shows a plain
        // information.
        HudCreationManager::insufficientFundsStargemsDialog(targetTileMsg("infodialog_30_info"));
    } else if (code == kAppointmentErrorNoSlot) {
        owner.redraw();
    } else if (code == 0) {
        BM::completeAppointment(tile, BM::kAppointmentTypeUpgrade, BM::kAppointmentSlotScheduled);
        // The tag is read after the upgrade has been completed, so the type test sees the building
        // as it is now.
        const auto& tag = tile->getBuildingTag();
        // The communication tower is released and clicked again, so its click handling runs anew;
        // for other buildings a redraw of the bar is enough.
        if (tag && tag->type == BM::kBuildingTypeCommTower)
            owner.clickAgain(tile);
        else
            owner.redraw();
    } else {
        HudCreationManager::infoDialog(
            targetTileMsg("Unknown Error"),
            targetTileMsg("Upgrade could not be completed (reason: " + std::to_string(code) + ")"));
    }
}

// Only whether the lookup returned a list matters; its contents are ignored. Asking for the
// finished slot tells a job that is already done from one that is still running.
bool TargetTileHud::resultWaiting(const TilePtr& tile) {
    using BM = TargetTileCommandsBM;
    return BM::getAppointmentDatas(tile, BM::kAppointmentTypeDefault, BM::kAppointmentSlotFinished,
                                   BM::kAppointmentSortNone, true)
        .has_value();
}

void TargetTileHud::completeFinishBreeding(const Owner& owner, const TilePtr& tile, int32_t result) {
    using BM = TargetTileCommandsBM;
    if (result != Confirm::kReturnTypeStarGems)
        return;
    // The job may have finished by itself while the dialog was open. Checking before the payment
    // keeps the player from being charged for a result that is already there, and the target is
    // released instead.
    if (resultWaiting(tile)) {
        owner.releaseHard();
        return;
    }
    // Every nonzero code is answered with the star gem dialog, not only a lack of funds. On
    // success the replayed click takes over, so the appointment is not completed here as it is for
    // construction.
    if (BM::payForAndSpeedUpAppointment(tile, BM::kAppointmentTypeDefault, BM::kAppointmentSlotScheduled) !=
        0)
        HudCreationManager::insufficientFundsStargemsDialog(targetTileMsg("infodialog_31_info"));
    else
        owner.clickAgain(tile);
}

void TargetTileHud::completeFinishCrystallizing(const Owner& owner, const TilePtr& tile, int32_t result) {
    using BM = TargetTileCommandsBM;
    if (result != Confirm::kReturnTypeStarGems)
        return;
    // Pays straight away, without the check for a waiting result that breeding makes first.
    if (BM::payForAndSpeedUpAppointment(tile, BM::kAppointmentTypeDefault, BM::kAppointmentSlotScheduled) !=
        0)
        HudCreationManager::insufficientFundsStargemsDialog(targetTileMsg("infodialog_31_info"));
    else
        owner.clickAgain(tile);
}

void TargetTileHud::completeFinishFusing(const Owner& owner, const TilePtr& tile, int32_t result) {
    // Fusing shares the whole crystallizing completion, including its refusal text, so a change
    // there affects both.
    completeFinishCrystallizing(owner, tile, result);
}

void TargetTileHud::completeFinishRecipe(const Owner& owner, const TilePtr& tile, int32_t result) {
    using BM = TargetTileCommandsBM;
    if (result != Confirm::kReturnTypeStarGems)
        return;
    if (BM::payForAndSpeedUpAppointment(tile, BM::kAppointmentTypeDefault, BM::kAppointmentSlotScheduled) !=
        0) {
        HudCreationManager::insufficientFundsStargemsDialog(targetTileMsg("infodialog_31_info"));
        return;
    }
    // The click is handled without clearing the HUD's target first, so the tile stays selected.
    // The redraw follows so that the bar shows what the click changed.
    BM::handleBuildingClick(tile);
    owner.redraw();
}

void TargetTileHud::completeFinishIncubation(const Owner& owner, const TilePtr& tile, int32_t result) {
    using BM = TargetTileCommandsBM;
    if (result != Confirm::kReturnTypeStarGems)
        return;
    // As with breeding, an egg that hatched while the dialog was open must not be charged for.
    if (resultWaiting(tile)) {
        owner.releaseHard();
        return;
    }
    // Uses the appointment stored at the click, not m_TargetAppointment, which a later click on
    // another egg may have replaced.
    const JobPtr job = owner.appointment;
    if (!job)
        return;
    // Type and slot come from the egg's own appointment, where the other completions name fixed
    // ones.
    if (BM::payForAndSpeedUpAppointment(tile, job->getType(), job->getSlot()) != 0)
        HudCreationManager::insufficientFundsStargemsDialog(targetTileMsg("infodialog_32_info"));
    else
        owner.clickAgain(tile);
}

// ---- cancel ----

void TargetTileHud::onCancelBreedClick(rt::MouseEvent&) {
    const TilePtr tile = getTile();
    HudCreationManager::confirmationDialogCancelBreed(
        [tile](const std::vector<rt::Value>& arguments) {
            onCancelBreedCallback(targetTileResult(arguments), tile);
        },
        targetTileOptions({{"title", rt::Value(targetTileMsg("infodialog_29_title"))},
                           {"info", rt::Value(targetTileMsg("infodialog_59_info"))},
                           {"tile", TileValue::wrap(tile)}}));
}

// Cancelling is confirmed with kReturnTypeTrue, not with the star gems result that the finish
// flows wait for. Any other answer keeps the breeding going.
void TargetTileHud::onCancelBreedCallback(int32_t result, const TilePtr& tile) {
    using BM = TargetTileCommandsBM;
    if (result == Confirm::kReturnTypeTrue)
        BM::cancelAppointment(tile, BM::kAppointmentTypeBreed, BM::kAppointmentSlotScheduled);
}

void TargetTileHud::onCancelUpgradeClick(rt::MouseEvent&) {
    using BM = TargetTileCommandsBM;
    const TilePtr tile = getTile();
    // The bar can lag behind the building: when no upgrade is scheduled any more, it is redrawn
    // instead of offering to cancel one.
    if (!BM::isAppointmentScheduled(tile, BM::kAppointmentTypeUpgrade, BM::kAppointmentSlotAny)) {
        updateDisplay();
        return;
    }
    const auto& tag = tile->getBuildingTag();
    // A building without a tag gets an empty type, which matches neither special case and falls
    // through to the general text.
    const std::string type = tag ? tag->type : std::string();
    const std::string name = tile->tag() ? tile->tag()->name : std::string();
    // This title stays for all but the communication tower, whose upgrade is presented as a
    // repair. The cosmic forge changes only the info text.
    std::string title = targetTileMsg("infodialog_28_title");
    std::string info;
    if (type == BM::kBuildingTypeCommTower) {
        title = targetTileMsg("repair_cancel_title");
        info = targetTileMsgWith("repair_cancel_desc", name);
    } else if (type == BM::kBuildingTypeCosmicForge) {
        info = targetTileMsgWith("infodialog_71_info", name);
    } else {
        info = targetTileMsgWith("infodialog_58_info", name);
    }
    HudCreationManager::confirmationDialogCancelUpgrade(
        [tile](const std::vector<rt::Value>& arguments) {
            onCancelUpgradeCallback(targetTileResult(arguments), tile);
        },
        targetTileOptions(
            {{"title", rt::Value(title)}, {"info", rt::Value(info)}, {"tile", TileValue::wrap(tile)}}));
}

void TargetTileHud::onCancelUpgradeCallback(int32_t result, const TilePtr& tile) {
    using BM = TargetTileCommandsBM;
    if (result != Confirm::kReturnTypeTrue)
        return;
    // The refund depends on a successful cancel. Paying first would hand out currency for an
    // upgrade that is still running.
    if (BM::cancelAppointment(tile, BM::kAppointmentTypeUpgrade, BM::kAppointmentSlotScheduled) != 0)
        return;
    // The cost is read from the tile again after the cancel; if there is none, the refund is 0.
    const auto cost = TileValue(tile).getUpgradeCost().as<engine::vo::CostVO>();
    const auto value = static_cast<int32_t>(cost ? cost->value() : 0);
    // The fraction is dropped twice, first from the cost and then from the product. A cost of 1001
    // with CancelUpgradeReduction at 0.5 gives 500.5 and refunds 500.
    const auto refund = static_cast<int32_t>(value * Macro::getVal("CancelUpgradeReduction"));
    const auto& tag = tile->getBuildingTag();
    const bool forge = tag && tag->type == BM::kBuildingTypeCosmicForge;
    // The refund goes back in the kind the upgrade is paid in: dust for the cosmic forge, currency
    // for the rest.
    if (const auto& player = Player::player())
        player->adjustGameVar(forge ? "dust" : "currency", refund, "building upgrade");
}

// ---- sell ----

void TargetTileHud::onSellClick(rt::MouseEvent&) {
    const TilePtr tile = getTile();
    const auto item = targetTileStoreItem(tile);
    // Without a store item there is no price to offer, so the sale ends here. The log shows id -1
    // when there is no tile either.
    if (!item) {
        Debug::error("no store item for tile id " + std::to_string(tile ? tile->id() : -1));
        return;
    }
    // This price is only for the dialog's text; the completion works it out again before paying.
    const int32_t price = targetTileSellPrice(item);
    HudCreationManager::confirmationDialogSellTile(
        [owner = owner(), tile](const std::vector<rt::Value>& arguments) {
            completeSellDecoration(owner, tile, targetTileResult(arguments));
        },
        targetTileOptions({{"title", rt::Value(targetTileMsg("confirmation_dialog_confirm"))},
                           {"info", rt::Value(targetTileMsgWith("sell_deco_for", std::to_string(price)))},
                           {"tile", TileValue::wrap(tile)}}));
}

void TargetTileHud::completeSellDecoration(const Owner& owner, const TilePtr& tile, int32_t result) {
    if (result != Confirm::kReturnTypeTrue)
        return;
    // Item and player are looked up again because time may have passed since the dialog opened. If
    // either is missing, nothing is paid and the tile stays.
    const auto item = targetTileStoreItem(tile);
    const auto& player = Player::player();
    if (!item || !player)
        return;
    // The item is found through the tile, so the price is settled and paid before the tile is
    // deleted.
    player->adjustGameVar("currency", targetTileSellPrice(item), "sell tile");
    player->deleteTile(tile);
    // Comes last, so the HUD does not keep a tile that no longer exists as its target.
    owner.releaseHard();
}

// ---- quantum boost ----

void TargetTileHud::onSuperChargeClick(rt::MouseEvent&) {
    const TilePtr tile = getTile();
    HudCreationManager::confirmationQuantumLunarBoost(
        [owner = owner(), tile](const std::vector<rt::Value>& arguments) {
            onSuperChargeCallback(owner, targetTileResult(arguments), tile);
        },
        targetTileOptions({{"title", rt::Value(targetTileMsg("quantum_title"))},
                           {"info", rt::Value(targetTileMsg("boosting_lunar_booster_desc"))},
                           {"tile", TileValue::wrap(tile)}}));
}

void TargetTileHud::onSuperChargeCallback(const Owner& owner, int32_t result, const TilePtr& tile) {
    using BM = TargetTileCommandsBM;
    // A decline, or a close with no answer, pays nothing and starts nothing.
    if (result != Confirm::kReturnTypeTrue)
        return;
    // Payment and scheduling happen in one call, so a single code tells whether the boost has
    // started.
    const int32_t code =
        BM::payForAndScheduleAppointment(tile, BM::kAppointmentTypeQuantumLunarBoost,
                                         BM::kAppointmentSlotIdle, managers::AppointmentOptions{});
    if (code == 0) {
        owner.redraw();
        return;
    }
    // Only a lack of funds needs the cost lookup below; any other refusal is reported with its
    // number.
    if (code != kAppointmentErrorInsufficientFunds) {
        HudCreationManager::infoDialog(
            targetTileMsg("Unknown Error"),
            targetTileMsg("Boost could not be started (reason: " + std::to_string(code) + ")"));
        return;
    }
    // A refusal for funds says which currency is short.
    const auto costs = BM::getCostsForAppointment(tile, BM::kAppointmentTypeQuantumLunarBoost,
                                                  BM::kAppointmentSlotIdle, managers::AppointmentOptions{});
    // A missing or empty cost list leaves no cost, and the refusal then falls back to the lunar
    // dialog with an amount of 0.
    const auto cost = costs && !costs->empty() ? costs->front() : nullptr;
    const uint32_t type = cost ? cost->m_Type : engine::vo::CostVO::kCostTypeCurrency;
    const double amount = cost ? cost->value() : 0;
    // The star gem dialog gets only a text, while the other two are given the amount. A dust cost
    // of 300 opens the dust dialog with dustAmount 300, and a type not named here ends in the
    // lunar dialog.
    if (type == engine::vo::CostVO::kCostTypeCurrency2)
        HudCreationManager::insufficientFundsStargemsDialog(targetTileMsg("infodialog_31_info"));
    else if (type == engine::vo::CostVO::kCostTypeDust)
        HudCreationManager::insufficientFundsDustDialog(
            nullptr, targetTileOptions({{"dustAmount", rt::Value(amount)}}));
    else
        HudCreationManager::insufficientFundsLunarDialog(
            nullptr, targetTileOptions({{"lunarAmount", rt::Value(amount)}}));
}

} // namespace game::hud
