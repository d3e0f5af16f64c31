#include "game/hud/dialog/pending/PendingPetCareDialogs.h"

namespace game::hud::dialog {


} // namespace game::hud::dialog
