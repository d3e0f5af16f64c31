/*
 * Drives rt::MovieClip timelines through Utils and checks the frame and playing state afterwards.
 * Clips come stopped from clipOf, and the tests then change them step by step, so a later
 * expectation depends on the calls before it. Frame queries descend only from clip to clip, while
 * playAll and stopAll also pass through plain sprites.
 */
#include "engine/util/Utils.h"

#include "rt/display/MovieClip.h"
#include "rt/display/Sprite.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using engine::Utils;

// Gives a clip of empty frames, stopped on startFrame. Frames count from 1.
std::shared_ptr<rt::MovieClip> clipOf(int frameCount, int startFrame = 1) {
    auto clip = rt::MovieClip::create(std::vector<rt::MovieClip::Frame>(static_cast<size_t>(frameCount)));
    clip->gotoAndStop(startFrame);
    return clip;
}

TEST(UtilsTimeline, GotoAndStopWrapsFramesIntoRange) {
    struct Case {
        rt::Value frame;
        int expected;
    };
    // Frame 5 of 3 wraps to 5 - 3 = 2. That is also the start frame, so only the playing state
    // tells this case from the untouched ones. Both 0 and "" loosely equal "", which is how the
    // check below picks the clips that should still play.
    const Case cases[] = {
        {rt::Value(5), 2}, {rt::Value(3), 3}, {rt::Value(1), 1}, {rt::Value(0), 2}, {rt::Value(""), 2},
    };
    for (const Case& testCase : cases) {
        auto clip = clipOf(3, 2);
        clip->play();
        Utils::gotoAndStop(clip.get(), testCase.frame);
        EXPECT_EQ(clip->currentFrame(), testCase.expected) << testCase.frame.toString();
        // Frame 0 and "" leave the clip alone, playing included.
        EXPECT_EQ(clip->isPlaying(), testCase.frame.looseEquals(rt::Value("")));
    }
}

// Unlike gotoAndStop, a frame beyond the end is not wrapped but ignored, and so is a label, even
// one the clip has. A clip with a single frame is not started at all.
TEST(UtilsTimeline, GotoAndPlayMovesOnlyByFrameNumbersInRange) {
    auto single = clipOf(1);
    single->stop();
    Utils::gotoAndPlay(single.get(), rt::Value(1));
    EXPECT_FALSE(single->isPlaying());

    auto clip = clipOf(10);
    clip->addFrameLabel(6, "open");
    clip->stop();
    Utils::gotoAndPlay(clip.get(), rt::Value(12));
    EXPECT_EQ(clip->currentFrame(), 1);
    EXPECT_FALSE(clip->isPlaying());
    Utils::gotoAndPlay(clip.get(), rt::Value("open"));
    EXPECT_EQ(clip->currentFrame(), 1);
    Utils::gotoAndPlay(clip.get(), rt::Value(3));
    EXPECT_EQ(clip->currentFrame(), 3);
    EXPECT_TRUE(clip->isPlaying());
    EXPECT_TRUE(Utils::clipHasLabel(*clip, "open"));
    EXPECT_FALSE(Utils::clipHasLabel(*clip, "Open"));
}

// The outer clip is on 2 and the inner on 7, so the answer is 7; passing false asks the outer clip
// alone. A null clip reports frame 1.
TEST(UtilsTimeline, FrameQueriesTakeTheLargestOverNestedClips) {
    auto outer = clipOf(3, 2);
    auto inner = clipOf(9, 7);
    outer->addChild(inner);
    EXPECT_EQ(Utils::currentFrame(outer.get()), 7);
    EXPECT_EQ(Utils::currentFrame(outer.get(), false), 2);
    EXPECT_EQ(Utils::currentFrame(nullptr), 1);
    EXPECT_EQ(Utils::totalFrames(outer.get()), 9);
    auto sprite = rt::Sprite::create();
    // The 20 frames would show in the totals if the search went through sprites. A plain sprite
    // counts as 1 frame itself.
    sprite->addChild(clipOf(20));
    EXPECT_EQ(Utils::totalFrames(sprite.get()), 1);
    // A clip held by a plain sprite inside a clip is not reached.
    outer->addChild(sprite);
    EXPECT_EQ(Utils::totalFrames(outer.get()), 9);
}

TEST(UtilsTimeline, PlayAllAndStopAllReachClipsThroughAnyContainer) {
    auto outer = rt::Sprite::create();
    auto middle = rt::Sprite::create();
    auto clip = clipOf(10);
    clip->stop();
    outer->addChild(middle);
    middle->addChild(clip);
    Utils::playAll(outer.get(), 4);
    EXPECT_EQ(clip->currentFrame(), 4);
    EXPECT_TRUE(clip->isPlaying());
    Utils::stopAll(outer.get());
    EXPECT_FALSE(clip->isPlaying());
    EXPECT_EQ(clip->currentFrame(), 4);
    // Without a frame number playAll resumes where the clip stands, here still frame 4.
    Utils::playAll(outer.get());
    EXPECT_TRUE(clip->isPlaying());
    EXPECT_EQ(clip->currentFrame(), 4);
    // The clip is playing at this point, so the stop that comes with hiding can be seen.
    Utils::hideComplete(*clip);
    EXPECT_FALSE(clip->isPlaying());
    EXPECT_FALSE(clip->visible());
}

} // namespace
