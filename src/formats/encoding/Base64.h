#pragma once

#include "rt/Forward.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace formats::encoding {

// Base64 with the standard alphabet of RFC 4648, "=" padding and no line
// breaks. The server protocol's Base64 (engine::FastBase64) encodes through
// here; its decoding has rules of its own.
class Base64 {
public:
    Base64() = delete;

    static constexpr const char* version = "1.0.0";

    // The UTF-8 bytes of the text.
    static std::string encode(std::string_view data);
    // Every byte of the array; the position is left at its end.
    static std::string encodeByteArray(rt::ByteArray& data);
    static std::string encodeBytes(std::span<const uint8_t> bytes);

    // The decoded bytes read as UTF-8.
    static std::string decode(std::string_view data);
    // Groups of four characters; a padded group may be followed by more
    // groups. Characters outside the alphabet (white space, line breaks,
    // anything else) are skipped, and a last group of fewer than four
    // characters decodes as if padded. Position 0.
    static rt::ByteArrayPtr decodeToByteArray(std::string_view data);

private:
    static constexpr std::string_view BASE64_CHARS =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/=";
};

} // namespace formats::encoding
