/*
 * Turns a command line into one inspection or drawing job on a compiled art library and reports
 * the outcome as an exit code. ArtTool::run first has parseArtTool fill an ArtToolCommand and
 * check its combination of options, then reads the library into a SymbolTable and hands both to
 * one function per command. Those functions rely on the parser's checks: they dereference optional
 * values and index operands without testing them again. Text goes to the output stream, while
 * pictures are encoded as PNG and written to the named file. Problems travel as exceptions,
 * ArtToolUsage for a bad command line and runtime or rt errors for the rest, and run turns them
 * into messages.
 */
#include "artlib/ArtTool.h"

#include "art/ArtManifest.h"
#include "art/SymbolDef.h"
#include "art/SymbolInstance.h"
#include "art/SymbolTable.h"

#include "formats/images/PNGEncoder.h"
#include "rt/amf/ByteArray.h"
#include "rt/geom/Matrix.h"
#include "rt/geom/Point.h"
#include "rt/geom/Rectangle.h"
#include "rt/image/BitmapData.h"
#include "rt/lang/Error.h"
#include "rt/lang/XML.h"
#include "rt/text/Font.h"
#include "rt/text/TextField.h"
#include "rt/text/TextFormat.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <ostream>
#include <stdexcept>

namespace artlib {

namespace {

constexpr const char* kUsage =
    "usage: artlib check <lib>\n"
    "       artlib dump <lib>\n"
    "       artlib render <lib> <symbol> [--frame N|--label L] [--scale S] --out <png>\n"
    "       artlib frames <lib> <symbol> (--label L|--frame N) [--stop] --steps K\n"
    "       artlib sheet <lib> [--columns C] [--cell WxH] --out <png> --index <json>\n"
    "       settings (--name=value) as for the client: --contentDir=<build>/content finds the bundled\n"
    "       fonts for render and sheet; --logLevel, --config=<file>\n";

// Thrown for a command line that cannot be used and caught in ArtTool::run, which prints the usage
// and returns 2. It has no std::exception base, so the handlers for number conversions let it
// pass.
struct ArtToolUsage {};

// The parsed command line. An empty optional means the option was not given, which parseArtTool
// needs in order to refuse options that do not belong to a command.
struct ArtToolCommand {
    std::string name;
    std::vector<std::string> operands;
    std::optional<int> frame;
    std::optional<std::string> label;
    // Has a plain default instead of an optional, so an explicit "--scale 1" looks the same as no
    // option, and sheet accepts it.
    double scale = 1;
    std::optional<std::string> out;
    bool isStop = false;
    std::optional<int> steps;
    std::optional<int> columns;
    std::optional<std::pair<int, int>> cell;
    std::optional<std::string> index;
};


// Reads a whole argument as a decimal number within low..high, both included. "12" gives 12, while
// "12x" converts two of its three characters and is a usage error.
int artToolInteger(const std::string& text, int low, int high) {
    size_t used = 0;
    long value = 0;
    // std::stol throws for text without a number and for one that does not fit a long; both end as
    // the same usage error.
    try {
        value = std::stol(text, &used);
    } catch (const std::exception&) {
        throw ArtToolUsage{};
    }
    // The range is tested on the long, before the cast, so a value too large for int cannot wrap
    // into the range.
    if (used != text.size() || value < low || value > high)
        throw ArtToolUsage{};
    return static_cast<int>(value);
}

// Splits at the first 'x', so "160x128" gives 160 and 128. "160x" leaves an empty height and
// "160x128x2" leaves "128x2"; artToolInteger refuses both.
std::pair<int, int> artToolCell(const std::string& text) {
    const size_t by = text.find('x');
    if (by == std::string::npos)
        throw ArtToolUsage{};
    return {artToolInteger(text.substr(0, by), ArtTool::kMinCellSide, ArtTool::kMaxCellSide),
            artToolInteger(text.substr(by + 1), ArtTool::kMinCellSide, ArtTool::kMaxCellSide)};
}

// Collects the options in any order and then checks the combination for the command. Whatever
// passes here is complete: the command functions count on the operands, --out, --index and --steps
// they need being there.
ArtToolCommand parseArtTool(const std::vector<std::string>& arguments) {
    ArtToolCommand command;
    for (size_t index = 0; index < arguments.size(); ++index) {
        const std::string& argument = arguments[index];
        // Takes the argument after the current option and moves index onto it, so the loop does
        // not read it a second time. An option at the very end has no value and is a usage error.
        const auto value = [&]() -> const std::string& {
            if (index + 1 >= arguments.size())
                throw ArtToolUsage{};
            return arguments[++index];
        };
        if (argument == "--frame") {
            command.frame = artToolInteger(value(), 1, 1000000);
        } else if (argument == "--label") {
            command.label = value();
        } else if (argument == "--scale") {
            // A missing value throws ArtToolUsage from value() inside this block; the handler
            // below does not match it, and it goes on to run unchanged.
            try {
                command.scale = std::stod(value());
            } catch (const std::exception&) {
                throw ArtToolUsage{};
            }
            // Written as a negated range so that "nan", which std::stod accepts, is refused too:
            // each comparison with it is false.
            if (!(command.scale > 0 && command.scale <= 16))
                throw ArtToolUsage{};
        } else if (argument == "--out") {
            command.out = value();
        } else if (argument == "--stop") {
            command.isStop = true;
        } else if (argument == "--columns") {
            command.columns = artToolInteger(value(), 1, ArtTool::kMaxColumns);
        } else if (argument == "--cell") {
            command.cell = artToolCell(value());
        } else if (argument == "--index") {
            command.index = value();
        } else if (argument == "--steps") {
            command.steps = artToolInteger(value(), 0, 100000);
        } else if (argument.rfind("--", 0) == 0) {
            throw ArtToolUsage{};
        } else if (command.name.empty()) {
            // The first argument that is not an option names the command, and later ones are its
            // operands. Options may stand before, between or after them.
            command.name = argument;
        } else {
            command.operands.push_back(argument);
        }
    }
    // A jump is a start frame given by number or by label. The two exclude each other, render can
    // do without one, and frames requires one.
    const bool hasJump = command.frame || command.label;
    if (command.frame && command.label)
        throw ArtToolUsage{};
    // These three options belong to sheet alone, so they are refused here once instead of in each
    // branch below.
    if ((command.columns || command.cell || command.index) && command.name != "sheet")
        throw ArtToolUsage{};
    if (command.name == "check" || command.name == "dump") {
        if (command.operands.size() != 1 || hasJump || command.out || command.steps || command.isStop)
            throw ArtToolUsage{};
    } else if (command.name == "render") {
        if (command.operands.size() != 2 || !command.out || command.steps || command.isStop)
            throw ArtToolUsage{};
    } else if (command.name == "sheet") {
        // Sheet fits each symbol to its cell itself, so a frame, a label or a scale other than 1
        // has no meaning for it. It writes two files and needs both names.
        if (command.operands.size() != 1 || hasJump || !command.out || !command.index || command.steps ||
            command.isStop || command.scale != 1)
            throw ArtToolUsage{};
    } else if (command.name == "frames") {
        if (command.operands.size() != 2 || !hasJump || !command.steps || command.out)
            throw ArtToolUsage{};
    } else {
        throw ArtToolUsage{};
    }
    return command;
}

// Reads the file in one go and lets ArtArchive build the table from the bytes. The result is not
// null: a file that does not open and an archive that is refused both throw a runtime_error for
// run to print.
std::shared_ptr<art::SymbolTable> readArtToolLibrary(const std::string& fileName) {
    std::ifstream input(fileName, std::ios::binary);
    if (!input)
        throw std::runtime_error(fileName + ": cannot be read");
    // Despite the braces this is the iterator-range constructor, since a stream iterator does not
    // convert to a byte.
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(input), std::istreambuf_iterator<char>()};
    std::string error;
    std::shared_ptr<art::SymbolTable> table = art::ArtArchive::read(bytes, fileName, error);
    if (!table)
        throw std::runtime_error(error);
    return table;
}

// Puts the symbols in name order, so that dump and sheet give the same order whatever order the
// table keeps. The comparison goes by character values: capitals come before small letters.
std::vector<std::shared_ptr<const art::SymbolDef>> sortedArtSymbols(const art::SymbolTable& table) {
    std::vector<std::shared_ptr<const art::SymbolDef>> symbols;
    for (const auto& [name, symbol] : table.symbols)
        symbols.push_back(symbol);
    std::sort(symbols.begin(), symbols.end(), [](const auto& a, const auto& b) { return a->name < b->name; });
    return symbols;
}

// The kind dump prints for a child. A placed symbol or bitmap is shown by the name of the symbol
// it places, the other kinds by a fixed word.
std::string artChildKind(const art::ItemDef& item) {
    switch (item.kind) {
    case art::ItemKind::Text:
        return "text";
    case art::ItemKind::Clip:
        return "clip";
    case art::ItemKind::Shape:
        return "shape";
    case art::ItemKind::Symbol:
    case art::ItemKind::Bitmap:
        return item.symbol;
    }
    return "clip";
}

// The manifest the library carries; none for libraries built without one.
std::optional<art::ArtManifest> artToolManifest(const art::SymbolTable& table) {
    // No manifest is a normal case and differs from a broken one, which throws below.
    if (table.manifest.empty())
        return std::nullopt;
    try {
        return art::ArtManifest::parse(table.manifest, art::ArtManifest::kFile);
    } catch (const art::ArtFormatError& failure) {
        // Passed on as a runtime_error, one of the two types ArtTool::run turns into a message and
        // exit code 1.
        throw std::runtime_error(failure.what());
    }
}

// Counts over the whole library and prints one line. Named items are counted per symbol, while the
// missing count goes the other way, from the manifest's symbols to the library.
void checkArtLibrary(const art::SymbolTable& table, std::ostream& output) {
    const std::optional<art::ArtManifest> manifest = artToolManifest(table);
    // An ordered map, so the bases are printed in the order of their enum values and only those
    // that occur are listed.
    std::map<art::SymbolBase, size_t> bases;
    size_t children = 0, texts = 0, clips = 0, symbols = 0, bindings = 0;
    for (const auto& [name, symbol] : table.symbols) {
        ++bases[symbol->base];
        // With a manifest, a symbol's declared children are the ones it
        // lists; named items the code needs beyond them are not counted.
        const art::ManifestSymbol* wanted = manifest ? manifest->find(name) : nullptr;
        // Items without a name are skipped. When there is no manifest, or it does not list this
        // symbol, wanted is null and each named item counts as declared.
        for (const art::ItemDef& item : symbol->items) {
            if (item.name.empty())
                continue;
            if (wanted && std::none_of(wanted->children.begin(), wanted->children.end(),
                                       [&](const art::ManifestChild& child) { return child.name == item.name; }))
                continue;
            ++children;
            // Shapes are counted with clips and bitmaps with symbols, so the three numbers add up
            // to children. With two texts, one shape and one bitmap the line says 4 (text 2, clip
            // 1, symbol 1).
            texts += item.kind == art::ItemKind::Text ? 1 : 0;
            clips += item.kind == art::ItemKind::Clip || item.kind == art::ItemKind::Shape ? 1 : 0;
            symbols += item.kind == art::ItemKind::Symbol || item.kind == art::ItemKind::Bitmap ? 1 : 0;
            bindings += item.name.find('$') != std::string::npos ? 1 : 0;
        }
    }
    output << "symbols " << table.symbols.size() << " (";
    bool isFirst = true;
    for (const auto& [base, count] : bases) {
        output << (isFirst ? "" : ", ") << art::baseName(base) << " " << count;
        isFirst = false;
    }
    // Stays 0 without a manifest, as there is then nothing to compare the library with.
    size_t missing = 0;
    if (manifest) {
        // Holds plain pointers into the table, which outlives this map. It lets librarySymbol look
        // up by name for each manifest entry.
        std::map<std::string, const art::SymbolDef*, std::less<>> byName;
        for (const auto& [name, symbol] : table.symbols)
            byName[name] = symbol.get();
        for (const art::ManifestSymbol& wanted : manifest->symbols)
            missing += manifest->librarySymbol(wanted, byName) ? 0 : 1;
    }
    output << "); declared children " << children << " (text " << texts << ", clip " << clips << ", symbol "
           << symbols << "); binding names " << bindings << "; missing " << missing << "\n";
}

// Prints each symbol, followed by its named items indented by two spaces, in the order the symbol
// holds them.
void dumpArtLibrary(const art::SymbolTable& table, std::ostream& output) {
    const std::optional<art::ArtManifest> manifest = artToolManifest(table);
    for (const auto& symbol : sortedArtSymbols(table)) {
        output << "symbol " << symbol->name << " " << art::baseName(symbol->base);
        if (const auto found = table.bitmaps.find(symbol->name); found != table.bitmaps.end())
            output << " " << found->second->width() << "x" << found->second->height();
        // The class is printed only when the manifest lists the symbol and gives it a non-empty
        // element name.
        if (const art::ManifestSymbol* wanted = manifest ? manifest->find(symbol->name) : nullptr;
            wanted && !wanted->element.empty())
            output << " class " << wanted->element;
        output << "\n";
        // As check counts them: with a manifest, the children a symbol lists
        // are declared; other named items are parts the code needs.
        const art::ManifestSymbol* wanted = manifest ? manifest->find(symbol->name) : nullptr;
        for (const art::ItemDef& item : symbol->items) {
            if (item.name.empty())
                continue;
            // Without a manifest entry to compare with, each named item is a "child"; "need" can
            // appear only for symbols the manifest lists.
            const bool declared = !wanted || std::any_of(wanted->children.begin(), wanted->children.end(),
                                                         [&](const art::ManifestChild& child) {
                                                             return child.name == item.name;
                                                         });
            output << (declared ? "  child " : "  need ") << item.name << " " << artChildKind(item) << "\n";
        }
    }
}

// Makes a running instance of a movie clip for render, frames and sheet. An unknown name or a
// symbol with another base throws, so callers get a usable instance or none at all.
std::shared_ptr<art::SymbolInstance> makeArtToolInstance(const std::shared_ptr<art::SymbolTable>& table,
                                                         const std::string& name) {
    const std::shared_ptr<const art::SymbolDef> symbol = table->find(name);
    if (!symbol)
        throw std::runtime_error("no symbol " + name);
    if (symbol->base != art::SymbolBase::MovieClip)
        throw std::runtime_error(name + " is a " + art::baseName(symbol->base) + " symbol, not a MovieClip");
    // The instance shows its first frame, as it would for one frame on screen.
    auto instance = art::SymbolInstance::create(table, symbol);
    // One advance followed by the pending scripts makes up one frame, in the same order as the
    // loop in runArtFrames. Frame counts stay comparable only while both places do the same.
    rt::MovieClip::advanceAll();
    rt::MovieClip::runPendingScripts();
    return instance;
}

// A picture symbol has no frames: it is drawn as it is, scaled.
std::shared_ptr<rt::BitmapData> artToolPicture(const art::SymbolTable& table, const std::string& name) {
    // Null means "not a picture", and renderArtSymbol then treats the name as a movie clip. An
    // unknown name also returns null here and is reported by makeArtToolInstance.
    const std::shared_ptr<const art::SymbolDef> symbol = table.find(name);
    if (!symbol || symbol->base != art::SymbolBase::BitmapData)
        return nullptr;
    const auto found = table.bitmaps.find(name);
    // From here on the symbol is known to be a picture, so a missing or unreadable bitmap is an
    // error and not a reason to try the clip path.
    if (found == table.bitmaps.end() || !found->second->get())
        throw std::runtime_error(name + " has no readable picture");
    return found->second->get();
}

// Draws a picture symbol or one frame of a clip into a bitmap just large enough for its scaled
// bounds. Exactly one of picture and instance is set after the branch below.
void renderArtSymbol(const std::shared_ptr<art::SymbolTable>& table, const ArtToolCommand& command) {
    rt::Font::ensureFonts();
    const std::shared_ptr<rt::BitmapData> picture = artToolPicture(*table, command.operands[1]);
    std::shared_ptr<art::SymbolInstance> instance;
    // A picture's bounds start at 0,0. For a clip they are replaced below, once the wanted frame
    // is shown, because they can differ from frame to frame.
    rt::Rectangle bounds(0, 0, picture ? picture->width() : 0, picture ? picture->height() : 0);
    if (!picture) {
        instance = makeArtToolInstance(table, command.operands[1]);
        // With neither a label nor a frame the clip stops on frame 1.
        if (command.label)
            instance->gotoAndStop(std::string_view(*command.label));
        else
            instance->gotoAndStop(command.frame.value_or(1));
        bounds = instance->getBounds(instance.get());
    }
    // Rounds up so that a partly covered last pixel is kept. The small subtraction absorbs
    // floating-point error: 100 * 1.1 comes out slightly above 110 and would otherwise give 111
    // pixels. Empty bounds still give a picture of one pixel.
    const int width = std::max(1, static_cast<int>(std::ceil(bounds.width * command.scale - 1e-6)));
    const int height = std::max(1, static_cast<int>(std::ceil(bounds.height * command.scale - 1e-6)));
    if (width > 8192 || height > 8192)
        throw std::runtime_error("the picture would be " + std::to_string(width) + "x" +
                                 std::to_string(height));
    auto bitmap = rt::BitmapData::create(width, height, true, 0);
    // Scales and moves the top left corner of the bounds to 0,0. With bounds.x = -20 and scale 2
    // the shift is 40, so x = -20 lands on -40 + 40 = 0.
    const rt::Matrix placed(command.scale, 0, 0, command.scale, -bounds.x * command.scale,
                            -bounds.y * command.scale);
    if (picture)
        bitmap->draw(*picture, placed, std::nullopt, std::nullopt, true);
    else
        bitmap->draw(*instance, placed);
    const rt::ByteArrayPtr png = formats::images::PNGEncoder::encode(*bitmap);
    std::ofstream out(*command.out, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(png->data()), static_cast<std::streamsize>(png->length()));
    // A stream that failed to open stays failed through the write, so this test also catches a
    // path that cannot be created.
    if (!out)
        throw std::runtime_error(*command.out + ": cannot be written");
}

// Prints which frame the timeline is on after each step. Step 0 is the state right after the jump,
// before time moves on, so K steps give K + 1 lines.
void runArtFrames(const std::shared_ptr<art::SymbolTable>& table, const ArtToolCommand& command,
                  std::ostream& output) {
    auto instance = makeArtToolInstance(table, command.operands[1]);
    if (command.label) {
        if (command.isStop)
            instance->gotoAndStop(std::string_view(*command.label));
        else
            instance->gotoAndPlay(std::string_view(*command.label));
    } else if (command.isStop) {
        // The parser lets frames through only with a label or a frame number, so without a label
        // the number is present.
        instance->gotoAndStop(*command.frame);
    } else {
        instance->gotoAndPlay(*command.frame);
    }
    output << "0 " << instance->currentFrame() << "\n";
    for (int step = 1; step <= *command.steps; ++step) {
        rt::MovieClip::advanceAll();
        rt::MovieClip::runPendingScripts();
        output << step << " " << instance->currentFrame() << "\n";
    }
}


// ---- the contact sheet --------------------------------------------------------

constexpr uint32_t kSheetBackground = 0xFF3A3F4B;
constexpr uint32_t kSheetGrid = 0xFF2A2E37;
// The letters outside ASCII are spelled as UTF-8 bytes, which keeps them independent of the source
// file's encoding. The space after the last escape also ends it; a hex digit there would be read
// as part of it.
constexpr const char* kSheetFontSample = "Aa \xD0\x91\xD0\xB1 12";
constexpr const char* kSheetBitmapFontSample = "12:34";

// Tells whether at least one pixel is not fully transparent. The top byte of a 32-bit pixel is its
// alpha; the scan stops at the first hit.
bool sheetHasInk(const rt::BitmapData& picture) {
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            if ((picture.getPixel32(x, y) >> 24) != 0)
                return true;
        }
    }
    return false;
}

