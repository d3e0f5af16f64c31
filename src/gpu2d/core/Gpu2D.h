#pragma once

#include "gpu2d/Forward.h"
#include "gpu2d/events/EventDispatcher.h"
#include "rt/events/Event.h"
#include "rt/events/ScopedListener.h"
#include "rt/lang/Value.h"
#include "rt/geom/Rectangle.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace rt {
class ByteArray;
class Context3D;
class NativeStage;
class Program3D;
class Sprite;
class Stage3D;
} // namespace rt

namespace gpu2d::events {
class ITouchProcessor;
}

namespace gpu2d::core {
class StatsDisplay;
}

namespace gpu2d::core {

// What lives per Stage3D across context losses: the shader programs by name
// (renewed with every context) and other values keyed by name.
struct ContextData {
    std::map<std::string, std::shared_ptr<rt::Program3D>, std::less<>> programs;
    std::map<std::string, rt::Value, std::less<>> values;
};

// The framework object: binds a display tree to one Stage3D layer and the
// native stage. It requests the GPU context (trying Stage3D profiles until
// one is accepted), configures the back buffer for the viewport, creates the
// root object, turns native input into framework input and draws one frame
// per call. One instance is current at a time (Gpu2D::current()).
class Gpu2D : public events::EventDispatcher {
public:
    static constexpr const char* VERSION = "1.5";
    static constexpr const char* PROGRAM_DATA_NAME = "Gpu2D.programs";

    // The root's class: its text form (for errors) and how to make an instance.
    struct RootClass {
        std::string name;
        std::function<rt::ObjectPtr()> create;

        template <typename T> static RootClass of(std::string name) {
            return RootClass{std::move(name),
                             [] { return std::static_pointer_cast<rt::Object>(std::make_shared<T>()); }};
        }
    };
    // "auto", one profile name, or a list of names tried in order.
    using Profile = std::variant<std::string, std::vector<std::string>>;
    // Where reports of assets that could not be restored go (the game's issue log).
    using IssueReporter = std::function<void(const std::string& message)>;

    // Construction as the framework does it; throws rt::ArgumentError for a
    // null stage or root class and for a shared context without one profile.
    // A null viewPort is the whole native stage; a null stage3D its first one.
    // onContextCreatedCallback, when given, receives the Stage3D's
    // "context3DCreate" instead of onContextCreated.
    static std::shared_ptr<Gpu2D> create(RootClass rootClass, std::shared_ptr<rt::NativeStage> stage,
                                         std::optional<rt::Rectangle> viewPort = std::nullopt,
                                         std::shared_ptr<rt::Stage3D> stage3D = nullptr,
                                         std::string renderMode = "auto",
                                         Profile profile = std::string("baselineConstrained"),
                                         rt::EventListener onContextCreatedCallback = nullptr);

    // Use create (listeners are registered once the instance is shared-owned).
    struct Token {};
    Gpu2D(Token, RootClass rootClass, std::shared_ptr<rt::NativeStage> stage, rt::Rectangle viewPort,
          std::shared_ptr<rt::Stage3D> stage3D);
    ~Gpu2D() override;

    // Releases listeners, stage, render state and touch processor, and the
    // context unless it is shared.
    void dispose();

    // ---- frames ----
    void start();
    void stop(bool suspendRendering = false);
    // One frame: the time step (capped at 1 s) and the render.
    void nextFrame();
    void advanceTime(double passedTime);
    void render();
    void makeCurrent();
    // The Stage3D's "context3DCreate" (public so a replacement callback can forward it).
    void onContextCreated(rt::Event& event);
    void updateViewPort(bool forceUpdate = false);

    // ---- program registry (shared by the instances on one Stage3D) ----
    std::shared_ptr<rt::Program3D> registerProgram(std::string_view name, const rt::ByteArray& vertexShader,
                                                   const rt::ByteArray& fragmentShader);
    std::shared_ptr<rt::Program3D> registerProgramFromSource(std::string_view name,
                                                             std::string_view vertexShader,
                                                             std::string_view fragmentShader);
    void deleteProgram(std::string_view name);
    std::shared_ptr<rt::Program3D> getProgram(std::string_view name) const;
    bool hasProgram(std::string_view name) const;

