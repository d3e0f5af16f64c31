#pragma once

#include "game/hud/dialog/pending/PendingDialog.h"

namespace game::hud::dialog {

// Stand-ins for the dialogs of the pet buildings: breeding, eggs, incubation, crystallizing, cryo storage and
// fusion.

} // namespace game::hud::dialog
