/*
 * Drives a whole framework instance on the recording context: start-up and profile choice, frames,
 * input, resizing, loss and return of the context, and disposal. Contexts arrive through
 * application frames, so tests create an instance and then run frames until contextValid() holds,
 * mostly by way of startGpu2D(). That helper also clears the context's records, so draw, clear and
 * present counts start at zero. The manual clock moves only when told to, which makes the time
 * steps exact.
 */
#include "Gpu2DFixture.h"

#include "gpu2d/animation/Juggler.h"
#include "gpu2d/core/RenderSupport.h"
#include "gpu2d/display/Quad.h"
#include "gpu2d/display/QuadBatch.h"
#include "gpu2d/errors/IllegalOperationError.h"
#include "gpu2d/errors/MissingContextError.h"
#include "gpu2d/events/Event.h"
#include "gpu2d/events/ITouchProcessor.h"
#include "gpu2d/events/KeyboardEvent.h"
#include "gpu2d/events/ResizeEvent.h"
#include "gpu2d/textures/Texture.h"
#include "rt/amf/ByteArray.h"
#include "rt/gpu/Context3D.h"
#include "rt/lang/Error.h"
#include "rt/events/Event.h"
#include "rt/lang/Num.h"
#include "rt/gpu/Program3D.h"
#include "rt/lang/Value.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace gpu2d::test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Records what the framework object queues as touch input.
class RecordingTouchProcessor : public events::ITouchProcessor {
public:
    void advanceTime(double passedTime) override { times.push_back(passedTime); }
    void enqueue(int32_t touchID, std::string_view phase, double globalX, double globalY, double pressure,
                 double, double) override {
        // Each entry reads "id phase x,y pressure", for example "0 began 20,20 1", so that a whole
        // input sequence can be compared as strings.
        entries.push_back(std::to_string(touchID) + " " + std::string(phase) + " " +
                          rt::num::toString(globalX) + "," + rt::num::toString(globalY) + " " +
                          rt::num::toString(pressure));
    }
    void enqueueMouseLeftStage() override { entries.push_back("left"); }
    bool simulateMultitouch() const override { return false; }
    void setSimulateMultitouch(bool) override {}
    void dispose() override { isDisposed = true; }

    std::vector<std::string> entries;
    std::vector<double> times;
    // Tells a test that the framework disposed the processor when another took its place.
    bool isDisposed = false;
};

// Uses the fixture's defaults: lost contexts are handled and the profile is "baseline".
class Gpu2DTest : public Gpu2DFixture {};

TEST_F(Gpu2DTest, InitialisesContextViewportAndRoot) {
    startGpu2D();
    EXPECT_EQ(core::Gpu2D::current(), gpu.get());
    EXPECT_EQ(gpu->profile(), "baseline");
    EXPECT_EQ(context().backBufferWidth(), 320);
    EXPECT_EQ(context().backBufferHeight(), 240);
    // The instance and the context must agree on the size; at a content scale of 1 it equals that
    // of the native stage.
    EXPECT_EQ(gpu->backBufferWidth(), 320);
    ASSERT_NE(gpu->root(), nullptr);
    EXPECT_EQ(gpu->stage()->getChildAt(0), gpu->root());
    EXPECT_EQ(gpu->contentScaleFactor(), 1.0);
}

TEST_F(Gpu2DTest, RefusesMissingArgumentsAndLateSwitches) {
    try {
        // The error's text is checked too, which EXPECT_THROW cannot do; FAIL() covers the case
        // that nothing is thrown.
        core::Gpu2D::create({}, nullptr);
        FAIL();
    } catch (const rt::ArgumentError& error) {
        EXPECT_STREQ(error.what(), "Stage must not be null");
    }
    startGpu2D();
    // Both switches are static and apply to the process, so they are refused once an instance
    // exists. That is why the fixture sets its choice before creating one.
    EXPECT_THROW(core::Gpu2D::setHandleLostContext(false), errors::IllegalOperationError);
    EXPECT_THROW(core::Gpu2D::setMultitouchEnabled(true), errors::IllegalOperationError);
}

