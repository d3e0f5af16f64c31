// AssetManager: start-up, the stash, the disk cache and the file writes.

#include "managers/assets/AssetManager.h"

#include "engine/app/FileIoAne.h"
#include "engine/app/Globals.h"
#include "engine/util/Utils.h"
#include "formats/utils/ChecksumUtil.h"
#include "managers/assets/MovieClipAssetManager.h"
#include "managers/assets/SnoAssetManager.h"
#include "rt/amf/ByteArray.h"
#include "rt/app/Clock.h"
#include "rt/app/Log.h"
#include "rt/io/File.h"
#include "rt/io/FileStream.h"
#include "rt/lang/Array.h"
#include "rt/lang/Error.h"
#include "rt/lang/PropertyMap.h"

#include <cmath>
#include <exception>
#include <span>

namespace managers {

namespace {

constexpr std::string_view kAssetManagerCacheLog = "AssetManager";
constexpr std::string_view kCacheFolder = "cache";
constexpr std::string_view kAssetManagerCacheAssetsPrefix = "assets/";
// Offsets are doubles on the wire; beyond 2^53 they are no longer exact.
constexpr double kMaxExactWhole = 9007199254740992.0;

// A whole, non-negative number no larger than `limit`.
std::optional<uint64_t> wholeNumber(const rt::Value& value, double limit) {
    // A missing or non-numeric element ends here as nullopt, which parseToc turns into a dropped
    // entry instead of an exception that would lose the whole table.
    if (!value.isNumber())
        return std::nullopt;
    const double number = value.toNumber();
    // The range test has to come before the cast: converting a NaN, an infinity or a negative
    // double to uint64_t is undefined behaviour. The floor comparison refuses fractions, so 12.5
    // fails because floor gives 12. With the limit 0xFFFFFFFF, 4294967295 passes and 4294967296
    // does not, which is what lets parseToc narrow lengths and checksums to 32 bits without loss.
    if (!std::isfinite(number) || number < 0 || number > limit || std::floor(number) != number)
        return std::nullopt;
    return static_cast<uint64_t>(number);
}

std::shared_ptr<rt::File> cacheFolder() {
    return rt::File::applicationStorageDirectory()->resolvePath(kCacheFolder);
}

} // namespace

// ---- start-up -------------------------------------------------------------------------------

void AssetManager::init() {
    if (s_InitStarted)
        return;
    // Set before any work is done, so a start-up step that fails is not tried again by a later
    // call.
    s_InitStarted = true;
    // The asset caches' steps run after every delivery; the movie-clip cache
    // is ready before anything loads.
    if (!s_MovieClipAssetUpdate && !s_ReelAssetUpdate)
        installCacheUpdates();
    // The default steps go in only when neither hook is set. Setting even one of them beforehand
    // keeps both defaults out.
    MovieClipAssetManager::init();
    try {
        // A failure here is logged and start-up goes on, since the stash and the package do not
        // depend on the cache folder.
        cacheFolder()->createDirectory();
    } catch (const rt::Error& error) {
        rt::Log::warning(kAssetManagerCacheLog,
                         std::string("AssetManager: cannot make the cache folder: ") + error.what());
    }

    const std::shared_ptr<rt::File> applicationDirectory = rt::File::applicationDirectory();
    const std::shared_ptr<rt::File> stash = applicationDirectory->resolvePath(kAssetStashPath);
    const std::shared_ptr<game::FileIoAne>& fileIoAne = game::Globals::s_FileIoAne;
    // The tests run left to right: the null check guards the call, and init is asked to map only
    // something that exists and is not a directory. If any test fails, the else branch marks the
    // table as settled at once; otherwise inited() stays false until one of the two handlers below
    // has run.
    if (fileIoAne && stash->exists() && !stash->isDirectory() && fileIoAne->init(stash->nativePath())) {
        rt::Log::info(kAssetManagerCacheLog, "fileIoAne: using stash file");
        // Must be known before the table is parsed, because parseToc checks every entry against
        // this size.
        s_StashSize = stash->size();
        s_TocStream = rt::FileStream::create();
        // Both listeners are attached before openAsync, so neither outcome of the read can arrive
        // unheard.
        s_TocStream->addEventListener(rt::Event::kComplete, rt::EventListener(&assetTocCompleteHandler));
        s_TocStream->addEventListener(rt::Event::kIoError, rt::EventListener(&assetTocErrorHandler));
        s_TocStream->openAsync(*applicationDirectory->resolvePath(kAssetStashTocPath), rt::FileStream::kRead);
    } else {
        s_InitToc = true;
    }

    // Downloads are cached under versioned names and never checked again;
    // a new application version starts the cache afresh.
    if (game::Globals::s_NewAppVersion)
        deleteHttpCacheDirectory();
}

// Reads, inflates and parses the table in one go. Whatever goes wrong on the way leaves
// s_AssetsToc empty, and finishTocRead runs in either case, so a damaged table costs the stash but
// does not hold up start-up.
void AssetManager::assetTocCompleteHandler(rt::Event&) {
    // The local pointer keeps the stream alive to the end of the handler, although finishTocRead
    // clears s_TocStream. A null here means the read has already been finished or dropped.
    const std::shared_ptr<rt::FileStream> stream = s_TocStream;
    if (!stream)
        return;
    try {
        auto bytes = rt::ByteArray::create();
        stream->readBytes(*bytes);
        stream->close();
        SnoAssetManager::inflateCapped(*bytes);
        // parseToc gives nullopt for a value that is not an object. An object without usable
        // members gives an empty table instead, which still counts as a stash in hasStash().
        s_AssetsToc = parseToc(bytes->readObject());
    } catch (const std::exception& error) {
        rt::Log::warning(kAssetManagerCacheLog,
                         std::string("AssetManager: cannot read the stash's table of contents: ") +
                             error.what());
        s_AssetsToc.reset();
    }
    if (s_AssetsToc)
        rt::Log::info(kAssetManagerCacheLog,
                      "AssetManager: stash holds " + std::to_string(s_AssetsToc->size()) + " files");
    finishTocRead();
}

// Ends in the same state as an unreadable table: no entries, but inited() true, so files come from
// the other sources.
void AssetManager::assetTocErrorHandler(rt::Event& event) {
    rt::Log::warning(kAssetManagerCacheLog,
                     "AssetManager: cannot open the stash's table of contents: " + event.toString());
    s_AssetsToc.reset();
    finishTocRead();
}

void AssetManager::finishTocRead() {
    // The exchange empties s_TocStream before the listeners are removed and the stream is closed,
    // so a second call finds null and only sets the flag again.
    if (const std::shared_ptr<rt::FileStream> stream = std::exchange(s_TocStream, nullptr)) {
        stream->removeEventListener(rt::Event::kComplete, rt::EventListener(&assetTocCompleteHandler));
        stream->removeEventListener(rt::Event::kIoError, rt::EventListener(&assetTocErrorHandler));
        stream->close();
    }
    // Set last, once s_AssetsToc has its final value, so that whoever sees inited() return true
    // also sees the finished table.
    s_InitToc = true;
}

// ---- the stash ------------------------------------------------------------------------------

std::optional<AssetManager::StashToc> AssetManager::parseToc(const rt::Value& toc) {
    if (!toc.isObject() || !toc.asObject()) {
        rt::Log::warning(kAssetManagerCacheLog, "AssetManager: the stash's table of contents is not an object");
        return std::nullopt;
    }
    StashToc entries;
    for (const auto& [path, value] : toc.asObject()->dynamicMembers()) {
        const std::shared_ptr<rt::Array> fields = value.as<rt::Array>();
        // Guards each at() below: without four elements all three numbers stay nullopt, and the
        // test that follows stops before it touches element 2.
        const bool hasFour = fields && fields->length() == 4;
        const std::optional<uint64_t> offset =
            hasFour ? wholeNumber(fields->at(0), kMaxExactWhole) : std::nullopt;
        const std::optional<uint64_t> length =
            hasFour ? wholeNumber(fields->at(1), 0xFFFFFFFFu) : std::nullopt;
        const std::optional<uint64_t> crc = hasFour ? wholeNumber(fields->at(3), 0xFFFFFFFFu) : std::nullopt;
        if (!offset || !length || !crc || !fields->at(2).isBoolean()) {
            rt::Log::warning(kAssetManagerCacheLog, "AssetManager: stash entry " + path + " is malformed: dropped");
            continue;
        }
        // The offset is compared first, so the subtraction cannot wrap below zero, and no sum of
        // offset and length is formed. With a stash of 1000 bytes, offset 900 and length 100 pass
        // (100 is not above 1000 - 900), while length 101 is dropped. Offset 1000 with length 0
        // passes as an empty file.
        if (*offset > s_StashSize || *length > s_StashSize - *offset) {
            rt::Log::warning(kAssetManagerCacheLog, "AssetManager: stash entry " + path + " (offset " +
                                              std::to_string(*offset) + ", length " +
                                              std::to_string(*length) + ") lies outside the stash (" +
                                              std::to_string(s_StashSize) + " bytes): dropped");
            continue;
        }
        entries[path] = {*offset, static_cast<uint32_t>(*length), fields->at(2).asBoolean(),
                         static_cast<uint32_t>(*crc)};
    }
    return entries;
}

// Returns the plain bytes of one file, or null when the stash has no usable copy, so the caller
// can go on to the next source. Both s_AssetsToc and s_FileIoAne are dereferenced unchecked: call
// it only when hasStash() is true.
rt::ByteArrayPtr AssetManager::readFromStash(std::string_view urlStr) {
    // The name must match a table key exactly; neither a prefix nor a version is added here. The
    // map's transparent comparison lets it search by string_view without building a string.
    const auto found = s_AssetsToc->find(urlStr);
    if (found == s_AssetsToc->end())
        return nullptr;
    const StashEntry entry = found->second;
    auto bytes = rt::ByteArray::create();
    std::string failure;
    if (!game::Globals::s_FileIoAne->readBytes(*bytes, 0, static_cast<double>(entry.m_Offset),
                                               entry.m_Length)) {
        failure = "the stash refused the read";
    } else {
        try {
            if (entry.m_IsCompressed)
                SnoAssetManager::inflateCapped(*bytes);
        } catch (const std::exception& error) {
            failure = std::string("it does not inflate: ") + error.what();
        }
        // Checked after inflating, because the table's checksum covers the plain bytes. It is
        // skipped when inflating has failed, so the first cause is the one logged.
        if (failure.empty() && formats::utils::ChecksumUtil::CRC32(std::span(bytes->bytes())) != entry.m_Crc)
            failure = "its checksum does not match";
    }
    if (failure.empty()) {
        // Rewinds the array so that whoever receives it reads from the first byte.
        bytes->setPosition(0);
        return bytes;
    }
    // Once is enough: from now on the file comes from the other sources.
    rt::Log::warning(kAssetManagerCacheLog, "AssetManager: stash entry " + found->first + " dropped: " + failure);
    // The erase comes after the log line because it invalidates found, whose key the message uses.
    s_AssetsToc->erase(found);
    return nullptr;
}

// ---- the disk cache -------------------------------------------------------------------------

bool AssetManager::isPathCachable(std::string_view path) {
    if (engine::Utils::hasFilenameHash(path))
        return false;
    // Looks for the text anywhere in the path, so a query after the extension does not hide it.
    if (path.find(".xml") != std::string_view::npos)
        return false;
    // Level files and the data file change without a new name; the server's
    // patch of the data table does not.
    if (path.find(".sno") != std::string_view::npos)
        return path.find("globalDataPatch") != std::string_view::npos;
    return true;
}

std::shared_ptr<rt::File> AssetManager::getHttpCachedVersion(std::string_view urlStr) {
    std::string path(urlStr);
    // The first "http://" or "https://", wherever it stands.
    const size_t plain = path.find("http://");
    const size_t secure = path.find("https://");
    // Removes one scheme only, the earlier of the two, by its length: 7 characters for the plain
    // one, 8 for the secure one. A path with neither is left as it is.
    if (plain != std::string::npos && (secure == std::string::npos || plain < secure))
        path.erase(plain, 7);
    else if (secure != std::string::npos)
        path.erase(secure, 8);
    // Drops everything up to and including the first "assets/", so a package path and its download
    // URL share one cache file. For "host/v2/assets/ui/icon.png" the prefix is found at 8, 8 + 7 =
    // 15 characters go, and "ui/icon.png" remains.
    if (const size_t assets = path.find(kAssetManagerCacheAssetsPrefix); assets != std::string::npos)
        path.erase(0, assets + kAssetManagerCacheAssetsPrefix.size());
    // The text comes from URLs that the server may name: it must stay inside the cache.
    const std::shared_ptr<rt::File> folder = cacheFolder();
    std::shared_ptr<rt::File> file = folder->resolveInside(path);
    // The folder itself is no cache file: "assets/" alone leaves an empty path, which must not be
    // handed out as something to read or overwrite.
    if (!file || file->path() == folder->path())
        return nullptr;
    return file;
}

void AssetManager::deleteHttpCacheDirectory() {
    rt::Log::info(kAssetManagerCacheLog, "AssetManager.deleteHttpCacheDirectory");
    const std::shared_ptr<rt::File> folder = cacheFolder();
    if (!folder->exists())
        return;
    try {
        // Deletes the folder with its contents. A failure is only logged, so start-up goes on with
        // whatever is left of the old cache.
        folder->deleteDirectory(true);
    } catch (const rt::Error& error) {
        rt::Log::warning(kAssetManagerCacheLog, std::string("AssetManager: cannot delete the cache: ") + error.what());
    }
}

// ---- writing --------------------------------------------------------------------------------

void AssetManager::writeByteArrayToFile(const rt::File& file, const rt::ByteArray& bytes) {
    // A failed write costs only a later download: the bytes are delivered anyway.
    if (const rt::FileWriteResult result = rt::writeFileAtomically(file.path(), std::span(bytes.bytes()));
        !result)
        rt::Log::warning(kAssetManagerCacheLog, "AssetManager: cannot cache a download: " + result.error);
}

rt::FileWriteResult AssetManager::writeStringToFile(const rt::File& file, std::string_view text) {
    return rt::writeFileAtomically(file.path(), text);
}

// Shared end of the three write...ToCacheFile methods. An empty result stands for each failure
// handled here: no temporary file, a path that leaves storage, or a failed write. The log tells
// them apart.
std::string AssetManager::writeToStorage(std::string_view path, const std::vector<uint8_t>& bytes) {
    std::shared_ptr<rt::File> file;
    try {
        file = path.empty() ? rt::File::createTempFile()
                            : rt::File::applicationStorageDirectory()->resolveInside(path);
    } catch (const rt::Error& error) {
        rt::Log::warning(kAssetManagerCacheLog, std::string("AssetManager: no temporary file: ") + error.what());
        return {};
    }
    if (!file) {
        rt::Log::warning(kAssetManagerCacheLog,
                         "AssetManager: refusing to write outside storage: " + std::string(path));
        return {};
    }
    file->setPreventBackup(true);
    if (const rt::FileWriteResult result = rt::writeFileAtomically(file->path(), std::span(bytes)); !result) {
        rt::Log::warning(kAssetManagerCacheLog, "AssetManager: " + result.error);
        return {};
    }
    return file->nativePath();
}

std::string AssetManager::writeByteArrayToCacheFile(std::string_view path, const rt::ByteArray& bytes) {
    return writeToStorage(path, bytes.bytes());
}

std::string AssetManager::writeObjectToCacheFile(std::string_view path, const rt::Value& obj) {
    rt::ByteArray bytes;
    bytes.writeObject(obj);
    return writeToStorage(path, bytes.bytes());
}

std::string AssetManager::writeStringToCacheFile(std::string_view path, std::string_view text) {
    return writeToStorage(path, std::vector<uint8_t>(text.begin(), text.end()));
}

// Tests by really writing, so it holds `size` bytes of zeros in memory for the duration. Failing
// to allocate them, to write them or to delete the file again all count as "no".
bool AssetManager::tryWritingAppStorage(int32_t size) {
    // Declared outside the try block so that the handler can still reach the file. It stays null
    // if the failure came before the path was resolved.
    std::shared_ptr<rt::File> file;
    try {
        const auto now = static_cast<int64_t>(rt::clock().wallTime());
        file = rt::File::applicationStorageDirectory()->resolvePath("dummy" + std::to_string(now));
        file->setPreventBackup(true);
        rt::FileStream stream;
        stream.open(*file, rt::FileStream::kWrite);
        // A negative size is taken as 0: -5 gives an empty buffer, and the call then only tests
        // that a file can be created and deleted.
        const std::vector<uint8_t> zeros(static_cast<size_t>(std::max(size, 0)));
        stream.writeBytes(zeros.data(), zeros.size());
        stream.close();
        file->deleteFile();
        return true;
    } catch (const std::exception& error) {
        rt::trace(std::string("Error: ") + error.what());
        // A half-written scratch file would take the very space that ran out.
        std::error_code ignored;
        // The stream was destroyed when the exception left the try block, so it no longer exists
        // when the file is removed. The error_code overload reports a failed removal without
        // throwing out of this handler.
        if (file)
            std::filesystem::remove(file->path(), ignored);
        return false;
    }
}

// ---- where a file would come from -----------------------------------------------------------

std::optional<std::string> AssetManager::getFileUrl(std::string_view urlStr) {
    if (urlStr.empty() || urlStr.back() == '/')
        return std::nullopt;
    // An absolute URL skips the package lookup. Other paths are looked up under their plain name,
    // as versioned names apply to downloads only: "ui/icon.png" gives "assets/ui/icon.png" if that
    // file exists.
    if (!engine::Utils::isAbsoluteUrl(urlStr)) {
        std::string package = packagePath(urlStr);
        const std::shared_ptr<rt::File> file = rt::File::applicationDirectory()->resolveInside(package);
        if (file && file->exists())
            return package;
    }
    std::string url = versionedFilename(urlStr);
    // Tested again on the result, since the versioned name may itself be an absolute URL; only a
    // relative name still needs getAssetUrl, whose failure becomes nullopt.
    if (!engine::Utils::isAbsoluteUrl(url)) {
        try {
            url = game::Globals::getAssetUrl(url);
        } catch (const rt::Error& error) {
            rt::Log::warning(kAssetManagerCacheLog,
                             "AssetManager: no URL for " + std::string(urlStr) + ": " + error.what());
            return std::nullopt;
        }
    }
    // Done last, so the addition goes onto the finished URL and not into the name that getAssetUrl
    // receives.
    if (isDebugBuildOnDev())
        url = engine::Utils::addFilenameHash(url);
    return url;
}

} // namespace managers
