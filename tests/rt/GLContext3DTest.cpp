/*
 * Draws small scenes through the GL implementation of the 3D context and compares single pixels of
 * the result. Most tests build a scene, assemble shader programs as bytecode, set constants,
 * textures or state, draw a quad, and read the back buffer into a bitmap. The picture used most
 * has a different colour in each corner, so a flip or a swapped axis shows up as a wrong colour.
 * Context state carries over from one draw to the next, so tests that loop over cases set again
 * what an earlier case changed. The last tests look at the window's own frame and at the
 * replacement of a lost context.
 */
#include "rt/gpu/GLContext3D.h"
#include "rt/app/Application.h"
#include "rt/lang/Error.h"
#include "rt/geom/Matrix3D.h"
#include "rt/gpu/RectangleTexture.h"
#include "rt/gpu/Stage3D.h"
#include "rt/gpu/Texture.h"

#include "AgalBytes.h"
#include "GLTestSupport.h"
#include "support/ManualClock.h"

#include <GLES3/gl3.h>
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using namespace vex::test::agal;
using vex::test::colorNear;
using vex::test::GLScene;

// Colours are written 0xAARRGGBB, here fully opaque.
constexpr uint32_t kRed = 0xFFFF0000;
constexpr uint32_t kGreen = 0xFF00FF00;
constexpr uint32_t kBlue = 0xFF0000FF;
constexpr uint32_t kWhite = 0xFFFFFFFF;

// 2 x 2: red, green over blue, white.
std::shared_ptr<rt::BitmapData> cornerBitmap() {
    auto bitmap = rt::BitmapData::create(2, 2, true, 0);
    bitmap->setPixel32(0, 0, kRed);
    bitmap->setPixel32(1, 0, kGreen);
    bitmap->setPixel32(0, 1, kBlue);
    bitmap->setPixel32(1, 1, kWhite);
    return bitmap;
}

// Samples texture 0 at the coordinates in varying 0. Nearest filtering is the default because
// blending between neighbouring texels would blur the colours the tests compare.
std::vector<uint8_t> textureFragmentProgram(uint32_t options = kNearest) {
    Program fragment(true);
    fragment.tex(reg(kOutput, 0), reg(kVarying, 0), 0, options);
    return fragment.bytes();
}

// Outputs fragment constant 0 unchanged, so the caller must set that constant before drawing.
std::vector<uint8_t> solidFragmentProgram() {
    Program fragment(true);
    fragment.op2(0x00, reg(kOutput, 0), reg(kConstant, 0));
    return fragment.bytes();
}

// Looks at the outermost pixels. Since the four colours differ, an image that is mirrored, turned
// or upside down fails at one corner at least.
void expectCorners(const rt::BitmapData& frame, int tolerance = 2) {
    const int last = GLScene::kSize - 1;
    EXPECT_TRUE(colorNear(frame.getPixel32(0, 0), kRed, tolerance));
    EXPECT_TRUE(colorNear(frame.getPixel32(last, 0), kGreen, tolerance));
    EXPECT_TRUE(colorNear(frame.getPixel32(0, last), kBlue, tolerance));
    EXPECT_TRUE(colorNear(frame.getPixel32(last, last), kWhite, tolerance));
}

// An ATF container (newer layout, version 3) with one level of raw DXT blocks.
std::vector<uint8_t> atfWithBlocks(int formatCode, int log2Size, const std::vector<uint8_t>& blocks) {
    std::vector<uint8_t> data{'A', 'T', 'F', 0, 0, 0, 0xFF, 3, 0, 0, 0, 0};
    data.push_back(static_cast<uint8_t>(formatCode));
    data.push_back(static_cast<uint8_t>(log2Size));
    data.push_back(static_cast<uint8_t>(log2Size));
    data.push_back(1);
    // Writes a length as four bytes, highest first: 8 becomes 0, 0, 0, 8.
    const auto putLength = [&](std::size_t length) {
        for (int shift = 24; shift >= 0; shift -= 8)
            data.push_back(static_cast<uint8_t>(length >> shift));
    };
    putLength(blocks.size());
    data.insert(data.end(), blocks.begin(), blocks.end());
    for (int empty = 0; empty < 3; ++empty)
        putLength(0);
    // The total length is known only now, so it goes into the four bytes reserved at offset 8. It
    // excludes the 12-byte header: with one 8-byte block it counts 4 bytes of format fields, 4 of
    // length, 8 of data and 12 for the three empty lengths, which makes 28.
    const std::size_t length = data.size() - 12;
    for (int index = 0; index < 4; ++index)
        data[8 + index] = static_cast<uint8_t>(length >> (24 - 8 * index));
    return data;
}