// The file part of a bitmap-font symbol's name ("battleScroll" of
// "battleScroll_fnt$..."); empty for other symbols.
std::string sheetBitmapFontFile(const art::SymbolDef& symbol) {
    // Only the two bases that a font's descriptor and page have are looked at, so a movie clip
    // with such a name is still drawn as a clip.
    if (symbol.base != art::SymbolBase::ByteArray && symbol.base != art::SymbolBase::Bitmap)
        return {};
    for (const char* kind : {"_fnt$", "_png$"}) {
        // The part before the marker must not be empty, because it serves as the prefix for
        // finding the other half of the pair.
        const size_t at = symbol.name.find(kind);
        if (at != std::string::npos && at > 0)
            return symbol.name.substr(0, at);
    }
    return {};
}

// "12:34" laid out from the pair's descriptor and blitted from its page, without a GPU.
std::shared_ptr<rt::BitmapData> sheetBitmapFontPicture(const art::SymbolTable& table, const std::string& file) {
    // The page and the descriptor are separate symbols that share the file name before "_png$" and
    // "_fnt$". What follows the '$' is not known here, hence the search through the whole table by
    // prefix.
    std::shared_ptr<rt::BitmapData> page;
    std::shared_ptr<const std::vector<uint8_t>> descriptor;
    for (const auto& [name, symbol] : table.symbols) {
        if (name.starts_with(file + "_png$"))
            if (table.bitmaps.contains(name))
                page = table.bitmap(name);
        if (name.starts_with(file + "_fnt$"))
            if (const auto found = table.files.find(name); found != table.files.end())
                descriptor = found->second;
    }
    // Half a pair cannot be drawn; the cell then shows just its grid and label.
    if (!page || !descriptor)
        return nullptr;
    const auto xml = rt::XML::parse(std::string_view(reinterpret_cast<const char*>(descriptor->data()), descriptor->size()));
    const pugi::xml_node root = xml->root();
    struct Glyph {
        int x, y, width, height, xOffset, yOffset, xAdvance;
    };
    // Keyed by the character code from the "id" attribute, so a character of the sample can be
    // looked up directly. A missing attribute reads as 0.
    std::map<int, Glyph> glyphs;
    for (const pugi::xml_node& glyph : root.child("chars").children("char")) {
        glyphs[glyph.attribute("id").as_int()] =
            Glyph{glyph.attribute("x").as_int(),       glyph.attribute("y").as_int(),
                  glyph.attribute("width").as_int(),   glyph.attribute("height").as_int(),
                  glyph.attribute("xoffset").as_int(), glyph.attribute("yoffset").as_int(),
                  glyph.attribute("xadvance").as_int()};
    }
    // Keeps the bitmap's height sensible whatever the descriptor says: a missing line height reads
    // as 0 and becomes 1.
    const int lineHeight = std::clamp(root.child("common").attribute("lineHeight").as_int(), 1, 1024);
    int width = 0;
    // The first pass adds up the width, the second draws. Both skip characters the font lacks and
    // clamp the advance alike, so the pen stays within the measured width. Five glyphs with an
    // advance of 10 give 50, and a bitmap 58 wide with 4 pixels on each side.
    for (const char character : std::string_view(kSheetBitmapFontSample)) {
        if (const auto found = glyphs.find(character); found != glyphs.end())
            width += std::clamp(found->second.xAdvance, 0, 1024);
    }
    auto picture = rt::BitmapData::create(std::max(1, width + 8), lineHeight + 8, true, 0);
    int penX = 4;
    for (const char character : std::string_view(kSheetBitmapFontSample)) {
        const auto found = glyphs.find(character);
        if (found == glyphs.end())
            continue;
        const Glyph& glyph = found->second;
        picture->copyPixels(*page, rt::Rectangle(glyph.x, glyph.y, glyph.width, glyph.height),
                            rt::Point(penX + glyph.xOffset, 4 + glyph.yOffset), nullptr, rt::Point(), true);
        penX += std::clamp(glyph.xAdvance, 0, 1024);
    }
    return picture;
}

