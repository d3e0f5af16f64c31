#pragma once

#include "rt/events/Event.h"
#include "rt/net/URLRequestHeader.h"

#include <memory>
#include <string>
#include <vector>

namespace rt {

// The status of a response: "httpResponseStatus" as soon as the response's
// head arrives, "httpStatus" just before "complete" or "ioError". The status
// is 0 when no response came (refused or lost connection).
class HTTPStatusEvent : public Event {
public:
    static constexpr const char* kHttpStatus = Event::kHttpStatus;
    static constexpr const char* kHttpResponseStatus = Event::kHttpResponseStatus;

    explicit HTTPStatusEvent(std::string type, bool bubbles = false, bool cancelable = false, int status = 0,
                             bool redirected = false);

    int status() const { return m_Status; }
    bool redirected() const { return m_Redirected; }
    const std::vector<URLRequestHeader>& responseHeaders() const { return m_ResponseHeaders; }
    void setResponseHeaders(std::vector<URLRequestHeader> headers) { m_ResponseHeaders = std::move(headers); }
    // The URL that answered ("" when no response came).
    const std::string& responseURL() const { return m_ResponseURL; }
    void setResponseURL(std::string url) { m_ResponseURL = std::move(url); }

    std::shared_ptr<Event> clone() const override;
    std::string toString() const override;

private:
    int m_Status = 0;
    bool m_Redirected = false;
    std::vector<URLRequestHeader> m_ResponseHeaders;
    std::string m_ResponseURL;
};

} // namespace rt
