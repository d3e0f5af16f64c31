/*
 * Keeps one process-wide list of fonts and gives Pango what it needs to draw with them. A font
 * file is queried with Fontconfig, added to a private configuration that starts out empty, and
 * listed under its family name and, when given, a second name. A bundle's manifest drives this for
 * a whole folder and adds device names that point at a loaded family. Lookups load the bundle on
 * first use through ensureFonts, which turns to the system's fonts when the bundle yields none.
 * Layouts take the shared context, one description per font name, and a generation number that
 * tells them of changes.
 */
#include "rt/text/Font.h"

#include "rt/app/Config.h"
#include "rt/app/Log.h"
#include "rt/lang/Utf16.h"
#include "rt/text/FontRegistry.h"

#include <fontconfig/fontconfig.h>
#include <nlohmann/json.hpp>
#include <pango/pangocairo.h>
#include <pango/pangofc-fontmap.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <set>

// GCC says AddressSanitizer with __SANITIZE_ADDRESS__, clang 16 only through __has_feature.
#if defined(__SANITIZE_ADDRESS__)
#define VEX_FONT_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VEX_FONT_ASAN 1
#endif
#endif

#if defined(VEX_FONT_ASAN)
// Fontconfig links its character sets and font lists by offsets instead of
// pointers, so the leak checker cannot see that they are still reachable
// from the font registry, which lives as long as the process.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}
#endif

namespace rt {

namespace {

constexpr const char* kFontLog = "Font";

// One name in the list. The entry owns a reference to its charset, but copying the struct copies
// only the pointer, so one copy alone may live in the list for release() to destroy. Device
// entries leave weight and style at their defaults; describe reads those from the embedded face.
struct FontEntry {
    std::shared_ptr<Font> font;
    FcCharSet* charset = nullptr;
    PangoWeight weight = PANGO_WEIGHT_NORMAL;
    PangoStyle style = PANGO_STYLE_NORMAL;
};

// Process-wide and main-thread only, like the runtime's font list. Kept
// for the life of the process: layouts may outlive any owner.
struct Registry {
    FcConfig* config = nullptr;
    PangoFontMap* fontMap = nullptr;
    PangoContext* context = nullptr;
    std::vector<FontEntry> entries;
    std::set<std::string> addedFiles;
    std::string defaultFamily;
    unsigned generation = 1;
    // Set once a bundle load was tried, whatever came of it, so that a missing manifest is not
    // looked for and logged again on each lookup.
    bool hasTriedBundle = false;

    void ensureFontMap() {
        if (fontMap)
            return;
        // FcConfigCreate gives a configuration without any fonts, unlike Fontconfig's default one.
        // This is what keeps the machine's fonts out.
        if (!config)
            config = FcConfigCreate();
        fontMap = pango_cairo_font_map_new_for_font_type(CAIRO_FONT_TYPE_FT);
        pango_fc_font_map_set_config(PANGO_FC_FONT_MAP(fontMap), config);
        context = pango_font_map_create_context(fontMap);
        // Unhinted outlines at fractional positions: the same pixels at every
        // scale and on every machine.
        cairo_font_options_t* options = cairo_font_options_create();
        cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
        cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
        cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
        pango_cairo_context_set_font_options(context, options);
        cairo_font_options_destroy(options);
        pango_context_set_round_glyph_positions(context, FALSE);
    }

    // Empties the registry in place. The generation goes on from its old value instead of
    // restarting at 1; otherwise a layout could take reloaded fonts for the ones it was made with.
    // hasTriedBundle goes back to false, so the next lookup loads the bundle again.
    void release() {
        // Users go before what they use: the context refers to the map, and the map to the
        // configuration.
        if (context)
            g_object_unref(context);
        if (fontMap)
            g_object_unref(fontMap);
        for (FontEntry& entry : entries) {
            if (entry.charset)
                FcCharSetDestroy(entry.charset);
        }
        if (config)
            FcConfigDestroy(config);
        *this = Registry{nullptr, nullptr, nullptr, {}, {}, {}, generation + 1, false};
    }

