/*
 * Loads asset bytes by name from the stash, the application package, the HTTP cache or the
 * network, and hands them to callbacks from the per-frame update. A load gets a cancel key and
 * moves through shared static lists: s_PendingLoads while it waits for a file stream, s_CancelKeys
 * and s_CallbackDict while its stream runs, and s_AssetLoadedCallbacks once its bytes are in
 * memory. Stream handlers only queue completions, so none arrives unless update keeps running;
 * error callbacks run directly. unload looks for a key in all these stages.
 */
#include "managers/assets/AssetManager.h"

#include "engine/app/Globals.h"
#include "engine/objects/vo/LoadArgumentsVO.h"
#include "engine/util/Utils.h"
#include "managers/assets/MovieClipAssetManager.h"
#include "managers/assets/ReelAssetManager.h"
#include "managers/session/SessionServices.h"
#include "managers/session/TransactionManager.h"
#include "rt/amf/ByteArray.h"
#include "rt/app/Clock.h"
#include "rt/app/Log.h"
#include "rt/events/HTTPStatusEvent.h"
#include "rt/events/IOErrorEvent.h"
#include "rt/io/File.h"
#include "rt/io/FileStream.h"
#include "rt/lang/Error.h"
#include "rt/net/URLRequest.h"
#include "rt/net/URLStream.h"

#include <algorithm>
#include <exception>
#include <limits>
#include <utility>

