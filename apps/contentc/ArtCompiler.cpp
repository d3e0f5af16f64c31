/*
 * Turns a folder of art sources into one zip archive held in memory, and writes such archives out.
 * compile gathers symbols from the JSON lists, the painted pictures, the rendered fonts and the
 * placeholders into one library, while a map from entry name to bytes collects the files they
 * need. Once the library passes its checks, the files still lacking are read from disk and the
 * description is added last. compileAll and compileClips run compile for the folders they find and
 * write only after the last one has succeeded; paintPictures skips the archive and writes plain
 * PNG files.
 */
#include "contentc/ArtCompiler.h"

#include "contentc/ArtBitmapFonts.h"
#include "contentc/ArtPictures.h"
#include "contentc/ArtPlaceholders.h"
#include "contentc/ContentError.h"
#include "contentc/FileIo.h"

#include "art/ArtFormat.h"
#include "art/ArtManifest.h"
#include "art/SymbolTable.h"
#include "rt/image/BitmapData.h"
#include "rt/image/ImageDecoder.h"

#include <nlohmann/json.hpp>

#include <map>
#include <set>

namespace contentc {

namespace {

// The English texts beside the art folder (content/texts/en.json), for the
// placeholders' texts; none when the folder has no such neighbour.
ArtPlaceholders::Texts englishTexts(const std::filesystem::path& artFolder) {
    ArtPlaceholders::Texts texts;
    const std::filesystem::path path = artFolder / ".." / "texts" / "en.json";
    if (!std::filesystem::is_regular_file(path))
        return texts;
    const std::vector<uint8_t> bytes = FileIo::readBytes(path);
    // Parsing without exceptions gives a discarded value for broken JSON; that is no object, so it
    // ends in the same error as a file without "messages".
    const auto json = nlohmann::json::parse(bytes.begin(), bytes.end(), nullptr, false);
    if (!json.is_object() || !json.contains("messages") || !json["messages"].is_object())
        throw ContentError(path.generic_string() + ": no \"messages\" object");
    for (const auto& [key, value] : json["messages"].items()) {
        if (value.is_string())
            texts.emplace(key, value.get<std::string>());
    }
    return texts;
}

} // namespace

std::vector<uint8_t> ArtCompiler::compile(const std::filesystem::path& sourceFolder,
                                          const std::string& root) {
    if (!std::filesystem::is_directory(sourceFolder))
        throw ContentError(sourceFolder.generic_string() + ": no such folder");
    art::LibraryDef library;
    library.root = root;
    std::map<std::string, std::vector<uint8_t>> entries;
    // Format errors raised in this block leave as ContentError, so callers have one type to
    // handle.
    try {
        for (const std::string& file : FileIo::listFiles(sourceFolder / "symbols")) {
            // Files in subfolders of symbols/ are passed over, as are other extensions.
            if (file.find('/') != std::string::npos || !file.ends_with(".json"))
                continue;
            const std::filesystem::path path = sourceFolder / "symbols" / file;
            const std::vector<uint8_t> bytes = FileIo::readBytes(path);
            std::vector<art::SymbolDef> symbols = art::ArtFormat::parseSymbolList(
                std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()),
                path.generic_string());
            for (art::SymbolDef& symbol : symbols)
                library.symbols.push_back(std::move(symbol));
        }
        // Pictures and bitmap fonts are made from recipes, so no binaries sit in the sources.
        for (art::SymbolDef& symbol : ArtPictures::paint(sourceFolder, entries))
            library.symbols.push_back(std::move(symbol));
        for (art::SymbolDef& symbol : ArtBitmapFonts::render(sourceFolder, entries))
            library.symbols.push_back(std::move(symbol));
        // This comes before the placeholders are made, so a folder with a manifest but no symbol
        // of its own still fails.
        if (library.symbols.empty())
            throw ContentError((sourceFolder / "symbols").generic_string() + ": no symbols");
        // A folder with a manifest must hold every symbol the game names:
        // what no source authors gets a placeholder, and what is there is
        // checked against it, so a lacking symbol fails here, not in play.
        const std::filesystem::path manifestPath = sourceFolder / art::ArtManifest::kFile;
        if (std::filesystem::exists(manifestPath)) {
            const std::vector<uint8_t> bytes = FileIo::readBytes(manifestPath);
            const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
            const art::ArtManifest manifest = art::ArtManifest::parse(text, manifestPath.generic_string());
            // Collected after the pictures and fonts have joined the library, so a generated
            // symbol counts as authored and gets no placeholder.
            std::set<std::string> authored;
            for (const art::SymbolDef& symbol : library.symbols)
                authored.insert(symbol.name);
            for (art::SymbolDef& symbol :
                 ArtPlaceholders::make(manifest, authored, entries, englishTexts(sourceFolder)))
                library.symbols.push_back(std::move(symbol));
            const std::vector<std::string> faults = manifest.faults(library.symbols);
            if (!faults.empty()) {
                // At most 20 faults are spelled out: the first, then indexes 1 to 19. With 25
                // faults the message ends in "(5 more)".
                std::string message = faults.front();
                for (size_t index = 1; index < faults.size() && index < 20; ++index)
                    message += "\n" + faults[index];
                if (faults.size() > 20)
                    message += "\n(" + std::to_string(faults.size() - 20) + " more)";
                throw ContentError(message);
            }
            entries[art::ArtManifest::kFile] = bytes;
        }
        // Has to wait until the placeholders are in, because symbols may refer to one another
        // whatever source they came from.
        art::ArtFormat::checkLibrary(library);
    } catch (const art::ArtFormatError& error) {
        throw ContentError(error.what());
    }
    for (const art::SymbolDef& symbol : library.symbols) {
        // Generated symbols already have their bytes in the map and must not be looked for on
        // disk. It also means that a file shared by several symbols is read once.
        if (symbol.file.empty() || entries.contains(symbol.file))
            continue;
        // The library entry's name is reserved: a source file of that name would be overwritten by
        // the description stored below.
        if (!FileIo::isInsideFolder(symbol.file) || symbol.file == art::ArtFormat::kLibraryEntry)
            throw ContentError(symbol.sourceFile + ": symbol " + symbol.name + ": file \"" + symbol.file +
                               "\" must be a path inside " + sourceFolder.generic_string());
        std::vector<uint8_t> bytes = FileIo::readBytes(sourceFolder / symbol.file);
        // Byte arrays are packed as they are. For other symbols the file must decode as an image
        // within the side limit, so that a bad picture stops the build instead of failing when the
        // game loads it.
        if (symbol.base != art::SymbolBase::ByteArray) {
            const rt::ImageDecoder::Result image = rt::ImageDecoder::decode(bytes);
            if (!image.ok() || image.bitmap->width() > art::ArtArchive::kMaxBitmapSide ||
                image.bitmap->height() > art::ArtArchive::kMaxBitmapSide)
                throw ContentError(symbol.sourceFile + ": symbol " + symbol.name + ": \"" + symbol.file +
                                   "\" is no image the game can load");
        }
        entries[symbol.file] = std::move(bytes);
    }
    const std::string description = art::ArtFormat::writeLibrary(library);
    entries[art::ArtFormat::kLibraryEntry] = std::vector<uint8_t>(description.begin(), description.end());
    return FileIo::zipArchive(entries);
}

