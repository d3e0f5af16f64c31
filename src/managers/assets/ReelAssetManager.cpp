/*
 * Loads animation libraries, shares one per path among the ids given out, and makes movies from
 * them. load fetches the bytes through AssetManager, stage 0 starts a build, and stage 1 stores
 * the library in the path's record and tells the requests waiting there. An asset id stands for
 * one reference to the record; unload queues the id, and update gives the reference back, freeing
 * the library with the last. Four maps lead from path, id, library and record to what belongs to
 * them. Unloads and announcements of libraries already built wait for update.
 */
#include "managers/assets/ReelAssetManager.h"

#include "engine/util/Utils.h"
#include "gpu2d/animation/Juggler.h"
#include "gpu2d/core/Gpu2D.h"
#include "gpu2d/events/Event.h"
#include "managers/assets/AssetManager.h"
#include "managers/assets/loader/ReelAssetPendingVO.h"
#include "managers/assets/loader/ReelLibraryVO.h"
#include "managers/assets/loader/ReelStage1LoaderCallbackVO.h"
#include "reel/display/Library.h"
#include "reel/display/LibraryLoader.h"
#include "reel/display/Movie.h"
#include "reel/executor/Future.h"
#include "rt/amf/ByteArray.h"
#include "rt/app/Log.h"
#include "rt/events/ErrorEvent.h"
#include "rt/lang/Error.h"
#include "signals/SignalView.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace managers {

using loader::LoadArgumentsVO;
using loader::ReelAssetPendingVO;
using loader::ReelLibraryPendingUpdates;
using loader::ReelLibraryVO;
using loader::ReelStage1LoaderCallbackVO;
using reel::display::Movie;

namespace {

constexpr std::string_view kReelAssetManagerLog = "ReelAssetManager";

bool isReelPathRefused(std::string_view relativePath) {
    return relativePath.empty() || relativePath.back() == '/';
}

void callReelCompletion(const LoadArgumentsVO& args, const rt::ObjectPtr& asset) {
    if (args.m_OnAssetComplete)
        args.m_OnAssetComplete(asset, args.m_OnCompleteParams);
}

Movie* reelMovieOfEvent(gpu2d::events::Event& event) {
    return dynamic_cast<Movie*>(event.target());
}

} // namespace

// ---- loading ---------------------------------------------------------------------------------

int32_t ReelAssetManager::generateAssetId() {
    // Wraps rather than overflows; -1 is never issued.
    s_AssetIdSeed = s_AssetIdSeed == std::numeric_limits<int32_t>::max() ? std::numeric_limits<int32_t>::min()
                                                                         : s_AssetIdSeed + 1;
    // Counting up from the minimum passes -2 and would give -1 next; the extra step issues 0
    // instead.
    if (s_AssetIdSeed == kInvalidAssetId)
        ++s_AssetIdSeed;
    return s_AssetIdSeed;
}

// Enters a new record under its path and the path under the record's address, which forgetPath
// needs to find the way back. The caller must have checked that the path has no record, since the
// assignment would replace it.
ReelAssetManager::RecordPtr ReelAssetManager::newRecord(const std::string& relativePath) {
    auto record = std::make_shared<ReelLibraryVO>();
    s_LibraryCache[relativePath] = record;
    s_LibraryToRelativePath[record.get()] = relativePath;
    return record;
}

// The id is returned before the library exists: getLibrary gives null for it until the build has
// finished. Requests for one path share a record, so a second load adds a reference and starts no
// fetch.
int32_t ReelAssetManager::load(std::string_view relativePath, LoadArgumentsPtr args) {
    if (isReelPathRefused(relativePath))
        return kInvalidAssetId;
    if (!args)
        throw rt::ReferenceError("ReelAssetManager.load: null load arguments for " +
                                 std::string(relativePath));
    const std::string path(relativePath);
    const int32_t assetId = generateAssetId();
    ReelLibraryPendingUpdates pending{assetId, args};

    if (auto found = s_LibraryCache.find(path); found != s_LibraryCache.end()) {
        const RecordPtr record = found->second;
        ++record->m_RefCount;
        record->m_PendingUpdates.push_back(std::move(pending));
        // A built library is announced on the next update, never inside load.
        if (record->m_IsLoaded)
            s_TriggeredLoads.push_back(
                std::make_shared<ReelAssetPendingVO>(ReelAssetPendingVO{path, args, record}));
        s_KeyToLibrary[assetId] = record;
        return assetId;
    }

    const RecordPtr record = newRecord(path);
    s_KeyToLibrary[assetId] = record;
    // The caller's priority and flags are not passed on.
    auto fetchArgs = LoadArgumentsVO::create(
        [path, record](const rt::ByteArrayPtr& bytes, const std::vector<rt::Value>&) {
            reelStage0LoadComplete(bytes, path, record);
        },
        [path, record](rt::Event& event) { reelStage0LoadError(path, record, event); });
    record->m_PendingUpdates.push_back(std::move(pending));
    ++s_NumTotalLoads;
    record->m_CancelKey = AssetManager::loadAsset(path, std::move(fetchArgs));
    return assetId;
}