    // ---- accessors ----
    bool isStarted() const { return mStarted; }
    animation::Juggler& juggler() const { return *mJuggler; }
    const std::shared_ptr<rt::Context3D>& context() const { return mContext; }
    // A context exists and is not disposed.
    bool contextValid() const;
    ContextData& contextData() const;
    const std::string& profile() const { return mProfile; }
    // The back buffer's size: the clipped viewport's, truncated, kept within
    // the 32 to Context3D::kMaxBackBufferSide pixels a context accepts.
    // Throw rt::Error before the first viewport update.
    int32_t backBufferWidth() const;
    int32_t backBufferHeight() const;
    // The kept rectangle itself: changes made to it apply at the next render.
    rt::Rectangle& viewPort() { return mViewPort; }
    void setViewPort(const rt::Rectangle& value) { mViewPort = value; }
    double contentScaleFactor() const;
    int32_t antiAliasing() const { return mAntiAliasing; }
    void setAntiAliasing(int32_t value);
    bool supportHighResolutions() const { return mSupportHighResolutions; }
    void setSupportHighResolutions(bool value);
    bool enableErrorChecking() const { return mEnableErrorChecking; }
    void setEnableErrorChecking(bool value);
    bool simulateMultitouch() const { return mSimulateMultitouch; }
    void setSimulateMultitouch(bool value);
    const std::shared_ptr<events::ITouchProcessor>& touchProcessor() const { return mTouchProcessor; }
    // A different processor replaces (and disposes) the old one.
    void setTouchProcessor(std::shared_ptr<events::ITouchProcessor> value);
    const std::shared_ptr<display::Stage>& stage() const { return mStage; }
    const std::shared_ptr<rt::Stage3D>& stage3D() const { return mStage3D; }
    const std::shared_ptr<rt::NativeStage>& nativeStage() const { return mNativeStage; }
    // A native display-list layer over the viewport, placed and scaled so that
    // its coordinates are stage coordinates (at each render); the fatal error
    // panel goes there.
    const std::shared_ptr<rt::Sprite>& nativeOverlay() const { return mNativeOverlay; }
    const display::DisplayObjectPtr& root() const { return mRoot; }
    bool shareContext() const { return mShareContext; }
    // Only stores the flag; frames read it when they run.
    void setShareContext(bool value) { mShareContext = value; }
    // The render state of the frames.
    RenderSupport& support() const { return *mSupport; }
    // ---- statistics display ----
    // Whether the statistics display is shown (exists and has a parent).
    bool showStats() const;
    // True shows it (top left when new); false removes it without disposing it.
    void setShowStats(bool value);
    // Shows it at "left"/"center"/"right" and "top"/"center"/"bottom" of the
    // stage; before the context exists, once the root has been created.
    void showStatsAt(std::string_view hAlign = "left", std::string_view vAlign = "top", double scale = 1);
    const std::shared_ptr<StatsDisplay>& statsDisplay() const { return mStatsDisplay; }
    // The message of the last fatal error shown (context loss, Stage3D error).
    const std::string& fatalErrorMessage() const { return mFatalErrorMessage; }
    // The native event types forwarded as touches.
    static std::vector<std::string> touchEventTypes();

    // ---- class-wide ----
    static Gpu2D* current() { return sCurrent; }
    // Every instance not yet disposed, in creation order.
    static const std::vector<Gpu2D*>& all() { return sAll; }
    static bool isAlive(const Gpu2D* instance);
    static std::shared_ptr<rt::Context3D> currentContext();
    static animation::Juggler* currentJuggler();
    static double currentContentScaleFactor();
    static bool multitouchEnabled();
    // Throws IllegalOperationError once an instance exists.
    static void setMultitouchEnabled(bool value);
    static bool handleLostContext() { return sHandleLostContext; }
    // Throws IllegalOperationError once an instance exists.
    static void setHandleLostContext(bool value);
    static void setIssueReporter(IssueReporter reporter);
    static void reportIssue(const std::string& message);
    // Back to the start-up state (tests): switches off, no instances remembered.
    static void resetForTests();

private:
    struct ProfileRequest;

    void construct(std::string renderMode, Profile profile, rt::EventListener onContextCreatedCallback);
    void requestContext3D(std::string renderMode, Profile profile);
    void initialize();
    void initializeGraphicsAPI();
    void initializeRoot();
    void configureBackBuffer(int32_t width, int32_t height, int32_t antiAlias, bool enableDepthAndStencil,
                             bool wantsBestResolution = false);
    void updateNativeOverlay();
    void removeNativeOverlay();
    void showFatalError(const std::string& message);
    void onStage3DError(rt::Event& event);
    void onEnterFrame(rt::Event& event);
    void onKey(rt::Event& event);
    void onResize(rt::Event& event);
    void onMouseLeave(rt::Event& event);
    void onTouch(rt::Event& event);
    void dispatchPendingResizes(events::Event& event);
    void dispatchResize(int32_t width, int32_t height);
    void onRootCreatedShowStats(events::Event& event);

    std::shared_ptr<rt::Stage3D> mStage3D;
    std::shared_ptr<display::Stage> mStage;
    RootClass mRootClass;
    display::DisplayObjectPtr mRoot;
    std::unique_ptr<animation::Juggler> mJuggler;
    std::unique_ptr<RenderSupport> mSupport;
    std::shared_ptr<events::ITouchProcessor> mTouchProcessor;
    std::shared_ptr<StatsDisplay> mStatsDisplay;
    // A showStatsAt request waiting for the root (hAlign, vAlign, scale).
    struct StatsRequest {
        std::string hAlign;
        std::string vAlign;
        double scale = 1;
    };
    std::optional<StatsRequest> mPendingStatsRequest;
    int32_t mAntiAliasing = 0;
    bool mSimulateMultitouch = false;
    bool mEnableErrorChecking = false;
    double mLastFrameTimestamp = 0;
    bool mLeftMouseDown = false;
    bool mShareContext = false;
    std::string mProfile;
    std::shared_ptr<rt::Context3D> mContext;
    bool mStarted = false;
    bool mRendering = false;
    bool mSupportHighResolutions = false;
    rt::Rectangle mViewPort;
    rt::Rectangle mPreviousViewPort;
    std::optional<rt::Rectangle> mClippedViewPort;
    std::shared_ptr<rt::Sprite> mNativeOverlay;
    std::shared_ptr<rt::NativeStage> mNativeStage;
    double mNativeStageContentScaleFactor = 1.0;

    bool mIsDisposed = false;
    std::string mFatalErrorMessage;
    std::vector<std::pair<int32_t, int32_t>> mPendingResizes;
    std::vector<rt::ScopedListener> mNativeListeners;
    std::vector<rt::ScopedListener> mTouchListeners;
    std::vector<rt::ScopedListener> mStage3DListeners;
    std::shared_ptr<ProfileRequest> mProfileRequest;

    static Gpu2D* sCurrent;
    static bool sHandleLostContext;
    static std::vector<Gpu2D*> sAll;
    static IssueReporter sIssueReporter;
};

} // namespace gpu2d::core
