/*
 * RenderSupport is tested here as the state of a frame: projection, matrix and clip stacks, blend
 * mode and the list of quad batches. Quads collect in the current batch until a differing state or
 * finishQuadBatch() sends it to the context, whose records the tests then read. nextFrame() resets
 * that state, so several tests call it to see what is kept, trimmed or dropped. The last tests
 * cover shader assembly and the sampler flags used in shader source.
 */
#include "Gpu2DFixture.h"

#include "gpu2d/core/RenderSupport.h"
#include "gpu2d/display/Image.h"
#include "gpu2d/display/Quad.h"
#include "gpu2d/display/QuadBatch.h"
#include "gpu2d/display/Sprite.h"
#include "gpu2d/textures/Texture.h"
#include "rt/lang/Error.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace gpu2d::test {
namespace {

using core::RenderSupport;
using ::testing::Contains;

// The assertion returns from this helper only: it guards the reads of the optional below, while
// the calling test carries on after the failure.
void expectNear(const std::optional<rt::Rectangle>& actual, const rt::Rectangle& expected) {
    ASSERT_TRUE(actual.has_value());
    EXPECT_NEAR(actual->x, expected.x, 1e-9);
    EXPECT_NEAR(actual->y, expected.y, 1e-9);
    EXPECT_NEAR(actual->width, expected.width, 1e-9);
    EXPECT_NEAR(actual->height, expected.height, 1e-9);
}

class RenderSupportTest : public Gpu2DFixture {
protected:
    void SetUp() override { startGpu2D(); }

    // Batches `count` quads whose blend mode alternates, so each is a batch of its own.
    void drawAlternating(RenderSupport& support, int count) {
        display::Quad quad(10, 10);
        for (int i = 0; i < count; ++i) {
            support.setBlendMode(i % 2 == 0 ? "normal" : "add");
            support.batchQuad(quad, 1.0);
        }
        // No later state change would push out the last batch, so it has to be finished by hand.
        support.finishQuadBatch();
    }

