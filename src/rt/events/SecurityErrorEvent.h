/*
 * Declares the error event for refused transfers; text and number are handed to ErrorEvent, so the
 * class adds no fields, only its type name, copying and printing.
 */
#pragma once

#include "rt/events/ErrorEvent.h"

#include <memory>
#include <string>

namespace rt {

// A transfer the runtime refuses to make ("securityError").
class SecurityErrorEvent : public ErrorEvent {
public:
    static constexpr const char* kSecurityError = Event::kSecurityError;

    explicit SecurityErrorEvent(std::string type, bool bubbles = false, bool cancelable = false,
                                std::string text = "", int errorID = 0);

    std::shared_ptr<Event> clone() const override;
    std::string toString() const override;
};

} // namespace rt
