/*
 * Checks the per-frame bit masks that decide whether a point touches a model's art. The first
 * tests feed bitmaps straight to addHitTestVO and inspect the size, bits and reference count of
 * the stored mask, or query a mask filled by hand. The later ones go the whole way: a model is
 * requested, its art is delivered, handleCallbacks finishes the load, and points are then tested
 * against the result.
 */
#include "managers/ModelManagerFixture.h"

#include "engine/objects/vo/ModelHitTestDataVO.h"
#include "rt/NativeDisplaySupport.h"
#include "rt/app/Log.h"
#include "rt/display/Shape.h"
#include "rt/geom/Point.h"
#include "rt/image/BitmapData.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using managers::ModelManager;
using managers::vo::ModelHitTestDataVO;

class ModelManagerHitTestTest : public vex::test::ModelManagerFixture {
protected:
    std::shared_ptr<managers::vo::ModelSourceVO> m_Source = std::make_shared<managers::vo::ModelSourceVO>();

    std::shared_ptr<ModelHitTestDataVO> maskOf(int32_t frame) { return m_Source->m_HitTestData->at(frame); }

    // A fully covered bitmap whose region starts at the origin.
    void addMask(int32_t frame, double width, double height) {
        auto bitmap = rt::BitmapData::create(128, 128, true, 0xFF336699);
        // The region, not the 128 by 128 bitmap, sets the mask size: a 30 by 20 region gives a 30
        // by 20 mask.
        ModelManager::addHitTestVO(m_Source, frame, bitmap, rt::Rectangle(0, 0, width, height));
    }
};

TEST_F(ModelManagerHitTestTest, MasksHoldAtMostSixtyFourSamplesASide) {
    struct Case {
        double width, height;
        int maskWidth, maskHeight;
        std::size_t words;
    };
    // Each side is capped at 64 and samples are packed 32 to a word, rounded up. So 52 by 67
    // becomes 52 by 64, which is 3328 samples or 104 words, and 30 by 20 is 600 samples or 19
    // words.
    const Case cases[] = {{52, 67, 52, 64, 104}, {30, 20, 30, 20, 19}, {200, 1, 64, 1, 2}};
    int32_t frame = 0;
    for (const Case& each : cases) {
        // Frames are numbered from 1, so maskOf(2) below is the 30 by 20 case. A new frame for
        // each case also keeps every refCount at 1.
        addMask(++frame, each.width, each.height);
        const auto mask = maskOf(frame);
        EXPECT_EQ(mask->maskWidth, each.maskWidth);
        EXPECT_EQ(mask->maskHeight, each.maskHeight);
        ASSERT_EQ(mask->maskBits.size(), each.words);
        EXPECT_EQ(mask->refCount, 1);
    }
    // 600 samples: the last word holds 24 of them and 8 zero bits.
    EXPECT_EQ(maskOf(2)->maskBits.back(), 0x00FFFFFFu);
    EXPECT_EQ(maskOf(2)->maskBits.front(), 0xFFFFFFFFu);

    ModelManager::addHitTestVO(m_Source, 9, nullptr, rt::Rectangle(0, 0, 10, 10));
    EXPECT_FALSE(m_Source->m_HitTestData->contains(9)) << "no bitmap, no mask";
}

TEST_F(ModelManagerHitTestTest, ALargerRenderingRefreshesASmallMask) {
    struct Case {
        double firstWidth, firstHeight, laterWidth, laterHeight;
        int maskWidth, maskHeight;
    };
    // A bigger region replaces the mask and a smaller one leaves it alone. In the last case the
    // mask is already at the cap of 64 by 64, so a larger region cannot change its size.
    const Case cases[] = {
        {30, 20, 60, 40, 60, 40},
        {30, 20, 20, 10, 30, 20},
        {64, 64, 100, 200, 64, 64},
    };
    int32_t frame = 0;
    for (const Case& each : cases) {
        addMask(++frame, each.firstWidth, each.firstHeight);
        addMask(frame, each.laterWidth, each.laterHeight);
        EXPECT_EQ(maskOf(frame)->maskWidth, each.maskWidth) << frame;
        EXPECT_EQ(maskOf(frame)->maskHeight, each.maskHeight) << frame;
        // Both calls count as references, whether or not the second one replaced the mask.
        EXPECT_EQ(maskOf(frame)->refCount, 2) << frame;
    }
}

