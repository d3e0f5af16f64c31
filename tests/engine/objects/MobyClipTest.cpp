/*
 * Loads creature art into clips and checks which angle is shown, how scales and flips reach it,
 * and how animation cycles are counted. A clip has one loader per angle, 0 for the front and 1 for
 * the back, and its container shows one of them at a time. Loading finishes only as the fixture
 * runs frames, so tests wait for the art and then commit the scale. An angle whose art isn't ready
 * puts the clip in a static queue, which MobyClip::update works through. The last tests drive the
 * loader alone, through replaced, overlapping and refused loads.
 */
#include "engine/CreatureArtFixture.h"

#include "engine/objects/DLoader.h"
#include "engine/objects/MobyClip.h"
#include "engine/objects/Model.h"
#include "gpu2d/animation/Juggler.h"
#include "gpu2d/core/Gpu2D.h"
#include "reel/display/Movie.h"
#include "rt/NativeDisplaySupport.h"
#include "rt/display/MovieClip.h"
#include "rt/geom/Matrix.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using engine::DLoader;
using engine::MobyClip;
using engine::Model;
using managers::ModelManager;

class MobyClipTest : public vex::test::CreatureArtFixture {
protected:
    void SetUp() override {
        CreatureArtFixture::SetUp();
        // Both addresses serve the same kind of archive; two are needed so that the loads of the
        // two angles stay apart.
        serve("reel/front.zip", reelArchive("frames"));
        serve("reel/back.zip", reelArchive("frames"));
    }
    // Both angles of an animation, loaded.
    std::shared_ptr<MobyClip> loadedClip(const std::string& anim = "walk", bool flipBack = false) {
        auto clip = MobyClip::create(nullptr);
        clip->load("reel/front.zip", anim, 0, false);
        clip->load("reel/back.zip", anim, 1, flipBack);
        // EXPECT and not ASSERT, because ASSERT returns without a value and can't be used in a
        // function that returns the clip.
        EXPECT_TRUE(artFramesUntil([&clip] { return clip->allAnglesLoaded(); }));
        return clip;
    }
    // Gives null unless exactly one loader is in the container, so a switch that left the old
    // angle beside the new one fails the comparison too.
    static std::shared_ptr<DLoader> shown(const MobyClip& clip) {
        if (clip.clipContainer->numChildren() != 1)
            return nullptr;
        return std::dynamic_pointer_cast<DLoader>(clip.clipContainer->getChildAt(0));
    }
};

TEST_F(MobyClipTest, FacingsMapToFrontAndBack) {
    auto clip = loadedClip();
    ASSERT_TRUE(clip->commitScale());
    struct Case {
        int32_t facing;
        int32_t angle;
    };
    // Facings 0 and 3 use the front, 1 and 2 the back. The order makes every row switch the angle,
    // so none passes just because the clip was already right.
    for (const Case& each : std::vector<Case>{{2, 1}, {3, 0}, {1, 1}, {0, 0}}) {
        clip->setAngle(each.facing);
        EXPECT_EQ(clip->curAngle(), each.angle) << each.facing;
        EXPECT_EQ(shown(*clip), clip->loaderOf(each.angle)) << each.facing;
    }
    // The art was there for each switch, so nothing had to wait.
    EXPECT_TRUE(MobyClip::updateMobyClips().empty());
}

TEST_F(MobyClipTest, ASwitchBeforeTheArtQueuesOnceAndShowsOnArrival) {
    auto clip = MobyClip::create(nullptr);
    clip->load("reel/front.zip", "walk", 0, false);
    // The front must be loaded and committed first, so that there is an old angle to keep showing.
    ASSERT_TRUE(artFramesUntil([&clip] { return clip->allAnglesLoaded(); }));
    ASSERT_TRUE(clip->commitScale());
    clip->load("reel/back.zip", "walk", 1, false);
    EXPECT_FALSE(clip->allAnglesLoaded());
    // Back, front and back again: the clip wants the back twice while its art is missing, yet may
    // stand in the queue only once.
    clip->setAngle(1);
    clip->setAngle(0);
    clip->setAngle(2);
    EXPECT_EQ(MobyClip::updateMobyClips().size(), 1u) << "queued once";
    EXPECT_EQ(shown(*clip), clip->loaderOf(0)) << "the old angle stays until the new one can show";

    // No frames have run since the load, so this pass finds the art still missing and has to leave
    // the clip queued.
    MobyClip::update(0);
    EXPECT_EQ(MobyClip::updateMobyClips().size(), 1u) << "still waiting";
    ASSERT_TRUE(artFramesUntil([&clip] { return clip->allAnglesLoaded(); }));
    MobyClip::update(0);
    EXPECT_TRUE(MobyClip::updateMobyClips().empty());
    EXPECT_EQ(shown(*clip), clip->loaderOf(1));
}