// Draws one line of centred text on a transparent bitmap of the given width. It serves both the
// font samples and the labels under the cells.
std::shared_ptr<rt::BitmapData> sheetTextPicture(const std::string& text, const std::optional<std::string>& font,
                                                 double size, uint32_t color, int width) {
    auto field = rt::TextField::create();
    // Embedded glyphs are asked for only when the font is registered. Labels pass no font and so
    // do not use them.
    field->setEmbedFonts(font && rt::Font::find(*font) != nullptr);
    field->setDefaultTextFormat(rt::TextFormat(font, size, color, false, std::nullopt, std::nullopt, std::nullopt,
                                               std::nullopt, std::string("center")));
    field->setWidth(width);
    field->setHeight(size * 1.6);
    field->setText(text);
    // The height is 1.6 times the size, rounded up: size 28 gives 45 pixels, and the labels' size
    // 10 gives 16, which equals kSheetLabelHeight.
    auto picture = rt::BitmapData::create(width, static_cast<int>(std::ceil(size * 1.6)), true, 0);
    picture->draw(*field);
    return picture;
}

// A movie clip fitted into width × height: its first frame, or, when that
// shows nothing (a timeline that starts empty), the first labelled or the
// last frame that does.
std::shared_ptr<rt::BitmapData> sheetClipPicture(const std::shared_ptr<art::SymbolTable>& table,
                                                 const art::SymbolDef& symbol, int width, int height) {
    auto instance = makeArtToolInstance(table, symbol.name);
    // The candidates in order of preference: frame 1, the labelled frames, the last and the middle
    // one. For 10 frames the middle is (10 + 1) / 2 = 5. A frame listed twice is merely tried
    // again.
    std::vector<int> frames{1};
    for (const auto& [label, frame] : symbol.labels)
        frames.push_back(frame);
    frames.push_back(instance->totalFrames());
    frames.push_back((instance->totalFrames() + 1) / 2);
    // Remembers a frame that had bounds but no visible pixel, as a fallback. It stays null when
    // each candidate had empty bounds.
    std::shared_ptr<rt::BitmapData> last;
    for (const int frame : frames) {
        instance->gotoAndStop(frame);
        const rt::Rectangle bounds = instance->getBounds(instance.get());
        if (!(bounds.width > 0 && bounds.height > 0))
            continue;
        // Fits the clip into the area but enlarges it at most four times. In an area of 152x104 a
        // 10x10 clip becomes 40x40, and a 304x100 clip is halved to 152x50.
        const double scale = std::min({4.0, width / bounds.width, height / bounds.height});
        // Rounding up could go one pixel past the area, so the size is clamped to it.
        const int pictureWidth = std::clamp(static_cast<int>(std::ceil(bounds.width * scale)), 1, width);
        const int pictureHeight = std::clamp(static_cast<int>(std::ceil(bounds.height * scale)), 1, height);
        auto picture = rt::BitmapData::create(pictureWidth, pictureHeight, true, 0);
        picture->drawWithQuality(*instance, rt::Matrix(scale, 0, 0, scale, -bounds.x * scale, -bounds.y * scale),
                                 std::nullopt, std::nullopt, true, "high");
        if (sheetHasInk(*picture))
            return picture;
        last = picture;
    }
    return last;
}

