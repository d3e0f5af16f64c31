#pragma once

#include "game/hud/dialog/pending/PendingDialog.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace game::hud::dialog {

// Stand-in for the administrator's title dialog.
VEX_PENDING_DIALOG(AdminPlayerTitleDialog)

} // namespace game::hud::dialog