TEST_F(MobyClipTest, QueuedClipsThatCommitAllLeaveInOnePass) {
    auto first = loadedClip();
    auto second = loadedClip("death");
    MobyClip::addDeferredClip(first);
    MobyClip::addDeferredClip(second);
    // Adding the first clip again is ignored, hence a queue of two.
    MobyClip::addDeferredClip(first);
    ASSERT_EQ(MobyClip::updateMobyClips().size(), 2u);
    // Both clips are ready and leave in the same pass; taking one out must not make the loop skip
    // its neighbour.
    MobyClip::update(0);
    EXPECT_TRUE(MobyClip::updateMobyClips().empty());
}

TEST_F(MobyClipTest, ScalesAreRoundedAndAVerticalFlipTurnsTheClip) {
    auto clip = loadedClip("walk", true);
    // Scales are kept to three decimals, so 0.12345 becomes 0.123.
    clip->setScaleX(0.12345);
    clip->setScaleY(-0.5);
    EXPECT_DOUBLE_EQ(clip->scaleX(), 0.123);
    EXPECT_DOUBLE_EQ(clip->scaleY(), 0.5);
    // The qualified call reads the sprite's own scale, which carries only the sign: -1 turns the
    // clip over, while the size of 0.5 goes to the loaders.
    EXPECT_EQ(clip->Sprite::scaleY(), -1);
    ASSERT_TRUE(clip->commitScale());
    EXPECT_DOUBLE_EQ(clip->loaderOf(0)->Sprite::scaleX(), 0.123);
    EXPECT_DOUBLE_EQ(clip->loaderOf(0)->Sprite::scaleY(), 0.5);

    // The back angle was loaded mirrored; a later load without the flip keeps it.
    clip->load("reel/back.zip", "walk", 1, false);
    ASSERT_TRUE(artFramesUntil([&clip] { return clip->allAnglesLoaded(); }));
    clip->setAngle(1);
    // The mirror is a negative x scale on the back loader alone: -0.123 against 0.123 for the
    // front.
    EXPECT_DOUBLE_EQ(clip->loaderOf(1)->Sprite::scaleX(), -0.123);
    clip->setScaleY(0.25);
    EXPECT_EQ(clip->Sprite::scaleY(), 1);
}

// A creature's clip of vector art on the stage: its frames and cycles are the
// shown model's timeline, and starting the animation again restarts it.
TEST_F(MobyClipTest, AVectorArtClipPlaysItsTimelineAndCountsItsCycles) {
    std::vector<rt::MovieClip::Frame> frames;
    // Six frames of one body, each two units higher than the last.
    for (int index = 0; index < 6; ++index) {
        rt::MovieClip::Placement placement;
        placement.key = "body";
        placement.create = [] { return vex::test::filledRect(-20, -40, 40, 40); };
        placement.matrix = rt::Matrix(1, 0, 0, 1, 0, -2.0 * index);
        frames.push_back({{placement}, {}, {}});
    }
    auto clip = MobyClip::create(nullptr);
    // Remembers where the next request will land, since the test answers that request by hand
    // instead of having a served archive.
    const std::size_t request = loaders->requests.size();
    clip->load("monsters/bob_0_idle.anim", "idle", 0, false);
    ASSERT_EQ(loaders->requests.size(), request + 1);
    loaders->deliverArt(request, rt::MovieClip::create(std::move(frames)));
    ASSERT_TRUE(artFramesUntil([&clip] { return clip->allAnglesLoaded(); }));
    ASSERT_TRUE(clip->commitScale());
    root().addChild(clip);
    EXPECT_EQ(clip->totFrames(), 6);
    EXPECT_EQ(clip->curFrame(), 1);
    int cycles = 0;
    for (int frame = 0; frame < 14; ++frame) {
        // The tiny extra keeps rounding from leaving a step just short of the next frame.
        gpu->juggler().advanceTime(1.0 / Model::kArtFrameRate + 1e-6);
        cycles += clip->animCycleTriggered() ? 1 : 0;
    }
    // Playback starts on frame 1, so step n shows frame n mod 6 + 1. Frame 6 comes at steps 5 and
    // 11, and step 14 ends on frame 3.
    EXPECT_EQ(cycles, 2) << "the last of six frames reached twice in fourteen steps";
    EXPECT_EQ(clip->curFrame(), 3);
    clip->gotoAndPlay(1, "");
    EXPECT_EQ(clip->curFrame(), 1);
    clip->removeFromParent(false);
    clip->cleanup();
}

