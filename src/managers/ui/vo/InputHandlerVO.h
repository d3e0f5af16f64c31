#pragma once

#include "rt/events/Delegate.h"

#include <cstdint>
#include <string>

namespace gpu2d::events {
class Event;
}

namespace managers::vo {

// One handler of the input manager's chain: called with each event that
// reaches the world; its status decides whether later handlers see it.
struct InputHandlerVO {
    using Function = rt::Delegate<int32_t(gpu2d::events::Event&)>;

    Function func;
    // For diagnostics only ("Game.inputHandler", "Playfield.inputHandler", ...).
    std::string name;
    // Higher runs first.
    int32_t priority = 0;
};

} // namespace managers::vo
