#pragma once

#include "rt/net/HttpTransport.h"

#include <memory>
#include <string>

namespace rt {

// HTTP and HTTPS through libcurl's multi interface. poll() runs curl without
// blocking; curl's callbacks only collect bytes and headers, and what they
// collected is reported to the receivers after curl returns, so listeners
// never run inside curl. Connections live in the multi handle's cache, not in
// the per-transfer handles: a later request to the same server reuses a
// connection the server kept alive.
class CurlHttpTransport final : public HttpTransport {
public:
    struct Options {
        // Extra certificate authorities (a PEM file) besides the system's, for
        // servers with their own certificates; empty for the system's only.
        std::string caFile;
        // Idle time-out of requests that do not set one.
        int defaultIdleTimeoutMs = 60000;
    };

    // Options from the settings: "httpCaFile".
    CurlHttpTransport();
    explicit CurlHttpTransport(Options options);
    ~CurlHttpTransport() override;
    CurlHttpTransport(const CurlHttpTransport&) = delete;
    CurlHttpTransport& operator=(const CurlHttpTransport&) = delete;

    HttpTransferId start(const HttpRequest& request, std::shared_ptr<HttpReceiver> receiver) override;
    void cancel(HttpTransferId id) override;
    void poll() override;
    std::size_t activeTransfers() const override;
    // Connections made by the transfers that have ended (reused ones are not counted).
    std::size_t connectionsOpened() const;

    // Sleeps until a transfer has something to do or timeoutMs pass; for
    // loops that have nothing else to do (tools, tests).
    void wait(int timeoutMs);

private:
    struct Impl;
    std::unique_ptr<Impl> m_Impl;
};

} // namespace rt
