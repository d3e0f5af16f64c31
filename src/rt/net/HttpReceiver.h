#pragma once

#include <string_view>

namespace rt {

struct HttpResponseHead;

// How a transfer ended.
enum class HttpEnd {
    // The whole response arrived (whatever its status code).
    Completed,
    // No complete response: refused connection, lost connection, idle time-out,
    // bad certificate, malformed reply.
    Failed,
    // The transport will not fetch the URL at all (a scheme other than http or https).
    Refused,
};

// Hears what one transfer does. A transport calls these only from its poll(),
// on the main thread, in this order: httpOpened once; httpResponded at most
// once; httpReceived any number of times; httpEnded once, last. After
// HttpTransport::cancel nothing more is called, even later in the same poll.
class HttpReceiver {
public:
    virtual ~HttpReceiver() = default;

    // The transfer has begun (the runtime's "open").
    virtual void httpOpened() = 0;
    virtual void httpResponded(const HttpResponseHead& head) = 0;
    // The next bytes of the body.
    virtual void httpReceived(std::string_view bytes) = 0;
    // `detail` says why a transfer failed, for the log.
    virtual void httpEnded(HttpEnd end, std::string_view detail) = 0;
};

} // namespace rt
