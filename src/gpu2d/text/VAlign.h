#pragma once

#include "gpu2d/errors/AbstractClassError.h"

#include <string_view>

namespace gpu2d::text {

// Vertical alignments of text in its box.
class VAlign {
public:
    static constexpr const char* TOP = "top";
    static constexpr const char* CENTER = "center";
    static constexpr const char* BOTTOM = "bottom";

    VAlign() { throw errors::AbstractClassError(); }

    // Exact, case-sensitive.
    static bool isValid(std::string_view vAlign) {
        return vAlign == TOP || vAlign == CENTER || vAlign == BOTTOM;
    }
};

} // namespace gpu2d::text
