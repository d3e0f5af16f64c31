#pragma once

#include "rt/events/Event.h"

#include <memory>
#include <string>

namespace game {

// Sent by FileIoAne::initExpansion once storage expansion files may be used.
class ExpansionAvailableEvent : public rt::Event {
public:
    static constexpr const char* COMPLETE = "expansionAvailableEvent";

    explicit ExpansionAvailableEvent(bool bubbles = false, bool cancelable = false);

    std::shared_ptr<rt::Event> clone() const override;
    std::string toString() const override;
};

} // namespace game
