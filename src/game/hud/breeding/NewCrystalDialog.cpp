/*
 * Shows a won crystal and settles on the way out whether it goes into a building slot, is sold or
 * stays in the queue. The click handlers set m_ReturnValue before they close; close() tries to
 * store the crystal before the base class finishes, and sendCallBackInternal hands the value out.
 * The crystal stays in m_CrystalHold and is bound as a HUD variable until clean-up. A sale goes
 * through a second dialog whose answer comes back to onCloseConfirm, with its options kept in
 * statics that all instances share.
 */
#include "game/hud/breeding/NewCrystalDialog.h"

#include "engine/app/LocalizationManager.h"
#include "engine/defs/loot/LootTag.h"
#include "engine/records/BuildingAppointmentDataVO.h"
#include "engine/records/CrystalDataVO.h"
#include "engine/tiles/Tile.h"
#include "game/hud/HudCreationManager.h"
#include "game/hud/HudServices.h"
#include "game/hud/HudVariableManager.h"
#include "game/hud/buttons/ButtonElement.h"
#include "game/player/Player.h"
#include "managers/buildings/BuildingManager.h"
#include "managers/loot/LootManager.h"
#include "rt/display/DisplayObject.h"
#include "rt/events/MouseEvent.h"
#include "rt/lang/Array.h"
#include "rt/lang/ClassRegistry.h"
#include "rt/lang/Object.h"

#include <optional>
#include <utility>

