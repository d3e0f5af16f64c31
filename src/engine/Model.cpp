/*
 * Shows one piece of art as a child of the sprite: an image baked by ModelManager or a movie from
 * a library. The load methods clear the old art, attach the new and end in finishLoad, which marks
 * the model loaded, places the art, fits it to any target size and hands over the load callback. A
 * movie simply takes a changed scale, while an image is stretched by the ratio of wanted to baked
 * scale until reload bakes it again. Calling dispose takes the model out of the queue, frees its
 * art and unregisters it.
 */
#include "engine/Model.h"

#include "gpu2d/display/Image.h"
#include "gpu2d/errors/MissingContextError.h"
#include "gpu2d/filters/FragmentFilter.h"
#include "gpu2d/textures/Texture.h"
#include "managers/ModelManager.h"
#include "managers/ReelAssetManager.h"
#include "managers/loader/LoadArgumentsVO.h"
#include "managers/vo/ModelSourceVO.h"
#include "reel/display/Library.h"
#include "reel/display/Movie.h"
#include "rt/amf/ByteArray.h"
#include "rt/app/Log.h"
#include "rt/display/DisplayObject.h"
#include "rt/filters/BitmapFilter.h"
#include "rt/geom/Point.h"
#include "rt/lang/Error.h"
#include "rt/lang/Num.h"
#include "rt/lang/Object.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

constexpr std::string_view kModelLog = "Model";

// Keeps the fallback when the key is absent or null, so a partial record changes only the values
// it names.
double modelScaleParam(const rt::Value& params, std::string_view key, double fallback) {
    const rt::Value value = params.get(key);
    return value.isNullish() ? fallback : value.toNumber();
}

} // namespace

Model::Model() = default;
Model::~Model() = default;

// Works only once a shared_ptr owns the model, so it must not be called from the constructor or
// destructor.
std::shared_ptr<Model> Model::self() {
    return std::static_pointer_cast<Model>(shared_from_this());
}

// ---- default texture --------------------------------------------------------------------------

void Model::initDefaultTexture() {
    if (s_DefaultTexture)
        return;
    // Only the missing-context error is caught; any other failure reaches the caller.
    try {
        s_DefaultTexture = gpu2d::textures::Texture::empty(64, 64, true, false, false, 1, "bgra");
    } catch (const gpu2d::errors::MissingContextError&) {
        rt::Log::warning(kModelLog, "Model: no GPU context yet for the default texture");
    }
}

const gpu2d::textures::TexturePtr& Model::defaultTexture() {
    return s_DefaultTexture;
}

void Model::resetDefaultTexture() {
    // From here defaultTexture gives null until initDefaultTexture runs again.
    s_DefaultTexture.reset();
}

// ---- life cycle --------------------------------------------------------------------------------

void Model::dispose() {
    // The cache may hold the last reference; the model stays alive to the end of this call.
    const std::shared_ptr<Model> keep = self();
    // Keys from 0 up belong to queued loads. Both kNoQueueKey (-1) and kDisposedQueueKey (-2) fail
    // this test, so a second dispose leaves the queue alone.
    if (m_BestStageQualityKey >= 0)
        managers::ModelManager::removeBestStageQualityCallback(m_BestStageQualityKey);
    m_BestStageQualityKey = kDisposedQueueKey;
    clearCurrentImage();
    clearCurrentMovie();
    managers::ModelManager::removeModel(keep);
    if (filter()) {
        filter()->dispose();
        setFilter(nullptr);
    }
    m_IsLoaded = false;
}

bool Model::unloadBackingAsset() {
    return managers::ModelManager::unloadBackingAsset(self());
}

void Model::clearCurrentImage() {
    if (!m_Image)
        return;
    // The manager is called while m_Image is still set, so getDisplayObject still returns the
    // image during the call; the member is let go last.
    managers::ModelManager::freeImageData(self());
    removeChild(m_Image.get());
    m_Image.reset();
}

void Model::clearCurrentMovie() {
    if (!m_Movie)
        return;
    // The library cache detaches and disposes it.
    managers::ModelManager::freeMovieData(self());
    removeChild(m_Movie.get());
    m_Movie.reset();
}

// ---- loading -------------------------------------------------------------------------------------

void Model::loadReel(const std::shared_ptr<reel::display::Library>& library, const std::string& name,
                     int32_t frame) {
    // Tested before anything is cleared, so a null library leaves the art on show as it was.
    if (!library)
        throw rt::ReferenceError("Model.loadReel: library is null for " + m_UrlStr, 1009);
    clearCurrentImage();
    clearCurrentMovie();
    // The library cache picks a fallback for a missing name and plays the
    // movie while it is on stage.
    std::shared_ptr<reel::display::Movie> movie;
    auto args = managers::loader::LoadArgumentsVO::create();
    // The callback writes to a local variable by reference, so it has to run before this method
    // returns. An object that is not a Movie leaves the pointer null and ends in the error below.
    args->m_OnAssetComplete = [&movie](const rt::ObjectPtr& made, const std::vector<rt::Value>&) {
        movie = std::dynamic_pointer_cast<reel::display::Movie>(made);
    };
    auto options = rt::Object::create();
    options->set("looping", m_IsLooping);
    managers::ReelAssetManager::create(library, name, args, rt::Value(options));
    if (!movie)
        throw rt::Error("Model.loadReel: no movie " + name + " in " + m_UrlStr);
    m_Movie = std::move(movie);
    addChild(m_Movie);
    finishLoad(frame);
}

