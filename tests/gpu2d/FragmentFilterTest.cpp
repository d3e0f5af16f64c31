/*
 * Renders filtered objects and inspects what reached the recording context. Each test puts quads
 * under root(), attaches a filter, calls gpu->render() and then reads the recorded draws or the
 * filter's pass textures. Together they cover texture sizes and reuse, the order and targets of
 * the passes, the output modes, caching and flattening, and the refused uses. Where a frame is
 * judged alone, clearRecords() is called just before it, so earlier draws do not count.
 */
#include "Gpu2DFixture.h"

#include "gpu2d/core/RenderSupport.h"
#include "gpu2d/display/DisplayObject.h"
#include "gpu2d/display/Quad.h"
#include "gpu2d/display/QuadBatch.h"
#include "gpu2d/errors/IllegalOperationError.h"
#include "gpu2d/filters/BlurFilter.h"
#include "gpu2d/filters/ColorMatrixFilter.h"
#include "gpu2d/filters/FragmentFilterMode.h"
#include "gpu2d/textures/RenderTexture.h"
#include "gpu2d/textures/Texture.h"
#include "rt/lang/Error.h"
#include "rt/lang/Num.h"
#include "rt/gpu/Program3D.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace gpu2d::test {
namespace {

using filters::BlurFilter;
using filters::ColorMatrixFilter;

class FragmentFilterTest : public Gpu2DFixture {
protected:
    void SetUp() override { startGpu2D(); }

    std::shared_ptr<display::Quad> addQuad(double width, double height, double x = 0, double y = 0) {
        auto quad = std::make_shared<display::Quad>(width, height, 0xff0000);
        quad->setX(x);
        quad->setY(y);
        root().addChild(quad);
        return quad;
    }

    // Gives width and height in points, followed by the scale: 64 pixels at scale 2 read as
    // "32x32@2".
    std::string sizeOf(const textures::TexturePtr& texture) {
        return rt::num::toString(texture->width()) + "x" + rt::num::toString(texture->height()) + "@" +
               rt::num::toString(texture->scale());
    }

