#pragma once

#include <httplib.h>
#include <nlohmann/json.hpp>

namespace standin {

// Invalid UTF-8 in stored text is replaced, never a reason to fail a reply.
inline void sendJson(httplib::Response& response, const nlohmann::json& json) {
    response.set_content(json.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace),
                         "application/json");
}

// The headers announce a byte that never comes: the client sees the
// connection close in the middle of the reply, as with a lost reply.
inline void dropReply(httplib::Response& response) {
    response.set_content_provider(1, "text/plain", [](size_t, size_t, httplib::DataSink&) { return false; });
}

} // namespace standin
