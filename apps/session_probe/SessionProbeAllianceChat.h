#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace sessionprobe {

// The alliance chat operations of --script (rows of the table in
// SessionProbeScript.cpp); each prints the cache once every reply is handled:
//   alliance-chat                 a poll, then per message
//                                   msg <id> type <t> sub <s> author "<name>" content "<text>"
//                                   (a loaded replay adds: replay <record> attacker <id> defender <id>),
//                                   then unread <n> arrived <0|1>
//   alliance-say <text>           sends the text, then the same
//   alliance-replay <battle> <text>
//                                 shares that battle of the player's records (replay <battle> none
//                                   when the server has no such record), then the same
//   alliance-viewed               marks the cache viewed: unread <n> arrived <0|1>
struct AllianceChatProgress {
    std::function<bool()> done;
};

// Starts the operation of that name; `idle` tells when every reply is handled.
AllianceChatProgress startAllianceChatOperation(std::string_view name,
                                                const std::vector<std::string>& arguments,
                                                std::function<void(const std::string&)> print,
                                                std::function<bool()> idle);

} // namespace sessionprobe
