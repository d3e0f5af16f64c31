#pragma once

#include "gpu2d/Forward.h"
#include "rt/Forward.h"
#include "rt/geom/Rectangle.h"
#include "rt/lang/Value.h"

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace rt {
class Bitmap;
class BitmapData;
class BitmapFilter;
class DisplayObject;
class Event;
class Point;
} // namespace rt

namespace gpu2d::display {
class Image;
class Sprite;
} // namespace gpu2d::display

namespace engine {
class Model;
namespace vo {
class FilenameTagVO;
}
} // namespace engine

namespace managers {

class ModelManagerLoaders;

namespace vo {
class FunctionKeyPair;
class ModelHitTestDataVO;
class ModelSourceVO;
class ModelTextureVO;
} // namespace vo

// The cache behind the display models (engine::Model). A model shows one art
// asset: an animation-library archive (".zip", a movie), vector art or an
// image (".swf", ".png" and anything unrecognised, rasterised into a GPU
// texture) or a compressed GPU texture (".atf").
//
// One source record per path is shared by all models of that path; its file
// is loaded once and released with the last model. Loaded sources reach
// their models through a queue that the frame step runs within a time
// budget; re-bakes and clean-ups are deferred to the frame step too. The
// texture table and the hit-test masks of a path hang on its source.
//
// All members are static; everything runs on the main thread. Maps keyed by
// models or images hold their keys weakly.
class ModelManager {
public:
    using ModelPtr = std::shared_ptr<engine::Model>;
    using SourcePtr = std::shared_ptr<vo::ModelSourceVO>;
    using TextureVOPtr = std::shared_ptr<vo::ModelTextureVO>;
    using HitTestDataPtr = std::shared_ptr<vo::ModelHitTestDataVO>;
    using FunctionPtr = std::shared_ptr<rt::Function>;
    using Filters = std::vector<std::shared_ptr<rt::BitmapFilter>>;
    using BitmapDataPtr = std::shared_ptr<rt::BitmapData>;

    static constexpr bool kModelManagerLoopingDefault = true;
    // Budget of one pass over the queue of pending model loads.
    static constexpr int32_t kMaxTimeBestQualityCallbacksMs = 200;
    // Re-bakes and clean-ups wait for a frame step that has spent less.
    static constexpr int32_t kMaxTimeDeferredWorkMs = 5;
    // Models per step of the incremental rescale.
    static constexpr int32_t kImageRescaleChunkSize = 16;
    // Largest side, in samples, of a hit-test mask.
    static constexpr int32_t kHitTestDataSizeDefault = 64;
    // Textures are shared between requests whose squared scale magnitudes
    // differ by at most this part of the larger.
    static constexpr double kTextureShareTolerance = 0.05;
    static constexpr const char* kStepName = "ModelManager";

    ModelManager() = delete;

    // ---- life cycle --------------------------------------------------------------------
    // Has the display model make its default texture and readies the queues.
    static void init();
    static bool inited() { return s_Inited; }
    // Registers the start-up step "ModelManager".
    static void registerStep();
    // Back to the state at process start (tests); the loaders go back to the asset caches.
    static void reset();
    // Null: the asset caches.
    static void setLoaders(std::shared_ptr<ModelManagerLoaders> loaders);

    // ---- models ------------------------------------------------------------------------
    // A new model of a path and movie with options (see the .cpp for the
    // keys); starts loading the path when no model holds it yet.
    static ModelPtr getModel(std::string_view urlStr, std::string_view movieName,
                             const rt::Value& params = rt::Value::null());
    // The caller's params are never changed. Throws rt::ReferenceError for a null tag.
    static ModelPtr getModelByFilenameTag(const std::shared_ptr<engine::vo::FilenameTagVO>& tag,
                                          const rt::Value& params = rt::Value::null());
    // A new model of the same path and movie whose options default to the copy's state.
    static ModelPtr cloneModel(const ModelPtr& model, const rt::Value& params = rt::Value::null());
    static void addModel(const SourcePtr& source, const ModelPtr& model);
    // The failure of a source load: error callbacks, clean-up, the source forgotten.
    static void loadError(const std::string& urlStr, rt::Event& event);

