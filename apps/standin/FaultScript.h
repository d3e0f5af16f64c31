#pragma once

#include <cstdint>
#include <string>

namespace standin {

enum class FaultAction { Delay, Drop, Error, Message, Empty, Http };

// One scripted fault for the next request(s) whose service matches.
struct FaultScript {
    // A transaction service name (any transaction of the batch matches),
    // "*" for every transaction batch, or "get_player_info" for the session
    // start, registration and resume requests.
    std::string service;
    // Instead of a service: a file path relative to the content-delivery
    // folder ("assets/xml/globaldataios.sno"); a final "*" matches every path
    // that begins with the text before it. Such a script applies to file
    // requests only, and only with Delay, Drop, Http and Empty.
    std::string path;
    FaultAction action = FaultAction::Delay;
    // Delay: milliseconds to wait before answering normally.
    int64_t delayMs = 0;
    // Error: the error code; Message: the server-message code.
    uint32_t code = 0;
    // Message: the text logged by the client.
    std::string messageText;
    // Http: the status answered, with an empty body.
    int httpStatus = 500;
    // Empty: the body answered instead of a framed reply ("" by default).
    std::string body;
    // Drop: the request is carried out before its reply is lost (a lost
    // reply); false drops it unprocessed (a lost request).
    bool isProcessed = true;
    // How many more requests it applies to.
    int count = 1;
};

} // namespace standin
