/*
 * Puts a reward in the shared HUD variable hash, builds a daily bonus chest that picks it up, and
 * checks the picture, number, lock and opening animation. The tag has to be in the hash before the
 * build, so the tests go through one helper that does both steps in that order. The animation
 * moves only when a test runs the stage's frame events, so progress is counted in frames, not in
 * time. The last test also sends the reward kinds through two other reward widgets and captures
 * the log to count fallback warnings.
 */
#include "game/hud/HomeScreenFixture.h"

#include "engine/defs/loot/RewardTag.h"
#include "game/hud/common/RewardImage.h"
#include "game/hud/common/StarRewardImage.h"
#include "game/hud/main/DailyBonusChest.h"
#include "rt/app/Log.h"
#include "rt/display/MovieClip.h"
#include "rt/display/Sprite.h"

#include <gtest/gtest.h>

#include <string>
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
    // A null tag skips the hash, so the chest is built with whatever kValueReward already holds.
    // Nothing is removed here; a test that needs the entry gone removes it itself.
    std::shared_ptr<DailyBonusChest> chestWith(const std::shared_ptr<engine::RewardTag>& tag) {
        if (tag)
            game::hud::HudVariableManager::addToHash(game::hud::HudVariableManager::kValueReward,
                                                     rt::Value(tag));
        return build<DailyBonusChest>("LoginBonusChestMC", "chest0");
    }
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
    EXPECT_FALSE(chest->m_DailyBonus->visible());
    // At rest the reward is both hidden and scaled to 0, the state from which the opening
    // animation grows it.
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
    // The hash entry goes first, so the loot found on the next line must be held by the chest and
    // cannot be read from the hash.
    game::hud::HudVariableManager::removeHashValue(game::hud::HudVariableManager::kValueReward);
    EXPECT_EQ(chest->getValue("reward").asObject(), loot);
    chest->cleanup();
    EXPECT_TRUE(chest->getValue("reward").isNullish());
}

TEST_F(DailyBonusChestTest, AnOpenedChestWithoutARewardRestsOnItsLastFrame) {
    auto chest = chestWith(nullptr);
    ASSERT_TRUE(chest);
    // The lock is hidden before initVariables runs again, because the resting frame is chosen
    // there: frame 1 with the lock showing, as in the first test, the last frame without it.
    chest->showLock(false);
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
    // The first sample still sees frame 1, so at one frame per pass the 14 samples reach frame 14
    // at most. The chest's clip has to end by then for the last-frame check to hold.
    for (int frame = 0; frame < 14; ++frame) {
        m_Stage->runFrameEvents();
        seen.push_back({chest->m_DailyChest->currentFrame(), chest->m_DailyBonus->visible(),
                        chest->m_DailyBonus->scaleX()});
    }
    // Indexed by frame minus 5: frame 5 expects 0.2, frame 9 expects 1.0, and frame 10 expects 0.2
    // again. Later frames have no expected scale.
    const double scales[] = {0.2, 0.4, 0.6, 0.8, 1.0, 0.2};
    for (const Seen& entry : seen) {
        if (entry.frame < DailyBonusChest::kAnimationSwitch)
            EXPECT_FALSE(entry.visible) << entry.frame;
        if (entry.frame >= 5 && entry.frame <= 10) {
            EXPECT_TRUE(entry.visible) << entry.frame;
            EXPECT_DOUBLE_EQ(entry.scale, scales[entry.frame - 5]) << entry.frame;
        }
    }
    EXPECT_EQ(seen.front().frame, 1);
    EXPECT_EQ(seen.back().frame, chest->m_DailyChest->totalFrames());
    EXPECT_FALSE(chest->m_DailyChest->isPlaying());
    // Stopping the clip is not enough: a listener left behind would go on running with each frame
    // after the animation ended.
    EXPECT_FALSE(chest->m_DailyChest->hasEventListener("enterFrame"));
    // Centred on the chest.
    const auto& bonus = *chest->m_DailyBonus;
    const auto& box = *chest->m_DailyChest;
    EXPECT_NEAR(bonus.x() + bonus.width() / 2, box.x() + box.width() / 2, 1e-9);
    EXPECT_NEAR(bonus.y() + bonus.height() / 2, box.y() + box.height() / 2, 1e-9);
}