// Lays the symbols out in rows by name, draws each into its own cell and collects the matching
// index entry on the way, so picture and index agree in order and position.
void drawArtSheet(const std::shared_ptr<art::SymbolTable>& table, const ArtToolCommand& command) {
    rt::Font::ensureFonts();
    const int columns = command.columns.value_or(ArtTool::kDefaultColumns);
    const auto [cellWidth, cellHeight] =
        command.cell.value_or(std::pair{ArtTool::kDefaultCellWidth, ArtTool::kDefaultCellHeight});
    const std::vector<std::shared_ptr<const art::SymbolDef>> symbols = sortedArtSymbols(*table);
    // Rounds the division up: 41 symbols in 20 columns give (41 + 19) / 20 = 3 rows. An empty
    // library still gets one row, as a bitmap needs a height.
    const int rows = std::max<int>(1, static_cast<int>((symbols.size() + static_cast<size_t>(columns) - 1) /
                                                       static_cast<size_t>(columns)));
    // Computed in 64 bits so that the limit is tested on the true size; the casts to int come
    // after the test.
    const int64_t sheetWidth = static_cast<int64_t>(columns) * cellWidth;
    const int64_t sheetHeight = static_cast<int64_t>(rows) * cellHeight;
    if (sheetWidth > ArtTool::kMaxSheetSide || sheetHeight > ArtTool::kMaxSheetSide)
        throw std::runtime_error("the sheet would be " + std::to_string(sheetWidth) + "x" +
                                 std::to_string(sheetHeight) + "; take fewer columns or smaller cells");
    auto sheet = rt::BitmapData::create(static_cast<int>(sheetWidth), static_cast<int>(sheetHeight), false,
                                        kSheetBackground);
    const int margin = ArtTool::kSheetMargin;
    // The part of a cell left for the picture. The default 160x128 cell leaves 152x104. The
    // smallest side, 32, leaves 24x8, so a lower kMinCellSide, a wider margin or taller labels
    // could bring this to zero or below.
    const int areaWidth = cellWidth - 2 * margin;
    const int areaHeight = cellHeight - 2 * margin - ArtTool::kSheetLabelHeight;
    std::string index = "[\n";
    for (size_t at = 0; at < symbols.size(); ++at) {
        const art::SymbolDef& symbol = *symbols[at];
        // Column and row from the running number: with 20 columns of 160x128, symbol 23 is in
        // column 3 of row 1, at x 480 and y 128.
        const int cellX = static_cast<int>(at % static_cast<size_t>(columns)) * cellWidth;
        const int cellY = static_cast<int>(at / static_cast<size_t>(columns)) * cellHeight;
        sheet->fillRect(cellX, cellY, cellWidth, 1, kSheetGrid);
        sheet->fillRect(cellX, cellY, 1, cellHeight, kSheetGrid);

        std::shared_ptr<rt::BitmapData> picture;
        // Tested before the other cases because a font's page may also be an ordinary bitmap, and
        // would otherwise be shown as its whole glyph page.
        const std::string fontFile = sheetBitmapFontFile(symbol);
        if (!fontFile.empty()) {
            picture = sheetBitmapFontPicture(*table, fontFile);
        } else if (symbol.base == art::SymbolBase::Font) {
            // The sample is drawn at least 160 wide even for narrow cells, and then shrunk with
            // the other pictures below. A font symbol without a font name is looked up by its
            // symbol name.
            picture = sheetTextPicture(kSheetFontSample, symbol.fontName.empty() ? symbol.name : symbol.fontName, 28,
                                       0xFFFFFF, std::max(areaWidth, 160));
        } else if (symbol.base == art::SymbolBase::MovieClip) {
            picture = sheetClipPicture(table, symbol, areaWidth, areaHeight);
        } else if (table->bitmaps.contains(symbol.name)) {
            picture = table->bitmap(symbol.name);
        }
        // These values go into the index even when there is no picture: the entry then has the
        // area's top left corner and a size of 0x0.
        int pictureX = cellX + margin, pictureY = cellY + margin, pictureWidth = 0, pictureHeight = 0;
        if (picture) {
            // Pictures are shrunk to fit but not enlarged. Clips were already drawn at their final
            // size by sheetClipPicture, so they are placed as they are.
            const double scale = std::min({1.0, static_cast<double>(areaWidth) / picture->width(),
                                           static_cast<double>(areaHeight) / picture->height()});
            const bool isClip = symbol.base == art::SymbolBase::MovieClip;
            const double fit = isClip ? 1.0 : scale;
            pictureWidth = std::clamp(static_cast<int>(std::ceil(picture->width() * fit)), 1, areaWidth);
            pictureHeight = std::clamp(static_cast<int>(std::ceil(picture->height() * fit)), 1, areaHeight);
            // Centres the picture in the area: one 100 wide in an area of 152 starts 26 pixels in.
            pictureX = cellX + margin + (areaWidth - pictureWidth) / 2;
            pictureY = cellY + margin + (areaHeight - pictureHeight) / 2;
            sheet->draw(*picture, rt::Matrix(fit, 0, 0, fit, pictureX, pictureY), std::nullopt,
                        rt::Rectangle(pictureX, pictureY, pictureWidth, pictureHeight), true);
        }
        const int labelX = cellX + margin, labelY = cellY + cellHeight - margin - ArtTool::kSheetLabelHeight;
        // The label gets a bitmap of its own as wide as the area, so a long name cannot run into
        // the next cell.
        const auto label = sheetTextPicture(symbol.name, std::nullopt, 10, 0xE8ECF5, areaWidth);
        sheet->copyPixels(*label, rt::Rectangle(0, 0, areaWidth, ArtTool::kSheetLabelHeight), rt::Point(labelX, labelY),
                          nullptr, rt::Point(), true);

        std::string name;
        // Quotes and backslashes in a name get a backslash in front, as they would otherwise end
        // or change the JSON string.
        for (const char character : symbol.name) {
            if (character == '"' || character == '\\')
                name += '\\';
            name += character;
        }
        // The last entry gets no comma, because JSON does not allow one before the closing
        // bracket.
        index += "  {\"name\": \"" + name + "\", \"picture\": [" + std::to_string(pictureX) + ", " +
                 std::to_string(pictureY) + ", " + std::to_string(pictureWidth) + ", " +
                 std::to_string(pictureHeight) + "], \"label\": [" + std::to_string(labelX) + ", " +
                 std::to_string(labelY) + ", " + std::to_string(areaWidth) + ", " +
                 std::to_string(ArtTool::kSheetLabelHeight) + "]}" + (at + 1 < symbols.size() ? ",\n" : "\n");
    }
    index += "]\n";
    // The picture is written before the index, so when the picture fails no index is written for
    // it.
    const rt::ByteArrayPtr png = formats::images::PNGEncoder::encode(*sheet);
    std::ofstream out(*command.out, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(png->data()), static_cast<std::streamsize>(png->length()));
    if (!out)
        throw std::runtime_error(*command.out + ": cannot be written");
    std::ofstream indexOut(*command.index, std::ios::binary | std::ios::trunc);
    indexOut << index;
    if (!indexOut)
        throw std::runtime_error(*command.index + ": cannot be written");
}

} // namespace

