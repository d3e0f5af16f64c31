/*
 * Exercises display models from request to disposal: loading, baking at a scale, fitting to a
 * size, tinting, hit tests and playback of reel movies and vector timelines. Tests ask the model
 * manager for art, deliver it by hand through the fake loaders and then let the manager handle its
 * callbacks, since a model counts as loaded only after that. Before this point a model remembers
 * the scale or size asked of it and applies it once the art is known. Frames move only when a test
 * advances the movie or the juggler.
 */
#include "engine/CreatureArtFixture.h"

#include "gpu2d/display/Image.h"
#include "gpu2d/events/Event.h"
#include "gpu2d/events/EventListener.h"
#include "reel/display/Movie.h"
#include "gpu2d/animation/Juggler.h"
#include "gpu2d/core/Gpu2D.h"
#include "rt/NativeDisplaySupport.h"
#include "rt/display/MovieClip.h"
#include "rt/geom/Matrix.h"
#include "rt/lang/Error.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

using engine::Model;
using managers::ModelManager;

class ModelTest : public vex::test::CreatureArtFixture {
protected:
    std::shared_ptr<Model> square(const rt::Value& params = rt::Value::null()) {
        // The counter gives each model its own URL, so a request is not answered with a model made
        // earlier in the same test.
        return stillModel("art/square" + std::to_string(++made) + ".swf", vex::test::filledRect(0, 0, 200, 200),
                          params);
    }
    int made = 0;
};

// Vector art of `frames` frames: a square a little further right on each.
std::shared_ptr<rt::MovieClip> slidingSquare(int frames) {
    std::vector<rt::MovieClip::Frame> list;
    for (int index = 0; index < frames; ++index) {
        rt::MovieClip::Placement placement;
        placement.key = "square";
        placement.create = [] { return vex::test::filledRect(0, 0, 40, 40); };
        // Each frame moves the square by 10 units, so four frames place it at 0, 10, 20 and 30.
        placement.matrix = rt::Matrix(1, 0, 0, 1, 10.0 * index, 0);
        list.push_back({{placement}, {}, {}});
    }
    return rt::MovieClip::create(std::move(list));
}

TEST_F(ModelTest, AScaleAskedBeforeTheLoadWaitsForIt) {
    auto model = ModelManager::getModel("art/early.swf", "");
    // False means that the scale could not be applied yet; the model keeps it for the load.
    EXPECT_FALSE(model->setScale(0.5, 0.5));
    // Delivering the art is not enough: the model takes it in when the callbacks are handled. Art
    // of 200 by 100 at the remembered 0.5 then measures 100 by 50.
    loaders->deliverArt(0, vex::test::filledRect(0, 0, 200, 100));
    ModelManager::handleCallbacks(0);
    ASSERT_TRUE(model->getIsLoaded());
    EXPECT_DOUBLE_EQ(model->width(), 100);
    EXPECT_DOUBLE_EQ(model->height(), 50);
    EXPECT_EQ(model->displayObjectScaleX(), 1) << "baked at full resolution without a tolerance";
    EXPECT_DOUBLE_EQ(model->scaleX(), 0.5) << "the container carries the rest";
    EXPECT_TRUE(model->setScale(0.5, 0.5)) << "the same scale again is no work";
    EXPECT_TRUE(model->setScale(2, 2));
    EXPECT_EQ(model->displayObjectScaleX(), 1) << "never baked above the source";
    EXPECT_DOUBLE_EQ(model->scaleX(), 2);
    // The scale of the container and that of the baked image have to change together, so setting a
    // single scale or size directly is an error; setScale() and setWidthHeight() are the ways in.
    EXPECT_THROW(model->setScaleX(1), rt::Error);
    EXPECT_THROW(model->setWidth(1), rt::Error);
}

TEST_F(ModelTest, ATolerancePutsOffTheRebakeUntilTheScaleMovesFarEnough) {
    struct Case {
        double scale;
        double bakedAfter;
    };
    // Baked at 1.0, tolerance 0.5: re-baked only when the ratio passes 1.5;
    // a mirrored scale gives a negative ratio and never re-bakes.
    const std::vector<Case> cases = {{0.8, 1.0}, {0.5, 0.5}, {-0.5, 1.0}};
    // The ratio is the baked scale over the new one: 1 / 0.8 = 1.25 stays below 1.5, 1 / 0.5 = 2
    // passes it. Whatever is not baked in goes to the container, so baked scale times container
    // scale gives the scale asked for.
    for (const Case& each : cases) {
        auto model = square(options({{"bakeScaleTolerance", 0.5}}));
        ASSERT_EQ(model->displayObjectScaleX(), 1);
        const auto imageBefore = model->getDisplayObject();
        model->setScale(each.scale, std::abs(each.scale));
        EXPECT_DOUBLE_EQ(model->displayObjectScaleX(), each.bakedAfter) << each.scale;
        EXPECT_EQ(model->getDisplayObject() != imageBefore, each.bakedAfter != 1.0) << each.scale;
        EXPECT_DOUBLE_EQ(model->scaleX(), each.scale / each.bakedAfter) << each.scale;
    }
}

