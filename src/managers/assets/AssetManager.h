#pragma once

#include "managers/assets/loader/LoadPendingCallbackVO.h"
#include "rt/Forward.h"
#include "rt/io/AtomicFile.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rt {
class File;
class FileStream;
class URLStream;
} // namespace rt

namespace managers {

namespace loader {
class LoadArgumentsVO;
}

// The one road by which the game gets the bytes of a content file. A caller
// names the file by a path relative to "assets/" (with or without that
// prefix) or by an absolute URL, hands over a LoadArgumentsVO and gets a
// cancel key back at once. The bytes come from the first source that holds
// the file:
//   1. the stash: one large file in the application directory, memory-mapped
//      by FileIoAne, with a table of contents (below);
//   2. the application directory, under "assets/";
//   3. the disk cache of earlier downloads, "cache/" in application storage;
//   4. a download from the content-delivery network.
// Completions never run inside loadAsset: they run from update, which the
// frame (and, during start-up, InitManager's tick) calls once per step.
// Errors reach m_OnError from the platform's events, or from update when a
// download is given up. AssetManager knows nothing of file formats.
//
// Downloads: a download that makes no progress for kUrlStreamTimeout ms is
// restarted, at most kMaxRetries times; the next time-out gives it up
// (m_OnError with an "ioError" event, the issue "loadFailure"). A failed
// attempt is restarted the same way and tells the owner nothing; a client
// error status (4xx except 408 and 429) gives up at once. Only 2xx replies
// are delivered and written to the disk cache.
//
// The stash's table of contents, "assetsTociOS.amf", is one AMF 3 value
// compressed with raw DEFLATE (no zlib header): an anonymous dynamic object
// (an associative array is read the same way) whose member names are asset
// paths exactly as callers pass them to loadAsset, without "assets/" added,
// and whose values are dense arrays of four elements, in this order:
//   [0] offset of the stored bytes in "assetsStashiOS.amf": a whole number
//       (AMF integer, or double beyond 2^28 - 1);
//   [1] length of the stored bytes: a whole number below 2^32;
//   [2] Boolean: the stored bytes are raw DEFLATE and are inflated after
//       reading;
//   [3] CRC-32 (ISO 3309, as ZIP uses it) of the plain bytes after any
//       inflating: a whole number below 2^32.
// The stash is the stored bytes of the files back to back; nothing else in
// it is read. Entries that are malformed or lie outside the stash are dropped
// when the table is read (one log line each); a read that is refused, does
// not inflate or fails its checksum drops the entry then. Dropped files load
// from the other sources.
//
// All members are static; everything runs on the main thread.
class AssetManager {
public:
    using LoadArgumentsPtr = std::shared_ptr<loader::LoadArgumentsVO>;
    // The per-frame step of an asset cache; receives update's dt.
    using CacheUpdate = std::function<void(int32_t dt)>;
    // The name under which a path's registered content version is fetched
    // and cached ("ui/icon.png" at version 1500000: "ui/icon_1500000.png").
    using VersionedFilenameFunction = std::function<std::string(std::string_view path)>;

    static constexpr int32_t kInvalidCancelKey = 0;
    static constexpr int32_t kMaxOpenFileStreams = 64;
    // Milliseconds without progress after which a download is restarted.
    static constexpr int32_t kUrlStreamTimeout = 8000;
    // Restarts allowed; the next time-out gives the download up.
    static constexpr int32_t kMaxRetries = 5;
    // Deliveries in the budget pass of one update.
    static constexpr int32_t kLowPriorityCallbackPerFrame = 10;
    static constexpr uint32_t kUpdateFlagNone = 0;
    // Delivers only loads whose flags are exactly kFlagSafe in the priority
    // passes, and skips the asset caches' steps.
    static constexpr uint32_t kUpdateFlagSafeOnly = 1;

    static constexpr int32_t kAssetTypeUnknown = -1;
    static constexpr int32_t kAssetTypeReel = 0;
    static constexpr int32_t kAssetTypeSwf = 1;
    static constexpr int32_t kAssetTypeAtf = 2;
    static constexpr int32_t kAssetTypePng = 3;
    static constexpr std::string_view kReelExtension = "zip";
    static constexpr std::string_view kSwfExtension = "swf";
    static constexpr std::string_view kAtfExtension = "atf";
    static constexpr std::string_view kPngExtension = "png";

    static constexpr std::string_view kAssetStashPath = "assetsStashiOS.amf";
    static constexpr std::string_view kAssetStashTocPath = "assetsTociOS.amf";

    AssetManager() = delete;

    // ---- start-up ----
    // Makes the cache folder, maps the stash and starts reading its table of
    // contents, and empties the cache after an update of the application.
    // Runs once; later calls do nothing.
    static void init();
    // The table of contents is read, failed, or not needed.
    static bool inited() { return s_InitToc; }
    // Back to the state at process start, dropping every load (tests).
    static void reset();

