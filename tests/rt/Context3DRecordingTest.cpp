/*
 * Exercises RecordingContext3D, a context that keeps what it is told in place of drawing it: call
 * lines, draws and clears with the state they used, and uploaded data by resource handle. The
 * first fixture builds a context directly and checks records, argument checks and upload layouts.
 * The second goes through Stage3D and the Application's frames, since contexts and events arrive
 * there on a later frame than the request. The AGAL programs and ATF containers the tests upload
 * are assembled in memory by small helpers.
 */
#include "rt/app/Application.h"
#include "rt/events/ErrorEvent.h"
#include "rt/geom/Matrix3D.h"
#include "rt/gpu/IndexBuffer3D.h"
#include "rt/gpu/Program3D.h"
#include "rt/gpu/RecordingContext3D.h"
#include "rt/gpu/RectangleTexture.h"
#include "rt/gpu/Stage3D.h"
#include "rt/gpu/Texture.h"
#include "rt/gpu/VertexBuffer3D.h"
#include "rt/image/BitmapData.h"
#include "rt/lang/Error.h"

#include "AgalBytes.h"
#include "support/ManualClock.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace {

using namespace vex::test::agal;
using rt::RecordingContext3D;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Reads attributes 0 and 1, which is why makeQuad() binds two vertex streams. Attribute 1 goes
// through varying 0 to the fragment program, which uses it as the texture coordinate.
std::vector<uint8_t> vertexProgram() {
    Program program(false);
    program.op(0x18, reg(kOutput, 0), reg(kAttribute, 0), reg(kConstant, 1));
    program.op2(0x00, reg(kVarying, 0), reg(kAttribute, 1));
    return program.bytes();
}

// Samples texture 0 at varying 0, so it relies on the vertex program above to write that varying
// and on a texture bound at sampler 0.
std::vector<uint8_t> fragmentProgram() {
    Program program(true);
    program.tex(reg(kOutput, 0), reg(kVarying, 0), 0, kLinear);
    return program.bytes();
}

class Context3DRecording : public ::testing::Test {
protected:
    // The context member has its own initializer, which runs before this body, so it already
    // exists here.
    Context3DRecording() { context->configureBackBuffer(64, 32, 0, false); }

    // Keeps the bound resources at hand so that a test can compare them with those in a recorded
    // state, or look up their data by handle.
    struct Quad {
        std::shared_ptr<rt::VertexBuffer3D> vertices;
        std::shared_ptr<rt::IndexBuffer3D> indices;
        std::shared_ptr<rt::Program3D> program;
        std::shared_ptr<rt::Texture> texture;
    };
    // Leaves everything a draw needs bound on the context. The buffer has 4 vertices of 4 numbers,
    // so 16 in all: numbers 0 and 1 of a vertex feed attribute 0, and numbers 2 and 3 feed
    // attribute 1. The six indices make two triangles that share the edge between vertices 1 and
    // 2.
    Quad makeQuad() {
        Quad quad;
        quad.vertices = context->createVertexBuffer(4, 4);
        quad.vertices->uploadFromVector(std::vector<double>(16, 0.5), 0, 4);
        quad.indices = context->createIndexBuffer(6);
        quad.indices->uploadFromVector(std::vector<uint16_t>{0, 1, 2, 1, 3, 2}, 0, 6);
        quad.program = context->createProgram();
        quad.program->upload(vertexProgram(), fragmentProgram());
        quad.texture = context->createTexture(2, 2, "bgra", false);
        context->setProgram(quad.program);
        context->setVertexBufferAt(0, quad.vertices, 0, "float2");
        context->setVertexBufferAt(1, quad.vertices, 2, "float2");
        context->setTextureAt(0, quad.texture);
        return quad;
    }

    std::shared_ptr<RecordingContext3D> context = RecordingContext3D::create();
};

