#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Text is UTF-8 everywhere in our code, while the language counts and compares
// UTF-16 code units (length, charCodeAt, ordering, checksums). These helpers
// do that conversion where a rule needs it. Invalid UTF-8 reads as U+FFFD,
// one replacement per maximal invalid subsequence.
namespace rt {

inline constexpr char32_t kReplacementCharacter = 0xFFFD;

std::u16string toUtf16(std::string_view text);
// Unpaired surrogates become U+FFFD (UTF-8 cannot carry them).
std::string fromUtf16(std::u16string_view text);

// Number of UTF-16 code units, without building the converted string.
size_t utf16Length(std::string_view text);

// The code unit at a UTF-16 index (the high or low half of a surrogate pair
// for characters outside the basic plane), or -1 when the index is out of
// range; the language gives NaN there, so callers map -1 to NaN.
int charCodeAt(std::string_view text, size_t index);

// Orders two texts by their UTF-16 code units as the language's comparisons
// do (which differs from byte order for characters from U+E000 up):
// negative, 0 or positive.
int compareUtf16(std::string_view left, std::string_view right);

// Decodes the code point at `position` and advances past it; invalid bytes
// give U+FFFD and advance past the maximal invalid subsequence (at least one byte).
char32_t nextCodePoint(std::string_view text, size_t& position);
// Appends a code point as UTF-8 (surrogates and values past U+10FFFF as U+FFFD).
void appendUtf8(std::string& out, char32_t codePoint);

// Lower-cases the letters A-Z and keeps every other byte (UTF-8 sequences
// included), whatever the locale: for names that are ASCII by rule (tags, font
// names, setting keys). Not the language's toLowerCase, which maps other
// letters too.
std::string asciiLowerCase(std::string_view text);

} // namespace rt
