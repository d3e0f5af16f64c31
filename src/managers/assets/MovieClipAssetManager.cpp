/*
 * Hands out placeholder clips and fills them with art decoded from a shared copy of the file's
 * bytes. A request goes from load through startFetch or loadFromCache to stage 0, which opens a
 * decoder for it; the decoder's listeners queue the result, and update hands it to the caller.
 * m_PendingLoads decides whether a request is still wanted: later steps look the placeholder up
 * there and drop the work if it is gone. A second map leads from placeholder to URL and so to the
 * cached entry. Parked requests, deferred unloads and deliveries wait for update.
 */
#include "managers/assets/MovieClipAssetManager.h"

#include "art/ArtClipDecoder.h"
#include "engine/util/Utils.h"
#include "managers/assets/AssetManager.h"
#include "managers/assets/loader/MovieClipAssetCachePair.h"
#include "managers/assets/loader/MovieClipAssetPendingVO.h"
#include "managers/assets/loader/MovieClipStage1CompleteCallbackVO.h"
#include "managers/assets/loader/MovieClipStage1LoaderCallbackVO.h"
#include "rt/amf/ByteArray.h"
#include "rt/app/Log.h"
#include "rt/display/Bitmap.h"
#include "rt/display/Loader.h"
#include "rt/display/LoaderInfo.h"
#include "rt/display/MovieClip.h"
#include "rt/events/ErrorEvent.h"
#include "rt/lang/Error.h"

#include <algorithm>
#include <utility>

