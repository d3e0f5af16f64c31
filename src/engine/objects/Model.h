#pragma once

#include "gpu2d/animation/IAnimatable.h"
#include "gpu2d/display/Sprite.h"
#include "gpu2d/events/EventListener.h"
#include "rt/lang/Value.h"
#include "signals/Listener.h"

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace rt {
class BitmapFilter;
class ByteArray;
class DisplayObject;
class Function;
class Point;
} // namespace rt

namespace gpu2d::display {
class Image;
}
namespace gpu2d::filters {
class ColorMatrixFilter;
class FragmentFilter;
} // namespace gpu2d::filters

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
// either as an image baked from vector art or ATF data, or as a movie of an
// animation library. Models are made by ModelManager::getModel, which runs
// exactly one of the load operations once the art is in memory; the model
// reaches its cache through engine::ModelServices.
//
// The scale the owner asks for is split in two: the backing object carries
// the baked part (an image's bake scale, or a movie's scale magnitude), the
// model itself the rest together with the dynamic scale. Images are never
// baked above the art's own resolution. The scale is set only through
// setScale, setScaleWithBakeDelay, setWidthHeight and setDynamicScale: the
// plain scaleX/scaleY/width/height setters throw.
//
// Vector art of several frames is a timeline: each frame is baked once (the
// cache shares the textures between models), and the model shows them in
// turn at the timeline rate while it is on the stage, on the framework's
// juggler, as animation movies play; off the stage it costs nothing.
class Model : public gpu2d::display::Sprite, public gpu2d::animation::IAnimatable {
public:
    using Filters = std::vector<std::shared_ptr<rt::BitmapFilter>>;

    static constexpr std::string_view kEventAnimLooped = "animLooped";
    static constexpr std::string_view kEventAnimComplete = "animComplete";
    // How setWidthHeight fits the art into a target size.
    static constexpr uint32_t kTargetSizeScaleNone = 0;
    static constexpr uint32_t kTargetSizeScaleFill = 1;
    static constexpr uint32_t kTargetSizeScaleAspectFit = 2;
    static constexpr uint32_t kTargetSizeScaleAspectFill = 3;
    static constexpr int32_t kSetScaleDefaultBakeDelay = 1;
    // m_BestStageQualityKey when no load is queued, and after dispose.
    static constexpr int64_t kNoQueueKey = -1;
    static constexpr int64_t kDisposedQueueKey = -2;
    // Frames a second of a vector-art timeline: the rate of the game's stage.
    static constexpr double kArtFrameRate = 30;

    static std::shared_ptr<Model> create() { return std::make_shared<Model>(); }
    Model();
    ~Model() override;

    // Creates, once, the empty 64 x 64 "bgra" texture shared by the model
    // class (nothing while no GPU context exists; a later call tries again).
    static void initDefaultTexture();
    static const gpu2d::textures::TexturePtr& defaultTexture();
    static void resetDefaultTexture();
    // A comparator by vertical position; less than one unit apart is equal.
    static int32_t sortByY(const Model& a, const Model& b);

    // ---- life cycle ----------------------------------------------------------------------
    // Cancels a queued load, frees the image and movie and unregisters from the cache.
    void dispose() override;
    void cleanup() { dispose(); }
    bool unloadBackingAsset();

    // ---- loading (ModelManager is the only caller) ----------------------------------------
    // Frame -1 asks for a random start frame (never the last).
    void loadReel(const std::shared_ptr<reel::display::Library>& library, const std::string& name,
                  int32_t frame);
    void loadMovieClip(const std::shared_ptr<rt::DisplayObject>& source, int32_t frame);
    // Throws rt::ArgumentError "Invalid ATF data..." for a refused header.
    void loadAtf(const std::shared_ptr<rt::ByteArray>& bytes, int32_t frame);
    // Bakes the image again at the to-bake scale (not for a movie).
    void reload();
    bool getIsLoaded() const { return m_IsLoaded; }
    // The image, the movie or null.
    gpu2d::display::DisplayObjectPtr getDisplayObject() const;
    std::shared_ptr<gpu2d::display::Image> getImage(int32_t index = 0) const { return m_Image; }

