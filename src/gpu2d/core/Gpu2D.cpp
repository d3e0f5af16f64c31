/*
 * Connects a display tree to a native stage and a Stage3D: it obtains a context, configures the
 * back buffer, creates the root object, and then turns native frame, touch, key and resize events
 * into calls on that tree. create() builds the object and construct() attaches listeners and
 * starts the context request; the context event leads to initialize(), which runs again after a
 * loss when that is allowed. Each frame goes from onEnterFrame() through advanceTime() to
 * render(). Entry points call makeCurrent() first, since the static accessors answer for the
 * current instance. Compiled programs are kept per Stage3D, so instances on the same one share
 * them.
 */
#include "gpu2d/core/Gpu2D.h"

#include "gpu2d/animation/Juggler.h"
#include "gpu2d/core/RenderSupport.h"
#include "gpu2d/core/StatsDisplay.h"
#include "gpu2d/display/DisplayObject.h"
#include "gpu2d/display/Stage.h"
#include "gpu2d/errors/IllegalOperationError.h"
#include "gpu2d/errors/MissingContextError.h"
#include "gpu2d/events/Event.h"
#include "gpu2d/events/ITouchProcessor.h"
#include "gpu2d/events/KeyboardEvent.h"
#include "gpu2d/events/ResizeEvent.h"
#include "gpu2d/events/TouchProcessor.h"
#include "gpu2d/utils/SystemUtil.h"
#include "rt/app/Application.h"
#include "rt/amf/ByteArray.h"
#include "rt/app/Clock.h"
#include "rt/gpu/Context3D.h"
#include "rt/lang/Error.h"
#include "rt/events/ErrorEvent.h"
#include "rt/events/KeyboardEvent.h"
#include "rt/app/Log.h"
#include "rt/platform/Mouse.h"
#include "rt/events/MouseEvent.h"
#include "rt/platform/Multitouch.h"
#include "rt/platform/NativeStage.h"
#include "rt/lang/Num.h"
#include "rt/gpu/Program3D.h"
#include "rt/gpu/Stage3D.h"
#include "rt/events/TouchEvent.h"
#include "rt/display/Sprite.h"
#include "rt/text/TextField.h"
#include "rt/text/TextFormat.h"

#include <algorithm>
#include <deque>

namespace gpu2d::core {

namespace {

constexpr const char* kGpu2DLog = "Gpu2D";
// The smallest back buffer a context accepts, per side.
constexpr int32_t kMinBackBufferSide = 32;

// A side of the back buffer for a side of the clipped viewport: a viewport
// smaller than the context accepts (or off the native stage) still gets a
// buffer rather than a refusal at every frame.
int32_t backBufferSide(double clippedSide) {
    // A clipped side of 10 or 0 gives 32, 640 stays 640, and sides above the context's maximum are
    // cut to it.
    return std::clamp(rt::num::toInt32(clippedSide), kMinBackBufferSide, rt::Context3D::kMaxBackBufferSide);
}

// The stage extent, in native pixels, that the projection spreads over a
// side of the back buffer: the clipped viewport, or the whole buffer where
// the buffer could not take the viewport's size (drawing stays 1:1).
double projectedSide(double clippedSide, int32_t bufferSide) {
    // A clipped side of 10 in a buffer of 32 returns 32, so one native pixel still covers one
    // buffer pixel; a side of 640 in a buffer of 640 returns 640.
    return rt::num::toInt32(clippedSide) == bufferSide ? clippedSide : bufferSide;
}

// Seconds on the runtime's millisecond timer.
double clockSeconds() {
    return rt::getTimer() / 1000.0;
}

// Per Stage3D, for as long as the Stage3D lives (it survives context loss).
std::vector<std::pair<std::weak_ptr<rt::Stage3D>, std::shared_ptr<ContextData>>>& sContextData() {
    // The weak pointer keeps this table from prolonging a Stage3D's life; entries whose Stage3D is
    // gone are pruned at the next lookup.
    static std::vector<std::pair<std::weak_ptr<rt::Stage3D>, std::shared_ptr<ContextData>>> data;
    return data;
}

std::shared_ptr<ContextData> contextDataFor(const std::shared_ptr<rt::Stage3D>& stage3D) {
    auto& entries = sContextData();
    // Pruning first also means an expired entry, whose lock() is null, can never match a null
    // argument.
    std::erase_if(entries, [](const auto& entry) { return entry.first.expired(); });
    for (const auto& entry : entries)
        if (entry.first.lock() == stage3D)
            return entry.second;
    return nullptr;
}

} // namespace

// A non-owning pointer: dispose() and the destructor reset it when it points to the instance going
// away.
Gpu2D* Gpu2D::sCurrent = nullptr;
bool Gpu2D::sHandleLostContext = false;
// Instances that are constructed and not yet disposed. The pointers are not owned and serve
// isAlive(), which compares addresses.
std::vector<Gpu2D*> Gpu2D::sAll;
Gpu2D::IssueReporter Gpu2D::sIssueReporter;

// ---- the profile request ------------------------------------------------------------

// The shared state of one context request: the profiles still to try, and
// the step handlers' registrations on the Stage3D.
struct Gpu2D::ProfileRequest {
    // Weak, because the instance owns this request through mProfileRequest; a strong pointer here
    // would keep both alive forever.
    std::weak_ptr<Gpu2D> owner;
    std::shared_ptr<rt::Stage3D> stage3D;
    std::string renderMode;
    // The profile being tried has already been taken out, so an empty queue means the current
    // attempt is the last one.
    std::deque<std::string> profiles;
    std::string currentProfile;
    rt::ListenerId createdListener = rt::kNoListener;
    rt::ListenerId errorListener = rt::kNoListener;