namespace game::hud::dialog {

namespace {

using BM = managers::BuildingManager;
using managers::LocalizationManager;

constexpr const char* kNewCrystalSellButton = "sellButton";
constexpr const char* kNewCrystalCargoButton = "cargoButton";

void newCrystalShow(const std::shared_ptr<ButtonElement>& button, bool visible) {
    if (button)
        button->getDisplay()->setVisible(visible);
}

// A queue slot that still holds the crystal: an emptied slot (element -1) is
// neither stored nor sold, so a second dialog on the same slot gains nothing.
bool newCrystalQueued(const NewCrystalDialog::CrystalPtr& crystal) {
    // The null tests come first, so a true result also proves that the player exists:
    // attemptPlaceInCrystalizer and onCloseConfirm use the player unchecked after it.
    const auto& player = Player::player();
    return crystal && player && player->isCrystalInQueue(crystal) && crystal->isValid();
}

} // namespace

RT_DEFINE_CLASS(NewCrystalDialog, "com.vexmoor.game.hud.breeding", ConfirmationDialog,
                [](rt::ClassBuilder<NewCrystalDialog>&) {})

std::shared_ptr<rt::Object> NewCrystalDialog::s_SellOptions;
std::shared_ptr<rt::Array> NewCrystalDialog::s_SellPriceLoc = rt::Array::create();

// The options may go back to null because onSellClick builds them on demand. The price array must
// be a real array again, since onSellClick writes into it without a test.
void NewCrystalDialog::reset() {
    s_SellOptions = nullptr;
    s_SellPriceLoc = rt::Array::create();
}

NewCrystalDialog::NewCrystalDialog(CrystalPtr crystal, Callback callback)
    : ConfirmationDialog(createArt("NewCrystalDialogMC"), nullptr, std::move(callback), rt::Value::null()) {
    // Read by the two-phase construction's initVariablesInternal, after this body.
    if (crystal) {
        m_LootTag = managers::LootManager::getCrystalForCrystalData(*crystal);
        m_CrystalHold = rt::Value(std::static_pointer_cast<rt::Object>(crystal));
    }
}

NewCrystalDialog::CrystalPtr NewCrystalDialog::getCrystal() const {
    return m_CrystalHold.as<tracked::CrystalDataVO>();
}

void NewCrystalDialog::initVariablesInternal() {
    // Both names are bound whether or not a crystal was given, which matches the two unconditional
    // removals in cleanupInternal.
    addVariable(m_LootTag ? rt::Value(m_LootTag) : rt::Value::null(), HudVariableManager::kValueLoot);
    addVariable(m_CrystalHold, HudVariableManager::kValueCrystal);
    ConfirmationDialog::initVariablesInternal();
}

// Each button may be absent from the art, hence the null tests here and in newCrystalShow. The
// handlers capture a bare this; cleanupInternal detaches those of the three buttons this class
// adds.
void NewCrystalDialog::initClose() {
    m_CloseButton = findButton("DoneButtonMC");
    if (m_CloseButton)
        m_CloseButton->addClickFunction([this](rt::MouseEvent& event) { onCloseClick(event); });
    m_ToCrystalizerButton = findButton("GoToCrystalizerButtonMC");
    if (m_ToCrystalizerButton)
        m_ToCrystalizerButton->addClickFunction([this](rt::MouseEvent& event) { onToCrystalizerClick(event); });
    m_SellButton = std::dynamic_pointer_cast<ButtonElement>(getChildElementByName(kNewCrystalSellButton));
    if (m_SellButton)
        m_SellButton->addClickFunction([this](rt::MouseEvent& event) { onSellClick(event); });
    m_CargoButton = std::dynamic_pointer_cast<ButtonElement>(getChildElementByName(kNewCrystalCargoButton));
    if (m_CargoButton)
        m_CargoButton->addClickFunction([this](rt::MouseEvent& event) { onCargoClicked(event); });
}

void NewCrystalDialog::updateDisplayInternal() {
    // The base pass runs first, so the visibility set below is the last word of each refresh.
    ConfirmationDialog::updateDisplayInternal();
    checkButtonVisibility();
}

void NewCrystalDialog::checkButtonVisibility() {
    const auto& player = Player::player();
    const bool queued = player && player->isCrystalInQueue(getCrystal());
    // Shows one of two button pairs. Queued with a free slot, or no longer queued: done and
    // go-to-crystallizer. Queued with every slot taken: sell and cargo. Without a player, queued
    // is false and the first pair shows.
    const bool storable = !queued || (player && player->getFreeCrystalizerAppointment());
    newCrystalShow(m_CloseButton, storable);
    newCrystalShow(m_ToCrystalizerButton, storable);
    newCrystalShow(m_SellButton, !storable);
    newCrystalShow(m_CargoButton, !storable);
}

// Does nothing when the crystal is no longer queued or no slot is free, so close() can call it on
// every path. After a sale the emptied slot fails newCrystalQueued, and a sold crystal is not
// stored as well.
void NewCrystalDialog::attemptPlaceInCrystalizer() {
    const CrystalPtr crystal = getCrystal();
    const auto& player = Player::player();
    if (!newCrystalQueued(crystal))
        return;
    // The free appointment names both the building, through its tile id, and the slot and job type
    // to schedule there. A result of 0 from the scheduling counts as success; with any other the
    // crystal stays queued.
    const auto free = player->getFreeCrystalizerAppointment();
    if (!free)
        return;
    managers::AppointmentOptions options;
    options.crystalData = crystal;
    const auto building = player->getTileFromBuildTable(free->getTileLuid());
    // The slot copies the crystal; only a stored crystal leaves the queue.
    if (building && BM::scheduleAppointment(building, static_cast<uint32_t>(free->getType()), free->getSlot(),
                                            options) == 0)
        player->removeCrystalFromBattleEggQueue(crystal);
}

void NewCrystalDialog::close() {
    // A second close must not place the crystal again or refresh the cargo twice.
    if (isClosed())
        return;
    attemptPlaceInCrystalizer();
    // Comes after the placement, so the check sees the queue without a crystal that was just
    // stored.
    HudServices::get().checkCargo();
    ConfirmationDialog::close();
}

void NewCrystalDialog::sendCallBackInternal() {
    if (!m_CallbackFunction)
        return;
    // Taken out of the member before the call, so a callback that leads back here finds nothing to
    // run. The explicit null is needed because a moved-from function is not guaranteed to be
    // empty.
    Callback callback = std::move(m_CallbackFunction);
    m_CallbackFunction = nullptr;
    callback({rt::Value(m_ReturnValue)});
}

void NewCrystalDialog::onCloseClick(rt::MouseEvent& event) {
    m_ReturnValue = kReturnTypeDone;
    ConfirmationDialog::onCloseClick(event);
}

void NewCrystalDialog::onAndroidBackButton() {
    // The done button's way: the crystal is stored when it can be, else it stays in the cargo.
    withBackKeyEvent([this](rt::MouseEvent& event) { onCloseClick(event); });
}

void NewCrystalDialog::onCargoClicked(rt::MouseEvent&) {
    m_ReturnValue = kReturnTypeCargo;
    close();
}

void NewCrystalDialog::onToCrystalizerClick(rt::MouseEvent&) {
    // Closing may let go of the last reference to this dialog.
    const auto self = shared_from_this();
    std::shared_ptr<engine::Tile> building;
    if (const auto& player = Player::player()) {
        if (const auto tiles = player->getBuildingTiles("crystallizer")) {
            // Takes the first crystallizer with no upgrade in its working slot; building stays
            // null when there is none, and the dialog then just closes.
            for (const auto& tile : *tiles) {
                if (tile && !BM::hasAppointment(tile, BM::kAppointmentTypeUpgrade, BM::kAppointmentSlotWorking)) {
                    building = tile;
                    break;
                }
            }
        }
    }
    m_ReturnValue = kReturnTypeCrystalizer;
    close();
    // Asked after close(), which may itself have scheduled a job in this very building. The test
    // covers any slot, wider than the search above, so the crystallizer's dialog opens only when
    // neither an upgrade nor a crystallizing job is there.
    if (building && !BM::isAppointmentScheduled(building, BM::kAppointmentTypeUpgrade, BM::kAppointmentSlotAny) &&
        !BM::isAppointmentScheduled(building, BM::kAppointmentTypeCrystallize, BM::kAppointmentSlotAny))
        HudCreationManager::crystalizePetDialog(building, std::nullopt);
}

void NewCrystalDialog::onSellClick(rt::MouseEvent&) {
    if (!s_SellOptions) {
        s_SellOptions = rt::Object::create();
        s_SellOptions->set("title", rt::Value(LocalizationManager::msg("confirmation_dialog_confirm")));
    }
    const CrystalPtr crystal = getCrystal();
    // Slot 0 is overwritten at each click and the message is built again from it, so the shared
    // options carry this crystal's price and not that of an earlier dialog.
    s_SellPriceLoc->setAt(0, rt::Value(crystal ? crystal->getSellValue() : 0));
    s_SellOptions->set("info", rt::Value(LocalizationManager::msg("sell_crystal_for_lunar", rt::Value(s_SellPriceLoc))));
    // Held weakly: the question may answer after this dialog closed.
    const std::weak_ptr<rt::Object> weak = weak_from_this();
    HudCreationManager::confirmationDialogSimple(
        [weak](const std::vector<rt::Value>& arguments) {
            // The cast relies on the weak pointer having been taken from this class. An answer
            // without arguments counts as a refusal.
            const auto alive = std::static_pointer_cast<NewCrystalDialog>(weak.lock());
            if (alive && !alive->isClosed())
                alive->onCloseConfirm(arguments.empty() ? kReturnTypeFalse : arguments.front().toInt32());
        },
        rt::Value(s_SellOptions));
}

void NewCrystalDialog::onCloseConfirm(int32_t result) {
    if (result != kReturnTypeTrue || isClosed())
        return;
    const CrystalPtr crystal = getCrystal();
    // The price first: emptying the slot resets the crystal.
    const int32_t price = crystal ? crystal->getSellValue() : 0;
    m_ReturnValue = kReturnTypeSell;
    // Checked again because the queue may have changed while the question was open. If the crystal
    // has gone, no currency is paid, yet the dialog still closes with the sell value.
    if (newCrystalQueued(crystal)) {
        const auto& player = Player::player();
        player->adjustGameVar("currency", price, "sell crystal");
        player->removeCrystalFromBattleEggQueue(crystal);
    }
    close();
}

void NewCrystalDialog::cleanupInternal() {
    removeVariable(HudVariableManager::kValueLoot);
    removeVariable(HudVariableManager::kValueCrystal);
    if (m_ToCrystalizerButton)
        m_ToCrystalizerButton->removeClickFunction();
    if (m_SellButton)
        m_SellButton->removeClickFunction();
    if (m_CargoButton)
        m_CargoButton->removeClickFunction();
    ConfirmationDialog::cleanupInternal();
}

} // namespace game::hud::dialog
