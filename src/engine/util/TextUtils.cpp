/*
 * Picks an embedded font by glyph coverage, applies it to a text field, and shrinks the font until
 * the field's text fits. Fonts are looked up through cachedFont, and nameOf supplies a constant
 * name while a font is unregistered. Sizing reads the field's current layout, so text and font
 * must be set before resizeTextToTextfield runs. Cutting a text by code points and escaping it for
 * markup work on plain strings, without a field or font.
 */
#include "engine/util/TextUtils.h"

#include "rt/app/Log.h"
#include "rt/lang/Num.h"
#include "rt/lang/Utf16.h"
#include "rt/text/Font.h"
#include "rt/text/TextField.h"
#include "rt/text/TextFormat.h"

#include <cmath>

namespace engine {

namespace {

constexpr std::string_view kTextUtilsLog = "TextUtils";
// The names the content's font manifest registers the embedded fonts under.
constexpr const char* kGameFontName = "GameFont";
constexpr const char* kCyrillicFontName = "CyrillicFont";
constexpr const char* kNoKnownGlyphsFontName = "DidizeDoDid";
// Room left around a text inside its field, in pixels.
constexpr double kFitMargin = 4;

std::shared_ptr<rt::Font> registeredFont(const char* name) {
    rt::Font::ensureFonts();
    return rt::Font::find(name);
}

// Kept once found, looked up again while missing: a font asked for before
// the content's fonts were registered must not stay missing for good.
std::shared_ptr<rt::Font> cachedFont(std::shared_ptr<rt::Font>& slot, const char* name) {
    if (!slot)
        slot = registeredFont(name);
    return slot;
}

std::string nameOf(const std::shared_ptr<rt::Font>& font, const char* fallbackName) {
    return font ? font->fontName() : fallbackName;
}

// An unregistered font covers nothing, so the choice moves on to the next font.
bool covers(const std::shared_ptr<rt::Font>& font, std::string_view text) {
    return font && font->hasGlyphs(text);
}

// Scopes the field's rotation to 0 so that its width and height are the unrotated box's.
class UnrotatedField {
public:
    // The old rotation is read in the initialiser list, before the body sets 0; the destructor
    // restores it on every return from the scope.
    explicit UnrotatedField(rt::TextField& field) : m_Field(field), m_Rotation(field.rotation()) {
        field.setRotation(0);
    }
    ~UnrotatedField() { m_Field.setRotation(m_Rotation); }
    UnrotatedField(const UnrotatedField&) = delete;
    UnrotatedField& operator=(const UnrotatedField&) = delete;

private:
    rt::TextField& m_Field;
    double m_Rotation;
};

} // namespace

std::shared_ptr<rt::Font> TextUtils::kFontGameFont() {
    static std::shared_ptr<rt::Font> s_Font;
    return cachedFont(s_Font, kGameFontName);
}

std::shared_ptr<rt::Font> TextUtils::kFontCyrillicFont() {
    static std::shared_ptr<rt::Font> s_Font;
    return cachedFont(s_Font, kCyrillicFontName);
}

std::shared_ptr<rt::Font> TextUtils::kFontNoKnownGlyphsFont() {
    static std::shared_ptr<rt::Font> s_Font;
    return cachedFont(s_Font, kNoKnownGlyphsFontName);
}

const rt::TextFormat& TextUtils::kTextFormatCyrillicFont() {
    static const rt::TextFormat s_Format{std::string(kCyrillicFontName)};
    return s_Format;
}

const rt::TextFormat& TextUtils::kTextFormatGameFont() {
    static const rt::TextFormat s_Format{std::string(kGameFontName)};
    return s_Format;
}

// Tries the fonts in order, so a text both can show gets the game font; the last font is returned
// without a coverage test.
std::string TextUtils::fontNameForString(std::string_view str) {
    // Line breaks and the blanks before them do not count towards coverage.
    std::string text;
    text.reserve(str.size());
    for (char c : str) {
        if (c == '\n' || c == '\r') {
            // For "Hi", two spaces, a line feed and "you", both spaces are popped and the tested
            // text is "Hiyou".
            while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\v' || text.back() == '\f'))
                text.pop_back();
            continue;
        }
        text.push_back(c);
    }
    if (covers(kFontGameFont(), text))
        return nameOf(kFontGameFont(), kGameFontName);
    if (covers(kFontCyrillicFont(), text))
        return nameOf(kFontCyrillicFont(), kCyrillicFontName);
    return nameOf(kFontNoKnownGlyphsFont(), kNoKnownGlyphsFontName);
}

void TextUtils::selectWhichTextFormatForTextField(std::string_view str, rt::TextField& txtField,
                                                  bool setDefault) {
    const std::string fontName = fontNameForString(str);
    // Taken through nameOf like the result above, so an unregistered font still compares equal by
    // its constant name.
    const std::string cyrillicName = nameOf(kFontCyrillicFont(), kCyrillicFontName);
    const std::string gameName = nameOf(kFontGameFont(), kGameFontName);
    // The Cyrillic test looks at the default format, the game-font test at the current text's.
    if (fontName == cyrillicName && txtField.defaultTextFormat().font != cyrillicName) {
        const rt::TextFormat format(cyrillicName);
        txtField.setTextFormat(format);
        if (setDefault)
            txtField.setDefaultTextFormat(format);
        return;
    }
    if (fontName == gameName && txtField.getTextFormat().font != gameName) {
        txtField.setTextFormat(kTextFormatGameFont());
        if (setDefault)
            txtField.setDefaultTextFormat(kTextFormatGameFont());
        return;
    }
    // Only logged: the field keeps the format it had.
    if (fontName == nameOf(kFontNoKnownGlyphsFont(), kNoKnownGlyphsFontName))
        rt::Log::warning(kTextUtilsLog, "WARNING: There is no game font for the string: " + std::string(str));
}

// Walks UTF-16 units as the field's character indices and compares each one's line with the
// previous one's. "abcd" broken after b is split; "ab cd" broken after the space is not. A hyphen
// before the break also counts as a split.
bool TextUtils::hasSplitWord(const rt::TextField& txtfield) {
    const std::u16string text = rt::toUtf16(txtfield.text());
    int previousLine = 0;
    for (size_t index = 0; index < text.size(); ++index) {
        const int line = txtfield.getLineIndexOfChar(static_cast<int>(index));
        if (index > 0 && line != previousLine) {
            const char16_t previous = text[index - 1];
            if (previous != u' ' && previous != u'\r' && previous != u'\n')
                return true;
        }
        previousLine = line;
    }
    return false;
}

void TextUtils::resizeTextToTextfield(rt::TextField& txtfield) {
    rt::TextFormat format = txtfield.getTextFormat();
    UnrotatedField unrotated(txtfield);
    const bool isEmpty = txtfield.text().empty();
    bool isSplit = !isEmpty && hasSplitWord(txtfield);
    // The size strictly falls each round, so the loop ends by fitting or by running out of size.
    for (;;) {
        // With a field width of 100, a text width of 96 fits and 97 does not.
        const bool isOverflowing = txtfield.textWidth() + kFitMargin > txtfield.width() ||
                                   txtfield.textHeight() + kFitMargin > txtfield.height();
        if (!isOverflowing && !isSplit)
            return;
        // An unset size (mixed sizes) counts as 0: such a field is never resized.
        const double size = format.size.value_or(0);
        if (!(size > 0))
            return;
        // Truncated first, so 12.5 goes to 11 and then to 10.
        format.size = rt::num::toInt32(std::trunc(size)) - 1.0;
        txtfield.setTextFormat(format);
        // A smaller font can wrap differently, so the split test must be repeated.
        isSplit = !isEmpty && hasSplitWord(txtfield);
    }
}

std::string TextUtils::capped(std::string_view text, size_t maxCharacters) {
    size_t position = 0;
    // position moves by whole code points, so no UTF-8 sequence is cut: a limit of 2 on "aéb"
    // keeps 3 bytes. A shorter text is returned whole.
    for (size_t count = 0; count < maxCharacters && position < text.size(); ++count)
        rt::nextCodePoint(text, position);
    return std::string(text.substr(0, position));
}

std::string TextUtils::escapeHtml(std::string_view text) {
    std::string escaped;
    escaped.reserve(text.size());
    // Each input character is examined once, so the ampersands written here are not escaped again;
    // a text that is already escaped is, however, escaped a second time. Bytes of multi-byte
    // characters match no case and pass through.
    for (const char character : text) {
        switch (character) {
        case '&':
            escaped += "&amp;";
            break;
        case '<':
            escaped += "&lt;";
            break;
        case '>':
            escaped += "&gt;";
            break;
        case '"':
            escaped += "&quot;";
            break;
        default:
            escaped += character;
        }
    }
    return escaped;
}

} // namespace engine
