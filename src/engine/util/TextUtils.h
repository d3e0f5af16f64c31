#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace rt {
class Font;
class TextField;
class TextFormat;
} // namespace rt

namespace engine {

// Chooses the embedded font that can show a text (the game font first, the
// Cyrillic font second, a last-resort font otherwise) and shrinks a field's
// font until its text fits.
class TextUtils {
public:
    TextUtils() = delete;

    // The embedded fonts by the names the font bundle registers; null when not registered.
    static std::shared_ptr<rt::Font> kFontGameFont();
    static std::shared_ptr<rt::Font> kFontCyrillicFont();
    static std::shared_ptr<rt::Font> kFontNoKnownGlyphsFont();
    // Formats that set only the font.
    static const rt::TextFormat& kTextFormatCyrillicFont();
    static const rt::TextFormat& kTextFormatGameFont();

    // Line breaks (with the white space before them) do not count.
    static std::string fontNameForString(std::string_view str);
    // Switches the field to the font that covers `str`, which is about to be shown in it.
    static void selectWhichTextFormatForTextField(std::string_view str, rt::TextField& txtField,
                                                  bool setDefault = false);
    // The text with &, <, > and " written as entities, so markup shows it as it is.
    static std::string escapeHtml(std::string_view text);
    // The text's first `maxCharacters` characters (code points of UTF-8): what
    // a reader keeps of a text from outside before anything lays it out.
    static std::string capped(std::string_view text, size_t maxCharacters);
    // One point at a time until the text fits with 4 pixels to spare and no word is split.
    static void resizeTextToTextfield(rt::TextField& txtfield);
    // Whether some character sits on another line than the one before it without a space or break between.
    static bool hasSplitWord(const rt::TextField& txtfield);
};

} // namespace engine