TEST_F(Context3DRecording, RecordsDrawsWithTheStateTheyUsed) {
    Quad quad = makeQuad();
    context->setBlendFactors("one", "oneMinusSourceAlpha");
    context->setScissorRectangle(rt::Rectangle(1, 2, 30, 40));
    context->setProgramConstantsFromVector("vertex", 0, std::vector<double>{0.5, 0.5, 0.5, 1});
    // Drops the setup calls from the log but leaves the current state and the uploaded data alone,
    // so the draw below still sees the blending, scissor and constants set above.
    context->clearRecords();
    context->drawTriangles(quad.indices, 3, 1);

    ASSERT_EQ(context->draws().size(), 1u);
    const RecordingContext3D::Draw& draw = context->draws()[0];
    EXPECT_EQ(draw.numTriangles, 1);
    // Drawing starts at index 3 and covers one triangle, so of 0, 1, 2, 1, 3, 2 only the last
    // three are recorded.
    EXPECT_THAT(draw.indices, ElementsAre(1, 3, 2));
    EXPECT_EQ(draw.state.program, quad.program);
    EXPECT_EQ(draw.state.sourceFactor, rt::Context3DBlendFactor::One);
    EXPECT_EQ(draw.state.destinationFactor, rt::Context3DBlendFactor::OneMinusSourceAlpha);
    // The rectangle is recorded as it was given, although 2 + 40 reaches past the back buffer's
    // height of 32.
    EXPECT_EQ(draw.state.scissor, rt::Rectangle(1, 2, 30, 40));
    EXPECT_EQ(draw.state.samplers[0], quad.texture);
    EXPECT_EQ(draw.state.attributes[1].bufferOffset, 2);
    EXPECT_EQ(draw.state.vertexConstants[3], 1.0f);
    EXPECT_THAT(context->calls(),
                ElementsAre("drawTriangles(#" + std::to_string(quad.indices->handle()) + ", 3, 1)"));
    EXPECT_EQ(context->programUpload(quad.program->handle()).fragmentByteCode, fragmentProgram());
    EXPECT_THAT(context->vertexData(quad.vertices->handle()), ::testing::Each(0.5f));
}

TEST_F(Context3DRecording, LogsEveryCallByTheRuntimesNames) {
    auto target = context->createRectangleTexture(8, 8, "bgra", true);
    context->clearRecords();
    context->setRenderToTexture(target);
    context->clear(1, 0, 0, 1);
    context->setRenderToBackBuffer();
    context->setCulling("back");
    context->setDepthTest(false, "always");
    context->setScissorRectangle(std::nullopt);
    const std::string handle = "#" + std::to_string(target->handle());
    // Arguments the caller left out are logged with their defaults: clear(1, 0, 0, 1) gains 1, 0,
    // 7, and setRenderToTexture gains false, 0, 0.
    EXPECT_THAT(context->calls(),
                ElementsAre("setRenderToTexture(" + handle + ", false, 0, 0)", "clear(1, 0, 0, 1, 1, 0, 7)",
                            "setRenderToBackBuffer()", "setCulling(back)", "setDepthTest(false, always)",
                            "setScissorRectangle(null)"));
    ASSERT_EQ(context->clears().size(), 1u);
    // The clear remembers the target that was bound when it ran, even though the back buffer was
    // selected afterwards.
    EXPECT_EQ(context->clears()[0].renderTarget, target);
}

// Switching the call lines off affects only the text log. The culling call made meanwhile is not
// added later either: after switching back on, the log holds just the new call.
TEST_F(Context3DRecording, WithoutCallLinesTheStateAndClearsAreStillRecorded) {
    context->clearRecords();
    context->setRecordsCalls(false);
    context->setCulling("back");
    context->clear(0, 1, 0, 1);
    EXPECT_TRUE(context->calls().empty());
    EXPECT_EQ(context->clears().size(), 1u);
    context->setRecordsCalls(true);
    context->setCulling("none");
    EXPECT_THAT(context->calls(), ElementsAre("setCulling(none)"));
}

