#pragma once

#include "rt/net/HttpReceiver.h"
#include "rt/net/HttpResponseHead.h"
#include "rt/net/HttpTransport.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace rt {

class Event;
class EventDispatcher;
class Object;
class URLRequest;

// One HTTP transfer of a URLLoader or URLStream, turned into the runtime's
// events on that loader:
//   "open"; "httpResponseStatus" when the head arrives; "progress" per batch
//   of bytes; then "httpStatus" followed by "complete" — or, for a status of
//   400 and above, a transport failure or a refusal, "httpStatus" followed by
//   "ioError" ("Error #2032: Stream Error. URL: <url>") or "securityError".
// The body of an error status is dropped, as the runtime does on mobile.
//
// The transport holds the transfer and the transfer holds its loader, so a
// loading loader stays alive (as the runtime keeps it) until it ends or is
// cancelled. The loader keeps only a weak reference back.
class URLTransfer final : public HttpReceiver {
public:
    // What the loader does with the bytes, each before the matching event.
    struct Hooks {
        // Before each "progress".
        std::function<void(std::string_view bytes)> received;
        // Before "complete": builds the loader's data. Returning false turns
        // the end into an "ioError" (the data could not be made).
        std::function<bool()> succeeded;
        // Before "ioError" or "securityError".
        std::function<void()> failed;
    };

    static std::shared_ptr<URLTransfer> start(EventDispatcher& owner, const URLRequest& request, Hooks hooks);

    URLTransfer(EventDispatcher& owner, Hooks hooks);

    // No hook runs and no event is dispatched after this; the transport drops
    // it. The loader is released once no event of the transfer is being
    // dispatched.
    void cancel();
    // False once the transfer has ended or was cancelled.
    bool isActive() const { return !m_IsStopped; }

    uint64_t bytesLoaded() const { return m_BytesLoaded; }
    // From the response's Content-Length; 0 while unknown.
    uint64_t bytesTotal() const { return m_BytesTotal; }

    void httpOpened() override;
    void httpResponded(const HttpResponseHead& head) override;
    void httpReceived(std::string_view bytes) override;
    void httpEnded(HttpEnd end, std::string_view detail) override;

private:
    // Dispatches unless stopped; false when the transfer is (or became) stopped.
    bool dispatch(Event& event);
    // The last event: the transfer is stopped first, so that listeners
    // closing or reloading the loader do not reach it.
    void dispatchLast(Event& event);
    void fail(HttpEnd end);

    EventDispatcher* m_Owner = nullptr;
    std::shared_ptr<Object> m_KeepAlive;
    Hooks m_Hooks;
    HttpTransferId m_Id = kNoHttpTransfer;
    std::string m_Url;
    HttpResponseHead m_Head;
    bool m_IsErrorStatus = false;
    bool m_IsStopped = false;
    int m_DispatchDepth = 0;
    uint64_t m_BytesLoaded = 0;
    uint64_t m_BytesTotal = 0;
};

} // namespace rt
