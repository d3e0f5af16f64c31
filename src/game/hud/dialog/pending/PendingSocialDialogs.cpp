#include "game/hud/dialog/pending/PendingSocialDialogs.h"

#include "engine/creatures/Pet.h"

#include <utility>

namespace game::hud::dialog {

VEX_DEFINE_PENDING_DIALOG(AdminPlayerTitleDialog, "AdminPlayerTitleDialogMC")

} // namespace game::hud::dialog