TEST_F(ModelTest, TargetSizesFitFillOrStretchTheSourceSize) {
    struct Case {
        double width;
        double height;
        uint32_t mode;
        double scaleX;
        double scaleY;
    };
    // The source is 200 by 200, so 100 by 50 means factors of 0.5 and 0.25. Fit uses the smaller
    // for both axes, fill the larger, and the other two modes stretch each axis by its own. A
    // negative width mirrors: factors are compared by size and the sign is put back afterwards,
    // giving -0.25 and not -0.5 for fit.
    const std::vector<Case> cases = {
        {100, 50, Model::kTargetSizeScaleAspectFit, 0.25, 0.25},
        {100, 50, Model::kTargetSizeScaleAspectFill, 0.5, 0.5},
        {100, 50, Model::kTargetSizeScaleFill, 0.5, 0.25},
        {100, 50, Model::kTargetSizeScaleNone, 0.5, 0.25},
        {-100, 50, Model::kTargetSizeScaleAspectFit, -0.25, 0.25},
        {-100, 50, Model::kTargetSizeScaleAspectFill, -0.5, 0.5},
    };
    for (const Case& each : cases) {
        // Before the load (waiting for the size of the art) and after it.
        auto early = ModelManager::getModel("art/wait" + std::to_string(++made) + ".swf", "");
        early->setWidthHeight(each.width, each.height, each.mode, -1);
        // The newest request belongs to the model just asked for, so its index is the last one.
        loaders->deliverArt(loaders->requests.size() - 1, vex::test::filledRect(0, 0, 200, 200));
        ModelManager::handleCallbacks(0);
        auto late = square();
        late->setWidthHeight(each.width, each.height, each.mode, -1);
        for (const auto& model : {early, late}) {
            const rt::Value params = model->serializeScaleParams();
            EXPECT_DOUBLE_EQ(params.get("scaleX").toNumber(), each.scaleX) << each.mode;
            EXPECT_DOUBLE_EQ(params.get("scaleY").toNumber(), each.scaleY) << each.mode;
            // NaN stands for no pending size. If the request stayed, a later change could apply it
            // again over a newer scale.
            EXPECT_TRUE(std::isnan(params.get("targetWidth").toNumber())) << "the request is used up";
            EXPECT_TRUE(std::isnan(params.get("targetHeight").toNumber()));
            EXPECT_EQ(params.get("targetScaleMode").toNumber(), 0);
        }
    }
}

TEST_F(ModelTest, AtfHeadersOfBothFormsGiveTheSizeAndDamagedOnesAreRefused) {
    struct Case {
        const char* file;
        bool loads;
    };
    const std::vector<Case> cases = {{"old.atf", true},        {"new.atf", true},       {"short.atf", false},
                                     {"exponent13.atf", false}, {"not-atf.atf", false}};
    for (const Case& each : cases) {
        const std::string path = std::string("art/") + each.file;
        auto model = ModelManager::getModel(path, "");
        // These models get raw bytes instead of finished art, so the header is read on the way to
        // the size. Two header forms lead to the same 512 by 256.
        loaders->deliverBytes(loaders->requests.size() - 1, testFile(std::string("models/") + each.file));
        ModelManager::handleCallbacks(0);
        EXPECT_EQ(model->getIsLoaded(), each.loads) << each.file;
        if (each.loads) {
            EXPECT_EQ(model->sourceWidth(), 512) << each.file;
            EXPECT_EQ(model->sourceHeight(), 256) << each.file;
        }
    }
    // A refused file leaves its model unloaded but no longer pending, so waiting for all models
    // still comes to an end.
    EXPECT_TRUE(ModelManager::allLoaded()) << "refused data settles its model";
    EXPECT_EQ(countLog("Invalid ATF data"), 3);
}