    // Must follow each change to the Fontconfig configuration: Pango caches its font lookups and
    // would otherwise go on answering from the old set.
    void changed() {
        if (fontMap)
            pango_fc_font_map_config_changed(PANGO_FC_FONT_MAP(fontMap));
        if (context)
            pango_context_changed(context);
        ++generation;
    }

    // The first match in registration order wins, and names compare exactly, case included.
    // Without isDeviceWanted, device names are passed over. The result points into entries, so it
    // holds only until the list grows or is released.
    const FontEntry* findEntry(std::string_view name, bool isDeviceWanted) const {
        for (const FontEntry& entry : entries) {
            if (entry.font->fontName() == name &&
                (isDeviceWanted || entry.font->fontType() == Font::kEmbedded))
                return &entry;
        }
        return nullptr;
    }

    // Compares the file's own family, not the registered name, and skips device entries, so a
    // device name cannot resolve to another device name.
    const FontEntry* findFamily(std::string_view family) const {
        for (const FontEntry& entry : entries) {
            if (entry.font->family() == family && entry.font->fontType() == Font::kEmbedded)
                return &entry;
        }
        return nullptr;
    }
};

Registry& registry() {
    static Registry* instance = new Registry();
    return *instance;
}

std::string styleName(PangoWeight weight, PangoStyle style) {
    // Bold starts at Pango's 700, so a semibold face of 600 counts as "regular". Oblique counts as
    // italic.
    const bool isBold = weight >= PANGO_WEIGHT_BOLD;
    const bool isItalic = style != PANGO_STYLE_NORMAL;
    if (isBold && isItalic)
        return "boldItalic";
    if (isBold)
        return "bold";
    return isItalic ? "italic" : "regular";
}

} // namespace

// ---- registration ----------------------------------------------------------------------------

std::shared_ptr<Font> Font::registerFont(const std::filesystem::path& file, const std::string& fontName) {
    Registry& fonts = registry();
    fonts.ensureFontMap();
    int count = 0;
    // Reads face 0 only, so a font collection registers its first face. The pattern owns the
    // strings and the charset fetched from it below, which is why it is destroyed only after they
    // have been copied.
    FcPattern* pattern = FcFreeTypeQuery(reinterpret_cast<const FcChar8*>(file.c_str()), 0, nullptr, &count);
    if (!pattern) {
        Log::error(kFontLog, "not a font file: " + file.string());
        return nullptr;
    }
    FcChar8* familyName = nullptr;
    // These defaults stand when the file lacks a property: the getters then leave the variable
    // untouched.
    int weight = FC_WEIGHT_REGULAR;
    int slant = FC_SLANT_ROMAN;
    FcCharSet* charset = nullptr;
    FcPatternGetString(pattern, FC_FAMILY, 0, &familyName);
    FcPatternGetInteger(pattern, FC_WEIGHT, 0, &weight);
    FcPatternGetInteger(pattern, FC_SLANT, 0, &slant);
    FcPatternGetCharSet(pattern, FC_CHARSET, 0, &charset);
    const std::string family = familyName ? reinterpret_cast<const char*>(familyName) : file.stem().string();
    // Fontconfig and Pango count weights on different scales: Fontconfig's bold, 200, becomes 700
    // here.
    const auto pangoWeight = static_cast<PangoWeight>(std::clamp(static_cast<int>(FcWeightToOpenType(weight)), 100, 1000));
    const PangoStyle pangoStyle = slant == FC_SLANT_ROMAN ? PANGO_STYLE_NORMAL : PANGO_STYLE_ITALIC;
    const std::string style = styleName(pangoWeight, pangoStyle);

    // Makes one key of different spellings: "fonts/./a.ttf" and "fonts/a.ttf" are the same file,
    // handed to Fontconfig once. Symbolic links are not followed.
    const std::string canonical = std::filesystem::absolute(file).lexically_normal().string();
    if (fonts.addedFiles.insert(canonical).second) {
        if (!FcConfigAppFontAddFile(fonts.config, reinterpret_cast<const FcChar8*>(canonical.c_str()))) {
            Log::error(kFontLog, "cannot add font file: " + canonical);
            FcPatternDestroy(pattern);
            return nullptr;
        }
        fonts.changed();
    }

    std::shared_ptr<Font> last;
    // A name and style already listed gives the existing font, so repeating a registration adds
    // nothing. The same name in another style gets an entry of its own.
    const auto addEntry = [&](const std::string& name) {
        for (const FontEntry& entry : fonts.entries) {
            if (entry.font->fontName() == name && entry.font->fontStyle() == style &&
                entry.font->fontType() == kEmbedded) {
                last = entry.font;
                return;
            }
        }
        FontEntry entry;
        entry.font = std::make_shared<Font>(name, style, kEmbedded, family);
        // The entry takes its own reference, because the pattern's goes away with the pattern. An
        // empty set instead of null lets limitFontCoverage intersect it without a check.
        entry.charset = charset ? FcCharSetCopy(charset) : FcCharSetCreate();
        entry.weight = pangoWeight;
        entry.style = pangoStyle;
        fonts.entries.push_back(entry);
        last = entry.font;
    };
    addEntry(family);
    if (!fontName.empty() && fontName != family)
        addEntry(fontName);
    if (fonts.defaultFamily.empty())
        fonts.defaultFamily = family;
    FcPatternDestroy(pattern);
    return last;
}

namespace {

// Code-point ranges as "0020-024F" (hexadecimal, both ends included) or one "20AC".
void limitFontCoverage(Registry& fonts, const Font& font, const nlohmann::json& ranges, const std::string& source) {
    FontEntry* target = nullptr;
    for (FontEntry& entry : fonts.entries) {
        if (entry.font.get() == &font)
            target = &entry;
    }
    if (!target || !ranges.is_array())
        return;
    FcCharSet* limit = FcCharSetCreate();
    for (const nlohmann::json& range : ranges) {
        const std::string text = range.is_string() ? range.get<std::string>() : "";
        const size_t dash = text.find('-');
        unsigned long first = 0, last = 0;
        try {
            size_t used = 0;
            // For "0020-024F" the dash is at 4, so first is 0x20 and last 0x24F. "20AC" has no
            // dash: substr takes the whole text, and last equals first. Text that is no number
            // throws and is skipped with a warning.
            first = std::stoul(text.substr(0, dash), &used, 16);
            last = dash == std::string::npos ? first : std::stoul(text.substr(dash + 1), nullptr, 16);
        } catch (const std::exception&) {
            Log::warning(kFontLog, source + ": bad coverage range \"" + text + "\" of " + font.fontName());
            continue;
        }
        if (first > last || last > 0x10FFFF) {
            Log::warning(kFontLog, source + ": bad coverage range \"" + text + "\" of " + font.fontName());
            continue;
        }
        for (unsigned long codePoint = first; codePoint <= last; ++codePoint)
            FcCharSetAddChar(limit, static_cast<FcChar32>(codePoint));
    }
    // A new set is made and swapped in, because the old one may be shared with other names of the
    // same file, which keep their full coverage.
    FcCharSet* limited = FcCharSetIntersect(target->charset, limit);
    FcCharSetDestroy(limit);
    if (limited) {
        FcCharSetDestroy(target->charset);
        target->charset = limited;
    }
}

} // namespace

bool Font::loadBundledFonts(const std::filesystem::path& folder) {
    const std::filesystem::path manifestPath = folder / "fonts.json";
    std::ifstream input(manifestPath);
    if (!input) {
        Log::error(kFontLog, "no font manifest at " + manifestPath.string());
        return false;
    }
    nlohmann::json manifest;
    try {
        input >> manifest;
    } catch (const nlohmann::json::exception& error) {
        Log::error(kFontLog, "malformed " + manifestPath.string() + ": " + error.what());
        return false;
    }
    Registry& fonts = registry();
    bool isAnyLoaded = false;
    const nlohmann::json fontList = manifest.value("fonts", nlohmann::json::array());
    for (const nlohmann::json& item : fontList) {
        const std::string file = item.value("file", "");
        if (file.empty() || file.find("..") != std::string::npos) {
            Log::error(kFontLog, manifestPath.string() + ": a font entry has no usable file name");
            continue;
        }
        // The first call lists the file under its family name; the calls for further names find
        // its path in addedFiles and only add entries.
        if (!registerFont(folder / file))
            continue;
        isAnyLoaded = true;
        const nlohmann::json names = item.value("names", nlohmann::json::array());
        for (const nlohmann::json& name : names) {
            if (name.is_string()) {
                registerFont(folder / file, name.get<std::string>());
            } else if (name.is_object() && name.contains("name") && name["name"].is_string()) {
                // A name with a coverage list answers hasGlyphs only for those
                // ranges of the file, so text falls back to the next font.
                const std::shared_ptr<Font> font = registerFont(folder / file, name["name"].get<std::string>());
                if (font && name.contains("coverage"))
                    limitFontCoverage(fonts, *font, name["coverage"], manifestPath.string());
            }
        }
    }
    const std::string defaultFamily = manifest.value("defaultFont", "");
    if (!defaultFamily.empty())
        fonts.defaultFamily = defaultFamily;
    const nlohmann::json deviceFonts = manifest.value("deviceFonts", nlohmann::json::object());
    for (const auto& [name, family] : deviceFonts.items()) {
        if (!family.is_string())
            continue;
        const FontEntry* target = fonts.findFamily(family.get<std::string>());
        if (!target) {
            Log::warning(kFontLog, "device font " + name + " maps to the unknown family " + family.get<std::string>());
            continue;
        }
        // target points into entries, so its family and charset are copied before push_back, which
        // can move the list.
        FontEntry entry;
        entry.font = std::make_shared<Font>(name, "regular", kDevice, target->font->family());
        entry.charset = FcCharSetCopy(target->charset);
        fonts.entries.push_back(entry);
    }
    fonts.hasTriedBundle = true;
    // A readable manifest whose files all fail gives false too, and ensureFonts then takes the
    // system's fonts.
    return isAnyLoaded;
}

void Font::ensureFonts() {
    Registry& fonts = registry();
    if (!fonts.entries.empty() || fonts.hasTriedBundle)
        return;
    // Set before loading, because loadBundledFonts returns early without setting it when the
    // manifest is missing or malformed.
    fonts.hasTriedBundle = true;
    const std::filesystem::path folder = std::filesystem::path(Config::instance().getString("contentDir")) / "fonts";
    if (loadBundledFonts(folder))
        return;
    // Text must still show: fall back to the machine's fonts.
    Log::warning(kFontLog, "drawing text with the system's fonts; the bundle was not found in " + folder.string());
    fonts.ensureFontMap();
    // The map takes its own reference to the configuration, so this one is dropped at once. No
    // entries are added: find still gives null, while describe asks for the default family or
    // "sans".
    if (FcConfig* system = FcInitLoadConfigAndFonts()) {
        pango_fc_font_map_set_config(PANGO_FC_FONT_MAP(fonts.fontMap), system);
        FcConfigDestroy(system);
        fonts.changed();
    }
}

std::vector<std::shared_ptr<Font>> Font::enumerateFonts(bool enumerateDeviceFonts) {
    ensureFonts();
    std::vector<std::shared_ptr<Font>> result;
    for (const FontEntry& entry : registry().entries) {
        if (enumerateDeviceFonts || entry.font->fontType() == kEmbedded)
            result.push_back(entry.font);
    }
    return result;
}

std::shared_ptr<Font> Font::find(std::string_view fontName) {
    ensureFonts();
    const FontEntry* entry = registry().findEntry(fontName, true);
    return entry ? entry->font : nullptr;
}

// Fonts still held elsewhere remain valid objects but lose their entry, so hasGlyphs answers false
// for them.
void Font::reset() {
    registry().release();
}

// ---- one font ---------------------------------------------------------------------------------

Font::Font(std::string fontName, std::string fontStyle, std::string fontType, std::string family)
    : m_FontName(std::move(fontName)), m_FontStyle(std::move(fontStyle)), m_FontType(std::move(fontType)),
      m_Family(std::move(family)) {}

Font::~Font() = default;

bool Font::hasGlyphs(std::string_view text) const {
    // Coverage is kept in the registry entry, found by the font's address. A font without an entry
    // gives false even for an empty text.
    const FcCharSet* charset = nullptr;
    for (const FontEntry& entry : registry().entries) {
        if (entry.font.get() == this)
            charset = entry.charset;
    }
    if (!charset)
        return false;
    size_t position = 0;
    while (position < text.size()) {
        const char32_t codePoint = nextCodePoint(text, position);
        if (codePoint < 0x20 || codePoint == 0x7F)
            continue;
        if (!FcCharSetHasChar(charset, codePoint))
            return false;
    }
    return true;
}

// ---- what layouts use ----------------------------------------------------------------------------

namespace fontregistry {

PangoContext* context() {
    Font::ensureFonts();
    Registry& fonts = registry();
    fonts.ensureFontMap();
    return fonts.context;
}

PangoFontDescription* describe(const std::string& fontName, bool isBold, bool isItalic, bool isEmbedded,
                               double sizePixels) {
    Font::ensureFonts();
    const Registry& fonts = registry();
    const FontEntry* entry = fonts.findEntry(fontName, !isEmbedded);
    if (!entry && !isEmbedded)
        entry = fonts.findEntry(fontName, false);
    PangoFontDescription* description = pango_font_description_new();
    PangoWeight weight = PANGO_WEIGHT_NORMAL;
    PangoStyle style = PANGO_STYLE_NORMAL;
    if (entry) {
        // Pango knows the files by family only, so the registered name is translated here; an
        // alias passed on as it is would not match.
        pango_font_description_set_family(description, entry->font->family().c_str());
        // A device entry has no weight or slant of its own, so they come from the first embedded
        // entry of its family.
        const FontEntry* face = entry->font->fontType() == Font::kDevice ? fonts.findFamily(entry->font->family()) : entry;
        if (face) {
            weight = face->weight;
            style = face->style;
        }
    } else {
        pango_font_description_set_family(description,
                                          fonts.defaultFamily.empty() ? "sans" : fonts.defaultFamily.c_str());
    }
    // Raises the weight but never lowers it: 400 becomes 700, 900 stays. With both flags false the
    // face's own weight and slant remain, so a name registered from a bold file draws bold
    // unasked.
    if (isBold)
        weight = std::max(weight, PANGO_WEIGHT_BOLD);
    if (isItalic)
        style = PANGO_STYLE_ITALIC;
    pango_font_description_set_weight(description, weight);
    pango_font_description_set_style(description, style);
    // NaN and infinity become 12, since clamp would let NaN through. Pango counts in 1/1024 units,
    // so 16 pixels become 16384, and an absolute size does not depend on the screen's resolution.
    const double size = std::isfinite(sizePixels) ? std::clamp(sizePixels, 1.0, 1000.0) : 12.0;
    pango_font_description_set_absolute_size(description, size * PANGO_SCALE);
    return description;
}

unsigned generation() {
    // Loads no fonts, unlike context() and describe(), so a number read before the first of those
    // calls can be outdated right after it.
    return registry().generation;
}

} // namespace fontregistry

} // namespace rt