    // ---- the queue of pending model loads and the frame step ----------------------------
    // Keys count up from 1.
    static uint32_t addBestStageQualityCallback(FunctionPtr fn, std::string_view urlStr,
                                                std::vector<rt::Value> params = {});
    static void removeBestStageQualityCallback(int64_t key);
    // fn (model) runs on the next frame step; a second call for a model replaces the first.
    static void addModelLoadedCallback(FunctionPtr fn, const ModelPtr& model);
    static void update(int32_t elapsedMs);
    // Runs the queues; true when it did any work.
    static bool handleCallbacks(int32_t elapsedMs);
    // Below 1 ms: at once.
    static void scheduleDeferredReload(const ModelPtr& model, int32_t delayMs);
    static void unscheduleDeferredReload(const ModelPtr& model);
    // Cleans the model up on a later frame step; null is ignored.
    static void deferredUnload(const ModelPtr& model);

    // ---- releasing -----------------------------------------------------------------------
    // Called by the model's dispose.
    static void removeModel(const ModelPtr& model);
    // Drops the model's hold on its source; true when the source was released.
    static bool unloadBackingAsset(const ModelPtr& model);
    static void freeMovieData(const ModelPtr& model);
    // The playfield calls it after a level has loaded; there is nothing to do.
    static void unloadTileModels() {}

    // ---- state -------------------------------------------------------------------------------
    // True when every registered model has settled: loaded, or its load failed.
    static bool allLoaded();
    static void dump();
    static const std::map<std::string, SourcePtr>& sourceArray() { return s_SourceArray; }
    static const std::vector<ModelPtr>& modelArray() { return s_ModelArray; }

    // ---- simple pools ------------------------------------------------------------------------
    static std::string getModelHash(std::string_view urlStr, std::string_view movieName);
    // The most recently released model of the path and movie, or a new one (not pooled).
    static ModelPtr acquireModelFromSimplePool(std::string_view poolName, std::string_view urlStr,
                                               std::string_view movieName,
                                               const rt::Value& params = rt::Value::null());
    static void releaseModelToSimplePool(std::string_view poolName, const ModelPtr& model);
    static void addModelToSimplePool(std::string_view poolName, std::string_view urlStr,
                                     std::string_view movieName, const rt::Value& params = rt::Value::null());
    static int32_t getPoolSize(std::string_view poolName, std::string_view urlStr,
                               std::string_view movieName);
    static void destroyPool(std::string_view poolName);

    // ---- textures (ModelManagerTextures.cpp) --------------------------------------------------
    // A new image of the path's source at a scale; null without a source or texture.
    static std::shared_ptr<gpu2d::display::Image> createImage(std::string_view urlStr, double scaleX,
                                                              double scaleY, int32_t frame,
                                                              const Filters& filters = {});
    static void freeImageData(const ModelPtr& model);
    // The frame as text ("0" for an empty string), then "CMF:" and the values
    // of each colour matrix filter.
    static std::string getTextureHashString(const rt::Value& frame, const Filters& filters);
    static void addTextureVO(const SourcePtr& source, const TextureVOPtr& record, int32_t frame,
                             const Filters& filters);
    // A mip-mapped 4444 texture whose first levels are the given bitmaps; the
    // rest are made from the last one, down to 1 x 1.
    static gpu2d::textures::TexturePtr
    textureFromBitmapDataArrayPackedAlpha(const std::vector<BitmapDataPtr>& bitmaps);
    // Rescales the next 16 models; true once the whole list is done.
    static bool rescaleIncremental(double oldScale, double newScale);
    static void resetRescaleIncremental() { s_RescaleIncrementalItr = 0; }
    static void pixelateBitmap(rt::Bitmap& target, double pixelSize, rt::Bitmap* source = nullptr);
    // Appends a texture-memory report to report.outputString.
    static bool audit(const rt::ObjectPtr& report);
    static bool enableImageSharing() { return s_EnableImageSharing; }
    static void setEnableImageSharing(bool value) { s_EnableImageSharing = value; }
    // The texture record of an image made by createImage, or null.
    static TextureVOPtr textureVOOf(const gpu2d::display::Image* image);