void ReelAssetManager::loadSimple(std::string_view relativePath, LoadArgumentsVO::OnAssetComplete onComplete,
                                  std::vector<rt::Value> params) {
    auto args = LoadArgumentsVO::create();
    args->m_OnAssetComplete = std::move(onComplete);
    args->m_OnCompleteParams = std::move(params);
    load(relativePath, std::move(args));
}

// Skips the fetch and starts the build at once from the given bytes. If the path already has a
// record, the bytes are not used and the id is one more reference to what is there. No request is
// queued, so the caller learns of the result by asking getLibrary.
int32_t ReelAssetManager::insertIntoCache(std::string_view relativePath, rt::ByteArrayPtr bytes) {
    const std::string path(relativePath);
    const int32_t assetId = generateAssetId();
    RecordPtr record;
    if (auto found = s_LibraryCache.find(path); found != s_LibraryCache.end()) {
        record = found->second;
        ++record->m_RefCount;
        s_KeyToLibrary[assetId] = record;
        return assetId;
    }
    record = newRecord(path);
    s_KeyToLibrary[assetId] = record;
    reelStage0LoadComplete(bytes, path, record);
    return assetId;
}

ReelAssetManager::LibraryPtr ReelAssetManager::getLibrary(int32_t assetId) {
    const auto found = s_KeyToLibrary.find(assetId);
    return found == s_KeyToLibrary.end() ? nullptr : found->second->m_Library;
}

// Queues the id without checking it. An id that is unknown, or unloaded twice, throws from update
// and not here.
void ReelAssetManager::unload(int32_t assetId) {
    s_DeferredUnloads.push_back(assetId);
}

// ---- the two stages ---------------------------------------------------------------------------

void ReelAssetManager::reelStage0LoadComplete(const rt::ByteArrayPtr& bytes, const std::string& relativePath,
                                              const RecordPtr& record) {
    auto callback = std::make_shared<ReelStage1LoaderCallbackVO>();
    callback->m_RelativeFilePath = relativePath;
    callback->m_ReelLibraryVO = record;
    // The callback owns both listeners, so they refer back to it weakly to avoid a cycle;
    // s_Stage1Builds holds it until detachStage1.
    std::weak_ptr<ReelStage1LoaderCallbackVO> weakCallback = callback;
    callback->m_FuncHandle = signals::Listener([weakCallback](const rt::Value& library) {
        if (auto held = weakCallback.lock())
            reelStage1LoadComplete(held, library);
    });
    callback->m_ErrorHandle = signals::Listener([weakCallback](const rt::Value& error) {
        if (auto held = weakCallback.lock())
            reelStage1LoadError(held, error);
    });
    // The fetch is over, so unloadInternal must not cancel it any more. A build has no such key
    // and runs to its end.
    record->m_CancelKey = AssetManager::kInvalidCancelKey;
    s_Stage1Builds.push_back(callback);
    // The runtime starts the build on a later tick, so connecting now sees every outcome.
    callback->m_Loader = reel::display::LibraryLoader::loadBytesOn(bytes ? bytes : rt::ByteArray::create(),
                                                                   nullptr, -1, relativePath);
    callback->m_Loader->succeeded()->connect(callback->m_FuncHandle);
    callback->m_Loader->failed()->connect(callback->m_ErrorHandle);
}

// Can run twice for one build: m_Loader is null after the first time, so the second finds nothing
// to disconnect. That happens when reelStage1LoadComplete passes a bad result on to
// reelStage1LoadError. The caller must hold its own pointer, as the list may give up the last
// other one.
void ReelAssetManager::detachStage1(ReelStage1LoaderCallbackVO& callback) {
    std::erase_if(s_Stage1Builds, [&callback](const CallbackPtr& held) { return held.get() == &callback; });
    if (auto future = std::exchange(callback.m_Loader, nullptr)) {
        future->succeeded()->disconnect(callback.m_FuncHandle);
        future->failed()->disconnect(callback.m_ErrorHandle);
    }
}

