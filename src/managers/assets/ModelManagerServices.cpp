/*
 * Forwards the engine's requests to static managers: model work to ModelManager, UI image lookups
 * to UIManager and the second tick to TimeManager. Arguments and results pass through unchanged,
 * so the rules on null models, unknown URLs and scales are those of the managers. Movie creation
 * is the exception: it builds a request for ReelAssetManager and turns the callback answer into a
 * return value.
 */
#include "managers/assets/ModelManagerServices.h"

#include "engine/defs/vo/FilenameTagVO.h"
#include "engine/objects/vo/LoadArgumentsVO.h"
#include "gpu2d/display/Image.h"
#include "managers/assets/ModelManager.h"
#include "managers/assets/ReelAssetManager.h"
#include "managers/assets/UIManager.h"
#include "managers/session/TimeManager.h"
#include "reel/display/Library.h"
#include "reel/display/Movie.h"
#include "rt/events/EventDispatcher.h"
#include "rt/lang/Object.h"

#include <vector>

namespace managers {

ModelManagerServices::ModelPtr ModelManagerServices::getModel(const std::string& url,
                                                              const std::string& movieName,
                                                              const rt::Value& options) {
    return ModelManager::getModel(url, movieName, options);
}

void ModelManagerServices::removeBestStageQualityCallback(int64_t key) {
    ModelManager::removeBestStageQualityCallback(key);
}

void ModelManagerServices::addModelLoadedCallback(const std::shared_ptr<rt::Function>& fn,
                                                  const ModelPtr& model) {
    ModelManager::addModelLoadedCallback(fn, model);
}

void ModelManagerServices::scheduleDeferredReload(const ModelPtr& model, int32_t delayMs) {
    ModelManager::scheduleDeferredReload(model, delayMs);
}

void ModelManagerServices::removeModel(const ModelPtr& model) {
    ModelManager::removeModel(model);
}

bool ModelManagerServices::unloadBackingAsset(const ModelPtr& model) {
    return ModelManager::unloadBackingAsset(model);
}

void ModelManagerServices::freeMovieData(const ModelPtr& model) {
    ModelManager::freeMovieData(model);
}

std::shared_ptr<gpu2d::display::Image> ModelManagerServices::createImage(const std::string& url,
                                                                         double scaleX, double scaleY,
                                                                         int32_t frame,
                                                                         const Filters& filters) {
    return ModelManager::createImage(url, scaleX, scaleY, frame, filters);
}

void ModelManagerServices::freeImageData(const ModelPtr& model) {
    ModelManager::freeImageData(model);
}

bool ModelManagerServices::hitTest(const ModelPtr& model, const rt::Point& point) {
    return ModelManager::hitTest(model, point);
}

// Turns a callback request into a direct result: the completion stores the movie in a local
// variable, which is returned once the cache call is over. The result is null when the completion
// has not run by then or when the object delivered is not a Movie.
std::shared_ptr<reel::display::Movie>
ModelManagerServices::createMovie(const std::shared_ptr<reel::display::Library>& library,
                                  const std::string& name, bool looping) {
    // The library cache answers at once, through the completion of the request.
    std::shared_ptr<reel::display::Movie> movie;
    auto args = loader::LoadArgumentsVO::create();
    // Captures the local by reference, which holds only because the completion runs inside the
    // create call below. A completion kept for later would write to a variable that no longer
    // exists.
    args->m_OnAssetComplete = [&movie](const rt::ObjectPtr& made, const std::vector<rt::Value>&) {
        movie = std::dynamic_pointer_cast<reel::display::Movie>(made);
    };
    auto options = rt::Object::create();
    // The looping choice travels as a named property of the options object, so the key must keep
    // this spelling.
    options->set("looping", looping);
    ReelAssetManager::create(library, name, args, rt::Value(options));
    return movie;
}

// Reports whether UIManager has been initialised, which is the state the two image lookups below
// draw on.
bool ModelManagerServices::uiImagesReady() {
    return UIManager::inited();
}

std::shared_ptr<engine::vo::FilenameTagVO> ModelManagerServices::getImageFile(std::string_view key,
                                                                              int32_t index) {
    return UIManager::getImageFile(key, index);
}

std::optional<std::string> ModelManagerServices::getImageFilename(std::string_view key, int32_t index) {
    return UIManager::getImageFilename(key, index);
}

std::shared_ptr<rt::EventDispatcher> ModelManagerServices::secondTimer() {
    return TimeManager::secondTimer();
}

} // namespace managers
