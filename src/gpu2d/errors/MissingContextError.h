#pragma once

#include "rt/lang/Error.h"

#include <string>

namespace gpu2d::errors {

// Thrown by operations that need the GPU context while none exists.
class MissingContextError : public rt::Error {
public:
    explicit MissingContextError(const std::string& message = "Gpu2D context is missing", int id = 0)
        : rt::Error(message, id, "MissingContextError") {}
};

} // namespace gpu2d::errors
