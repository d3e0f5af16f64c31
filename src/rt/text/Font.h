#pragma once

#include "rt/lang/Object.h"

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace rt {

// The runtime's font. Text draws only with fonts registered here (from the
// content's font folder), never with whatever the machine has, so every
// machine draws the same pixels.
//
// An embedded font is a font file registered under a name (several names
// may share one file). A device font is a name such as "Verdana" that the
// bundle maps onto one of its families for fields that do not embed fonts.
// Unknown names draw with the bundle's default family.
class Font : public Object {
public:
    static constexpr const char* kEmbedded = "embedded";
    static constexpr const char* kDevice = "device";

    // Registers a font file under its own family name and, when given, under
    // `fontName` too; gives the font of the last name, or null (logged) when
    // the file is no font.
    static std::shared_ptr<Font> registerFont(const std::filesystem::path& file, const std::string& fontName = {});
    // Registers the folder's "fonts.json": {"fonts": [{"file", "names"}],
    // "deviceFonts": {name: family}, "defaultFont": family}. False (logged)
    // when the folder has no readable manifest.
    [[nodiscard]] static bool loadBundledFonts(const std::filesystem::path& folder);
    // Loads the bundle from "contentDir"/fonts unless fonts are registered already.
    static void ensureFonts();
    // Embedded fonts (and device fonts too when asked), in registration order.
    static std::vector<std::shared_ptr<Font>> enumerateFonts(bool enumerateDeviceFonts = false);
    // A registered font by name; null when none.
    static std::shared_ptr<Font> find(std::string_view fontName);
    // Forgets every font (tests).
    static void reset();

    Font(std::string fontName, std::string fontStyle, std::string fontType, std::string family);
    ~Font() override;

    const std::string& fontName() const { return m_FontName; }
    // "regular", "bold", "italic" or "boldItalic".
    const std::string& fontStyle() const { return m_FontStyle; }
    const std::string& fontType() const { return m_FontType; }
    // The family the font draws with.
    const std::string& family() const { return m_Family; }
    // Whether the font has a glyph for every character of the text (control
    // characters count as present: they draw nothing).
    bool hasGlyphs(std::string_view text) const;

private:
    std::string m_FontName;
    std::string m_FontStyle;
    std::string m_FontType;
    std::string m_Family;
};

} // namespace rt
