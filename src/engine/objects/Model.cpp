/*
 * Shows one piece of art on the GPU stage: a reel movie, a vector-art timeline baked frame by
 * frame, or a still image. Each loader clears the old art, measures the new source, turns a
 * pending target size into a scale, puts the art in place and then marks the model as loaded. The
 * scale asked for is split between the backing movie or image and this container, so a new size
 * can show at once while ModelServices is asked for a re-bake. Before loading, scale and size
 * requests are merely stored. ModelServices creates and frees the backing art, so dispose() has to
 * run to hand it back.
 */
#include "engine/objects/Model.h"

#include "engine/objects/ModelServices.h"
#include "engine/objects/vo/ModelSourceVO.h"
#include "engine/util/MathUtils.h"
#include "engine/util/Utils.h"
#include "gpu2d/animation/Juggler.h"
#include "gpu2d/core/Gpu2D.h"
#include "gpu2d/display/Image.h"
#include "gpu2d/events/Event.h"
#include "gpu2d/errors/MissingContextError.h"
#include "gpu2d/filters/ColorMatrixFilter.h"
#include "gpu2d/filters/FragmentFilter.h"
#include "gpu2d/textures/AtfData.h"
#include "gpu2d/textures/Texture.h"
#include "reel/display/Library.h"
#include "reel/display/Movie.h"
#include "rt/amf/ByteArray.h"
#include "rt/app/Log.h"
#include "rt/display/DisplayObject.h"
#include "rt/display/MovieClip.h"
#include "rt/filters/BitmapFilter.h"
#include "rt/geom/Point.h"
#include "rt/lang/Error.h"
#include "rt/lang/Num.h"
#include "rt/lang/Object.h"
#include "signals/SignalView.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace engine {

namespace {

constexpr std::string_view kModelLog = "Model";
// One-frame wrappers nest a few levels at most; a library that nests deeper
// is broken and shows its outer movie.
constexpr int kMaxUnwrapDepth = 32;

double modelScaleParam(const rt::Value& params, std::string_view key, double fallback) {
    return Utils::getObjectVal(params, key, fallback).toNumber();
}

// The frames of vector art: the decoded clip is the placeholder's first child.
int32_t modelArtFrames(const std::shared_ptr<rt::DisplayObject>& source) {
    // A one-frame outer clip is looked through to its first child. A null source, or a child that
    // is not a clip, counts as one frame.
    const auto* clip = dynamic_cast<const rt::MovieClip*>(source.get());
    if (clip && clip->totalFrames() == 1 && clip->numChildren() > 0)
        clip = dynamic_cast<const rt::MovieClip*>(clip->getChildAt(0).get());
    return clip ? clip->totalFrames() : 1;
}

// The container's share of the scale: what the backing object does not carry.
double modelContainerShare(double asked, double carried) {
    // A backing scale of 0 would make the division infinite or NaN; the container is scaled to 0
    // instead.
    if (carried == 0)
        return 0;
    // Asked 3 with 1 carried gives 3. Asked -0.5 with 0.5 carried gives -1, so the container does
    // the mirroring.
    return asked / carried;
}

} // namespace

Model::Model() {
    setTouchable(false);
}

// Undoes the two links that hold a raw pointer to this model, for the case that dispose() never
// ran. self() cannot be used here, since no shared owner is left.
Model::~Model() {
    if (m_InJuggler) {
        if (auto* juggler = gpu2d::core::Gpu2D::currentJuggler())
            juggler->remove(this);
    }
    if (auto source = m_LabelSource.lock())
        source->labelPassed()->disconnect(m_LabelListener);
}

// Needs a living shared_ptr to the model, so it must not be called from the constructor or
// destructor.
std::shared_ptr<Model> Model::self() {
    return std::static_pointer_cast<Model>(shared_from_this());
}

// ---- statics ---------------------------------------------------------------------------------

void Model::initDefaultTexture() {
    if (s_DefaultTexture)
        return;
    // Without a context the texture stays null, and a later call tries again.
    try {
        s_DefaultTexture = gpu2d::textures::Texture::empty(64, 64, true, false, false, -1, "bgra");
    } catch (const gpu2d::errors::MissingContextError&) {
        rt::Log::warning(kModelLog, "Model: no GPU context yet for the default texture");
    }
}

const gpu2d::textures::TexturePtr& Model::defaultTexture() {
    return s_DefaultTexture;
}

void Model::resetDefaultTexture() {
    s_DefaultTexture.reset();
}

int32_t Model::sortByY(const Model& a, const Model& b) {
    // Cut toward zero, so models less than one unit apart rank as equal: 10.9 against 10.2 gives
    // 0.
    return rt::num::toInt32(std::trunc(a.y() - b.y()));
}

// ---- life cycle --------------------------------------------------------------------------------

