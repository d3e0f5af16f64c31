/*
 * Translates the transport's callbacks into events on the loader that owns the transfer, calling
 * the loader's hooks just before the matching events. Listeners may cancel the transfer from
 * inside an event, so the stopped flag is checked again after a dispatch. A strong reference to
 * the loader is held until the transfer is stopped and its running dispatches have unwound. The
 * final event takes a separate path that stops the transfer before listeners run.
 */
#include "rt/net/URLTransfer.h"

#include "rt/events/EventDispatcher.h"
#include "rt/events/HTTPStatusEvent.h"
#include "rt/net/HttpRequest.h"
#include "rt/events/IOErrorEvent.h"
#include "rt/events/ProgressEvent.h"
#include "rt/events/SecurityErrorEvent.h"
#include "rt/net/URLRequest.h"

#include <utility>

namespace rt {

namespace {

// Status codes from here on are failures.
constexpr int kFirstErrorStatus = 400;

} // namespace

std::shared_ptr<URLTransfer> URLTransfer::start(EventDispatcher& owner, const URLRequest& request,
                                                Hooks hooks) {
    auto transfer = std::make_shared<URLTransfer>(owner, std::move(hooks));
    const HttpRequest httpRequest = request.toHttpRequest();
    transfer->m_Url = httpRequest.url;
    transfer->m_Id = startHttpTransfer(httpRequest, transfer);
    return transfer;
}

// The loader must already be owned by a shared_ptr here; otherwise lock() yields null and nothing
// keeps it alive during the transfer.
URLTransfer::URLTransfer(EventDispatcher& owner, Hooks hooks)
    : m_Owner(&owner), m_KeepAlive(owner.weak_from_this().lock()), m_Hooks(std::move(hooks)) {}

void URLTransfer::cancel() {
    if (m_IsStopped)
        return;
    m_IsStopped = true;
    // Inside a dispatch the loader must outlive it: dispatch() lets go afterwards.
    std::shared_ptr<Object> release;
    // The reference moves into a local, so the loader can be destroyed only when this function
    // returns, after the transport call. During a dispatch it stays in the member instead.
    if (m_DispatchDepth == 0)
        release = std::move(m_KeepAlive);
    // Last: the transport may drop the last reference to this transfer.
    cancelHttpTransfer(m_Id);
}

bool URLTransfer::dispatch(Event& event) {
    if (m_IsStopped)
        return false;
    // A depth rather than a flag, since a listener may cause another dispatch before this one
    // returns. Only the outermost one, back at depth 0, may release the loader.
    ++m_DispatchDepth;
    m_Owner->dispatchEvent(event);
    --m_DispatchDepth;
    if (!m_IsStopped)
        return true;
    if (m_DispatchDepth == 0)
        m_KeepAlive.reset();
    return false;
}

void URLTransfer::dispatchLast(Event& event) {
    // With the flag set first, a cancel() from a listener returns at once and leaves the transport
    // alone.
    m_IsStopped = true;
    // Holds the loader through its last listeners, then lets it go.
    auto release = std::move(m_KeepAlive);
    m_Owner->dispatchEvent(event);
}

// ---- what the transport reports -----------------------------------------------------

void URLTransfer::httpOpened() {
    Event open(Event::kOpen);
    dispatch(open);
}

void URLTransfer::httpResponded(const HttpResponseHead& head) {
    m_Head = head;
    m_IsErrorStatus = head.status >= kFirstErrorStatus;
    // A 200 with length 5000 gives 5000. A zero or negative length gives 0, as does a 404, whose
    // body is not counted.
    m_BytesTotal = !m_IsErrorStatus && head.contentLength > 0 ? static_cast<uint64_t>(head.contentLength) : 0;
    HTTPStatusEvent event(Event::kHttpResponseStatus, false, false, head.status, head.redirected);
    event.setResponseHeaders(head.headers);
    event.setResponseURL(head.url);
    dispatch(event);
}

void URLTransfer::httpReceived(std::string_view bytes) {
    if (m_IsStopped || m_IsErrorStatus || bytes.empty())
        return;
    // Counted before the hook and the event, so both already see the total including this batch.
    m_BytesLoaded += bytes.size();
    if (m_Hooks.received)
        m_Hooks.received(bytes);
    ProgressEvent event(Event::kProgress, false, false, static_cast<double>(m_BytesLoaded),
                        static_cast<double>(m_BytesTotal));
    dispatch(event);
}

void URLTransfer::httpEnded(HttpEnd end, std::string_view) {
    HTTPStatusEvent status(Event::kHttpStatus, false, false, m_Head.status, m_Head.redirected);
    status.setResponseHeaders(m_Head.headers);
    status.setResponseURL(m_Head.url);
    // A listener of this event may close the loader; then neither a hook nor a closing event
    // follows.
    if (!dispatch(status))
        return;
    // A 404 whose body arrived in full comes here with Completed, which fail() reports as an
    // "ioError" because it is not Refused.
    if (end != HttpEnd::Completed || m_IsErrorStatus)
        return fail(end);
    if (m_Hooks.succeeded && !m_Hooks.succeeded())
        return fail(HttpEnd::Failed);
    Event complete(Event::kComplete);
    dispatchLast(complete);
}

void URLTransfer::fail(HttpEnd end) {
    // The hook runs before the event so that listeners find the loader's state already updated,
    // such as a URLStream that is no longer connected.
    if (m_Hooks.failed)
        m_Hooks.failed();
    if (end == HttpEnd::Refused) {
        SecurityErrorEvent event(
            Event::kSecurityError, false, false,
            "Error #2048: Security sandbox violation: cannot load data from " + m_Url + ".", 2048);
        dispatchLast(event);
    } else {
        IOErrorEvent event(Event::kIoError, false, false, "Error #2032: Stream Error. URL: " + m_Url, 2032);
        dispatchLast(event);
    }
}

} // namespace rt