// A start frame of -1 asks for a random one. Reel frames count from 0, so movies of one or two
// frames leave only frame 0, and one of ten leaves 0 to 8.
TEST_F(ModelTest, ARandomStartFrameIsNeverTheLast) {
    for (const char* movie : {"one", "two"}) {
        auto model = reelModel("reel/frames.zip", "frames", movie, options({{"frame", -1}}));
        EXPECT_EQ(model->curFrame(), 0) << movie;
    }
    auto ten = reelModel("reel/frames.zip", "frames", "ten", options({{"frame", -1}}));
    EXPECT_EQ(ten->totalFrames(), 10);
    EXPECT_LT(ten->curFrame(), 9);
}

TEST_F(ModelTest, EachPassOfTheLastFrameSendsOneEventAndCounts) {
    for (const bool looping : {true, false}) {
        auto model = reelModel("reel/frames.zip", "frames", "ten", options({{"looping", looping}, {"frame", 0}}));
        ASSERT_TRUE(model->getIsAnimated());
        std::vector<std::string> events;
        for (auto type : {Model::kEventAnimLooped, Model::kEventAnimComplete})
            model->addEventListener(type, gpu2d::events::EventListener(
                                              [&events](gpu2d::events::Event& event) { events.push_back(event.type()); }));
        auto movie = model->getUnwrappedMovie();
        // The movie is made to run round in both cases, so the single run passes its end twice as
        // well. The kind of event follows the model's looping option, not the movie.
        movie->loop();
        advanceFrames(movie, 25);
        const std::string expected(looping ? Model::kEventAnimLooped : Model::kEventAnimComplete);
        EXPECT_EQ(events, std::vector<std::string>(2, expected));
        EXPECT_EQ(model->getCompleteCount(), 2);
        // The next round asks for the same movie, so this model is disposed of first.
        model->dispose();
    }
}

// A timeline of vector art runs only on the stage, one frame per 1/30 s of the
// frame clock, each frame its own baked image with the tint carried along; its
// last frame counts and sends the loop's or the single run's event, after
// which a loop starts over and a single run stays.
TEST_F(ModelTest, VectorArtOfSeveralFramesPlaysOnTheStageAtTheTimelineRate) {
    constexpr double kFrame = 1.0 / Model::kArtFrameRate;
    for (const bool looping : {true, false}) {
        auto model = stillModel("art/slide" + std::to_string(++made) + ".swf", slidingSquare(4),
                                options({{"looping", looping}}));
        ASSERT_TRUE(model->getIsAnimated()) << looping;
        EXPECT_EQ(model->totalFrames(), 4);
        EXPECT_EQ(model->curFrame(), 1);
        std::vector<std::string> events;
        for (auto type : {Model::kEventAnimLooped, Model::kEventAnimComplete})
            model->addEventListener(type, gpu2d::events::EventListener(
                                              [&events](gpu2d::events::Event& event) { events.push_back(event.type()); }));
        gpu2d::animation::Juggler& juggler = gpu->juggler();
        // A whole second would be many frames, so an unchanged frame shows that the model is not
        // being driven. Being added to the stage is what enters it in the juggler.
        juggler.advanceTime(1);
        EXPECT_EQ(model->curFrame(), 1) << "off the stage nothing plays";
        EXPECT_FALSE(juggler.contains(model.get()));

        root().addChild(model);
        ASSERT_TRUE(juggler.contains(model.get()));
        model->setTint(0.5, 0.5, 0.5, 0, 0, 0);
        const auto first = model->getImage();
        // Time left over is carried on: 0.6 and 0.6 make 1.2 frames, which is one step to frame 2.
        // Two more make 3.2, which reaches frame 4, and another leads past the end.
        juggler.advanceTime(0.6 * kFrame);
        EXPECT_EQ(model->curFrame(), 1) << "less than a frame's time";
        juggler.advanceTime(0.6 * kFrame);
        EXPECT_EQ(model->curFrame(), 2);
        const auto second = model->getImage();
        ASSERT_TRUE(second);
        EXPECT_NE(second, first);
        EXPECT_EQ(second->parent(), model.get());
        EXPECT_EQ(first->parent(), nullptr) << "one frame's picture at a time";
        // The tint was set on the first frame's image; half of 255, cut to a whole number, is 0x7F
        // in each channel of the second one too.
        EXPECT_EQ(second->color() & 0xFFFFFFu, 0x7F7F7Fu);
        EXPECT_TRUE(events.empty());

        juggler.advanceTime(2 * kFrame);
        EXPECT_EQ(model->curFrame(), 4);
        const std::string expected(looping ? Model::kEventAnimLooped : Model::kEventAnimComplete);
        EXPECT_EQ(events, std::vector<std::string>(1, expected));
        EXPECT_EQ(model->getCompleteCount(), 1);
        juggler.advanceTime(kFrame);
        EXPECT_EQ(model->curFrame(), looping ? 1 : 4);
        EXPECT_EQ(model->isArtPlaying(), looping);

        model->removeFromParent(false);
        EXPECT_FALSE(juggler.contains(model.get()));
        // The frame differs between the two cases, so it is read here and compared after a second
        // off the stage.
        const int32_t left = model->curFrame();
        juggler.advanceTime(1);
        EXPECT_EQ(model->curFrame(), left) << "taken off the stage it stops";
        // Going to a frame plays from there (a jump before the timeline lands on its first frame).
        model->gotoAndPlay(0);
        EXPECT_EQ(model->curFrame(), 1);
        EXPECT_TRUE(model->isArtPlaying());
        model->dispose();
    }
}

