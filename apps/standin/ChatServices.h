#pragma once

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace standin {

class ServiceRegistry;

// The global chat (tables chat_messages, chat_silences; flags from
// chat_reports). Rooms are keys of two lower-case letters and a room number
// below "standinChatRooms" (6), held as the player's chat_language.
//
// "updatePlayerLanguage" [key] stores a valid key (true); anything else
// answers false and keeps the key. "getGlobalChatMessages" [last id] answers
// the caller's room's messages above that id (the kChatServedMessages newest,
// and the room's sticky ones always), each {"id", "type", "authorId",
// "authorName", "content", "creationTime", "flagCount"}; a silenced player's
// messages are not served. "sendGlobalChatMessage" [text] stores the trimmed
// text as type 1 when it has 1 to 200 characters, no control characters, the
// caller is not silenced and sent fewer than "standinChatMessagesPerMinute"
// (5) in the last 60 s: {"success": true}, else {"error": true, "errorMsg":
// "global_chat_invalid_message" | "global_chat_silenced" |
// "global_chat_rate_limited"}. "silencePlayer" [id]: a caller of role 2 or 3
// silences another player for 24 h ({"success"}).
void registerChatServices(ServiceRegistry& services);

// standin admin chat-message --key <key> --type <2|3> --content <text>
// [--author <text>]: the operator's sticky (2) or system (3) message.
int addAdminChatMessage(const std::string& dbPath,
                        const std::map<std::string, std::string, std::less<>>& options, std::ostream& out,
                        std::ostream& errors, int64_t now);

// Whether the key names a room ("en3").
bool isChatRoomKey(std::string_view key);

// A chat text trimmed of white space, or nothing when it is empty, longer
// than 200 characters, not UTF-8 or holds a control character (the alliance
// chat keeps the same rules).
std::optional<std::string> acceptedChatMessageText(std::string_view text);
// acceptedChatMessageText of a text a player typed, which also holds only
// characters the chat input offers and no markup (PlayerTexts).
std::optional<std::string> acceptedPlayerChatText(std::string_view text);

} // namespace standin