TEST_F(MobyClipTest, EachPassOfTheLastFrameIsOneCycle) {
    auto clip = loadedClip("death");
    ASSERT_TRUE(clip->commitScale());
    EXPECT_EQ(clip->totFrames(), 10);
    auto model = std::dynamic_pointer_cast<Model>(clip->loaderOf(0)->getContent());
    auto movie = model->getUnwrappedMovie();
    int cycles = 0;
    for (int frame = 0; frame < 35; ++frame) {
        // This clip is not on the stage, so the test steps the movie itself, one frame at a time.
        movie->advanceTime(1.0 / 30.0);
        cycles += clip->animCycleTriggered() ? 1 : 0;
    }
    EXPECT_EQ(cycles, 3) << "frames 9, 19 and 29 of 35";
    EXPECT_GE(clip->curFrame(), 0);

    auto empty = MobyClip::create(nullptr);
    EXPECT_EQ(empty->curFrame(), 0);
    EXPECT_EQ(empty->totFrames(), 0);
    EXPECT_FALSE(empty->animCycleTriggered());
    EXPECT_TRUE(empty->commitScale()) << "no loader for the angle: nothing to show, nothing to wait for";
    EXPECT_FALSE(empty->hitTestXY(0, 0));
    // A clip with no loaders counts as loaded; one that has been cleaned up, in the next test,
    // does not.
    EXPECT_TRUE(empty->allAnglesLoaded());
}

TEST_F(MobyClipTest, CleanupReleasesTheLoadersAndLeavesTheQueue) {
    auto clip = loadedClip();
    MobyClip::addDeferredClip(clip);
    // Holds the loader so that it can still be asked after the clip has let go of it.
    auto loader = clip->loaderOf(0);
    clip->cleanup();
    EXPECT_TRUE(MobyClip::updateMobyClips().empty());
    EXPECT_TRUE(loader->isReleased());
    EXPECT_FALSE(clip->allAnglesLoaded());
    EXPECT_EQ(clip->clipContainer->numChildren(), 0);
}

// ---- display loaders ------------------------------------------------------------------------------

class DLoaderTest : public MobyClipTest {};

TEST_F(DLoaderTest, TheShownModelStaysUntilTheNextHasLoaded) {
    int calls = 0;
    auto loader = DLoader::create("reel/front.zip", "walk", [&calls](DLoader&) { ++calls; });
    // Loading never completes within create(), so the content is null until frames have run.
    EXPECT_EQ(loader->getContent(), nullptr);
    ASSERT_TRUE(artFramesUntil([&loader] { return loader->getIsLoaded(); }));
    auto first = loader->getContent();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(loader->urlStr(), "reel/front.zip");

    loader->load("reel/back.zip", "walk", [&calls](DLoader&) { ++calls; });
    EXPECT_EQ(loader->getContent(), nullptr) << "between the start of a load and its end";
    EXPECT_EQ(loader->numChildren(), 1);
    EXPECT_EQ(loader->getChildAt(0), first) << "still shown";
    ASSERT_TRUE(artFramesUntil([&loader] { return loader->getIsLoaded(); }));
    EXPECT_EQ(calls, 2);
    ASSERT_EQ(loader->numChildren(), 1);
    EXPECT_EQ(loader->getChildAt(0), loader->getContent());
    EXPECT_NE(loader->getContent(), first);
    // A null sourceObj is the mark of a model that has been cleaned up.
    EXPECT_EQ(first->sourceObj, nullptr) << "the old model was cleaned up";
    // The first load had finished before the second began, so the overlap error of the next test
    // must not appear.
    EXPECT_EQ(countLog("multiple loads"), 0);
}

TEST_F(DLoaderTest, TwoLoadsBeforeEitherCompletesKeepTheLater) {
    auto loader = DLoader::create();
    EXPECT_EQ(loader->urlStr(), "") << "the empty slot 1";
    loader->load("reel/front.zip", "walk", {});
    // The model of the load just started is the last in the manager's list; keeping it lets the
    // test see it cleaned up.
    const auto first = ModelManager::modelArray().back();
    loader->load("reel/back.zip", "walk", {});
    EXPECT_EQ(first->sourceObj, nullptr) << "cleaned up at once";
    ASSERT_TRUE(artFramesUntil([&loader] { return loader->getIsLoaded(); }));
    EXPECT_EQ(loader->urlStr(), "reel/back.zip");
    // Slot 0 holds the later address and slot 1 is empty, because the unfinished first load never
    // became the shown one.
    EXPECT_EQ(countLog("DLoader: [DLoader Error] - multiple loads without completion:\n   (0) reel/back.zip\n   (1) "), 1);

    loader->unload();
    EXPECT_EQ(loader->numChildren(), 0);
    // unload() releases the loader for good: a later load is logged and ignored.
    loader->load("reel/front.zip", "walk", {});
    EXPECT_EQ(countLog("on a released loader ignored"), 1);
    EXPECT_EQ(DLoader::create("", "walk")->numChildren(), 0);
    // The unloaded model has gone, and neither the ignored load nor the empty address has added
    // one.
    EXPECT_EQ(ModelManager::modelArray().size(), 0u) << "no load started for an empty URL";
}

} // namespace
