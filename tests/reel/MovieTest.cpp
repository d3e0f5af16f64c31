/*
 * Fixes how a Movie turns time and jumps into frames, label signals and visible layers. A step of
 * advanceTime is converted at the frame rate given to create, and labelPassed reports the labels
 * of the frames passed, in order; goTo moves straight to a frame and reports the labels found
 * there. The fixture records the labels of a ten-frame movie at 10 frames a second, so one frame
 * lasts 0.1 seconds. Because goTo also emits, the tests clear the record after positioning the
 * movie.
 */
#include "reel/display/Movie.h"

#include "DisplayTestSupport.h"
#include "MoldTestSupport.h"
#include "gpu2d/display/Quad.h"
#include "reel/display/Layer.h"
#include "reel/mold/MovieMold.h"
#include "rt/lang/Error.h"
#include "signals/Connection.h"
#include "signals/SignalView.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

using reel::display::Movie;
using reel::test::movieMoldOf;
using reel::test::quadLibrary;

namespace {

const std::string kMovieFirst(Movie::kFirstFrame);
const std::string kMovieLast(Movie::kLastFrame);

// Ten frames, one keyframe per frame labelled "f<frame>", all showing "q".
std::string tenFrameMovieJson(const std::string& id = "ten") {
    std::string keyframes;
    for (int frame = 0; frame < 10; ++frame) {
        if (frame > 0)
            keyframes += ",";
        keyframes += R"({"index":)" + std::to_string(frame) + R"(,"duration":1,"ref":"q","label":"f)" +
                     std::to_string(frame) + R"("})";
    }
    return R"({"id":")" + id + R"(","layers":[{"name":"main","keyframes":[)" + keyframes + "]}]}";
}

class MovieTest : public ::testing::Test {
protected:
    void SetUp() override {
        library = quadLibrary({"q"}, {});
        movie = Movie::create(movieMoldOf(tenFrameMovieJson()), 10, *library);
        // The listener can be attached only once the movie exists, so labels emitted inside create
        // are not in the record.
        movie->labelPassed()->connect([this](const rt::Value& label) { labels.push_back(label.toString()); });
    }

    std::shared_ptr<reel::display::LibraryImpl> library;
    std::shared_ptr<Movie> movie;
    std::vector<std::string> labels;
};

// A call that does not throw yields "no error", so a missing exception shows up as a plain text
// mismatch.
std::string movieErrorText(const std::function<void()>& f) {
    try {
        f();
    } catch (const std::exception& error) {
        return error.what();
    }
    return "no error";
}

} // namespace

TEST_F(MovieTest, NewMovieIsPlayingAtFrameZero) {
    EXPECT_EQ(movie->frame(), 0);
    EXPECT_EQ(movie->numFrames(), 10);
    EXPECT_TRUE(movie->isPlaying());
    EXPECT_EQ(movie->name(), "ten");
}

TEST_F(MovieTest, WrappingStepEmitsTheLabelsOfEveryFramePassedInOrder) {
    movie->goTo(8);
    labels.clear();
    // 0.8 + 0.4 = 1.2 seconds wraps to 0.2, frame 2. Frames 9, 0, 1 and 2 are passed, and the
    // built-in first and last labels come before the layer's own label of the same frame.
    movie->advanceTime(0.4);
    EXPECT_EQ(movie->frame(), 2);
    EXPECT_EQ(labels, (std::vector<std::string>{kMovieLast, "f9", kMovieFirst, "f0", "f1", "f2"}));
}

TEST_F(MovieTest, StepOfAtLeastTheDurationWrapsEvenWhenLandingAhead) {
    movie->goTo(2);
    labels.clear();
    // 0.2 + 1.3 = 1.5 seconds lands on frame 5, which by itself would look like a step of 3
    // frames. The whole turn in between has to be emitted as well, 13 frames in all.
    movie->advanceTime(1.3);
    EXPECT_EQ(movie->frame(), 5);
    std::vector<std::string> frames;
    for (const auto& label : labels)
        if (label[0] == 'f')
            frames.push_back(label);
    EXPECT_EQ(frames, (std::vector<std::string>{"f3", "f4", "f5", "f6", "f7", "f8", "f9", "f0", "f1", "f2",
                                                "f3", "f4", "f5"}));
}

TEST_F(MovieTest, StepOfZeroSecondsReemitsTheCurrentFrame) {
    movie->goTo(3);
    labels.clear();
    movie->advanceTime(0);
    EXPECT_EQ(labels, (std::vector<std::string>{"f3"}));
    EXPECT_DOUBLE_EQ(movie->playTime(), 0.3);
}