TEST_F(ModelManagerHitTestTest, SamplesRoundToTheNearestAndTakeTheEdges) {
    ModelHitTestDataVO mask;
    // Samples run row by row from the lowest bit, so the index is row * 3 + column.
    mask.maskWidth = 3;
    mask.maskHeight = 2;
    // Samples 0 (column 0, row 0) and 5 (column 2, row 1).
    mask.maskBits = {0b100001u};
    struct Case {
        double x, y;
        bool hit;
    };
    // A point is scaled to the last column and row, not to their count: 7.4 / 30 * 2 is 0.49 and
    // rounds to column 0, while 7.5 gives 0.5 and rounds up to column 1, whose bit is clear. The
    // far corner (30, 10) lands on column 2, row 1, which is sample 5.
    const Case cases[] = {{0, 0, true},    {30, 10, true}, {7.4, 2, true},
                          {7.5, 2, false}, {30, 0, false}, {15, 10, false}};
    for (const Case& each : cases)
        EXPECT_EQ(mask.hitsPoint(each.x, each.y, 30, 10), each.hit) << each.x << ", " << each.y;
}

TEST_F(ModelManagerHitTestTest, AModelIsHitOnlyWhereItsArtIs) {
    // An L of two bars; the corner opposite is empty.
    auto art = rt::Shape::create();
    for (const auto& [width, height] : {std::pair{40, 10}, std::pair{10, 40}}) {
        art->graphics().beginFill(0xFF0000);
        art->graphics().drawRect(0, 0, width, height);
        art->graphics().endFill();
    }
    auto model = ModelManager::getModel("art/ell.swf", "");
    // The model counts as loaded only after its art has been delivered and handleCallbacks has
    // run, in that order.
    loaders->deliverArt(0, art);
    ModelManager::handleCallbacks(0);
    ASSERT_TRUE(model->getIsLoaded());

    EXPECT_TRUE(ModelManager::hitTest(model, rt::Point(2, 2)));
    EXPECT_TRUE(ModelManager::hitTest(model, rt::Point(35, 5)));
    EXPECT_TRUE(ModelManager::hitTest(model, rt::Point(5, 35)));
    // Inside the 40 by 40 bounds but on neither bar, so only the mask can reject it.
    EXPECT_FALSE(ModelManager::hitTest(model, rt::Point(30, 30)));
    EXPECT_FALSE(ModelManager::hitTest(model, rt::Point(-5, 5))) << "outside the bounds";
    // The model's own entry points must agree with the manager; this one returns the model that
    // was hit rather than a flag.
    EXPECT_EQ(model->hitTest(rt::Point(2, 2), true), model.get());
    EXPECT_TRUE(model->hitTestModel(35, 5));
}

TEST_F(ModelManagerHitTestTest, AFrameWithoutAMaskMissesAndSaysSoOnce) {
    auto model = ModelManager::getModel("art/nomask.swf", "");
    loaders->deliverArt(0, vex::test::filledRect(0, 0, 20, 20));
    ModelManager::handleCallbacks(0);
    // The model stays loaded with valid bounds, so the point gets as far as the mask lookup and
    // finds nothing for frame 1.
    model->sourceObj->m_HitTestData->clear();

    std::vector<std::string> lines;
    auto previous = rt::Log::setSink([&lines](rt::LogLevel, std::string_view, std::string_view message) {
        if (message.find("no hitTestData") != std::string_view::npos)
            lines.emplace_back(message);
    });
    EXPECT_FALSE(ModelManager::hitTest(model, rt::Point(5, 5)));
    EXPECT_FALSE(ModelManager::hitTest(model, rt::Point(5, 5)));
    // The sink writes to the local vector by reference, so the previous one must be back before
    // this test returns.
    rt::Log::setSink(previous);
    EXPECT_EQ(lines, std::vector<std::string>{
                         "ModelManager.hitTest(art/nomask.swf) - error - no hitTestData for frame 1"});
    EXPECT_TRUE(model->getErrorPrinted());
}

} // namespace