void ReelAssetManager::reelStage1LoadComplete(const CallbackPtr& callback, const rt::Value& built) {
    detachStage1(*callback);
    const RecordPtr& record = callback->m_ReelLibraryVO;
    // A result that is no Library takes the error path, so the waiting requests hear of a failure
    // instead of getting null.
    auto library = built.isObject() ? built.as<reel::display::Library>() : nullptr;
    if (!library) {
        reelStage1LoadError(callback, rt::Value("the build delivered no library"));
        return;
    }
    // Every id was unloaded while the build ran (the path may hold a newer
    // record by now): nobody will ever release this library but us.
    const auto cached = s_LibraryCache.find(callback->m_RelativeFilePath);
    // Comparing records and not just paths matters: after an unload and a new load the path is
    // cached again, but with another record that waits for its own build.
    if (cached == s_LibraryCache.end() || cached->second != record) {
        library->dispose();
        return;
    }
    // The record and the library map are filled before anybody is told, so a completion can call
    // getLibrary, or pass the library to create, which checks that map.
    record->m_IsLoaded = true;
    record->m_Library = library;
    s_LibraryToLibraryVO[library.get()] = record;
    // In request order; a callback may load or unload meanwhile.
    while (!record->m_PendingUpdates.empty()) {
        ReelLibraryPendingUpdates pending = std::move(record->m_PendingUpdates.front());
        record->m_PendingUpdates.pop_front();
        // The build reports from the runtime's signal: a throwing caller must
        // not keep the others from hearing of the library.
        try {
            callReelCompletion(*pending.m_LoadArgumentsVO, library);
        } catch (const std::exception& error) {
            rt::Log::error(kReelAssetManagerLog,
                           "completion for " + callback->m_RelativeFilePath + " threw: " + error.what());
        }
    }
}

void ReelAssetManager::reelStage1LoadError(const CallbackPtr& callback, const rt::Value& error) {
    detachStage1(*callback);
    const std::string message = "Could not load: " + callback->m_RelativeFilePath + " because " +
                                reel::display::LibraryLoader::failureText(error);
    rt::Log::error(kReelAssetManagerLog, message);
    const auto cached = s_LibraryCache.find(callback->m_RelativeFilePath);
    if (cached == s_LibraryCache.end() || cached->second != callback->m_ReelLibraryVO)
        return;
    rt::ErrorEvent failure(rt::Event::kError, false, false, message);
    failRecord(callback->m_ReelLibraryVO, failure);
}

void ReelAssetManager::reelStage0LoadError(const std::string& relativePath, const RecordPtr& record,
                                           rt::Event& event) {
    record->m_CancelKey = AssetManager::kInvalidCancelKey;
    rt::Log::error(kReelAssetManagerLog, "Could not fetch: " + relativePath);
    failRecord(record, event);
}

// Ends a record that will have no library and tells its waiting requests. Ids and reference count
// are left, so callers still unload their ids; by then forgetPath finds nothing and leaves a newer
// record for the path alone.
void ReelAssetManager::failRecord(const RecordPtr& record, rt::Event& event) {
    // Forgotten first, so a caller told of the failure can load the path afresh.
    forgetPath(record);
    std::deque<ReelLibraryPendingUpdates> waiting = std::exchange(record->m_PendingUpdates, {});
    for (const ReelLibraryPendingUpdates& pending : waiting) {
        if (pending.m_LoadArgumentsVO->m_OnError)
            pending.m_LoadArgumentsVO->m_OnError(event);
    }
}

void ReelAssetManager::forgetPath(const RecordPtr& record) {
    const auto path = s_LibraryToRelativePath.find(record.get());
    if (path == s_LibraryToRelativePath.end())
        return;
    // A newer record may have taken the path, so the cache entry is erased only if it is this one.
    // The path itself is erased last, since path->second is the key used here.
    if (auto cached = s_LibraryCache.find(path->second);
        cached != s_LibraryCache.end() && cached->second == record)
        s_LibraryCache.erase(cached);
    s_LibraryToRelativePath.erase(path);
}

void ReelAssetManager::reelLibraryLoadComplete(const LibraryPtr& library, const std::string& relativePath,
                                               const LoadArgumentsPtr& args) {
    if (!args)
        throw rt::ReferenceError("ReelAssetManager: null load arguments for " + relativePath);
    callReelCompletion(*args, library);
}

// ---- movies ----------------------------------------------------------------------------------

