/*
 * Moves type and payload into the event and clones through the copy constructor, keeping the
 * derived type.
 */
#include "game/hud/HudEvent.h"

namespace game::hud {

HudEvent::HudEvent(std::string type, rt::Value data, bool bubbles, bool cancelable)
    : rt::Event(std::move(type), bubbles, cancelable), m_Data(std::move(data)) {}

std::shared_ptr<rt::Event> HudEvent::clone() const {
    return std::make_shared<HudEvent>(*this);
}

} // namespace game::hud