    // ---- frames --------------------------------------------------------------------------------
    // The movie that really animates: one-frame movies wrapping another are skipped.
    std::shared_ptr<reel::display::Movie> getUnwrappedMovie() const;
    int32_t curFrame() const;
    void setCurFrame(int32_t frame);
    int32_t totalFrames() const;
    // Numbers become their int, anything else 0; nothing without a movie.
    void gotoFrame(const rt::Value& frame);
    void gotoAndPlay(int32_t frame);
    void stop();
    bool getIsAnimated() const;
    // Whether a vector-art timeline is running (movies answer for themselves).
    bool isArtPlaying() const { return m_ArtPlaying; }
    // Steps a vector-art timeline; the juggler calls it while the model is on the stage.
    void advanceTime(double time) override;
    int32_t getCompleteCount() const { return m_CompleteCount; }
    void resetCompleteCount() { m_CompleteCount = 0; }

    // ---- scale -------------------------------------------------------------------------------
    // False before the load (the request waits for it).
    bool setScale(double scaleX, double scaleY);
    // A scale that needs a new bake shows the old image stretched until the
    // re-bake delayMs later (below 1: at once).
    bool setScaleWithBakeDelay(double scaleX, double scaleY, int32_t delayMs);
    void setWidthHeight(double width, double height, uint32_t mode, int32_t delayMs);
    // The relative change of scale that triggers a re-bake; NaN: bake at full resolution.
    void setBakeScaleTolerance(double tolerance) { m_BakeScaleTolerance = tolerance; }
    void rescale(double factor);
    // {"targetWidth", "targetHeight", "targetScaleMode", "scaleX", "scaleY"}
    rt::Value serializeScaleParams() const;
    void deserializeScaleParams(const rt::Value& params);
    double dynamicScaleX() const { return m_DynamicScaleX; }
    double dynamicScaleY() const { return m_DynamicScaleY; }
    void setDynamicScaleX(double value) { setDynamicScale(value, m_DynamicScaleY); }
    void setDynamicScaleY(double value) { setDynamicScale(m_DynamicScaleX, value); }
    void setDynamicScale(double x, double y);
    // The scale the backing object carries.
    double displayObjectScaleX() const { return m_DisplayObjectScaleX; }
    double displayObjectScaleY() const { return m_DisplayObjectScaleY; }
    double sourceWidth() const { return m_SourceWidth; }
    double sourceHeight() const { return m_SourceHeight; }

    // The source size times the shown scale once the art's size is known.
    double width() const override;
    double height() const override;
    [[noreturn]] void setWidth(double value) override;
    [[noreturn]] void setHeight(double value) override;
    [[noreturn]] void setScaleX(double value) override;
    [[noreturn]] void setScaleY(double value) override;

    // ---- look ----------------------------------------------------------------------------------
    const Filters& getBakeInFilters() const { return m_BakeInFilters; }
    void setBakeInFilters(Filters filters);
    double getOffsetX() const { return m_DisplayObjectOffsetX; }
    double getOffsetY() const { return m_DisplayObjectOffsetY; }
    void setOffset(double x, double y);
    // A plain tint (no offsets, multipliers within 0..1) colours the image or
    // movie; anything else goes through a colour-matrix filter (images only).
    void setTint(double red, double green, double blue, double redOffset, double greenOffset,
                 double blueOffset);
    void setFilter(std::shared_ptr<gpu2d::filters::FragmentFilter> value) override;
    void setAllowFlatten(bool allow);
    // Still single-frame images only, and only when allowed.
    void flatten() override;