void Model::loadMovieClip(const std::shared_ptr<rt::DisplayObject>&, int32_t frame) {
    // The art is the source's; the cache rasterises it at the bake scale.
    clearCurrentMovie();
    // showImage clears the old image itself, so only the movie had to be cleared first.
    showImage(frame);
    finishLoad(frame);
}

// The bytes are not read here: showImage asks ModelManager for the art by m_UrlStr, just as for a
// movie clip.
void Model::loadAtf(const std::shared_ptr<rt::ByteArray>&, int32_t frame) {
    clearCurrentMovie();
    showImage(frame);
    finishLoad(frame);
}

void Model::showImage(int32_t frame) {
    clearCurrentImage();
    m_CurFrame = frame;
    // Filters given to setBakeInFilters reach the art only here, so a change to them shows at the
    // next bake.
    m_Image = managers::ModelManager::createImage(m_UrlStr, m_ScaleX, m_ScaleY, frame, m_BakeInFilters);
    // Recorded even when no image came back. needsRebake then compares with the last scale tried
    // and does not ask again for the same failed bake.
    m_BakedScaleX = m_ScaleX;
    m_BakedScaleY = m_ScaleY;
    if (m_Image)
        addChild(m_Image);
}

void Model::finishLoad(int32_t frame) {
    m_CurFrame = frame;
    // A model whose art could not be made still counts as loaded, so that
    // nothing waits for it for ever.
    m_IsLoaded = true;
    // The load has left the queue, so a later dispose has no key to remove.
    m_BestStageQualityKey = kNoQueueKey;
    placeDisplayObject();
    // A target size set before the load could only be stored, as there was no art to measure. It
    // is applied now, and a bake it calls for happens at once instead of being scheduled.
    if (m_TargetScaleMode != kTargetSizeScaleNone) {
        applyTargetSize();
        if (needsRebake())
            reload();
    }
    // Handed over last, when the art is placed and any second bake is done.
    if (onLoadCallback)
        managers::ModelManager::addModelLoadedCallback(onLoadCallback, self());
}

void Model::reload() {
    // A movie scales without baking, and a model still loading takes the current scale when its
    // load finishes.
    if (m_Movie || !m_IsLoaded)
        return;
    showImage(m_CurFrame);
    placeDisplayObject();
}

gpu2d::display::DisplayObjectPtr Model::getDisplayObject() const {
    if (m_Image)
        return m_Image;
    if (m_Movie)
        return m_Movie;
    return nullptr;
}

void Model::placeDisplayObject() {
    if (m_Movie) {
        m_Movie->setX(m_OffsetX);
        m_Movie->setY(m_OffsetY);
        m_Movie->setScaleX(m_ScaleX);
        m_Movie->setScaleY(m_ScaleY);
    }
    // An image baked at 1 and then set to 1.5 is drawn at 1.5 / 1 = 1.5. Once reload has baked it
    // at 1.5 the ratio is 1 again.
    if (m_Image) {
        m_Image->setX(m_OffsetX);
        m_Image->setY(m_OffsetY);
        // Stretched until the next bake catches up with the scale.
        m_Image->setScaleX(m_BakedScaleX != 0 ? m_ScaleX / m_BakedScaleX : 1);
        m_Image->setScaleY(m_BakedScaleY != 0 ? m_ScaleY / m_BakedScaleY : 1);
    }
}

// ---- scale ---------------------------------------------------------------------------------------

bool Model::needsRebake() const {
    // A loaded model with neither image nor movie goes on to the comparison, so a failed bake gets
    // another try when the scale changes.
    if (!m_Image && !(m_IsLoaded && !m_Movie))
        return false;
    const auto differs = [this](double scale, double baked) {
        if (scale == baked)
            return false;
        // A baked scale of 0 gives no ratio to measure, so any other scale needs a bake.
        if (std::isnan(m_BakeScaleTolerance) || baked == 0)
            return true;
        // With a tolerance of 0.25 and a baked scale of 2, a scale of 2.5 gives exactly 0.25 and
        // keeps the image, while 2.6 gives 0.3 and needs a new bake.
        return std::abs(scale - baked) / std::abs(baked) > m_BakeScaleTolerance;
    };
    return differs(m_ScaleX, m_BakedScaleX) || differs(m_ScaleY, m_BakedScaleY);
}

