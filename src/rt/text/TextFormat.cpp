/*
 * Combines text formats whose attributes may each be unset. Merging lays one format over another,
 * while intersecting reduces a format to what it shares with another. Both go through the
 * attributes by name, so a new attribute must be added to both lists.
 */
#include "rt/text/TextFormat.h"

namespace rt {

namespace {

// An unset source leaves the target as it was, so merging can replace a value but never clear one.
template <typename T> void take(std::optional<T>& into, const std::optional<T>& from) {
    if (from)
        into = from;
}

// Set and unset count as different: bold true against unset becomes unset. An attribute once unset
// stays so, which lets a range be folded in one format at a time.
template <typename T> void keepCommon(std::optional<T>& value, const std::optional<T>& other) {
    if (value != other)
        value.reset();
}

} // namespace

TextFormat TextFormat::fieldDefaults() {
    TextFormat format("Times New Roman", 12, 0x000000, false, false, false, "", "", "left");
    // The constructor covers nine attributes; the rest are set here, so that each one holds a
    // value.
    format.leftMargin = 0;
    format.rightMargin = 0;
    format.indent = 0;
    format.blockIndent = 0;
    format.leading = 0;
    format.letterSpacing = 0;
    format.kerning = false;
    format.bullet = false;
    return format;
}

void TextFormat::merge(const TextFormat& other) {
    take(font, other.font);
    take(size, other.size);
    take(color, other.color);
    take(bold, other.bold);
    take(italic, other.italic);
    take(underline, other.underline);
    take(url, other.url);
    take(target, other.target);
    take(align, other.align);
    take(leftMargin, other.leftMargin);
    take(rightMargin, other.rightMargin);
    take(indent, other.indent);
    take(blockIndent, other.blockIndent);
    take(leading, other.leading);
    take(letterSpacing, other.letterSpacing);
    take(kerning, other.kerning);
    take(bullet, other.bullet);
}

void TextFormat::intersect(const TextFormat& other) {
    keepCommon(font, other.font);
    keepCommon(size, other.size);
    keepCommon(color, other.color);
    keepCommon(bold, other.bold);
    keepCommon(italic, other.italic);
    keepCommon(underline, other.underline);
    keepCommon(url, other.url);
    keepCommon(target, other.target);
    keepCommon(align, other.align);
    keepCommon(leftMargin, other.leftMargin);
    keepCommon(rightMargin, other.rightMargin);
    keepCommon(indent, other.indent);
    keepCommon(blockIndent, other.blockIndent);
    keepCommon(leading, other.leading);
    keepCommon(letterSpacing, other.letterSpacing);
    keepCommon(kerning, other.kerning);
    keepCommon(bullet, other.bullet);
}

} // namespace rt
