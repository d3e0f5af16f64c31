/*
 * Keeps one shared ModelServices object for the program and supplies plain answers for when no
 * real service does the work. Callers reach the object through get, and install swaps it for
 * another. The request methods here touch no cache and keep no state: they write a log line naming
 * the request, then return null, false or an empty optional where a result is due.
 */
#include "engine/objects/ModelServices.h"

#include "engine/objects/Model.h"
#include "rt/app/Log.h"

#include <utility>

namespace engine {

namespace {

constexpr std::string_view kModelServicesLog = "ModelServices";

// The slot is built on first use, so it works even during static initialisation. It is returned by
// reference because install replaces the pointer inside it.
std::shared_ptr<ModelServices>& installedModelServices() {
    static std::shared_ptr<ModelServices> s_Services = std::make_shared<ModelServices>();
    return s_Services;
}

// Accepts a null model, so the log calls below need no check of their own.
std::string modelServicesUrlOf(const ModelServices::ModelPtr& model) {
    return model ? model->m_UrlStr : std::string("(null)");
}

} // namespace

// The reference lasts only as long as the installed object has an owner; fetch it again after
// install.
ModelServices& ModelServices::get() {
    return *installedModelServices();
}

std::shared_ptr<ModelServices> ModelServices::install(std::shared_ptr<ModelServices> services) {
    // The move leaves the slot null until the next statement refills it, so nothing may call get
    // in between.
    std::shared_ptr<ModelServices> previous = std::move(installedModelServices());
    // A null argument installs a fresh default object, which keeps the dereference in get valid.
    installedModelServices() = services ? std::move(services) : std::make_shared<ModelServices>();
    return previous;
}

ModelServices::~ModelServices() = default;

// Callers pass temporary strings, so the view is good only during this call.
void ModelServices::logUnanswered(std::string_view what) {
    rt::Log::info(kModelServicesLog, what);
}

ModelServices::ModelPtr ModelServices::getModel(const std::string& url, const std::string& movieName,
                                                const rt::Value&) {
    logUnanswered("getModel " + url + ":" + movieName + ": no model service");
    return nullptr;
}

void ModelServices::removeBestStageQualityCallback(int64_t key) {
    logUnanswered("removeBestStageQualityCallback " + std::to_string(key));
}

// The callback is neither kept nor run here.
void ModelServices::addModelLoadedCallback(const std::shared_ptr<rt::Function>&, const ModelPtr& model) {
    logUnanswered("addModelLoadedCallback " + modelServicesUrlOf(model));
}

void ModelServices::scheduleDeferredReload(const ModelPtr& model, int32_t) {
    logUnanswered("scheduleDeferredReload " + modelServicesUrlOf(model));
}

void ModelServices::removeModel(const ModelPtr& model) {
    logUnanswered("removeModel " + modelServicesUrlOf(model));
}

bool ModelServices::unloadBackingAsset(const ModelPtr& model) {
    logUnanswered("unloadBackingAsset " + modelServicesUrlOf(model));
    return false;
}

void ModelServices::freeMovieData(const ModelPtr& model) {
    logUnanswered("freeMovieData " + modelServicesUrlOf(model));
}

std::shared_ptr<gpu2d::display::Image> ModelServices::createImage(const std::string& url, double, double,
                                                                  int32_t, const Filters&) {
    logUnanswered("createImage " + url + ": no model service");
    return nullptr;
}

void ModelServices::freeImageData(const ModelPtr& model) {
    logUnanswered("freeImageData " + modelServicesUrlOf(model));
}

bool ModelServices::hitTest(const ModelPtr& model, const rt::Point&) {
    logUnanswered("hitTest " + modelServicesUrlOf(model));
    return false;
}

std::shared_ptr<reel::display::Movie>
ModelServices::createMovie(const std::shared_ptr<reel::display::Library>&, const std::string& name, bool) {
    logUnanswered("createMovie " + name + ": no model service");
    return nullptr;
}

bool ModelServices::uiImagesReady() {
    logUnanswered("uiImagesReady: no UI images");
    return false;
}

std::shared_ptr<vo::FilenameTagVO> ModelServices::getImageFile(std::string_view key, int32_t index) {
    logUnanswered("getImageFile " + std::string(key) + " " + std::to_string(index) + ": no UI images");
    return nullptr;
}

// An empty optional means no answer, which stays distinct from an empty name.
std::optional<std::string> ModelServices::getImageFilename(std::string_view key, int32_t index) {
    logUnanswered("getImageFilename " + std::string(key) + " " + std::to_string(index) + ": no UI images");
    return std::nullopt;
}

// Null here means there is no dispatcher to listen to.
std::shared_ptr<rt::EventDispatcher> ModelServices::secondTimer() {
    logUnanswered("secondTimer: no tick");
    return nullptr;
}

} // namespace engine
