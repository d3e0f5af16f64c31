/*
 * Checks how ModelManager turns loaded art into textures: size and placement, format, sharing
 * between similar scales, the bookkeeping of texture records, and batched rescaling. A test
 * usually loads art through loadArt, asks createImage for an image at a given scale and frame, and
 * reads the record behind it with textureVOOf. The source and its records are shared by all images
 * and models of a path, so counts and list positions depend on which of them are still alive.
 */
#include "managers/ModelManagerFixture.h"

#include "engine/objects/vo/ModelTextureVO.h"
#include "gpu2d/display/Image.h"
#include "gpu2d/textures/ConcreteTexture.h"
#include "gpu2d/textures/Texture.h"
#include "rt/NativeDisplaySupport.h"
#include "rt/display/Bitmap.h"
#include "rt/display/Shape.h"
#include "rt/filters/ColorMatrixFilter.h"
#include "rt/gpu/TextureBase.h"
#include "rt/image/BitmapData.h"
#include "rt/lang/Error.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using engine::Model;
using managers::ModelManager;

class ModelManagerTexturesTest : public vex::test::ModelManagerFixture {
protected:
    // A loaded source of art spanning (-50, -120) to (50, 10).
    void loadArt(const std::string& path, const rt::Value& params = rt::Value::null(),
                 std::shared_ptr<rt::DisplayObject> art = nullptr) {
        // The holder keeps a reference to the source, without which there would be nothing for
        // createImage to draw from. A second call replaces the holder.
        m_Holder = ModelManager::getModel(path, "", params);
        // Answers the newest request, so the path must be one that has not been loaded yet;
        // otherwise no request is added and the art would go to an older one.
        loaders->deliverArt(loaders->requests.size() - 1,
                            art ? art : vex::test::filledRect(-50, -120, 100, 130));
        ModelManager::handleCallbacks(0);
    }

    std::shared_ptr<Model> m_Holder;
};

TEST_F(ModelManagerTexturesTest, RasterisedArtIsPlacedByItsMargins) {
    struct Case {
        double antiSeaming;
        double border;
        double pivotY;
    };
    // At scale 0.5 the 100 x 130 art covers 50 x 65, and one anti-seaming pixel on each side gives
    // 52 x 67. The origin lies 25 and 60 pixels in, plus that margin: pivot 26 and 61. A border of
    // 2 leaves the size alone but moves pivotY to 60.
    const Case cases[] = {{1, 0, 61}, {1, 2, 60}};
    for (const Case& each : cases) {
        // Each case needs its own path, because the options belong to the load and a path already
        // loaded would not be fetched again.
        const std::string path = "art/margin" + std::to_string(each.border) + ".swf";
        loadArt(path, options({{"antiSeamingPixels", each.antiSeaming}, {"borderPixels", each.border}}));
        auto image = ModelManager::createImage(path, 0.5, 0.5, 1);
        ASSERT_TRUE(image) << path;
        EXPECT_EQ(image->texture()->width(), 52) << "the drawn region";
        EXPECT_EQ(image->texture()->height(), 67);
        EXPECT_EQ(image->texture()->root()->nativeWidth(), 64) << "the bitmap's power-of-two size";
        EXPECT_EQ(image->texture()->root()->nativeHeight(), 128);
        EXPECT_EQ(image->texture()->root()->format(), "bgraPacked4444");
        EXPECT_EQ(image->pivotX(), 26);
        EXPECT_EQ(image->pivotY(), each.pivotY);
        EXPECT_EQ(image->name(), path + ":1");
        EXPECT_FALSE(image->touchable());
    }
}

// The compared figure is the sum of the squared scales: 1.02 * 1.02 * 2 = 2.0808 against 2. The
// difference is divided by the larger one, 0.0808 / 2.0808 = 3.9 %, which is within the limit.
TEST_F(ModelManagerTexturesTest, ScalesWithinFivePercentShareATexture) {
    loadArt("art/share.swf");
    // Frame 2: the holder's image of frame 1 stays out of the counts.
    auto base = ModelManager::createImage("art/share.swf", 1.0, 1.0, 2);
    auto near = ModelManager::createImage("art/share.swf", 1.02, 1.02, 2);
    auto far = ModelManager::createImage("art/share.swf", 1.1, 1.1, 2);
    EXPECT_EQ(near->texture(), base->texture()) << "2.0 and 2.0808 differ by 3.9 %";
    EXPECT_EQ(ModelManager::textureVOOf(base.get())->refCount, 2);
    EXPECT_NE(far->texture(), base->texture()) << "2.0 and 2.42 differ by 17.4 %";

    ModelManager::setEnableImageSharing(false);
    EXPECT_NE(ModelManager::createImage("art/share.swf", 1.0, 1.0, 2)->texture(), base->texture());
}

// The hash begins with the frame and appends each filter's tag and values, so images of one frame
// with different filters do not share a texture.
TEST_F(ModelManagerTexturesTest, TextureHashStrings) {
    const std::vector<double> values = {1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0.5, 0};
    const ModelManager::Filters colourMatrix = {rt::ColorMatrixFilter::create(values)};
    EXPECT_EQ(ModelManager::getTextureHashString(3, {}), "3");
    EXPECT_EQ(ModelManager::getTextureHashString("", {}), "0");
    EXPECT_EQ(ModelManager::getTextureHashString(3, colourMatrix),
              "3CMF:1,0,0,0,0,0,1,0,0,0,0,0,1,0,0,0,0,0,0.5,0");
}