// A random start frame of a timeline is never its last; a still stays a still.
TEST_F(ModelTest, AVectorTimelineStartsAtARandomFrameBeforeItsLast) {
    // The start is drawn at random, so one try proves little. Vector timelines count from 1,
    // unlike reel movies, which leaves 1 and 2 out of three frames.
    for (int attempt = 0; attempt < 20; ++attempt) {
        auto model = stillModel("art/start" + std::to_string(++made) + ".swf", slidingSquare(3),
                                options({{"frame", -1}}));
        EXPECT_GE(model->curFrame(), 1);
        EXPECT_LE(model->curFrame(), 2);
        model->dispose();
    }
    auto still = square();
    EXPECT_FALSE(still->getIsAnimated());
    EXPECT_EQ(still->totalFrames(), 1);
}

TEST_F(ModelTest, PlainTintsColourTheImageOthersGoThroughTheFilter) {
    auto model = square();
    auto image = model->getImage();
    ASSERT_TRUE(image);
    // Factors up to 1 without offsets can be expressed as the image's colour, which needs no
    // filter.
    model->setTint(0.5, 0.5, 0.5, 0, 0, 0);
    EXPECT_EQ(image->color() & 0xFFFFFFu, 0x7F7F7Fu);
    EXPECT_EQ(image->filter(), nullptr);

    logLines.clear();
    // A factor above 1 cannot be held by a colour, so the filter takes over. The colour goes back
    // to white, or the earlier tint would darken the filtered picture as well.
    model->setTint(1.2, 1, 1, 0, 0, 0);
    ASSERT_TRUE(image->filter());
    EXPECT_EQ(image->color() & 0xFFFFFFu, 0xFFFFFFu);
    EXPECT_EQ(countLog("Applying tint for model: " + model->m_UrlStr + "1.2,1,1,0,0,0"), 1);

    auto empty = ModelManager::getModel("art/never.swf", "");
    // The log is emptied first, so the count covers this one call. The model has no image yet, and
    // offsets need one.
    logLines.clear();
    empty->setTint(1, 1, 1, 10, 0, 0);
    EXPECT_EQ(countLog("filters with red/green/blue offsets are supported only on images"), 1);
}

// The difference is cut to a whole number: 10.6 - 10 = 0.6 becomes 0, where rounding would give 1.
// Swapping the models swaps the sign.
TEST_F(ModelTest, SortByYTreatsLessThanOneUnitAsEqual) {
    auto a = Model::create();
    auto b = Model::create();
    a->setY(10.6);
    b->setY(10);
    EXPECT_EQ(Model::sortByY(*a, *b), 0);
    a->setY(12);
    EXPECT_EQ(Model::sortByY(*a, *b), 2);
    EXPECT_EQ(Model::sortByY(*b, *a), -2);
}

TEST_F(ModelTest, UnclickableOrUnloadedModelsNeverHit) {
    auto model = ModelManager::getModel("art/later.swf", "");
    EXPECT_EQ(model->hitTest(rt::Point(1, 1), false), nullptr) << "before the load";
    // Without art the model reports frame 1, and a jump to another frame leaves it there.
    EXPECT_EQ(model->curFrame(), 1);
    model->gotoAndPlay(3);
    EXPECT_EQ(model->curFrame(), 1) << "a still image keeps its frame";
    model->setClickable(false);
    EXPECT_FALSE(model->hitTestModel(1, 1));
}

} // namespace
