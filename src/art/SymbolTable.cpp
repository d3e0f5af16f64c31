#include "art/SymbolTable.h"

#include "art/ArtFormat.h"
#include "art/ArtManifest.h"

#include "formats/zip/Zip.h"
#include "formats/zip/ZipFile.h"
#include "rt/amf/ByteArray.h"
#include "rt/events/Event.h"
#include "rt/image/BitmapData.h"
#include "rt/image/ImageDecoder.h"
#include "rt/lang/Error.h"

#include <cstring>

namespace art {

std::shared_ptr<const SymbolDef> SymbolTable::find(const std::string& name) const {
    const auto found = symbols.find(name);
    return found == symbols.end() ? nullptr : found->second;
}

std::shared_ptr<SymbolTable> SymbolTable::mergedWith(const SymbolTable& later) const {
    auto merged = std::make_shared<SymbolTable>(*this);
    for (const auto& [name, symbol] : later.symbols) {
        merged->symbols[name] = symbol;
        merged->bitmaps.erase(name);
        merged->files.erase(name);
    }
    for (const auto& [name, bitmap] : later.bitmaps)
        merged->bitmaps[name] = bitmap;
    for (const auto& [name, file] : later.files)
        merged->files[name] = file;
    merged->root = later.root;
    if (!later.manifest.empty())
        merged->manifest = later.manifest;
    return merged;
}

namespace {

constexpr uint8_t kArtZipSignature[] = {'P', 'K', 3, 4};

// A name that stays inside the archive: relative, no "." or ".." parts, no
// backslashes, no empty parts.
bool isSafeArtEntryName(const std::string& name) {
    if (name.empty() || name.size() > ArtFormat::kMaxNameLength || name.front() == '/' ||
        name.find('\\') != std::string::npos || name.find('\0') != std::string::npos ||
        name.find(':') != std::string::npos)
        return false;
    size_t start = 0;
    while (start <= name.size()) {
        const size_t end = std::min(name.find('/', start), name.size());
        const std::string_view part(name.data() + start, end - start);
        if (part.empty() || part == "." || part == "..")
            return false;
        start = end + 1;
    }
    return true;
}

} // namespace

bool ArtArchive::isArtContainer(std::span<const uint8_t> bytes) {
    return bytes.size() >= sizeof kArtZipSignature &&
           std::memcmp(bytes.data(), kArtZipSignature, sizeof kArtZipSignature) == 0;
}

std::shared_ptr<SymbolTable> ArtArchive::read(std::span<const uint8_t> bytes, const std::string& source,
                                              std::string& error) {
    error.clear();
    rt::ByteArray archive(std::vector<uint8_t>(bytes.begin(), bytes.end()));
    auto zip = formats::zip::Zip::create();
    std::string parseError;
    zip->addEventListener("parseError", [&parseError](rt::Event& event) { parseError = event.toString(); });
    try {
        zip->loadBytes(archive);
    } catch (const rt::Error& failure) {
        error = source + ": damaged archive: " + failure.message();
        return nullptr;
    } catch (const std::exception& failure) {
        error = source + ": damaged archive: " + failure.what();
        return nullptr;
    }
    if (!parseError.empty()) {
        error = source + ": the archive ends early";
        return nullptr;
    }
    if (zip->getFileCount() > kMaxEntries) {
        error = source + ": more than " + std::to_string(kMaxEntries) + " entries";
        return nullptr;
    }
    // Names and sizes are checked before anything is inflated.
    std::unordered_map<std::string, formats::zip::ZipFilePtr> entries;
    uint64_t total = 0;
    for (uint32_t index = 0; index < zip->getFileCount(); ++index) {
        formats::zip::ZipFilePtr file = zip->getFileAt(index);
        const std::string& name = file->filename();
        if (!isSafeArtEntryName(name)) {
            error = source + ": entry \"" + name + "\" points outside the archive";
            return nullptr;
        }
        if (file->sizeUncompressed() > kMaxEntryBytes) {
            error = source + ": entry \"" + name + "\" is larger than " + std::to_string(kMaxEntryBytes) +
                    " bytes";
            return nullptr;
        }
        total += file->sizeUncompressed();
        if (total > kMaxTotalBytes) {
            error = source + ": the archive holds more than " + std::to_string(kMaxTotalBytes) + " bytes";
            return nullptr;
        }
        if (!entries.emplace(name, file).second) {
            error = source + ": entry \"" + name + "\" is there twice";
            return nullptr;
        }
    }
    const auto content = [&](const std::string& name) -> std::shared_ptr<rt::ByteArray> {
        const auto found = entries.find(name);
        if (found == entries.end())
            return nullptr;
        return found->second->content();
    };

    auto table = std::make_shared<SymbolTable>();
    try {
        const std::shared_ptr<rt::ByteArray> description = content(ArtFormat::kLibraryEntry);
        if (!description) {
            error = source + ": no " + ArtFormat::kLibraryEntry;
            return nullptr;
        }
        LibraryDef library = ArtFormat::parseLibrary(
            std::string_view(reinterpret_cast<const char*>(description->data()), description->length()),
            source + "/" + ArtFormat::kLibraryEntry);
        for (SymbolDef& symbol : library.symbols)
            symbol.sourceFile = source + "/" + ArtFormat::kLibraryEntry;
        ArtFormat::checkLibrary(library);
        table->root = library.root;
        if (const std::shared_ptr<rt::ByteArray> manifest = content(ArtManifest::kFile))
            table->manifest.assign(reinterpret_cast<const char*>(manifest->data()), manifest->length());
        for (SymbolDef& symbol : library.symbols) {
            if (!symbol.file.empty()) {
                if (!isSafeArtEntryName(symbol.file)) {
                    error = source + ": symbol " + symbol.name + ": file \"" + symbol.file +
                            "\" points outside the archive";
                    return nullptr;
                }
                const std::shared_ptr<rt::ByteArray> data = content(symbol.file);
                if (!data) {
                    error = source + ": symbol " + symbol.name + ": no entry \"" + symbol.file + "\"";
                    return nullptr;
                }
                if (symbol.base == SymbolBase::ByteArray) {
                    table->files[symbol.name] = std::make_shared<const std::vector<uint8_t>>(data->bytes());
                } else {
                    rt::ImageDecoder::Result image = rt::ImageDecoder::decode({data->data(), data->length()});
                    if (!image.ok() || image.bitmap->width() > kMaxBitmapSide ||
                        image.bitmap->height() > kMaxBitmapSide) {
                        error = source + ": symbol " + symbol.name + ": \"" + symbol.file +
                                "\" is no usable image" + (image.ok() ? "" : ": " + image.error);
                        return nullptr;
                    }
                    table->bitmaps[symbol.name] = image.bitmap;
                }
            }
            std::string name = symbol.name;
            table->symbols[name] = std::make_shared<const SymbolDef>(std::move(symbol));
        }
    } catch (const ArtFormatError& failure) {
        error = failure.what();
        return nullptr;
    } catch (const rt::Error& failure) {
        error = source + ": damaged entry: " + failure.message();
        return nullptr;
    }
    return table;
}

} // namespace art