TEST_F(Context3DRecording, MatrixConstantsFillRowsWhenTransposedAndColumnsOtherwise) {
    rt::Matrix3D matrix;
    // Every element holds its own index, so the values found in the registers show directly which
    // elements were copied and in what order.
    for (int index = 0; index < 16; ++index)
        matrix.rawData()[static_cast<std::size_t>(index)] = index;
    // A register is four floats, so register 4 starts at float 16 of the vertex constants.
    context->setProgramConstantsFromMatrix("vertex", 4, matrix, true);
    context->setProgramConstantsFromMatrix("fragment", 0, matrix, false);
    const std::vector<float>& vertex = context->state().vertexConstants;
    const std::vector<float>& fragment = context->state().fragmentConstants;
    // vc4 is the first row: rawData 0, 4, 8, 12.
    EXPECT_THAT(std::vector<float>(vertex.begin() + 16, vertex.begin() + 20), ElementsAre(0, 4, 8, 12));
    // Without transposing, the raw data is copied straight through, and the first register gets
    // elements 0 to 3.
    EXPECT_THAT(std::vector<float>(fragment.begin(), fragment.begin() + 4), ElementsAre(0, 1, 2, 3));
}

TEST_F(Context3DRecording, ConstantsTakeAPartialLastRegisterAndRefuseTooManyRegisters) {
    // Six numbers fill register 26 and half of register 27. The last one lands at float 26 * 4 + 5
    // = 109.
    context->setProgramConstantsFromVector("fragment", 26, std::vector<double>{1, 2, 3, 4, 5, 6});
    EXPECT_EQ(context->state().fragmentConstants[26 * 4 + 5], 6.0f);
    // Eight numbers from register 27 would need registers 27 and 28, one more than the fragment
    // constants have.
    EXPECT_THROW(context->setProgramConstantsFromVector("fragment", 27, std::vector<double>(8, 1.0)),
                 rt::RangeError);
    // An explicit count of 2 registers needs 8 numbers, and only 4 are passed.
    EXPECT_THROW(context->setProgramConstantsFromVector("vertex", 0, std::vector<double>(4, 1.0), 2),
                 rt::RangeError);
    EXPECT_THROW(context->setProgramConstantsFromVector("pixel", 0, std::vector<double>(4, 1.0)),
                 rt::ArgumentError);
}

TEST_F(Context3DRecording, RefusesWhatTheRuntimeRefuses) {
    Quad quad = makeQuad();
    EXPECT_THROW(context->setBlendFactors("sourceAlpha", "oneMinusSource"), rt::ArgumentError);
    // A vertex has 4 numbers, and two floats from offset 3 would end at 5.
    EXPECT_THROW(context->setVertexBufferAt(0, quad.vertices, 3, "float2"), rt::RangeError);
    // A plain texture needs sides that are powers of two, and 3 is not one.
    EXPECT_THROW(context->createTexture(3, 4, "bgra", false), rt::ArgumentError);
    EXPECT_THROW(context->createRectangleTexture(4, 4, "compressed", false), rt::ArgumentError);
    // Two triangles from index 3 need indices 3 to 8, but the buffer holds only 6.
    EXPECT_THROW(context->drawTriangles(quad.indices, 3, 2), rt::RangeError);
    // Three vertices from vertex 2 would end at 5 in a buffer of 4, and the 8 numbers cover only
    // two of them.
    EXPECT_THROW(quad.vertices->uploadFromVector(std::vector<double>(8, 0.0), 2, 3), rt::RangeError);
    EXPECT_THROW(quad.texture->uploadFromBitmapData(*rt::BitmapData::create(1, 4)), rt::ArgumentError);

    // Unbinds a stream that the vertex program still reads. The message must name the register, so
    // the error is caught and inspected by hand; EXPECT_THROW would check only its type.
    context->setVertexBufferAt(1, nullptr);
    try {
        context->drawTriangles(quad.indices);
        ADD_FAILURE() << "drew without va1";
    } catch (const rt::Error& error) {
        EXPECT_THAT(error.what(), HasSubstr("va1"));
    }
    context->setProgram(context->createProgram());
    EXPECT_THROW(context->drawTriangles(quad.indices), rt::Error);
}

