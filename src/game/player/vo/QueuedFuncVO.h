#pragma once

#include "rt/lang/Value.h"

#include <cstdint>
#include <functional>
#include <limits>
#include <vector>

namespace game::vo {

// One call waiting in the session controller's call queue: it runs once the
// runtime clock has reached `timeout` (milliseconds), the game is in
// `requiredMode` (-1: any mode) and `noModals` is clear.
class QueuedFuncVO {
public:
    using Params = std::vector<rt::Value>;
    using Func = std::function<void(const Params&)>;

    Func func;
    Params params;
    double timeout = std::numeric_limits<double>::quiet_NaN();
    int32_t requiredMode = -1;
    bool noModals = false;
};

} // namespace game::vo
