#pragma once

#include "rt/lang/Error.h"

#include <string>

namespace gpu2d::errors {

// The runtime's IllegalOperationError (flash.errors): an operation that the
// object's current state forbids.
class IllegalOperationError : public rt::Error {
public:
    explicit IllegalOperationError(const std::string& message, int id = 0)
        : rt::Error(message, id, "IllegalOperationError") {}
};

} // namespace gpu2d::errors
