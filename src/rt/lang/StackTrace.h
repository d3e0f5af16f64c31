#pragma once

#include <string>

namespace rt {

// The calling thread's stack, one frame a line (innermost first, this
// function left out), as the runtime's Error.getStackTrace gave it. Empty
// where the platform cannot walk the stack; names need the executable's
// symbols.
std::string stackTrace();

} // namespace rt
