#pragma once

#include "gpu2d/events/Event.h"

#include <cstdint>

namespace gpu2d::events {

// The stage's "resize": the new native size. The data is a point object with
// x = width and y = height.
class ResizeEvent : public Event {
public:
    static constexpr const char* RESIZE = "resize";

    ResizeEvent(std::string type, int32_t width, int32_t height, bool bubbles = false);

    int32_t width() const;
    int32_t height() const;
};

} // namespace gpu2d::events