TEST_F(Gpu2DTest, AutoProfileFallsBackInOrderAndRefusesSoftwareWhileOthersRemain) {
    std::vector<std::string> requested;
    nativeStage->setContextFactory(
        [&](std::string_view, std::string_view profile) -> std::shared_ptr<rt::Context3D> {
            requested.emplace_back(profile);
            // A null result means that the profile is not available, and the instance moves on to
            // the next.
            if (profile.starts_with("standard"))
                return nullptr;
            auto context = rt::RecordingContext3D::create(std::string(profile));
            // This context is created but reports a software renderer. It is turned down because
            // "baseline" is still left to try; the last candidate has no such alternative.
            if (profile == "baselineExtended")
                context->setDriverDescription("Software Renderer");
            *latestContext = context;
            return context;
        });
    gpu = core::Gpu2D::create(core::Gpu2D::RootClass::of<display::Sprite>("[class Sprite]"), nativeStage,
                              std::nullopt, nullptr, "auto", std::string("auto"));
    // Five requests are made one after another, so more frames are allowed than for a single
    // profile.
    for (int i = 0; i < 30 && !gpu->contextValid(); ++i)
        runFrame();
    ASSERT_TRUE(gpu->contextValid());
    EXPECT_THAT(requested, ElementsAre("standardExtended", "standard", "standardConstrained",
                                       "baselineExtended", "baseline"));
    EXPECT_EQ(gpu->profile(), "baseline");
    // Refused profiles on the way are no fatal error as long as one succeeds.
    EXPECT_EQ(gpu->fatalErrorMessage(), "");
}

TEST_F(Gpu2DTest, NextFrameCapsTheTimeStepAndDrawsTheStage) {
    startGpu2D();
    auto recorder = std::make_shared<RecordingTouchProcessor>();
    gpu->setTouchProcessor(recorder);
    root().addChild(std::make_shared<display::Quad>(10, 10, 0xFF0000));
    gpu->start();

    // 2500 ms would be a step of 2.5 s, but the step is capped at 1 s. The 16 ms that follow pass
    // unchanged as 0.016, so the time cut off is not carried over.
    clock->advance(2500);
    gpu->nextFrame();
    clock->advance(16);
    gpu->nextFrame();
    ASSERT_EQ(recorder->times.size(), 2u);
    EXPECT_EQ(recorder->times[0], 1.0);
    EXPECT_NEAR(recorder->times[1], 0.016, 1e-9);
    // One quad in each of two frames makes two draws on the context, while the instance's own
    // drawCount() covers just the latest frame and stays at 1.
    EXPECT_EQ(context().draws().size(), 2u);
    EXPECT_EQ(context().presentCount(), 2);
    ASSERT_EQ(context().clears().size(), 2u);
    EXPECT_EQ(gpu->support().drawCount(), 1);

    context().clearRecords();
    // With a shared context, clearing and presenting are left to whoever owns the frame; render()
    // only adds its draws.
    gpu->setShareContext(true);
    gpu->render();
    EXPECT_EQ(context().draws().size(), 1u);
    EXPECT_EQ(context().presentCount(), 0);
    EXPECT_TRUE(context().clears().empty());
}

TEST_F(Gpu2DTest, NativeFramesDriveTheInstanceUnlessTheContextIsShared) {
    startGpu2D();
    // Attaching lets application frames reach the instance through the native stage, so
    // nextFrame() is not called here.
    nativeStage->attachToApplication(rt::Application::instance());
    gpu->start();
    runFrame(34);
    EXPECT_EQ(context().presentCount(), 1);
    // The instance is still started, yet native frames no longer make it present.
    gpu->setShareContext(true);
    runFrame(34);
    EXPECT_EQ(context().presentCount(), 1);
    // Sharing is switched off first, so that the unchanged count below is owed to stop(true)
    // alone.
    gpu->setShareContext(false);
    gpu->stop(true);
    runFrame(34);
    EXPECT_EQ(context().presentCount(), 1);
    nativeStage->detachFromApplication();
}

TEST_F(Gpu2DTest, MouseInputBecomesTouchesInStageCoordinates) {
    startGpu2D();
    auto recorder = std::make_shared<RecordingTouchProcessor>();
    gpu->setTouchProcessor(recorder);
    // The stage is now 640 units wide on a 320 pixel viewport, so x doubles while y stays: 10,20
    // becomes 20,20 and 12,20 becomes 24,20.
    gpu->stage()->setStageWidth(640);
    gpu->start();

    nativeStage->injectMouse("mouseMove", 10, 20);
    nativeStage->injectMouse("mouseDown", 10, 20);
    nativeStage->injectMouse("mouseMove", 12, 20);
    nativeStage->injectMouse("mouseUp", 12, 20);
    nativeStage->injectMouseLeave();
    // Releasing the button gives two entries: the touch ends, and the pointer, which is still over
    // the stage, goes back to hovering at the same place.
    EXPECT_THAT(recorder->entries, ElementsAre("0 hover 20,20 1", "0 began 20,20 1", "0 moved 24,20 1",
                                               "0 ended 24,20 1", "0 hover 24,20 1", "left"));

    auto replacement = std::make_shared<RecordingTouchProcessor>();
    gpu->setTouchProcessor(replacement);
    EXPECT_TRUE(recorder->isDisposed);
}

