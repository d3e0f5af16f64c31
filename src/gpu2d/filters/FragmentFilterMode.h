#pragma once

#include "gpu2d/errors/AbstractClassError.h"

namespace gpu2d::filters {

// How a filter's output is combined with its object.
class FragmentFilterMode {
public:
    // The output under the object (glows, shadows).
    static constexpr const char* BELOW = "below";
    // Only the output.
    static constexpr const char* REPLACE = "replace";
    // The output over the object.
    static constexpr const char* ABOVE = "above";

    FragmentFilterMode() { throw errors::AbstractClassError(); }
};

} // namespace gpu2d::filters
