/*
 * Gives UTF-8 strings the indexing, length and ordering of UTF-16 strings. Everything that reads
 * UTF-8 code points goes through one strict decoder, which turns malformed input into U+FFFD and
 * always moves forward, so the loops built on it end. Because the decoder never yields a
 * surrogate, the other functions can treat any value from 0x10000 up as a pair and anything below
 * as a single unit.
 */
#include "rt/lang/Utf16.h"

namespace rt {

namespace {

constexpr char32_t kSupplementaryStart = 0x10000;

bool isSurrogate(char32_t unit) {
    return unit >= 0xD800 && unit <= 0xDFFF;
}
bool isHighSurrogate(char32_t unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}
bool isLowSurrogate(char32_t unit) {
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

// The 20 bits left after subtracting 0x10000 are split in two, the upper ten here and the lower
// ten in lowSurrogate. U+1F600 leaves 0xF600, which gives D83D and DE00.
char16_t highSurrogate(char32_t codePoint) {
    return static_cast<char16_t>(0xD800 + ((codePoint - kSupplementaryStart) >> 10));
}
char16_t lowSurrogate(char32_t codePoint) {
    return static_cast<char16_t>(0xDC00 + ((codePoint - kSupplementaryStart) & 0x3FF));
}

} // namespace

// ---- decoding and encoding ----------------------------------------------------

char32_t nextCodePoint(std::string_view text, size_t& position) {
    // The position must be inside the text; it is not checked here. The lead byte is consumed even
    // when it turns out to be invalid.
    const auto lead = static_cast<unsigned char>(text[position++]);
    if (lead < 0x80) {
        return lead;
    }
    int continuationCount = 0;
    char32_t codePoint = 0;
    // The second byte's range excludes overlong forms, surrogates and values past U+10FFFF.
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    // C0 and C1 are left out because they could only start overlong forms. They fall through to
    // the replacement character, as do stray continuation bytes and F5 upwards.
    if (lead >= 0xC2 && lead <= 0xDF) {
        continuationCount = 1;
        codePoint = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        continuationCount = 2;
        codePoint = lead & 0x0F;
        if (lead == 0xE0) {
            low = 0xA0;
        } else if (lead == 0xED) {
            high = 0x9F;
        }
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        continuationCount = 3;
        codePoint = lead & 0x07;
        if (lead == 0xF0) {
            low = 0x90;
        } else if (lead == 0xF4) {
            high = 0x8F;
        }
    } else {
        return kReplacementCharacter;
    }
    // Each byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC. A broken sequence yields
    // one U+FFFD for the part already consumed, so E2 82 41 decodes as U+FFFD followed by "A".
    for (int i = 0; i < continuationCount; ++i) {
        if (position >= text.size()) {
            return kReplacementCharacter;
        }
        const auto byte = static_cast<unsigned char>(text[position]);
        if (byte < low || byte > high) {
            // Not consumed: the offending byte starts the next character.
            return kReplacementCharacter;
        }
        // The narrowed range applies to the second byte only; later ones may be any continuation
        // byte.
        low = 0x80;
        high = 0xBF;
        codePoint = (codePoint << 6) | (byte & 0x3F);
        ++position;
    }
    return codePoint;
}

void appendUtf8(std::string& out, char32_t codePoint) {
    // Neither surrogates nor values past the Unicode limit have a valid UTF-8 form, so they are
    // replaced before the length is chosen.
    if (isSurrogate(codePoint) || codePoint > 0x10FFFF) {
        codePoint = kReplacementCharacter;
    }
    if (codePoint < 0x80) {
        out.push_back(static_cast<char>(codePoint));
    } else if (codePoint < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (codePoint >> 6)));
        out.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
    } else if (codePoint < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (codePoint >> 12)));
        out.push_back(static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (codePoint >> 18)));
        out.push_back(static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
    }
}

// ---- conversion -----------------------------------------------------------------

