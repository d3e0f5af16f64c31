/*
 * Converts between bytes and Base64 text, three bytes to four characters. The encoding entry
 * points all end in encodeBytes, and text decoding goes through decodeToByteArray, which looks
 * characters up in a reverse table built on first use. Index 64 stands for "=" in both directions.
 */
#include "formats/encoding/Base64.h"

#include "rt/amf/ByteArray.h"

#include <array>
#include <vector>

namespace formats::encoding {

namespace {

// Also the position of "=" in BASE64_CHARS, so the encoder can use it as an ordinary index.
constexpr int kPadding = 64;
constexpr int kNotInAlphabet = -1;

// Character → index in the alphabet (64 for "="), -1 for anything else.
const std::array<int8_t, 256>& decodeTable() {
    static const std::array<int8_t, 256> table = [] {
        std::array<int8_t, 256> result{};
        result.fill(kNotInAlphabet);
        const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/=";
        // The bound is inclusive so that "=" gets its entry too.
        for (int index = 0; index <= kPadding; ++index)
            result[static_cast<unsigned char>(alphabet[index])] = static_cast<int8_t>(index);
        return result;
    }();
    return table;
}

} // namespace

std::string Base64::encode(std::string_view data) {
    return encodeBytes(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(data.data()), data.size()));
}

std::string Base64::encodeByteArray(rt::ByteArray& data) {
    std::string text = encodeBytes(std::span<const uint8_t>(data.data(), data.length()));
    data.setPosition(data.length());
    return text;
}

std::string Base64::encodeBytes(std::span<const uint8_t> bytes) {
    // Written into a buffer of the final size: the server protocol's Base64
    // (engine::FastBase64) encodes whole records through here.
    std::string text((bytes.size() + 2) / 3 * 4, '\0');
    char* out = text.data();
    size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        const uint32_t b0 = bytes[i], b1 = bytes[i + 1], b2 = bytes[i + 2];
        out[0] = BASE64_CHARS[(b0 & 0xFC) >> 2];
        out[1] = BASE64_CHARS[((b0 & 0x03) << 4) | (b1 >> 4)];
        out[2] = BASE64_CHARS[((b1 & 0x0F) << 2) | (b2 >> 6)];
        out[3] = BASE64_CHARS[b2 & 0x3F];
        out += 4;
    }
    const size_t rest = bytes.size() - i;
    // One or two bytes remain. The absent second byte counts as zero bits, and "=" replaces the
    // characters that would carry no data: one byte 0x41 gives "QQ==", two bytes give three
    // characters and one "=".
    if (rest > 0) {
        const uint32_t b0 = bytes[i];
        const uint32_t b1 = rest > 1 ? bytes[i + 1] : 0;
        out[0] = BASE64_CHARS[(b0 & 0xFC) >> 2];
        out[1] = BASE64_CHARS[((b0 & 0x03) << 4) | (b1 >> 4)];
        out[2] = BASE64_CHARS[rest > 1 ? (b1 & 0x0F) << 2 : kPadding];
        out[3] = BASE64_CHARS[kPadding];
    }
    return text;
}

std::string Base64::decode(std::string_view data) {
    rt::ByteArrayPtr bytes = decodeToByteArray(data);
    return rt::ByteArray::textFromUtf8(bytes->data(), bytes->length());
}

rt::ByteArrayPtr Base64::decodeToByteArray(std::string_view data) {
    const auto& table = decodeTable();
    std::vector<uint8_t> out;
    out.reserve(data.size() / 4 * 3 + 3);
    int group[4];
    int count = 0;
    auto flush = [&] {
        // Missing places become padding. A leftover "QQ" is 16, 16, 64, 64 and yields the single
        // byte (16 << 2) + 1 = 0x41; a lone leftover character yields nothing, as its six bits do
        // not fill a byte.
        for (int k = count; k < 4; ++k)
            group[k] = kPadding;
        int d0 = group[0], d1 = group[1], d2 = group[2], d3 = group[3];
        // A byte is kept only while the index after it is not padding.
        if (d1 != kPadding)
            out.push_back(static_cast<uint8_t>((d0 << 2) + ((d1 & 0x30) >> 4)));
        if (d2 != kPadding)
            out.push_back(static_cast<uint8_t>(((d1 & 0x0F) << 4) + ((d2 & 0x3C) >> 2)));
        if (d3 != kPadding)
            out.push_back(static_cast<uint8_t>(((d2 & 0x03) << 6) + d3));
        count = 0;
    };
    for (char c : data) {
        int index = table[static_cast<unsigned char>(c)];
        // Skipped characters do not advance count, so a line break inside a group leaves the
        // grouping intact.
        if (index == kNotInAlphabet)
            continue;
        group[count++] = index;
        if (count == 4)
            flush();
    }
    // Without this, the bytes of an unpadded last group would be lost.
    if (count > 0)
        flush();
    return rt::ByteArray::create(std::move(out));
}

} // namespace formats::encoding
