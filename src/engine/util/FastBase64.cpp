#include "engine/util/FastBase64.h"

#include "formats/encoding/Base64.h"
#include "rt/amf/ByteArray.h"
#include "rt/lang/Utf16.h"

#include <array>
#include <span>
#include <vector>

namespace engine {

namespace {

constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr int8_t kSkip = -1;

// The 6-bit value of each alphabet character; -1 for every other byte, "="
// included. Bytes of characters beyond U+007F are all skipped as well, so the
// UTF-8 text can be walked byte by byte.
constexpr std::array<int8_t, 256> makeDecodeTable() {
    std::array<int8_t, 256> table{};
    for (auto& entry : table)
        entry = kSkip;
    for (size_t i = 0; i < kAlphabet.size(); ++i)
        table[static_cast<unsigned char>(kAlphabet[i])] = static_cast<int8_t>(i);
    return table;
}

constexpr std::array<int8_t, 256> kDecodeChars = makeDecodeTable();

} // namespace

std::string FastBase64::encode(const rt::ByteArray& data) {
    return encode(data.data(), data.length());
}

std::string FastBase64::encode(const uint8_t* bytes, size_t count) {
    // The same standard Base64 as the formats layer; only decoding differs.
    return formats::encoding::Base64::encodeBytes(std::span<const uint8_t>(bytes, count));
}

std::string FastBase64::encodeString(std::string_view str) {
    std::vector<uint8_t> latin1;
    latin1.reserve(str.size());
    size_t position = 0;
    while (position < str.size()) {
        const char32_t codePoint = rt::nextCodePoint(str, position);
        if (codePoint >= 0x10000) {
            // Two UTF-16 units in the language, each beyond ISO-8859-1.
            latin1.push_back('?');
            latin1.push_back('?');
        } else {
            latin1.push_back(codePoint <= 0xFF ? static_cast<uint8_t>(codePoint) : uint8_t('?'));
        }
    }
    return encode(latin1.data(), latin1.size());
}

rt::ByteArrayPtr FastBase64::decode(std::string_view str) {
    auto result = rt::ByteArray::create();
    std::vector<uint8_t>& out = result->bytes();
    out.reserve(str.size() / 4 * 3 + 3);
    size_t i = 0;
    const size_t n = str.size();
    // The next 6-bit value, skipping foreign characters; -1 at the end of the
    // text, -2 at a "=" where padding ends the data.
    auto next = [&](bool isPaddingFinal) -> int {
        while (i < n) {
            const auto c = static_cast<unsigned char>(str[i]);
            if (isPaddingFinal && c == '=')
                return -2;
            ++i;
            if (kDecodeChars[c] != kSkip)
                return kDecodeChars[c];
        }
        return -1;
    };
    while (i < n) {
        const int p = next(false);
        if (p < 0)
            break;
        const int q = next(false);
        if (q < 0)
            break;
        out.push_back(static_cast<uint8_t>((p << 2) | (q >> 4)));
        const int r = next(true);
        if (r < 0)
            break;
        out.push_back(static_cast<uint8_t>(((q & 0x0F) << 4) | (r >> 2)));
        const int s = next(true);
        if (s < 0)
            break;
        out.push_back(static_cast<uint8_t>(((r & 0x03) << 6) | s));
    }
    result->setPosition(result->length());
    return result;
}

} // namespace engine
