/*
 * Turns the bytes of an art archive into a table of symbols and gives out their pictures and data
 * by name. ArtArchive::read opens the ZIP, checks entry names and declared sizes, parses and
 * checks the library description, then fills the table symbol by symbol. Of a picture it reads
 * only the header; the encoded bytes go into a LazyBitmap, which decodes them when
 * SymbolTable::bitmap asks. A fault found on the way gives null and an error text, so a
 * half-filled table is not handed out. mergedWith joins two tables into a new one and leaves both
 * as they were.
 */
#include "art/SymbolTable.h"

#include "art/ArtFormat.h"
#include "art/ArtManifest.h"

#include "formats/zip/Zip.h"
#include "formats/zip/ZipFile.h"
#include "rt/amf/ByteArray.h"
#include "rt/app/Log.h"
#include "rt/events/Event.h"
#include "rt/image/BitmapData.h"
#include "rt/image/ImageDecoder.h"
#include "rt/lang/Error.h"

#include <cstring>
#include <optional>
#include <utility>

namespace art {

namespace {

constexpr std::string_view kSymbolTableLog = "ArtLibrary";

} // namespace

LazyBitmap::LazyBitmap(std::shared_ptr<const std::vector<uint8_t>> encoded, int width, int height,
                       std::string label)
    : m_Encoded(std::move(encoded)), m_Width(width), m_Height(height), m_Label(std::move(label)) {}

// Width and height never change, so a picture takes the same branch on every call. That lets
// m_Once serve two ends: for a large picture it limits the log to one line, for a small one it
// guards the single decode, and other threads wait there until m_Bitmap is settled.
std::shared_ptr<rt::BitmapData> LazyBitmap::get() const {
    // Four bytes a pixel, multiplied in 64 bits. A 512 x 512 picture is exactly 1048576 bytes and
    // is kept; 513 x 512 is over the limit and is decoded anew on each call.
    if (static_cast<int64_t>(m_Width) * m_Height * 4 > kKeptDecodedBytesMax) {
        rt::ImageDecoder::Result image = rt::ImageDecoder::decode(*m_Encoded);
        if (image.ok() && image.bitmap->width() == m_Width && image.bitmap->height() == m_Height)
            return std::move(image.bitmap);
        std::call_once(m_Once, [&] {
            rt::Log::error(kSymbolTableLog, m_Label + " is no usable image" +
                                                (image.ok() ? ": its size changed" : ": " + image.error));
        });
        return nullptr;
    }
    // A failed decode is final too: m_Bitmap stays null, and later calls return null without a new
    // try or another log line.
    std::call_once(m_Once, [this] {
        rt::ImageDecoder::Result image = rt::ImageDecoder::decode(*m_Encoded);
        if (image.ok() && image.bitmap->width() == m_Width && image.bitmap->height() == m_Height)
            m_Bitmap = std::move(image.bitmap);
        else
            rt::Log::error(kSymbolTableLog, m_Label + " is no usable image" +
                                                (image.ok() ? ": its size changed" : ": " + image.error));
        // The file is not needed again either way.
        m_Encoded.reset();
    });
    return m_Bitmap;
}

std::shared_ptr<const SymbolDef> SymbolTable::find(const std::string& name) const {
    const auto found = symbols.find(name);
    return found == symbols.end() ? nullptr : found->second;
}

std::shared_ptr<rt::BitmapData> SymbolTable::bitmap(const std::string& name) const {
    const auto found = bitmaps.find(name);
    return found == bitmaps.end() ? nullptr : found->second->get();
}

// The copy duplicates pointers, not symbols or pictures, so the merged table shares decoded
// bitmaps with its sources. The drawn item cache is this table's; the one in later is not taken
// over.
std::shared_ptr<SymbolTable> SymbolTable::mergedWith(const SymbolTable& later) const {
    auto merged = std::make_shared<SymbolTable>(*this);
    for (const auto& [name, symbol] : later.symbols) {
        merged->symbols[name] = symbol;
        // A name is replaced as a whole: if X is a bitmap here and a clip without a file in later,
        // the old picture must not be found under X. The erasing has to come before the loops
        // below, which put in the data that later does have.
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
constexpr uint8_t kArtPngSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

// Reads count bytes, highest first: 0x01 0x02 gives 258. The caller makes sure that at + count
// stays within the bytes, and count is at most 4, the size of the result.
uint32_t bigEndian(std::span<const uint8_t> bytes, size_t at, size_t count) {
    uint32_t value = 0;
    for (size_t index = 0; index < count; ++index)
        value = value << 8 | bytes[at + index];
    return value;
}

// The picture's size from its file's header, without decoding it: a PNG's
// first chunk (IHDR) or a JPEG's frame header. Nothing for anything else or a
// header cut short. The walk over JPEG segments moves forward every step.
std::optional<std::pair<uint32_t, uint32_t>> artPictureSize(std::span<const uint8_t> bytes) {
    // The 24 bytes are 8 of signature, 4 of chunk length, 4 of chunk type, then the width at 16
    // and the height at 20.
    if (bytes.size() >= 24 && std::memcmp(bytes.data(), kArtPngSignature, sizeof kArtPngSignature) == 0) {
        if (std::memcmp(bytes.data() + 12, "IHDR", 4) != 0)
            return std::nullopt;
        return std::make_pair(bigEndian(bytes, 16, 4), bigEndian(bytes, 20, 4));
    }
    if (bytes.size() < 4 || bytes[0] != 0xFF || bytes[1] != 0xD8 || bytes[2] != 0xFF)
        return std::nullopt;
    size_t at = 2;
    while (at + 4 <= bytes.size()) {
        if (bytes[at] != 0xFF)
            return std::nullopt;
        const uint8_t marker = bytes[at + 1];
        if (marker == 0xFF) {
            ++at;
            continue;
        }
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8)) {
            at += 2;
            continue;
        }
        // End of image or start of scan: a frame header comes before either, so there is no size
        // left to find.
        if (marker == 0xD9 || marker == 0xDA)
            return std::nullopt;
        const size_t length = bigEndian(bytes, at + 2, 2);
        // 0xC4, 0xC8 and 0xCC lie among the frame markers but stand for Huffman tables, a reserved
        // extension and arithmetic coding conditions, so their segments hold no size.
        const bool isFrame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (isFrame) {
            if (length < 7 || at + 9 > bytes.size())
                return std::nullopt;
            // The file has the height first, at 5, and the width at 7; the pair is turned round to
            // give the width first, as for a PNG.
            return std::make_pair(bigEndian(bytes, at + 7, 2), bigEndian(bytes, at + 5, 2));
        }
        if (length < 2)
            return std::nullopt;
        // The length counts its own two bytes but not the marker's: a segment at 2 with length 16
        // is followed by one at 20.
        at += 2 + length;
    }
    return std::nullopt;
}

// A name that stays inside the archive: relative, no "." or ".." parts, no
// backslashes, no empty parts.
bool isSafeArtEntryName(const std::string& name) {
    if (name.empty() || name.size() > ArtFormat::kMaxNameLength || name.front() == '/' ||
        name.find('\\') != std::string::npos || name.find('\0') != std::string::npos ||
        name.find(':') != std::string::npos)
        return false;
    size_t start = 0;
    // Runs up to start == size so that the part after a trailing slash is seen: "a/" gives "a" and
    // then an empty part, and is refused. Directory entries, whose names end in a slash, are
    // refused the same way.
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
    // This error arrives as an event, not an exception, so it is kept in a string and looked at
    // once loadBytes has returned.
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
    // Entries within their own limit can still be too much together: of three with 30 MiB each,
    // the third brings the sum to 90 MiB, over the 64 allowed.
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
                // Only a ByteArray symbol's file is taken as raw data; a file named by a symbol of
                // another base must be a picture.
                if (symbol.base == SymbolBase::ByteArray) {
                    table->files[symbol.name] = std::make_shared<const std::vector<uint8_t>>(data->bytes());
                } else {
                    const auto size = artPictureSize({data->data(), data->length()});
                    if (!size || size->first == 0 || size->second == 0 || size->first > kMaxBitmapSide ||
                        size->second > kMaxBitmapSide ||
                        uint64_t{size->first} * size->second > uint64_t{rt::BitmapData::kMaxPixels}) {
                        error = source + ": symbol " + symbol.name + ": \"" + symbol.file +
                                "\" is no usable image";
                        return nullptr;
                    }
                    table->bitmaps[symbol.name] = std::make_shared<const LazyBitmap>(
                        std::make_shared<const std::vector<uint8_t>>(data->data(), data->data() + data->length()),
                        static_cast<int>(size->first), static_cast<int>(size->second),
                        source + ": symbol " + symbol.name + ": \"" + symbol.file + "\"");
                }
            }
            // The name is copied out first because the next line moves the symbol away, its name
            // included.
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
