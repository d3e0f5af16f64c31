/*
 * Checks the playhead of movie clips: jumps, labels, frame scripts and the children a timeline
 * places. Time passes by calling runFrameEvents on the stage, which also advances clips that were
 * never added to it, while gotos take effect at once. Clips start out playing on frame 1, and
 * frame numbers count from 1 although the frame vectors count from 0. The script counters live in
 * a map owned by the test and written through a reference.
 */
#include "rt/lang/Error.h"
#include "rt/platform/NativeStage.h"
#include "rt/gpu/RecordingContext3D.h"
#include "rt/lang/Value.h"
#include "rt/display/MovieClip.h"

#include "NativeDisplaySupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

using rt::MovieClip;
using ::testing::ElementsAre;

// A clip of `count` frames whose scripts count how often each frame is entered.
std::shared_ptr<MovieClip> countingClip(int count, std::map<int, int>& entered) {
    // The scripts hold a reference to the map, so it must outlive the clip; the tests declare it
    // first for that reason.
    std::vector<MovieClip::Frame> frames(static_cast<size_t>(count));
    for (int frame = 1; frame <= count; ++frame)
        frames[static_cast<size_t>(frame - 1)].script = [&entered, frame](MovieClip&) { ++entered[frame]; };
    return MovieClip::create(std::move(frames));
}

// The key doubles as the instance name, which lets tests find the child by name. The name is
// copied from result.key because the parameter has already been moved from.
MovieClip::Placement placement(std::string key, double x) {
    MovieClip::Placement result;
    result.key = std::move(key);
    result.name = result.key;
    result.create = [] { return vex::test::filledRect(0, 0, 10, 10); };
    result.matrix.tx = x;
    return result;
}

class NativeDisplayTimeline : public ::testing::Test {
protected:
    std::shared_ptr<rt::NativeStage> stage = rt::NativeStage::create(100, 100, rt::RecordingContext3D::factory());
};

TEST_F(NativeDisplayTimeline, GotoBeyondTheEndStopsOnTheLastFrame) {
    std::map<int, int> entered;
    auto clip = countingClip(3, entered);
    // Numbers outside the range are clamped: 5 becomes the last frame, 3, and 0 becomes 1.
    clip->gotoAndStop(5);
    EXPECT_EQ(clip->currentFrame(), 3);
    EXPECT_EQ(clip->totalFrames(), 3);
    EXPECT_FALSE(clip->isPlaying());
    clip->gotoAndStop(0);
    EXPECT_EQ(clip->currentFrame(), 1);
    clip->gotoAndPlay(rt::Value(2.0));
    EXPECT_EQ(clip->currentFrame(), 2);
    EXPECT_TRUE(clip->isPlaying());
    // Not a frame at all: the playhead stays.
    clip->gotoAndStop(rt::Value(std::numeric_limits<double>::quiet_NaN()));
    EXPECT_EQ(clip->currentFrame(), 2);
}

TEST_F(NativeDisplayTimeline, LabelsNameFramesAndTheNearestLabelCounts) {
    std::map<int, int> entered;
    auto clip = countingClip(4, entered);
    clip->addFrameLabel(2, "open");
    clip->addFrameLabel(4, "close");
    // Frame 1 comes before the first label, so there is no current label yet. On frame 3 the label
    // "open" from frame 2 still holds, but currentFrameLabel stays empty because it needs a label
    // on that very frame.
    EXPECT_EQ(clip->currentLabel(), "");
    clip->gotoAndStop("open");
    EXPECT_EQ(clip->currentFrame(), 2);
    clip->nextFrame();
    EXPECT_EQ(clip->currentFrame(), 3);
    EXPECT_EQ(clip->currentLabel(), "open");
    EXPECT_EQ(clip->currentFrameLabel(), "");
    clip->gotoAndPlay(rt::Value("close"));
    EXPECT_EQ(clip->currentFrameLabel(), "close");
    EXPECT_THAT(clip->currentLabels(), ElementsAre(rt::FrameLabel{"open", 2}, rt::FrameLabel{"close", 4}));
    EXPECT_TRUE(clip->hasLabel("open"));
    try {
        clip->gotoAndStop("missing");
        ADD_FAILURE() << "an unknown label went through";
    } catch (const rt::ArgumentError& error) {
        EXPECT_EQ(error.errorID(), 2109);
    }
    // The failed goto left the playhead where the jump to "close" had put it.
    EXPECT_EQ(clip->currentFrame(), 4);
}