// Colour 0 red, colour 1 blue; texel rows use index 0, 1, 2 and 3.
std::vector<uint8_t> dxt1Rows() {
    return {0x00, 0xF8, 0x1F, 0x00, 0x00, 0x55, 0xAA, 0xFF};
}

TEST(GLContext3D, ClearFillsTheBackBufferThatDrawToBitmapDataReads) {
    VEX_REQUIRE_GL();
    GLScene scene;
    scene.context->clear(1, 0.5, 0, 1);
    // Half intensity is 127.5 of 255, so the green channel may round to 0x7F or 0x80; the
    // tolerance of 1 admits both.
    EXPECT_TRUE(colorNear(scene.readBack()->getPixel32(7, 19), 0xFFFF8000, 1));
    // The frame holds premultiplied colour, as the bitmap stores it.
    scene.context->clear(0.5, 0, 0, 0.5);
    // getPixel32 divides the colour by its alpha: stored red 0.5 over alpha 0.5 reads as full red
    // 0xFF with alpha 0x80.
    EXPECT_TRUE(colorNear(scene.readBack()->getPixel32(0, 0), 0x80FF0000, 2));
}

TEST(GLContext3D, AntiAliasedBackBufferResolvesForReadBack) {
    VEX_REQUIRE_GL();
    GLScene scene;
    scene.context->configureBackBuffer(32, 32, 4, true);
    scene.context->clear(0, 0, 1, 1);
    scene.context->setProgramConstantsFromVector("fragment", 0, std::vector<double>{0, 1, 0, 1});
    // Draws green over the blue clear, so the resolved pixel proves that the draw arrived and not
    // just the clear.
    scene.draw(scene.makeProgram(solidFragmentProgram()));
    EXPECT_TRUE(colorNear(scene.readBack()->getPixel32(10, 10), kGreen));
}

struct TextureCase {
    const char* name;
    const char* format;
    bool isRectangle;
    // The table can ask for 0 even with the packed formats, because the corner colours use channel
    // values of 0 and 255 alone, which survive 4, 5 or 6 bits exactly.
    int tolerance;
};

TEST(GLContext3D, TexturedQuadShowsTheTexturesTopLeftAtTheTopLeft) {
    VEX_REQUIRE_GL();
    const TextureCase cases[] = {
        {"bgra", "bgra", false, 0},
        {"bgra rectangle", "bgra", true, 0},
        {"4444", "bgraPacked4444", false, 0},
        {"565 rectangle", "bgrPacked565", true, 0},
    };
    GLScene scene;
    const auto program = scene.makeProgram(textureFragmentProgram());
    for (const TextureCase& textureCase : cases) {
        SCOPED_TRACE(textureCase.name);
        std::shared_ptr<rt::TextureBase> texture;
        if (textureCase.isRectangle) {
            auto rectangle = scene.context->createRectangleTexture(2, 2, textureCase.format, false);
            rectangle->uploadFromBitmapData(*cornerBitmap());
            texture = rectangle;
        } else {
            auto square = scene.context->createTexture(2, 2, textureCase.format, false);
            square->uploadFromBitmapData(*cornerBitmap());
            texture = square;
        }
        // Wipes the previous case's picture; otherwise a draw that did nothing would still show
        // the right corners.
        scene.context->clear(0, 0, 0, 0);
        scene.context->setTextureAt(0, texture);
        scene.draw(program);
        expectCorners(*scene.readBack(), textureCase.tolerance);
    }
}

