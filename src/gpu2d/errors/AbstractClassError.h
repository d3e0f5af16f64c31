#pragma once

#include "rt/lang/Error.h"

#include <string>

namespace gpu2d::errors {

// Thrown when a class that holds only class-wide members, or an abstract
// base, is constructed directly.
class AbstractClassError : public rt::Error {
public:
    explicit AbstractClassError(const std::string& message = "Cannot instantiate abstract class", int id = 0)
        : rt::Error(message, id, "AbstractClassError") {}
};

} // namespace gpu2d::errors
