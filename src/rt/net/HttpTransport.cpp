/*
 * Holds the one installed transport and ties it to the application's frame pump. Starting a
 * transfer creates the default transport if none is set, then registers the hook that polls it.
 */
#include "rt/net/HttpTransport.h"

#include "rt/app/Application.h"
#include "rt/net/CurlHttpTransport.h"
#include "rt/net/HttpReceiver.h"
#include "rt/net/HttpRequest.h"

#include <utility>

namespace rt {

namespace {

std::shared_ptr<HttpTransport> s_Transport;

// Alive exactly as long as the pump hook that owns it: Application::reset()
// destroys the hooks, which tells us to register again.
struct PumpRegistration {};
// Weak, so that only the hook's capture keeps the registration alive; a strong reference here
// would hide that the hooks were destroyed.
std::weak_ptr<PumpRegistration> s_PumpRegistration;

void ensurePumpHook() {
    if (!s_PumpRegistration.expired())
        return;
    auto registration = std::make_shared<PumpRegistration>();
    s_PumpRegistration = registration;
    // Looks the transport up on each frame, so replacing it needs no new hook.
    Application::instance().addPumpHook([registration] {
        if (s_Transport)
            s_Transport->poll();
    });
}

} // namespace

HttpTransport::~HttpTransport() = default;

HttpTransferId HttpTransport::nextTransferId() {
    static HttpTransferId s_LastId = kNoHttpTransfer;
    // Incremented first: the first id is 1, and 0 stays free for "none".
    return ++s_LastId;
}

HttpTransport& httpTransport() {
    if (!s_Transport)
        s_Transport = std::make_shared<CurlHttpTransport>();
    return *s_Transport;
}

std::shared_ptr<HttpTransport> setHttpTransport(std::shared_ptr<HttpTransport> transport) {
    return std::exchange(s_Transport, std::move(transport));
}

HttpTransferId startHttpTransfer(const HttpRequest& request, std::shared_ptr<HttpReceiver> receiver) {
    HttpTransport& transport = httpTransport();
    ensurePumpHook();
    return transport.start(request, std::move(receiver));
}

void cancelHttpTransfer(HttpTransferId id) {
    // Does not go through httpTransport(), which would create a transport just to cancel.
    if (s_Transport && id != kNoHttpTransfer)
        s_Transport->cancel(id);
}

} // namespace rt
