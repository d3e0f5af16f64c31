// The reward picture and amount, the upgrade star, the battle-style button
// and the starter-pet choice, over the bundled art (the star, the buttons)
// and the "hud_test" art (the reward picture).

#include "game/hud/buttons/BattleStyleButton.h"
#include "game/hud/common/HudImage.h"
#include "game/hud/common/HudText.h"
#include "game/hud/common/RewardImage.h"
#include "game/hud/common/StarRewardImage.h"
#include "game/hud/common/UpgradeStar.h"
#include "game/hud/pets/SelectFirstPetButton.h"

#include "engine/defs/loot/LootTag.h"
#include "engine/defs/loot/RewardTag.h"
#include "engine/defs/vo/FilenameTagVO.h"
#include "engine/events/ButtonMouseEvent.h"
#include "engine/records/CrystalDataVO.h"
#include "engine/records/TalismanDataVO.h"
#include "game/hud/HudInputSupport.h"
#include "game/hud/HudTestSupport.h"
#include "game/player/PlayerFixture.h"
#include "rt/display/MovieClip.h"
#include "rt/display/Sprite.h"
#include "rt/lang/Array.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using game::hud::HudElement;
using game::hud::HudManager;
using game::hud::HudVariableManager;

// Fills in just the type and the value. Crystal or talisman data has to be attached by the caller,
// which is how the cases below get a crystal or talisman reward that lacks its data.
std::shared_ptr<engine::RewardTag> rewardOf(int32_t type, double value = 0) {
    auto reward = std::make_shared<engine::RewardTag>();
    reward->m_Type = type;
    reward->m_Value = value;
    return reward;
}

// The widget symbol, named "w", inside a root sprite "R" on the stage; the
// reward is registered for the widget before the root is built.
class RewardWidgetsTest : public vex::test::HudFixture {
protected:
    void SetUp() override {
        HudFixture::SetUp();
        // The test art is loaded last, so its symbols win over the bundled ones.
        loadFixture("bundled");
        loadFixture("hud_test");
    }
    // A test that finishes its loop has already reset the root, so the null check matters. After a
    // failed ASSERT the root is still standing and is cleaned up here, before the base fixture
    // takes down what it set up.
    void TearDown() override {
        if (m_Root)
            m_Root->cleanup();
        m_Root.reset();
        HudFixture::TearDown();
    }
    // Only the root is created by hand; the widget's element comes from building the root over the
    // display tree and is then fetched by its type. The EXPECTs are used because a gtest ASSERT
    // needs a function returning void, so callers assert on the returned pointer themselves.
    template <typename T> std::shared_ptr<T> build(const char* symbol, const rt::Value& reward) {
        auto holder = rt::Sprite::create();
        holder->setName("R");
        auto widget = art::ArtLibrary::create(symbol);
        EXPECT_TRUE(widget) << symbol;
        widget->setName("w");
        holder->addChild(widget);
        m_Stage->addChild(holder);
        // The key is the path of names, root "R", widget "w", then the variable. A null reward
        // registers nothing at all, so the "no reward" case tests a missing variable and not a
        // stored null.
        if (!reward.isNullish())
            HudVariableManager::addToHash("R.w.reward", reward);
        m_Root = HudElement::create<HudElement>(holder, nullptr);
        HudManager::update();
        auto element = m_Root->getChildElement<T>();
        EXPECT_TRUE(element) << symbol;
        return element;
    }
    // Kept as a member so that a test can drop the root between its cases and TearDown can still
    // reach it when a test stops early.
    std::shared_ptr<HudElement> m_Root;
};

