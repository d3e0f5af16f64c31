/*
 * Checks texture region arithmetic, ATF header parsing, texture options, and how textures are
 * created, filled and restored. The first tests run without a graphics context, so their regions
 * wrap a concrete texture with no native texture behind it. The fixture tests start the framework
 * on a recording context and read back what reached it, either the clears or the uploaded mip
 * levels. The restore tests drop the context, run frames until it is valid again and then look at
 * the new native textures.
 */
#include "Gpu2DFixture.h"

#include "gpu2d/errors/MissingContextError.h"
#include "gpu2d/textures/AtfData.h"
#include "gpu2d/textures/ConcreteTexture.h"
#include "gpu2d/textures/SubTexture.h"
#include "gpu2d/textures/Texture.h"
#include "gpu2d/textures/TextureOptions.h"
#include "gpu2d/textures/TextureSmoothing.h"
#include "gpu2d/utils/VertexData.h"
#include "rt/amf/ByteArray.h"
#include "rt/display/Bitmap.h"
#include "rt/gpu/RectangleTexture.h"
#include "rt/gpu/Texture.h"
#include "rt/image/BitmapData.h"
#include "rt/lang/Error.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace gpu2d::test {
namespace {

using textures::ConcreteTexture;
using textures::SubTexture;
using textures::Texture;

// A null native texture is enough, as the region tests use the parent's size and not its pixels.
std::shared_ptr<ConcreteTexture> offlineTexture(int width, int height) {
    return std::make_shared<ConcreteTexture>(nullptr, "bgra", width, height, false, true);
}

void expectPointNear(const rt::Point& actual, double x, double y) {
    EXPECT_NEAR(actual.x, x, 1e-12);
    EXPECT_NEAR(actual.y, y, 1e-12);
}

// ---- without a context ----

TEST(SubTexture, MapsCoordinatesIntoItsRegion) {
    auto parent = offlineTexture(100, 200);
    SubTexture region(parent, rt::Rectangle(10, 20, 30, 40));
    // Offsets and sizes are divided by the parent's: (10 / 100, 20 / 200) gives the corner (0.1,
    // 0.1), and (40 / 100, 60 / 200) gives the far corner (0.4, 0.3).
    expectPointNear(region.transformationMatrix().transformPoint({0, 0}), 0.1, 0.1);
    expectPointNear(region.transformationMatrix().transformPoint({1, 1}), 0.4, 0.3);

    // Rotation swaps the reported size, so 30 x 40 reads as 40 x 30. The clipping stays in the
    // parent's axes: 30 / 100 = 0.3 and 40 / 200 = 0.2.
    auto rotated =
        std::make_shared<SubTexture>(parent, rt::Rectangle(0, 0, 30, 40), false, std::nullopt, true);
    EXPECT_EQ(rotated->width(), 40);
    EXPECT_EQ(rotated->height(), 30);
    const rt::Rectangle clipping = rotated->clipping();
    EXPECT_NEAR(clipping.x, 0, 1e-12);
    EXPECT_NEAR(clipping.y, 0, 1e-12);
    EXPECT_NEAR(clipping.width, 0.3, 1e-12);
    EXPECT_NEAR(clipping.height, 0.2, 1e-12);

    // A region of a region: the inner mapping first.
    auto outer = std::make_shared<SubTexture>(parent, rt::Rectangle(50, 100, 50, 100));
    // The inner corner lies at 25 / 50 = 0.5 of the outer region, which itself covers the second
    // half of the parent, so 0 ends at 0.5 + 0.5 * 0.5 = 0.75.
    SubTexture inner(outer, rt::Rectangle(25, 50, 25, 50));
    std::vector<double> coords{0, 0, 1, 1};
    inner.adjustTexCoords(coords);
    EXPECT_NEAR(coords[0], 0.75, 1e-12);
    EXPECT_NEAR(coords[1], 0.75, 1e-12);
    EXPECT_NEAR(coords[2], 1.0, 1e-12);
    EXPECT_NEAR(coords[3], 1.0, 1e-12);
}

TEST(SubTexture, AdjustsEveryVertexAndRefusesFramesOnNonQuads) {
    auto parent = offlineTexture(100, 100);
    SubTexture region(parent, rt::Rectangle(50, 0, 50, 100));
    utils::VertexData data(4);
    for (int i = 0; i < 4; ++i)
        data.setTexCoords(i, 1, 1);
    // This region maps u to 0.5 + 0.5 * u and leaves v alone. The point (1, 1) maps onto itself,
    // so all four pairs must read the same afterwards.
    region.adjustTexCoords(data.rawData(), 6, 6, -1);
    for (int i = 0; i < 4; ++i)
        expectPointNear(data.getTexCoords(i), 1, 1);
    // Vertex 2 is moved off that fixed point, so adjusting it alone has a visible effect: u goes
    // from 0 to 0.5.
    data.setTexCoords(2, 0, 0);
    region.adjustVertexData(data, 2, 1);
    expectPointNear(data.getTexCoords(2), 0.5, 0);

    // The frame is 5 units larger than the region on each side (40 + 2 * 5 = 50). Construction
    // accepts it; the error comes when six vertices are handed in.
    SubTexture framed(parent, rt::Rectangle(0, 0, 40, 40), false, rt::Rectangle(-5, -5, 50, 50));
    utils::VertexData six(6);
    try {
        framed.adjustVertexData(six, 0, 6);
        FAIL();
    } catch (const rt::ArgumentError& error) {
        EXPECT_STREQ(error.what(), "Textures with a frame can only be used on quads");
    }
}

TEST(AtfData, ReadsBothHeaderLayouts) {
    // The last four bytes are the format, both sides as powers of two, and the texture count: 0x0A
    // gives 2^10 = 1024, 0x09 gives 2^9 = 512 and 0x0B gives 11.
    auto older = rt::ByteArray::create({'A', 'T', 'F', 0, 0, 0, 0x02, 0x0A, 0x09, 0x0B});
    textures::AtfData olderData(older);
    EXPECT_EQ(olderData.format(), "compressed");
    EXPECT_EQ(olderData.width(), 1024);
    EXPECT_EQ(olderData.height(), 512);
    EXPECT_EQ(olderData.numTextures(), 11);
    // The reader must stop right behind the ten header bytes.
    EXPECT_EQ(older->position(), 10u);

    struct Case {
        uint8_t flags;
        int textures;
    };
    // The 0xFF in the seventh byte selects the longer layout, where the flags can override the
    // stored count of 5. 0x16 shifted right by one is 11, which replaces it; 0x17 also has the
    // lowest bit set, which makes the count 1; zero leaves the 5.
    for (const Case& each : {Case{0x17, 1}, Case{0x16, 11}, Case{0x00, 5}}) {
        auto newer =
            rt::ByteArray::create({'A', 'T', 'F', 0, 0, each.flags, 0xFF, 0, 0, 0, 0, 0, 0x05, 3, 2, 5});
        textures::AtfData data(newer);
        EXPECT_EQ(data.format(), "compressedAlpha");
        EXPECT_EQ(data.numTextures(), each.textures) << int(each.flags);
        EXPECT_EQ(newer->position(), 16u);
    }

    auto badFormat = rt::ByteArray::create({'A', 'T', 'F', 0, 0, 0, 0x06, 1, 1, 1});
    EXPECT_THROW(textures::AtfData{badFormat}, rt::Error);
    try {
        textures::AtfData(rt::ByteArray::create({'A', 'T', 'X'}));
        FAIL();
    } catch (const rt::ArgumentError& error) {
        EXPECT_STREQ(error.what(), "Invalid ATF data");
    }
}

TEST(AtfData, RefusesCutHeadersAndSidesAbove4096) {
    struct Case {
        std::vector<uint8_t> bytes;
        const char* message;
    };
    // The first two inputs stop short, at 9 of 10 bytes and at 14 of 16. The other two are
    // complete but have a side exponent above 12, and the message quotes that exponent.
    const Case cases[] = {
        {{'A', 'T', 'F', 0, 0, 0, 0x02, 0x0A, 0x09}, "Invalid ATF data: the header ends after 9 bytes"},
        {{'A', 'T', 'F', 0, 0, 0, 0xFF, 0, 0, 0, 0, 0, 0x05, 3},
         "Invalid ATF data: the header ends after 14 bytes"},
        {{'A', 'T', 'F', 0, 0, 0, 0x02, 13, 9, 1}, "Invalid ATF data: width 2^13 is above 2^12"},
        {{'A', 'T', 'F', 0, 0, 0, 0x02, 12, 0xFF, 1}, "Invalid ATF data: height 2^255 is above 2^12"},
    };
    for (const Case& each : cases) {
        try {
            textures::AtfData{rt::ByteArray::create(each.bytes)};
            // Unlike FAIL, this does not return, so the remaining cases still run.
            ADD_FAILURE() << each.message;
        } catch (const rt::ArgumentError& error) {
            EXPECT_STREQ(error.what(), each.message);
        }
    }
    // An exponent of exactly 12 is still accepted.
    EXPECT_EQ(textures::AtfData(rt::ByteArray::create({'A', 'T', 'F', 0, 0, 0, 0x02, 12, 0, 1})).width(),
              4096);
}

TEST(TextureOptions, ScaleSetterFallsBackToTheContentScale) {
    // The constructor stores -1 as given, while the setter turns it into the content scale, which
    // is 1 here.
    textures::TextureOptions options(-1);
    EXPECT_EQ(options.scale(), -1);
    options.setScale(-1);
    EXPECT_EQ(options.scale(), 1.0);
    options.setOptimizeForRenderToTexture(true);
    int ready = 0;
    options.setOnReady([&](const std::shared_ptr<ConcreteTexture>&) { ++ready; });
    textures::TextureOptions copy = options.clone();
    EXPECT_TRUE(copy.optimizeForRenderToTexture());
    // The clone carries the callback along, so calling it through the copy raises the same
    // counter.
    copy.onReady()(nullptr);
    EXPECT_EQ(ready, 1);
    EXPECT_FALSE(textures::TextureSmoothing::isValid("Bilinear"));
}

// A plain TEST is needed here, as the fixture would start the framework and supply a context.
TEST(Texture, NeedsAContext) {
    EXPECT_THROW(Texture::empty(4, 4), errors::MissingContextError);
}

// ---- on a recording context ----

class TextureTest : public Gpu2DFixture {
protected:
    explicit TextureTest(std::string profile = "baseline") : Gpu2DFixture(true, std::move(profile)) {}
    void SetUp() override { startGpu2D(); }