void Model::dispose() {
    // The cache may hold the last reference; the model stays alive to the end of this call.
    const std::shared_ptr<Model> keep = self();
    // The base class is called directly because Model::setFilter would flatten the model again.
    // The tint filter is left out here since it is disposed of further down.
    if (auto current = filter()) {
        Sprite::setFilter(nullptr);
        if (current != m_ImageFilterTint)
            current->dispose();
    }
    // Keys below 0 are markers, not registrations, so there is nothing to remove for them.
    if (m_BestStageQualityKey >= 0)
        ModelServices::get().removeBestStageQualityCallback(m_BestStageQualityKey);
    m_BestStageQualityKey = kDisposedQueueKey;
    removeClickPad();
    leaveJuggler();
    m_ArtPlaying = false;
    // The art goes back to ModelServices before removeModel lets go of the model itself.
    clearCurrentImage();
    clearCurrentMovie();
    ModelServices::get().removeModel(keep);
    m_BakeInFilters.clear();
    if (m_ImageFilterTint) {
        m_ImageFilterTint->dispose();
        m_ImageFilterTint.reset();
    }
    // From here on reload() and hitTest() do nothing, and a scale request is just stored.
    m_IsLoaded = false;
    Sprite::dispose();
}

bool Model::unloadBackingAsset() {
    return ModelServices::get().unloadBackingAsset(self());
}

// First step of each loader. It clears images only; the loaders call clearCurrentMovie themselves.
void Model::loadCommon() {
    m_BestStageQualityKey = kNoQueueKey;
    clearCurrentImage();
}

// Marks the art as ready. From now on scale, size and filter changes act on the picture at once
// instead of waiting for a load.
void Model::loadCommonFini() {
    if (onLoadCallback)
        ModelServices::get().addModelLoadedCallback(onLoadCallback, self());
    m_IsLoaded = true;
}

// ---- movies --------------------------------------------------------------------------------------

void Model::loadReel(const std::shared_ptr<reel::display::Library>& library, const std::string& name,
                     int32_t frame) {
    // Checked before anything is cleared, so a null library leaves the present art in place.
    if (!library)
        throw rt::ReferenceError("Model.loadReel: library is null for " + m_UrlStr, 1009);
    loadCommon();
    clearCurrentMovie();
    m_ArtFrames = 1;
    m_ArtPlaying = false;
    // The library cache picks a fallback for a missing name and plays the
    // movie while it is on stage; it answers at once.
    std::shared_ptr<reel::display::Movie> movie;
    try {
        movie = ModelServices::get().createMovie(library, name, m_IsLooping);
    } catch (const rt::Error&) {
        // An exception is treated like a missing movie, so that both take the one failure path
        // below.
        movie.reset();
    }
    if (!movie) {
        rt::Log::info(kModelLog, "Model: unable to load " + m_UrlStr);
        // Thrown on, so that the cache settles the model as failed.
        throw rt::Error("Model: unable to load " + m_UrlStr);
    }
    onCreateReelMovie(movie, frame);
}

void Model::onCreateReelMovie(const std::shared_ptr<reel::display::Movie>& movie, int32_t frame) {
    setCurrentMovie(movie);
    // -1 asks for a random start. With 10 frames and a random value of 0.95, 9 * 0.95 = 8.55 gives
    // frame 8, counted from 0.
    if (frame == -1) {
        // Never the last frame; one or two frames always start at 0.
        frame = rt::num::toInt32(std::trunc(std::max(0, totalFrames() - 1) * MathUtils::random()));
    }
    if (frame != curFrame())
        gotoFrame(rt::Value(frame));
    loadCommonFini();
}

void Model::setCurrentMovie(const std::shared_ptr<reel::display::Movie>& movie) {
    m_Movie = movie;
    m_Movie->setName(m_UrlStr + ":" + movieName);
    // The natural size has to be read before the movie is scaled below, because width() and
    // height() multiply it by the scale again.
    m_SourceWidth = m_Movie->width();
    m_SourceHeight = m_Movie->height();
    resetCompleteCount();
    // The labels come from the movie inside any one-frame wrappers, as that is the one that plays.
    // m_LabelSource remembers it so the same object can be disconnected later.
    if (auto unwrapped = getUnwrappedMovie()) {
        m_LabelListener = signals::Listener(
            [this](const rt::Value& label) { onMovieLabel(label.toString()); });
        unwrapped->labelPassed()->connect(m_LabelListener);
        m_LabelSource = unwrapped;
    }
    // A size requested before loading can be worked out only now that the source size is known.
    calcScaleValuesFromTargetWidthAndHeight();
    // The movie carries the magnitude and the container the sign: a scale of -2 gives 2 on the
    // movie and -1 on the container.
    m_DisplayObjectScaleX = std::abs(m_ScaleX);
    m_DisplayObjectScaleY = std::abs(m_ScaleY);
    m_Movie->setScaleX(m_DisplayObjectScaleX);
    m_Movie->setScaleY(m_DisplayObjectScaleY);
    m_ScaleSet = true;
    updateContainerScale();
    // Not 1.0: a fully opaque movie would take the framework's opaque fast path.
    m_Movie->setAlpha(0.999);
    addChild(m_Movie);
}

