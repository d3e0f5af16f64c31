#pragma once

#include "rt/net/URLRequestHeader.h"

#include <cstdint>
#include <string>
#include <vector>

namespace rt {

// The status line and headers of the final response (after redirects).
struct HttpResponseHead {
    int status = 0;
    std::vector<URLRequestHeader> headers;
    // The URL that answered: differs from the request's after a redirect.
    std::string url;
    bool redirected = false;
    // From Content-Length; -1 when the server did not say.
    int64_t contentLength = -1;
};

} // namespace rt