const char* ArtTool::usage() {
    return kUsage;
}

// Returns 0 on success, 1 when the library or the job fails and 2 for a bad command line. Parsing
// has its own try block, so the usage is printed only before work has started.
int ArtTool::run(const std::vector<std::string>& arguments, std::ostream& output, std::ostream& errors) {
    ArtToolCommand command;
    try {
        command = parseArtTool(arguments);
    } catch (const ArtToolUsage&) {
        errors << kUsage;
        return 2;
    }
    try {
        // Each command that parseArtTool accepts has at least one operand, and the first is the
        // library. The last branch below can only be frames, since other names were refused.
        const std::shared_ptr<art::SymbolTable> table = readArtToolLibrary(command.operands.front());
        if (command.name == "check")
            checkArtLibrary(*table, output);
        else if (command.name == "dump")
            dumpArtLibrary(*table, output);
        else if (command.name == "render")
            renderArtSymbol(table, command);
        else if (command.name == "sheet")
            drawArtSheet(table, command);
        else
            runArtFrames(table, command, output);
    } catch (const rt::Error& failure) {
        errors << "artlib: " << failure.message() << "\n";
        return 1;
    } catch (const std::runtime_error& failure) {
        errors << "artlib: " << failure.what() << "\n";
        return 1;
    }
    return 0;
}

} // namespace artlib
