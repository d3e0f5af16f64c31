#pragma once

#include "gpu2d/errors/AbstractClassError.h"

namespace gpu2d::events {

// The phases of a touch within one processing step.
class TouchPhase {
public:
    // The pointer is over the stage without pressing (the mouse, the simulated second finger).
    static constexpr const char* HOVER = "hover";
    static constexpr const char* BEGAN = "began";
    static constexpr const char* MOVED = "moved";
    // Down and unchanged in this step.
    static constexpr const char* STATIONARY = "stationary";
    // Lifted, or cancelled, in this step.
    static constexpr const char* ENDED = "ended";

    TouchPhase() { throw errors::AbstractClassError(); }
};

} // namespace gpu2d::events
