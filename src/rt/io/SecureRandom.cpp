/*
 * Calls getrandom until the buffer is full: a short result moves the fill point on, an interrupted
 * call is repeated, another error returns false.
 */
#include "rt/io/SecureRandom.h"

#include <cerrno>
#include <sys/random.h>

namespace rt {

bool fillSecureRandom(uint8_t* bytes, size_t count) {
    size_t filled = 0;
    while (filled < count) {
        const ssize_t got = getrandom(bytes + filled, count - filled, 0);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        filled += static_cast<size_t>(got);
    }
    return true;
}

} // namespace rt
