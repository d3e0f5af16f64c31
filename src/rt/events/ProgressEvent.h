#pragma once

#include "rt/events/Event.h"

#include <memory>
#include <string>

namespace rt {

// Bytes of a transfer or file read so far ("progress").
class ProgressEvent : public Event {
public:
    static constexpr const char* kProgress = Event::kProgress;

    // bytesTotal is 0 while the total is not known.
    explicit ProgressEvent(std::string type, bool bubbles = false, bool cancelable = false,
                           double bytesLoaded = 0, double bytesTotal = 0);

    double bytesLoaded() const { return m_BytesLoaded; }
    double bytesTotal() const { return m_BytesTotal; }

    std::shared_ptr<Event> clone() const override;
    std::string toString() const override;

private:
    double m_BytesLoaded = 0;
    double m_BytesTotal = 0;
};

} // namespace rt