    // Looks the levels up by the handle of the current native texture. A restore replaces that
    // texture, so call this again afterwards instead of keeping an earlier reference.
    const std::map<int, rt::RecordingContext3D::TextureLevel>& levelsOf(const Texture& texture) {
        return context().textureLevels(texture.base()->handle());
    }
};

class ConstrainedTextureTest : public TextureTest {
protected:
    // This profile has no rectangle textures, so sizes are padded to powers of two.
    ConstrainedTextureTest() : TextureTest("baselineConstrained") {}
};

TEST_F(TextureTest, EmptyTexturesUseRectanglesWithoutMipmapsOrRepeat) {
    auto rectangle = Texture::empty(100, 50, true, false, false, 2);
    ASSERT_NE(dynamic_cast<ConcreteTexture*>(rectangle.get()), nullptr);
    EXPECT_NE(dynamic_cast<rt::RectangleTexture*>(rectangle->base().get()), nullptr);
    // The native side is in pixels, 100 * 2 = 200, while width and height stay in points.
    EXPECT_EQ(rectangle->nativeWidth(), 200);
    EXPECT_EQ(rectangle->width(), 100);
    EXPECT_EQ(rectangle->height(), 50);

    // Asking for mipmaps rules the rectangle out. The 200 x 100 pixels are padded to 256 x 128,
    // and a SubTexture hides the padding.
    auto padded = Texture::empty(100, 50, true, true, false, 2);
    auto* sub = dynamic_cast<SubTexture*>(padded.get());
    ASSERT_NE(sub, nullptr);
    EXPECT_EQ(sub->root()->nativeWidth(), 256);
    EXPECT_EQ(sub->root()->nativeHeight(), 128);
    EXPECT_EQ(sub->width(), 100);

    auto square = Texture::empty(64, 64, true, true, false, 1);
    EXPECT_NE(dynamic_cast<ConcreteTexture*>(square.get()), nullptr);
    auto compressed = Texture::empty(64, 64, false, false, false, 1, "compressed");
    EXPECT_NE(dynamic_cast<rt::Texture*>(compressed->base().get()), nullptr);
}

TEST_F(TextureTest, ColourTexturesClearPremultiplied) {
    auto texture = Texture::fromColor(4, 4, 0x80FF0000);
    ASSERT_FALSE(context().clears().empty());
    const auto& clear = context().clears().back();
    EXPECT_EQ(clear.renderTarget, texture->base());
    // Red 0xFF times alpha 0x80 is 1 * 128 / 255, the same value as alpha.
    EXPECT_NEAR(clear.red, 128 / 255.0, 1e-12);
    EXPECT_NEAR(clear.alpha, 128 / 255.0, 1e-12);
    // The render target must be back on the back buffer, or later drawing would land in the
    // texture.
    EXPECT_EQ(context().state().renderTarget, nullptr);
}

TEST_F(ConstrainedTextureTest, BitmapsArePaddedAndMipMapped) {
    auto bitmap = rt::BitmapData::create(3, 5, true, 0x80FF0000);
    auto texture = Texture::fromBitmapData(bitmap, true, false, 1);
    EXPECT_TRUE(texture->premultipliedAlpha());
    EXPECT_EQ(texture->width(), 3);
    // 3 x 5 is padded to 4 x 8, then each side halves until it reaches 1, which makes four levels.
    const auto& levels = levelsOf(*texture);
    ASSERT_EQ(levels.size(), 4u);
    const std::pair<int, int> sizes[] = {{4, 8}, {2, 4}, {1, 2}, {1, 1}};
    for (int level = 0; level < 4; ++level) {
        EXPECT_EQ(levels.at(level).width, sizes[level].first);
        EXPECT_EQ(levels.at(level).height, sizes[level].second);
    }
    // Premultiplied bytes B, G, R, A; the padding column is transparent.
    const std::vector<uint8_t>& pixels = levels.at(0).data;
    EXPECT_EQ(std::vector<uint8_t>(pixels.begin(), pixels.begin() + 4),
              (std::vector<uint8_t>{0, 0, 0x80, 0x80}));
    EXPECT_EQ(std::vector<uint8_t>(pixels.begin() + 12, pixels.begin() + 16),
              (std::vector<uint8_t>{0, 0, 0, 0}));

    // With a side of 1 no chain is built, although mipmaps are requested.
    auto thin = Texture::fromBitmapData(rt::BitmapData::create(1, 4), true, false, 1);
    EXPECT_EQ(levelsOf(*thin).size(), 1u);
}

TEST_F(TextureTest, BitmapDisplayObjectsGiveTheirBitmapData) {
    auto bitmap = rt::Bitmap::create(rt::BitmapData::create(4, 2, true, 0xFF0000FF));
    auto texture = Texture::fromBitmap(bitmap, false, false, 2);
    EXPECT_EQ(texture->width(), 2);
    EXPECT_EQ(texture->height(), 1);
    EXPECT_TRUE(texture->premultipliedAlpha());
    EXPECT_EQ(levelsOf(*texture).at(0).data[0], 0xFF);

    // fromData takes the options' settings.
    textures::TextureOptions options(4.0, false, "bgra", false);
    auto fromData = Texture::fromData(bitmap, &options);
    EXPECT_EQ(fromData->scale(), 4);
    EXPECT_EQ(fromData->width(), 1);

    // Another picture uploaded into the same texture.
    auto red = rt::Bitmap::create(rt::BitmapData::create(4, 2, true, 0xFFFF0000));
    // Bytes are in B, G, R, A order, so going from blue to red clears byte 0 and fills byte 2.
    texture->root()->uploadBitmap(*red);
    EXPECT_EQ(levelsOf(*texture).at(0).data[0], 0x00);
    EXPECT_EQ(levelsOf(*texture).at(0).data[2], 0xFF);

    EXPECT_THROW(texture->root()->uploadBitmap(*rt::Bitmap::create()), rt::TypeError);
    EXPECT_THROW(Texture::fromBitmap(nullptr), rt::TypeError);
}

TEST_F(TextureTest, EmbeddedBitmapsAreMadeAgainForARestore) {
    int instances = 0;
    auto texture = Texture::fromEmbeddedAsset(
        [&instances]() -> rt::ObjectPtr {
            ++instances;
            return rt::Bitmap::create(rt::BitmapData::create(2, 2, true, 0xFF00FF00));
        },
        false);
    EXPECT_EQ(instances, 1);
    EXPECT_EQ(texture->width(), 2);

    context().simulateContextLoss();
    // The restore may take several frames. The limit of ten lets a context that stays lost fail
    // the assertion below instead of looping forever.
    for (int i = 0; i < 10 && !gpu->contextValid(); ++i)
        runFrame();
    ASSERT_TRUE(gpu->contextValid());
    // The second call shows that the restored pixels came from a new instance.
    EXPECT_EQ(instances, 2);
    EXPECT_EQ(levelsOf(*texture).at(0).data[1], 0xFF);
}

TEST_F(TextureTest, AtfDataNeedsAPowerOfTwoTexture) {
    // 8 x 8 is a power of two, yet without mipmaps it becomes a rectangle texture, and the refusal
    // names that type rather than the empty byte array.
    auto rectangle = Texture::empty(8, 8, false, false);
    try {
        rectangle->root()->uploadAtfData(rt::ByteArray(), 0);
        FAIL();
    } catch (const rt::Error& error) {
        EXPECT_STREQ(error.what(), "This texture type does not support ATF data");
    }
}

TEST_F(TextureTest, ContextLossRestoresEveryTexture) {
    auto empty = Texture::empty(8, 8, true, false);
    auto colour = Texture::fromColor(8, 8, 0xFF00FF00);
    auto bitmap = Texture::fromBitmapData(rt::BitmapData::create(2, 2, true, 0xFF0000FF), false);
    // This copy keeps the old native texture alive, so its address cannot be reused and the
    // inequality below stays meaningful.
    const auto oldBase = colour->base();

    context().simulateContextLoss();
    for (int i = 0; i < 10 && !gpu->contextValid(); ++i)
        runFrame();
    ASSERT_TRUE(gpu->contextValid());

    EXPECT_NE(colour->base(), oldBase);
    EXPECT_FALSE(colour->base()->isReleased());
    bool emptyCleared = false;
    bool colourCleared = false;
    // The list can also hold clears from before the loss or of the back buffer. Comparing with the
    // new base picks out those made for the restore.
    for (const auto& clear : context().clears()) {
        emptyCleared |= clear.renderTarget == empty->base() && clear.alpha == 0.0;
        colourCleared |= clear.renderTarget == colour->base() && clear.green == 1.0 && clear.alpha == 1.0;
    }
    EXPECT_TRUE(emptyCleared);
    EXPECT_TRUE(colourCleared);
    EXPECT_EQ(levelsOf(*bitmap).at(0).data[0], 0xFF);

    bitmap->dispose();
    EXPECT_TRUE(bitmap->base()->isReleased());
}

} // namespace
} // namespace gpu2d::test