    // The draws of the last frame as "program -> target" (target "screen" or "pass").
    std::vector<std::string> drawSummary() {
        std::vector<std::string> summary;
        for (const auto& draw : context().draws()) {
            std::string program = "batch";
            // A name whose program is not registered yet yields null and must be skipped, or it
            // could match a draw without a program. Draws that match none of the names stay
            // "batch".
            for (const char* name : {"CMF", "BF_n", "BF_t"})
                if (gpu->getProgram(name) && draw.state.program == gpu->getProgram(name))
                    program = name;
            summary.push_back(program + (draw.state.renderTarget ? " -> texture" : " -> screen"));
        }
        return summary;
    }
};

TEST_F(FragmentFilterTest, PassTexturesArePowersOfTwoOfAtLeast64Pixels) {
    auto small = addQuad(10, 10);
    auto filter = std::make_shared<ColorMatrixFilter>();
    small->setFilter(filter);
    gpu->render();
    // A colour matrix needs one pass, and its output goes to the screen, so a single texture
    // holding the object is enough. Its 10 pixels are rounded up to the minimum of 64.
    ASSERT_EQ(filter->passTextures().size(), 1u);
    EXPECT_EQ(sizeOf(filter->passTextures()[0]), "64x64@1");

    // Margins of 4 around 100 x 30: bounds of 108 x 38, textures of 128 x 64.
    auto wide = addQuad(100, 30, 50, 50);
    auto blur = std::make_shared<BlurFilter>();
    wide->setFilter(blur);
    gpu->render();
    // A blur has several passes that read one texture and write another, hence two.
    ASSERT_EQ(blur->passTextures().size(), 2u);
    EXPECT_EQ(sizeOf(blur->passTextures()[0]), "128x64@1");
    EXPECT_EQ(sizeOf(blur->passTextures()[1]), "128x64@1");
}

TEST_F(FragmentFilterTest, ContentScaleShrinksTheMinimumInPoints) {
    // 320 pixels over 160 points make a scale of 2, so the minimum of 64 pixels is just 32 points.
    gpu->stage()->setStageWidth(160);
    gpu->stage()->setStageHeight(120);
    auto small = addQuad(10, 10);
    auto filter = std::make_shared<ColorMatrixFilter>();
    small->setFilter(filter);
    gpu->render();
    ASSERT_EQ(filter->passTextures().size(), 1u);
    EXPECT_EQ(sizeOf(filter->passTextures()[0]), "32x32@2");
    EXPECT_EQ(filter->passTextures()[0]->nativeWidth(), 64);
}

TEST_F(FragmentFilterTest, PassTexturesLastAcrossFramesAtAFractionalContentScale) {
    // A scale of about 1.3 (320 pixels over 246 points): pass textures of 98
    // points come out as 127 pixels, which is not a whole number of points.
    gpu->stage()->setStageWidth(246);
    gpu->stage()->setStageHeight(185);
    ASSERT_NEAR(gpu->contentScaleFactor(), 1.3, 0.001);
    auto quad = addQuad(10, 10);
    auto filter = std::make_shared<BlurFilter>();
    quad->setFilter(filter);

    // Counts the recorded creation calls of both texture kinds, so a texture made anew shows up
    // whichever kind is used.
    auto textureCreations = [this] {
        return std::count_if(context().calls().begin(), context().calls().end(), [](const std::string& call) {
            return call.starts_with("createTexture(") || call.starts_with("createRectangleTexture(");
        });
    };
    gpu->render();
    const auto afterFirstFrame = textureCreations();
    EXPECT_EQ(afterFirstFrame, 2);
    // Held weakly: a texture made anew could take the freed one's address.
    const std::weak_ptr<textures::Texture> first = filter->passTextures().at(0);
    // 127 pixels at a scale of 1.3 are about 97.7 points, not the 98 asked for. A size check in
    // points would never match and would make new textures in each frame.
    for (int frame = 0; frame < 3; ++frame)
        gpu->render();
    EXPECT_EQ(textureCreations(), afterFirstFrame);
    // Checked before the comparison, which needs the first texture to be alive still.
    EXPECT_FALSE(first.expired());
    EXPECT_EQ(filter->passTextures().at(0), first.lock());

    // A new resolution still makes new ones.
    filter->setResolution(0.5);
    gpu->render();
    EXPECT_EQ(textureCreations(), afterFirstFrame + 2);
}

TEST_F(FragmentFilterTest, PassesPingPongAndTheLastOneGoesToTheScreen) {
    auto quad = addQuad(20, 20);
    // These strengths take three passes. With the drawing of the object itself that makes four
    // draws, the last of them to the screen.
    quad->setFilter(std::make_shared<BlurFilter>(2, 1));
    gpu->render();
    EXPECT_THAT(drawSummary(), ::testing::ElementsAre("batch -> texture", "BF_n -> texture",
                                                      "BF_n -> texture", "BF_n -> screen"));
    const auto& draws = context().draws();
    ASSERT_EQ(draws.size(), 4u);
    // The object into pass texture 0; then 1, 0 and the screen.
    EXPECT_EQ(draws[0].state.renderTarget, draws[2].state.renderTarget);
    // A pass cannot read the texture it is writing to, so neighbouring passes must have different
    // targets.
    EXPECT_NE(draws[1].state.renderTarget, draws[2].state.renderTarget);
    EXPECT_EQ(gpu->support().drawCount(), 4);
}

TEST_F(FragmentFilterTest, ModesPlaceTheOutputAroundTheObject) {
    struct Case {
        const char* mode;
        std::vector<std::string> expected;
    };
    // "below" draws the filter output first and the object over it; "above" does the reverse;
    // "replace" shows the output alone. An unknown word acts like "replace".
    const Case cases[] = {
        {"below", {"batch -> texture", "CMF -> screen", "batch -> screen"}},
        {"above", {"batch -> screen", "batch -> texture", "CMF -> screen"}},
        {"replace", {"batch -> texture", "CMF -> screen"}},
        {"sideways", {"batch -> texture", "CMF -> screen"}},
    };
    auto quad = addQuad(20, 20);
    auto filter = std::make_shared<ColorMatrixFilter>();
    quad->setFilter(filter);
    for (const Case& c : cases) {
        filter->setMode(c.mode);
        // Drops the draws of the previous mode, so the summary holds one frame.
        context().clearRecords();
        gpu->render();
        EXPECT_EQ(drawSummary(), c.expected) << c.mode;
    }
}

TEST_F(FragmentFilterTest, ObjectsOffTheStageDrawNothingAndRootFiltersCoverTheStage) {
    // The quad ends at x = -480, wholly outside the stage, so the filter skips the passes and does
    // not even create textures.
    auto quad = addQuad(20, 20, -500, 0);
    auto filter = std::make_shared<ColorMatrixFilter>();
    quad->setFilter(filter);
    gpu->render();
    EXPECT_TRUE(context().draws().empty());
    EXPECT_TRUE(filter->passTextures().empty());

    quad->setX(10);
    auto rootFilter = std::make_shared<BlurFilter>();
    quad->setFilter(nullptr);
    root().setFilter(rootFilter);
    gpu->render();
    ASSERT_EQ(rootFilter->passTextures().size(), 2u);
    // A filter on the root works on the whole stage rather than the small quad: 320 x 240 rounds
    // up to 512 x 256.
    EXPECT_EQ(sizeOf(rootFilter->passTextures()[0]), "512x256@1");
}

TEST_F(FragmentFilterTest, CacheDrawsOneBatchUntilCleared) {
    auto quad = addQuad(20, 20);
    auto filter = std::make_shared<BlurFilter>();
    quad->setFilter(filter);
    // This just asks for a cache; the next render fills it. That frame also lets go of the pass
    // textures, since the finished picture is kept apart from them.
    filter->cache();
    EXPECT_TRUE(filter->isCached());
    gpu->render();
    EXPECT_TRUE(filter->passTextures().empty());

    context().clearRecords();
    gpu->render();
    // The cached picture is drawn like an ordinary textured quad, so no filter program runs.
    EXPECT_THAT(drawSummary(), ::testing::ElementsAre("batch -> screen"));

    // A new context rebuilds the cache at the next render.
    context().simulateContextLoss();
    // The context comes back after some frames. The limit of 10 keeps the test from looping
    // forever if it does not.
    for (int i = 0; i < 10 && !gpu->contextValid(); ++i)
        runFrame();
    context().clearRecords();
    gpu->render();
    // The object and the blur passes are drawn again to refill the cache, and the last draw shows
    // it.
    EXPECT_EQ(context().draws().size(), 4u);

    filter->clearCache();
    EXPECT_FALSE(filter->isCached());
}

TEST_F(FragmentFilterTest, FlattenedSpritesCompileTheFilterOutput) {
    auto sprite = std::make_shared<display::Sprite>();
    root().addChild(sprite);
    auto quad = std::make_shared<display::Quad>(20, 20);
    sprite->addChild(quad);
    // A glow lies below its object, so the quad itself is drawn as well.
    quad->setFilter(BlurFilter::createGlow());
    sprite->flatten();
    gpu->render();
    // The first render does the compiling; the one that follows shows what a flattened sprite
    // costs from then on.
    context().clearRecords();
    gpu->render();
    // The glow's cached output below the quad: two batches of different state.
    EXPECT_THAT(drawSummary(), ::testing::ElementsAre("batch -> screen", "batch -> screen"));
}

TEST_F(FragmentFilterTest, RefusesBadResolutionsStackingAndObjectsOffTheTree) {
    EXPECT_THAT([] { BlurFilter(1, 1, 0); },
                ::testing::ThrowsMessage<rt::ArgumentError>(::testing::StrEq("Resolution must be > 0")));
    auto filter = std::make_shared<ColorMatrixFilter>();
    EXPECT_THROW(filter->setResolution(-1), rt::ArgumentError);
    // NaN compares false with everything, so a plain test for values of 0 or less would let it
    // through.
    EXPECT_THROW(filter->setResolution(rt::num::kNaN), rt::ArgumentError);
    EXPECT_THROW(BlurFilter(1, 1, rt::num::kNaN), rt::ArgumentError);
    filter->setResolution(0.5);
    EXPECT_EQ(filter->resolution(), 0.5);

    // Compiling needs the object's place on the stage, and this quad was never added to a tree.
    auto loose = std::make_shared<display::Quad>(10, 10);
    EXPECT_THAT([&] { filter->compile(*loose); }, ::testing::ThrowsMessage<rt::Error>(::testing::StrEq(
                                                      "Filtered object must be on the stage.")));

    auto quad = addQuad(10, 10);
    quad->setFilter(filter);
    textures::RenderTexture target(64, 64, false);
    // The filtered quad hangs below the root, and a filter cannot run while the tree is drawn into
    // a render texture.
    EXPECT_THROW(target.draw(&root()), errors::IllegalOperationError);
    target.dispose();

    // The class is not meant to be instantiated, so its constructor throws.
    EXPECT_THROW(filters::FragmentFilterMode(), errors::AbstractClassError);
}

TEST_F(FragmentFilterTest, DisposingTheObjectDisposesItsFilter) {
    auto quad = addQuad(10, 10);
    auto filter = std::make_shared<ColorMatrixFilter>();
    quad->setFilter(filter);
    gpu->render();
    // Makes sure there is something to release; otherwise the last check would pass without
    // proving anything.
    ASSERT_FALSE(filter->passTextures().empty());
    // The argument true also disposes the removed quad, and that has to reach the filter and free
    // its textures.
    quad->removeFromParent(true);
    EXPECT_TRUE(filter->passTextures().empty());
}

} // namespace
} // namespace gpu2d::test
