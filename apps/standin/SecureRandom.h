#pragma once

#include <cstddef>
#include <string>

namespace standin {

// Secrets handed to clients (session keys, session ids) come from the
// kernel's random source, never from a counter or a seeded generator: anyone
// who could guess one could play as someone else.
class SecureRandom {
public:
    SecureRandom() = delete;

    // Lower-case hexadecimal text of `byteCount` random bytes (twice as many
    // characters). Throws std::runtime_error when the kernel gives no bytes.
    static std::string hexToken(size_t byteCount = 16);
};

} // namespace standin
