#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace rt {

// The runtime's text format: every attribute may be unset, and applying a
// format to text changes only the attributes that are set. Sizes, margins,
// indents, leading and letter spacing are pixels; colours 0xRRGGBB; align
// "left", "center", "right" or "justify" (drawn as "left").
class TextFormat {
public:
    TextFormat() = default;
    TextFormat(std::optional<std::string> fontValue, std::optional<double> sizeValue = std::nullopt,
               std::optional<uint32_t> colorValue = std::nullopt, std::optional<bool> boldValue = std::nullopt,
               std::optional<bool> italicValue = std::nullopt, std::optional<bool> underlineValue = std::nullopt,
               std::optional<std::string> urlValue = std::nullopt, std::optional<std::string> targetValue = std::nullopt,
               std::optional<std::string> alignValue = std::nullopt)
        : font(std::move(fontValue)), size(sizeValue), color(colorValue), bold(boldValue), italic(italicValue),
          underline(underlineValue), url(std::move(urlValue)), target(std::move(targetValue)),
          align(std::move(alignValue)) {}

    // A new text field's default format: "Times New Roman" 12, black, left.
    static TextFormat fieldDefaults();

    // Sets every attribute that `other` sets.
    void merge(const TextFormat& other);
    // Unsets every attribute that differs from `other`'s (the common part of a range).
    void intersect(const TextFormat& other);
    bool isEmpty() const { return *this == TextFormat(); }

    friend bool operator==(const TextFormat&, const TextFormat&) = default;

    std::optional<std::string> font;
    std::optional<double> size;
    std::optional<uint32_t> color;
    std::optional<bool> bold;
    std::optional<bool> italic;
    std::optional<bool> underline;
    std::optional<std::string> url;
    std::optional<std::string> target;
    std::optional<std::string> align;
    std::optional<double> leftMargin;
    std::optional<double> rightMargin;
    std::optional<double> indent;
    std::optional<double> blockIndent;
    std::optional<double> leading;
    std::optional<double> letterSpacing;
    std::optional<bool> kerning;
    std::optional<bool> bullet;
};

} // namespace rt