std::u16string toUtf16(std::string_view text) {
    std::u16string out;
    // Enough for any input, as no sequence yields more units than it has bytes: four bytes become
    // two units, and a malformed byte becomes one.
    out.reserve(text.size());
    size_t position = 0;
    while (position < text.size()) {
        const char32_t codePoint = nextCodePoint(text, position);
        if (codePoint >= kSupplementaryStart) {
            out.push_back(highSurrogate(codePoint));
            out.push_back(lowSurrogate(codePoint));
        } else {
            out.push_back(static_cast<char16_t>(codePoint));
        }
    }
    return out;
}

std::string fromUtf16(std::u16string_view text) {
    std::string out;
    // Only a lower bound: a single unit can take three bytes, and the string then grows.
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const char32_t unit = text[i];
        if (isHighSurrogate(unit) && i + 1 < text.size() && isLowSurrogate(text[i + 1])) {
            const char32_t low = text[++i];
            // Reverses the split: D83D DE00 gives 0x10000 + 0xF400 + 0x200, which is U+1F600.
            appendUtf8(out, kSupplementaryStart + ((unit - 0xD800) << 10) + (low - 0xDC00));
        } else {
            appendUtf8(out, unit); // a lone surrogate becomes U+FFFD there
        }
    }
    return out;
}

// ---- counting and comparing -------------------------------------------------------

size_t utf16Length(std::string_view text) {
    size_t length = 0;
    size_t position = 0;
    while (position < text.size()) {
        // ASCII bytes are counted without calling the decoder; the result is the same.
        if (static_cast<unsigned char>(text[position]) < 0x80) {
            ++position;
            ++length;
            continue;
        }
        length += nextCodePoint(text, position) >= kSupplementaryStart ? 2 : 1;
    }
    return length;
}

// Scans from the start on each call, so the cost grows with the index. For "a", U+1F600, "b",
// index 1 gives D83D, 2 gives DE00, 3 gives 0x62, and 4 is past the end and gives -1.
int charCodeAt(std::string_view text, size_t index) {
    size_t unitIndex = 0;
    size_t position = 0;
    while (position < text.size()) {
        const char32_t codePoint = nextCodePoint(text, position);
        if (codePoint < kSupplementaryStart) {
            if (unitIndex == index) {
                return static_cast<int>(codePoint);
            }
            ++unitIndex;
            continue;
        }
        if (unitIndex == index) {
            return highSurrogate(codePoint);
        }
        if (unitIndex + 1 == index) {
            return lowSurrogate(codePoint);
        }
        // Neither half of the pair was wanted, so both units are skipped.
        unitIndex += 2;
    }
    return -1;
}

// Orders by UTF-16 units without converting either string. U+1F600 sorts before U+FF5E despite its
// larger code point, because its first unit, D83D, is smaller.
int compareUtf16(std::string_view left, std::string_view right) {
    size_t leftPosition = 0;
    size_t rightPosition = 0;
    while (leftPosition < left.size() && rightPosition < right.size()) {
        const char32_t a = nextCodePoint(left, leftPosition);
        const char32_t b = nextCodePoint(right, rightPosition);
        // Different malformed bytes can both decode to U+FFFD, so strings with unequal bytes may
        // still compare as 0.
        if (a == b) {
            continue;
        }
        // A supplementary character's first unit is a high surrogate (D800..DBFF),
        // which sorts below U+E000..U+FFFF; within one high surrogate the code
        // point order equals the low surrogate order.
        const char32_t firstA = a >= kSupplementaryStart ? highSurrogate(a) : a;
        const char32_t firstB = b >= kSupplementaryStart ? highSurrogate(b) : b;
        if (firstA != firstB) {
            return firstA < firstB ? -1 : 1;
        }
        // Equal first units with different code points mean that both are supplementary.
        return a < b ? -1 : 1;
    }
    // One string has run out with no difference found, so the shorter one, being a prefix, sorts
    // first.
    const bool leftDone = leftPosition >= left.size();
    const bool rightDone = rightPosition >= right.size();
    if (leftDone && rightDone) {
        return 0;
    }
    return leftDone ? -1 : 1;
}

std::string asciiLowerCase(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) {
        // Bytes of multi-byte UTF-8 characters lie outside A to Z, so non-ASCII letters stay as
        // they are and the byte length does not change.
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return lower;
}

} // namespace rt
