/*
 * Declares the object through which the engine's models reach the managers while depending on the
 * abstract ModelServices interface alone. It has no fields, so instances are interchangeable and
 * the state they act on belongs to the managers.
 */
#pragma once

#include "engine/objects/ModelServices.h"

namespace managers {

// The model host of the engine's display models: the model cache
// (ModelManager), the animation libraries (ReelAssetManager), the UI image
// table (UIManager) and the second tick (TimeManager).
// bindEngineServices installs it.
class ModelManagerServices : public engine::ModelServices {
public:
    ModelPtr getModel(const std::string& url, const std::string& movieName,
                      const rt::Value& options) override;
    void removeBestStageQualityCallback(int64_t key) override;
    void addModelLoadedCallback(const std::shared_ptr<rt::Function>& fn, const ModelPtr& model) override;
    void scheduleDeferredReload(const ModelPtr& model, int32_t delayMs) override;
    void removeModel(const ModelPtr& model) override;
    // The boolean is ModelManager's own answer, handed back unchanged.
    bool unloadBackingAsset(const ModelPtr& model) override;
    void freeMovieData(const ModelPtr& model) override;
    std::shared_ptr<gpu2d::display::Image> createImage(const std::string& url, double scaleX, double scaleY,
                                                       int32_t frame, const Filters& filters) override;
    // Gives back the texture use that belongs to the model's image; the texture itself goes only
    // with its last user.
    void freeImageData(const ModelPtr& model) override;
    bool hitTest(const ModelPtr& model, const rt::Point& point) override;
    // Returns the movie directly although the library cache answers by callback. Callers must
    // expect null when no movie was delivered.
    std::shared_ptr<reel::display::Movie> createMovie(const std::shared_ptr<reel::display::Library>& library,
                                                      const std::string& name, bool looping) override;
    bool uiImagesReady() override;
    std::shared_ptr<engine::vo::FilenameTagVO> getImageFile(std::string_view key, int32_t index) override;
    std::optional<std::string> getImageFilename(std::string_view key, int32_t index) override;
    std::shared_ptr<rt::EventDispatcher> secondTimer() override;
};

} // namespace managers