TEST_F(MovieTest, PlayOnceStopsOnTheLastFrameEmittingEachLabelOnce) {
    movie->playOnce();
    // 30 steps of 0.15 make 4.5 seconds, far beyond the ten frames; the steps after frame 9 must
    // neither wrap nor emit. f0 is not in the list because the movie starts on frame 0 and does
    // not pass it.
    for (int step = 0; step < 30; ++step)
        movie->advanceTime(0.15);
    EXPECT_EQ(movie->frame(), 9);
    EXPECT_FALSE(movie->isPlaying());
    EXPECT_EQ(labels,
              (std::vector<std::string>{"f1", "f2", "f3", "f4", "f5", "f6", "f7", "f8", kMovieLast, "f9"}));
}

TEST_F(MovieTest, GoToFromAListenerCutsTheEmissionAndJumps) {
    auto mold = movieMoldOf(
        R"({"id":"m","layers":[{"name":"l","keyframes":[{"index":0,"duration":3,"ref":"q"},)"
        R"({"index":3,"duration":2,"ref":"q","label":"three"},{"index":5,"duration":5,"ref":"q","label":"a"}]},)"
        R"({"name":"k","keyframes":[{"index":0,"duration":5},{"index":5,"duration":5,"label":"b"}]}]})");
    auto jumping = Movie::create(mold, 10, *library);
    std::vector<std::string> seen;
    jumping->labelPassed()->connect([&](const rt::Value& label) {
        seen.push_back(label.toString());
        if (label.toString() == "a")
            jumping->goTo("three");
    });
    jumping->goTo(4);
    seen.clear();
    // 0.4 + 0.15 = 0.55 seconds reaches frame 5, which carries a from the first layer and b from
    // the second. The listener jumps on a, so b is dropped, the label of frame 3 follows and the
    // movie ends there.
    jumping->advanceTime(0.15);
    EXPECT_EQ(seen, (std::vector<std::string>{"a", "three"}));
    EXPECT_EQ(jumping->frame(), 3);
}

TEST_F(MovieTest, ThrowingLabelListenerLeavesTheMovieUsable) {
    auto connection = movie->labelPassed()->connect([](const rt::Value& label) {
        if (label.toString() == "f5")
            throw rt::Error("listener failed");
    });
    movie->goTo(4);
    EXPECT_THROW(movie->advanceTime(0.1), rt::Error);
    // The frame has already moved to 5 when the listener throws. The next step must then emit f6
    // alone, with nothing left over from the cut emission, and goTo must still take effect.
    EXPECT_EQ(movie->frame(), 5);
    connection->close();
    labels.clear();
    movie->advanceTime(0.1);
    EXPECT_EQ(movie->frame(), 6);
    EXPECT_EQ(labels, (std::vector<std::string>{"f6"}));
    movie->goTo(2);
    EXPECT_EQ(movie->frame(), 2);
}

TEST_F(MovieTest, BadPositionsAndTimesRaiseTheirMessages) {
    EXPECT_EQ(movieErrorText([&] { movie->goTo(12); }), "Invalid frame [frame=12 validRange=0-9]");
    EXPECT_EQ(movieErrorText([&] { movie->goTo(-1); }), "Invalid frame [frame=-1 validRange=0-9]");
    // A fraction is refused rather than rounded, with the same message as null.
    EXPECT_EQ(movieErrorText([&] { movie->goTo(2.5); }),
              "Movie position must be an int frame or String label");
    EXPECT_EQ(movieErrorText([&] { movie->goTo(nullptr); }),
              "Movie position must be an int frame or String label");
    EXPECT_EQ(movieErrorText([&] { movie->goTo("nope"); }), "No such label 'nope'");
    EXPECT_EQ(movieErrorText([&] { movie->advanceTime(-1); }), "Invalid time [dt=-1]");
    EXPECT_EQ(movie->frame(), 0);
}

TEST(Movie, EaseMovesTheMidpoint) {
    struct Case {
        const char* ease;
        double x;
    };
    // Frame 1 is halfway between x 0 and x 100. Ease 0 is linear and gives 50, ease 1 gives 0.5 *
    // 0.5 = 0.25 of the way, and ease -1 mirrors that with 1 - 0.25 = 0.75.
    for (const Case& c : {Case{"0", 50}, Case{"-1", 75}, Case{"1", 25}}) {
        auto library = quadLibrary({"q"}, {});
        auto movie =
            Movie::create(movieMoldOf(std::string(R"({"id":"m","layers":[{"name":"l","keyframes":[)") +
                                      R"({"index":0,"duration":2,"ref":"q","ease":)" + c.ease +
                                      R"(},{"index":2,"duration":1,"ref":"q","loc":[100,0]}]}]})"),
                          10, *library);
        movie->goTo(1);
        EXPECT_DOUBLE_EQ(movie->getChildAt(0)->x(), c.x) << "ease " << c.ease;
    }
}

