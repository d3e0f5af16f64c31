#pragma once

#include "managers/social/PlayerInfoVO.h"

namespace game::vo {

// The summary lives with its cache in the managers layer.
using PlayerInfoVO = managers::PlayerInfoVO;

} // namespace game::vo