TEST_F(Context3DRecording, MipLevelsTakeTheTopLeftAreaOfALargerBitmap) {
    auto texture = context->createTexture(4, 4, "bgra", false);
    auto canvas = rt::BitmapData::create(2, 2, true, 0xFF000000);
    canvas->setPixel32(0, 0, 0xFFFF0000);
    // Level 2 of a 4 by 4 texture is 1 by 1, so only the top left pixel of the 2 by 2 bitmap is
    // stored. Its opaque red comes out in B, G, R, A order as 00 00 FF FF.
    texture->uploadFromBitmapData(*canvas, 2);
    EXPECT_EQ(context->textureLevels(texture->handle()).at(2).data,
              (std::vector<uint8_t>{0x00, 0x00, 0xFF, 0xFF}));
}

TEST_F(Context3DRecording, ForgettingReleasedResourcesKeepsTheLiveOnes) {
    auto bitmap = rt::BitmapData::create(2, 2, true, 0xFF000000);
    auto released = context->createTexture(2, 2, "bgra", false);
    auto live = context->createTexture(2, 2, "bgra", false);
    released->uploadFromBitmapData(*bitmap);
    live->uploadFromBitmapData(*bitmap);
    // The number is noted before dispose(), because the lookups below go by handle and not through
    // the texture object.
    const uint32_t releasedHandle = released->handle();
    released->dispose();
    // Disposing a texture does not discard what was recorded for it, so a test can still inspect
    // it. forgetReleased() is the step that removes it, and a lookup throws from then on.
    EXPECT_EQ(context->textureLevels(releasedHandle).size(), 1u);
    context->forgetReleased();
    EXPECT_ANY_THROW(context->textureLevels(releasedHandle));
    EXPECT_EQ(context->textureLevels(live->handle()).size(), 1u);
    EXPECT_EQ(context->liveHandles(), std::vector<uint32_t>{live->handle()});
}

TEST_F(Context3DRecording, BitmapUploadsStoreTheFormatsLayout) {
    auto bitmap = rt::BitmapData::create(1, 1, true, 0x80FF8000);
    // The pixel 0x80FF8000 has alpha 128, red 255, green 128 and blue 0. Multiplied by alpha, red
    // becomes 128 and green 64. The packed formats keep the top bits of these and store 16 bits
    // with the low byte first: 0x8840 becomes 40 88, and 0x8200 becomes 00 82.
    const std::vector<std::pair<const char*, std::vector<uint8_t>>> cases = {
        // Premultiplied B, G, R, A.
        {"bgra", {0x00, 0x40, 0x80, 0x80}},
        // 0xARGB: 8, 8, 4, 0.
        {"bgraPacked4444", {0x40, 0x88}},
        // R 16, G 16, B 0 in 5, 6, 5 bits.
        {"bgrPacked565", {0x00, 0x82}},
    };
    for (const auto& [format, expected] : cases) {
        SCOPED_TRACE(format);
        auto texture = context->createTexture(1, 1, format, false);
        texture->uploadFromBitmapData(*bitmap);
        EXPECT_EQ(context->textureLevels(texture->handle()).at(0).data, expected);
    }
}