TEST(Movie, ShortLayerHidesPastItsEndAndReturnsAfterTheWrap) {
    auto library = quadLibrary({"q", "r"}, {});
    auto movie = Movie::create(
        movieMoldOf(
            R"({"id":"m","layers":[{"name":"long","keyframes":[{"index":0,"duration":10,"ref":"q"}]},)"
            R"({"name":"short","keyframes":[{"index":0,"duration":5,"ref":"r"}]}]})"),
        10, *library);
    auto shortDisplay = movie->getChildByName("short");
    ASSERT_NE(shortDisplay, nullptr);
    // Frame 6 is past the short layer's 5 frames. The next step goes to 1.1 seconds, wraps to
    // frame 1 and brings the layer back.
    movie->advanceTime(0.6);
    EXPECT_FALSE(shortDisplay->visible());
    movie->advanceTime(0.5);
    EXPECT_EQ(movie->frame(), 1);
    EXPECT_TRUE(shortDisplay->visible());
}

TEST(Movie, TintReachesTheImagesOfANestedMovie) {
    auto inner = movieMoldOf(
        R"({"id":"inner","layers":[{"name":"l","keyframes":[{"index":0,"duration":2,"ref":"q"}]}]})");
    auto outer = movieMoldOf(
        R"({"id":"outer","layers":[{"name":"l","keyframes":[{"index":0,"duration":4,"ref":"inner"}]}]})");
    auto library = quadLibrary({"q"}, {inner, outer});
    auto movie = library->createMovie("outer");
    auto nested = std::dynamic_pointer_cast<Movie>(movie->getChildAt(0));
    ASSERT_NE(nested, nullptr);
    auto quad = std::dynamic_pointer_cast<gpu2d::display::Quad>(nested->getChildAt(0));
    ASSERT_NE(quad, nullptr);
    movie->setColor(0xFF0000);
    EXPECT_EQ(quad->color(), 0xFF0000u);
    EXPECT_EQ(nested->color(), 0xFF0000u);
}

TEST(Movie, NestedMovieRestartsWhenItsKeyframeComesInAndSkipsOneStep) {
    auto inner = movieMoldOf(
        R"({"id":"inner","layers":[{"name":"l","keyframes":[{"index":0,"duration":4,"ref":"q"}]}]})");
    auto outer =
        movieMoldOf(R"({"id":"outer","layers":[{"name":"l","keyframes":[)"
                    R"({"index":0,"duration":2,"ref":"q"},{"index":2,"duration":4,"ref":"inner"}]}]})");
    auto library = quadLibrary({"q"}, {inner, outer});
    auto movie = library->createMovie("outer");
    // Both keyframes have their own child, built before the keyframe is reached: q at 0, the
    // nested movie at 1.
    auto nested = std::dynamic_pointer_cast<Movie>(movie->getChildAt(1));
    ASSERT_NE(nested, nullptr);
    nested->goTo(3);
    movie->goTo(2);
    EXPECT_EQ(nested->frame(), 0);
    EXPECT_TRUE(nested->visible());
    // The outer movie goes to frame 3, but the nested one sits out the first step after its
    // restart and starts counting with the second.
    movie->advanceTime(0.1);
    EXPECT_EQ(nested->frame(), 0);
    movie->advanceTime(0.1);
    EXPECT_EQ(nested->frame(), 1);
}

TEST(Movie, WithoutLayersItFailsWithTheFrameError) {
    auto library = quadLibrary({}, {});
    // With 0 frames the last valid one is 0 - 1 = -1, so the range reads 0--1.
    EXPECT_EQ(movieErrorText([&] { Movie::create(movieMoldOf(R"({"id":"m","layers":[]})"), 10, *library); }),
              "Invalid frame [frame=0 validRange=0--1]");
}

TEST(Movie, ArchiveIndicesOutsideTheMovieAreRangeErrors) {
    auto library = quadLibrary({"q"}, {});
    EXPECT_THROW(
        Movie::create(movieMoldOf(R"({"id":"m","layers":[{"name":"l","keyframes":[]}]})"), 10, *library),
        rt::RangeError);
    // A label table shorter than the movie (here none at all).
    auto unlabelled = reel::mold::MovieMold::fromJSON(reel::test::parseJson(
        R"({"id":"m","layers":[{"name":"l","keyframes":[{"index":0,"duration":3,"ref":"q"}]}]})"));
    // The mold comes straight from fromJSON, which leaves the label table unset, and create cannot
    // do without the table.
    EXPECT_THROW(Movie::create(unlabelled, 10, *library), rt::RangeError);
}

TEST(Movie, BoundsOfAMovieShowingNothingSitAtItsOrigin) {
    auto library = quadLibrary({}, {});
    auto movie = Movie::create(
        movieMoldOf(R"({"id":"m","layers":[{"name":"l","keyframes":[{"index":0,"duration":2}]}]})"), 10,
        *library);
    movie->setX(7);
    movie->setY(9);
    auto parent = std::make_shared<gpu2d::display::Sprite>();
    parent->addChild(movie);
    // Without a symbol there is no content to measure, so the bounds collapse to a zero-sized
    // rectangle at the movie's position in its parent.
    const rt::Rectangle bounds = movie->getBounds(parent.get());
    EXPECT_EQ(bounds, rt::Rectangle(7, 9, 0, 0));
}