namespace managers {

using loader::LoadArgumentsVO;
using loader::LoadPendingCallbackVO;

namespace {

constexpr std::string_view kAssetManagerLog = "AssetManager";
constexpr std::string_view kAssetsPrefix = "assets/";
constexpr std::string_view kLoadFailureIssue = "loadFailure";

// A recorded status of 0 fails this test as well, so a download that completes before any status
// has been noted for a restarted attempt counts as not answered.
bool isSuccessStatus(int32_t status) {
    return status >= 200 && status < 300;
}

// Client errors do not get better by asking again, except a request time-out
// and "too many requests".
bool isFinalStatus(int32_t status) {
    // 404 ends a download at once; 503, or the 0 that a restart sets, leaves it to the watch for
    // another try.
    return status >= 400 && status < 500 && status != 408 && status != 429;
}

// Milliseconds from `earlier` to `now` on the 32-bit timer, across its wrap.
int64_t elapsedSince(int32_t earlier, int32_t now) {
    // The unsigned subtraction is well defined across the wrap: from 2147483647 to -2147483648 it
    // gives 1, where a signed one would overflow.
    return static_cast<int32_t>(static_cast<uint32_t>(now) - static_cast<uint32_t>(earlier));
}

// Runs a caller's callback; what it throws is logged and goes no further, so
// the loader's own state stays whole.
template <typename Call> void runCallback(std::string_view what, std::string_view urlStr, Call&& call) {
    try {
        call();
    } catch (const std::exception& error) {
        rt::Log::error(kAssetManagerLog, "AssetManager: " + std::string(what) + " callback for " +
                                        std::string(urlStr) + " threw: " + error.what());
    } catch (...) {
        rt::Log::error(kAssetManagerLog, "AssetManager: " + std::string(what) + " callback for " +
                                        std::string(urlStr) + " threw an unknown error");
    }
}

// Closing a stream that is not open throws; here that is fine.
void closeQuietly(rt::URLStream& stream) {
    // A refused download is closed by its complete handler and closed once more when the watch
    // restarts it or unload cancels it.
    try {
        stream.close();
    } catch (const rt::Error&) {
    }
}

} // namespace

// ---- cancel keys ------------------------------------------------------------------------------

int32_t AssetManager::generateCancelKey() {
    // Wraps like the 32-bit int it is, and passes over 0, which means "nothing started".
    int32_t key = s_CancelKeySeed == std::numeric_limits<int32_t>::max() ? std::numeric_limits<int32_t>::min()
                                                                         : s_CancelKeySeed + 1;
    // After reset the seed is -1, so the first sum is 0 and the first key handed out is 1.
    if (key == kInvalidCancelKey)
        key = 1;
    s_CancelKeySeed = key;
    return key;
}

// The map is keyed by stream, so finding an entry by its key number means going through all of it.
void AssetManager::removeCancelKey(int32_t cancelKey) {
    std::erase_if(s_CancelKeys,
                  [cancelKey](const auto& entry) { return entry.second.m_CancelKey == cancelKey; });
}

// ---- choosing the source ----------------------------------------------------------------------

std::string AssetManager::versionedFilename(std::string_view urlStr) {
    // Without a hook the name is used unchanged. reset clears the hook, so it has to be set again
    // afterwards.
    return s_VersionedFilename ? s_VersionedFilename(urlStr) : std::string(urlStr);
}

// "ui/a.png" becomes "assets/ui/a.png", while a name that already starts with the prefix is not
// given a second one.
std::string AssetManager::packagePath(std::string_view urlStr) {
    if (urlStr.starts_with(kAssetsPrefix))
        return std::string(urlStr);
    return std::string(kAssetsPrefix) + std::string(urlStr);
}

bool AssetManager::isDebugBuildOnDev() {
    return SessionServices::get().isDebugRuntime() &&
           game::Globals::s_Environment == game::Globals::kEnvironmentDevel;
}

// Tries the sources from nearest to farthest: stash and package, then the HTTP cache, then a
// download. kInvalidCancelKey means that no load began and that neither callback will be called,
// so the caller has to handle that result itself.
int32_t AssetManager::loadAsset(std::string_view urlStr, LoadArgumentsPtr args) {
    if (urlStr.empty() || urlStr.back() == '/')
        return kInvalidCancelKey;
    // The delivery code reads flags and priority without a null test, so a load must carry
    // arguments even when the caller gave none.
    if (!args)
        args = LoadArgumentsVO::create();
    if (!engine::Utils::isAbsoluteUrl(urlStr)) {
        // Passed as a copy, not moved: when the package does not have the file, the same arguments
        // go on to the cache or the download.
        const int32_t cancelKey = loadAssetFile(urlStr, args);
        if (cancelKey != kInvalidCancelKey)
            return cancelKey;
    }
    // A new content version is a new name, and with it a new cache entry.
    const std::string versioned = versionedFilename(urlStr);
    if (isPathCachable(versioned)) {
        std::shared_ptr<rt::File> cached = getHttpCachedVersion(versioned);
        // A cached file is read like a packaged one, so it counts towards the file stream limit
        // and may have to wait in s_PendingLoads.
        if (cached && cached->exists() && !cached->isDirectory()) {
            const int32_t cancelKey = generateCancelKey();
            loadAssetFileWithCancelKey(std::move(cached), std::move(args), cancelKey, versioned);
            return cancelKey;
        }
    }
    return loadAssetHttp(versioned, std::move(args));
}

int32_t AssetManager::loadAssetFile(std::string_view urlStr, LoadArgumentsPtr args) {
    if (!args)
        args = LoadArgumentsVO::create();
    // Needs the table of contents as well as the reader. Until both are there, or when the stash
    // lacks the asset, the lookup goes on to the application directory.
    if (game::Globals::s_FileIoAne && s_AssetsToc) {
        if (rt::ByteArrayPtr bytes = readFromStash(urlStr)) {
            // Delivered by the next update, like every other source.
            const int32_t cancelKey = generateCancelKey();
            s_AssetLoadedCallbacks.push_back(
                {std::move(args), std::move(bytes), cancelKey, std::string(urlStr)});
            return cancelKey;
        }
    }
    // The path may come from data files: it must stay inside the application directory.
    std::shared_ptr<rt::File> file = rt::File::applicationDirectory()->resolveInside(packagePath(urlStr));
    // Not an error here: loadAsset takes the invalid key as the sign to try its next source.
    if (!file || !file->exists() || file->isDirectory())
        return kInvalidCancelKey;
    const int32_t cancelKey = generateCancelKey();
    loadAssetFileWithCancelKey(std::move(file), std::move(args), cancelKey, std::string(urlStr));
    return cancelKey;
}

void AssetManager::loadAssetFileWithCancelKey(std::shared_ptr<rt::File> file, LoadArgumentsPtr args,
                                              int32_t cancelKey, std::string urlStr) {
    // With every stream in use the load waits under the key its caller already has, so unload can
    // still find it. update starts it once a stream is free.
    if (s_NumOpenFileStreams >= kMaxOpenFileStreams) {
        s_PendingLoads.push_back({std::move(file), std::move(args), cancelKey, std::move(urlStr)});
        return;
    }
    auto stream = rt::FileStream::create();
    stream->addEventListener(rt::Event::kComplete, rt::EventListener(&fileCompleteHandler));
    stream->addEventListener(rt::Event::kIoError, rt::EventListener(&loadErrorHandler));
    // s_CallbackDict knows the stream only by its address. The shared pointer in s_CancelKeys
    // keeps the stream alive, so the address cannot pass to another stream while the load runs;
    // the two entries are added and removed together.
    s_CallbackDict[stream.get()] = std::move(args);
    s_CancelKeys[stream.get()] = {stream, cancelKey, std::move(urlStr)};
    ++s_NumOpenFileStreams;
    // Reports on a later frame, never from here.
    stream->openAsync(*file, rt::FileStream::kRead);
}

// Downloads are not held to kMaxOpenFileStreams; that limit and its counter concern file reads
// only.
int32_t AssetManager::loadAssetHttp(std::string_view urlStr, LoadArgumentsPtr args) {
    std::string url;
    if (engine::Utils::isAbsoluteUrl(urlStr)) {
        url = std::string(urlStr);
    } else {
        try {
            url = game::Globals::getAssetUrl(urlStr);
        } catch (const rt::Error& error) {
            // The returned key is the caller's only notice; m_OnError is not called.
            rt::Log::warning(kAssetManagerLog,
                             "AssetManager: cannot load " + std::string(urlStr) + ": " + error.what());
            return kInvalidCancelKey;
        }
    }
    // Development servers outside the content-delivery network may change a
    // file under the same name: ask past every cache (such URLs are never cached).
    if (isDebugBuildOnDev() && !game::Globals::fromCdn(url))
        url = engine::Utils::addFilenameHash(url);

    // The listeners, both map entries and the watch record are in place before load() is called,
    // because the handlers look the stream up in them and ignore one they do not find.
    auto stream = rt::URLStream::create();
    addDownloadListeners(*stream);
    const int32_t cancelKey = generateCancelKey();
    s_CallbackDict[stream.get()] = std::move(args);
    s_CancelKeys[stream.get()] = {stream, cancelKey, url};
    addHttpProgressMonitor(stream, url);
    stream->load(rt::URLRequest(url));
    return cancelKey;
}

// ---- cancelling -----------------------------------------------------------------------------

void AssetManager::unload(int32_t cancelKey) {
    // Cancels silently: neither callback is called. A key that is unknown or already delivered
    // matches nothing and changes nothing.
    if (cancelKey == kInvalidCancelKey)
        return;
    const auto queued =
        std::find_if(s_PendingLoads.begin(), s_PendingLoads.end(),
                     [cancelKey](const PendingLoad& load) { return load.m_CancelKey == cancelKey; });
    if (queued != s_PendingLoads.end())
        s_PendingLoads.erase(queued);

    // The bytes are already here but not yet delivered; removing the entry is enough, as its
    // stream has been closed.
    const auto finished = std::find_if(
        s_AssetLoadedCallbacks.begin(), s_AssetLoadedCallbacks.end(),
        [cancelKey](const LoadPendingCallbackVO& load) { return load.m_CancelKey == cancelKey; });
    if (finished != s_AssetLoadedCallbacks.end())
        s_AssetLoadedCallbacks.erase(finished);

    const auto inFlight =
        std::find_if(s_CancelKeys.begin(), s_CancelKeys.end(),
                     [cancelKey](const auto& entry) { return entry.second.m_CancelKey == cancelKey; });
    if (inFlight == s_CancelKeys.end())
        return;
    // A copy of the shared pointer, since the map entry erased below may be the stream's last
    // owner.
    const std::shared_ptr<rt::EventDispatcher> stream = inFlight->second.m_Stream;
    s_CallbackDict.erase(stream.get());
    s_CancelKeys.erase(inFlight);
    // The stream's type tells the two kinds of load apart. A download's watch record must go too,
    // or the watch would restart what was just cancelled; a file read gives back its place in the
    // stream count.
    if (auto* download = dynamic_cast<rt::URLStream*>(stream.get())) {
        closeQuietly(*download);
        removeDownloadListeners(*download);
        removeHttpProgressMonitor(download);
    } else if (auto* read = dynamic_cast<rt::FileStream*>(stream.get())) {
        removeFileListeners(*read);
        read->close();
        --s_NumOpenFileStreams;
    }
}

// ---- asset types ----------------------------------------------------------------------------

int32_t AssetManager::getAssetTypeFromUrlStr(std::string_view urlStr) {
    // Takes what follows the last dot and compares it exactly, case included. "a.b/pic.png?v=2"
    // yields "png?v=2" and "a.b/pic" yields "b/pic", so pass a plain file name without a query.
    const size_t dot = urlStr.rfind('.');
    if (dot == std::string_view::npos)
        return kAssetTypeUnknown;
    const std::string_view extension = urlStr.substr(dot + 1);
    if (extension == kReelExtension)
        return kAssetTypeReel;
    if (extension == kSwfExtension)
        return kAssetTypeSwf;
    if (extension == kAtfExtension)
        return kAssetTypeAtf;
    if (extension == kPngExtension)
        return kAssetTypePng;
    return kAssetTypeUnknown;
}

// ---- a read or download ends ----------------------------------------------------------------

void AssetManager::fileCompleteHandler(rt::Event& event) {
    auto* stream = dynamic_cast<rt::FileStream*>(event.target());
    if (!stream)
        return;
    // A stream that is no longer in the map has been cancelled or already handled, and must not
    // lower the stream count a second time.
    const auto inFlight = s_CancelKeys.find(stream);
    if (inFlight == s_CancelKeys.end())
        return;
    // The stream is forgotten now; the key lives on in the finished load, so
    // that unload of a finished read cannot close or count the stream again.
    CancelKeyEntry entry = std::move(inFlight->second);
    // The moved entry now owns the stream, which keeps the bare pointer valid until the handler
    // returns.
    s_CancelKeys.erase(inFlight);
    LoadArgumentsPtr args = std::move(s_CallbackDict[stream]);
    s_CallbackDict.erase(stream);
    // Given back before any callback runs, so an error callback that starts another load can use
    // the place at once.
    --s_NumOpenFileStreams;
    removeFileListeners(*stream);

    // With nobody to receive the bytes they are not read at all.
    if (args && args->m_OnComplete) {
        auto bytes = rt::ByteArray::create();
        try {
            stream->readBytes(*bytes);
        } catch (const rt::Error& error) {
            stream->close();
            // Built by hand so that a failure while copying the bytes reaches m_OnError as the
            // same kind of event as a failed open.
            rt::IOErrorEvent failure(rt::Event::kIoError, false, false, error.what(), error.errorID());
            rt::Log::warning(kAssetManagerLog,
                             "AssetManager: cannot read " + entry.m_UrlStr + ": " + error.what());
            if (args->m_OnError)
                runCallback("error", entry.m_UrlStr, [&] { args->m_OnError(failure); });
            return;
        }
        // Only queued here; update decides by priority when the callback runs. The key goes along
        // so that unload can still withdraw it.
        s_AssetLoadedCallbacks.push_back(
            {std::move(args), std::move(bytes), entry.m_CancelKey, entry.m_UrlStr});
    }
    stream->close();
}

void AssetManager::httpStatusHandler(rt::Event& event) {
    const auto* status = dynamic_cast<const rt::HTTPStatusEvent*>(&event);
    if (!status)
        return;
    // The status is only noted. The complete and error handlers read it later to choose between
    // accepting, retrying and giving up.
    if (HttpProgressPtr record = findHttpProgressMonitor(event.target()))
        record->m_HttpStatus = status->status();
}

void AssetManager::httpLoadCompleteHandler(rt::Event& event) {
    auto* stream = dynamic_cast<rt::URLStream*>(event.target());
    if (!stream)
        return;
    HttpProgressPtr record = findHttpProgressMonitor(stream);
    if (record && !isSuccessStatus(record->m_HttpStatus)) {
        // Not the file (an unfollowed redirect, say): the watch tries again.
        rt::Log::info(kAssetManagerLog, "AssetManager: " + record->m_UrlStr + " answered with status " +
                                       std::to_string(record->m_HttpStatus));
        // The watch record and both map entries stay. With no further bytes coming, the record's
        // time runs out and watchDownloads loads the same stream again under the same cancel key.
        removeDownloadListeners(*stream);
        closeQuietly(*stream);
        return;
    }
    // Ends the watch first, so a finished download can no longer time out.
    removeHttpProgressMonitor(stream);
    const auto inFlight = s_CancelKeys.find(stream);
    if (inFlight == s_CancelKeys.end())
        return;
    // Holds the stream through the rest of this handler.
    const CancelKeyEntry entry = std::move(inFlight->second);
    s_CancelKeys.erase(inFlight);
    LoadArgumentsPtr args = std::move(s_CallbackDict[stream]);
    s_CallbackDict.erase(stream);
    removeDownloadListeners(*stream);

    if (args && args->m_OnComplete) {
        auto bytes = rt::ByteArray::create();
        stream->readBytes(*bytes);
        // An empty body is delivered but not stored: loadAsset uses a cached file whenever it
        // exists, so an empty one would be served again and again. Storing comes before the
        // queueing below, which moves the bytes away.
        if (record && bytes->length() > 0 && isPathCachable(record->m_UrlStr)) {
            if (std::shared_ptr<rt::File> cacheFile = getHttpCachedVersion(record->m_UrlStr))
                writeByteArrayToFile(*cacheFile, *bytes);
            else
                rt::Log::warning(kAssetManagerLog, "AssetManager: not caching " + record->m_UrlStr +
                                                  ": its cache path would leave the cache folder");
        }
        s_AssetLoadedCallbacks.push_back(
            {std::move(args), std::move(bytes), entry.m_CancelKey, entry.m_UrlStr});
    }
    closeQuietly(*stream);
}

void AssetManager::loadErrorHandler(rt::Event& event) {
    // Serves file reads and downloads alike. A download may get another attempt, but a file read
    // fails for good at its first error.
    if (auto* download = dynamic_cast<rt::URLStream*>(event.target())) {
        removeDownloadListeners(*download);
        HttpProgressPtr record = findHttpProgressMonitor(download);
        if (!record)
            return;
        // The event is passed on, so the caller sees the stream's own failure and not a made-up
        // one.
        if (isFinalStatus(record->m_HttpStatus))
            return giveUp(record, &event);
        // The watch restarts the download once its time-out has passed.
        rt::Log::info(kAssetManagerLog, "AssetManager: load attempt failed (status " +
                                       std::to_string(record->m_HttpStatus) + "): " + record->m_UrlStr);
        return;
    }
    if (auto* read = dynamic_cast<rt::FileStream*>(event.target()))
        failFileRead(*read, event);
}

void AssetManager::failFileRead(rt::FileStream& stream, rt::Event& event) {
    removeFileListeners(stream);
    const auto inFlight = s_CancelKeys.find(&stream);
    if (inFlight == s_CancelKeys.end())
        return;
    // Keeps the stream alive for the rest of the method, as the map no longer does.
    const CancelKeyEntry entry = std::move(inFlight->second);
    s_CancelKeys.erase(inFlight);
    LoadArgumentsPtr args = std::move(s_CallbackDict[&stream]);
    s_CallbackDict.erase(&stream);
    // The maps and the count are settled before the callback, which may itself start or cancel
    // loads.
    --s_NumOpenFileStreams;
    stream.close();
    rt::Log::warning(kAssetManagerLog, "AssetManager: cannot read " + entry.m_UrlStr + ": " + event.toString());
    if (args && args->m_OnError)
        runCallback("error", entry.m_UrlStr, [&] { args->m_OnError(event); });
}

void AssetManager::giveUp(const HttpProgressPtr& record, rt::Event* failure) {
    // The record must be a pointer held by the caller, not a reference to an element of
    // s_HttpProgressElements: the removal below destroys that element while the record is still
    // needed for the log and the callback.
    const std::shared_ptr<rt::URLStream> stream = record->m_UrlStream;
    removeDownloadListeners(*stream);
    removeHttpProgressMonitor(stream.get());
    LoadArgumentsPtr args;
    // find, because operator[] would add an empty entry for a stream that has none.
    if (const auto found = s_CallbackDict.find(stream.get()); found != s_CallbackDict.end()) {
        args = std::move(found->second);
        s_CallbackDict.erase(found);
    }
    s_CancelKeys.erase(stream.get());
    closeQuietly(*stream);

    rt::Log::warning(kAssetManagerLog, "AssetManager: giving up on " + record->m_UrlStr + " after " +
                                      std::to_string(record->m_NumRetries) + " retries (status " +
                                      std::to_string(record->m_HttpStatus) + ")");
    // Reported whether or not the caller has an error callback.
    reportLoadFailure(record->m_UrlStr);
    if (!args || !args->m_OnError)
        return;
    if (failure) {
        runCallback("error", record->m_UrlStr, [&] { args->m_OnError(*failure); });
        return;
    }
    // A time-out comes from the watch and has no event of its own, so one is made in the form a
    // failed stream would send.
    rt::IOErrorEvent event(rt::Event::kIoError, false, false,
                           "Error #2032: Stream Error. URL: " + record->m_UrlStr, 2032);
    // Dispatched on the stream (no listener of ours is left) so that its target is the stream.
    stream->dispatchEvent(event);
    runCallback("error", record->m_UrlStr, [&] { args->m_OnError(event); });
}

void AssetManager::reportLoadFailure(const std::string& urlStr) {
    // The issue as the transaction log reports every other: message, two data fields.
    auto issue = rt::Object::create();
    // The message text is the same for every failed download; the address and the application
    // version in the data fields tell them apart. Failed file reads are logged but not reported
    // here.
    issue->set("varData1", urlStr);
    issue->set("varData2", engine::Utils::getApplicationVersionString());
    issue->set("issueMsg", std::string(kLoadFailureIssue));
    TransactionManager::queue(TransactionManager::kLogIssue, nullptr, issue);
}

// ---- listeners and watch records ------------------------------------------------------------

void AssetManager::addDownloadListeners(rt::URLStream& stream) {
    stream.addEventListener(rt::Event::kHttpStatus, rt::EventListener(&httpStatusHandler));
    stream.addEventListener(rt::Event::kComplete, rt::EventListener(&httpLoadCompleteHandler));
    stream.addEventListener(rt::Event::kIoError, rt::EventListener(&loadErrorHandler));
    stream.addEventListener(rt::Event::kSecurityError, rt::EventListener(&loadErrorHandler));
}

// Must name the same four pairs as addDownloadListeners: one missing here would stay on the stream
// after unload or giveUp.
void AssetManager::removeDownloadListeners(rt::URLStream& stream) {
    stream.removeEventListener(rt::Event::kHttpStatus, rt::EventListener(&httpStatusHandler));
    stream.removeEventListener(rt::Event::kComplete, rt::EventListener(&httpLoadCompleteHandler));
    stream.removeEventListener(rt::Event::kIoError, rt::EventListener(&loadErrorHandler));
    stream.removeEventListener(rt::Event::kSecurityError, rt::EventListener(&loadErrorHandler));
}

void AssetManager::removeFileListeners(rt::FileStream& stream) {
    stream.removeEventListener(rt::Event::kComplete, rt::EventListener(&fileCompleteHandler));
    stream.removeEventListener(rt::Event::kIoError, rt::EventListener(&loadErrorHandler));
}

void AssetManager::addHttpProgressMonitor(const std::shared_ptr<rt::URLStream>& stream, std::string urlStr) {
    auto record = std::make_shared<HttpProgressElement>();
    record->m_UrlStream = stream;
    record->m_UrlStr = std::move(urlStr);
    // The clock starts with the request, so the time spent connecting counts towards the first
    // time-out.
    record->m_LastByteOffset = stream->bytesAvailable();
    record->m_LastTime = rt::getTimer();
    s_HttpProgressElements.push_back(std::move(record));
}

// Null when the stream is not watched. The caller gets its own shared pointer, which stays valid
// after the record leaves the list.
AssetManager::HttpProgressPtr AssetManager::findHttpProgressMonitor(const rt::EventDispatcher* stream) {
    const auto found =
        std::find_if(s_HttpProgressElements.begin(), s_HttpProgressElements.end(),
                     [stream](const HttpProgressPtr& record) { return record->m_UrlStream.get() == stream; });
    return found == s_HttpProgressElements.end() ? nullptr : *found;
}

AssetManager::HttpProgressPtr AssetManager::removeHttpProgressMonitor(const rt::EventDispatcher* stream) {
    const auto found =
        std::find_if(s_HttpProgressElements.begin(), s_HttpProgressElements.end(),
                     [stream](const HttpProgressPtr& record) { return record->m_UrlStream.get() == stream; });
    if (found == s_HttpProgressElements.end())
        return nullptr;
    // Moved out before the erase destroys the element.
    HttpProgressPtr record = std::move(*found);
    s_HttpProgressElements.erase(found);
    return record;
}

// ---- the per-frame step ---------------------------------------------------------------------

void AssetManager::update(int32_t dt, uint32_t flags) {
    // The order matters: waiting reads start first, then stalled downloads are dealt with, then
    // finished loads are delivered.
    const bool isSafeOnly = (flags & kUpdateFlagSafeOnly) != 0;
    const int32_t now = rt::getTimer();

    // Oldest first, while streams are free. The test guarantees the call below a free stream, so
    // it does not put the load back and the loop ends.
    while (!s_PendingLoads.empty() && s_NumOpenFileStreams < kMaxOpenFileStreams) {
        PendingLoad load = std::move(s_PendingLoads.front());
        s_PendingLoads.pop_front();
        loadAssetFileWithCancelKey(std::move(load.m_File), std::move(load.m_LoadArgumentsVO),
                                   load.m_CancelKey, std::move(load.m_UrlStr));
    }

    watchDownloads(now);

    deliverByPriority(LoadArgumentsVO::kPriorityHigh, isSafeOnly);
    deliverByPriority(LoadArgumentsVO::kPriorityNormal, isSafeOnly);
    // What is left is taken from the front, at most kLowPriorityCallbackPerFrame an update, which
    // spreads a burst of low-priority loads over several frames. The two passes above have no such
    // limit.
    for (int32_t count = 0; count < kLowPriorityCallbackPerFrame && !s_AssetLoadedCallbacks.empty();
         ++count) {
        LoadPendingCallbackVO finished = std::move(s_AssetLoadedCallbacks.front());
        s_AssetLoadedCallbacks.erase(s_AssetLoadedCallbacks.begin());
        removeCancelKey(finished.m_CancelKey);
        invokeCallbackByTarget(finished);
    }

    if (isSafeOnly)
        return;
    if (s_MovieClipAssetUpdate)
        s_MovieClipAssetUpdate(dt);
    if (s_ReelAssetUpdate)
        s_ReelAssetUpdate(dt);
}

void AssetManager::watchDownloads(int32_t now) {
    // A snapshot: callbacks of downloads given up here may start or cancel others.
    const std::vector<HttpProgressPtr> records = s_HttpProgressElements;
    for (const HttpProgressPtr& record : records) {
        // An earlier callback in this loop may have cancelled this download; acting on its old
        // record would bring it back to life.
        if (std::find(s_HttpProgressElements.begin(), s_HttpProgressElements.end(), record) ==
            s_HttpProgressElements.end())
            continue;
        const rt::URLStream& stream = *record->m_UrlStream;
        // Connecting counts as progress once, giving the first bytes a full time-out of their own.
        if (stream.connected() && !record->m_Connected) {
            record->m_Connected = true;
            record->m_LastTime = now;
            continue;
        }
        // The bytes are not read before completion, so the available count grows as data arrives.
        // A slow download therefore lives as long as something comes in within each time-out.
        if (stream.connected() && stream.bytesAvailable() > record->m_LastByteOffset) {
            record->m_LastByteOffset = stream.bytesAvailable();
            record->m_LastTime = now;
            continue;
        }
        if (elapsedSince(record->m_LastTime, now) <= kUrlStreamTimeout)
            continue;
        // Counted before the test: a record whose count starts at 0 gets kMaxRetries restarts
        // after its first attempt and is given up at the next time-out.
        ++record->m_NumRetries;
        if (record->m_NumRetries <= kMaxRetries)
            restartDownload(*record, now);
        else
            giveUp(record, nullptr);
    }
}

void AssetManager::restartDownload(HttpProgressElement& record, int32_t now) {
    rt::Log::info(kAssetManagerLog, "Retrying load: " + record.m_UrlStr);
    rt::URLStream& stream = *record.m_UrlStream;
    // Taken off before the close, so nothing the old attempt still sends is handled, then put back
    // because a failed attempt has already lost its listeners. Reusing the stream object keeps the
    // map entries and the caller's key valid.
    removeDownloadListeners(stream);
    closeQuietly(stream);
    addDownloadListeners(stream);
    // A status left from the last attempt would otherwise be used to judge the new one.
    record.m_HttpStatus = 0;
    stream.load(rt::URLRequest(record.m_UrlStr));
    // Had 5000 bytes arrived before, the first 5000 of the new attempt would not count as progress
    // without this.
    record.m_LastByteOffset = 0;
    record.m_LastTime = now;
}

void AssetManager::deliverByPriority(uint32_t priority, bool isSafeOnly) {
    // By index, re-reading the size: a callback may start loads (a stash hit
    // lands here at once) or cancel them.
    for (size_t index = 0; index < s_AssetLoadedCallbacks.size();) {
        // Points into the list, so it must not be used after the erase below. In a safe-only pass
        // the flags have to equal kFlagSafe exactly; other loads stay queued for a later update.
        const LoadArgumentsVO& args = *s_AssetLoadedCallbacks[index].m_LoadArgumentsVO;
        if ((isSafeOnly && args.m_Flags != LoadArgumentsVO::kFlagSafe) || args.m_Priority != priority) {
            ++index;
            continue;
        }
        // Taken off the list before the call, so a callback that throws is not called again.
        LoadPendingCallbackVO finished = std::move(s_AssetLoadedCallbacks[index]);
        // The index stays where it is, since the erase moves the next load into this place.
        s_AssetLoadedCallbacks.erase(s_AssetLoadedCallbacks.begin() + static_cast<std::ptrdiff_t>(index));
        removeCancelKey(finished.m_CancelKey);
        invokeCallbackByTarget(finished);
    }
}

void AssetManager::invokeCallbackByTarget(const LoadPendingCallbackVO& finished) {
    ++s_NumTotalReadAssets;
    const LoadArgumentsPtr& args = finished.m_LoadArgumentsVO;
    // A stash hit is queued without checking for a completion callback, so the check is made here.
    // Such a load still counts as read.
    if (!args->m_OnComplete)
        return;
    // The callback reads from the first byte, wherever filling the array left the position.
    finished.m_ByteArray->setPosition(0);
    runCallback("completion", finished.m_UrlStr,
                [&] { args->m_OnComplete(finished.m_ByteArray, args->m_OnCompleteParams); });
}

// ---- life cycle -----------------------------------------------------------------------------

void AssetManager::reset() {
    // The map is emptied before any stream is closed, so a handler that ran during a close would
    // find no entry. The old entries keep their streams alive until the loop ends, and no callback
    // is called for them.
    for (auto& [key, entry] : std::exchange(s_CancelKeys, {})) {
        if (auto* download = dynamic_cast<rt::URLStream*>(entry.m_Stream.get())) {
            removeDownloadListeners(*download);
            closeQuietly(*download);
        } else if (auto* read = dynamic_cast<rt::FileStream*>(entry.m_Stream.get())) {
            removeFileListeners(*read);
            read->close();
        }
    }
    if (auto toc = std::exchange(s_TocStream, nullptr)) {
        toc->removeEventListener(rt::Event::kComplete, rt::EventListener(&assetTocCompleteHandler));
        toc->removeEventListener(rt::Event::kIoError, rt::EventListener(&assetTocErrorHandler));
        toc->close();
    }
    // Keys start from 1 again, so holders must forget theirs at a reset: an old key passed to
    // unload could cancel a new load with the same number.
    s_CancelKeySeed = -1;
    s_CallbackDict.clear();
    s_AssetLoadedCallbacks.clear();
    s_PendingLoads.clear();
    s_NumOpenFileStreams = 0;
    s_HttpProgressElements.clear();
    s_NumTotalReadAssets = 0;
    s_AssetsToc.reset();
    s_StashSize = 0;
    s_InitToc = false;
    s_InitStarted = false;
    installCacheUpdates();
    s_VersionedFilename = nullptr;
}

// update reaches the two managers only through these pointers and skips one that is null; reset
// puts both back.
void AssetManager::installCacheUpdates() {
    s_MovieClipAssetUpdate = &MovieClipAssetManager::update;
    s_ReelAssetUpdate = &ReelAssetManager::update;
}

} // namespace managers
