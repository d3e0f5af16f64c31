#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace managers {

// The id a chat poll asks past next. A server numbers messages in order, so
// a reply's ids lie a little above the last one known (or, for the first
// poll, near the reply's own lowest new id): an id further away than any
// server issues between two polls is not taken as the cursor, or one wild id
// would hide every later message until restart. Such ids are logged on
// `channel`; their messages are still shown.
class ChatCursor {
public:
    // Ids a server could issue between two polls, with a wide margin.
    static constexpr int64_t kMaxIdAdvance = 1000000;

    ChatCursor() = delete;

    static int32_t next(int32_t cursor, std::span<const int32_t> ids, std::string_view channel);
};

} // namespace managers
