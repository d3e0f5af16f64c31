#pragma once

#include "engine/objects/vo/LoadArgumentsVO.h"
#include "rt/Forward.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace reel::display {
class Library;
class Movie;
} // namespace reel::display

namespace gpu2d::events {
class Event;
}

namespace managers {

namespace loader {
class ReelLibraryVO;
class ReelAssetPendingVO;
class ReelStage1LoaderCallbackVO;
} // namespace loader

// The cache of animation libraries (ZIP archives with "library.json" or
// "library.amf" and their atlases). Each archive is fetched and built once per
// relative path, whatever the number of requests; every request gets an asset
// id that holds one reference to the library, and the library is disposed
// when the last id is unloaded.
//
// Loading runs in two stages: AssetManager fetches the bytes, then the
// animation runtime builds the library and reports through a future. Callers
// are told through m_OnAssetComplete (the library, then m_OnCompleteParams),
// never inside load: a library already built is announced on the next update.
// Unloads wait for the next update too, so an id stays valid for the rest of
// the callback that unloads it.
//
// A failed fetch or build tells every waiting request once (m_OnError) and
// forgets the path, so a later load fetches it again; the failed ids stay
// valid for unload.
//
// Misuse (a null args, an id that is not live, a library from elsewhere)
// throws rt::ReferenceError. An error thrown out of update has already taken
// its own item off the queue; the rest wait for the next update.
//
// All members are static; everything runs on the main thread.
class ReelAssetManager {
public:
    using LoadArgumentsPtr = std::shared_ptr<loader::LoadArgumentsVO>;
    using LibraryPtr = std::shared_ptr<reel::display::Library>;
    using MoviePtr = std::shared_ptr<reel::display::Movie>;

    // Never issued as a real id.
    static constexpr int32_t kInvalidAssetId = -1;
    // The default of the "looping" option of create.
    static constexpr bool kReelLoopingDefault = true;
    // Tried in this order when the requested movie is not in the library.
    static constexpr std::array<std::string_view, 3> s_FallbackAnimNames = {"default", "idle", "idle0"};

    ReelAssetManager() = delete;

    // ---- loading ----
    // A new asset id for the library at the path, or kInvalidAssetId for an
    // empty path or one ending in "/". Throws rt::ReferenceError for a null args.
    static int32_t load(std::string_view relativePath, LoadArgumentsPtr args);
    // load with new arguments; the id is not returned, so the library stays.
    static void loadSimple(std::string_view relativePath, loader::LoadArgumentsVO::OnAssetComplete onComplete,
                           std::vector<rt::Value> params = {});
    // Registers archive bytes the caller already holds and starts building
    // them (unless the path is cached); a new asset id, no completion call:
    // its holder polls getLibrary.
    static int32_t insertIntoCache(std::string_view relativePath, rt::ByteArrayPtr bytes);
    // The built library the id holds; null when the id is not live or the
    // library is not built yet.
    static LibraryPtr getLibrary(int32_t assetId);
    // Releases the id on the next update.
    static void unload(int32_t assetId);

    // ---- movies ----
    // A new movie of a library built here, passed to args' m_OnAssetComplete
    // (then m_OnCompleteParams). A missing movie name falls back to
    // s_FallbackAnimNames. options {"looping": Boolean} (default true): a
    // looping movie loops while on stage and stops when it leaves; otherwise
    // it plays once each time it enters. Throws rt::ReferenceError for a null
    // args or a library not built here.
    static void create(const LibraryPtr& library, std::string_view movieName, const LoadArgumentsPtr& args,
                       const rt::Value& options);
    // Detaches and disposes a movie made by create; null is ignored. The
    // library's count is not touched.
    static void uncreate(const MoviePtr& movie);

    // ---- the per-frame step (AssetManager::update runs it) ----
    // Deferred unloads, then notices of libraries that were already built.
    static void update(int32_t elapsed);
    // Fetches started.
    static int32_t getNumTotalLoads() { return s_NumTotalLoads; }

    // ---- state for tests and diagnostics ----
    // Back to the state at process start (tests): drops every record without
    // disposing or cancelling anything.
    static void reset();
    static bool isCached(std::string_view relativePath);
    // The references of the path's record; 0 when it is not cached.
    static int32_t refCount(std::string_view relativePath);
    static std::size_t liveIdCount() { return s_KeyToLibrary.size(); }
    static std::size_t deferredUnloadCount() { return s_DeferredUnloads.size(); }
    static std::size_t triggeredLoadCount() { return s_TriggeredLoads.size(); }
    // Libraries being built.
    static std::size_t buildingCount() { return s_Stage1Builds.size(); }

private:
    using RecordPtr = std::shared_ptr<loader::ReelLibraryVO>;
    using CallbackPtr = std::shared_ptr<loader::ReelStage1LoaderCallbackVO>;

    static int32_t generateAssetId();
    static RecordPtr newRecord(const std::string& relativePath);
    static void reelStage0LoadComplete(const rt::ByteArrayPtr& bytes, const std::string& relativePath,
                                       const RecordPtr& record);
    static void reelStage0LoadError(const std::string& relativePath, const RecordPtr& record,
                                    rt::Event& event);
    static void reelStage1LoadComplete(const CallbackPtr& callback, const rt::Value& library);
    static void reelStage1LoadError(const CallbackPtr& callback, const rt::Value& error);
    static void detachStage1(loader::ReelStage1LoaderCallbackVO& callback);
    // Tells every waiting request of a failed record once and forgets its path.
    static void failRecord(const RecordPtr& record, rt::Event& event);
    static void forgetPath(const RecordPtr& record);
    static void reelLibraryLoadComplete(const LibraryPtr& library, const std::string& relativePath,
                                        const LoadArgumentsPtr& args);
    static void unloadInternal(int32_t assetId);

    static void reelMovieLoopingAddedToStage(gpu2d::events::Event& event);
    static void reelMovieLoopingRemovedFromStage(gpu2d::events::Event& event);
    static void reelMovieAddedToStage(gpu2d::events::Event& event);
    static void reelMovieRemovedFromStage(gpu2d::events::Event& event);

    static inline int32_t s_AssetIdSeed = -1;
    static inline int32_t s_NumTotalLoads = 0;
    static inline std::map<std::string, RecordPtr, std::less<>> s_LibraryCache;
    static inline std::map<const reel::display::Library*, RecordPtr> s_LibraryToLibraryVO;
    // Entries leave together with s_LibraryCache's, so the raw key never dangles.
    static inline std::map<const loader::ReelLibraryVO*, std::string> s_LibraryToRelativePath;
    static inline std::map<int32_t, RecordPtr> s_KeyToLibrary;
    static inline std::deque<int32_t> s_DeferredUnloads;
    static inline std::deque<std::shared_ptr<loader::ReelAssetPendingVO>> s_TriggeredLoads;
    // Builds whose future has not reported; the functions connected to a
    // future hold their record weakly, so this list is what keeps it.
    static inline std::vector<CallbackPtr> s_Stage1Builds;
};

} // namespace managers