TEST_F(ModelManagerTexturesTest, FreeingARecordClosesTheGapInItsList) {
    loadArt("art/three.swf");
    std::vector<std::shared_ptr<Model>> models;
    // Baked at their own scales: a tolerance, and never above the source.
    for (double scale : {1.0, 0.5, 0.25}) {
        models.push_back(ModelManager::getModel(
            "art/three.swf", "", options({{"scaleX", scale}, {"scaleY", scale}, {"bakeScaleTolerance", 0}})));
    }
    ModelManager::handleCallbacks(0);
    // A reference to the live list, so it shows the removal below. The models that remain keep the
    // source, and with it the list, in existence.
    const auto& list = *models[0]->sourceObj->m_TextureArray->at("1");
    ASSERT_EQ(list.size(), 3u) << "one per scale; the holder shares the first";
    auto second =
        ModelManager::textureVOOf(dynamic_cast<gpu2d::display::Image*>(models[1]->getDisplayObject().get()));
    auto third =
        ModelManager::textureVOOf(dynamic_cast<gpu2d::display::Image*>(models[2]->getDisplayObject().get()));

    // The holder and the first model share record 0, so both must go before it is freed. The
    // records behind it then move from positions 1 and 2 to 0 and 1, and each parentIndex must
    // follow, or a later removal would hit the wrong record.
    m_Holder->dispose();
    models[0]->dispose();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(second->parentIndex, 0);
    EXPECT_EQ(third->parentIndex, 1);
    EXPECT_EQ(list[0], second);
}

// The bitmap is uploaded at its own 40 pixels of width, and the record's scale makes up the
// difference: 0.5 requested / 2 on the bitmap = 0.25 across, and 0.5 / 1 = 0.5 down.
TEST_F(ModelManagerTexturesTest, PlainBitmapsUploadAtTheirOwnResolutionUnlessFiltered) {
    auto bitmap = rt::Bitmap::create(rt::BitmapData::create(40, 20, true, 0xFF00FF00));
    bitmap->setScaleX(2);
    loadArt("art/photo.png", options({{"opaque", true}}), bitmap);
    auto image = ModelManager::createImage("art/photo.png", 0.5, 0.5, 1);
    auto record = ModelManager::textureVOOf(image.get());
    EXPECT_TRUE(record->m_FromBitmapData);
    EXPECT_EQ(image->texture()->width(), 40);
    EXPECT_EQ(image->texture()->root()->format(), "bgrPacked565");
    EXPECT_EQ(record->scaleX, 0.25);
    EXPECT_EQ(record->scaleY, 0.5);

    const ModelManager::Filters filters = {rt::ColorMatrixFilter::create()};
    auto filtered = ModelManager::createImage("art/photo.png", 0.5, 0.5, 1, filters);
    EXPECT_FALSE(ModelManager::textureVOOf(filtered.get())->m_FromBitmapData)
        << "filters need the rasteriser";
}

TEST_F(ModelManagerTexturesTest, ScaleLimits) {
    loadArt("art/limits.swf");
    // A zero scale and an unknown path quietly give null, while a negative scale raises an error,
    // so callers have to handle both outcomes.
    EXPECT_EQ(ModelManager::createImage("art/limits.swf", 0, 1, 1), nullptr);
    EXPECT_EQ(ModelManager::createImage("art/none.swf", 1, 1, 1), nullptr) << "no source";
    try {
        ModelManager::createImage("art/limits.swf", -1, 1, 1);
        FAIL();
    } catch (const rt::Error& error) {
        EXPECT_STREQ(error.what(), "Don't use negative scale anymore");
    }
}

TEST_F(ModelManagerTexturesTest, AMipChainOfALongTextureReachesOnePixel) {
    // Two levels are supplied and the rest are made by halving. The longer side decides the count:
    // 64 needs 7 levels to reach 1, while the height stops at 1 from the fifth level on.
    auto texture = ModelManager::textureFromBitmapDataArrayPackedAlpha(
        {rt::BitmapData::create(64, 16, true, 0xFF0000FF), rt::BitmapData::create(32, 8, true, 0xFF00FF00)});
    const auto& levels = context().textureLevels(texture->base()->handle());
    ASSERT_EQ(levels.size(), 7u);
    const std::pair<int, int> sizes[] = {{64, 16}, {32, 8}, {16, 4}, {8, 2}, {4, 1}, {2, 1}, {1, 1}};
    for (int level = 0; level < 7; ++level) {
        EXPECT_EQ(levels.at(level).width, sizes[level].first) << level;
        EXPECT_EQ(levels.at(level).height, sizes[level].second) << level;
    }
}

TEST_F(ModelManagerTexturesTest, RescaleIncrementalWorksInChunksOfSixteen) {
    for (int index = 0; index < 40; ++index)
        ModelManager::getModel("art/crowd.swf", "");
    const auto& models = ModelManager::modelArray();
    // Reads the manager's list afresh at each call, so the same lambda can be used between the
    // chunks.
    const auto rescaled = [&models] {
        return std::count_if(models.begin(), models.end(),
                             [](const auto& model) { return scaleOf(*model, "scaleX") == 2; });
    };
    // Progress is kept between calls: 16, then 32, then the last 8 of the 40 models. True comes
    // back only from the call that finishes the list.
    EXPECT_FALSE(ModelManager::rescaleIncremental(1, 2));
    EXPECT_EQ(rescaled(), 16);
    EXPECT_FALSE(ModelManager::rescaleIncremental(1, 2));
    EXPECT_TRUE(ModelManager::rescaleIncremental(1, 2));
    EXPECT_EQ(rescaled(), 40);
    // Clears the kept progress, so that a later run starts from the first model.
    ModelManager::resetRescaleIncremental();
}

} // namespace
