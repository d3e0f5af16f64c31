/*
 * Builds the button event and its copy; clone locks the weak button reference, so a copy made
 * after the button is gone carries a null button.
 */
#include "engine/events/ButtonMouseEvent.h"

#include <limits>

namespace engine {

ButtonMouseEvent::ButtonMouseEvent(std::string type, const std::shared_ptr<rt::Object>& button)
    : rt::MouseEvent(std::move(type), true, false, std::numeric_limits<double>::quiet_NaN(),
                     std::numeric_limits<double>::quiet_NaN(), false, 0),
      m_TargetButton(button) {}

std::shared_ptr<rt::Event> ButtonMouseEvent::clone() const {
    return std::make_shared<ButtonMouseEvent>(type(), m_TargetButton.lock());
}

} // namespace engine