    // ---- loading ----
    // Returns the cancel key, or kInvalidCancelKey when nothing was started
    // (an empty path, or one ending in "/"). A null args loads and drops the bytes.
    static int32_t loadAsset(std::string_view urlStr, LoadArgumentsPtr args);
    // The local sources only (stash, then application directory);
    // kInvalidCancelKey when neither holds the file.
    static int32_t loadAssetFile(std::string_view urlStr, LoadArgumentsPtr args);
    // Cancels the request in whatever state it is: neither callback runs
    // afterwards. Unknown keys and kInvalidCancelKey are ignored.
    static void unload(int32_t cancelKey);
    // Counts up from 1, wraps from 2147483647 to -2147483648, never gives 0.
    static int32_t generateCancelKey();
    // The next key is seed + 1, passing over 0 (tests).
    static void setCancelKeySeed(int32_t seed) { s_CancelKeySeed = seed; }
    // By the text after the last ".": "zip", "swf", "atf", "png"; else kAssetTypeUnknown.
    static int32_t getAssetTypeFromUrlStr(std::string_view urlStr);
    // File reads open now (downloads are not counted).
    static int32_t getNumLoadingAssets() { return s_NumOpenFileStreams; }
    // Finished loads delivered since start.
    static int32_t getNumTotalReadAssets() { return s_NumTotalReadAssets; }
    // Where a file would be loaded from: its package path, or its download
    // URL; nullopt for an empty path or one ending in "/". Looks at neither
    // the stash nor the disk cache.
    static std::optional<std::string> getFileUrl(std::string_view urlStr);
    // Installs the versioned-name function (null: names stay as they are).
    static void setVersionedFilenameFunction(VersionedFilenameFunction function) {
        s_VersionedFilename = std::move(function);
    }

    // ---- delivery ----
    // Opens queued file reads, restarts stalled downloads, delivers finished
    // loads (all High, then all Normal, then up to ten more in order of
    // arrival whatever their priority) and then runs the movie-clip and
    // animation-library caches' steps. A throwing completion is logged and
    // not called again.
    static void update(int32_t dt, uint32_t flags);
    // The asset caches' per-frame steps, run after delivery (null: none).
    // init and reset install MovieClipAssetManager's and ReelAssetManager's.
    static void setMovieClipAssetUpdate(CacheUpdate update) { s_MovieClipAssetUpdate = std::move(update); }
    static void setReelAssetUpdate(CacheUpdate update) { s_ReelAssetUpdate = std::move(update); }

    // ---- disk cache ----
    // Not with a cache-busting tag ("?tmp=", "&tmp="), not ".xml", and ".sno"
    // only for "globalDataPatch".
    static bool isPathCachable(std::string_view path);
    // The cache file for a path or URL: "cache/" + what follows the first
    // "assets/" (the whole text after the scheme when there is none). Null
    // when that would not lie inside the cache folder. The file need not exist.
    static std::shared_ptr<rt::File> getHttpCachedVersion(std::string_view urlStr);

    // ---- writing (atomic: the old content or the new, never a mix) ----
    // The text's UTF-8 bytes, no length prefix.
    [[nodiscard]] static rt::FileWriteResult writeStringToFile(const rt::File& file, std::string_view text);
    // Into `path` inside application storage (a new temporary file when
    // `path` is empty); the file's native path, or "" when the path is
    // refused or the write fails.
    static std::string writeByteArrayToCacheFile(std::string_view path, const rt::ByteArray& bytes);
    // One AMF 3 value.
    static std::string writeObjectToCacheFile(std::string_view path, const rt::Value& obj);
    static std::string writeStringToCacheFile(std::string_view path, std::string_view text);
    // Whether `size` bytes can be written to application storage: writes
    // and deletes a scratch file, which is deleted on failure too.
    static bool tryWritingAppStorage(int32_t size);