void ReelAssetManager::create(const LibraryPtr& library, std::string_view movieName,
                              const LoadArgumentsPtr& args, const rt::Value& options) {
    // The library is known by its address, and unloadInternal removes it from the map, so a
    // library already released is refused as well.
    if (!library || !s_LibraryToLibraryVO.contains(library.get()))
        throw rt::ReferenceError("ReelAssetManager.create: the library was not built by this cache");
    if (!args)
        throw rt::ReferenceError("ReelAssetManager.create: null load arguments");
    const bool isLooping = engine::Utils::getObjectVal(options, "looping", kReelLoopingDefault).toBoolean();

    std::string name(movieName);
    const std::vector<std::string> symbols = library->movieSymbols();
    const auto hasSymbol = [&symbols](std::string_view symbol) {
        return std::find(symbols.begin(), symbols.end(), symbol) != symbols.end();
    };
    // Fallbacks are tried in list order. If the movie asked for is absent and just the second and
    // third fallbacks exist, the second is used.
    if (!hasSymbol(name)) {
        // Without any fallback the runtime decides what an unknown name does.
        for (std::string_view fallback : s_FallbackAnimNames) {
            if (hasSymbol(fallback)) {
                name = fallback;
                break;
            }
        }
    }

    std::shared_ptr<Movie> movie = library->createMovie(name);
    // Playback hangs on the stage events: the movie starts when it is added and leaves the juggler
    // when removed. The option selects the pair of handlers, and uncreate must know both.
    if (isLooping) {
        movie->addEventListener(gpu2d::events::Event::ADDED_TO_STAGE, &reelMovieLoopingAddedToStage);
        movie->addEventListener(gpu2d::events::Event::REMOVED_FROM_STAGE, &reelMovieLoopingRemovedFromStage);
    } else {
        movie->addEventListener(gpu2d::events::Event::ADDED_TO_STAGE, &reelMovieAddedToStage);
        movie->addEventListener(gpu2d::events::Event::REMOVED_FROM_STAGE, &reelMovieRemovedFromStage);
    }
    // Called inside create, not from update. The listeners are on by then, so a completion that
    // adds the movie to the stage sets it playing.
    callReelCompletion(*args, movie);
}

void ReelAssetManager::uncreate(const MoviePtr& movie) {
    if (!movie)
        return;
    // Which pair create chose is not recorded, so both are removed. This comes before dispose, so
    // that nothing it does to the stage can reach the handlers.
    movie->removeEventListener(gpu2d::events::Event::ADDED_TO_STAGE, &reelMovieLoopingAddedToStage);
    movie->removeEventListener(gpu2d::events::Event::REMOVED_FROM_STAGE, &reelMovieLoopingRemovedFromStage);
    movie->removeEventListener(gpu2d::events::Event::ADDED_TO_STAGE, &reelMovieAddedToStage);
    movie->removeEventListener(gpu2d::events::Event::REMOVED_FROM_STAGE, &reelMovieRemovedFromStage);
    if (auto* juggler = gpu2d::core::Gpu2D::currentJuggler())
        juggler->remove(movie.get());
    movie->dispose();
}

void ReelAssetManager::reelMovieLoopingAddedToStage(gpu2d::events::Event& event) {
    Movie* movie = reelMovieOfEvent(event);
    if (!movie)
        return;
    movie->loop();
    if (auto* juggler = gpu2d::core::Gpu2D::currentJuggler())
        juggler->add(movie->sharedAs<Movie>());
}

void ReelAssetManager::reelMovieLoopingRemovedFromStage(gpu2d::events::Event& event) {
    Movie* movie = reelMovieOfEvent(event);
    if (!movie)
        return;
    movie->stop();
    if (auto* juggler = gpu2d::core::Gpu2D::currentJuggler())
        juggler->remove(movie);
}

void ReelAssetManager::reelMovieAddedToStage(gpu2d::events::Event& event) {
    Movie* movie = reelMovieOfEvent(event);
    if (!movie)
        return;
    // playOnce runs at each adding to the stage, so a movie taken off and put back is started
    // again.
    movie->playOnce();
    if (auto* juggler = gpu2d::core::Gpu2D::currentJuggler())
        juggler->add(movie->sharedAs<Movie>());
}

void ReelAssetManager::reelMovieRemovedFromStage(gpu2d::events::Event& event) {
    // A movie that plays once is left on the frame it reached.
    Movie* movie = reelMovieOfEvent(event);
    if (!movie)
        return;
    if (auto* juggler = gpu2d::core::Gpu2D::currentJuggler())
        juggler->remove(movie);
}