TEST_F(Gpu2DTest, KeysAreBroadcastAndPreventedDefaultsGoBack) {
    startGpu2D();
    gpu->start();
    // The listener sits on a child of the root, not on the stage, so the event has to be broadcast
    // through the tree to reach it.
    auto listener = root().addChild(std::make_shared<display::Quad>(1, 1));
    uint32_t keyCode = 0;
    listener->addEventListener(events::KeyboardEvent::KEY_DOWN,
                               events::EventListener([&](events::Event& event) {
                                   auto& key = static_cast<events::KeyboardEvent&>(event);
                                   keyCode = key.keyCode();
                                   key.preventDefault();
                               }));
    // The return value is true because the listener prevented the default; this is how the choice
    // travels back to the native side.
    EXPECT_TRUE(nativeStage->injectKey("keyDown", 0, 27));
    EXPECT_EQ(keyCode, 27u);
}

TEST_F(Gpu2DTest, ResizeWhileTheContextIsLostArrivesAfterTheRestore) {
    startGpu2D();
    std::vector<std::string> sizes;
    gpu->stage()->addEventListener(events::Event::RESIZE, events::EventListener([&](events::Event& event) {
                                       auto& resize = static_cast<events::ResizeEvent&>(event);
                                       sizes.push_back(std::to_string(resize.width()) + "x" +
                                                       std::to_string(resize.height()));
                                   }));
    nativeStage->resize(400, 300);
    EXPECT_THAT(sizes, ElementsAre("400x300"));

    // With lost contexts handled, the instance becomes invalid but recovers in later frames.
    context().simulateContextLoss();
    EXPECT_FALSE(gpu->contextValid());
    nativeStage->resize(500, 300);
    nativeStage->resize(600, 300);
    // Neither resize is reported while the context is away, so listeners do not run without one.
    EXPECT_EQ(sizes.size(), 1u);
    for (int i = 0; i < 10 && !gpu->contextValid(); ++i)
        runFrame();
    // Both held sizes arrive, in order; the earlier one is not swallowed by the later.
    EXPECT_THAT(sizes, ElementsAre("400x300", "500x300", "600x300"));
}

TEST_F(Gpu2DTest, ProgramsAreSharedByNameAndDroppedWithTheContext) {
    startGpu2D();
    auto program = gpu->registerProgramFromSource("test", "m44 op, va0, vc1", "mov oc, v0");
    EXPECT_TRUE(gpu->hasProgram("test"));
    EXPECT_EQ(gpu->getProgram("test"), program);
    EXPECT_TRUE(program->isUploaded());
    gpu->deleteProgram("test");
    EXPECT_FALSE(gpu->hasProgram("test"));
    // The local pointer keeps the object alive, but its GPU side is gone after deletion, so
    // holders of a program must not use it any longer.
    EXPECT_TRUE(program->isReleased());

    // The name is free again after deletion.
    gpu->registerProgramFromSource("test", "m44 op, va0, vc1", "mov oc, v0");
    context().simulateContextLoss();
    for (int i = 0; i < 10 && !gpu->contextValid(); ++i)
        runFrame();
    // The table comes back empty with the new context, so code that needs a program has to
    // register it again after a restore.
    EXPECT_FALSE(gpu->hasProgram("test"));
}

TEST_F(Gpu2DTest, DisposeForgetsTheInstance) {
    startGpu2D();
    gpu->dispose();
    EXPECT_EQ(core::Gpu2D::current(), nullptr);
    EXPECT_TRUE(core::Gpu2D::all().empty());
    // The instance made this context for itself, so it takes it down too. The fixture's pointer
    // still holds the object, which allows the check.
    EXPECT_EQ(context().driverInfo(), "Disposed");
}

