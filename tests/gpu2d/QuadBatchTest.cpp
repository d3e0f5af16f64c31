/*
 * These tests check how a QuadBatch stores quads, when it asks for a new batch and what it sends
 * to the GPU. Quads go in through addQuad, addImage or addQuadBatch as transformed vertices,
 * renderCustom draws them, and compile fills a vector of batches from a display tree. The context
 * keeps a record of draws, bound state and buffer contents, so the tests compare those records
 * instead of pixels.
 */
#include "Gpu2DFixture.h"

#include "gpu2d/core/RenderSupport.h"
#include "gpu2d/display/Image.h"
#include "gpu2d/display/Quad.h"
#include "gpu2d/display/QuadBatch.h"
#include "gpu2d/textures/Texture.h"
#include "gpu2d/utils/VertexData.h"
#include "rt/lang/Error.h"
#include "rt/gpu/VertexBuffer3D.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace gpu2d::test {
namespace {

using display::Image;
using display::Quad;
using display::QuadBatch;
using ::testing::ElementsAre;

class QuadBatchTest : public Gpu2DFixture {
protected:
    // Runs before each test body, so gpu and context() are ready when textures are made and
    // batches drawn.
    void SetUp() override { startGpu2D(); }

    std::shared_ptr<Image> imageOf(const textures::TexturePtr& texture) {
        return std::make_shared<Image>(texture);
    }
};

TEST_F(QuadBatchTest, CapacityGrowsGeometricallyAndIsClamped) {
    QuadBatch batch;
    Quad quad(1, 1);
    batch.addQuad(quad);
    // The first quad brings the capacity to 16. Quads 2 to 16 fit into it, and the seventeenth
    // doubles it to 32.
    EXPECT_EQ(batch.capacity(), 16);
    for (int i = 0; i < 16; ++i)
        batch.addQuad(quad);
    EXPECT_EQ(batch.capacity(), 32);
    EXPECT_EQ(batch.numQuads(), 17);

    // Shrinking below the number of quads held drops the surplus: 17 quads become 4. Too large a
    // request is cut to the limit without an error, while 0 throws.
    batch.setCapacity(4);
    EXPECT_EQ(batch.numQuads(), 4);
    batch.setCapacity(20000);
    EXPECT_EQ(batch.capacity(), QuadBatch::MAX_NUM_QUADS);
    try {
        batch.setCapacity(0);
        FAIL();
    } catch (const rt::Error& error) {
        EXPECT_STREQ(error.what(), "Capacity must be > 0");
    }

    QuadBatch small;
    small.setCapacity(2);
    // A quad has four vertices and six indices, forming two triangles that share the edge from 1
    // to 2. The next quad repeats the pattern with 4 added, so 0, 1, 2, 1, 3, 2 becomes 4, 5, 6,
    // 5, 7, 6.
    EXPECT_THAT(small.indexData(), ElementsAre(0u, 1u, 2u, 1u, 3u, 2u, 4u, 5u, 6u, 5u, 7u, 6u));
}

TEST_F(QuadBatchTest, AddingPastTheMostQuadsThrowsAndKeepsTheBatch) {
    QuadBatch full;
    Quad quad(1, 1);
    for (int i = 0; i < QuadBatch::MAX_NUM_QUADS; ++i)
        full.addQuad(quad);
    // The refusal has to leave the batch as it was: neither the quad count nor the vertex count
    // may move.
    EXPECT_THROW(full.addQuad(quad), rt::RangeError);
    EXPECT_EQ(full.numQuads(), QuadBatch::MAX_NUM_QUADS);
    EXPECT_EQ(full.vertexData().numVertices(), QuadBatch::MAX_NUM_QUADS * 4);

    QuadBatch pair;
    pair.addQuad(quad);
    pair.addQuad(quad);
    QuadBatch nearlyFull;
    nearlyFull.addQuadBatch(*full.clone());
    // Cuts the copied quads to one below the limit. One more quad would fit but the two of pair do
    // not, and the batch must refuse both instead of taking the first.
    nearlyFull.setCapacity(QuadBatch::MAX_NUM_QUADS - 1);
    EXPECT_THROW(nearlyFull.addQuadBatch(pair), rt::RangeError);
    EXPECT_EQ(nearlyFull.numQuads(), QuadBatch::MAX_NUM_QUADS - 1);
}

TEST_F(QuadBatchTest, StateChangeRules) {
    auto red = textures::Texture::fromColor(4, 4, 0xFFFF0000);
    auto blue = textures::Texture::fromColor(4, 4, 0xFF0000FF);
    QuadBatch batch;
    // An empty batch has no state to differ from, so even a tinted, additive quad with another
    // texture fits.
    EXPECT_FALSE(batch.isStateChange(true, 0.5, blue.get(), "none", "add"));

    Image image(red);
    // This image fixes the state of the batch. The first check below repeats that state, and the
    // ones after it each depart from it.
    batch.addImage(image, 1.0, nullptr, "normal");
    EXPECT_FALSE(batch.isStateChange(false, 1.0, red.get(), "bilinear", "normal"));
    EXPECT_TRUE(batch.isStateChange(false, 1.0, blue.get(), "bilinear", "normal"));
    EXPECT_TRUE(batch.isStateChange(false, 1.0, red.get(), "none", "normal"));
    // The alpha is enough by itself: the tinted argument is still false, yet 0.5 in place of 1.0
    // breaks the batch.
    EXPECT_TRUE(batch.isStateChange(false, 0.5, red.get(), "bilinear", "normal"));
    EXPECT_TRUE(batch.isStateChange(false, 1.0, red.get(), "bilinear", "add"));
    EXPECT_TRUE(batch.isStateChange(false, 1.0, nullptr, "", "normal"));
    // The state matches, but one quad is already held, so MAX_NUM_QUADS more would pass the limit.
    EXPECT_TRUE(batch.isStateChange(false, 1.0, red.get(), "bilinear", "normal", QuadBatch::MAX_NUM_QUADS));
}

TEST_F(QuadBatchTest, ProgramNamesEncodeTheTextureState) {
    struct Case {
        bool tinted;
        bool mipMap;
        bool repeat;
        const char* format;
        const char* smoothing;
        const char* name;
    };
    // The suffix is a hexadecimal sum of flags. Tinting adds 1 and mipmaps add 2, giving 3
    // together; smoothing "none" adds 8, so with mipmaps it gives 2 + 8 = a. "bgra" and "bilinear"
    // add nothing.
    const Case cases[] = {
        {false, false, false, "bgra", "bilinear", "QB_i.0"},
        {true, false, false, "bgra", "bilinear", "QB_i.1"},
        {true, true, false, "bgra", "bilinear", "QB_i.3"},
        {false, true, false, "bgra", "none", "QB_i.a"},
        {false, false, true, "compressedAlpha", "trilinear", "QB_i.54"},
    };
    for (const Case& each : cases)
        EXPECT_EQ(QuadBatch::getImageProgramName(each.tinted, each.mipMap, each.repeat, each.format,
                                                 each.smoothing),
                  each.name);
}

TEST_F(QuadBatchTest, DrawsWithTheVertexLayoutAndAlphaConstants) {
    QuadBatch batch;
    Quad premultiplied(10, 10, 0xFF0000, true);
    batch.addQuad(premultiplied, 1.0, nullptr, {}, nullptr, "normal");
    // With premultiplied colours an alpha of 0.5 has to scale the colour channels too, so all four
    // constants are 0.5. The straight batch further down scales alpha alone and gets 1, 1, 1, 0.5.
    batch.renderCustom(rt::Matrix(), 0.5);
    ASSERT_EQ(context().draws().size(), 1u);
    const rt::Context3DState& state = context().draws()[0].state;
    EXPECT_THAT(std::vector<float>(state.vertexConstants.begin(), state.vertexConstants.begin() + 4),
                ElementsAre(0.5f, 0.5f, 0.5f, 0.5f));
    // Offsets count floats within a vertex of eight: position at 0, colour at 2 and texture
    // coordinates at 6. A batch without a texture leaves the third attribute unbound.
    EXPECT_EQ(state.attributes[0].bufferOffset, 0);
    EXPECT_EQ(state.attributes[0].format, rt::Context3DVertexBufferFormat::Float2);
    EXPECT_EQ(state.attributes[1].bufferOffset, 2);
    EXPECT_EQ(state.attributes[1].format, rt::Context3DVertexBufferFormat::Float4);
    EXPECT_EQ(state.attributes[2].buffer, nullptr);
    EXPECT_TRUE(gpu->hasProgram(QuadBatch::QUAD_PROGRAM_NAME));
    // Everything is unbound again after the draw.
    EXPECT_EQ(context().state().attributes[0].buffer, nullptr);
    EXPECT_EQ(context().state().attributes[1].buffer, nullptr);

    QuadBatch straight;
    Quad plain(10, 10, 0xFF0000, false);
    straight.addQuad(plain, 1.0, nullptr, {}, nullptr, "normal");
    straight.renderCustom(rt::Matrix(), 0.5);
    const rt::Context3DState& second = context().draws()[1].state;
    EXPECT_THAT(std::vector<float>(second.vertexConstants.begin(), second.vertexConstants.begin() + 4),
                ElementsAre(1.0f, 1.0f, 1.0f, 0.5f));

    auto texture = textures::Texture::fromColor(4, 4, 0xFFFFFFFF);
    QuadBatch textured;
    Image image(texture);
    textured.addImage(image, 1.0, nullptr, "normal");
    textured.renderCustom(rt::Matrix());
    const rt::Context3DState& third = context().draws()[2].state;
    // An untinted image is drawn without the colour attribute. The texture coordinates still start
    // at 6, because the colours stay in the vertex data.
    EXPECT_EQ(third.attributes[1].buffer, nullptr);
    EXPECT_EQ(third.attributes[2].bufferOffset, 6);
    EXPECT_EQ(third.samplers[0], texture->base());
    EXPECT_TRUE(gpu->hasProgram("QB_i.0"));
}

TEST_F(QuadBatchTest, CopiesTransformedVerticesWithEightValuesEach) {
    QuadBatch batch;
    Quad quad(10, 20, 0x00FF00);
    // This matrix only moves by (5, 7), so the far corner (10, 20) lands on (15, 27).
    const rt::Matrix offset(1, 0, 0, 1, 5, 7);
    batch.addQuad(quad, 0.5, nullptr, {}, &offset);
    const utils::VertexData& data = batch.vertexData();
    EXPECT_EQ(data.getPosition(3), rt::Point(15, 27));
    EXPECT_EQ(data.getAlpha(0), 0.5);
    EXPECT_EQ(data.getColor(0), 0x00FF00u);
    // The raw data spans the whole capacity, not just the quads in use, at 4 vertices of 8 values
    // for each quad.
    EXPECT_EQ(data.rawData().size(), static_cast<size_t>(batch.capacity() * 4 * 8));
    EXPECT_EQ(batch.getQuadBounds(0), rt::Rectangle(5, 7, 10, 20));

    // A clone is trimmed to the quads in use, so it holds one quad of 4 * 8 = 32 values.
    auto copy = batch.clone();
    EXPECT_EQ(copy->capacity(), 1);
    EXPECT_EQ(copy->numQuads(), 1);
    EXPECT_EQ(copy->vertexData().rawData(),
              std::vector<double>(data.rawData().begin(), data.rawData().begin() + 32));
}

TEST_F(QuadBatchTest, CompileGroupsQuadsByStateAndReusesBatches) {
    auto red = textures::Texture::fromColor(4, 4, 0xFFFF0000);
    auto blue = textures::Texture::fromColor(4, 4, 0xFF0000FF);
    auto sprite = std::make_shared<display::Sprite>();
    sprite->setBlendMode("normal");
    auto first = sprite->addChild(imageOf(red));
    auto odd = sprite->addChild(imageOf(blue));
    auto last = sprite->addChild(imageOf(red));

    std::vector<std::shared_ptr<QuadBatch>> batches;
    // Drawing order has to be kept, so the two red images cannot merge across the blue one and
    // three batches result.
    QuadBatch::compile(*sprite, batches);
    EXPECT_EQ(batches.size(), 3u);

    // With blue moved to the end the red images are neighbours and share a batch. The same vector
    // is passed again and must shrink as well, from 3 to 2 and then to 1 once blue is hidden.
    sprite->setChildIndex(odd.get(), 2);
    QuadBatch::compile(*sprite, batches);
    ASSERT_EQ(batches.size(), 2u);
    EXPECT_EQ(batches[0]->numQuads(), 2);
    EXPECT_EQ(batches[0]->blendMode(), "normal");

    odd->setVisible(false);
    QuadBatch::compile(*sprite, batches);
    EXPECT_EQ(batches.size(), 1u);
}

TEST_F(QuadBatchTest, BuffersComeBackAfterAContextLoss) {
    QuadBatch batch;
    Quad quad(10, 10);
    batch.addQuad(quad, 1.0, nullptr, {}, nullptr, "normal");
    batch.renderCustom(rt::Matrix());

    context().simulateContextLoss();
    // The limit of ten frames makes the test fail, not hang, if the context does not come back.
    for (int i = 0; i < 10 && !gpu->contextValid(); ++i)
        runFrame();
    ASSERT_TRUE(gpu->contextValid());
    // The batch is not filled again: it has to upload the vertices it still holds to a buffer of
    // the new context.
    batch.renderCustom(rt::Matrix());
    ASSERT_EQ(context().draws().size(), 1u);
    const auto& vertices = context().vertexData(context().draws()[0].state.attributes[0].buffer->handle());
    // At eight values a vertex, index 8 is the x of the second vertex, which lies at the quad's
    // width of 10.
    EXPECT_EQ(vertices[8], 10.0f);
}

} // namespace
} // namespace gpu2d::test