// Builds a square container, since the one log2Size serves for both width and height: 4 means 16
// by 16. The three zero bytes after the signature are the container's length field, which is left
// unfilled here.
std::vector<uint8_t> atf(int formatCode, int log2Size, int levels,
                         const std::vector<std::vector<uint8_t>>& blobs) {
    // Older layout: 24-bit lengths.
    std::vector<uint8_t> data{'A',
                              'T',
                              'F',
                              0,
                              0,
                              0,
                              static_cast<uint8_t>(formatCode),
                              static_cast<uint8_t>(log2Size),
                              static_cast<uint8_t>(log2Size),
                              static_cast<uint8_t>(levels)};
    for (const std::vector<uint8_t>& blob : blobs) {
        // The length goes in front of each blob with the high byte first; a blob of 128 bytes gets
        // 00 00 80. The top byte is fixed at 0, so a blob must stay below 65536 bytes. An empty
        // blob still writes its three length bytes, which keeps the ones after it in position.
        data.push_back(0);
        data.push_back(static_cast<uint8_t>(blob.size() >> 8));
        data.push_back(static_cast<uint8_t>(blob.size()));
        data.insert(data.end(), blob.begin(), blob.end());
    }
    return data;
}

TEST_F(Context3DRecording, CompressedUploadsTakeTheDxtLevelsOfAnAtfContainer) {
    // A DXT1 block covers 4 by 4 pixels in 8 bytes. The 16 by 16 level therefore takes 128 bytes,
    // and the 8 by 8 level takes 4 blocks or 32 bytes.
    const std::vector<uint8_t> level0(16 * 8, 0x11); // 16 by 16: 16 blocks
    const std::vector<uint8_t> level1(4 * 8, 0x22);
    auto texture = context->createTexture(16, 16, "compressed", false);
    // Each level has three blobs, and the DXT data is the first of them. The stray {1, 2, 3} in
    // the third place of level 0 must be stepped over by its length, or level 1 would be read from
    // the wrong offset.
    texture->uploadCompressedTexture(atf(3, 4, 2, {level0, {}, {1, 2, 3}, level1, {}, {}}));
    const auto& levels = context->textureLevels(texture->handle());
    ASSERT_EQ(levels.size(), 2u);
    EXPECT_EQ(levels.at(0).data, level0);
    EXPECT_EQ(levels.at(1).width, 8);
    EXPECT_EQ(levels.at(1).data, level1);

    EXPECT_THROW(texture->uploadCompressedTexture(atf(5, 4, 1, {level0, {}, {}})), rt::Error); // DXT5 data
    EXPECT_THROW(texture->uploadCompressedTexture(atf(3, 3, 1, {level0, {}, {}})), rt::Error); // 8 by 8
    EXPECT_THROW(texture->uploadCompressedTexture(atf(2, 4, 1, {level0, {}, {}})),
                 rt::Error); // packed blocks
    EXPECT_THROW(texture->uploadCompressedTexture(atf(3, 4, 1, {{1, 2}, {}, {}})), rt::Error); // too short
}

// The Application is shared by the whole process, so it is reset on both sides of a test to keep
// listeners and pending work from leaking into the next. The clock member is built before the
// constructor body and destroyed after the destructor body, so both resets run while it exists.
class Context3DLifecycle : public ::testing::Test {
protected:
    Context3DLifecycle() { rt::Application::reset(); }
    ~Context3DLifecycle() override { rt::Application::reset(); }

    // Moves the manual clock forward and then runs one frame, so time passes without the test
    // having to wait.
    void nextFrame() {
        clock->advance(34);
        rt::Application::instance().runFrame();
    }

    vex::test::ManualClock::Installed clock;
};