// The crystal's text is attack, slash, defense: 12 and 9 give "12/9", and the element id leaves no
// trace in it. Game variables are cut to one decimal at most: 12345 is 12.345 thousand and shows
// "12.3k", while 1000 shows "1k" without a ".0".
TEST_F(RewardWidgetsTest, TheAmountShowsACrystalsStatsOrAnAbbreviatedGameVariable) {
    auto crystal = std::make_shared<game::tracked::CrystalDataVO>();
    crystal->setElementId(2);
    crystal->setAttack(12);
    crystal->setDefense(9);
    auto crystalReward = rewardOf(engine::RewardTag::kRewardTypeCrystal);
    crystalReward->m_CrystalData = crystal;
    struct Case {
        const char* name;
        rt::Value reward;
        const char* shown;
    };
    // 999 and 1000 sit on either side of the point where shortening begins. The rows expecting an
    // empty text cover kinds without an amount here, a crystal with no data and a widget with no
    // reward.
    const Case cases[] = {
        {"crystal", rt::Value(crystalReward), "12/9"},
        {"999", rt::Value(rewardOf(engine::RewardTag::kRewardTypeGameVar, 999)), "999"},
        {"1000", rt::Value(rewardOf(engine::RewardTag::kRewardTypeGameVar, 1000)), "1k"},
        {"2500", rt::Value(rewardOf(engine::RewardTag::kRewardTypeGameVar, 2500)), "2.5k"},
        {"12345", rt::Value(rewardOf(engine::RewardTag::kRewardTypeGameVar, 12345)), "12.3k"},
        {"2 million", rt::Value(rewardOf(engine::RewardTag::kRewardTypeGameVar, 2000000)), "2M"},
        // Past millions nothing is abbreviated; a negative amount stays as it is.
        {"int limit", rt::Value(rewardOf(engine::RewardTag::kRewardTypeGameVar, 2147483647)), "2147483647"},
        {"negative", rt::Value(rewardOf(engine::RewardTag::kRewardTypeGameVar, -2500)), "-2500"},
        // The crystal kind and the game-variable kind combined is neither.
        {"two kinds",
         rt::Value(
             rewardOf(engine::RewardTag::kRewardTypeCrystal | engine::RewardTag::kRewardTypeGameVar, 5)),
         ""},
        {"loot", rt::Value(rewardOf(engine::RewardTag::kRewardTypeLoot, 5)), ""},
        {"crystal without its data", rt::Value(rewardOf(engine::RewardTag::kRewardTypeCrystal)), ""},
        {"no reward", rt::Value::null(), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto amount = build<game::hud::StarRewardImage>("StarRewardImageMC", c.reward);
        ASSERT_TRUE(amount);
        // The amount is checked twice: as the widget computes it, and below as the child text
        // element displays it. A right value that does not reach the text would fail the second
        // check.
        EXPECT_EQ(amount->getRewardAmount(), c.shown);
        auto text = amount->getChildElement<game::hud::HudText>();
        ASSERT_TRUE(text);
        EXPECT_EQ(text->getText(), c.shown);
        // Every case reuses the names "R" and "w", so a value left in the variable table would be
        // read by the next case. The final "no reward" row depends on the earlier rewards being
        // gone.
        m_Root->cleanup();
        // The widget takes its own "info" and the owner's "reward" with it.
        EXPECT_TRUE(HudVariableManager::getValue("R.w.info").isNullish());
        EXPECT_TRUE(HudVariableManager::getValue("R.w.reward").isNullish());
        m_Root.reset();
        // Cleaning up the element is followed by emptying the stage, so the next holder named "R"
        // stands there alone.
        m_Stage->removeChildren();
    }
}

TEST_F(RewardWidgetsTest, OnlyATalismanCarryingItsDataGetsClaws) {
    // The talisman data is left as constructed: its mere presence is what separates this case from
    // the one without data.
    auto withData = rewardOf(engine::RewardTag::kRewardTypeTalisman);
    withData->m_TalismanData = std::make_shared<game::tracked::TalismanDataVO>();
    struct Case {
        const char* name;
        std::shared_ptr<engine::RewardTag> reward;
        bool clawed;
    };
    // Whether claws are expected for the full talisman depends on the loaded art. If the left
    // claw's symbol is absent, the case expects none, so the table has to be built after SetUp has
    // loaded the art.
    const Case cases[] = {
        {"loot", rewardOf(engine::RewardTag::kRewardTypeLoot), false},
        {"talisman without data", rewardOf(engine::RewardTag::kRewardTypeTalisman), false},
        {"talisman", withData, art::ArtLibrary::has("TalismanLeftClawMC")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto picture = build<game::hud::RewardImage>("RewardImageMC", rt::Value(c.reward));
        ASSERT_TRUE(picture);
        const auto image = picture->getChildElement<game::hud::HudImage>();
        ASSERT_TRUE(image);
        EXPECT_EQ(image->m_Width, 100);
        EXPECT_EQ(image->m_Height, 100);
        // The claws are looked for among the direct children by symbol class. They are collected
        // in child order, and the position checks below take the first as the left claw and the
        // second as the right.
        auto* container = picture->getDisplayAsContainer();
        std::vector<std::shared_ptr<rt::DisplayObject>> claws;
        for (int index = 0; index < container->numChildren(); ++index) {
            const auto& child = container->getChildAt(index);
            const std::string name = child->qualifiedClassName();
            if (name == "TalismanLeftClawMC" || name == "TalismanRightClawMC")
                claws.push_back(child);
        }
        // This has to be an ASSERT, since the checks below index claws[0] and claws[1].
        ASSERT_EQ(claws.size(), c.clawed ? 2u : 0u);
        if (c.clawed) {
            // Drawn for a 250-pixel image: 0.4 of their size, 4 pixels past each side, on the bottom edge.
            for (const auto& claw : claws) {
                EXPECT_DOUBLE_EQ(claw->scaleX(), 0.4);
                EXPECT_DOUBLE_EQ(claw->scaleY(), 0.4);
                EXPECT_DOUBLE_EQ(claw->y() + claw->height(), 100);
            }
            // The scale is 100 / 250 = 0.4. The left claw starts at 0 - 4 = -4, and the right claw
            // ends at 100 + 4 = 104; its width is the scaled one, so it adds directly to x.
            EXPECT_DOUBLE_EQ(claws[0]->x(), -4);
            EXPECT_DOUBLE_EQ(claws[1]->x() + claws[1]->width(), 104);
        }
        m_Root->cleanup();
        m_Root.reset();
        m_Stage->removeChildren();
    }
}

// The bundled star on a headless runtime that runs the frame loop.
class UpgradeStarTest : public vex::test::HudInputFixture {
protected:
    void SetUp() override {
        HudInputFixture::SetUp();
        loadFixture("bundled");
    }
    // Every call points m_Clip at the newest star's clip. With two stars alive, checks on the
    // older one's clip must come before the second call.
    std::shared_ptr<game::hud::UpgradeStar> star() {
        auto star = HudElement::create<game::hud::UpgradeStar>(place("UpgradeStarAnimationMC"), nullptr);
        m_Clip = std::dynamic_pointer_cast<rt::MovieClip>(star->getDisplay());
        // Past the clip's first frame loop, in which a new clip does not move.
        runtime().runFrame();
        return star;
    }
    // The frames shown, one per frame of the loop, until the star hides (at most 100).
    std::vector<int> framesShown(game::hud::UpgradeStar& star) {
        // The loop advances before it records, so the frame already showing at the call is left
        // out, and so is the frame on which the star hides. The star passed in must be the last
        // one built, because the frame numbers come from m_Clip. The limit of 100 ends the loop if
        // the star stays visible; the longest part here records 19 frames.
        std::vector<int> shown;
        for (int step = 0; step < 100; ++step) {
            runtime().runFrame();
            if (!star.getDisplay()->visible())
                break;
            shown.push_back(m_Clip->currentFrame());
        }
        return shown;
    }
    // Both ends are included, so range(2, 15) holds 14 frames; a start past the end gives an empty
    // list.
    static std::vector<int> range(int from, int to) {
        std::vector<int> frames;
        for (int frame = from; frame <= to; ++frame)
            frames.push_back(frame);
        return frames;
    }
    std::shared_ptr<rt::MovieClip> m_Clip;
};

// For part 1 the clip jumps to frame 1 at once, and the loop then shows 2 to 15. On the next loop
// frame the clip is still at 15, and that repeat is what hides the star and removes the listener.
// Part 0 plays the same frames as part 4.
TEST_F(UpgradeStarTest, EachPartPlaysToItsStopAndTheStarHidesOneFrameLater) {
    struct Case {
        int part;
        int first;
        int last;
    };
    for (const Case& c :
         {Case{1, 1, 15}, Case{2, 16, 30}, Case{3, 31, 45}, Case{4, 46, 65}, Case{0, 46, 65}}) {
        SCOPED_TRACE(c.part);
        auto upgrade = star();
        EXPECT_FALSE(upgrade->getDisplay()->visible());
        upgrade->showStarAnimation(c.part);
        EXPECT_TRUE(upgrade->getDisplay()->visible());
        EXPECT_EQ(m_Clip->currentFrame(), c.first);
        EXPECT_TRUE(upgrade->hasEventListener("enterFrame"));
        EXPECT_EQ(framesShown(*upgrade), range(c.first + 1, c.last));
        EXPECT_FALSE(upgrade->getDisplay()->visible());
        EXPECT_EQ(m_Clip->currentFrame(), c.last);
        EXPECT_FALSE(upgrade->hasEventListener("enterFrame"));
        upgrade->cleanup();
    }
}

TEST_F(UpgradeStarTest, AnUnknownPartShowsTheClipWhereItStandsUntilTwoFramesMatch) {
    auto upgrade = star();
    upgrade->showStarAnimation(2);
    EXPECT_EQ(framesShown(*upgrade).back(), 30);
    upgrade->showStarAnimation(7);
    EXPECT_TRUE(upgrade->getDisplay()->visible());
    // The last run left frame 30 seen, so the first frame already matches.
    EXPECT_TRUE(framesShown(*upgrade).empty());
    EXPECT_EQ(m_Clip->currentFrame(), 30);

    // From here on m_Clip belongs to the new star, so the checks on the first star's frame 30 are
    // done above.
    auto fresh = star();
    // The hidden clip plays on by itself and stops at 15, the end of the first part. Getting there
    // from frame 1 takes 14 steps, so 20 frames are enough.
    runtime().runFrames(20);
    ASSERT_EQ(m_Clip->currentFrame(), 15);
    fresh->showStarAnimation(-1);
    // This star has not seen a frame yet, so the first loop frame records 15 and the second finds
    // 15 again and hides it. That is why one entry appears here, where the reused star above gave
    // none.
    EXPECT_EQ(framesShown(*fresh), std::vector<int>{15});
    EXPECT_FALSE(fresh->hasEventListener("enterFrame"));
    upgrade->cleanup();
    fresh->cleanup();
}

TEST_F(UpgradeStarTest, CleanupWhilePlayingRemovesItsFrameListener) {
    auto upgrade = star();
    upgrade->showStarAnimation(3);
    // Part 3 runs from 31 to 45, so three frames in it is still well short of its stop and the
    // listener is still attached.
    runtime().runFrames(3);
    ASSERT_TRUE(upgrade->hasEventListener("enterFrame"));
    upgrade->cleanup();
    EXPECT_FALSE(upgrade->hasEventListener("enterFrame"));
    // The display object is checked as well as the element, so a listener left on the clip itself
    // would also be noticed.
    EXPECT_FALSE(upgrade->getDisplay()->hasEventListener("enterFrame"));
}

// The pre-battle button over the main player's saved style.
class BattleStyleButtonTest : public vex::test::PlayerFixture {
protected:
    // This fixture builds on the player one, not the HUD one, so it loads the art and clears the
    // shared HUD state itself.
    void SetUp() override {
        PlayerFixture::SetUp();
        art::ArtLibrary::reset();
        ASSERT_TRUE(art::ArtLibrary::load(vex::test::artFixtureBytes("bundled"), "bundled"));
        HudVariableManager::reset();
        HudManager::reset();
    }
    void TearDown() override {
        HudVariableManager::reset();
        HudManager::reset();
        art::ArtLibrary::reset();
        PlayerFixture::TearDown();
    }
};

TEST_F(BattleStyleButtonTest, TheButtonShowsTheSavedStyleAndFollowsItsToggle) {
    auto player = makeMainPlayer();
    auto holder = rt::Sprite::create();
    holder->setName("R");
    auto art = art::ArtLibrary::create("AutoBattleButtonMC");
    ASSERT_TRUE(art);
    art->setName("autoButton");
    holder->addChild(art);
    // The last row is the smallest 32-bit integer, written as a subtraction because 2147483648
    // does not fit in an int.
    struct Case {
        int32_t style;
        const char* label;
    };
    // A style the game does not know (a record from elsewhere) shows the normal one.
    for (const Case& c : {Case{2, "totalcontrol"}, Case{0, "normal"}, Case{1, "autobattle"},
                          Case{99, "normal"}, Case{-2147483647 - 1, "normal"}}) {
        SCOPED_TRACE(c.style);
        player->m_PlayerSaveData->setBattleStyle(c.style);
        // The same holder and art serve every case, and just the elements are rebuilt. The art
        // therefore still shows the previous label: style 99 follows "autobattle", so reading
        // "normal" proves that the button set it.
        auto root = HudElement::create<HudElement>(holder, nullptr);
        HudManager::update();
        auto button = root->getChildElement<game::hud::BattleStyleButton>();
        ASSERT_TRUE(button);
        EXPECT_EQ(art->currentFrameLabel(), c.label);
        // An unset toggle value turns into an empty text, which fails the comparison with a clear
        // message.
        EXPECT_EQ(button->m_ToggleValue.value_or(""), c.label);
        root->cleanup();
    }

    player->m_PlayerSaveData->setBattleStyle(0);
    auto root = HudElement::create<HudElement>(holder, nullptr);
    HudManager::update();
    auto button = root->getChildElement<game::hud::BattleStyleButton>();
    ASSERT_TRUE(button);
    // The toggle changes the player's style from 0 to 1. The button is then told to read it again,
    // and the HUD update runs before the label is checked.
    player->toggleBattleStyle();
    button->updateDisplay();
    HudManager::update();
    EXPECT_EQ(art->currentFrameLabel(), "autobattle");
    root->cleanup();
}

// The starter dialog's choice, pressed as a player presses it.
class SelectFirstPetButtonTest : public vex::test::HudInputFixture {
protected:
    void SetUp() override {
        HudInputFixture::SetUp();
        loadFixture("bundled");
    }
};

TEST_F(SelectFirstPetButtonTest, ATapAnnouncesTheChoiceWithTheButtonAsItsTarget) {
    auto button =
        HudElement::create<game::hud::SelectFirstPetButton>(place("SelectFirstPetIconMC", 200, 200), nullptr);
    std::vector<std::shared_ptr<rt::Object>> targets;
    button->addEventListener(game::hud::SelectFirstPetButton::kEventOnSelectThisStartPet,
                             [&](rt::Event& event) {
                                 // Listeners receive the base event type. An event of another kind
                                 // would put a null in the list and fail the comparison below,
                                 // without dereferencing a bad cast.
                                 auto* selected = dynamic_cast<engine::ButtonMouseEvent*>(&event);
                                 targets.push_back(selected ? selected->targetButton() : nullptr);
                             });
    runtime().wait(1000);
    EXPECT_EQ(button->pressAsPlayer(), game::hud::ButtonElement::PlayerPress::Pressed);
    // One entry shows that a single press announces the choice once, and the ASSERT protects the
    // index on the next line.
    ASSERT_EQ(targets.size(), 1u);
    EXPECT_EQ(targets[0].get(), static_cast<rt::Object*>(button.get()));
    // The owner switches the choices on and off.
    EXPECT_EQ(std::dynamic_pointer_cast<rt::MovieClip>(button->getDisplay())->currentFrameLabel(), "on");
    button->toggleTo(false);
    EXPECT_EQ(std::dynamic_pointer_cast<rt::MovieClip>(button->getDisplay())->currentFrameLabel(), "off");
    button->cleanup();
}

// There is no fixture here, so the test clears the shared variable table at both ends. In a
// lookup, the part before "$" names the registered value and the part after it names what to read
// from that value, be it a getter such as getAttack or a plain field such as name.
TEST(RewardReaders, TheArtReadsACrystalsStatsAndALootsPicture) {
    HudVariableManager::reset();
    auto crystal = std::make_shared<game::tracked::CrystalDataVO>();
    crystal->setAttack(12);
    crystal->setDefense(9);
    HudVariableManager::addToHash("crystal", rt::Value(crystal));
    EXPECT_EQ(HudVariableManager::getValue("crystal$getAttack").toInt32(), 12);
    EXPECT_EQ(HudVariableManager::getValue("crystal$getDefense").toInt32(), 9);
    auto loot = std::make_shared<engine::LootTag>();
    loot->name = "talisman_rare";
    HudVariableManager::addToHash("loot", rt::Value(loot));
    // With no file in its list, the loot's file name reads as an empty text.
    EXPECT_EQ(HudVariableManager::getValue("loot$getFilename").toString(), "");
    auto file = std::make_shared<engine::vo::FilenameTagVO>();
    file->_filename = "loot/talisman_rare.png";
    // The loot is changed after it was registered and is not registered again. The next lookup
    // still finds the new file, because the table refers to the same object and reads it at lookup
    // time.
    loot->filenames.as<rt::Array>()->push(rt::Value(file));
    EXPECT_EQ(HudVariableManager::getValue("loot$getFilename").toString(), "loot/talisman_rare.png");
    EXPECT_EQ(HudVariableManager::getValue("loot$name").toString(), "talisman_rare");
    HudVariableManager::reset();
}

} // namespace