TEST_F(DailyBonusChestTest, EveryRewardKindIsShownByEveryRewardWidgetAndAMissingFrameFallsBackOnce) {
    using engine::RewardTag;
    // The name serves only the failure messages. The frame is checked on the chest alone; the
    // other two widgets just have to build and redraw without throwing.
    struct Kind {
        const char* name;
        int32_t type;
        const char* gameVar;
        const char* frame; // the chest's picture frame
    };
    const std::vector<Kind> kinds = {
        {"lunar", RewardTag::kRewardTypeGameVar, "currency", "currency"},
        {"dust", RewardTag::kRewardTypeGameVar, "dust", "special"},
        {"star gems", RewardTag::kRewardTypeGameVar, "currency2", "currency2"},
        {"fuel", RewardTag::kRewardTypeGameVar, "fuel", "fuel"},
        {"egg", RewardTag::kRewardTypeEgg, "", "special"},
        {"crystal", RewardTag::kRewardTypeCrystal, "", "special"},
        {"talisman", RewardTag::kRewardTypeTalisman, "", "special"},
        {"rune", RewardTag::kRewardTypeLoot, "", "special"},
        {"item", RewardTag::kRewardTypeLootTable, "", "special"},
    };
    std::vector<std::string> warnings;
    // Keeps only lines of warning level or above that mention a reward frame. setSink hands back
    // the sink it replaces, which is kept for restoring.
    const auto previous = rt::Log::setSink([&warnings](rt::LogLevel level, std::string_view, std::string_view line) {
        if (level >= rt::LogLevel::Warning && line.find("reward frame") != std::string_view::npos)
            warnings.emplace_back(line);
    });
    std::vector<size_t> afterRound;
    // The second round repeats the same kinds, so a warning that is logged once per program adds
    // nothing to the count.
    for (int round = 0; round < 2; ++round) {
        for (const Kind& kind : kinds) {
            const auto tag = reward(kind.type, kind.gameVar, 40);
            // Declared outside the assertion because the macro runs its statement in a block of
            // its own, and the chest is needed afterwards.
            std::shared_ptr<DailyBonusChest> chest;
            ASSERT_NO_THROW(chest = chestWith(tag)) << kind.name;
            ASSERT_TRUE(chest) << kind.name;
            EXPECT_EQ(image(*chest).currentFrameLabel(), kind.frame) << kind.name;
            ASSERT_NO_THROW(chest->showReward()) << kind.name;
            for (int frame = 0; frame < 14; ++frame)
                m_Stage->runFrameEvents();
            chest->cleanup();
            for (const char* symbol : {"RewardImageMC", "StarRewardImageMC"}) {
                // Published again for each widget, so the build finds this kind's tag whatever the
                // widget before it did to the entry.
                game::hud::HudVariableManager::addToHash(game::hud::HudVariableManager::kValueReward, rt::Value(tag));
                std::shared_ptr<game::hud::HudElement> widget;
                if (std::string_view(symbol) == "RewardImageMC")
                    ASSERT_NO_THROW(widget = build<game::hud::RewardImage>(symbol)) << kind.name << " " << symbol;
                else
                    ASSERT_NO_THROW(widget = build<game::hud::StarRewardImage>(symbol)) << kind.name << " " << symbol;
                ASSERT_TRUE(widget) << kind.name << " " << symbol;
                ASSERT_NO_THROW(widget->updateDisplay()) << kind.name << " " << symbol;
                widget->cleanup();
            }
            game::hud::HudVariableManager::removeHashValue(game::hud::HudVariableManager::kValueReward);
        }
        afterRound.push_back(warnings.size());
    }
    // Put back while the warnings vector is still alive, since the capturing sink refers to it.
    rt::Log::setSink(previous);
    // Dust, the one game variable without a picture: logged the first time the
    // program met it (perhaps in an earlier test), never again.
    EXPECT_LE(afterRound[0], 1u);
    // The counts are running totals: 1 then 1, or 0 then 0, passes, while 1 then 2 means the
    // fallback was logged again.
    EXPECT_EQ(afterRound[1], afterRound[0]);
    for (const auto& line : warnings)
        EXPECT_NE(line.find("\"dust\""), std::string::npos) << line;
}

} // namespace
