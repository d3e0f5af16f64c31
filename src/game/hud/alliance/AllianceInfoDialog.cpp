/*
 * Registers the dialog's class and hands its title and text to InfoDialog, with false as that
 * constructor's third argument.
 */
#include "game/hud/alliance/AllianceInfoDialog.h"

#include <utility>

namespace game::hud::dialog {

RT_DEFINE_CLASS(AllianceInfoDialog, "com.vexmoor.game.hud.dialog", InfoDialog,
                [](rt::ClassBuilder<AllianceInfoDialog>&) {})

AllianceInfoDialog::AllianceInfoDialog(std::string title, std::string text)
    : InfoDialog(std::move(title), std::move(text), false) {}

} // namespace game::hud::dialog
