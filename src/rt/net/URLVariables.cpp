/*
 * Converts between a query string and the dynamic members of an object. Decoding splits the text
 * at ampersands, then at the first equals sign, and unescapes the two halves separately, so
 * escaped separators inside a name or value survive. Encoding walks the members and escapes both
 * halves again. Repeated names and Array members are two forms of the same thing, which lets such
 * a list pass through both directions.
 */
#include "rt/net/URLVariables.h"

#include "rt/lang/Array.h"
#include "rt/amf/ByteArray.h"
#include "rt/lang/Error.h"
#include "rt/lang/Utf16.h"

namespace rt {

namespace {

int hexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// The value of `count` hex digits at `position`, or -1.
long hexValue(std::string_view text, size_t position, size_t count) {
    // Too few characters left counts as malformed, so a "%4" at the end of the text yields -1
    // rather than a read past it.
    if (position + count > text.size())
        return -1;
    long value = 0;
    for (size_t index = 0; index < count; ++index) {
        const int digit = hexDigit(text[position + index]);
        if (digit < 0)
            return -1;
        // For "2F" the value goes from 2 to 2 * 16 + 15 = 47.
        value = value * 16 + digit;
    }
    return value;
}

// Explicit ASCII ranges keep the result independent of the locale. Punctuation such as "-", "_"
// and "." is not in them and gets escaped.
bool isUnescaped(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

void appendPair(std::string& out, std::string_view name, const Value& value) {
    if (!out.empty())
        out += '&';
    out += URLVariables::escape(name);
    out += '=';
    out += URLVariables::escape(value.toString());
}

} // namespace

std::shared_ptr<URLVariables> URLVariables::create(std::string_view source) {
    auto variables = create();
    if (!source.empty())
        variables->decode(source);
    return variables;
}

void URLVariables::decode(std::string_view source) {
    size_t start = 0;
    // The bound includes size() so that an empty rest is still visited and skipped. For "a=1&" the
    // second pass starts at 4, finds an empty part and sets start to 5, which ends the loop.
    while (start <= source.size()) {
        size_t end = source.find('&', start);
        if (end == std::string_view::npos)
            end = source.size();
        const std::string_view part = source.substr(start, end - start);
        start = end + 1;
        if (part.empty())
            continue;
        const size_t equals = part.find('=');
        // Pairs before the bad part have already been stored and stay when this throws.
        if (equals == std::string_view::npos)
            throw Error(
                "Error #2101: The String passed to URLVariables.decode() must be a URL-encoded query string "
                "containing name/value pairs.",
                2101);
        // Splitting at the first "=" leaves later ones in the value: "a=b=c" sets a to "b=c".
        const std::string name = unescape(part.substr(0, equals));
        Value value(unescape(part.substr(equals + 1)));
        Value* existing = m_Dynamic.find(name);
        // For "a=1&a=2&a=3" the member is first "1", then an Array of "1" and "2", and the third
        // value is pushed onto that Array. An Array the caller had set under the name is extended
        // in the same way.
        if (!existing) {
            m_Dynamic.set(name, std::move(value));
        } else if (auto array = existing->as<Array>()) {
            array->push(std::move(value));
        } else {
            *existing = Array::of({*existing, std::move(value)});
        }
    }
}

std::string URLVariables::toString() const {
    std::string out;
    for (const auto& [name, value] : m_Dynamic) {
        if (auto array = value.as<Array>()) {
            // An empty Array writes no pair, so its name is absent from the text.
            for (const Value& item : array->items())
                appendPair(out, name, item);
        } else {
            appendPair(out, name, value);
        }
    }
    return out;
}

std::string URLVariables::escape(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (isUnescaped(byte)) {
            out += c;
        } else {
            // One escape per byte, high half first: "é" is C3 A9 in UTF-8 and becomes "%C3%A9".
            out += '%';
            out += kHex[byte >> 4];
            out += kHex[byte & 0xF];
        }
    }
    return out;
}

std::string URLVariables::unescape(std::string_view text) {
    // Bytes of %XX escapes collect here so that multi-byte UTF-8 sequences
    // come out whole; UTF-16 units of %uXXXX likewise, for surrogate pairs.
    std::string out;
    std::string pendingBytes;
    std::u16string pendingUnits;
    auto flushBytes = [&] {
        if (pendingBytes.empty())
            return;
        out += ByteArray::textFromUtf8(reinterpret_cast<const uint8_t*>(pendingBytes.data()),
                                       pendingBytes.size());
        pendingBytes.clear();
    };
    auto flushUnits = [&] {
        if (pendingUnits.empty())
            return;
        out += fromUtf16(pendingUnits);
        pendingUnits.clear();
    };
    size_t position = 0;
    while (position < text.size()) {
        if (text[position] == '%') {
            // A "%u" without four hex digits falls through to the plain copy below, which takes
            // just the "%"; the rest then follows as ordinary text.
            if (position + 1 < text.size() && text[position + 1] == 'u') {
                if (const long unit = hexValue(text, position + 2, 4); unit >= 0) {
                    flushBytes();
                    pendingUnits += static_cast<char16_t>(unit);
                    position += 6;
                    continue;
                }
            } else if (const long byte = hexValue(text, position + 1, 2); byte >= 0) {
                // Flushing the other kind first keeps the output in source order, so at most one
                // of the two buffers holds anything at a time.
                flushUnits();
                pendingBytes += static_cast<char>(byte);
                position += 3;
                continue;
            }
        }
        flushBytes();
        flushUnits();
        out += text[position++];
    }
    // Text that ends in an escape still has its last run waiting here.
    flushBytes();
    flushUnits();
    return out;
}

} // namespace rt