TEST_F(Context3DLifecycle, Stage3DAnnouncesTheContextOnALaterFrameAndAgainAfterALoss) {
    // The factory stores the newest context in this shared slot, which lets the test reach the
    // recording type behind the Stage3D.
    auto latest = std::make_shared<std::shared_ptr<RecordingContext3D>>();
    auto stage3D = rt::Stage3D::create(RecordingContext3D::factory(latest));
    int created = 0;
    stage3D->addEventListener("context3DCreate", [&](rt::Event&) { ++created; });
    stage3D->requestContext3D("auto", "baselineExtended");
    EXPECT_EQ(created, 0);
    EXPECT_EQ(stage3D->context3D(), nullptr);
    nextFrame();
    ASSERT_EQ(created, 1);
    // A copy, not a reference: the factory overwrites the slot after the loss, and the lost
    // context has to stay alive for the checks below.
    const std::shared_ptr<RecordingContext3D> first = *latest;
    EXPECT_EQ(stage3D->context3D(), first);
    EXPECT_EQ(first->profile(), "baselineExtended");

    auto buffer = first->createIndexBuffer(3);
    // The loss takes effect at once on the context and its resources, whereas the replacement and
    // its second event wait for the next frame.
    first->simulateContextLoss();
    EXPECT_EQ(first->driverInfo(), "Disposed");
    EXPECT_THROW(buffer->uploadFromVector(std::vector<uint16_t>{0, 1, 2}, 0, 3), rt::Error);
    EXPECT_THROW(first->createProgram(), rt::Error);
    buffer->dispose(); // harmless after the loss
    EXPECT_TRUE(first->liveHandles().empty());

    nextFrame();
    ASSERT_EQ(created, 2);
    EXPECT_NE(stage3D->context3D(), first);
    EXPECT_EQ(stage3D->context3D(), *latest);
    EXPECT_EQ((*latest)->driverInfo(), "Recording");
}

TEST_F(Context3DLifecycle, DisposeWithoutRecreateLeavesTheStage3DWithoutAContext) {
    auto stage3D = rt::Stage3D::create(RecordingContext3D::factory());
    int created = 0;
    stage3D->addEventListener("context3DCreate", [&](rt::Event&) { ++created; });
    stage3D->requestContext3D();
    nextFrame();
    // Passing false asks for no replacement. Two frames are then run to give an unwanted one the
    // chance to appear.
    stage3D->context3D()->dispose(false);
    nextFrame();
    nextFrame();
    EXPECT_EQ(created, 1);
    // After such a dispose, context3D() still returns the old object and not null, so driverInfo()
    // is what tells that it can no longer be used.
    EXPECT_EQ(stage3D->context3D()->driverInfo(), "Disposed");
}

TEST_F(Context3DLifecycle, Stage3DReportsErrorWhenNoContextCanBeMade) {
    auto stage3D = rt::Stage3D::create([](std::string_view, std::string_view) { return nullptr; });
    int errorId = 0;
    // The handler casts without a check, so it depends on Stage3D sending an ErrorEvent under the
    // name "error".
    stage3D->addEventListener(
        "error", [&](rt::Event& event) { errorId = static_cast<rt::ErrorEvent&>(event).errorID(); });
    stage3D->requestContext3D("auto", "standard");
    nextFrame();
    EXPECT_EQ(errorId, 3702);
    // This refusal is thrown by the request itself, while a factory that yields no context is
    // reported by an event on a later frame.
    EXPECT_THROW(stage3D->requestContext3D("auto", "enhanced"), rt::ArgumentError);
}

TEST_F(Context3DLifecycle, AsynchronousCompressedUploadAnnouncesTextureReadyNextFrame) {
    auto context = RecordingContext3D::create();
    auto texture = context->createTexture(4, 4, "compressedAlpha", false);
    int ready = 0;
    texture->addEventListener(rt::TextureBase::kTextureReady, [&](rt::Event&) { ++ready; });
    // A 4 by 4 texture is a single DXT5 block of 16 bytes. The data is stored during the call, and
    // only the announcement waits for the next frame, so a listener added straight after the
    // upload would still hear it.
    texture->uploadCompressedTexture(atf(5, 2, 1, {std::vector<uint8_t>(16, 0), {}, {}}), true);
    EXPECT_EQ(ready, 0);
    EXPECT_EQ(context->textureLevels(texture->handle()).size(), 1u);
    nextFrame();
    EXPECT_EQ(ready, 1);
}

} // namespace
