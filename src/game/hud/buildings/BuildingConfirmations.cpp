/*
 * Builds yes-or-no questions about one building tile and hands the answer, together with that
 * tile, to a callback. A shared base takes the tile from the options and sends the answer at most
 * once; the cancel and sell questions add only their art symbol to it. The lunar boost question
 * also wires its own purchase button, which stores the answer before closing, and it drops the
 * callback unless that answer is an acceptance.
 */
#include "game/hud/buildings/BuildingConfirmations.h"

#include "engine/util/Utils.h"
#include "game/hud/buttons/ButtonElement.h"
#include "game/hud/main/TargetTileValues.h"
#include "managers/buildings/QuantumManager.h"
#include "rt/events/MouseEvent.h"
#include "rt/lang/ClassRegistry.h"

#include <utility>

namespace game::hud::dialog {

RT_DEFINE_CLASS(BuildingTileConfirmation, "com.vexmoor.game.hud.buildings", ConfirmationDialog,
                [](rt::ClassBuilder<BuildingTileConfirmation>&) {})
RT_DEFINE_CLASS(ConfirmationDialogCancelUpgrade, "com.vexmoor.game.hud.buildings", BuildingTileConfirmation,
                [](rt::ClassBuilder<ConfirmationDialogCancelUpgrade>&) {})
RT_DEFINE_CLASS(ConfirmationDialogSellTile, "com.vexmoor.game.hud.buildings", BuildingTileConfirmation,
                [](rt::ClassBuilder<ConfirmationDialogSellTile>&) {})
RT_DEFINE_CLASS(ConfirmationDialogQuantumLunarBoost, "com.vexmoor.game.hud.buildings", BuildingTileConfirmation,
                [](rt::ClassBuilder<ConfirmationDialogQuantumLunarBoost>& c) {
                    c.reader("remainingLunarToStargems", &ConfirmationDialogQuantumLunarBoost::remainingLunarToStargems);
                })

BuildingTileConfirmation::BuildingTileConfirmation(std::string_view symbol, Callback callback,
                                                   const rt::Value& options)
    : ConfirmationDialog(createArt(symbol), nullptr, std::move(callback), options) {
    takeTexts(options);
    m_TargetTile = engine::Utils::getObjectVal(options, "tile", rt::Value::null());
}

void BuildingTileConfirmation::sendCallBackInternal() {
    if (!m_CallbackFunction)
        return;
    // The callback is moved out and the member cleared before the call, so a callback that closes
    // this dialog again finds nothing left to run a second time. Moving alone does not promise an
    // empty member, hence the explicit null.
    Callback callback = std::move(m_CallbackFunction);
    m_CallbackFunction = nullptr;
    callback({rt::Value(m_ReturnValue), m_TargetTile});
}

ConfirmationDialogCancelUpgrade::ConfirmationDialogCancelUpgrade(Callback callback, const rt::Value& options)
    : BuildingTileConfirmation("ConfirmationDialogMC", std::move(callback), options) {}

ConfirmationDialogSellTile::ConfirmationDialogSellTile(Callback callback, const rt::Value& options)
    : BuildingTileConfirmation("ConfirmationDialogMC", std::move(callback), options) {}

ConfirmationDialogQuantumLunarBoost::ConfirmationDialogQuantumLunarBoost(Callback callback,
                                                                         const rt::Value& options)
    : BuildingTileConfirmation("InsufficientFundsLunarDialogMC", std::move(callback), options) {}

int32_t ConfirmationDialogQuantumLunarBoost::remainingLunarToStargems() const {
    // The price is worked out from the held tile on each read rather than stored.
    return managers::QuantumManager::getCost(TileValue::unwrap(m_TargetTile));
}

void ConfirmationDialogQuantumLunarBoost::initButtons() {
    m_AcceptButton = findButton("PurchaseRemainingLunarButtonMC");
    // The handler captures a bare this, so it must not fire once the dialog is destroyed.
    if (m_AcceptButton)
        m_AcceptButton->addClickFunction([this](rt::MouseEvent& event) { onConfirmClick(event); });
}

void ConfirmationDialogQuantumLunarBoost::onConfirmClick(rt::MouseEvent&) {
    // Set before closing, because sendCallBackInternal tests this value to tell an acceptance from
    // a decline.
    m_ReturnValue = kReturnTypeTrue;
    close();
}

void ConfirmationDialogQuantumLunarBoost::sendCallBackInternal() {
    // Only an accepted boost is reported.
    if (m_ReturnValue != kReturnTypeTrue) {
        // Dropping the callback here means a later send has nothing to report either.
        m_CallbackFunction = nullptr;
        return;
    }
    BuildingTileConfirmation::sendCallBackInternal();
}

} // namespace game::hud::dialog