    // The queue must not be empty. requestContext3D() checks that at the start, and the retry
    // paths check before they schedule another attempt.
    static void requestNextProfile(const std::shared_ptr<ProfileRequest>& request) {
        request->currentProfile = request->profiles.front();
        request->profiles.pop_front();
        try {
            request->stage3D->requestContext3D(request->renderMode, request->currentProfile);
        } catch (const rt::Error&) {
            // A request that throws at once is handled like an error event: the next profile gets
            // its turn, and the error reaches the caller when none is left.
            if (request->profiles.empty())
                throw;
            scheduleNext(request);
        }
    }

    static void scheduleNext(const std::shared_ptr<ProfileRequest>& request) {
        // The delayed call holds the request weakly, so a retry still pending when the instance is
        // destroyed does nothing.
        std::weak_ptr<ProfileRequest> weakRequest = request;
        rt::Application::instance().callLater(1, [weakRequest] {
            if (auto alive = weakRequest.lock())
                requestNextProfile(alive);
        });
    }

    // With "auto" a software driver is passed to onError() as if the profile had failed. For the
    // last profile the queue is empty, so a software driver is accepted there as better than no
    // context.
    void onCreated(rt::Event& event, const std::shared_ptr<ProfileRequest>& self) {
        std::shared_ptr<rt::Context3D> context = stage3D->context3D();
        // A software renderer is refused while better profiles may still come.
        if (renderMode == "auto" && !profiles.empty() && context &&
            context->driverInfo().find("Software") != std::string::npos) {
            onError(event, self);
            return;
        }
        // Stored before the event travels on to the handlers of lower priority, because
        // updateViewPort() reads the profile when onContextCreated() initialises the graphics.
        if (auto gpu = owner.lock())
            gpu->mProfile = currentProfile;
        onFinished();
    }

    void onError(rt::Event& event, const std::shared_ptr<ProfileRequest>& self) {
        if (!profiles.empty()) {
            // Hides the refusal from the later handlers, so no fatal error panel appears while
            // profiles remain. For the last profile the event passes through and onStage3DError()
            // reports it.
            event.stopImmediatePropagation();
            scheduleNext(self);
        } else {
            onFinished();
        }
    }