void Model::onMovieLabel(const std::string& label) {
    // Other labels along the timeline are ignored; the last-frame label marks one full pass.
    if (label != reel::display::Movie::kLastFrame)
        return;
    ++m_CompleteCount;
    dispatchEventWith(m_IsLooping ? kEventAnimLooped : kEventAnimComplete);
}

std::shared_ptr<reel::display::Movie> Model::getUnwrappedMovie() const {
    if (!m_Movie)
        return nullptr;
    std::shared_ptr<reel::display::Movie> current = m_Movie;
    for (int depth = 0; depth < kMaxUnwrapDepth && current->numFrames() == 1; ++depth) {
        // A chain that ends in something other than a movie has no inner timeline, so the outer
        // movie stands for itself.
        if (current->numChildren() == 0)
            return m_Movie;
        auto inner = std::dynamic_pointer_cast<reel::display::Movie>(current->getChildAt(0));
        if (!inner)
            return m_Movie;
        current = std::move(inner);
    }
    return current;
}

void Model::clearCurrentMovie() {
    if (!m_Movie)
        return;
    // The listener captures this model, so it is cut off before the movie is handed back. The
    // movie may outlive the model.
    if (auto source = m_LabelSource.lock())
        source->labelPassed()->disconnect(m_LabelListener);
    m_LabelSource.reset();
    // The library cache detaches and disposes it.
    ModelServices::get().freeMovieData(self());
    removeChild(m_Movie.get());
    // Reset last, since removing the child above still needs the pointer.
    m_Movie.reset();
}

// ---- frames ----------------------------------------------------------------------------------------

int32_t Model::curFrame() const {
    // A movie counts its frames from 0, while a vector timeline counts from 1.
    if (auto movie = getUnwrappedMovie())
        return movie->frame();
    return m_CurrentFrame;
}

void Model::setCurFrame(int32_t frame) {
    if (m_Movie || m_ArtFrames > 1)
        gotoAndPlay(frame);
}

int32_t Model::totalFrames() const {
    if (auto movie = getUnwrappedMovie())
        return movie->numFrames();
    return m_ArtFrames;
}

void Model::gotoFrame(const rt::Value& frame) {
    // A frame that is not numeric, such as a label name, becomes 0. That is a movie's first frame,
    // and for vector art the clamp below makes it 1.
    const int32_t target = Utils::isNumeric(frame) ? rt::num::toInt32(frame.toNumber()) : 0;
    auto movie = getUnwrappedMovie();
    if (!movie) {
        if (m_ArtFrames < 2 || m_ArtFrameImages.empty())
            return;
        // A timeline counts from 1; a jump before it lands on the first frame, past it on the last.
        showArtFrame(std::clamp(target, 1, m_ArtFrames));
        m_ArtFrameTime = 0;
        m_ArtPlaying = true;
        return;
    }
    // Like a timeline jump: frames out of range, and one-frame movies, are left alone.
    if (movie->numFrames() < 2 || target < 0 || target >= movie->numFrames())
        return;
    movie->goTo(target);
    movie->play();
}

void Model::gotoAndPlay(int32_t frame) {
    gotoFrame(rt::Value(frame));
}

void Model::stop() {
    if (m_Movie)
        m_Movie->stop();
    m_ArtPlaying = false;
}

bool Model::getIsAnimated() const {
    if (m_Movie)
        return m_Movie->numFrames() > 1;
    return m_ArtFrames > 1 && !m_ArtFrameImages.empty();
}

// ---- vector-art timelines ---------------------------------------------------------------------

void Model::advanceTime(double time) {
    // The negated test also turns away a NaN time, which would otherwise stick in m_ArtFrameTime.
    if (!m_ArtPlaying || m_ArtFrames < 2 || !(time > 0))
        return;
    // A listener of the last frame may let go of the model.
    const std::shared_ptr<Model> keep = self();
    constexpr double kFrameTime = 1.0 / kArtFrameRate;
    // Time adds up until whole frames are due. At 24 frames a second, 0.1 s makes 2 frames due and
    // carries about 0.017 s over.
    m_ArtFrameTime += time;
    // A stalled frame catches up one loop at most.
    const int32_t due = static_cast<int32_t>(std::min(std::floor(m_ArtFrameTime / kFrameTime),
                                                      static_cast<double>(m_ArtFrames)));
    m_ArtFrameTime = std::fmod(m_ArtFrameTime, kFrameTime);
    // m_ArtPlaying is tested before each step, because the end of a single run, or a listener
    // calling stop(), has to end the catching up too.
    for (int32_t step = 0; step < due && m_ArtPlaying; ++step)
        stepArtFrame();
}

void Model::stepArtFrame() {
    const int32_t next = m_CurrentFrame >= m_ArtFrames ? 1 : m_CurrentFrame + 1;
    showArtFrame(next);
    if (next != m_ArtFrames)
        return;
    // Passing the last frame, as a movie's last-frame label: a loop goes on, a single run stops there.
    ++m_CompleteCount;
    // Cleared before the event goes out, so that a listener which starts the model again with
    // gotoAndPlay is not overruled.
    if (!m_IsLooping)
        m_ArtPlaying = false;
    dispatchEventWith(m_IsLooping ? kEventAnimLooped : kEventAnimComplete);
}

