#pragma once

#include "game/hud/dialog/pending/PendingDialog.h"
#include "game/hud/pets/RuneDialogs.h"
#include "game/hud/pets/TrainToMaxDialogs.h"

#include <cstdint>

namespace game::hud::dialog {

// The rune and train-to-maximum dialogs are built; their old includers find them here.

} // namespace game::hud::dialog
