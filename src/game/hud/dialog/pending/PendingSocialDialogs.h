#pragma once

#include "game/hud/dialog/pending/PendingDialog.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace game::hud::dialog {

// No social dialog waits for its class now; the header stays for its includers.

} // namespace game::hud::dialog