void Model::showArtFrame(int32_t frame) {
    // The frame number advances even when that frame has no image, so the timeline keeps its
    // timing and still reaches its end.
    m_CurrentFrame = frame;
    if (frame < 1 || frame > static_cast<int32_t>(m_ArtFrameImages.size()))
        return;
    const std::shared_ptr<gpu2d::display::Image> next = m_ArtFrameImages[static_cast<std::size_t>(frame - 1)];
    // A frame the cache could not bake keeps the picture before it.
    if (!next || next == m_Image)
        return;
    const std::shared_ptr<gpu2d::display::Image> shown = std::move(m_Image);
    m_Image = next;
    int32_t index = numChildren();
    if (shown && shown->parent() == this) {
        // The tint and its filter go with the picture shown.
        next->setColor(shown->color());
        // The filter is taken off the old picture before the new one gets it, so it never sits on
        // both.
        if (auto filter = shown->filter()) {
            shown->setFilter(nullptr);
            next->setFilter(filter);
        }
        next->setX(shown->x());
        next->setY(shown->y());
        // The place among the children is noted before the removal, so the new picture takes the
        // same layer, for instance below a click pad.
        index = getChildIndex(shown.get());
        removeChild(shown.get());
    }
    addChildAt(m_Image, std::min(index, numChildren()));
}

void Model::listenToStage() {
    // Registered once per model; a later load reuses the same listeners.
    if (m_AddedToStageListener)
        return;
    m_AddedToStageListener = addEventListener(gpu2d::events::Event::ADDED_TO_STAGE,
                                              [this](gpu2d::events::Event&) { onArtAddedToStage(); });
    m_RemovedFromStageListener =
        addEventListener(gpu2d::events::Event::REMOVED_FROM_STAGE, [this](gpu2d::events::Event&) {
            // A loop stops off the stage; a single run keeps the frame it reached.
            if (m_IsLooping)
                m_ArtPlaying = false;
            leaveJuggler();
        });
}

void Model::onArtAddedToStage() {
    if (m_ArtFrames < 2 || m_ArtFrameImages.empty())
        return;
    // A loop runs on; a single run plays on to its last frame.
    if (m_IsLooping || m_CurrentFrame < m_ArtFrames)
        m_ArtPlaying = true;
    // Keeps the model from being added twice, which would advance it twice per frame.
    if (m_InJuggler)
        return;
    if (auto* juggler = gpu2d::core::Gpu2D::currentJuggler()) {
        juggler->add(std::static_pointer_cast<Model>(self()));
        // Set only when a juggler was there to take the model. Otherwise the next time it is added
        // to the stage tries again.
        m_InJuggler = true;
    }
}

void Model::leaveJuggler() {
    if (!m_InJuggler)
        return;
    // Cleared even when no juggler is current, so a later return to the stage adds the model
    // afresh.
    m_InJuggler = false;
    if (auto* juggler = gpu2d::core::Gpu2D::currentJuggler())
        juggler->remove(this);
}

// ---- still images ------------------------------------------------------------------------------------

void Model::loadMovieClip(const std::shared_ptr<rt::DisplayObject>& source, int32_t frame) {
    loadCommon();
    clearCurrentMovie();
    // A missing source has a NaN size. Target sizes are then passed over, and width() and height()
    // fall back to the sprite's own.
    m_SourceWidth = source ? source->width() : rt::num::kNaN;
    m_SourceHeight = source ? source->height() : rt::num::kNaN;
    // The order matters: the target size gives the scale, the scale gives the bake scale, and
    // createCurrentImage bakes with that.
    calcScaleValuesFromTargetWidthAndHeight();
    calcScaleToBakeValues();
    m_ArtFrames = std::max(1, modelArtFrames(source));
    // Frames count from 1 here. With 5 frames and a random value of 0.9, 4 * 0.9 = 3.6 gives 3, so
    // play starts at frame 4.
    if (m_ArtFrames > 1) {
        // Never the last frame as a random start; any other start stays within the timeline.
        if (frame == -1)
            frame = 1 + rt::num::toInt32(std::trunc((m_ArtFrames - 1) * MathUtils::random()));
        frame = std::clamp(frame, 1, m_ArtFrames);
    }
    m_CurrentFrame = frame;
    m_ArtFrameTime = 0;
    createCurrentImage();
    loadCommonFini();
    // Without a single baked frame there is nothing to play, so no stage listeners are added.
    if (m_ArtFrames > 1 && !m_ArtFrameImages.empty()) {
        m_ArtPlaying = true;
        listenToStage();
        // Loaded into a model that is on the stage already.
        if (stage())
            onArtAddedToStage();
    }
}

