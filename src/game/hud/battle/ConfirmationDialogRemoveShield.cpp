/*
 * Builds the shield prompt over its own art and leaves the answers to ConfirmationDialog; the base
 * is constructed with the options first, and the constructor body then hands the same options to
 * takeTexts.
 */
#include "game/hud/battle/ConfirmationDialogRemoveShield.h"

#include <utility>

namespace game::hud::dialog {

RT_DEFINE_CLASS(ConfirmationDialogRemoveShield, "com.vexmoor.game.hud.dialog", ConfirmationDialog,
                [](rt::ClassBuilder<ConfirmationDialogRemoveShield>&) {})

ConfirmationDialogRemoveShield::ConfirmationDialogRemoveShield(Callback callback, const rt::Value& options)
    : ConfirmationDialog(createArt("ConfirmationDialogRemoveShieldMC"), nullptr, std::move(callback),
                         options) {
    takeTexts(options);
}

ConfirmationDialogRemoveShield::~ConfirmationDialogRemoveShield() = default;

} // namespace game::hud::dialog