TEST(GLContext3D, RepeatWrapTilesTheTexture) {
    VEX_REQUIRE_GL();
    GLScene scene;
    auto texture = scene.context->createTexture(2, 2, "bgra", false);
    texture->uploadFromBitmapData(*cornerBitmap());
    // v0 = va1 * 2: the quad shows the texture twice across and down.
    Program vertex(false);
    vertex.op2(0x00, reg(kOutput, 0), reg(kAttribute, 0));
    vertex.op(0x03, reg(kVarying, 0), reg(kAttribute, 1), reg(kConstant, 0));
    scene.context->setProgramConstantsFromVector("vertex", 0, std::vector<double>{2, 2, 1, 1});
    scene.context->setTextureAt(0, texture);
    scene.draw(scene.makeProgram(textureFragmentProgram(kRepeat), vertex));
    const auto frame = scene.readBack();
    // On the 32-pixel frame, pixel 18 has the coordinate 18.5 / 32 * 2 = 1.16, which wraps to
    // 0.16, the left column. With clamping it would stay in the right column and show green.
    EXPECT_TRUE(colorNear(frame->getPixel32(18, 2), kRed));
    EXPECT_TRUE(colorNear(frame->getPixel32(26, 26), kWhite));
}

TEST(GLContext3D, RenderToTextureKeepsOrientationWhenSampled) {
    VEX_REQUIRE_GL();
    GLScene scene;
    auto source = scene.context->createTexture(2, 2, "bgra", false);
    source->uploadFromBitmapData(*cornerBitmap());
    auto target = scene.context->createTexture(32, 32, "bgra", true);
    const auto program = scene.makeProgram(textureFragmentProgram());

    // GL counts framebuffer rows from the bottom while these textures count from the top. Drawing
    // into a texture and then sampling it would turn the picture over if the two passes did not
    // agree.
    scene.context->setRenderToTexture(target);
    scene.context->clear(0, 0, 0, 0);
    scene.context->setTextureAt(0, source);
    scene.draw(program);

    // Must come before the texture is sampled: in GL, reading a texture that is also the current
    // render target gives undefined results.
    scene.context->setRenderToBackBuffer();
    scene.context->clear(0, 0, 0, 0);
    scene.context->setTextureAt(0, target);
    scene.draw(program);
    expectCorners(*scene.readBack());
}

TEST(GLContext3D, ScissorRectangleCountsFromTheTopLeft) {
    VEX_REQUIRE_GL();
    GLScene scene;
    auto target = scene.context->createRectangleTexture(32, 32, "bgra", true);
    const auto solid = scene.makeProgram(solidFragmentProgram());
    scene.context->setProgramConstantsFromVector("fragment", 0, std::vector<double>{1, 0, 0, 1});

    // Into a texture, then copied to the back buffer, and straight into the back buffer.
    for (const bool isTextureTarget : {true, false}) {
        SCOPED_TRACE(isTextureTarget ? "texture" : "back buffer");
        if (isTextureTarget)
            scene.context->setRenderToTexture(target);
        else
            scene.context->setRenderToBackBuffer();
        scene.context->clear(0, 0, 0, 1);
        // Covers x 0 to 15 and y 0 to 7, so (15, 7) is the last pixel inside, while (20, 2) lies
        // outside to the right and (2, 12) below. Counted from the bottom, the red area would sit
        // in rows 24 to 31 instead.
        scene.context->setScissorRectangle(rt::Rectangle(0, 0, 16, 8));
        scene.draw(solid);
        // Lift the restriction before the copy below, or the copy would be clipped to the same
        // rectangle.
        scene.context->setScissorRectangle(std::nullopt);
        if (isTextureTarget) {
            scene.context->setRenderToBackBuffer();
            scene.context->setTextureAt(0, target);
            scene.draw(scene.makeProgram(textureFragmentProgram()));
        }
        const auto frame = scene.readBack();
        EXPECT_TRUE(colorNear(frame->getPixel32(2, 2), kRed));
        EXPECT_TRUE(colorNear(frame->getPixel32(15, 7), kRed));
        EXPECT_TRUE(colorNear(frame->getPixel32(20, 2), 0xFF000000));
        EXPECT_TRUE(colorNear(frame->getPixel32(2, 12), 0xFF000000));
    }
}