    // Reached from success, final failure, dispose() and the destructor. The ids are reset so that
    // a second call no longer refers to the old registrations.
    void onFinished() {
        stage3D->removeEventListener(createdListener);
        stage3D->removeEventListener(errorListener);
        createdListener = rt::kNoListener;
        errorListener = rt::kNoListener;
    }
};

// ---- construction ---------------------------------------------------------------------

std::shared_ptr<Gpu2D> Gpu2D::create(RootClass rootClass, std::shared_ptr<rt::NativeStage> stage,
                                     std::optional<rt::Rectangle> viewPort,
                                     std::shared_ptr<rt::Stage3D> stage3D, std::string renderMode,
                                     Profile profile, rt::EventListener onContextCreatedCallback) {
    if (!stage)
        throw rt::ArgumentError("Stage must not be null");
    if (!rootClass.create)
        throw rt::ArgumentError("Root class must not be null");
    // Without a viewport the whole native stage is used, at its size of this moment.
    if (!viewPort)
        viewPort = rt::Rectangle(0, 0, stage->stageWidth(), stage->stageHeight());
    if (!stage3D)
        stage3D = stage->stage3Ds().at(0);

    // Set-up takes two steps because construct() needs shared_from_this(), which works only once
    // make_shared has finished the constructor.
    auto instance = std::make_shared<Gpu2D>(Token{}, std::move(rootClass), std::move(stage), *viewPort,
                                            std::move(stage3D));
    instance->construct(std::move(renderMode), std::move(profile), std::move(onContextCreatedCallback));
    return instance;
}

// Builds the parts that need no shared pointer to this object; listeners and the context request
// wait for construct().
Gpu2D::Gpu2D(Token, RootClass rootClass, std::shared_ptr<rt::NativeStage> stage, rt::Rectangle viewPort,
             std::shared_ptr<rt::Stage3D> stage3D)
    : mStage3D(std::move(stage3D)), mRootClass(std::move(rootClass)), mViewPort(viewPort),
      mNativeStage(std::move(stage)) {
    utils::SystemUtil::initialize();
    sAll.push_back(this);
    makeCurrent();

    // The viewport's first size becomes the stage's coordinate size. A viewport that is changed
    // later scales the content, as render() divides the one by the other.
    mStage = std::make_shared<display::Stage>(rt::num::toInt32(mViewPort.width),
                                              rt::num::toInt32(mViewPort.height), mNativeStage->color());
    mNativeOverlay = rt::Sprite::create();
    // The native stage now holds the overlay too, so it has to be taken off again by dispose() or
    // the destructor.
    mNativeStage->addChild(mNativeOverlay);
    mNativeStageContentScaleFactor = 1.0;
    mJuggler = std::make_unique<animation::Juggler>();
    mLastFrameTimestamp = clockSeconds();
    mSupport = std::make_unique<RenderSupport>();
    mTouchProcessor = std::make_shared<events::TouchProcessor>(mStage);

    // A fresh registry for this Stage3D, shared by the instances created on it from now on.
    std::erase_if(sContextData(), [this](const auto& entry) { return entry.first.lock() == mStage3D; });
    sContextData().emplace_back(mStage3D, std::make_shared<ContextData>());
}

// Attaches the listeners before asking for a context, so the answer finds its handlers in place. A
// context that already exists is shared and no request is made.
void Gpu2D::construct(std::string renderMode, Profile profile, rt::EventListener onContextCreatedCallback) {
    // The viewport and touch calculations treat native coordinates as pixels from the top left
    // corner, so the native stage must neither scale nor centre its content.
    mNativeStage->setScaleMode("noScale");
    mNativeStage->setAlign("TL");

    rt::NativeStage& native = *mNativeStage;
    // The set of touch events is fixed here for the instance's life; changing the multitouch mode
    // afterwards would not alter these registrations.
    for (const std::string& type : touchEventTypes())
        mTouchListeners.emplace_back(native, type, rt::bind(this, &Gpu2D::onTouch));
    mNativeListeners.emplace_back(native, rt::Event::kEnterFrame, rt::bind(this, &Gpu2D::onEnterFrame));
    mNativeListeners.emplace_back(native, rt::KeyboardEvent::kKeyDown, rt::bind(this, &Gpu2D::onKey));
    mNativeListeners.emplace_back(native, rt::KeyboardEvent::kKeyUp, rt::bind(this, &Gpu2D::onKey));
    mNativeListeners.emplace_back(native, rt::Event::kResize, rt::bind(this, &Gpu2D::onResize));
    mNativeListeners.emplace_back(native, rt::Event::kMouseLeave, rt::bind(this, &Gpu2D::onMouseLeave));

    // A callback from the caller takes the place of onContextCreated(), so in that case this
    // registration does not call initialize().
    rt::EventListener contextCreated = onContextCreatedCallback
                                           ? onContextCreatedCallback
                                           : rt::EventListener(rt::bind(this, &Gpu2D::onContextCreated));
    mStage3DListeners.emplace_back(*mStage3D, rt::Event::kContext3DCreate, contextCreated, false, 10);
    mStage3DListeners.emplace_back(*mStage3D, rt::Event::kError, rt::bind(this, &Gpu2D::onStage3DError),
                                   false, 10);

    std::shared_ptr<rt::Context3D> existing = mStage3D->context3D();
    // A lost or disposed context object can still be there; its driver info tells it apart from
    // one that can be shared.
    if (existing && existing->driverInfo() != rt::Context3D::kDisposedDriverInfo) {
        // Sharing skips the profile search that would otherwise find the actual profile, so the
        // caller has to name it. A list or "auto" does not say which one is in use.
        const auto* name = std::get_if<std::string>(&profile);
        if (!name || *name == "auto")
            throw rt::ArgumentError("When sharing the context3D, the actual profile has to be passed as last "
                                    "argument to the Gpu2D constructor");
        mProfile = *name;
        mShareContext = true;
        // Never inside the constructor: the caller finishes its set-up first.
        std::weak_ptr<Gpu2D> weakSelf = std::static_pointer_cast<Gpu2D>(shared_from_this());
        // The instance may be released or disposed before the call comes, hence the weak pointer
        // and the flag.
        rt::Application::instance().callLater(1, [weakSelf] {
            if (auto self = weakSelf.lock(); self && !self->mIsDisposed)
                self->initialize();
        });
        return;
    }
    mShareContext = false;
    requestContext3D(std::move(renderMode), std::move(profile));
}

// Does not rely on dispose() having run: the static tables, the request's listeners and the
// overlay are cleaned up here as well. The context itself is disposed in dispose() alone.
Gpu2D::~Gpu2D() {
    if (sCurrent == this)
        sCurrent = nullptr;
    std::erase(sAll, this);
    if (mProfileRequest)
        mProfileRequest->onFinished();
    removeNativeOverlay();
}

void Gpu2D::requestContext3D(std::string renderMode, Profile profile) {
    // After this method mProfileRequest is the lasting owner; listeners and delayed retries hold
    // the request weakly, so it ends with the instance.
    auto request = std::make_shared<ProfileRequest>();
    request->owner = std::static_pointer_cast<Gpu2D>(shared_from_this());
    request->stage3D = mStage3D;
    request->renderMode = std::move(renderMode);
    if (const auto* name = std::get_if<std::string>(&profile)) {
        // Tried from first to last, one at a time, until a context is granted. A single name
        // leaves nothing to fall back on.
        if (*name == "auto")
            request->profiles = {"standardExtended", "standard", "standardConstrained",
                                 "baselineExtended", "baseline", "baselineConstrained"};
        else
            request->profiles = {*name};
    } else {
        const auto& names = std::get<std::vector<std::string>>(profile);
        request->profiles.assign(names.begin(), names.end());
    }
    if (request->profiles.empty())
        throw rt::ArgumentError("Profile must be of type 'String' or 'Array'");

    // Before the priority-10 handlers of construction, so refusals never reach them.
    std::weak_ptr<ProfileRequest> weakRequest = request;
    request->createdListener = mStage3D->addEventListener(
        rt::Event::kContext3DCreate,
        [weakRequest](rt::Event& event) {
            if (auto alive = weakRequest.lock())
                alive->onCreated(event, alive);
        },
        false, 100);
    request->errorListener = mStage3D->addEventListener(
        rt::Event::kError,
        [weakRequest](rt::Event& event) {
            if (auto alive = weakRequest.lock())
                alive->onError(event, alive);
        },
        false, 100);
    // Stored before the first attempt: if that attempt throws, the destructor can still remove the
    // two listeners.
    mProfileRequest = request;
    ProfileRequest::requestNextProfile(request);
}

// ---- initialisation ---------------------------------------------------------------------

void Gpu2D::onContextCreated(rt::Event& event) {
    // A context that is already set means this event announces a replacement after a loss. Unless
    // lost contexts are handled, the instance stops, shows the panel and keeps the event from
    // later listeners.
    if (!sHandleLostContext && mContext) {
        stop();
        event.stopImmediatePropagation();
        showFatalError("Fatal error: The application lost the device context!");
        rt::Log::warning(kGpu2DLog, "[Gpu2D] The device context was lost. "
                                      "Enable 'Gpu2D.handleLostContext' to avoid this error.");
        return;
    }
    // Runs for the first context and for each replacement; the second time the graphics are set up
    // again while the root object is kept.
    initialize();
}

void Gpu2D::initialize() {
    makeCurrent();
    // The context and back buffer come before the root, so the root object's constructor can
    // already create GPU resources.
    initializeGraphicsAPI();
    initializeRoot();
    if (mTouchProcessor)
        mTouchProcessor->setSimulateMultitouch(mSimulateMultitouch);
    // Restarts the clock so that the time spent initialising is not counted as part of the next
    // frame.
    mLastFrameTimestamp = clockSeconds();
}

void Gpu2D::initializeGraphicsAPI() {
    std::shared_ptr<rt::Context3D> context = mStage3D->context3D();
    if (!context)
        throw errors::MissingContextError();
    mContext = std::move(context);
    mContext->setEnableErrorChecking(mEnableErrorChecking);
    // The programs of a lost context died with it; they are dropped, not disposed.
    contextData().programs.clear();
    // A profile found by the request or given for sharing is kept; the context is asked only when
    // neither has set one.
    if (mProfile.empty())
        mProfile = mContext->profile();

    // Forced, because a new context has no back buffer yet even when the viewport has not changed.
    updateViewPort(true);

    rt::Log::info(kGpu2DLog, "[Gpu2D] Initialization complete.");
    rt::Log::info(kGpu2DLog, "[Gpu2D] Display Driver: " + mContext->driverInfo());

    // Sent after the back buffer is configured, so listeners can use the context at once. Resizes
    // held back by onResize() are delivered through this event.
    dispatchEventWith(events::Event::CONTEXT3D_CREATE, false, rt::Value(mContext));
}

void Gpu2D::initializeRoot() {
    // The root survives a context loss, so it is created and announced just once.
    if (mRoot)
        return;
    rt::ObjectPtr instance = mRootClass.create();
    mRoot = std::dynamic_pointer_cast<display::DisplayObject>(instance);
    if (!mRoot)
        throw rt::Error("Invalid root class: " + mRootClass.name);
    // Index 0 puts the root beneath whatever is already on the stage, such as a statistics
    // display.
    mStage->addChildAt(mRoot, 0);
    dispatchEventWith(events::Event::ROOT_CREATED, false, rt::Value(mRoot));
}

// ---- viewport and back buffer -----------------------------------------------------------

void Gpu2D::updateViewPort(bool forceUpdate) {
    // render() calls this every frame, so it returns early unless the viewport has changed or an
    // update is forced. Native stage size and other settings are not compared.
    if (!forceUpdate && mClippedViewPort && mPreviousViewPort == mViewPort)
        return;
    // Checked before anything changes, so the first real update still happens.
    if (!mShareContext && !mContext)
        throw errors::MissingContextError();
    mPreviousViewPort = mViewPort;

    const rt::Rectangle nativeArea(0, 0, mNativeStage->stageWidth(), mNativeStage->stageHeight());
    // A viewport at x = -50 with width 800 on a native stage 800 wide is cut to x = 0 and width
    // 750; the part cut off is made up for in render()'s projection.
    mClippedViewPort = mViewPort.intersection(nativeArea);

    // The owner of a shared context configures its back buffer; here just the clipped area is
    // needed.
    if (mShareContext)
        return;
    // In this profile the back buffer has to lie within the stage. Position and size change in
    // separate steps, so the buffer is made tiny first, or the old size at the new position could
    // stick out.
    if (mProfile == "baselineConstrained")
        configureBackBuffer(32, 32, mAntiAliasing, false);

    mStage3D->setX(mClippedViewPort->x);
    mStage3D->setY(mClippedViewPort->y);
    configureBackBuffer(backBufferWidth(), backBufferHeight(), mAntiAliasing, false, mSupportHighResolutions);

    // Stays 1 unless high resolutions are enabled, as the buffer then has one pixel per native
    // unit.
    mNativeStageContentScaleFactor = mSupportHighResolutions ? mNativeStage->contentsScaleFactor() : 1.0;
}

void Gpu2D::configureBackBuffer(int32_t width, int32_t height, int32_t antiAlias, bool enableDepthAndStencil,
                                bool wantsBestResolution) {
    // Depth and stencil buffers are never requested by the framework.
    mContext->configureBackBuffer(width, height, antiAlias, enableDepthAndStencil, wantsBestResolution);
}

// Maps stage coordinates onto the viewport: a stage 400 wide in a viewport 800 wide gives a scale
// of 2, so native children line up with the GPU content beneath.
void Gpu2D::updateNativeOverlay() {
    mNativeOverlay->setX(mViewPort.x);
    mNativeOverlay->setY(mViewPort.y);
    mNativeOverlay->setScaleX(mViewPort.width / mStage->stageWidth());
    mNativeOverlay->setScaleY(mViewPort.height / mStage->stageHeight());
}

void Gpu2D::removeNativeOverlay() {
    // The parent test lets both dispose() and the destructor call this; the second call finds
    // nothing to remove.
    if (mNativeOverlay && mNativeOverlay->parent() == mNativeStage.get())
        mNativeStage->removeChild(mNativeOverlay);
}

// A native panel in the middle of the stage: it shows where the GPU layer
// cannot draw any more (or never could).
void Gpu2D::showFatalError(const std::string& message) {
    mFatalErrorMessage = message;
    rt::Log::error(kGpu2DLog, "[Gpu2D] " + message);

    // Measured in stage coordinates, because the panel goes into the overlay, which
    // updateNativeOverlay() scales to the viewport.
    const double stageWidth = mStage->stageWidth();
    const double stageHeight = mStage->stageHeight();
    rt::TextFormat format("Verdana", 12, 0xFFFFFF);
    format.align = "center";
    auto textField = rt::TextField::create();
    textField->setDefaultTextFormat(format);
    textField->setWordWrap(true);
    textField->setWidth(stageWidth * 0.75);
    textField->setAutoSize("center");
    textField->setText(message);
    // The position is computed after text, width and auto-size are set, since the height follows
    // from the wrapped text.
    textField->setX((stageWidth - textField->width()) * 0.5);
    textField->setY((stageHeight - textField->height()) * 0.5);
    textField->setBackground(true);
    textField->setBackgroundColor(0x440000);
    mNativeOverlay->addChild(textField);
}

void Gpu2D::onStage3DError(rt::Event& event) {
    // Other event classes may arrive under this type; the cast then gives null and the event's own
    // text is shown below.
    auto* error = dynamic_cast<rt::ErrorEvent*>(&event);
    if (error && error->errorID() == rt::Stage3D::kContextUnavailableErrorId) {
        // This runtime is a desktop player.
        showFatalError(
            "Context3D not available! Possible reasons: wrong renderMode or missing device support.");
        return;
    }
    showFatalError("Stage3D error: " + (error ? error->text() : event.toString()));
}

// ---- frames -------------------------------------------------------------------------------

void Gpu2D::start() {
    mStarted = true;
    mRendering = true;
    // Without this the whole time spent stopped would count as the first frame's length.
    mLastFrameTimestamp = clockSeconds();
}

void Gpu2D::stop(bool suspendRendering) {
    mStarted = false;
    // stop(false) halts time but keeps drawing, so onEnterFrame() goes on calling render();
    // stop(true) halts both.
    mRendering = !suspendRendering;
}

void Gpu2D::onEnterFrame(rt::Event&) {
    // A shared context's frames are driven by its owner.
    if (mShareContext)
        return;
    if (mStarted)
        nextFrame();
    else if (mRendering)
        render();
}

void Gpu2D::nextFrame() {
    // Example: with the last frame at 10.0 s and now at 13.5 s, 3.5 s have passed, but 1.0 s is
    // handed on. The timestamp still moves to 13.5, so the rest is not caught up later.
    const double now = clockSeconds();
    double passedTime = now - mLastFrameTimestamp;
    mLastFrameTimestamp = now;
    // A long stall (debugger, suspended device) must not make animations jump.
    if (passedTime > 1.0)
        passedTime = 1.0;
    advanceTime(passedTime);
    render();
}

void Gpu2D::advanceTime(double passedTime) {
    // Without a valid context time stands still for the tree as well as for drawing, and what
    // passes meanwhile is not made up.
    if (!contextValid())
        return;
    makeCurrent();
    // Touches are handled first, so changes made by their listeners are seen by the stage and the
    // juggler, and drawn, within the same frame.
    if (mTouchProcessor)
        mTouchProcessor->advanceTime(passedTime);
    mStage->advanceTime(passedTime);
    mJuggler->advanceTime(passedTime);
}

void Gpu2D::render() {
    if (!contextValid())
        return;
    makeCurrent();
    // Comes before the projection, which needs the clipped viewport and the back buffer size.
    updateViewPort();
    updateNativeOverlay();
    mSupport->nextFrame();

    // Native pixels per stage unit; dividing by it turns native lengths into stage coordinates.
    const double scaleX = mViewPort.width / mStage->stageWidth();
    const double scaleY = mViewPort.height / mStage->stageHeight();

    mContext->setDepthTest(false, "always");
    mContext->setCulling("none");

    mSupport->setRenderTarget(nullptr);
    // Viewport x = -50, width 800, on a stage 400 wide has scale 2: the projection starts at 25
    // and spans 750 / 2 = 375, so stage units 25 to 400 are visible.
    mSupport->setOrthographicProjection(mViewPort.x < 0 ? -mViewPort.x / scaleX : 0.0,
                                        mViewPort.y < 0 ? -mViewPort.y / scaleY : 0.0,
                                        projectedSide(mClippedViewPort->width, backBufferWidth()) / scaleX,
                                        projectedSide(mClippedViewPort->height, backBufferHeight()) / scaleY);

    // On a shared context the owner clears before and presents after; clearing here would erase
    // what it has drawn.
    if (!mShareContext)
        RenderSupport::clear(mStage->color(), 1.0);

    // A viewport wholly off the native stage shows nothing of the tree.
    if (!mClippedViewPort->isEmpty())
        mStage->render(*mSupport, 1.0);
    // Quads still waiting in the batch must go out before the frame is presented, and before the
    // draw count is read.
    mSupport->finishQuadBatch();
    if (mStatsDisplay)
        mStatsDisplay->setDrawCount(mSupport->drawCount());

    if (!mShareContext)
        mContext->present();
}

void Gpu2D::makeCurrent() {
    sCurrent = this;
}

// ---- input --------------------------------------------------------------------------------

std::vector<std::string> Gpu2D::touchEventTypes() {
    std::vector<std::string> types;
    if (multitouchEnabled())
        types = {rt::TouchEvent::kTouchBegin, rt::TouchEvent::kTouchMove, rt::TouchEvent::kTouchEnd};
    // Mouse events are also taken when touch is on and a cursor exists. onTouch() then ignores the
    // primary touch point, so one press is not counted twice.
    if (!multitouchEnabled() || rt::Mouse::supportsCursor()) {
        types.push_back(rt::MouseEvent::kMouseDown);
        types.push_back(rt::MouseEvent::kMouseMove);
        types.push_back(rt::MouseEvent::kMouseUp);
    }
    return types;
}

void Gpu2D::onTouch(rt::Event& event) {
    if (!mStarted)
        return;

    double globalX = 0;
    double globalY = 0;
    int32_t touchID = 0;
    double pressure = 1.0;
    double width = 1.0;
    double height = 1.0;
    const std::string& type = event.type();

    // The mouse keeps touch id 0 with pressure and size 1. The button state is remembered because
    // move events are told apart by it: "moved" while pressed, "hover" otherwise.
    if (auto* mouseEvent = dynamic_cast<rt::MouseEvent*>(&event)) {
        globalX = mouseEvent->stageX();
        globalY = mouseEvent->stageY();
        if (type == rt::MouseEvent::kMouseDown)
            mLeftMouseDown = true;
        else if (type == rt::MouseEvent::kMouseUp)
            mLeftMouseDown = false;
    } else if (auto* touchEvent = dynamic_cast<rt::TouchEvent*>(&event)) {
        // With a cursor the primary touch point also arrives as mouse events.
        if (rt::Mouse::supportsCursor() && touchEvent->isPrimaryTouchPoint())
            return;
        globalX = touchEvent->stageX();
        globalY = touchEvent->stageY();
        touchID = touchEvent->touchPointID();
        pressure = touchEvent->pressure();
        width = touchEvent->sizeX();
        height = touchEvent->sizeY();
    } else {
        return;
    }

    std::string_view phase;
    if (type == rt::TouchEvent::kTouchBegin || type == rt::MouseEvent::kMouseDown)
        phase = "began";
    else if (type == rt::TouchEvent::kTouchMove)
        phase = "moved";
    else if (type == rt::TouchEvent::kTouchEnd || type == rt::MouseEvent::kMouseUp)
        phase = "ended";
    else if (type == rt::MouseEvent::kMouseMove)
        phase = mLeftMouseDown ? "moved" : "hover";
    else
        return;

    // From native to stage coordinates: 450 on a viewport at x = 50 with width 800 and a stage 400
    // wide is 400 * 400 / 800 = 200. Points outside the viewport give values outside the stage and
    // are still passed on.
    const double stageX = mStage->stageWidth() * (globalX - mViewPort.x) / mViewPort.width;
    const double stageY = mStage->stageHeight() * (globalY - mViewPort.y) / mViewPort.height;

    if (!mTouchProcessor)
        return;
    // Touches are queued here; advanceTime() gives the processor its turn in the next frame.
    mTouchProcessor->enqueue(touchID, phase, stageX, stageY, pressure, width, height);
    // The mouse keeps hovering where it was released.
    if (type == rt::MouseEvent::kMouseUp)
        mTouchProcessor->enqueue(touchID, "hover", stageX, stageY);
}

void Gpu2D::onMouseLeave(rt::Event&) {
    if (mTouchProcessor)
        mTouchProcessor->enqueueMouseLeftStage();
}

void Gpu2D::onKey(rt::Event& event) {
    if (!mStarted)
        return;
    auto* nativeEvent = dynamic_cast<rt::KeyboardEvent*>(&event);
    if (!nativeEvent)
        return;
    events::KeyboardEvent keyEvent(event.type(), nativeEvent->charCode(), nativeEvent->keyCode(),
                                   nativeEvent->keyLocation(), nativeEvent->ctrlKey(), nativeEvent->altKey(),
                                   nativeEvent->shiftKey());
    // Listeners run directly inside this native event and not within a frame, so the instance has
    // to be made current here.
    makeCurrent();
    mStage->broadcastEvent(keyEvent);
    // Carries a listener's veto back to the native event, so the platform's default action is
    // suppressed as well.
    if (keyEvent.isDefaultPrevented())
        event.preventDefault();
}

void Gpu2D::onResize(rt::Event&) {
    // The size as it is now, even when the event reaches the stage later.
    const int32_t width = mNativeStage->stageWidth();
    const int32_t height = mNativeStage->stageHeight();
    if (contextValid()) {
        dispatchResize(width, height);
        return;
    }
    // Sizes queue up until a context exists: 800 x 600 followed by 1024 x 768 later arrive as two
    // resize events in that order.
    mPendingResizes.emplace_back(width, height);
    addEventListener(events::Event::CONTEXT3D_CREATE, rt::bind(this, &Gpu2D::dispatchPendingResizes));
}

void Gpu2D::dispatchPendingResizes(events::Event&) {
    removeEventListener(events::Event::CONTEXT3D_CREATE, rt::bind(this, &Gpu2D::dispatchPendingResizes));
    // Moved into a local list, so a resize that comes in while listeners run starts a new queue
    // and does not disturb this loop.
    std::vector<std::pair<int32_t, int32_t>> pending = std::move(mPendingResizes);
    mPendingResizes.clear();
    for (const auto& [width, height] : pending)
        dispatchResize(width, height);
}

void Gpu2D::dispatchResize(int32_t width, int32_t height) {
    makeCurrent();
    // Just informs listeners: neither the viewport nor the stage size is changed here, so a
    // listener that wants to follow the window has to set them.
    events::ResizeEvent resizeEvent(events::Event::RESIZE, width, height, false);
    mStage->dispatchEvent(resizeEvent);
}

// ---- program registry -----------------------------------------------------------------------

std::shared_ptr<rt::Program3D> Gpu2D::registerProgram(std::string_view name,
                                                      const rt::ByteArray& vertexShader,
                                                      const rt::ByteArray& fragmentShader) {
    if (!mContext)
        throw errors::MissingContextError();
    // A program already registered under this name is disposed first, so the name never leads to
    // two programs. If creation or upload then throws, the name stays unregistered.
    deleteProgram(name);
    std::shared_ptr<rt::Program3D> program = mContext->createProgram();
    program->upload(vertexShader, fragmentShader);
    contextData().programs[std::string(name)] = program;
    return program;
}

std::shared_ptr<rt::Program3D> Gpu2D::registerProgramFromSource(std::string_view name,
                                                                std::string_view vertexShader,
                                                                std::string_view fragmentShader) {
    // As above, the old program goes before the new one is assembled, so a source that fails to
    // assemble leaves the name free.
    deleteProgram(name);
    std::shared_ptr<rt::Program3D> program = RenderSupport::assembleAgal(vertexShader, fragmentShader);
    contextData().programs[std::string(name)] = program;
    return program;
}

void Gpu2D::deleteProgram(std::string_view name) {
    auto& programs = contextData().programs;
    auto found = programs.find(name);
    if (found == programs.end())
        return;
    if (found->second)
        found->second->dispose();
    programs.erase(found);
}

std::shared_ptr<rt::Program3D> Gpu2D::getProgram(std::string_view name) const {
    // Looks in the table of the Stage3D, so programs registered by another instance on the same
    // one are found too. An unknown name gives null.
    const auto& programs = contextData().programs;
    auto found = programs.find(name);
    return found == programs.end() ? nullptr : found->second;
}

bool Gpu2D::hasProgram(std::string_view name) const {
    return contextData().programs.contains(name);
}

// ---- disposal -------------------------------------------------------------------------------

void Gpu2D::dispose() {
    if (mIsDisposed)
        return;
    // Set before the teardown, so a call that comes back in while the parts are being disposed
    // returns at once.
    mIsDisposed = true;
    stop(true);

    // Event sources are cut off first, so no native or context event reaches an instance that is
    // half taken apart.
    mNativeListeners.clear();
    removeNativeOverlay();
    mStage3DListeners.clear();
    mTouchListeners.clear();
    if (mProfileRequest)
        mProfileRequest->onFinished();

    if (mStage)
        mStage->dispose();
    if (mSupport)
        mSupport->dispose();
    if (mTouchProcessor)
        mTouchProcessor->dispose();

    if (sCurrent == this)
        sCurrent = nullptr;
    // A shared context belongs to whoever created it and is left alone. The argument false asks
    // for no replacement context, which would otherwise start a new creation event.
    if (mContext && !mShareContext)
        mContext->dispose(false);
    std::erase(sAll, this);
}

// ---- accessors ----------------------------------------------------------------------------------

bool Gpu2D::contextValid() const {
    // After a loss mContext still points to the old object, so a null test alone is not enough;
    // the driver info reveals the disposal.
    return mContext && mContext->driverInfo() != rt::Context3D::kDisposedDriverInfo;
}

ContextData& Gpu2D::contextData() const {
    std::shared_ptr<ContextData> data = contextDataFor(mStage3D);
    // Creates a missing table on demand, so callers can use the reference without a test; this
    // happens, for instance, once resetForTests() has emptied the list.
    if (!data) {
        data = std::make_shared<ContextData>();
        sContextData().emplace_back(mStage3D, data);
    }
    return *data;
}

int32_t Gpu2D::backBufferWidth() const {
    // The size is known from the first updateViewPort() on; before that there is no sensible
    // number to return.
    if (!mClippedViewPort)
        throw rt::Error("Gpu2D: the back buffer is not configured yet");
    return backBufferSide(mClippedViewPort->width);
}

int32_t Gpu2D::backBufferHeight() const {
    if (!mClippedViewPort)
        throw rt::Error("Gpu2D: the back buffer is not configured yet");
    return backBufferSide(mClippedViewPort->height);
}

double Gpu2D::contentScaleFactor() const {
    // Buffer pixels per stage unit: a viewport of 800 for a stage of 400 on a display with factor
    // 2 gives 4.
    return mViewPort.width * mNativeStageContentScaleFactor / mStage->stageWidth();
}

void Gpu2D::setAntiAliasing(int32_t value) {
    if (value == mAntiAliasing)
        return;
    mAntiAliasing = value;
    // Without a context the value is just stored, and the forced update in initializeGraphicsAPI()
    // applies it later.
    if (contextValid())
        updateViewPort(true);
}

void Gpu2D::setSupportHighResolutions(bool value) {
    if (value == mSupportHighResolutions)
        return;
    mSupportHighResolutions = value;
    if (contextValid())
        updateViewPort(true);
}

void Gpu2D::setEnableErrorChecking(bool value) {
    mEnableErrorChecking = value;
    // Before there is a context the flag waits in the member; initializeGraphicsAPI() hands it to
    // each new context.
    if (mContext)
        mContext->setEnableErrorChecking(value);
}

void Gpu2D::setSimulateMultitouch(bool value) {
    mSimulateMultitouch = value;
    if (mContext && mTouchProcessor)
        mTouchProcessor->setSimulateMultitouch(value);
}

// ---- statistics display -------------------------------------------------------------------

bool Gpu2D::showStats() const {
    return mStatsDisplay && mStatsDisplay->parent();
}

void Gpu2D::setShowStats(bool value) {
    // This test also covers the removal below: value can be false there only if the display exists
    // and is attached.
    if (value == showStats())
        return;
    if (!value)
        mStatsDisplay->removeFromParent();
    else if (mStatsDisplay)
        mStage->addChild(mStatsDisplay);
    else
        showStatsAt("left", "top", 1);
}

void Gpu2D::showStatsAt(std::string_view hAlign, std::string_view vAlign, double scale) {
    // Just one request is remembered, so of several calls made before the context exists the last
    // one decides.
    if (!mContext) {
        // Once the root exists (and with it a context), the request runs.
        mPendingStatsRequest = StatsRequest{std::string(hAlign), std::string(vAlign), scale};
        addEventListener(events::Event::ROOT_CREATED, rt::bind(this, &Gpu2D::onRootCreatedShowStats));
        return;
    }
    if (!mStatsDisplay) {
        mStatsDisplay = std::make_shared<StatsDisplay>();
        // Touches pass through to the content beneath the display.
        mStatsDisplay->setTouchable(false);
        mStage->addChild(mStatsDisplay);
    }
    const double stageWidth = mStage->stageWidth();
    const double stageHeight = mStage->stageHeight();
    // Scaled before aligning, because width() and height() are read below. With a stage of 400 and
    // a display of 100, "right" gives 300 and an unknown or centred value 150.
    mStatsDisplay->setScaleY(scale);
    mStatsDisplay->setScaleX(scale);
    if (hAlign == "left")
        mStatsDisplay->setX(0);
    else if (hAlign == "right")
        mStatsDisplay->setX(stageWidth - mStatsDisplay->width());
    else
        mStatsDisplay->setX(rt::num::toInt32((stageWidth - mStatsDisplay->width()) / 2));
    if (vAlign == "top")
        mStatsDisplay->setY(0);
    else if (vAlign == "bottom")
        mStatsDisplay->setY(stageHeight - mStatsDisplay->height());
    else
        mStatsDisplay->setY(rt::num::toInt32((stageHeight - mStatsDisplay->height()) / 2));
}

void Gpu2D::onRootCreatedShowStats(events::Event&) {
    removeEventListener(events::Event::ROOT_CREATED, rt::bind(this, &Gpu2D::onRootCreatedShowStats));
    if (!mPendingStatsRequest)
        return;
    // Copied and cleared before the call, because showStatsAt() stores a new request if there is
    // no context.
    const StatsRequest request = *mPendingStatsRequest;
    mPendingStatsRequest.reset();
    showStatsAt(request.hAlign, request.vAlign, request.scale);
}

void Gpu2D::setTouchProcessor(std::shared_ptr<events::ITouchProcessor> value) {
    // Setting the same processor again must not reach the dispose below, which would destroy the
    // one meant to stay. Null is allowed and switches touch handling off.
    if (value == mTouchProcessor)
        return;
    if (mTouchProcessor)
        mTouchProcessor->dispose();
    mTouchProcessor = std::move(value);
}

// ---- class-wide ------------------------------------------------------------------------------------

bool Gpu2D::isAlive(const Gpu2D* instance) {
    // Compares addresses without following the pointer, so it can be asked about an instance that
    // may already be destroyed.
    return instance && std::find(sAll.begin(), sAll.end(), instance) != sAll.end();
}

std::shared_ptr<rt::Context3D> Gpu2D::currentContext() {
    // Null without a current instance, and also while the current one is still waiting for its
    // context.
    return sCurrent ? sCurrent->mContext : nullptr;
}

animation::Juggler* Gpu2D::currentJuggler() {
    return sCurrent ? sCurrent->mJuggler.get() : nullptr;
}

double Gpu2D::currentContentScaleFactor() {
    // Falls back to 1, so sizes can be computed before an instance exists.
    return sCurrent ? sCurrent->contentScaleFactor() : 1.0;
}

bool Gpu2D::multitouchEnabled() {
    return rt::Multitouch::inputMode() == "touchPoint";
}

void Gpu2D::setMultitouchEnabled(bool value) {
    // The listeners were chosen from this mode when the instance was constructed, so a later
    // change would leave them out of step.
    if (sCurrent)
        throw errors::IllegalOperationError(
            "'multitouchEnabled' must be set before Gpu2D instance is created");
    rt::Multitouch::setInputMode(value ? "touchPoint" : "none");
}

void Gpu2D::setHandleLostContext(bool value) {
    if (sCurrent)
        throw errors::IllegalOperationError(
            "'handleLostContext' must be set before Gpu2D instance is created");
    sHandleLostContext = value;
}

void Gpu2D::setIssueReporter(IssueReporter reporter) {
    sIssueReporter = std::move(reporter);
}

void Gpu2D::reportIssue(const std::string& message) {
    // An empty reporter, the default, sends messages to the log as warnings.
    if (sIssueReporter)
        sIssueReporter(message);
    else
        rt::Log::warning(kGpu2DLog, "[Gpu2D] " + message);
}

void Gpu2D::resetForTests() {
    // sAll is left as it is, because instances still alive take themselves out when disposed or
    // destroyed.
    sCurrent = nullptr;
    sHandleLostContext = false;
    sIssueReporter = nullptr;
    sContextData().clear();
}

} // namespace gpu2d::core
