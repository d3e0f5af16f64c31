#include "standin/SecureRandom.h"

#include <cerrno>
#include <cstdint>
#include <stdexcept>
#include <sys/random.h>
#include <vector>

namespace standin {

std::string SecureRandom::hexToken(size_t byteCount) {
    std::vector<uint8_t> bytes(byteCount);
    size_t filled = 0;
    while (filled < bytes.size()) {
        const ssize_t got = getrandom(bytes.data() + filled, bytes.size() - filled, 0);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            throw std::runtime_error("SecureRandom: getrandom failed with errno " + std::to_string(errno));
        }
        filled += static_cast<size_t>(got);
    }
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text;
    text.reserve(byteCount * 2);
    for (const uint8_t byte : bytes) {
        text += kDigits[byte >> 4];
        text += kDigits[byte & 0xF];
    }
    return text;
}

} // namespace standin
