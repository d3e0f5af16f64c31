#pragma once

#include "engine/events/MouseEvent.h"

namespace engine {

// The mouse event the input manager routes to the playfield, its tiles and
// the world input handler.
class IgMouseEvent : public MouseEvent {
public:
    using MouseEvent::MouseEvent;
};

} // namespace engine
