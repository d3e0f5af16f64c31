#pragma once

#include "gpu2d/errors/AbstractClassError.h"

#include <string_view>

namespace gpu2d::text {

// Horizontal alignments of text in its box.
class HAlign {
public:
    static constexpr const char* LEFT = "left";
    static constexpr const char* CENTER = "center";
    static constexpr const char* RIGHT = "right";

    HAlign() { throw errors::AbstractClassError(); }

    // Exact, case-sensitive.
    static bool isValid(std::string_view hAlign) {
        return hAlign == LEFT || hAlign == CENTER || hAlign == RIGHT;
    }
};

} // namespace gpu2d::text
