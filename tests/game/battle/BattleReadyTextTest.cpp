// The ready marker: its pool of pop and loop models, the pop that stops
// once played, the loop that follows unless the marker waits.

#include "game/battle/BattlePicturesFixture.h"

#include "game/battle/BattleReadyText.h"
#include "managers/assets/ModelManager.h"
#include "reel/display/Movie.h"

#include <gtest/gtest.h>

namespace {

using game::battle::BattleReadyText;

class BattleReadyTextTest : public vex::test::BattlePicturesFixture {
protected:
    void TearDown() override {
        BattleReadyText::destroyPool();
        BattlePicturesFixture::TearDown();
    }

    static int32_t pooled(const char* animation) {
        return managers::ModelManager::getPoolSize(BattleReadyText::kPoolReadyText, "reel/battle_ready.zip",
                                                   animation);
    }

    // Plays the pop model's movie until it has completed once.
    void completePop(const BattleReadyText& marker) {
        ASSERT_TRUE(artFramesUntil([&marker] { return marker.textPop()->getIsLoaded(); }));
        const auto movie = marker.textPop()->getUnwrappedMovie();
        ASSERT_TRUE(movie);
        for (int frame = 0; frame < 60 && marker.textPop()->getCompleteCount() == 0; ++frame)
            movie->advanceTime(1.0 / 30.0);
        ASSERT_GE(marker.textPop()->getCompleteCount(), 1);
    }
};

TEST_F(BattleReadyTextTest, PoolingTopsUpSixModelsOfEachAnimation) {
    for (int call = 0; call < 10; ++call)
        BattleReadyText::poolAnims();
    EXPECT_EQ(pooled("loop"), 6);
    EXPECT_EQ(pooled("pop"), 6);
}

TEST_F(BattleReadyTextTest, AWaitingMarkerKeepsThePopStoppedAndTheLoopFollowsOnceCleared) {
    BattleReadyText::poolAnims();
    auto marker = std::make_shared<BattleReadyText>();
    ASSERT_TRUE(marker->textPop());
    ASSERT_TRUE(marker->textLoop());
    EXPECT_EQ(pooled("pop"), 0) << "taken from the pool";
    EXPECT_EQ(marker->textPop()->parent(), marker.get());
    marker->setIsWaiting(true);
    completePop(*marker);
    marker->update();
    EXPECT_EQ(marker->textPop()->parent(), marker.get());
    EXPECT_FALSE(marker->textPop()->getUnwrappedMovie()->isPlaying());
    EXPECT_EQ(marker->textLoop()->parent(), nullptr);

    marker->setIsWaiting(false);
    EXPECT_EQ(marker->textPop()->parent(), nullptr);
    EXPECT_EQ(marker->textLoop()->parent(), marker.get());

    marker->cleanup();
    EXPECT_FALSE(marker->textPop());
    EXPECT_FALSE(marker->textLoop());
    EXPECT_EQ(pooled("pop"), 1);
    EXPECT_EQ(pooled("loop"), 1);
    marker->cleanup();
    EXPECT_EQ(pooled("loop"), 1) << "returned once";
}

TEST_F(BattleReadyTextTest, AMarkerThatDoesNotWaitSwitchesToTheLoopOnItsUpdate) {
    auto marker = std::make_shared<BattleReadyText>();
    marker->update();
    EXPECT_EQ(marker->textPop()->parent(), marker.get()) << "not played yet";
    completePop(*marker);
    marker->update();
    EXPECT_EQ(marker->textLoop()->parent(), marker.get());
    EXPECT_EQ(marker->numChildren(), 1);
    marker->cleanup();
}

} // namespace