void Model::loadAtf(const std::shared_ptr<rt::ByteArray>& bytes, int32_t frame) {
    loadCommon();
    clearCurrentMovie();
    // The size comes from the data's header. Null data throws here, before anything is baked.
    getDimensionsFromAtfByteData(bytes);
    calcScaleValuesFromTargetWidthAndHeight();
    calcScaleToBakeValues();
    m_ArtFrames = 1;
    m_CurrentFrame = frame;
    createCurrentImage();
    loadCommonFini();
}

void Model::getDimensionsFromAtfByteData(const std::shared_ptr<rt::ByteArray>& bytes) {
    if (!bytes)
        throw rt::ArgumentError("Invalid ATF data");
    // The header reader refuses short headers and sides above 4096.
    const gpu2d::textures::AtfData header(bytes);
    m_SourceWidth = header.width();
    m_SourceHeight = header.height();
}

// Returns null instead of throwing when the art cannot be made, so that one bad frame does not
// fail the whole load.
std::shared_ptr<gpu2d::display::Image> Model::bakeImage(int32_t frame) {
    std::shared_ptr<gpu2d::display::Image> image;
    try {
        image = ModelServices::get().createImage(m_UrlStr, m_DisplayObjectScaleX, m_DisplayObjectScaleY, frame,
                                                 m_BakeInFilters);
    } catch (const rt::Error& error) {
        // Art the GPU refuses (an unsupported texture format) is a missing image too.
        rt::Log::info(kModelLog, "Model: unable to create the image of " + m_UrlStr + ": " + error.message());
        image.reset();
    }
    if (image) {
        image->setName(m_UrlStr + ":" + std::to_string(frame));
        image->setTouchable(false);
    }
    return image;
}

void Model::createCurrentImage() {
    // From here the image counts as carrying the bake scale, and updateContainerScale below
    // derives the container's share from it. calcScaleToBakeValues therefore has to run before
    // this method.
    m_DisplayObjectScaleX = m_ToBakeScaleX;
    m_DisplayObjectScaleY = m_ToBakeScaleY;
    m_ScaleSet = true;
    // Without an image (the cache could not bake one) the model stays loaded
    // and shows nothing; the next re-bake tries again.
    if (m_ArtFrames > 1 && !m_Movie) {
        // Every frame is baked with the first, so that playing never waits for a bake.
        m_ArtFrameImages.assign(static_cast<std::size_t>(m_ArtFrames), nullptr);
        for (int32_t frame = 1; frame <= m_ArtFrames; ++frame)
            m_ArtFrameImages[static_cast<std::size_t>(frame - 1)] = bakeImage(frame);
        m_Image = m_ArtFrameImages[static_cast<std::size_t>(std::clamp(curFrame(), 1, m_ArtFrames) - 1)];
        // An empty list means no frame could be baked. getIsAnimated, gotoFrame and the stage
        // handler all test for that.
        if (std::none_of(m_ArtFrameImages.begin(), m_ArtFrameImages.end(), [](const auto& image) { return image; }))
            m_ArtFrameImages.clear();
    } else {
        m_Image = bakeImage(curFrame());
    }
    if (m_Image)
        addChild(m_Image);
    updateContainerScale();
    // Has no effect on a timeline, because flatten() leaves out models with more than one frame.
    flatten();
}

void Model::clearCurrentImage() {
    // Moved out first, so the member list is already empty while the images are being freed one by
    // one.
    std::vector<std::shared_ptr<gpu2d::display::Image>> images = std::move(m_ArtFrameImages);
    m_ArtFrameImages.clear();
    // A still image has no frame list, so m_Image alone is freed; if that is null too, the loop
    // skips it.
    if (images.empty())
        images.push_back(m_Image);
    for (const std::shared_ptr<gpu2d::display::Image>& image : images) {
        if (!image)
            continue;
        // The cache frees the image the model shows; each frame's is handed to it in turn.
        m_Image = image;
        ModelServices::get().freeImageData(self());
        m_Image.reset();
        // The frames that are not on show have no parent and just need disposing of.
        if (image->parent() == this)
            removeChild(image.get());
        image->dispose();
    }
    m_Image.reset();
}

void Model::reload() {
    if (!m_IsLoaded)
        return;
    clearCurrentImage();
    // A movie is scaled directly and needs no bake, so for a movie nothing is made anew.
    if (!m_Movie)
        createCurrentImage();
}

gpu2d::display::DisplayObjectPtr Model::getDisplayObject() const {
    if (m_Movie)
        return m_Movie;
    if (m_Image)
        return m_Image;
    return nullptr;
}

// ---- scale ---------------------------------------------------------------------------------------

void Model::updateContainerScale() {
    // The base setters are used because Model's own setScaleX and setScaleY throw. With scale 1.5,
    // a bake at 1 and a dynamic scale of 2, the container gets 3.
    Sprite::setScaleX(modelContainerShare(m_ScaleX, m_DisplayObjectScaleX) * m_DynamicScaleX);
    Sprite::setScaleY(modelContainerShare(m_ScaleY, m_DisplayObjectScaleY) * m_DynamicScaleY);
    if (!m_DisplayObjectOffset)
        return;
    if (const gpu2d::display::DisplayObjectPtr shown = getDisplayObject()) {
        // The offset is given in source units, so it is multiplied by the scale the backing object
        // already carries.
        shown->setX(m_DisplayObjectOffsetX * m_DisplayObjectScaleX);
        shown->setY(m_DisplayObjectOffsetY * m_DisplayObjectScaleY);
    }
}

