#pragma once

#include "rt/events/Event.h"
#include "rt/lang/Value.h"

#include <memory>
#include <string>

namespace game::hud {

// The HUD's event record: a runtime event carrying a payload.
class HudEvent : public rt::Event {
public:
    HudEvent(std::string type, rt::Value data, bool bubbles = false, bool cancelable = false);

    std::shared_ptr<rt::Event> clone() const override;

    rt::Value m_Data;
};

} // namespace game::hud