    // ---- hit testing (ModelManagerHitTest.cpp) -------------------------------------------------
    // Makes or refreshes the frame's mask when needed and counts one more user.
    static void addHitTestVO(const SourcePtr& source, int32_t frame, const BitmapDataPtr& bitmap,
                             const rt::Rectangle& region);
    // Whether a point in the model's coordinates hits its art. Throws
    // rt::ReferenceError for a null model.
    static bool hitTest(const ModelPtr& model, const rt::Point& point);
    static std::shared_ptr<gpu2d::display::Sprite> getBitmapOutline(const ModelPtr& model);

private:
    static void loadModelFromSource(const SourcePtr& source, const ModelPtr& model, int32_t frame);
    static void loadComplete(const rt::ObjectPtr& asset, const std::string& urlStr, int32_t frame);
    static void removeModelLoadedCallback(const engine::Model* model);
    static void decModelSourceObjRefCount(const ModelPtr& model);
    static void runBestStageQualityCallbacks(int startTime, bool& didWork, bool& isOverTime);
    static void runModelLoadedCallbacks(bool& didWork);
    static void runDeferredReloads(int32_t elapsedMs, int startTime, bool& didWork, bool& isOverTime);

    using Pool = std::map<std::string, std::vector<ModelPtr>, std::less<>>;
    static Pool& getPool(std::string_view poolName);
    static std::vector<ModelPtr>& createModelPool(std::string_view poolName, const std::string& hash);
    static std::vector<ModelPtr>* getModelPool(std::string_view poolName, const std::string& hash);

    static TextureVOPtr createTextureData(const SourcePtr& source, double scaleX, double scaleY,
                                          int32_t frame, const Filters& filters);
    static TextureVOPtr findQuantizedScaleMatch(const SourcePtr& source, double scaleX, double scaleY,
                                                int32_t frame, const Filters& filters);
    static TextureVOPtr rasterise(const SourcePtr& source, rt::DisplayObject& art, double scaleX,
                                  double scaleY, int32_t frame, const Filters& filters);
    static BitmapDataPtr createBitmapDataFromDisplayObject(rt::DisplayObject& art,
                                                           const rt::Rectangle& bounds, double scaleX,
                                                           double scaleY, const vo::ModelSourceVO& source,
                                                           vo::ModelTextureVO* record);
    static TextureVOPtr createBitmapDataFastPath(const SourcePtr& source, double scaleX, double scaleY,
                                                 int32_t frame, const Filters& filters);
    static gpu2d::textures::TexturePtr textureFromBitmapDataPacked(const BitmapDataPtr& bitmap, bool mipMaps);
    static gpu2d::textures::TexturePtr textureFromBitmapDataPackedAlpha(const BitmapDataPtr& bitmap,
                                                                        bool mipMaps);
    static void releaseTextureTable(vo::ModelSourceVO& source);

    static HitTestDataPtr getHitTestData(const SourcePtr& source, int32_t frame, const BitmapDataPtr& bitmap,
                                         const rt::Rectangle& region);
    static void recalculateHitTestData(vo::ModelHitTestDataVO& mask, const rt::BitmapData& bitmap,
                                       const rt::Rectangle& region);

    static ModelManagerLoaders& loaders();

    // Maps keyed by models or images hold their keys weakly: the raw pointer
    // is the identity, the weak pointer tells whether it is still the same object.
    struct LoadedCallback {
        std::weak_ptr<engine::Model> model;
        const engine::Model* key = nullptr;
        FunctionPtr function;
    };
    struct DeferredReload {
        std::weak_ptr<engine::Model> model;
        const engine::Model* key = nullptr;
        int32_t remainingMs = 0;
    };
    struct ImageRecord {
        std::weak_ptr<gpu2d::display::Image> image;
        TextureVOPtr record;
    };

    static inline bool s_Inited = false;
    static inline std::map<std::string, SourcePtr> s_SourceArray;
    static inline std::vector<ModelPtr> s_ModelArray;
    static inline std::deque<std::shared_ptr<vo::FunctionKeyPair>> s_BestStageQualityCallbacks;
    static inline uint32_t s_KeyGenerator = 0;
    // In the order filed.
    static inline std::vector<LoadedCallback> s_ModelLoadedCallbacks;
    // Path to the models waiting for a re-bake.
    static inline std::map<std::string, std::vector<DeferredReload>> s_DeferredReloads;
    static inline std::deque<ModelPtr> s_DeferredUnloads;
    static inline std::map<std::string, Pool, std::less<>> s_SimplePools;
    static inline std::map<const gpu2d::display::Image*, ImageRecord> s_ImageToTextureVO;
    static inline bool s_EnableImageSharing = true;
    static inline int32_t s_RescaleIncrementalItr = 0;
    static inline rt::Rectangle s_BmdDrawnRegion;
    static inline std::shared_ptr<ModelManagerLoaders> s_Loaders;
};

} // namespace managers