void ArtCompiler::compileAll(const std::filesystem::path& sourceFolder,
                             const std::filesystem::path& outFolder) {
    // Everything is compiled before anything is written, so a fault leaves no half output.
    std::map<std::filesystem::path, std::vector<uint8_t>> outputs;
    outputs[outFolder / kLibraryPath] = compile(sourceFolder);
    const std::filesystem::path clips = sourceFolder / "clips";
    // With an error code, a missing clips folder simply means that there are no loose clips.
    std::error_code error;
    if (std::filesystem::is_directory(clips, error)) {
        // Directory iteration has no fixed order; the sorted set makes the clips compile in the
        // same order everywhere, so the first fault reported is the same too.
        std::set<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(clips)) {
            const std::string name = entry.path().filename().string();
            if (entry.is_directory() && !name.starts_with("."))
                names.insert(name);
        }
        for (const std::string& name : names)
            outputs[outFolder / kClipFolder / (name + kClipExtension)] = compile(clips / name, name);
    }
    for (const auto& [path, bytes] : outputs)
        FileIo::writeBytes(path, bytes);
}

void ArtCompiler::compileClips(const std::filesystem::path& sourceFolder,
                               const std::filesystem::path& outFolder) {
    if (!std::filesystem::is_directory(sourceFolder))
        throw ContentError(sourceFolder.generic_string() + ": no such folder");
    std::set<std::filesystem::path> clips;
    auto walk = std::filesystem::recursive_directory_iterator(sourceFolder);
    for (auto entry = std::filesystem::begin(walk); entry != std::filesystem::end(walk); ++entry) {
        // Linked folders are left out, since is_directory alone would follow the link.
        if (!entry->is_directory() || entry->is_symlink())
            continue;
        // The walk does not go below a clip, so a clip nested inside another is not compiled on
        // its own. The source folder itself is never visited, only what lies under it.
        if (std::filesystem::is_directory(entry->path() / "symbols")) {
            clips.insert(std::filesystem::relative(entry->path(), sourceFolder));
            entry.disable_recursion_pending();
        }
    }
    std::map<std::filesystem::path, std::vector<uint8_t>> outputs;
    // The output keeps the whole folder name, while the root drops just the last extension:
    // "x.y.anim" looks for the root symbol "x.y".
    for (const std::filesystem::path& clip : clips)
        outputs[outFolder / clip] = compile(sourceFolder / clip, clip.stem().string());
    for (const auto& [path, bytes] : outputs)
        FileIo::writeBytes(path, bytes);
}

void ArtCompiler::paintPictures(const std::filesystem::path& sourceFolder,
                                const std::filesystem::path& outFolder) {
    std::map<std::string, std::vector<uint8_t>> files;
    try {
        // Only the painted bytes matter here, so the returned symbols are dropped. Without a
        // pictures folder the map stays empty and nothing is written.
        ArtPictures::paint(sourceFolder, files);
    } catch (const art::ArtFormatError& error) {
        throw ContentError(error.what());
    }
    constexpr std::string_view kPrefix = "pictures/";
    // All names are checked in a pass of their own, so a bad one is found before the first file is
    // written.
    for (const auto& [file, bytes] : files) {
        // The check needs the name without its prefix: "pictures/../x.png" could pass as a path
        // inside, but "../x.png" shows that it would leave outFolder.
        const std::string name = file.substr(kPrefix.size());
        if (!file.starts_with(kPrefix) || !FileIo::isInsideFolder(name))
            throw ContentError(file + ": a picture's name must be a path inside " + outFolder.generic_string());
    }
    for (const auto& [file, bytes] : files)
        FileIo::writeBytes(outFolder / file.substr(kPrefix.size()), bytes);
}

} // namespace contentc
