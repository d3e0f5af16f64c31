#include "engine/app/ExpansionAvailableEvent.h"

namespace game {

ExpansionAvailableEvent::ExpansionAvailableEvent(bool bubbles, bool cancelable)
    : rt::Event(COMPLETE, bubbles, cancelable) {}

std::shared_ptr<rt::Event> ExpansionAvailableEvent::clone() const {
    return std::make_shared<ExpansionAvailableEvent>(bubbles(), cancelable());
}

std::string ExpansionAvailableEvent::toString() const {
    return formatToString("ExpansionAvailableEvent");
}

} // namespace game