// ---- the per-frame step -----------------------------------------------------------------------

void ReelAssetManager::update(int32_t /*elapsed*/) {
    // Each item leaves its queue before it runs, so an error thrown here
    // leaves the rest for the next update.
    while (!s_DeferredUnloads.empty()) {
        // Unloads run before announcements. A built library whose last reference is loaded and
        // unloaded again between two updates is freed here, and that completion is not called.
        const int32_t assetId = s_DeferredUnloads.front();
        s_DeferredUnloads.pop_front();
        unloadInternal(assetId);
    }
    // A completion that loads another built library adds to this queue and is served in the same
    // update; an id it passes to unload waits for the next.
    while (!s_TriggeredLoads.empty()) {
        const std::shared_ptr<ReelAssetPendingVO> notice = std::move(s_TriggeredLoads.front());
        s_TriggeredLoads.pop_front();
        reelLibraryLoadComplete(notice->m_ReelLibraryVO->m_Library, notice->m_RelativeFilePath,
                                notice->m_LoadArgumentsVO);
    }
}

void ReelAssetManager::unloadInternal(int32_t assetId) {
    const auto found = s_KeyToLibrary.find(assetId);
    if (found == s_KeyToLibrary.end())
        throw rt::ReferenceError("ReelAssetManager.unload: asset id " + std::to_string(assetId) +
                                 " is not live");
    const RecordPtr record = found->second;

    auto& waiting = record->m_PendingUpdates;
    const auto mine =
        std::find_if(waiting.begin(), waiting.end(), [assetId](const ReelLibraryPendingUpdates& pending) {
            return pending.m_AssetId == assetId;
        });
    if (mine != waiting.end())
        waiting.erase(mine);

    // With two ids on one path, the first unload takes the count from 2 to 1 and returns below;
    // the second reaches 0 and frees the library.
    --record->m_RefCount;
    s_KeyToLibrary.erase(found);
    if (record->m_RefCount != 0)
        return;
    // Waiting requests belong to live ids, so at a count of 0 the queue must be empty; anything
    // left means the count and the ids disagree.
    if (!waiting.empty())
        throw rt::Error("pending update wasn't 0");

    // A notice left behind would announce a disposed library.
    std::erase_if(s_TriggeredLoads, [&record](const std::shared_ptr<ReelAssetPendingVO>& notice) {
        return notice->m_ReelLibraryVO == record;
    });
    if (record->m_Library) {
        s_LibraryToLibraryVO.erase(record->m_Library.get());
        record->m_Library->dispose();
    }
    // A running fetch can be cancelled. A running build goes on, and reelStage1LoadComplete
    // disposes its library on seeing that the record is no longer cached.
    if (record->m_CancelKey != AssetManager::kInvalidCancelKey) {
        AssetManager::unload(record->m_CancelKey);
        record->m_CancelKey = AssetManager::kInvalidCancelKey;
    }
    // Makes the next load of the path fetch afresh, and is what tells a running build that its
    // record was given up.
    forgetPath(record);
}

// ---- state for tests and diagnostics ----------------------------------------------------------

void ReelAssetManager::reset() {
    // Listeners come off before onFailure, so ending a build here does not reach
    // reelStage1LoadError.
    for (const CallbackPtr& callback : std::exchange(s_Stage1Builds, {})) {
        if (auto future = std::exchange(callback->m_Loader, nullptr)) {
            future->succeeded()->disconnect(callback->m_FuncHandle);
            future->failed()->disconnect(callback->m_ErrorHandle);
            // An executor keeps itself alive while it has work: a build still
            // running when the run ends is failed, so it lets go of it.
            if (!future->isComplete())
                future->onFailure(rt::Value("the asset cache was reset"));
        }
    }
    s_AssetIdSeed = -1;
    s_NumTotalLoads = 0;
    s_LibraryCache.clear();
    s_LibraryToLibraryVO.clear();
    s_LibraryToRelativePath.clear();
    s_KeyToLibrary.clear();
    s_DeferredUnloads.clear();
    s_TriggeredLoads.clear();
}

bool ReelAssetManager::isCached(std::string_view relativePath) {
    return s_LibraryCache.contains(relativePath);
}

// After a failure the path is forgotten and this gives 0, even if ids for it were not unloaded.
int32_t ReelAssetManager::refCount(std::string_view relativePath) {
    const auto found = s_LibraryCache.find(relativePath);
    return found == s_LibraryCache.end() ? 0 : found->second->m_RefCount;
}

} // namespace managers
