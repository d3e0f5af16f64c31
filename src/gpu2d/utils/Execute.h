#pragma once

#include "rt/lang/Value.h"

#include <memory>
#include <vector>

namespace rt {
class Function;
}

namespace gpu2d::utils {

// Calls func with exactly as many arguments as it declares: missing ones are
// null, surplus ones are dropped. A null func does nothing.
rt::Value execute(const std::shared_ptr<rt::Function>& func, std::vector<rt::Value> args = {});

} // namespace gpu2d::utils
