#pragma once

#include "rt/lang/Value.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rt {
class BitmapFilter;
class EventDispatcher;
class Function;
class Point;
} // namespace rt
namespace gpu2d::display {
class Image;
}
namespace reel::display {
class Library;
class Movie;
} // namespace reel::display

namespace engine {

class Model;
namespace vo {
class FilenameTagVO;
}

// What display models, and the figures made of them, ask of the model host:
// the cache that owns the models' art (managers::ModelManager), the animation
// libraries, the table of UI images and the one-second tick.
// managers::bindEngineServices installs the managers' answers; the default
// logs each call and answers neutrally (no model, no image, no hit), which
// serves tests that run models on their own.
class ModelServices {
public:
    using ModelPtr = std::shared_ptr<Model>;
    using Filters = std::vector<std::shared_ptr<rt::BitmapFilter>>;

    static ModelServices& get();
    // Installs services (null: back to the default); returns the ones replaced.
    static std::shared_ptr<ModelServices> install(std::shared_ptr<ModelServices> services);

    virtual ~ModelServices();

    // ---- models ----
    // A new model of a file and movie with the model options ("frame",
    // "scaleX", "onLoadCallback", ...); the default: null.
    virtual ModelPtr getModel(const std::string& url, const std::string& movieName,
                              const rt::Value& options = rt::Value::null());

    // ---- a model's calls to its cache ----
    // Drops a queued load by its key.
    virtual void removeBestStageQualityCallback(int64_t key);
    // fn (model) runs on the next frame step.
    virtual void addModelLoadedCallback(const std::shared_ptr<rt::Function>& fn, const ModelPtr& model);
    // Re-bakes the model's image delayMs later (below 1: at once).
    virtual void scheduleDeferredReload(const ModelPtr& model, int32_t delayMs);
    // The model is disposed: the cache forgets it.
    virtual void removeModel(const ModelPtr& model);
    // Drops the model's hold on its art; true when the art was released.
    virtual bool unloadBackingAsset(const ModelPtr& model);
    virtual void freeMovieData(const ModelPtr& model);
    // A new image of the file's art at a scale and frame; null when there is none.
    virtual std::shared_ptr<gpu2d::display::Image>
    createImage(const std::string& url, double scaleX, double scaleY, int32_t frame, const Filters& filters);
    virtual void freeImageData(const ModelPtr& model);
    // Whether a point in the model's coordinates hits its art (the default: no).
    virtual bool hitTest(const ModelPtr& model, const rt::Point& point);
    // A new movie of a loaded library; a missing name falls back to a stock
    // animation, and a looping movie plays while it is on stage. Null when
    // none could be made; may throw rt::Error.
    virtual std::shared_ptr<reel::display::Movie>
    createMovie(const std::shared_ptr<reel::display::Library>& library, const std::string& name,
                bool looping);

    // ---- UI images ----
    // Whether the table of UI images is loaded.
    virtual bool uiImagesReady();
    // The index-th file of a UI image key ("pet_shadow"), or null.
    virtual std::shared_ptr<vo::FilenameTagVO> getImageFile(std::string_view key, int32_t index);
    virtual std::optional<std::string> getImageFilename(std::string_view key, int32_t index);

    // ---- ticks ----
    // Dispatches "timer" once a second; null when there is none.
    virtual std::shared_ptr<rt::EventDispatcher> secondTimer();

protected:
    static void logUnanswered(std::string_view what);
};

} // namespace engine
