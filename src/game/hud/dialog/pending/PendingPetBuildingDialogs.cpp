#include "game/hud/dialog/pending/PendingPetBuildingDialogs.h"

#include <utility>

namespace game::hud::dialog {


} // namespace game::hud::dialog
