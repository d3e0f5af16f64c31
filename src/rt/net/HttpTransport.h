#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

namespace rt {

class HttpReceiver;
struct HttpRequest;

// Names one transfer; unique in the process across transports. 0 is "none".
using HttpTransferId = std::uint64_t;
inline constexpr HttpTransferId kNoHttpTransfer = 0;

// Carries HTTP requests for the runtime's loaders. The installed transport is
// polled once per frame from the application's pump; everything it reports
// reaches the receivers inside poll(), on the main thread. Two exist: libcurl
// (CurlHttpTransport, the default) and a scripted fake for tests
// (FakeHttpTransport).
class HttpTransport {
public:
    virtual ~HttpTransport();

    // Starts a transfer; nothing is reported before the next poll(). The
    // transport holds the receiver until the transfer ends or is cancelled.
    virtual HttpTransferId start(const HttpRequest& request, std::shared_ptr<HttpReceiver> receiver) = 0;
    // Stops a transfer and releases its receiver, which hears nothing more.
    // Unknown and finished ids are ignored. Safe inside a receiver's callback.
    virtual void cancel(HttpTransferId id) = 0;
    // Moves every transfer on and reports to the receivers. Receivers may
    // start and cancel transfers from their callbacks; a transfer started
    // during poll() is first reported by the next one.
    virtual void poll() = 0;
    // Transfers started and not yet ended or cancelled.
    virtual std::size_t activeTransfers() const = 0;

protected:
    static HttpTransferId nextTransferId();
};

// The installed transport; a CurlHttpTransport is made on first use.
HttpTransport& httpTransport();
// Installs a transport (null: back to a fresh curl one on next use) and
// returns the one it replaces. Transfers of the replaced transport go on only
// if someone else keeps polling it.
std::shared_ptr<HttpTransport> setHttpTransport(std::shared_ptr<HttpTransport> transport);

// Starts a transfer on the installed transport and makes sure the
// application's frame pump polls it.
HttpTransferId startHttpTransfer(const HttpRequest& request, std::shared_ptr<HttpReceiver> receiver);
// Cancels on the installed transport.
void cancelHttpTransfer(HttpTransferId id);

} // namespace rt
