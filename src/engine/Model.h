#pragma once

#include "gpu2d/display/Sprite.h"
#include "rt/lang/Value.h"

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace rt {
class BitmapFilter;
class ByteArray;
class DisplayObject;
class Function;
} // namespace rt

namespace gpu2d::display {
class Image;
}

namespace reel::display {
class Library;
class Movie;
} // namespace reel::display

namespace managers::vo {
class ModelSourceVO;
}

namespace engine {

// The display model of a playfield object, a creature or a battle effect: a
// GPU sprite that shows one art asset served by managers::ModelManager,
// either as an image baked at the model's scale or as a movie of an
// animation library. Models are made by ModelManager::getModel.
//
// An image is baked at the model's scale (its bake scale), so the sprite
// itself stays unscaled; a movie is scaled as a display object.
class Model : public gpu2d::display::Sprite {
public:
    using Filters = std::vector<std::shared_ptr<rt::BitmapFilter>>;

    // How setWidthHeight fits the art into a target size.
    static constexpr uint32_t kTargetSizeScaleNone = 0;
    static constexpr uint32_t kTargetSizeScaleFill = 1;
    static constexpr uint32_t kTargetSizeScaleAspectFit = 2;
    static constexpr uint32_t kTargetSizeScaleAspectFill = 3;
    // m_BestStageQualityKey when no load is queued, and after dispose.
    static constexpr int64_t kNoQueueKey = -1;
    static constexpr int64_t kDisposedQueueKey = -2;

    static std::shared_ptr<Model> create() { return std::make_shared<Model>(); }
    Model();
    ~Model() override;

    // Creates, once, the empty 64 x 64 "bgra" texture shared by the model
    // class (nothing while no GPU context exists; a later call tries again).
    static void initDefaultTexture();
    static const gpu2d::textures::TexturePtr& defaultTexture();
    static void resetDefaultTexture();

    // ---- life cycle ----------------------------------------------------------------------
    // Leaves the load queue, frees the image and movie and unregisters from the cache.
    void dispose() override;
    void cleanup() { dispose(); }
    bool unloadBackingAsset();
    void clearCurrentImage();
    void clearCurrentMovie();

    // ---- loading ----------------------------------------------------------------------------
    void loadReel(const std::shared_ptr<reel::display::Library>& library, const std::string& name,
                  int32_t frame);
    void loadMovieClip(const std::shared_ptr<rt::DisplayObject>& displayObject, int32_t frame);
    void loadAtf(const std::shared_ptr<rt::ByteArray>& bytes, int32_t frame);
    // Bakes the image again at the current scale (not for a movie).
    void reload();
    bool getIsLoaded() const { return m_IsLoaded; }
    // The image, the movie or null.
    gpu2d::display::DisplayObjectPtr getDisplayObject() const;
    int32_t curFrame() const { return m_CurFrame; }

    // ---- scale -------------------------------------------------------------------------------
    void setScale(double scaleX, double scaleY);
    // A scale that needs a new bake shows the old texture stretched until the
    // re-bake delayMs later.
    void setScaleWithBakeDelay(double scaleX, double scaleY, int32_t delayMs);
    void setWidthHeight(double width, double height, uint32_t mode, int32_t delayMs);
    // The part of the baked scale by which the scale may differ before a
    // re-bake; NaN: any change re-bakes.
    void setBakeScaleTolerance(double tolerance) { m_BakeScaleTolerance = tolerance; }
    void rescale(double factor);
    // {"scaleX", "scaleY", "bakeScaleTolerance", "targetWidth", "targetHeight", "targetScaleMode"}
    rt::Value serializeScaleParams() const;
    void deserializeScaleParams(const rt::Value& params);

    // ---- look ----------------------------------------------------------------------------------
    const Filters& getBakeInFilters() const { return m_BakeInFilters; }
    void setBakeInFilters(Filters filters) { m_BakeInFilters = std::move(filters); }
    double getOffsetX() const { return m_OffsetX; }
    double getOffsetY() const { return m_OffsetY; }
    void setOffset(double x, double y);

    // ---- hit tests ---------------------------------------------------------------------------
    // The art's pixels decide, through ModelManager::hitTest, once loaded.
    gpu2d::display::DisplayObject* hitTest(const rt::Point& localPoint, bool forTouch = false) override;
    bool hitTestModel(double x, double y);
    // Limits the hit-test error message to once per model.
    bool getErrorPrinted() const { return m_ErrorPrinted; }
    void setErrorPrinted(bool flag) { m_ErrorPrinted = flag; }

    std::string m_UrlStr;
    std::string movieName;
    int32_t initFrame = 1;
    std::shared_ptr<rt::Function> onLoadCallback;
    std::shared_ptr<rt::Function> onErrorCallback;
    bool m_IsLooping = true;
    bool m_IsLoaded = false;
    std::shared_ptr<managers::vo::ModelSourceVO> sourceObj;
    // The model's key in the cache's queue of pending loads.
    int64_t m_BestStageQualityKey = kNoQueueKey;

private:
    std::shared_ptr<Model> self();
    void showImage(int32_t frame);
    void finishLoad(int32_t frame);
    void placeDisplayObject();
    bool needsRebake() const;
    void applyTargetSize();

    std::shared_ptr<gpu2d::display::Image> m_Image;
    std::shared_ptr<reel::display::Movie> m_Movie;
    int32_t m_CurFrame = 1;
    double m_ScaleX = 1;
    double m_ScaleY = 1;
    // The scale the current image was baked at.
    double m_BakedScaleX = 1;
    double m_BakedScaleY = 1;
    double m_BakeScaleTolerance = std::numeric_limits<double>::quiet_NaN();
    double m_TargetWidth = std::numeric_limits<double>::quiet_NaN();
    double m_TargetHeight = std::numeric_limits<double>::quiet_NaN();
    uint32_t m_TargetScaleMode = kTargetSizeScaleNone;
    double m_OffsetX = 0;
    double m_OffsetY = 0;
    Filters m_BakeInFilters;
    bool m_ErrorPrinted = false;

    static inline gpu2d::textures::TexturePtr s_DefaultTexture;
};

} // namespace engine
