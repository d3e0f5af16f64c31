/*
 * Captures up to 64 return addresses and turns them into text, skipping frame 0, which is this
 * function itself.
 */
#include "rt/lang/StackTrace.h"

#include <cstdlib>
#include <execinfo.h>

namespace rt {

std::string stackTrace() {
    constexpr int kMaxFrames = 64;
    void* frames[kMaxFrames];
    const int count = backtrace(frames, kMaxFrames);
    if (count <= 1)
        return {};
    char** symbols = backtrace_symbols(frames, count);
    if (!symbols)
        return {};
    std::string text;
    for (int index = 1; index < count; ++index) {
        text += "\tat ";
        text += symbols[index];
        if (index + 1 < count)
            text += '\n';
    }
    // The array and its strings are one allocation, so a single free releases both.
    std::free(symbols);
    return text;
}

} // namespace rt