TEST_F(Gpu2DTest, DisposeLeavesNoListenerBehind) {
    int callbackCalls = 0;
    // The callback needs the instance, which create() has not returned yet. The context arrives
    // only in a later frame, so setting the pointer before the first runFrame() is early enough.
    core::Gpu2D* instance = nullptr;
    gpu = core::Gpu2D::create(core::Gpu2D::RootClass::of<display::Sprite>("[class Sprite]"), nativeStage,
                              std::nullopt, nullptr, "auto", std::string("baseline"), [&](rt::Event& event) {
                                  ++callbackCalls;
                                  // A custom callback replaces the default handling, so it has to
                                  // pass the event on for the instance to initialise.
                                  instance->onContextCreated(event);
                              });
    instance = gpu.get();
    for (int i = 0; i < 10 && !gpu->contextValid(); ++i)
        runFrame();
    ASSERT_TRUE(gpu->contextValid());
    EXPECT_EQ(callbackCalls, 1);
    {
        // Objects that listen for the framework's context unregister when they
        // go, disposed or not: a listener left behind would run on freed memory.
        auto disposed = textures::Texture::fromColor(4, 4, 0xFFFF0000);
        auto dropped = textures::Texture::fromColor(4, 4, 0xFF00FF00);
        display::QuadBatch batch;
        // This batch stays in the tree past the block, so its listener is still registered until
        // the instance is disposed. The others are gone when the block ends.
        root().addChild(std::make_shared<display::QuadBatch>());
        disposed->dispose();
    }
    // Sends the context event again after the block, so a listener left by one of the destroyed
    // objects would be run here.
    gpu->dispatchEventWith(events::Event::CONTEXT3D_CREATE, false, rt::Value(gpu->context()));

    // Fetched before dispose(), so the same object can be asked about its listeners afterwards.
    const std::shared_ptr<rt::Stage3D> stage3D = nativeStage->stage3Ds()[0];
    gpu->dispose();
    EXPECT_FALSE(stage3D->hasEventListener(rt::Event::kContext3DCreate));
    EXPECT_FALSE(stage3D->hasEventListener(rt::Event::kError));
    EXPECT_EQ(nativeStage->listenerCount(), 0u);
    EXPECT_FALSE(gpu->hasEventListener(events::Event::CONTEXT3D_CREATE));
    rt::Event created(rt::Event::kContext3DCreate);
    // A late context event must no longer reach the callback, hence the count stays at 1.
    stage3D->dispatchEvent(created);
    EXPECT_EQ(callbackCalls, 1);
}

TEST_F(Gpu2DTest, EnterFrameGoesToTheObjectsOwnStageAndEndsWithIt) {
    startGpu2D();
    // The second stage gets a factory without the fixture's slot, so context() keeps meaning the
    // first instance's context.
    auto otherNativeStage = rt::NativeStage::create(100, 100, rt::RecordingContext3D::factory());
    auto other =
        core::Gpu2D::create(core::Gpu2D::RootClass::of<display::Sprite>("[class Sprite]"), otherNativeStage,
                            std::nullopt, nullptr, "auto", std::string("baseline"));
    for (int i = 0; i < 10 && !other->contextValid(); ++i)
        runFrame();
    ASSERT_TRUE(other->contextValid());
    // The newest instance becomes current, although the sprite below belongs to the older one.
    ASSERT_EQ(core::Gpu2D::current(), other.get());

    // Registered while the other instance is current, on this instance's tree.
    int calls = 0;
    auto sprite = root().addChild(std::make_shared<display::Sprite>());
    sprite->addEventListener(events::Event::ENTER_FRAME,
                             events::EventListener([&calls](events::Event&) { ++calls; }));
    // Only the stage that holds the sprite may send it the event: advancing the other instance
    // leaves the count at 0, advancing this one raises it to 1.
    other->advanceTime(0.01);
    EXPECT_EQ(calls, 0);
    gpu->advanceTime(0.01);
    EXPECT_EQ(calls, 1);

    // Removed while this instance is current, then released: no stage may
    // still hold it (a frame would run its listener on freed memory).
    sprite->removeFromParent();
    // Drops the last reference after the removal, so any stage that still listed the sprite would
    // reach a destroyed object in the two calls below.
    sprite.reset();
    gpu->advanceTime(0.01);
    other->advanceTime(0.01);
    EXPECT_EQ(calls, 1);
    // The fixture disposes only gpu, so the test has to end the second instance itself.
    other->dispose();
}