bool Model::setScale(double scaleX, double scaleY) {
    return setScaleWithBakeDelay(scaleX, scaleY, -1);
}

// Returns false when the model is not loaded and the scale was just stored for the loader, and
// true once it is applied or already in force.
bool Model::setScaleWithBakeDelay(double scaleX, double scaleY, int32_t delayMs) {
    if (!m_IsLoaded) {
        // A scale request cancels a pending size request.
        m_TargetWidth = m_TargetHeight = rt::num::kNaN;
        m_TargetScaleMode = kTargetSizeScaleNone;
        m_ScaleX = scaleX;
        m_ScaleY = scaleY;
        m_ScaleSet = false;
        return false;
    }
    if (m_ScaleSet && scaleX == m_ScaleX && scaleY == m_ScaleY)
        return true;
    // For an image this stays false until createCurrentImage runs, so the same request made again
    // before the re-bake is not taken as done.
    m_ScaleSet = false;
    m_ScaleX = scaleX;
    m_ScaleY = scaleY;
    if (m_Movie) {
        m_DisplayObjectScaleX = std::abs(scaleX);
        m_DisplayObjectScaleY = std::abs(scaleY);
        m_Movie->setScaleX(m_DisplayObjectScaleX);
        m_Movie->setScaleY(m_DisplayObjectScaleY);
        m_ScaleSet = true;
        updateContainerScale();
    } else {
        // A re-bake is asked for only when the bake scale changes; otherwise the container's
        // stretch does the whole job.
        if (calcScaleToBakeValues())
            ModelServices::get().scheduleDeferredReload(self(), delayMs);
        // Until the re-bake the present image is stretched to the new size.
        updateContainerScale();
    }
    return true;
}

bool Model::calcScaleToBakeValues() {
    if (std::isnan(m_BakeScaleTolerance)) {
        // With no tolerance set, the lower bound of 1 here and the cap of 1 below always meet, so
        // art is baked at its full source size.
        m_ToBakeScaleX = std::max({m_DisplayObjectScaleX, std::abs(m_ScaleX), 1.0});
        m_ToBakeScaleY = std::max({m_DisplayObjectScaleY, std::abs(m_ScaleY), 1.0});
    } else {
        // The horizontal axis decides; a mirrored scale gives a negative ratio and never re-bakes.
        const double ratio = std::max(m_ScaleX / m_DisplayObjectScaleX, m_DisplayObjectScaleX / m_ScaleX);
        // With a tolerance of 0.25 and a picture baked at 0.5, asking for 0.6 gives 1.2 and keeps
        // the bake, while 0.8 gives 1.6 and bakes anew at 0.8.
        if (ratio > m_BakeScaleTolerance + 1) {
            m_ToBakeScaleX = std::abs(m_ScaleX);
            m_ToBakeScaleY = std::abs(m_ScaleY);
        }
    }
    // Art is never baked above its source size. Asked for 3, it is baked at 1 and the container
    // stretches it by 3.
    m_ToBakeScaleX = std::min(m_ToBakeScaleX, 1.0);
    m_ToBakeScaleY = std::min(m_ToBakeScaleY, 1.0);
    return m_ToBakeScaleX != m_DisplayObjectScaleX || m_ToBakeScaleY != m_DisplayObjectScaleY;
}

void Model::calcScaleValuesFromTargetWidthAndHeight() {
    if (!std::isnan(m_TargetWidth) && !std::isnan(m_TargetHeight) && m_SourceWidth > 0 &&
        m_SourceHeight > 0) {
        // A 200 by 100 source aimed at 100 by 100 gives 0.5 and 1. Aspect fit then uses 0.5 for
        // both axes, aspect fill 1, and no mode keeps them apart.
        double scaleX = m_TargetWidth / m_SourceWidth;
        double scaleY = m_TargetHeight / m_SourceHeight;
        // Magnitudes compared; each axis keeps its own sign.
        if (m_TargetScaleMode == kTargetSizeScaleAspectFill || m_TargetScaleMode == kTargetSizeScaleAspectFit) {
            const double magnitude = m_TargetScaleMode == kTargetSizeScaleAspectFill
                                         ? std::max(std::abs(scaleX), std::abs(scaleY))
                                         : std::min(std::abs(scaleX), std::abs(scaleY));
            scaleX = MathUtils::sign(scaleX) * magnitude;
            scaleY = MathUtils::sign(scaleY) * magnitude;
        }
        // A NaN or infinite result is dropped and the old scale stays.
        if (std::isfinite(scaleX) && std::isfinite(scaleY) && (scaleX != m_ScaleX || scaleY != m_ScaleY)) {
            m_ScaleSet = false;
            m_ScaleX = scaleX;
            m_ScaleY = scaleY;
        }
    }
    // The request is used up in any case, even when the source size was unknown.
    m_TargetWidth = m_TargetHeight = rt::num::kNaN;
    m_TargetScaleMode = kTargetSizeScaleNone;
}

