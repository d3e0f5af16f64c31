#pragma once

#include "rt/Forward.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

// Base64 of the server protocol and the stored records. Encoding is RFC 4648
// section 4 (standard alphabet, "=" padding, no line breaks). Decoding is
// lenient, as the server and old records need: characters outside the
// alphabet are skipped, padding may be missing, and the first "=" in the
// third or fourth place of a group ends the data.
class FastBase64 {
public:
    FastBase64() = delete;

    // The array is read from its start; its position does not move.
    static std::string encode(const rt::ByteArray& data);
    static std::string encode(const uint8_t* bytes, size_t count);
    // The text's ISO-8859-1 bytes; characters beyond U+00FF become '?'.
    static std::string encodeString(std::string_view str);
    // A new array of the decoded bytes, its position at its end.
    static rt::ByteArrayPtr decode(std::string_view str);
};

} // namespace engine