struct BlendCase {
    const char* source;
    const char* destination;
    uint32_t expected; // raw frame pixel 0xAARRGGBB
};

TEST(GLContext3D, BlendFactorsCombineSourceAndDestination) {
    VEX_REQUIRE_GL();
    // Destination opaque blue; source (1, 0, 0, 0.5).
    const BlendCase cases[] = {
        {"one", "zero", 0x80FF0000},
        {"sourceAlpha", "oneMinusSourceAlpha", 0xBF800080},
        {"one", "one", 0xFFFF00FF},
        {"destinationColor", "zero", 0x80000000},
        {"zero", "oneMinusSourceColor", 0x800000FF},
        {"oneMinusDestinationAlpha", "destinationAlpha", 0xFF0000FF},
    };
    GLScene scene;
    const auto solid = scene.makeProgram(solidFragmentProgram());
    scene.context->setProgramConstantsFromVector("fragment", 0, std::vector<double>{1, 0, 0, 0.5});
    for (const BlendCase& blend : cases) {
        SCOPED_TRACE(std::string(blend.source) + ", " + blend.destination);
        scene.context->setBlendFactors("one", "zero");
        scene.context->clear(0, 0, 1, 1);
        scene.context->setBlendFactors(blend.source, blend.destination);
        scene.draw(solid);
        // Compares the stored pixel, since getPixel32 would divide the colour by alpha and hide
        // what the blend produced.
        EXPECT_TRUE(colorNear(scene.readBack()->premultipliedPixel(9, 9), blend.expected));
    }
}

// The window's native layers are composited with the same GL context, which
// leaves blending off: the next frame's draws must blend all the same.
TEST(GLContext3D, BlendingHoldsAfterAnotherUserOfTheGLContextTurnsItOff) {
    VEX_REQUIRE_GL();
    GLScene scene;
    const auto solid = scene.makeProgram(solidFragmentProgram());
    // A fully transparent source makes the two outcomes differ: blended, it leaves the blue as it
    // was; unblended, it overwrites it with zeros.
    scene.context->setProgramConstantsFromVector("fragment", 0, std::vector<double>{0, 0, 0, 0});
    scene.context->setBlendFactors("one", "zero");
    scene.context->clear(0, 0, 1, 1);
    // Calls GL directly, so the context under test is not told about the change.
    glDisable(GL_BLEND);
    scene.context->setBlendFactors("one", "oneMinusSourceAlpha");
    scene.draw(solid);
    EXPECT_TRUE(colorNear(scene.readBack()->premultipliedPixel(9, 9), 0xFF0000FF));
}

// The leak checker stops every thread at exit: the driver must have left
// none of its own running (see glTestWindow).
TEST(GLContext3D, DrawingLeavesNoDriverThreadsRunning) {
    VEX_REQUIRE_GL();
    GLScene scene;
    scene.context->clear(0, 0, 1, 1);
    scene.draw(scene.makeProgram(solidFragmentProgram()));
    // Reading pixels makes the driver carry out the draw, so threads it starts for that work would
    // exist by now.
    ASSERT_NE(scene.readBack(), nullptr);
    // Linux lists one folder here for each thread of the process, and its comm file holds the
    // thread's name.
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
        std::string name;
        std::getline(std::ifstream(task.path() / "comm"), name);
        EXPECT_FALSE(name.starts_with("llvmpipe") || name.find("disk$") != std::string::npos) << name;
    }
}