    // ---- state for tests and diagnostics ----
    static bool hasStash() { return s_AssetsToc.has_value(); }
    static std::size_t stashEntryCount() { return s_AssetsToc ? s_AssetsToc->size() : 0; }
    static std::size_t queuedReadCount() { return s_PendingLoads.size(); }
    static std::size_t finishedLoadCount() { return s_AssetLoadedCallbacks.size(); }
    static std::size_t downloadCount() { return s_HttpProgressElements.size(); }

private:
    // A file read waiting for a free stream.
    struct PendingLoad {
        std::shared_ptr<rt::File> m_File;
        LoadArgumentsPtr m_LoadArgumentsVO;
        int32_t m_CancelKey = kInvalidCancelKey;
        std::string m_UrlStr;
    };
    // A transfer in flight: its stream (owned here), key and source.
    struct CancelKeyEntry {
        std::shared_ptr<rt::EventDispatcher> m_Stream;
        int32_t m_CancelKey = kInvalidCancelKey;
        std::string m_UrlStr;
    };
    // The watch record of one download.
    struct HttpProgressElement {
        std::shared_ptr<rt::URLStream> m_UrlStream;
        // The final URL requested.
        std::string m_UrlStr;
        // Bytes available at the last sign of progress.
        uint32_t m_LastByteOffset = 0;
        // getTimer at the last sign of progress.
        int32_t m_LastTime = 0;
        bool m_Connected = false;
        int32_t m_NumRetries = 0;
        // The current attempt's response status; 0 until one arrives.
        int32_t m_HttpStatus = 0;
    };
    using HttpProgressPtr = std::shared_ptr<HttpProgressElement>;
    // One file of the stash, as its table of contents gives it.
    struct StashEntry {
        uint64_t m_Offset = 0;
        uint32_t m_Length = 0;
        bool m_IsCompressed = false;
        uint32_t m_Crc = 0;
    };
    using StashToc = std::map<std::string, StashEntry, std::less<>>;

    // ---- requests ----
    static int32_t loadAssetHttp(std::string_view urlStr, LoadArgumentsPtr args);
    static void loadAssetFileWithCancelKey(std::shared_ptr<rt::File> file, LoadArgumentsPtr args,
                                           int32_t cancelKey, std::string urlStr);
    static rt::ByteArrayPtr readFromStash(std::string_view urlStr);
    static void removeCancelKey(int32_t cancelKey);
    static std::string versionedFilename(std::string_view urlStr);
    // "assets/" + the path, unless it has the prefix already.
    static std::string packagePath(std::string_view urlStr);
    static bool isDebugBuildOnDev();

    // ---- completion ----
    static void fileCompleteHandler(rt::Event& event);
    static void httpLoadCompleteHandler(rt::Event& event);
    static void httpStatusHandler(rt::Event& event);
    static void loadErrorHandler(rt::Event& event);
    static void failFileRead(rt::FileStream& stream, rt::Event& event);
    static void giveUp(const HttpProgressPtr& record, rt::Event* failure);
    static void restartDownload(HttpProgressElement& record, int32_t now);
    static void invokeCallbackByTarget(const loader::LoadPendingCallbackVO& finished);
    static void deliverByPriority(uint32_t priority, bool isSafeOnly);
    static void watchDownloads(int32_t now);
    static void addHttpProgressMonitor(const std::shared_ptr<rt::URLStream>& stream, std::string urlStr);
    static HttpProgressPtr findHttpProgressMonitor(const rt::EventDispatcher* stream);
    static HttpProgressPtr removeHttpProgressMonitor(const rt::EventDispatcher* stream);
    static void addDownloadListeners(rt::URLStream& stream);
    static void removeDownloadListeners(rt::URLStream& stream);
    static void removeFileListeners(rt::FileStream& stream);
    static void reportLoadFailure(const std::string& urlStr);

    // ---- stash and cache ----
    static void assetTocCompleteHandler(rt::Event& event);
    static void assetTocErrorHandler(rt::Event& event);
    static void finishTocRead();
    static std::optional<StashToc> parseToc(const rt::Value& toc);
    static void deleteHttpCacheDirectory();
    static void installCacheUpdates();
    static void writeByteArrayToFile(const rt::File& file, const rt::ByteArray& bytes);
    static std::string writeToStorage(std::string_view path, const std::vector<uint8_t>& bytes);

    static inline int32_t s_CancelKeySeed = -1;
    static inline std::map<const rt::EventDispatcher*, LoadArgumentsPtr> s_CallbackDict;
    static inline std::map<const rt::EventDispatcher*, CancelKeyEntry> s_CancelKeys;
    static inline std::vector<loader::LoadPendingCallbackVO> s_AssetLoadedCallbacks;
    static inline std::deque<PendingLoad> s_PendingLoads;
    static inline int32_t s_NumOpenFileStreams = 0;
    static inline std::vector<HttpProgressPtr> s_HttpProgressElements;
    static inline int32_t s_NumTotalReadAssets = 0;
    static inline std::optional<StashToc> s_AssetsToc;
    // Bytes of the mapped stash, which every table entry must lie within.
    static inline uint64_t s_StashSize = 0;
    static inline std::shared_ptr<rt::FileStream> s_TocStream;
    static inline bool s_InitToc = false;
    static inline bool s_InitStarted = false;
    static inline CacheUpdate s_MovieClipAssetUpdate;
    static inline CacheUpdate s_ReelAssetUpdate;
    static inline VersionedFilenameFunction s_VersionedFilename;
};

} // namespace managers
