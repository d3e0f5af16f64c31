#include "artlib/ArtTool.h"

#include "art/ArtManifest.h"
#include "art/SymbolDef.h"
#include "art/SymbolInstance.h"
#include "art/SymbolTable.h"

#include "formats/images/PNGEncoder.h"
#include "rt/amf/ByteArray.h"
#include "rt/geom/Rectangle.h"
#include "rt/image/BitmapData.h"
#include "rt/lang/Error.h"
#include "rt/text/Font.h"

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
    "       artlib frames <lib> <symbol> (--label L|--frame N) [--stop] --steps K\n";

struct ArtToolUsage {};

struct ArtToolCommand {
    std::string name;
    std::vector<std::string> operands;
    std::optional<int> frame;
    std::optional<std::string> label;
    double scale = 1;
    std::optional<std::string> out;
    bool isStop = false;
    std::optional<int> steps;
};

int artToolInteger(const std::string& text, int low, int high) {
    size_t used = 0;
    long value = 0;
    try {
        value = std::stol(text, &used);
    } catch (const std::exception&) {
        throw ArtToolUsage{};
    }
    if (used != text.size() || value < low || value > high)
        throw ArtToolUsage{};
    return static_cast<int>(value);
}

ArtToolCommand parseArtTool(const std::vector<std::string>& arguments) {
    ArtToolCommand command;
    for (size_t index = 0; index < arguments.size(); ++index) {
        const std::string& argument = arguments[index];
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
            try {
                command.scale = std::stod(value());
            } catch (const std::exception&) {
                throw ArtToolUsage{};
            }
            if (!(command.scale > 0 && command.scale <= 16))
                throw ArtToolUsage{};
        } else if (argument == "--out") {
            command.out = value();
        } else if (argument == "--stop") {
            command.isStop = true;
        } else if (argument == "--steps") {
            command.steps = artToolInteger(value(), 0, 100000);
        } else if (argument.rfind("--", 0) == 0) {
            throw ArtToolUsage{};
        } else if (command.name.empty()) {
            command.name = argument;
        } else {
            command.operands.push_back(argument);
        }
    }
    const bool hasJump = command.frame || command.label;
    if (command.frame && command.label)
        throw ArtToolUsage{};
    if (command.name == "check" || command.name == "dump") {
        if (command.operands.size() != 1 || hasJump || command.out || command.steps || command.isStop)
            throw ArtToolUsage{};
    } else if (command.name == "render") {
        if (command.operands.size() != 2 || !command.out || command.steps || command.isStop)
            throw ArtToolUsage{};
    } else if (command.name == "frames") {
        if (command.operands.size() != 2 || !hasJump || !command.steps || command.out)
            throw ArtToolUsage{};
    } else {
        throw ArtToolUsage{};
    }
    return command;
}

std::shared_ptr<art::SymbolTable> readArtToolLibrary(const std::string& fileName) {
    std::ifstream input(fileName, std::ios::binary);
    if (!input)
        throw std::runtime_error(fileName + ": cannot be read");
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(input), std::istreambuf_iterator<char>()};
    std::string error;
    std::shared_ptr<art::SymbolTable> table = art::ArtArchive::read(bytes, fileName, error);
    if (!table)
        throw std::runtime_error(error);
    return table;
}

std::vector<std::shared_ptr<const art::SymbolDef>> sortedArtSymbols(const art::SymbolTable& table) {
    std::vector<std::shared_ptr<const art::SymbolDef>> symbols;
    for (const auto& [name, symbol] : table.symbols)
        symbols.push_back(symbol);
    std::sort(symbols.begin(), symbols.end(), [](const auto& a, const auto& b) { return a->name < b->name; });
    return symbols;
}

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
    if (table.manifest.empty())
        return std::nullopt;
    try {
        return art::ArtManifest::parse(table.manifest, art::ArtManifest::kFile);
    } catch (const art::ArtFormatError& failure) {
        throw std::runtime_error(failure.what());
    }
}