void Model::setWidthHeight(double width, double height, uint32_t mode, int32_t delayMs) {
    m_TargetWidth = width;
    m_TargetHeight = height;
    m_TargetScaleMode = mode;
    if (!m_IsLoaded)
        return;
    calcScaleValuesFromTargetWidthAndHeight();
    // The call above may already have stored the new scale. It cleared m_ScaleSet as well, which
    // is why this one does not return early on equal values.
    setScaleWithBakeDelay(m_ScaleX, m_ScaleY, delayMs);
}

// Works on the scale asked for and leaves the dynamic scale as it is.
void Model::rescale(double factor) {
    setScale(m_ScaleX * factor, m_ScaleY * factor);
}

rt::Value Model::serializeScaleParams() const {
    auto params = rt::Object::create();
    params->set("targetWidth", m_TargetWidth);
    params->set("targetHeight", m_TargetHeight);
    params->set("targetScaleMode", m_TargetScaleMode);
    params->set("scaleX", m_ScaleX);
    params->set("scaleY", m_ScaleY);
    return rt::Value(params);
}

void Model::deserializeScaleParams(const rt::Value& params) {
    if (params.isNullish())
        return;
    // Missing keys fall back to no target size, no scale mode and a scale of 1.
    m_TargetWidth = modelScaleParam(params, "targetWidth", rt::num::kNaN);
    m_TargetHeight = modelScaleParam(params, "targetHeight", rt::num::kNaN);
    m_TargetScaleMode = rt::num::toUint32(modelScaleParam(params, "targetScaleMode", 0));
    m_ScaleX = modelScaleParam(params, "scaleX", 1);
    m_ScaleY = modelScaleParam(params, "scaleY", 1);
    // The new values are in place already, so without this setScale would find them equal and do
    // nothing.
    m_ScaleSet = false;
    if (m_IsLoaded) {
        calcScaleValuesFromTargetWidthAndHeight();
        setScale(m_ScaleX, m_ScaleY);
    }
}

// Changes the container alone and never leads to a re-bake, so it suits scales that change often.
void Model::setDynamicScale(double x, double y) {
    m_DynamicScaleX = x;
    m_DynamicScaleY = y;
    updateContainerScale();
}

double Model::width() const {
    if (std::isnan(m_SourceWidth))
        return Sprite::width();
    // A source 100 wide, baked at 0.5 in a container scaled by 3, is 150 wide. The absolute value
    // keeps a mirrored model's width positive.
    return m_SourceWidth * m_DisplayObjectScaleX * std::abs(Sprite::scaleX());
}

double Model::height() const {
    if (std::isnan(m_SourceHeight))
        return Sprite::height();
    return m_SourceHeight * m_DisplayObjectScaleY * std::abs(Sprite::scaleY());
}

void Model::setWidth(double) {
    throw rt::Error("Don't use Model.width, use Model.setWidthHeight");
}

void Model::setHeight(double) {
    throw rt::Error("Don't use Model.height, use Model.setWidthHeight");
}

// The container's scale is recomputed by updateContainerScale, which would overwrite a value set
// here, so direct use is refused.
void Model::setScaleX(double) {
    throw rt::Error("Don't use Model.scaleX, use Model.setScale or Model.setDynamicScale");
}

void Model::setScaleY(double) {
    throw rt::Error("Don't use Model.scaleY, use Model.setScale or Model.setDynamicScale");
}

// ---- look ----------------------------------------------------------------------------------------

void Model::setBakeInFilters(Filters filters) {
    if (m_Movie) {
        rt::Log::error(kModelLog, "Model.setBakeInFilters: not valid for Movies, " + m_UrlStr);
        return;
    }
    if (filters == m_BakeInFilters)
        return;
    // Cleared while m_BakeInFilters still holds the old list, so ModelServices frees the image
    // from a model with the filters it was baked with.
    clearCurrentImage();
    m_BakeInFilters = std::move(filters);
    if (m_IsLoaded)
        createCurrentImage();
}

// Only stores the values; the next updateContainerScale moves the picture.
void Model::setOffset(double x, double y) {
    m_DisplayObjectOffsetX = x;
    m_DisplayObjectOffsetY = y;
    m_DisplayObjectOffset = x != 0 || y != 0;
}