TEST(GLContext3D, MatrixConstantsTransposedTransformPositions) {
    VEX_REQUIRE_GL();
    GLScene scene;
    rt::Matrix3D matrix;
    // Together the two entries give x' = 0.5 * x - 0.5, so -1 stays at -1 and 1 moves to 0. The
    // quad then ends at the middle of the frame: column 4 is red and column 28 keeps the black of
    // the clear.
    matrix.setAt(0, 0, 0.5);  // x * 0.5
    matrix.setAt(0, 3, -0.5); // - 0.5: the quad covers the left half
    Program vertex(false);
    vertex.op(0x18, reg(kOutput, 0), reg(kAttribute, 0), reg(kConstant, 0));
    vertex.op2(0x00, reg(kVarying, 0), reg(kAttribute, 1));
    scene.context->setProgramConstantsFromMatrix("vertex", 0, matrix, true);
    scene.context->setProgramConstantsFromVector("fragment", 0, std::vector<double>{1, 0, 0, 1});
    scene.context->clear(0, 0, 0, 1);
    scene.draw(scene.makeProgram(solidFragmentProgram(), vertex));
    const auto frame = scene.readBack();
    EXPECT_TRUE(colorNear(frame->getPixel32(4, 16), kRed));
    EXPECT_TRUE(colorNear(frame->getPixel32(28, 16), 0xFF000000));
}

// The parameter picks the decoder: true leaves the blocks to the GPU, false disables S3TC so that
// they are decoded on the CPU. Both runs have to meet the same expected pixels.
class GLCompressedTexture : public ::testing::TestWithParam<bool> {};

TEST_P(GLCompressedTexture, DecodesDxt1AndDxt5Blocks) {
    VEX_REQUIRE_GL();
    rt::GLContext3D::Options options;
    options.isS3tcDisabled = !GetParam();
    GLScene scene(options);
    // Skips the GPU run alone; the CPU run does not depend on the extension.
    if (GetParam() && !scene.context->usesS3tc())
        GTEST_SKIP() << "the GPU has no S3TC";
    const auto program = scene.makeProgram(textureFragmentProgram());

    auto dxt1 = scene.context->createTexture(4, 4, "compressed", false);
    // A log2 size of 2 makes a 4 x 4 texture, which is exactly one block.
    dxt1->uploadCompressedTexture(atfWithBlocks(3, 2, dxt1Rows()));
    scene.context->setTextureAt(0, dxt1);
    scene.draw(program);
    auto frame = scene.readBack();
    // Four texel rows over 32 pixels are 8 pixels each, so y = 4, 12, 20 and 28 fall in the middle
    // of rows 0 to 3, away from the edges.
    EXPECT_TRUE(colorNear(frame->premultipliedPixel(16, 4), kRed));
    EXPECT_TRUE(colorNear(frame->premultipliedPixel(16, 12), kBlue));
    // Index 2 is two thirds of colour 0 and one third of colour 1: red 170 (0xAA) and blue 85
    // (0x55). Index 3 has the shares swapped. The wider tolerance leaves room for decoders that
    // round differently.
    EXPECT_TRUE(colorNear(frame->premultipliedPixel(16, 20), 0xFFAA0055, 4));
    EXPECT_TRUE(colorNear(frame->premultipliedPixel(16, 28), 0xFF5500AA, 4));

    // Alpha 255 and 0 with eight steps; texel rows use alpha index 0, 1, 2, 7.
    std::vector<uint8_t> dxt5{0xFF, 0x00, 0x00, 0x90, 0x24, 0x92, 0xF4, 0xFF};
    const std::vector<uint8_t> colorBlock{0x00, 0xF8, 0x1F, 0x00, 0x00, 0x00, 0x00, 0x00};
    dxt5.insert(dxt5.end(), colorBlock.begin(), colorBlock.end());
    auto withAlpha = scene.context->createTexture(4, 4, "compressedAlpha", false);
    withAlpha->uploadCompressedTexture(atfWithBlocks(5, 2, dxt5));
    scene.context->setTextureAt(0, withAlpha);
    scene.draw(program);
    frame = scene.readBack();
    EXPECT_TRUE(colorNear(frame->premultipliedPixel(16, 4), 0xFFFF0000));
    // Alpha is 0 while red stays 0xFF, which getPixel32 could not show; hence the raw pixel. The
    // two rows below have interpolated alpha: 255 * 6 / 7 is about 219 (0xDB), and 255 / 7 is
    // about 36 (0x24).
    EXPECT_TRUE(colorNear(frame->premultipliedPixel(16, 12), 0x00FF0000));
    EXPECT_TRUE(colorNear(frame->premultipliedPixel(16, 20), 0xDBFF0000, 3));
    EXPECT_TRUE(colorNear(frame->premultipliedPixel(16, 28), 0x24FF0000, 3));
}

