/*
 * Builds a daily bonus chest from its art and checks how it rests, which reward it shows and how
 * the reward animates out. The reward goes into the HUD variable hash first and the chest is built
 * after it, so the chest meets its reward while it is being set up. The tests then read the
 * chest's two clips, the box and the bonus that comes out of it, either at rest or after stepping
 * the stage frame by frame.
 */
#include "game/game/hud/HomeScreenFixture.h"

#include "engine/defs/loot/RewardTag.h"
#include "game/hud/main/DailyBonusChest.h"
#include "rt/display/MovieClip.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using game::hud::DailyBonusChest;

class DailyBonusChestTest : public vex::test::HomeScreenFixture {
protected:
    static std::shared_ptr<engine::RewardTag> reward(int32_t type, std::string gameVar, int32_t value) {
        auto tag = std::make_shared<engine::RewardTag>();
        tag->m_Type = type;
        tag->m_GameVar = std::move(gameVar);
        tag->setValue(value);
        return tag;
    }
    // A null tag leaves the hash untouched, which is how a test gets a chest without a reward. The
    // hash entry has to exist before build, since nothing hands the tag to the chest afterwards.
    std::shared_ptr<DailyBonusChest> chestWith(const std::shared_ptr<engine::RewardTag>& tag) {
        if (tag)
            game::hud::HudVariableManager::addToHash(game::hud::HudVariableManager::kValueReward,
                                                     rt::Value(tag));
        return build<DailyBonusChest>("LoginBonusChestMC", "chest0");
    }
    // The cast to a reference throws if the art has no movie clip of that name, so changed art
    // fails the test here instead of giving a wrong label later.
    static rt::MovieClip& image(const DailyBonusChest& chest) {
        auto* bonus = dynamic_cast<rt::DisplayObjectContainer*>(chest.m_DailyBonus.get());
        return dynamic_cast<rt::MovieClip&>(*bonus->getChildByName("rewardImage"));
    }
};

TEST_F(DailyBonusChestTest, AGameVariableRewardShowsItsFrameAndValueAndTheChestRestsClosed) {
    auto chest = chestWith(reward(engine::RewardTag::kRewardTypeGameVar, "currency", 250));
    ASSERT_TRUE(chest);
    EXPECT_EQ(image(*chest).currentFrameLabel(), "currency");
    auto field = dynamic_cast<rt::DisplayObjectContainer&>(*chest->m_DailyBonus).getChildByName("rewardText");
    EXPECT_EQ(dynamic_cast<rt::TextField&>(*field).text(), "250");
    // At rest the bonus is both hidden and scaled to 0, the state from which showReward grows it.
    EXPECT_FALSE(chest->m_DailyBonus->visible());
    EXPECT_EQ(chest->m_DailyBonus->scaleX(), 0);
    EXPECT_EQ(chest->m_DailyChest->currentFrame(), 1);
    EXPECT_TRUE(chest->getChildElementByName("lock")->getDisplay()->visible());
    EXPECT_FALSE(dynamic_cast<rt::DisplayObjectContainer&>(*chest->getDisplay()).mouseChildren());
}

TEST_F(DailyBonusChestTest, ALootRewardShowsTheSpecialFrameAndIsRegisteredOnTheChest) {
    auto loot = reward(engine::RewardTag::kRewardTypeLoot, "", 1);
    auto chest = chestWith(loot);
    ASSERT_TRUE(chest);
    EXPECT_EQ(image(*chest).currentFrameLabel(), "special");
    // With the shared entry gone, the value read next can only come from the chest's own
    // registration, which cleanup then has to release.
    game::hud::HudVariableManager::removeHashValue(game::hud::HudVariableManager::kValueReward);
    EXPECT_EQ(chest->getValue("reward").asObject(), loot);
    chest->cleanup();
    EXPECT_TRUE(chest->getValue("reward").isNullish());
}

TEST_F(DailyBonusChestTest, AnOpenedChestWithoutARewardRestsOnItsLastFrame) {
    auto chest = chestWith(nullptr);
    ASSERT_TRUE(chest);
    chest->showLock(false);
    // The lock state is changed after the build, so the variables are set up again to make the
    // chest choose its resting frame anew.
    chest->initVariables();
    EXPECT_FALSE(chest->getChildElementByName("lock")->getDisplay()->visible());
    EXPECT_EQ(chest->m_DailyChest->currentFrame(), chest->m_DailyChest->totalFrames());
}

TEST_F(DailyBonusChestTest, TheRewardGrowsOutOfTheChestFromFrameFiveAndTheChestStopsOnItsLastFrame) {
    auto chest = chestWith(reward(engine::RewardTag::kRewardTypeGameVar, "currency", 250));
    ASSERT_TRUE(chest);
    chest->showReward();
    struct Seen {
        int frame;
        bool visible;
        double scale;
    };
    std::vector<Seen> seen;
    // Each pass runs one round of frame events and records the state after it; the first entry is
    // still frame 1.
    for (int frame = 0; frame < 14; ++frame) {
        m_Stage->runFrameEvents();
        seen.push_back({chest->m_DailyChest->currentFrame(), chest->m_DailyBonus->visible(),
                        chest->m_DailyBonus->scaleX()});
    }
    // Indexed by frame minus 5: frame 7 reads entry 2, a scale of 0.6. Full size comes at frame 9,
    // and frame 10 is back at 0.2.
    const double scales[] = {0.2, 0.4, 0.6, 0.8, 1.0, 0.2};
    for (const Seen& entry : seen) {
        if (entry.frame < DailyBonusChest::kAnimationSwitch)
            EXPECT_FALSE(entry.visible) << entry.frame;
        // The range keeps the index within the six entries; later frames are not checked for
        // scale.
        if (entry.frame >= 5 && entry.frame <= 10) {
            EXPECT_TRUE(entry.visible) << entry.frame;
            EXPECT_DOUBLE_EQ(entry.scale, scales[entry.frame - 5]) << entry.frame;
        }
    }
    EXPECT_EQ(seen.front().frame, 1);
    EXPECT_EQ(seen.back().frame, chest->m_DailyChest->totalFrames());
    EXPECT_FALSE(chest->m_DailyChest->isPlaying());
    EXPECT_FALSE(chest->m_DailyChest->hasEventListener("enterFrame"));
    // Centred on the chest.
    const auto& bonus = *chest->m_DailyBonus;
    const auto& box = *chest->m_DailyChest;
    EXPECT_NEAR(bonus.x() + bonus.width() / 2, box.x() + box.width() / 2, 1e-9);
    EXPECT_NEAR(bonus.y() + bonus.height() / 2, box.y() + box.height() / 2, 1e-9);
}

} // namespace