void Model::setTint(double red, double green, double blue, double redOffset, double greenOffset,
                    double blueOffset) {
    const auto unit = [](double value) { return value >= 0 && value <= 1; };
    // Plain factors from 0 to 1 can be done with the picture's colour alone. Any offset, or a
    // factor outside that range, needs the colour matrix filter.
    const bool plain = redOffset == 0 && greenOffset == 0 && blueOffset == 0 && unit(red) && unit(green) &&
                       unit(blue);
    if (plain) {
        // Each channel is cut, not rounded: 0.5 * 255 = 127.5 gives 127.
        const uint32_t rgb = (static_cast<uint32_t>(std::trunc(red * 255)) << 16) |
                             (static_cast<uint32_t>(std::trunc(green * 255)) << 8) |
                             static_cast<uint32_t>(std::trunc(blue * 255));
        if (m_Image) {
            // A foreign filter is disposed of, while the model's own tint filter is kept for the
            // next matrix tint.
            if (auto current = m_Image->filter(); current && current != m_ImageFilterTint)
                current->dispose();
            m_Image->setFilter(nullptr);
            m_Image->setColor(0xFF000000u | rgb);
            unflatten();
        } else if (m_Movie) {
            m_Movie->setColor(rgb);
        } else {
            rt::Log::info(kModelLog, "setTint only on supported on images.");
        }
        return;
    }
    rt::Log::info(kModelLog, "Applying tint for model: " + m_UrlStr + rt::num::toString(red) + "," +
                                 rt::num::toString(green) + "," + rt::num::toString(blue) + "," +
                                 rt::num::toString(redOffset) + "," + rt::num::toString(greenOffset) +
                                 "," + rt::num::toString(blueOffset));
    if (!m_ImageFilterTint)
        m_ImageFilterTint = std::make_shared<gpu2d::filters::ColorMatrixFilter>();
    std::vector<double> matrix = m_ImageFilterTint->matrix();
    // The matrix has four rows of five values. Factors sit on the diagonal at 0, 6, 12 and 18, and
    // offsets end the rows at 4, 9 and 14.
    matrix[0] = red;
    matrix[6] = green;
    matrix[12] = blue;
    matrix[18] = alpha();
    matrix[4] = redOffset;
    matrix[9] = greenOffset;
    matrix[14] = blueOffset;
    m_ImageFilterTint->setMatrix(matrix);
    if (!m_Image) {
        rt::Log::info(kModelLog, "filters with red/green/blue offsets are supported only on images");
        return;
    }
    // Back to white, so that an earlier plain tint does not multiply with the matrix.
    m_Image->setColor(0xFFFFFFFFu);
    if (auto current = m_Image->filter(); current && current != m_ImageFilterTint)
        current->dispose();
    m_Image->setFilter(m_ImageFilterTint);
    flatten();
}

void Model::setFilter(std::shared_ptr<gpu2d::filters::FragmentFilter> value) {
    if (value != filter()) {
        // The flattened copy is dropped before the filter goes on; flatten() below then caches the
        // filter instead.
        if (value && isFlattened())
            unflatten();
        Sprite::setFilter(std::move(value));
    }
    flatten();
}

void Model::setAllowFlatten(bool allow) {
    if (allow == m_AllowFlatten)
        return;
    m_AllowFlatten = allow;
    if (allow)
        flatten();
    else
        unflatten();
}

void Model::flatten() {
    // A movie or timeline changes its picture, and a flattened copy would freeze it.
    if (!m_AllowFlatten || m_Movie || totalFrames() > 1)
        return;
    if (const auto& current = filter())
        current->cache();
    else
        Sprite::flatten();
}

// ---- hit tests -----------------------------------------------------------------------------------

void Model::addClickPad(const gpu2d::display::DisplayObjectPtr& pad) {
    // At most one pad is attached at a time; a null pad just removes the present one.
    removeClickPad();
    m_ClickPad = pad;
    if (pad)
        addChild(pad);
}

void Model::removeClickPad() {
    // The pad may have been moved to another parent since, and is then left there.
    if (m_ClickPad && m_ClickPad->parent() == this)
        removeChild(m_ClickPad.get());
    m_ClickPad.reset();
}

gpu2d::display::DisplayObject* Model::hitTest(const rt::Point& localPoint, bool) {
    if (!m_IsClickable || !m_IsLoaded)
        return nullptr;
    // The model answers for all its children, so a hit returns the model itself and never the
    // picture inside.
    return ModelServices::get().hitTest(self(), localPoint) ? this : nullptr;
}

bool Model::hitTestModel(double x, double y) {
    if (!m_IsClickable)
        return false;
    const rt::Point stagePoint(x, y);
    // Unlike hitTest, this takes stage coordinates, so they are converted to the model's own
    // first.
    const rt::Point local = globalToLocal(stagePoint);
    if (m_Movie)
        return ModelServices::get().hitTest(self(), local);
    if (!m_Image || !m_Image->texture())
        return false;
    if (m_ClickPad && m_ClickPad->parent() == this) {
        // A hit on either the pad or the picture counts; each is tested in its own coordinates.
        return m_ClickPad->hitTest(m_ClickPad->globalToLocal(stagePoint), true) != nullptr ||
               m_Image->hitTest(m_Image->globalToLocal(stagePoint), false) != nullptr;
    }
    return ModelServices::get().hitTest(self(), local);
}

} // namespace engine