INSTANTIATE_TEST_SUITE_P(GpuOrCpu, GLCompressedTexture, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "S3tc" : "CpuDecoded"; });

TEST(GLContext3D, PresentShowsTheBackBufferRightWayUpAtTheStage3DPosition) {
    VEX_REQUIRE_GL();
    GLScene scene;
    auto texture = scene.context->createTexture(2, 2, "bgra", false);
    texture->uploadFromBitmapData(*cornerBitmap());
    scene.context->setTextureAt(0, texture);
    scene.context->clear(0, 0, 0, 1);
    scene.draw(scene.makeProgram(textureFragmentProgram()));
    // Moves the picture's top left to (8, 4) in the window, so the opposite edges lie 31 pixels
    // further on, and (2, 2) falls outside the picture.
    scene.context->setPresentPosition(8, 4);
    scene.context->present();
    // Reads the window rather than the back buffer, because the position and the orientation on
    // screen are settled by present().
    const auto frame = vex::test::glTestWindow().window->readFrame();
    EXPECT_TRUE(colorNear(frame->getPixel32(8, 4), kRed));
    EXPECT_TRUE(colorNear(frame->getPixel32(8 + 31, 4), kGreen));
    EXPECT_TRUE(colorNear(frame->getPixel32(8, 4 + 31), kBlue));
    EXPECT_TRUE(colorNear(frame->getPixel32(2, 2), 0xFF000000));
}

TEST(GLContext3D, LostContextComesBackThroughTheStage3D) {
    VEX_REQUIRE_GL();
    rt::Application::reset();
    vex::test::ManualClock::Installed clock;
    auto stage3D = rt::Stage3D::create(vex::test::glTestWindow().window->contextFactory());
    // Collects a context for each creation event, so the count tells whether a request or a loss
    // led to exactly one new context.
    std::vector<std::shared_ptr<rt::Context3D>> created;
    stage3D->addEventListener("context3DCreate",
                              [&](rt::Event&) { created.push_back(stage3D->context3D()); });
    stage3D->requestContext3D("auto", "standard");
    rt::Application::instance().runFrame();
    ASSERT_EQ(created.size(), 1u);
    EXPECT_EQ(created[0]->driverInfo().find("Software"), std::string::npos);
    EXPECT_EQ(created[0]->profile(), "standard");

    auto buffer = created[0]->createVertexBuffer(4, 2);
    created[0]->dispose(true);
    EXPECT_EQ(created[0]->driverInfo(), "Disposed");
    // The data has the right size, 4 vertices of 2 floats, so the error stems from the disposed
    // context and not from a bad argument.
    EXPECT_THROW(buffer->uploadFromVector(std::vector<float>(8), 0, 4), rt::Error);

    // The replacement arrives through the same event as the first context, after time has moved on
    // and a frame has run.
    clock->advance(40);
    rt::Application::instance().runFrame();
    ASSERT_EQ(created.size(), 2u);
    ASSERT_NE(created[1], created[0]);
    // The new context is a different object, so it gets its own back buffer before anything is
    // drawn.
    created[1]->configureBackBuffer(32, 32, 0, false);
    created[1]->clear(0, 1, 0, 1);
    auto frame = rt::BitmapData::create(32, 32);
    created[1]->drawToBitmapData(*frame);
    EXPECT_TRUE(colorNear(frame->getPixel32(3, 3), kGreen));
    stage3D.reset();
    // The vector shares ownership of the contexts, so it is emptied, after the stage has been
    // released, before the application is reset.
    created.clear();
    rt::Application::reset();
}

} // namespace
