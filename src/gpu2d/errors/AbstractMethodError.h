#pragma once

#include "rt/lang/Error.h"

#include <string>

namespace gpu2d::errors {

// Thrown by the base versions of operations that every subclass must supply.
class AbstractMethodError : public rt::Error {
public:
    explicit AbstractMethodError(const std::string& message = "Method needs to be implemented in subclass",
                                 int id = 0)
        : rt::Error(message, id, "AbstractMethodError") {}
};

} // namespace gpu2d::errors
