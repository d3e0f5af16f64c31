#pragma once

#include "engine/objects/vo/LoadArgumentsVO.h"
#include "rt/Forward.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace rt {
class DisplayObjectContainer;
class MovieClip;
} // namespace rt

namespace managers {

namespace loader {
class MovieClipAssetCachePair;
class MovieClipAssetPendingVO;
class MovieClipStage1LoaderCallbackVO;
class MovieClipStage1CompleteCallbackVO;
} // namespace loader

// Loads the movie-clip and image files of the native display list. One copy
// of each file's bytes is kept, whatever the number of requests; every
// request gets its own empty MovieClip at once (the placeholder) and its own
// display object decoded from the shared bytes, which is added to the
// placeholder as its child before the caller's m_OnAssetComplete is called
// with it (then m_OnCompleteParams).
//
// Stage 0 fetches the bytes through AssetManager; a request for a file being
// fetched is parked and started on the update after the bytes arrive. Stage
// 1 decodes with rt::Loader (images become a smoothed Bitmap, other files go
// to the loader's clip decoder). Every delivery waits for an update, also for
// files already cached.
//
// Failures: a failed fetch tells the starter and every parked request once
// (m_OnError) and forgets the file, so a later load fetches it again; a
// failed decode is logged and reaches its request's m_OnError with the
// event. If the request that started a fetch is unloaded first, the first
// parked request starts a new fetch.
//
// All members are static; everything runs on the main thread.
class MovieClipAssetManager {
public:
    using LoadArgumentsPtr = std::shared_ptr<loader::LoadArgumentsVO>;
    using MovieClipPtr = std::shared_ptr<rt::MovieClip>;

    MovieClipAssetManager() = delete;

    // ---- start-up ----
    // Before any load: installs the placeholder clip decoder in rt::Loader
    // unless one is set.
    static void init();
    // Back to the state at process start (tests); leaves rt::Loader's decoder.
    static void reset();

    // ---- loading ----
    // The placeholder, or null for an empty URL or one ending in "/". Throws
    // rt::Error for a ".zip" URL (animation libraries belong to
    // ReelAssetManager) and rt::ReferenceError for a null args.
    static MovieClipPtr load(std::string_view url, LoadArgumentsPtr args);
    static MovieClipPtr loadSimple(std::string_view url, loader::LoadArgumentsVO::OnAssetComplete onComplete,
                                   std::vector<rt::Value> params = {});
    // Releases a placeholder at once: its reference to the bytes, its parked
    // or decoded request, its fetch. Null is ignored. The placeholder and its
    // content stay where they are.
    static void unload(const MovieClipPtr& clip);
    // unload at the next update (once, however often asked); null is ignored.
    static void deferredUnload(const MovieClipPtr& clip);
    // unload of every placeholder in the tree, innermost first, the root last.
    static void unloadChildren(const std::shared_ptr<rt::DisplayObjectContainer>& container);
    // A ready-made completion: stops every timeline in the delivered content
    // on its current frame.
    static void stopAllOnLoadCallback(const rt::ObjectPtr& clip, const std::vector<rt::Value>& params);

    // ---- the shared bytes ----
    // One more reference to the URL's bytes; a new entry holds these bytes.
    static void insertIntoCache(std::string_view url, rt::ByteArrayPtr bytes);
    // One reference less; the entry goes with the last.
    static void removeFromCache(std::string_view url);

    // ---- the per-frame step (AssetManager::update runs it) ----
    // Starts parked requests whose bytes arrived, runs deferred unloads, then
    // delivers decoded requests.
    static void update(int32_t elapsed);
    // Fetches started.
    static int32_t getNumTotalLoads() { return s_NumTotalLoads; }

    // ---- state for tests and diagnostics ----
    static bool isCached(std::string_view url);
    // The references to the URL's bytes; 0 when it is not cached.
    static int32_t refCount(std::string_view url);
    static bool isPending(const MovieClipPtr& clip);
    static std::size_t pendingDuplicateCount() { return m_PendingDuplicates.size(); }
    static std::size_t deferredUnloadCount() { return s_DeferredUnloads.size(); }
    static std::size_t decodedCount() { return s_Stage1CompleteCallbacks.size(); }

private:
    using PairPtr = std::shared_ptr<loader::MovieClipAssetCachePair>;
    using PendingPtr = std::shared_ptr<loader::MovieClipAssetPendingVO>;
    using LoaderCallbackPtr = std::shared_ptr<loader::MovieClipStage1LoaderCallbackVO>;
    using CompletePtr = std::shared_ptr<loader::MovieClipStage1CompleteCallbackVO>;
    // Weak keys: a map entry never keeps a placeholder alive, and an expired
    // one can never be confused with a new clip at the same address.
    template <typename Value>
    using ClipMap =
        std::map<std::weak_ptr<rt::MovieClip>, Value, std::owner_less<std::weak_ptr<rt::MovieClip>>>;

    static void loadFromCache(const std::string& url, const LoadArgumentsPtr& args,
                              const MovieClipPtr& placeholder);
    static int32_t startFetch(const std::string& url, const LoadArgumentsPtr& args,
                              const MovieClipPtr& placeholder);
    static void movieClipStage0LoadComplete(const rt::ByteArrayPtr& bytes, const LoadArgumentsPtr& args,
                                            const MovieClipPtr& placeholder);
    static void movieClipStage0LoadError(const std::string& url, const LoadArgumentsPtr& args,
                                         const MovieClipPtr& placeholder, rt::Event& event);
    static void movieClipStage1LoadComplete(const LoaderCallbackPtr& record, rt::Event& event);
    static void movieClipStage1LoadError(const LoaderCallbackPtr& record, rt::Event& event);
    static void detachDecode(loader::MovieClipStage1LoaderCallbackVO& record);
    static void movieClipInvokeCallback(const loader::MovieClipStage1CompleteCallbackVO& record);
    static void purgeExpiredClips();

    static inline int32_t s_NumTotalLoads = 0;
    static inline std::map<std::string, PairPtr, std::less<>> m_AssetCache;
    static inline ClipMap<std::string> m_ReturnMovieClipToUrlStr;
    // The value: the cancel key of the fetch the request started, or 0.
    static inline ClipMap<int32_t> m_PendingLoads;
    static inline std::vector<PendingPtr> m_PendingDuplicates;
    // In order of arrival, no repeats.
    static inline std::vector<std::string> m_TriggerDeferredLoads;
    static inline std::vector<MovieClipPtr> s_DeferredUnloads;
    static inline std::vector<CompletePtr> s_Stage1CompleteCallbacks;
    // Decodes that have not reported; the loaders' listeners hold their
    // records weakly, so this list is what keeps them.
    static inline std::vector<LoaderCallbackPtr> s_Stage1Decodes;
};

} // namespace managers
