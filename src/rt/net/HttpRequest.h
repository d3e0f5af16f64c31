#pragma once

#include "rt/net/URLRequestHeader.h"

#include <string>
#include <vector>

namespace rt {

// One request as it goes on the wire: what URLRequest becomes once its
// variables are encoded into the URL or the body.
struct HttpRequest {
    std::string url;
    // "GET", "POST", "PUT", "DELETE", "HEAD" or "OPTIONS".
    std::string method = "GET";
    std::vector<URLRequestHeader> headers;
    // Bytes of the body; sent for every method but GET and HEAD.
    std::string body;
    // Milliseconds without progress after which the transfer fails; 0 takes
    // the transport's default.
    int idleTimeoutMs = 0;
    bool followRedirects = true;
};

} // namespace rt