namespace managers {

using loader::LoadArgumentsVO;
using loader::MovieClipAssetCachePair;
using loader::MovieClipAssetPendingVO;
using loader::MovieClipStage1CompleteCallbackVO;
using loader::MovieClipStage1LoaderCallbackVO;

namespace {

constexpr std::string_view kMovieClipAssetManagerLog = "MovieClipAssetManager";
// The platform loader's failure events; "asyncError" has no constant of its own.
constexpr std::string_view kMovieClipAssetErrorEvents[] = {"asyncError", rt::Event::kSecurityError,
                                                           rt::Event::kIoError};

// Gives the weak pointer that the clip maps use as key. They compare by owner, so a fresh weak
// pointer to the same clip finds the entry made with an earlier one.
std::weak_ptr<rt::MovieClip> clipKey(const std::shared_ptr<rt::MovieClip>& clip) {
    return clip;
}

std::string movieClipFailureText(const rt::Event& event) {
    if (const auto* error = dynamic_cast<const rt::ErrorEvent*>(&event))
        return error->text();
    return event.type();
}

} // namespace

// ---- start-up --------------------------------------------------------------------------------

void MovieClipAssetManager::init() {
    // Clip files are art containers; other bytes still show a placeholder box.
    if (!rt::Loader::clipDecoder())
        rt::Loader::setClipDecoder(std::make_shared<art::ArtClipDecoder>());
}

// Listeners come off the running decodes before the lists are cleared, so a loader that reports
// later reaches nothing here. The list is swapped out first because detachDecode erases from
// s_Stage1Decodes, which must not happen to the vector being walked.
void MovieClipAssetManager::reset() {
    for (const LoaderCallbackPtr& record : std::exchange(s_Stage1Decodes, {}))
        detachDecode(*record);
    s_NumTotalLoads = 0;
    m_AssetCache.clear();
    m_ReturnMovieClipToUrlStr.clear();
    m_PendingLoads.clear();
    m_PendingDuplicates.clear();
    m_TriggerDeferredLoads.clear();
    s_DeferredUnloads.clear();
    s_Stage1CompleteCallbacks.clear();
}

// ---- loading ---------------------------------------------------------------------------------

MovieClipAssetManager::MovieClipPtr MovieClipAssetManager::load(std::string_view url, LoadArgumentsPtr args) {
    if (url.empty() || url.back() == '/')
        return nullptr;
    // The match is anywhere in the URL, not just at its end: "a.zip" and "a.zip.png" both throw.
    // "a.zip/" returns null instead, as the trailing slash is tested first.
    if (url.find(".zip") != std::string_view::npos)
        throw rt::Error("Error: MovieClipAssetManager asked to load reel file " + std::string(url));
    if (!args)
        throw rt::ReferenceError("MovieClipAssetManager.load: null load arguments for " + std::string(url));

    const std::string path(url);
    auto placeholder = rt::MovieClip::create();
    // Stored before any stage can run: stage 0 gets from the placeholder to its cache entry
    // through this map and throws for a pending request without one.
    m_ReturnMovieClipToUrlStr[clipKey(placeholder)] = path;
    if (m_AssetCache.contains(path)) {
        placeholder->setName("dupe_" + path);
        // Has to precede loadFromCache, which may enter stage 0 at once; stage 0 ignores a
        // placeholder that is not in this map.
        m_PendingLoads[clipKey(placeholder)] = 0;
        loadFromCache(path, args, placeholder);
        return placeholder;
    }
    // The entry exists from the start of the fetch, still without bytes, so a second load of the
    // path made before they arrive takes the branch above and parks instead of fetching again.
    m_AssetCache[path] = std::make_shared<MovieClipAssetCachePair>();
    placeholder->setName("load_" + path);
    m_PendingLoads[clipKey(placeholder)] = startFetch(path, args, placeholder);
    return placeholder;
}

MovieClipAssetManager::MovieClipPtr
MovieClipAssetManager::loadSimple(std::string_view url, LoadArgumentsVO::OnAssetComplete onComplete,
                                  std::vector<rt::Value> params) {
    auto args = LoadArgumentsVO::create();
    args->m_OnAssetComplete = std::move(onComplete);
    args->m_OnCompleteParams = std::move(params);
    return load(url, std::move(args));
}

// The two closures hold the placeholder and the arguments by shared pointer, so both live as long
// as the fetch keeps its callbacks. Returns the key with which unload can cancel the fetch.
int32_t MovieClipAssetManager::startFetch(const std::string& url, const LoadArgumentsPtr& args,
                                          const MovieClipPtr& placeholder) {
    // The caller's priority and flags are not passed to the fetch.
    auto fetchArgs = LoadArgumentsVO::create(
        [args, placeholder](const rt::ByteArrayPtr& bytes, const std::vector<rt::Value>&) {
            movieClipStage0LoadComplete(bytes, args, placeholder);
        },
        [url, args, placeholder](rt::Event& event) {
            movieClipStage0LoadError(url, args, placeholder, event);
        });
    // Counts fetches, not requests: three loads of one path made while it is being fetched add 1,
    // and a restart from unload adds another.
    ++s_NumTotalLoads;
    return AssetManager::loadAsset(url, std::move(fetchArgs));
}

void MovieClipAssetManager::loadFromCache(const std::string& url, const LoadArgumentsPtr& args,
                                          const MovieClipPtr& placeholder) {
    const auto found = m_AssetCache.find(url);
    if (found == m_AssetCache.end())
        throw rt::ReferenceError("MovieClipAssetManager: no cache entry for " + url);
    const PairPtr entry = found->second;
    ++entry->m_RefCount;
    // The decode starts now; its delivery still waits for an update.
    if (entry->m_IsLoaded)
        movieClipStage0LoadComplete(entry->m_ByteArray, args, placeholder);
    else
        m_PendingDuplicates.push_back(
            std::make_shared<MovieClipAssetPendingVO>(MovieClipAssetPendingVO{url, args, placeholder}));
}

// ---- the two stages ---------------------------------------------------------------------------

void MovieClipAssetManager::movieClipStage0LoadComplete(const rt::ByteArrayPtr& bytes,
                                                        const LoadArgumentsPtr& args,
                                                        const MovieClipPtr& placeholder) {
    if (!m_PendingLoads.contains(clipKey(placeholder)))
        return;
    const auto mapped = m_ReturnMovieClipToUrlStr.find(clipKey(placeholder));
    const auto found =
        mapped == m_ReturnMovieClipToUrlStr.end() ? m_AssetCache.end() : m_AssetCache.find(mapped->second);
    if (found == m_AssetCache.end())
        throw rt::ReferenceError("MovieClipAssetManager: no cache entry for the placeholder " +
                                 placeholder->name());
    const std::string& url = found->first;
    MovieClipAssetCachePair& entry = *found->second;
    // The fetch's arrival stores the bytes; requests decoded from the cache come through here too
    // and skip this. Null bytes become an empty array, because loadBytes below dereferences the
    // pointer.
    if (!entry.m_IsLoaded) {
        entry.m_ByteArray = bytes ? bytes : rt::ByteArray::create();
        entry.m_IsLoaded = true;
        // Notes the URL for update, which starts the requests parked on it; the search keeps it
        // from being listed twice.
        if (std::find(m_TriggerDeferredLoads.begin(), m_TriggerDeferredLoads.end(), url) ==
            m_TriggerDeferredLoads.end())
            m_TriggerDeferredLoads.push_back(url);
    }

    // Requests share the bytes but not the loader: a display object has one parent, so three
    // placeholders need three decodes.
    auto record = std::make_shared<MovieClipStage1LoaderCallbackVO>();
    record->m_Loader = rt::Loader::create();
    record->m_LoadArgumentsVO = args;
    record->m_ReturnMovieClip = placeholder;
    // The record owns its listeners, so a listener owning the record would form a cycle that is
    // not freed. A weak pointer breaks it, and a report that comes after the record is gone does
    // nothing.
    std::weak_ptr<MovieClipStage1LoaderCallbackVO> weakRecord = record;
    record->m_FuncHandle = rt::EventListener([weakRecord](rt::Event& event) {
        if (auto held = weakRecord.lock())
            movieClipStage1LoadComplete(held, event);
    });
    record->m_ErrorHandle = rt::EventListener([weakRecord](rt::Event& event) {
        if (auto held = weakRecord.lock())
            movieClipStage1LoadError(held, event);
    });
    rt::LoaderInfo& info = *record->m_Loader->contentLoaderInfo();
    info.addEventListener(rt::Event::kComplete, record->m_FuncHandle);
    info.addEventListener(rt::Event::kInit, record->m_FuncHandle);
    for (std::string_view type : kMovieClipAssetErrorEvents)
        info.addEventListener(type, record->m_ErrorHandle);
    // Listed before loadBytes runs, since this list keeps the record alive once the local pointer
    // goes, and the listeners can do nothing without it.
    s_Stage1Decodes.push_back(record);

    // Art only: scripts in the file are never run.
    rt::LoaderContext context;
    context.allowCodeImport = false;
    if ((args->m_Flags & LoadArgumentsVO::kFlagDecodeAtRender) == 0)
        context.imageDecodingPolicy = rt::LoaderContext::kDecodeOnLoad;
    record->m_Loader->loadBytes(*entry.m_ByteArray, context);
}

// Takes the record off the list and its listeners off the loader. The list may hold a shared
// pointer to the record, so the caller must hold its own throughout, as the two handlers and reset
// do.
void MovieClipAssetManager::detachDecode(MovieClipStage1LoaderCallbackVO& record) {
    std::erase_if(s_Stage1Decodes,
                  [&record](const LoaderCallbackPtr& held) { return held.get() == &record; });
    if (!record.m_Loader)
        return;
    rt::LoaderInfo& info = *record.m_Loader->contentLoaderInfo();
    info.removeEventListener(rt::Event::kComplete, record.m_FuncHandle);
    info.removeEventListener(rt::Event::kInit, record.m_FuncHandle);
    for (std::string_view type : kMovieClipAssetErrorEvents)
        info.removeEventListener(type, record.m_ErrorHandle);
}

void MovieClipAssetManager::movieClipStage1LoadComplete(const LoaderCallbackPtr& record,
                                                        rt::Event& /*event*/) {
    // Whichever of "init" and "complete" comes first; the other finds nothing.
    detachDecode(*record);
    const std::shared_ptr<rt::LoaderInfo>& info = record->m_Loader->contentLoaderInfo();
    if (auto bitmap = std::dynamic_pointer_cast<rt::Bitmap>(info->content()))
        bitmap->setSmoothing(true);
    if (!m_PendingLoads.contains(clipKey(record->m_ReturnMovieClip)))
        return;
    s_Stage1CompleteCallbacks.push_back(
        std::make_shared<MovieClipStage1CompleteCallbackVO>(MovieClipStage1CompleteCallbackVO{
            info, record->m_Loader, record->m_LoadArgumentsVO, record->m_ReturnMovieClip}));
}

// Fails one request: the file's bytes stay cached, and other requests decode them on their own.
// The placeholder keeps its URL and its reference, so it still has to be unloaded.
void MovieClipAssetManager::movieClipStage1LoadError(const LoaderCallbackPtr& record, rt::Event& event) {
    detachDecode(*record);
    const MovieClipPtr& placeholder = record->m_ReturnMovieClip;
    rt::Log::error(kMovieClipAssetManagerLog,
                   "could not decode " + placeholder->name() + ": " + movieClipFailureText(event));
    // A request unloaded meanwhile has nobody to tell.
    if (m_PendingLoads.erase(clipKey(placeholder)) == 0)
        return;
    if (record->m_LoadArgumentsVO->m_OnError)
        record->m_LoadArgumentsVO->m_OnError(event);
}

// A failed fetch ends the starter and the requests parked on its URL together. State is changed
// first and callers are told last, so an m_OnError that loads the same path finds no unfinished
// entry and starts a new fetch.
void MovieClipAssetManager::movieClipStage0LoadError(const std::string& url, const LoadArgumentsPtr& args,
                                                     const MovieClipPtr& placeholder, rt::Event& event) {
    rt::Log::error(kMovieClipAssetManagerLog, "could not fetch " + url + ": " + movieClipFailureText(event));
    // Everybody waiting on this fetch hears of it once, and the file is
    // forgotten, so a later load fetches it again.
    std::vector<LoadArgumentsPtr> told;
    // Erasing the URL along with the pending entry means that a later unload of this clip does not
    // lower the count of a new entry under the same path.
    const auto release = [&told](const MovieClipPtr& clip, const LoadArgumentsPtr& request) {
        m_PendingLoads.erase(clipKey(clip));
        m_ReturnMovieClipToUrlStr.erase(clipKey(clip));
        told.push_back(request);
    };
    if (m_PendingLoads.contains(clipKey(placeholder)))
        release(placeholder, args);
    // If the starter and two parked requests wait on the URL, told ends with three entries, the
    // starter first and the others in the order they were parked. Requests for other URLs stay.
    std::erase_if(m_PendingDuplicates, [&url, &release](const PendingPtr& parked) {
        if (parked->m_RelativeFilePath != url)
            return false;
        release(parked->m_ReturnMovieClip, parked->m_LoadArgumentsVO);
        return true;
    });
    if (auto found = m_AssetCache.find(url); found != m_AssetCache.end() && !found->second->m_IsLoaded)
        m_AssetCache.erase(found);
    for (const LoadArgumentsPtr& request : told) {
        if (request->m_OnError)
            request->m_OnError(event);
    }
}

// ---- delivery --------------------------------------------------------------------------------

void MovieClipAssetManager::movieClipInvokeCallback(const MovieClipStage1CompleteCallbackVO& record) {
    std::shared_ptr<rt::DisplayObject> content = record.m_LoaderInfo->content();
    if (!content)
        throw rt::Error("null displayObject");
    record.m_ReturnMovieClip->addChild(content);
    // Delivered before the call, so a throwing caller leaves nothing half done.
    m_PendingLoads.erase(clipKey(record.m_ReturnMovieClip));
    if (record.m_LoadArgumentsVO->m_OnAssetComplete)
        record.m_LoadArgumentsVO->m_OnAssetComplete(content, record.m_LoadArgumentsVO->m_OnCompleteParams);
}

// The order matters: parked requests start first, then unloads run, then deliveries. A clip whose
// deferred unload and finished decode fall in the same update is therefore unloaded, and its
// caller is not called.
void MovieClipAssetManager::update(int32_t /*elapsed*/) {
    purgeExpiredClips();

    for (const std::string& url : std::exchange(m_TriggerDeferredLoads, {})) {
        std::vector<PendingPtr> started;
        // Matching requests leave the parked list before the first is started, so stage 0 does not
        // run while the vector is being erased from. A request stays parked if its entry is gone
        // or has no bytes.
        std::erase_if(m_PendingDuplicates, [&url, &started](const PendingPtr& parked) {
            if (parked->m_RelativeFilePath != url)
                return false;
            const auto found = m_AssetCache.find(url);
            if (found == m_AssetCache.end() || !found->second->m_IsLoaded)
                return false;
            started.push_back(parked);
            return true;
        });
        for (const PendingPtr& parked : started) {
            const auto found = m_AssetCache.find(url);
            if (found != m_AssetCache.end())
                movieClipStage0LoadComplete(found->second->m_ByteArray, parked->m_LoadArgumentsVO,
                                            parked->m_ReturnMovieClip);
        }
    }

    for (const MovieClipPtr& clip : std::exchange(s_DeferredUnloads, {}))
        unload(clip);

    // One at a time off the front: an unload from a completion removes a
    // later record before its turn, and an error leaves the rest queued.
    while (!s_Stage1CompleteCallbacks.empty()) {
        const CompletePtr record = std::move(s_Stage1CompleteCallbacks.front());
        s_Stage1CompleteCallbacks.erase(s_Stage1CompleteCallbacks.begin());
        movieClipInvokeCallback(*record);
    }
}

void MovieClipAssetManager::purgeExpiredClips() {
    std::erase_if(m_ReturnMovieClipToUrlStr, [](const auto& entry) { return entry.first.expired(); });
    std::erase_if(m_PendingLoads, [](const auto& entry) { return entry.first.expired(); });
}

// ---- unloading -------------------------------------------------------------------------------

void MovieClipAssetManager::unload(const MovieClipPtr& clip) {
    if (!clip)
        return;
    std::string url;
    // Erasing the URL makes a second unload of the same clip find nothing here, so a placeholder
    // gives back its reference once.
    if (auto mapped = m_ReturnMovieClipToUrlStr.find(clipKey(clip));
        mapped != m_ReturnMovieClipToUrlStr.end()) {
        url = std::move(mapped->second);
        m_ReturnMovieClipToUrlStr.erase(mapped);
        removeFromCache(url);
    }
    if (auto parked =
            std::find_if(m_PendingDuplicates.begin(), m_PendingDuplicates.end(),
                         [&clip](const PendingPtr& entry) { return entry->m_ReturnMovieClip == clip; });
        parked != m_PendingDuplicates.end())
        m_PendingDuplicates.erase(parked);
    if (auto decoded =
            std::find_if(s_Stage1CompleteCallbacks.begin(), s_Stage1CompleteCallbacks.end(),
                         [&clip](const CompletePtr& entry) { return entry->m_ReturnMovieClip == clip; });
        decoded != s_Stage1CompleteCallbacks.end())
        s_Stage1CompleteCallbacks.erase(decoded);

    const auto pending = m_PendingLoads.find(clipKey(clip));
    if (pending == m_PendingLoads.end())
        return;
    const int32_t cancelKey = pending->second;
    m_PendingLoads.erase(pending);
    if (cancelKey == AssetManager::kInvalidCancelKey)
        return;
    AssetManager::unload(cancelKey);

    // Requests parked on the cancelled fetch would wait for ever: the first
    // of them fetches the file again.
    const auto entry = m_AssetCache.find(url);
    if (entry == m_AssetCache.end() || entry->second->m_IsLoaded)
        return;
    const auto next =
        std::find_if(m_PendingDuplicates.begin(), m_PendingDuplicates.end(),
                     [&url](const PendingPtr& parked) { return parked->m_RelativeFilePath == url; });
    if (next == m_PendingDuplicates.end())
        return;
    // Copied before the erase, which invalidates the iterator. The starter's value in
    // m_PendingLoads then becomes the new cancel key, so unloading it later can hand the fetch on
    // again.
    const PendingPtr starter = *next;
    m_PendingDuplicates.erase(next);
    m_PendingLoads[clipKey(starter->m_ReturnMovieClip)] =
        startFetch(url, starter->m_LoadArgumentsVO, starter->m_ReturnMovieClip);
}

// Queues the clip by shared pointer. That keeps it alive until update, where purgeExpiredClips
// runs first and would otherwise drop its URL before unload could give back the reference.
void MovieClipAssetManager::deferredUnload(const MovieClipPtr& clip) {
    if (clip &&
        std::find(s_DeferredUnloads.begin(), s_DeferredUnloads.end(), clip) == s_DeferredUnloads.end())
        s_DeferredUnloads.push_back(clip);
}

// Recurses into child containers before the container itself. Clips that are not placeholders go
// through unload too, which finds nothing to release for them.
void MovieClipAssetManager::unloadChildren(const std::shared_ptr<rt::DisplayObjectContainer>& container) {
    if (!container)
        return;
    const int count = container->numChildren();
    for (int index = 0; index < count && index < container->numChildren(); ++index) {
        if (auto child = std::dynamic_pointer_cast<rt::DisplayObjectContainer>(container->getChildAt(index)))
            unloadChildren(child);
    }
    if (auto clip = std::dynamic_pointer_cast<rt::MovieClip>(container))
        unload(clip);
}

void MovieClipAssetManager::stopAllOnLoadCallback(const rt::ObjectPtr& clip,
                                                  const std::vector<rt::Value>& /*params*/) {
    engine::Utils::stopAll(dynamic_cast<rt::DisplayObject*>(clip.get()), -1);
}

// ---- the shared bytes ------------------------------------------------------------------------

void MovieClipAssetManager::insertIntoCache(std::string_view url, rt::ByteArrayPtr bytes) {
    // An existing entry keeps its own bytes, or goes on waiting for its fetch, and the ones passed
    // in are dropped.
    if (auto found = m_AssetCache.find(url); found != m_AssetCache.end()) {
        ++found->second->m_RefCount;
        return;
    }
    auto entry = std::make_shared<MovieClipAssetCachePair>();
    entry->m_ByteArray = bytes ? std::move(bytes) : rt::ByteArray::create();
    entry->m_IsLoaded = true;
    m_AssetCache.emplace(std::string(url), std::move(entry));
}

void MovieClipAssetManager::removeFromCache(std::string_view url) {
    const auto found = m_AssetCache.find(url);
    if (found == m_AssetCache.end())
        return;
    // A count of 2 goes to 1 and the entry stays; 1 goes to 0 and the entry is erased.
    if (--found->second->m_RefCount <= 0)
        m_AssetCache.erase(found);
}

// ---- state for tests and diagnostics ----------------------------------------------------------

bool MovieClipAssetManager::isCached(std::string_view url) {
    // Also true while the file is being fetched, as load makes the entry before the bytes arrive.
    return m_AssetCache.contains(url);
}

int32_t MovieClipAssetManager::refCount(std::string_view url) {
    const auto found = m_AssetCache.find(url);
    return found == m_AssetCache.end() ? 0 : found->second->m_RefCount;
}

bool MovieClipAssetManager::isPending(const MovieClipPtr& clip) {
    return clip && m_PendingLoads.contains(clipKey(clip));
}

} // namespace managers