    // Compares the whole recorded text, arguments included, so a call with other arguments is not
    // counted.
    size_t countCalls(const std::string& call) {
        const auto& calls = context().calls();
        return static_cast<size_t>(std::count(calls.begin(), calls.end(), call));
    }
};

TEST_F(RenderSupportTest, StartsWithADefaultProjectionAndOneBatch) {
    RenderSupport support;
    EXPECT_EQ(support.quadBatches().size(), 1u);
    EXPECT_EQ(support.blendMode(), "normal");
    EXPECT_EQ(support.drawCount(), 0);
    // The default projection covers 400 x 300 units: 2 / 400 = 0.005 across and -2 / 300 down. The
    // minus turns y over, since it grows downwards on the stage and upwards in clip space.
    const rt::Matrix& projection = support.projectionMatrix();
    EXPECT_DOUBLE_EQ(projection.a, 0.005);
    EXPECT_DOUBLE_EQ(projection.d, -2.0 / 300);
    EXPECT_DOUBLE_EQ(projection.tx, -1);
    EXPECT_DOUBLE_EQ(projection.ty, 1);

    // The first two arguments are the top-left corner, so x = 100 maps to -1 and x = 100 + 1024 =
    // 1124 maps to 1.
    support.setOrthographicProjection(100, 0, 1024, 768);
    EXPECT_EQ(support.projectionMatrix().transformPoint(rt::Point(100, 0)), rt::Point(-1, 1));
    EXPECT_EQ(support.projectionMatrix().transformPoint(rt::Point(1124, 768)), rt::Point(1, -1));

    // "auto" keeps the mode in force, whereas nextFrame() puts "add" back to "normal".
    support.setBlendMode("auto");
    EXPECT_EQ(support.blendMode(), "normal");
    support.setBlendMode("add");
    support.nextFrame();
    EXPECT_EQ(support.blendMode(), "normal");
}

TEST_F(RenderSupportTest, ClipRectanglesNestAndBecomeTheScissor) {
    RenderSupport support;
    support.setOrthographicProjection(0, 0, 320, 240);
    EXPECT_EQ(support.pushClipRect(rt::Rectangle(0, 0, 100, 100)), rt::Rectangle(0, 0, 100, 100));
    // A nested rectangle is cut to the one around it: 50 to 150 within 0 to 100 leaves 50 to 100
    // on both axes.
    EXPECT_EQ(support.pushClipRect(rt::Rectangle(50, 50, 100, 100)), rt::Rectangle(50, 50, 50, 50));
    expectNear(context().state().scissor, rt::Rectangle(50, 50, 50, 50));
    support.popClipRect();
    expectNear(context().state().scissor, rt::Rectangle(0, 0, 100, 100));
    support.popClipRect();
    EXPECT_EQ(context().state().scissor, std::nullopt);
    // One pop more than there were pushes; the stack is already empty and must stay usable for the
    // push below.
    support.popClipRect();

    // This lies wholly outside the 320 x 240 area. The scissor becomes a single pixel at the
    // origin instead of an empty rectangle.
    support.pushClipRect(rt::Rectangle(500, 500, 10, 10));
    expectNear(context().state().scissor, rt::Rectangle(0, 0, 1, 1));
}

TEST_F(RenderSupportTest, BatchesUntilTheStateChanges) {
    RenderSupport support;
    support.setOrthographicProjection(0, 0, 320, 240);
    auto red = textures::Texture::fromColor(4, 4, 0xFFFF0000);
    auto blue = textures::Texture::fromColor(4, 4, 0xFF0000FF);
    display::Image first(red);
    display::Image second(red);
    display::Image third(blue);
    // Drops what the setup recorded, so that the counts below cover only the batching.
    context().clearRecords();

    support.batchQuad(first, 1.0, first.texture(), first.smoothing());
    support.batchQuad(second, 1.0, second.texture(), second.smoothing());
    EXPECT_TRUE(context().draws().empty());
    // The blue texture ends the batch of the two red images, which goes out as one draw of 2 * 2 =
    // 4 triangles. The blue quad itself waits for finishQuadBatch().
    support.batchQuad(third, 1.0, third.texture(), third.smoothing());
    ASSERT_EQ(context().draws().size(), 1u);
    EXPECT_EQ(context().draws()[0].numTriangles, 4);
    support.finishQuadBatch();
    EXPECT_EQ(context().draws().size(), 2u);
    EXPECT_EQ(support.drawCount(), 2);
    EXPECT_EQ(countCalls("setBlendFactors(one, oneMinusSourceAlpha)"), 2u);

    // The current batch is empty now, so finishing it again adds no draw.
    support.finishQuadBatch();
    EXPECT_EQ(support.drawCount(), 2);

    drawAlternating(support, 2);
    EXPECT_EQ(support.drawCount(), 4);
    EXPECT_THAT(context().calls(), Contains("setBlendFactors(one, one)"));
}

TEST_F(RenderSupportTest, TrimsBatchesWhenFewerThanHalfWereUsed) {
    struct Case {
        int firstFrameBatches;
        int secondFrameBatches;
        size_t remaining;
    };
    // Drawing n batches leaves n + 1 in the list. With 19 then 2, only 3 of 20 are in use and the
    // list is cut to 3. With 14 then 0, 1 of 15 is in use but the list is kept, so a short list is
    // not trimmed. With 15 then 7, 8 of 16 is exactly half, not fewer, and all stay.
    for (const Case& each : {Case{19, 2, 3}, Case{14, 0, 15}, Case{15, 7, 16}}) {
        RenderSupport support;
        drawAlternating(support, each.firstFrameBatches);
        support.nextFrame();
        drawAlternating(support, each.secondFrameBatches);
        // The index stands on the batch after the last used one.
        support.nextFrame();
        EXPECT_EQ(support.quadBatches().size(), each.remaining) << each.firstFrameBatches;
        support.dispose();
    }
}

TEST_F(RenderSupportTest, ClearsWithStraightChannelValues) {
    // The channels are 255, 128 and 0, each divided by 255. They are not multiplied by the alpha:
    // red stays 1.0 although alpha is 0.5.
    RenderSupport::clear(0xFF8000, 0.5);
    ASSERT_EQ(context().clears().size(), 1u);
    const auto& clear = context().clears()[0];
    EXPECT_EQ(clear.red, 1.0);
    EXPECT_NEAR(clear.green, 128 / 255.0, 1e-12);
    EXPECT_EQ(clear.blue, 0.0);
    EXPECT_EQ(clear.alpha, 0.5);
    EXPECT_EQ(clear.depth, 1.0);
    EXPECT_EQ(clear.stencil, 0u);
}

// A display object whose drawing fails, as a broken asset's would.
class FailingQuad : public display::Quad {
public:
    FailingQuad() : Quad(10, 10) {}
    void render(core::RenderSupport&, double) override { throw rt::Error("FailingQuad: drawing failed"); }
};

TEST_F(RenderSupportTest, AFailedRenderLeavesNoMatrixOrClipPushed) {
    RenderSupport support;
    support.setOrthographicProjection(0, 0, 320, 240);
    auto clipped = std::make_shared<display::Sprite>();
    clipped->setClipRect(rt::Rectangle(0, 0, 100, 100));
    auto inner = std::make_shared<display::Sprite>();
    clipped->addChild(inner);
    // Comes before the failing child, so one quad is already batched when the exception is thrown.
    inner->addChild(std::make_shared<display::Quad>(5, 5));
    inner->addChild(std::make_shared<FailingQuad>());

    // Gives the stack a depth of 1 beforehand. The failed render must undo its own pushes and no
    // more, so 1 remains, not 0.
    support.pushMatrix();
    EXPECT_THROW(clipped->render(support, 1.0), rt::Error);
    EXPECT_EQ(support.matrixStackSize(), 1);
    EXPECT_EQ(support.clipRectStackSize(), 0);

    // What a failed frame left is dropped, not drawn, when the next one starts.
    EXPECT_EQ(support.quadBatches()[0]->numQuads(), 1);
    support.nextFrame();
    EXPECT_EQ(support.matrixStackSize(), 0);
    EXPECT_EQ(support.quadBatches()[0]->numQuads(), 0);
    EXPECT_TRUE(context().draws().empty());

    // A clip left open at the end of a frame must not reach the next one: both the stack and the
    // scissor are reset.
    support.pushClipRect(rt::Rectangle(0, 0, 10, 10));
    support.nextFrame();
    EXPECT_EQ(support.clipRectStackSize(), 0);
    EXPECT_EQ(context().state().scissor, std::nullopt);
}

TEST_F(RenderSupportTest, ShadersThatDoNotAssembleAreRefusedWithTheirLine) {
    // Taken before the failures, to show at the end that refused shaders leave no GPU resource
    // behind.
    const size_t resourcesBefore = context().liveHandles().size();
    try {
        RenderSupport::assembleAgal("m44 op, va0, vc1\nmov v0", "mov oc, v0");
        FAIL();
    } catch (const rt::Error& error) {
        EXPECT_STREQ(error.what(),
                     "RenderSupport: the vertex shader does not assemble: error: wrong number of "
                     "operands. found 1 but expected 2.\n  at line 1 mov v0");
    }
    // This time the fragment source is at fault, and the name must stay unregistered although the
    // vertex source comes first.
    EXPECT_THROW(gpu->registerProgramFromSource("broken", "mov op, va0", "tex oc, v0, fs9"), rt::Error);
    EXPECT_FALSE(gpu->hasProgram("broken"));
    EXPECT_EQ(context().liveHandles().size(), resourcesBefore);
}

TEST(RenderSupport, TextureLookupFlagsNameTheSamplerOptions) {
    struct Case {
        const char* format;
        bool mipMapping;
        bool repeat;
        const char* smoothing;
        const char* flags;
    };
    // Without mipmaps the last flag is mipnone. With them it is miplinear for "trilinear" and
    // mipnearest for the other modes. "bgra" adds no format flag, while the compressed formats add
    // dxt1 or dxt5.
    const Case cases[] = {
        {"bgra", false, false, "bilinear", "<2d,clamp,linear,mipnone>"},
        {"compressed", true, true, "trilinear", "<2d,repeat,dxt1,linear,miplinear>"},
        {"bgra", true, false, "none", "<2d,clamp,nearest,mipnearest>"},
        {"compressedAlpha", true, false, "bilinear", "<2d,clamp,dxt5,linear,mipnearest>"},
    };
    for (const Case& each : cases)
        EXPECT_EQ(
            RenderSupport::getTextureLookupFlags(each.format, each.mipMapping, each.repeat, each.smoothing),
            each.flags);
}

} // namespace
} // namespace gpu2d::test
