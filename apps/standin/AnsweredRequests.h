#pragma once

#include "standin/ServiceRegistry.h"

#include <cstddef>
#include <string>

namespace standin {

// A request the client may send twice (its re-send of the batch in flight
// after a reply lost once the server had committed) carries a request id,
// kept across that re-send, as its last parameter. The first answer for an id
// is stored with the service's own changes, in the same database transaction;
// the same player sending the id again gets that answer and nothing runs.
// Table `answered_requests` (player, service, request id, the answer's
// results as Base64 AMF 3, time answered); a row goes a day after its answer.
//
// A request without an id runs as it always did; an id that is not 1 to 64
// letters, digits, "-" or "_" is logged and the request runs without it.
class AnsweredRequests {
public:
    AnsweredRequests() = delete;

    static constexpr size_t kMaxRequestIdLength = 64;
    static constexpr int64_t kKeptSeconds = 24 * 60 * 60;

    static void registerSchema(ServiceRegistry& services);
    // `handler` answering each request id of a player once; the id is
    // parameter `index` (0-based), the service's own parameters come before it.
    static ServiceRegistry::Handler once(std::string service, size_t index, ServiceRegistry::Handler handler);
};

} // namespace standin
