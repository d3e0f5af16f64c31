#pragma once

#include "gpu2d/errors/AbstractClassError.h"

namespace gpu2d::text {

// How a text field's box follows its text.
class TextFieldAutoSize {
public:
    static constexpr const char* NONE = "none";
    static constexpr const char* HORIZONTAL = "horizontal";
    static constexpr const char* VERTICAL = "vertical";
    static constexpr const char* BOTH_DIRECTIONS = "bothDirections";

    TextFieldAutoSize() { throw errors::AbstractClassError(); }
};

} // namespace gpu2d::text
