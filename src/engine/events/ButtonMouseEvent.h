#pragma once

#include "rt/events/MouseEvent.h"

#include <memory>
#include <string>

namespace engine {

// The runtime mouse event a HUD button dispatches when it is pressed or
// clicked by code; it carries the button. It bubbles, is not cancelable and
// has NaN local coordinates.
class ButtonMouseEvent : public rt::MouseEvent {
public:
    ButtonMouseEvent(std::string type, const std::shared_ptr<rt::Object>& button);

    // The button element that raised the event (held weakly).
    std::shared_ptr<rt::Object> targetButton() const { return m_TargetButton.lock(); }
    template <typename T> std::shared_ptr<T> targetButtonAs() const {
        return std::dynamic_pointer_cast<T>(m_TargetButton.lock());
    }

    std::shared_ptr<rt::Event> clone() const override;

private:
    std::weak_ptr<rt::Object> m_TargetButton;
};

} // namespace engine