    // ---- hit tests ---------------------------------------------------------------------------
    void setClickable(bool value) { m_IsClickable = value; }
    // An extra hit area, a child of the model.
    void addClickPad(const gpu2d::display::DisplayObjectPtr& pad);
    void removeClickPad();
    gpu2d::display::DisplayObject* hitTest(const rt::Point& localPoint, bool forTouch = false) override;
    // At a stage position.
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
    // Kept by the owner with the model; the model does not read it.
    int32_t rot = 0;
    std::shared_ptr<managers::vo::ModelSourceVO> sourceObj;
    // The model's key in the cache's queue of pending loads.
    int64_t m_BestStageQualityKey = kNoQueueKey;

private:
    std::shared_ptr<Model> self();
    void loadCommon();
    void loadCommonFini();
    void onCreateReelMovie(const std::shared_ptr<reel::display::Movie>& movie, int32_t frame);
    void setCurrentMovie(const std::shared_ptr<reel::display::Movie>& movie);
    void onMovieLabel(const std::string& label);
    void clearCurrentImage();
    void clearCurrentMovie();
    void createCurrentImage();
    void getDimensionsFromAtfByteData(const std::shared_ptr<rt::ByteArray>& bytes);
    void calcScaleValuesFromTargetWidthAndHeight();
    bool calcScaleToBakeValues();
    void updateContainerScale();
    bool isBitmap() const { return !m_Movie; }
    std::shared_ptr<gpu2d::display::Image> bakeImage(int32_t frame);
    void showArtFrame(int32_t frame);
    void stepArtFrame();
    void listenToStage();
    void onArtAddedToStage();
    void leaveJuggler();

    int32_t m_CurrentFrame = 1;
    int32_t m_CompleteCount = 0;
    gpu2d::display::DisplayObjectPtr m_ClickPad;
    bool m_ErrorPrinted = false;
    std::shared_ptr<reel::display::Movie> m_Movie;
    std::shared_ptr<gpu2d::display::Image> m_Image;
    // Vector art: its frame count, an image per frame (m_Image is the one
    // shown), whether the timeline runs and the time toward its next frame.
    int32_t m_ArtFrames = 1;
    std::vector<std::shared_ptr<gpu2d::display::Image>> m_ArtFrameImages;
    bool m_ArtPlaying = false;
    double m_ArtFrameTime = 0;
    bool m_InJuggler = false;
    gpu2d::events::EventListener m_AddedToStageListener;
    gpu2d::events::EventListener m_RemovedFromStageListener;
    double m_SourceWidth = std::numeric_limits<double>::quiet_NaN();
    double m_SourceHeight = std::numeric_limits<double>::quiet_NaN();
    double m_ScaleX = 1;
    double m_ScaleY = 1;
    bool m_ScaleSet = false;
    double m_TargetWidth = std::numeric_limits<double>::quiet_NaN();
    double m_TargetHeight = std::numeric_limits<double>::quiet_NaN();
    uint32_t m_TargetScaleMode = kTargetSizeScaleNone;
    double m_DynamicScaleX = 1;
    double m_DynamicScaleY = 1;
    double m_BakeScaleTolerance = std::numeric_limits<double>::quiet_NaN();
    double m_ToBakeScaleX = 1;
    double m_ToBakeScaleY = 1;
    double m_DisplayObjectScaleX = 1;
    double m_DisplayObjectScaleY = 1;
    bool m_DisplayObjectOffset = false;
    double m_DisplayObjectOffsetX = 0;
    double m_DisplayObjectOffsetY = 0;
    bool m_AllowFlatten = false;
    Filters m_BakeInFilters;
    std::shared_ptr<gpu2d::filters::ColorMatrixFilter> m_ImageFilterTint;
    bool m_IsClickable = true;
    // The connection to the unwrapped movie's labels.
    signals::Listener m_LabelListener;
    std::weak_ptr<reel::display::Movie> m_LabelSource;

    static inline gpu2d::textures::TexturePtr s_DefaultTexture;
};

} // namespace engine