void checkArtLibrary(const art::SymbolTable& table, std::ostream& output) {
    const std::optional<art::ArtManifest> manifest = artToolManifest(table);
    std::map<art::SymbolBase, size_t> bases;
    size_t children = 0, texts = 0, clips = 0, symbols = 0, bindings = 0;
    for (const auto& [name, symbol] : table.symbols) {
        ++bases[symbol->base];
        // With a manifest, a symbol's declared children are the ones it
        // lists; named items the code needs beyond them are not counted.
        const art::ManifestSymbol* wanted = manifest ? manifest->find(name) : nullptr;
        for (const art::ItemDef& item : symbol->items) {
            if (item.name.empty())
                continue;
            if (wanted && std::none_of(wanted->children.begin(), wanted->children.end(),
                                       [&](const art::ManifestChild& child) { return child.name == item.name; }))
                continue;
            ++children;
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
    size_t missing = 0;
    if (manifest) {
        std::map<std::string, const art::SymbolDef*, std::less<>> byName;
        for (const auto& [name, symbol] : table.symbols)
            byName[name] = symbol.get();
        for (const art::ManifestSymbol& wanted : manifest->symbols)
            missing += manifest->librarySymbol(wanted, byName) ? 0 : 1;
    }
    output << "); declared children " << children << " (text " << texts << ", clip " << clips << ", symbol "
           << symbols << "); binding names " << bindings << "; missing " << missing << "\n";
}

void dumpArtLibrary(const art::SymbolTable& table, std::ostream& output) {
    const std::optional<art::ArtManifest> manifest = artToolManifest(table);
    for (const auto& symbol : sortedArtSymbols(table)) {
        output << "symbol " << symbol->name << " " << art::baseName(symbol->base);
        if (const auto found = table.bitmaps.find(symbol->name); found != table.bitmaps.end())
            output << " " << found->second->width() << "x" << found->second->height();
        if (const art::ManifestSymbol* wanted = manifest ? manifest->find(symbol->name) : nullptr;
            wanted && !wanted->element.empty())
            output << " class " << wanted->element;
        output << "\n";
        for (const art::ItemDef& item : symbol->items) {
            if (!item.name.empty())
                output << "  child " << item.name << " " << artChildKind(item) << "\n";
        }
    }
}

std::shared_ptr<art::SymbolInstance> makeArtToolInstance(const std::shared_ptr<art::SymbolTable>& table,
                                                         const std::string& name) {
    const std::shared_ptr<const art::SymbolDef> symbol = table->find(name);
    if (!symbol)
        throw std::runtime_error("no symbol " + name);
    if (symbol->base != art::SymbolBase::MovieClip)
        throw std::runtime_error(name + " is a " + art::baseName(symbol->base) + " symbol, not a MovieClip");
    // The instance shows its first frame, as it would for one frame on screen.
    auto instance = art::SymbolInstance::create(table, symbol);
    rt::MovieClip::advanceAll();
    rt::MovieClip::runPendingScripts();
    return instance;
}

void renderArtSymbol(const std::shared_ptr<art::SymbolTable>& table, const ArtToolCommand& command) {
    rt::Font::ensureFonts();
    auto instance = makeArtToolInstance(table, command.operands[1]);
    if (command.label)
        instance->gotoAndStop(std::string_view(*command.label));
    else
        instance->gotoAndStop(command.frame.value_or(1));
    const rt::Rectangle bounds = instance->getBounds(instance.get());
    const int width = std::max(1, static_cast<int>(std::ceil(bounds.width * command.scale - 1e-6)));
    const int height = std::max(1, static_cast<int>(std::ceil(bounds.height * command.scale - 1e-6)));
    if (width > 8192 || height > 8192)
        throw std::runtime_error("the picture would be " + std::to_string(width) + "x" +
                                 std::to_string(height));
    auto bitmap = rt::BitmapData::create(width, height, true, 0);
    bitmap->draw(*instance, rt::Matrix(command.scale, 0, 0, command.scale, -bounds.x * command.scale,
                                       -bounds.y * command.scale));
    const rt::ByteArrayPtr png = formats::images::PNGEncoder::encode(*bitmap);
    std::ofstream out(*command.out, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(png->data()), static_cast<std::streamsize>(png->length()));
    if (!out)
        throw std::runtime_error(*command.out + ": cannot be written");
}

void runArtFrames(const std::shared_ptr<art::SymbolTable>& table, const ArtToolCommand& command,
                  std::ostream& output) {
    auto instance = makeArtToolInstance(table, command.operands[1]);
    if (command.label) {
        if (command.isStop)
            instance->gotoAndStop(std::string_view(*command.label));
        else
            instance->gotoAndPlay(std::string_view(*command.label));
    } else if (command.isStop) {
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

} // namespace

int ArtTool::run(const std::vector<std::string>& arguments, std::ostream& output, std::ostream& errors) {
    ArtToolCommand command;
    try {
        command = parseArtTool(arguments);
    } catch (const ArtToolUsage&) {
        errors << kUsage;
        return 2;
    }
    try {
        const std::shared_ptr<art::SymbolTable> table = readArtToolLibrary(command.operands.front());
        if (command.name == "check")
            checkArtLibrary(*table, output);
        else if (command.name == "dump")
            dumpArtLibrary(*table, output);
        else if (command.name == "render")
            renderArtSymbol(table, command);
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
