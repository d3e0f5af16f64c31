/*
 * Finds the next poll cursor in two passes: one for the lowest new id, one for the highest id
 * within the limit.
 */
#include "managers/social/ChatCursor.h"

#include "rt/app/Log.h"

#include <algorithm>
#include <limits>
#include <string>

namespace managers {

int32_t ChatCursor::next(int32_t cursor, std::span<const int32_t> ids, std::string_view channel) {
    int32_t lowestNew = std::numeric_limits<int32_t>::max();
    bool anyNew = false;
    for (const int32_t id : ids) {
        if (id > cursor) {
            lowestNew = std::min(lowestNew, id);
            anyNew = true;
        }
    }
    if (!anyNew)
        return cursor;
    // Summed in 64 bits, as a cursor near the int32 maximum would overflow. With cursor 500 and
    // ids 501, 503 and 5000000, the limit is 1000500, so 503 is returned and 5000000 is logged.
    const int64_t limit = static_cast<int64_t>(cursor > 0 ? cursor : lowestNew) + kMaxIdAdvance;
    int32_t next = cursor;
    int32_t wild = 0;
    for (const int32_t id : ids) {
        if (id <= cursor)
            continue;
        if (id > limit)
            wild = std::max(wild, id);
        else
            next = std::max(next, id);
    }
    if (wild != 0)
        rt::Log::warning(channel, "message id " + std::to_string(wild) + " lies beyond any id the server issued after " +
                                      std::to_string(next) + "; not taken as the cursor");
    return next;
}

} // namespace managers