TEST_F(NativeDisplayTimeline, FrameScriptsRunOncePerFrameEntered) {
    std::map<int, int> entered;
    auto clip = countingClip(3, entered);
    // The first frame's script waits for the frame loop, and the first
    // frame shows for a whole frame.
    EXPECT_TRUE(entered.empty());
    stage->runFrameEvents();
    EXPECT_EQ(entered[1], 1);
    EXPECT_EQ(clip->currentFrame(), 1);
    // Three more rounds enter frames 2 and 3 and then wrap to 1, which brings its count to two.
    for (int frame = 0; frame < 3; ++frame)
        stage->runFrameEvents();
    EXPECT_EQ(clip->currentFrame(), 1);
    EXPECT_EQ(entered[2], 1);
    EXPECT_EQ(entered[3], 1);
    EXPECT_EQ(entered[1], 2);
    // A goto runs the script at once; going to the frame the clip is on does nothing.
    clip->gotoAndStop(3);
    clip->gotoAndStop(3);
    // The loop had counted frame 3 once and the first goto adds the second. The repeated goto adds
    // nothing, nor does the next round, since the clip is stopped there.
    EXPECT_EQ(entered[3], 2);
    stage->runFrameEvents();
    EXPECT_EQ(entered[3], 2);
    EXPECT_EQ(clip->currentFrame(), 3);
}

TEST_F(NativeDisplayTimeline, PlayingClipsAdvanceOnEnterFrameOffTheDisplayListToo) {
    std::map<int, int> entered;
    auto onStage = countingClip(4, entered);
    auto offStage = MovieClip::create(std::vector<MovieClip::Frame>(4));
    stage->addChild(onStage);
    std::vector<int> seenInEnterFrame;
    onStage->addEventListener("enterFrame", [&](rt::Event&) { seenInEnterFrame.push_back(onStage->currentFrame()); });
    // addFrameScript counts frames from 0, so index 1 is frame 2.
    onStage->addFrameScript(1, [&](MovieClip& clip) { clip.stop(); });
    for (int frame = 0; frame < 3; ++frame)
        stage->runFrameEvents();
    // The playhead moves before "enterFrame"; the script of frame 2 stopped it.
    EXPECT_THAT(seenInEnterFrame, ElementsAre(1, 2, 2));
    // Nothing stops this clip: the first round leaves it on frame 1 and the next two take it to 3.
    EXPECT_EQ(offStage->currentFrame(), 3);
}

TEST_F(NativeDisplayTimeline, TimelineChildrenStayWhileTheirKeyStaysAndCodeMovesStick) {
    std::vector<MovieClip::Frame> frames(3);
    frames[0].placements = {placement("door", 0), placement("lamp", 5)};
    frames[1].placements = {placement("door", 0), placement("lamp", 50)};
    frames[2].placements = {placement("lamp", 50)};
    auto clip = MovieClip::create(std::move(frames));
    clip->stop();
    auto extra = vex::test::filledRect(0, 0, 1, 1);
    clip->addChild(extra);
    const auto door = clip->getChildByName("door");
    const auto lamp = clip->getChildByName("lamp");
    ASSERT_NE(door, nullptr);
    ASSERT_NE(lamp, nullptr);
    // A move made by code takes the door out of the timeline's hands: frame 2 places it at 0, yet
    // it stays at 33. The lamp, not touched by code, follows its placement from 5 to 50.
    door->setX(33);

    clip->gotoAndStop(2);
    EXPECT_EQ(clip->getChildByName("door"), door);
    EXPECT_EQ(door->x(), 33);
    EXPECT_EQ(lamp->x(), 50);
    clip->gotoAndStop(3);
    EXPECT_EQ(clip->getChildByName("door"), nullptr);
    EXPECT_EQ(clip->getChildByName("lamp"), lamp);
    clip->gotoAndStop(1);
    const auto newDoor = clip->getChildByName("door");
    ASSERT_NE(newDoor, nullptr);
    // Frame 3 has no "door" key, so that child was removed. Going back to frame 1 calls create
    // again and yields a new object, whereas the lamp's key was present in all three frames and
    // its object survived.
    EXPECT_NE(newDoor, door);
    // The new door goes below the lamp, as in the frame's placement list, and the child added by
    // code keeps its place on top.
    EXPECT_THAT(clip->children(), ElementsAre(newDoor, lamp, extra));
    EXPECT_EQ(lamp->x(), 5);
}

} // namespace
