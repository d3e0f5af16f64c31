// The action bar's buttons: which ones a tile gets, and the variables and art
// states each creator sets.
#include "game/hud/main/TargetTileHud.h"

#include "art/ArtLibrary.h"
#include "art/SymbolInstance.h"
#include "engine/app/LocalizationManager.h"
#include "engine/creatures/Pet.h"
#include "engine/defs/loot/LootTag.h"
#include "engine/defs/vo/BuildingTagVO.h"
#include "engine/defs/vo/CostVO.h"
#include "engine/defs/vo/EggDataVO.h"
#include "engine/records/BuildingAppointmentDataVO.h"
#include "engine/records/TalismanDataVO.h"
#include "engine/tiles/Tile.h"
#include "game/hud/HudServices.h"
#include "game/hud/HudVariableManager.h"
#include "game/hud/MonsterBinding.h"
#include "game/hud/main/TargetTileValues.h"
#include "game/player/Player.h"
#include "game/session/Debug.h"
#include "managers/buildings/BuildingManager.h"
#include "managers/loot/LootManager.h"
#include "managers/session/TimeManager.h"
#include "rt/display/DisplayObjectContainer.h"
#include "rt/display/MovieClip.h"
#include "rt/text/TextField.h"

#include <set>
#include <string>

namespace game::hud {

namespace {

using TargetTileHudButtonsBM = managers::BuildingManager;
using engine::vo::CostVO;

// A missing button or child is ignored, so creators can call this without first checking what the
// art contains.
void targetTileHudShow(const TargetTileHud::ClipPtr& button, std::string_view child, bool visible) {
    if (!button)
        return;
    if (const auto found = button->getChildByName(child))
        found->setVisible(visible);
}

// Does nothing if the button is null or the named child is missing or is not a text field.
void targetTileHudText(const TargetTileHud::ClipPtr& button, std::string_view child,
                       const std::string& text) {
    if (!button)
        return;
    if (const auto field = std::dynamic_pointer_cast<rt::TextField>(button->getChildByName(child)))
        field->setText(text);
}

// Tells by type alone whether a building uses repair wording for its upgrade. It does not look at
// the building's present state.
bool targetTileHudBroken(const std::string& type) {
    return type == TargetTileHudButtonsBM::kBuildingTypeArena ||
           type == TargetTileHudButtonsBM::kBuildingTypeCommTower;
}

} // namespace

// Picks the buttons by building type. The order of the calls is the order in the row, because each
// creator appends its clip to the container and createButtons lays the children out in that order.
void TargetTileHud::chooseButtons(const TilePtr& tile) {
    using BM = TargetTileHudButtonsBM;
    const auto& tag = tile->getBuildingTag();
    // Without a building there is at most a sell button, and the code below may rely on `tag`.
    if (!tag) {
        sellButton();
        return;
    }
    // A building under construction offers nothing but finishing it, not even the info button.
    if (const auto construction =
            BM::getAppointmentData(tile, BM::kAppointmentTypeConstruction, BM::kAppointmentSlotScheduled)) {
        finishConstructionButton(construction);
        return;
    }
    // Comes first in the row for every finished building. A type matching no branch below keeps
    // just this button.
    infoButton();
    const std::string& type = tag->type;
    // A lambda, so the appointments are queried only by the branches that ask.
    const auto upgrading = [&] {
        return BM::isAppointmentScheduled(tile, BM::kAppointmentTypeUpgrade, BM::kAppointmentSlotAny);
    };
    if (type == BM::kBuildingTypeBreeding) {
        breedButtonProxy();
    } else if (type == BM::kBuildingTypeIncubation) {
        // Only slot 0 is shown. The tutorial target is set when both the record and the button's
        // art exist.
        if (const auto egg = BM::getAppointmentData(tile, BM::kAppointmentTypeIncubate, 0))
            if (const auto button = eggButton(egg))
                HudServices::get().addTutorialTarget("incubator egg slot 1", button);
    } else if (type == BM::kBuildingTypeHabitat) {
        createPetButtons();
        upgradeButtonProxy();
        // Also starts the second timer that keeps the lunar amount current.
        createCollectLunarButton();
    } else if (type == BM::kBuildingTypeCryo) {
        managePetsButton();
        upgradeButtonProxy();
    } else if (type == BM::kBuildingTypeCrystallizer) {
        crystalizePetButtonProxy();
        upgradeButtonProxy();
    } else if (type == BM::kBuildingTypeFusion) {
        fuseTogetherButtonProxy();
        upgradeButtonProxy();
    } else if (type == BM::kBuildingTypeLaboratory) {
        // Crafting is not offered during an upgrade, but the upgrade step still runs and shows the
        // finish and cancel buttons in its place.
        if (!upgrading())
            craftItemsButton();
        upgradeButtonProxy();
    } else if (type == BM::kBuildingTypeSpaceShip) {
        createPartyButon();
        runeButton();
        bestiaryButton();
        upgradeButtonProxy();
    } else if (type == BM::kBuildingTypeCommTower) {
        upgradeButtonProxy();
        // While an upgrade remains, the building still waits for its repair and shows only the
        // info and repair buttons. The alliance and shop buttons appear once none is left.
        if (!BM::hasUpgrade(tile, -1)) {
            allianceButton();
            challengeShopButton();
            auto& services = HudServices::get();
            // The challenge and message buttons need an alliance, and the message button the right
            // to send as well.
            if (services.isInAlliance()) {
                allianceChallengeButtonProxy();
                if (services.canSendAllianceMessage())
                    allianceSendMessageButton();
            }
        }
    } else if (type == BM::kBuildingTypeQuantum) {
        // This type gets no upgrade button of its own; a running upgrade only holds back the
        // supercharge button.
        superChargeButtonProxy();
    } else if (type == BM::kBuildingTypeArena) {
        upgradeButtonProxy();
        // Same rule as for the comm tower: the arena's own buttons wait until no upgrade is left.
        if (!BM::hasUpgrade(tile, -1)) {
            challengeShopButton();
            arenaButton();
        }
    } else if (type == BM::kBuildingTypeCosmicDustCollector) {
        upgradeButtonProxy();
    } else if (type == BM::kBuildingTypeCosmicForge) {
        // All three talisman buttons are withheld during an upgrade, leaving its finish and cancel
        // buttons.
        if (!upgrading()) {
            craftTalismansButton();
            equipTalismansButton();
            modifyTalismanButton();
        }
        upgradeButtonProxy();
    }
}

// Creates a clip and puts it both in the container, which sets its place in the row, and in
// m_AllButtons, which createButtons uses to tell whether there are buttons and which is last. It
// returns null when the art lacks the symbol, so callers must check before using the clip.
TargetTileHud::ClipPtr TargetTileHud::addButton(std::string_view symbol) {
    ClipPtr button = art::ArtLibrary::create(symbol);
    if (!button) {
        Debug::log("TargetTileHud: no " + std::string(symbol) + " in the art; the button is left out");
        return nullptr;
    }
    getDisplayAsContainer()->addChild(button);
    m_AllButtons.push_back(button);
    return button;
}

// Binds the price of speeding up the job of this type and slot to the button, under the button's
// name. A null button is accepted, so creators can pass on the result of addButton unchecked.
void TargetTileHud::bindCost(const ClipPtr& button, const TilePtr& tile, uint32_t type, int32_t slot,
                             bool checkFunds) {
    if (!button)
        return;
    // Only the first cost in the list is used, and an empty list gives none.
    const auto costs = managers::BuildingManager::getCostsForSpeedUpAppointment(tile, type, slot);
    const auto cost = costs.empty() ? nullptr : costs.front();
    // The variable is set even without a cost, as an explicit null, so the name is bound in either
    // case.
    addButtonVariable(cost ? rt::Value(cost) : rt::Value::null(), HudVariableManager::kValueCost,
                      button->name());
    // Callers that pass false for `checkFunds` never get their cost coloured as unaffordable.
    if (!checkFunds || !cost)
        return;
    // Having exactly the price is enough: with a cost of 10, a balance of 10 is not listed and 9
    // is. Without a player nothing is listed.
    const auto& player = Player::player();
    // The bound value is set by the text's binding; the bar colours it after that.
    if (player && player->getCurrency2() < cost->value())
        m_UnaffordableCosts.push_back(button);
}

void TargetTileHud::sellButton() {
    const TilePtr tile = getTile();
    auto& services = HudServices::get();
    const rt::Value item = services.getStoreItemFromTile(tile);
    // No button is made for a tile without a store item, or for one priced in anything but the
    // ordinary currency.
    if (item.isNull() || services.storeItemCostType(item) != CostVO::kCostTypeCurrency)
        return;
    m_SellButton = addButton("SellTileButtonMC");
}

void TargetTileHud::runeButton() {
    m_RunesButton = addButton("RuneInventoryButtonMC");
}

void TargetTileHud::bestiaryButton() {
    m_BestiaryButton = addButton("BeastButtonMC");
}

void TargetTileHud::infoButton() {
    m_InfoButton = addButton("InfoButtonMC");
}

// Chooses by the state of the default job in slot 0: a scheduled job can be finished or cancelled,
// an idle one can be started, and without a record neither is offered.
void TargetTileHud::breedButtonProxy() {
    using BM = TargetTileHudButtonsBM;
    const auto job = BM::getAppointmentData(getTile(), BM::kAppointmentTypeDefault, 0);
    if (!job)
        return;
    if (job->isScheduled()) {
        finishBreedingButton();
        cancelBreedButton();
    } else {
        breedButton();
    }
}

void TargetTileHud::breedButton() {
    m_BreedButton = addButton("StartBreedingButtonMC");
    // The tutorial can point only at a clip that exists, so the target is registered after the art
    // check.
    if (m_BreedButton)
        HudServices::get().addTutorialTarget("breed button", m_BreedButton);
}

// Covers the three upgrade states: none left gives no button, one available gives the upgrade
// button, and one running gives finish and cancel.
void TargetTileHud::upgradeButtonProxy() {
    using BM = TargetTileHudButtonsBM;
    const TilePtr tile = getTile();
    if (!BM::hasUpgrade(tile, -1))
        return;
    if (!BM::isAppointmentScheduled(tile, BM::kAppointmentTypeUpgrade, BM::kAppointmentSlotAny)) {
        upgradeButton();
        return;
    }
    // The check above accepts any slot while this reads slot 0, so the job may be null.
    // finishUpgradeButton then leaves the cost unbound.
    const auto job = BM::getAppointmentData(tile, BM::kAppointmentTypeUpgrade, 0);
    finishUpgradeButton(job);
    cancelUpgradeButton(job);
    // Runs after both buttons are made, as it replaces the wording on their clips. A clip the art
    // did not provide is passed over.
    if (targetTileHudBroken(tile->getBuildingTag()->type)) {
        targetTileHudText(m_FinishUpgradeButton, "finishText",
                          managers::LocalizationManager::msg("button_finish_repair"));
        targetTileHudText(m_CancelUpgradeButton, "cancelText",
                          managers::LocalizationManager::msg("button_cancel_repair"));
    }
}

void TargetTileHud::upgradeButton() {
    const TilePtr tile = getTile();
    m_UpgradeButton = addButton("UpgradeButtonMC");
    if (!m_UpgradeButton)
        return;
    const auto cost = TileValue(tile).getUpgradeCost().as<CostVO>();
    const auto& player = Player::player();
    if (cost && player && player->currency() < cost->value())
        if (const auto field = std::dynamic_pointer_cast<rt::TextField>(
                m_UpgradeButton->getChildByName("tile$getUpgradeCost$value")))
            field->setTextFormat(kInsufficientFundsTextFormat(), -1, -1);
    // Without a cost the type is none, no set below matches and all icons stay as the art shows
    // them.
    const uint32_t type = cost ? cost->m_Type : CostVO::kCostTypeNone;
    std::set<std::string> hidden;
    // Lists the icons of the two currencies that do not apply, so the one matching the cost is
    // left visible.
    if (type == CostVO::kCostTypeCurrency)
        hidden = {"gem", "dust"};
    else if (type == CostVO::kCostTypeDust)
        hidden = {"lunar", "gem"};
    else if (type == CostVO::kCostTypeCurrency2)
        hidden = {"lunar", "dust"};
    // Each icon exists under three numbered names. A cost in ordinary currency hides gem0 to gem2
    // and dust0 to dust2 and leaves lunar0 to lunar2.
    for (const std::string& icon : hidden)
        for (int index = 0; index < 3; ++index)
            targetTileHudShow(m_UpgradeButton, icon + std::to_string(index), false);
    // For buildings that start out broken the first upgrade is a repair, and the button says so.
    if (targetTileHudBroken(tile->getBuildingTag()->type))
        targetTileHudText(m_UpgradeButton, "upgradeText",
                          managers::LocalizationManager::msg("comm_tower_repair"));
}

// `job` must not be null; chooseButtons calls this only with a record it has found.
void TargetTileHud::finishConstructionButton(const JobPtr& job) {
    m_FinishConstructionButton = addButton("FinishNowButtonMC");
    if (!m_FinishConstructionButton)
        return;
    // Type and slot are taken from the job itself, so the price belongs to exactly this
    // appointment.
    bindCost(m_FinishConstructionButton, getTile(), static_cast<uint32_t>(job->getType()), job->getSlot(),
             true);
    HudServices::get().addTutorialTarget("finish construction", m_FinishConstructionButton);
}

// The button is made even for a null job, but then carries no cost variable.
void TargetTileHud::finishUpgradeButton(const JobPtr& job) {
    m_FinishUpgradeButton = addButton("FinishUpgradeButtonMC");
    if (!m_FinishUpgradeButton || !job)
        return;
    bindCost(m_FinishUpgradeButton, getTile(), static_cast<uint32_t>(job->getType()), job->getSlot(), true);
}

// Binds the wrapped job under the button's name, so the clip's contents can refer to the
// appointment being cancelled.
void TargetTileHud::cancelUpgradeButton(const JobPtr& job) {
    m_CancelUpgradeButton = addButton("CancelUpgradeButtonMC");
    if (m_CancelUpgradeButton)
        addButtonVariable(AppointmentValue::wrap(job), HudVariableManager::kValueAppointment,
                          m_CancelUpgradeButton->name());
}

void TargetTileHud::cancelBreedButton() {
    m_CancelBreedButton = addButton("CancelBreedButtonMC");
}

void TargetTileHud::finishFusingButton() {
    using BM = TargetTileHudButtonsBM;
    m_FinishFusingButton = addButton("FinishFusingButtonMC");
    // No check is needed before this call, since bindCost returns on a null button.
    bindCost(m_FinishFusingButton, getTile(), BM::kAppointmentTypeDefault, BM::kAppointmentSlotScheduled,
             true);
}

void TargetTileHud::finishCrystalizingButton() {
    using BM = TargetTileHudButtonsBM;
    m_FinishCrystalizingButton = addButton("FinishCrystallizationButtonMC");
    // Priced through the default job type and the scheduled slot, just as for fusing, with the
    // cost checked against the player's funds.
    bindCost(m_FinishCrystalizingButton, getTile(), BM::kAppointmentTypeDefault,
             BM::kAppointmentSlotScheduled, true);
}

void TargetTileHud::finishBreedingButton() {
    using BM = TargetTileHudButtonsBM;
    m_FinishBreedingButton = addButton("FinishBreedingButtonMC");
    // Checked here, unlike in the fusing and crystallizing versions, because the tutorial target
    // below also needs the clip.
    if (!m_FinishBreedingButton)
        return;
    bindCost(m_FinishBreedingButton, getTile(), BM::kAppointmentTypeDefault, BM::kAppointmentSlotScheduled,
             true);
    HudServices::get().addTutorialTarget("speed up breeding", m_FinishBreedingButton);
}

// Makes the button for one incubator job, which must not be null. It returns the clip so the
// caller can register it with the tutorial, or null when the art is missing.
TargetTileHud::ClipPtr TargetTileHud::eggButton(const JobPtr& job) {
    ClipPtr button = addButton("EggButtonMC");
    if (!button)
        return nullptr;
    m_EggButtons.push_back(button);
    // An empty slot has nothing to speed up, so the gem and finish text are hidden and no
    // variables are bound.
    if (!job->isScheduled()) {
        targetTileHudShow(button, "speedUpGem", false);
        targetTileHudShow(button, "finishText", false);
        return button;
    }
    addButtonVariable(AppointmentValue::wrap(job), HudVariableManager::kValueAppointment, button->name());
    if (const auto& egg = job->getEggData()) {
        // The egg's loot tag is found by its id; an unknown id binds null rather than leaving the
        // variable unset.
        const auto loot = managers::LootManager::getTagById(egg->getLootId());
        addButtonVariable(loot ? rt::Value(loot) : rt::Value::null(), HudVariableManager::kValueLoot,
                          button->name());
        // Passes false, so an egg's price is not marked when the player cannot pay it.
        bindCost(button, getTile(), static_cast<uint32_t>(job->getType()), job->getSlot(), false);
    }
    // A job can be scheduled and yet not have started by server time. Such an egg is waiting its
    // turn, so the ready text is shown with the word for queued, pushed down by a leading line
    // break.
    if (!job->isStarted(managers::TimeManager::getServerTime())) {
        targetTileHudShow(button, "readyText", true);
        targetTileHudText(button, "readyText", "\n" + managers::LocalizationManager::msg("Queued"));
    } else {
        targetTileHudShow(button, "readyText", false);
    }
    return button;
}

// Makes one button per habitat slot, empty slots included, so the row's length follows the
// capacity and not the number of creatures. A capacity of 0 gives no slot buttons.
void TargetTileHud::createPetButtons() {
    using BM = TargetTileHudButtonsBM;
    const TilePtr tile = getTile();
    const int32_t capacity = BM::getAppointmentCapacity(tile, BM::kAppointmentTypeFarm);
    const auto& player = Player::player();
    for (int32_t slot = 0; slot < capacity; ++slot) {
        ClipPtr button = art::ArtLibrary::create("PetButtonMC");
        // Every slot uses the same symbol, so once it is missing the remaining slots are not
        // tried.
        if (!button) {
            Debug::log("TargetTileHud: no PetButtonMC in the art; the slot buttons are left out");
            return;
        }
        getDisplayAsContainer()->addChild(button);
        const std::string name = button->name();
        const auto job = BM::getAppointmentData(tile, BM::kAppointmentTypeFarm, slot);
        // Bound for each slot, also when `job` is null, whereas the creature's variables are set
        // only if one is found.
        addButtonVariable(AppointmentValue::wrap(job), HudVariableManager::kValueAppointment, name);
        std::shared_ptr<engine::Pet> pet;
        if (job && job->isScheduled()) {
            // A booked slot names its creature by index. Without a player, or when the index finds
            // nothing, `pet` stays null and the slot is drawn as empty.
            pet = player ? player->getPetByPetIndex(job->getPetIndex()) : nullptr;
            if (pet) {
                addButtonVariable(MonsterBinding::of(pet), HudVariableManager::kValuePet, name);
                addButtonVariable(rt::Value(slot), HudVariableManager::kValueSlot, name);
                const auto talisman = pet->getEquipedTalisman();
                // Null is bound on purpose when the creature wears no talisman, so the variable
                // exists for each occupied slot.
                addButtonVariable(talisman ? rt::Value(talisman) : rt::Value::null(),
                                  HudVariableManager::kValueCenterSelectItem, name);
            }
        }
        // A slot without its record, or booked for a creature that is gone,
        // shows as an empty slot.
        if (!job || (job->isScheduled() && !pet))
            Debug::log("TargetTileHud: habitat slot " + std::to_string(slot) + " of tile " +
                       std::to_string(tile->luid()) + (job ? " names no creature" : " has no record") +
                       "; shown empty");
        // These three states depend on the creature and not on the job: isReady shows for an empty
        // slot, while the other two need a creature that can evolve or wears a talisman.
        targetTileHudShow(button, "isReady", !pet);
        targetTileHudShow(button, "canEvolve", pet && pet->canEvolve());
        targetTileHudShow(button, "talismanIcon", pet && pet->getEquipedTalisman());
        m_PetButtons.push_back(button);
        if (slot == 0)
            HudServices::get().addTutorialTarget("habitat beast slot 1", button);
        // Listed here by hand because this method does not go through addButton. Without it, a
        // habitat's slots would be missing from the list that createButtons and the other methods
        // share.
        m_AllButtons.push_back(button);
    }
}

void TargetTileHud::managePetsButton() {
    m_ManagePetsButton = addButton("ManagePetsButtonMC");
}

// An upgrade blocks crystallizing altogether, so nothing is added while one is scheduled;
// upgradeButtonProxy then supplies the buttons. Otherwise a running job gets the finish button and
// an idle building the start button.
void TargetTileHud::crystalizePetButtonProxy() {
    using BM = TargetTileHudButtonsBM;
    const TilePtr tile = getTile();
    if (BM::isAppointmentScheduled(tile, BM::kAppointmentTypeUpgrade, BM::kAppointmentSlotAny))
        return;
    if (BM::isAppointmentScheduled(tile, BM::kAppointmentTypeCrystallize, BM::kAppointmentSlotAny))
        finishCrystalizingButton();
    else
        crystalizePetButton();
}

void TargetTileHud::crystalizePetButton() {
    m_CrystalizePetButton = addButton("CrystalizePetButtonMC");
}

// Follows the same pattern as crystalizePetButtonProxy: nothing during an upgrade, finish during a
// fusion, start otherwise.
void TargetTileHud::fuseTogetherButtonProxy() {
    using BM = TargetTileHudButtonsBM;
    const TilePtr tile = getTile();
    if (BM::isAppointmentScheduled(tile, BM::kAppointmentTypeUpgrade, BM::kAppointmentSlotAny))
        return;
    if (BM::isAppointmentScheduled(tile, BM::kAppointmentTypeFuse, BM::kAppointmentSlotAny))
        finishFusingButton();
    else
        fuseTogetherButton();
}

void TargetTileHud::fuseTogetherButton() {
    m_FusePetsTogetherButton = addButton("FusePetsTogetherButtonMC");
}

void TargetTileHud::craftItemsButton() {
    m_CraftItemsButton = addButton("CraftItemsButtonMC");
}

void TargetTileHud::createPartyButon() {
    m_CreatePartyButton = addButton("CreatePartyButtonMC");
    if (m_CreatePartyButton)
        HudServices::get().addTutorialTarget("create party button", m_CreatePartyButton);
}

void TargetTileHud::challengeShopButton() {
    m_ChallengeShopButton = addButton("ChallengeShopButtonMC");
}

void TargetTileHud::allianceButton() {
    m_AllianceButton = addButton("AllianceButtonMC");
}

void TargetTileHud::allianceChallengeButtonProxy() {
    // Cleared first because several paths below add no button, and the member must not keep a clip
    // from an earlier build.
    m_AllianceChallengeButton = nullptr;
    auto& services = HudServices::get();
    // The status decides the button, and some states also depend on the player's rights or on
    // whether the alliance takes part.
    switch (services.getChallengeStatus()) {
    case kChallengeStatusRegistrationOpen:
        // Members who cannot manage challenges see no button while registration is open.
        if (services.canManageChallenges())
            m_AllianceChallengeButton = addButton("AllianceChallengeRegisterButtonMC");
        break;
    case kChallengeStatusRegistered:
        // Shown to every member once registered. The clip is not kept in
        // m_AllianceChallengeButton, which holds only the deregister button offered to managers.
        addButton("AllianceChallengeButtonMC");
        if (services.canManageChallenges())
            m_AllianceChallengeButton = addButton("AllianceChallengeDeregisterButtonMC");
        break;
    case kChallengeStatusMatchmaking:
        m_AllianceChallengeButton = addButton("AllianceChallengeMatchmakingButtonMC");
        break;
    case kChallengeStatusActive:
        // An alliance that did not enter gets no play button while the challenge is running.
        if (services.isInAllianceChallenge())
            m_AllianceChallengeButton = addButton("AllianceChallengePlayButtonMC");
        break;
    case kChallengeStatusClosing:
        m_AllianceChallengeButton = addButton("AllianceChallengeClosingButtonMC");
        break;
    case kChallengeStatusEnded:
        m_AllianceChallengeButton = addButton("AllianceChallengeResultsButtonMC");
        break;
    // An unlisted status adds nothing, so the row is simply shorter.
    default:
        break;
    }
}

void TargetTileHud::allianceSendMessageButton() {
    m_AllianceSendMessageButton = addButton("AllianceSendMessageButtonMC");
}

void TargetTileHud::createCollectLunarButton() {
    m_CollectLunarButton = addButton("CollectLunarButtonMC");
    if (!m_CollectLunarButton)
        return;
    // Blanks the amount in the art until updateLunarButton writes the real one, which
    // createButtons has it do at the end of the build.
    targetTileHudText(m_CollectLunarButton, "collectionMoney", "");
    // Reached only when the clip exists, so a bar without the button does not start the timer
    // here.
    listenToSecondTimer(true);
}

void TargetTileHud::superChargeButtonProxy() {
    using BM = TargetTileHudButtonsBM;
    const TilePtr tile = getTile();
    const auto upgrade = BM::getAppointmentData(tile, BM::kAppointmentTypeUpgrade, 0);
    const bool boosting = BM::isAppointmentScheduled(tile, BM::kAppointmentTypeQuantumLunarBoost,
                                                     BM::kAppointmentSlotScheduled);
    // Offered only when neither an upgrade nor a boost is scheduled. A missing upgrade record
    // counts as no upgrade.
    if (!(upgrade && upgrade->isScheduled()) && !boosting)
        superChargeButton();
}

void TargetTileHud::superChargeButton() {
    m_SuperChargeButton = addButton("SuperChargeButtonMC");
}

void TargetTileHud::arenaButton() {
    m_ArenaButton = addButton("ArenaButtonMC");
}

void TargetTileHud::craftTalismansButton() {
    using BM = TargetTileHudButtonsBM;
    const TilePtr tile = getTile();
    // A recipe in progress swaps the craft button for one that finishes it, so the two never
    // appear together.
    if (BM::isAppointmentScheduled(tile, BM::kAppointmentTypeCraftRecipe, BM::kAppointmentSlotAny)) {
        m_FinishRecipeButton = addButton("finishRecipeButtonMC");
        // The price is bound without the funds check, so it is not marked as unaffordable.
        bindCost(m_FinishRecipeButton, tile, BM::kAppointmentTypeDefault, BM::kAppointmentSlotScheduled,
                 false);
    } else {
        m_CraftTalismansButton = addButton("CraftTalismansButtonMC");
    }
}

void TargetTileHud::equipTalismansButton() {
    m_EquipTalismansButton = addButton("TalismanEquipButtonMC");
}

void TargetTileHud::modifyTalismanButton() {
    m_ModifyTalismansButton = addButton("TalismanModifyButtonMC");
}

} // namespace game::hud