TEST_F(Gpu2DTest, CallsThatNeedTheContextRefuseToRunBeforeItExists) {
    gpu = core::Gpu2D::create(core::Gpu2D::RootClass::of<display::Sprite>("[class Sprite]"), nativeStage,
                              std::nullopt, nullptr, "auto", std::string("baseline"));
    // create() returns before any context exists; it takes a frame to deliver one.
    ASSERT_EQ(gpu->context(), nullptr);
    // Empty code is enough, because the missing context must be noticed before the shaders are
    // used.
    const rt::ByteArray vertexShader;
    const rt::ByteArray fragmentShader;
    rt::Event created(rt::Event::kContext3DCreate);
    // Each entry pairs a name for the failure message with the call. The lambdas refer to the
    // locals above, which outlive the loop.
    const std::vector<std::pair<const char*, std::function<void()>>> calls = {
        {"registerProgram", [&] { gpu->registerProgram("test", vertexShader, fragmentShader); }},
        {"updateViewPort", [&] { gpu->updateViewPort(true); }},
        {"onContextCreated", [&] { gpu->onContextCreated(created); }},
    };
    for (const auto& [name, call] : calls) {
        try {
            // Any other exception type is not caught here and fails the test as well.
            call();
            ADD_FAILURE() << name << " ran without a context";
        } catch (const errors::MissingContextError& error) {
            EXPECT_STREQ(error.what(), "Gpu2D context is missing") << name;
        }
    }
    // The refused registration must not leave a name behind without a usable program.
    EXPECT_FALSE(gpu->hasProgram("test"));

    // The context that arrives afterwards initialises the instance as usual.
    for (int i = 0; i < 10 && !gpu->contextValid(); ++i)
        runFrame();
    ASSERT_TRUE(gpu->contextValid());
    EXPECT_EQ(context().backBufferWidth(), 320);
    ASSERT_NE(gpu->root(), nullptr);
}

TEST_F(Gpu2DTest, BackBufferStaysWithinWhatTheContextAccepts) {
    // Gives a viewport, the native stage's width and the back buffer size expected from them; the
    // stage's height is always 240.
    struct Case {
        rt::Rectangle viewPort;
        int nativeWidth;
        int width;
        int height;
    };
    // The visible part of the viewport counts, raised to at least 32 a side and rounded to whole
    // pixels. In the fourth case x runs from -50 to 10, so 10 pixels are visible and become 32.
    // The third lies wholly outside the stage and yields the minimum both ways. In the second,
    // 31.5 becomes 32.
    const Case cases[] = {
        {rt::Rectangle(0, 0, 20, 10), 320, 32, 32},
        {rt::Rectangle(0, 0, 320, 31.5), 320, 320, 32},
        {rt::Rectangle(400, 300, 100, 100), 320, 32, 32},
        {rt::Rectangle(-50, 0, 60, 240), 320, 32, 240},
        {rt::Rectangle(0, 0, 9000, 240), 9000, rt::Context3D::kMaxBackBufferSide, 240},
        {rt::Rectangle(10, 20, 200, 100), 320, 200, 100},
    };
    startGpu2D();
    root().addChild(std::make_shared<display::Quad>(10, 10, 0xFF0000));
    for (const Case& each : cases) {
        // Widening the stage to 9000 keeps the fifth viewport from being clipped to 320, so the
        // upper limit is what bounds it.
        nativeStage->resize(each.nativeWidth, 240);
        gpu->viewPort() = each.viewPort;
        context().clearRecords();
        EXPECT_NO_THROW(gpu->render()) << each.viewPort.toString();
        EXPECT_EQ(context().backBufferWidth(), each.width) << each.viewPort.toString();
        EXPECT_EQ(context().backBufferHeight(), each.height) << each.viewPort.toString();
        // The frame must still be presented at the adjusted size, not skipped.
        EXPECT_EQ(context().presentCount(), 1) << each.viewPort.toString();
    }
}

class Gpu2DWithoutLostContextTest : public Gpu2DFixture {
protected:
    // False makes a lost context fatal, the opposite of Gpu2DTest.
    Gpu2DWithoutLostContextTest() : Gpu2DFixture(false) {}
};

TEST_F(Gpu2DWithoutLostContextTest, ContextLossStopsTheInstanceWithAFatalError) {
    startGpu2D();
    // Started first, so that isStarted() being false at the end shows that the loss stopped it.
    gpu->start();
    context().simulateContextLoss();
    // Frames go on after the loss, yet the instance must stay stopped and keep its message.
    for (int i = 0; i < 5; ++i)
        runFrame();
    EXPECT_FALSE(gpu->isStarted());
    EXPECT_EQ(gpu->fatalErrorMessage(), "Fatal error: The application lost the device context!");
}

} // namespace
} // namespace gpu2d::test