void Model::setScale(double scaleX, double scaleY) {
    // Even a delay of 0 goes through the manager's schedule; reload is not called directly.
    setScaleWithBakeDelay(scaleX, scaleY, 0);
}

void Model::setScaleWithBakeDelay(double scaleX, double scaleY, int32_t delayMs) {
    m_ScaleX = scaleX;
    m_ScaleY = scaleY;
    if (needsRebake())
        managers::ModelManager::scheduleDeferredReload(self(), delayMs);
    placeDisplayObject();
}

void Model::setWidthHeight(double width, double height, uint32_t mode, int32_t delayMs) {
    m_TargetWidth = width;
    m_TargetHeight = height;
    m_TargetScaleMode = mode;
    // Before the load the target is only stored, and finishLoad applies it.
    if (m_IsLoaded && mode != kTargetSizeScaleNone) {
        applyTargetSize();
        // A negative delay asks for no bake, so the image stays stretched.
        if (delayMs >= 0 && needsRebake())
            managers::ModelManager::scheduleDeferredReload(self(), delayMs);
    }
}

void Model::applyTargetSize() {
    const gpu2d::display::DisplayObjectPtr shown = getDisplayObject();
    // At scale 0 the bounds are flat, and the art's own size can't be worked back from them.
    if (!shown || m_ScaleX == 0 || m_ScaleY == 0)
        return;
    // The art's own size, at scale 1.
    const rt::Rectangle bounds = shown->getBounds(this);
    // Art shown 200 wide at scale 2 is 200 / 2 = 100 wide by itself. The absolute value keeps the
    // size positive for a mirrored model.
    const double naturalWidth = bounds.width / std::abs(m_ScaleX);
    const double naturalHeight = bounds.height / std::abs(m_ScaleY);
    // Written as negated comparisons so that NaN is turned away along with zero and negative
    // sizes.
    if (!(naturalWidth > 0) || !(naturalHeight > 0))
        return;
    // For 100 x 50 art and a 200 x 200 target the ratios are 2 and 4. Fill uses both and distorts
    // the art, aspect fit takes 2 for both axes, and aspect fill takes 4.
    double scaleX = m_TargetWidth / naturalWidth;
    double scaleY = m_TargetHeight / naturalHeight;
    if (m_TargetScaleMode == kTargetSizeScaleAspectFit)
        scaleX = scaleY = std::min(scaleX, scaleY);
    else if (m_TargetScaleMode == kTargetSizeScaleAspectFill)
        scaleX = scaleY = std::max(scaleX, scaleY);
    // While neither target has been given a number both ratios are NaN, and the present scale
    // stays.
    if (!std::isfinite(scaleX) || !std::isfinite(scaleY))
        return;
    m_ScaleX = scaleX;
    m_ScaleY = scaleY;
    placeDisplayObject();
}

void Model::rescale(double factor) {
    setScale(m_ScaleX * factor, m_ScaleY * factor);
}

rt::Value Model::serializeScaleParams() const {
    auto params = rt::Object::create();
    params->set("scaleX", m_ScaleX);
    params->set("scaleY", m_ScaleY);
    params->set("bakeScaleTolerance", m_BakeScaleTolerance);
    params->set("targetWidth", m_TargetWidth);
    params->set("targetHeight", m_TargetHeight);
    params->set("targetScaleMode", m_TargetScaleMode);
    return rt::Value(params);
}

void Model::deserializeScaleParams(const rt::Value& params) {
    if (!params.isObject())
        return;
    m_BakeScaleTolerance = modelScaleParam(params, "bakeScaleTolerance", m_BakeScaleTolerance);
    m_TargetWidth = modelScaleParam(params, "targetWidth", m_TargetWidth);
    m_TargetHeight = modelScaleParam(params, "targetHeight", m_TargetHeight);
    m_TargetScaleMode = rt::num::toUint32(modelScaleParam(params, "targetScaleMode", m_TargetScaleMode));
    // Comes last so that needsRebake already works with the restored tolerance. The target size is
    // only stored here, not applied.
    setScale(modelScaleParam(params, "scaleX", m_ScaleX), modelScaleParam(params, "scaleY", m_ScaleY));
}

// ---- look ----------------------------------------------------------------------------------------

void Model::setOffset(double x, double y) {
    m_OffsetX = x;
    m_OffsetY = y;
    placeDisplayObject();
}

// ---- hit tests -----------------------------------------------------------------------------------

gpu2d::display::DisplayObject* Model::hitTest(const rt::Point& localPoint, bool forTouch) {
    // Visibility and touchability matter only for touches; other callers can hit a hidden model.
    if (forTouch && (!visible() || !touchable()))
        return nullptr;
    if (!m_IsLoaded)
        return nullptr;
    return managers::ModelManager::hitTest(self(), localPoint) ? this : nullptr;
}

bool Model::hitTestModel(double x, double y) {
    if (!touchable())
        return false;
    return managers::ModelManager::hitTest(self(), rt::Point(x, y));
}

} // namespace engine
