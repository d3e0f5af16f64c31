// One row of the missions window over the bundled art and content: its
// rewards' texts and pictures (one of the two centred on the backdrop when
// the other is missing), the fallbacks for what names no frame or no loot,
// and the tap that opens the extended description.

#include "game/hud/EconomyDialogsFixture.h"

#include "art/SymbolInstance.h"
#include "engine/creatures/SkillPointTag.h"
#include "engine/defs/loot/RewardTag.h"
#include "engine/util/Utils.h"
#include "game/hud/common/RewardImage.h"
#include "game/hud/dialog/InfoDialog.h"
#include "game/hud/missions/AchievementObject.h"
#include "managers/assets/UIManager.h"
#include "managers/events/SkillPointManager.h"
#include "managers/session/CatalogueBindings.h"
#include "rt/lang/Vector.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <regex>
#include <string>
#include <vector>

namespace vex::test {

namespace {

using game::hud::AchievementObject;

// The fields are set directly, with no setter in between. gameVar stays empty for the kinds that
// pay in no game value, and id counts for loot rewards: the cases below use 7 for loot that exists
// and 99999 for loot that does not.
std::shared_ptr<engine::RewardTag> achievementReward(int32_t type, const std::string& gameVar, double value,
                                                     double id = 0) {
    auto reward = std::make_shared<engine::RewardTag>();
    reward->m_Type = type;
    reward->m_GameVar = gameVar;
    reward->m_Value = value;
    reward->m_Id = id;
    return reward;
}

// The "xp" game value is what puts a reward on the experience side of the row; a reward with
// another game value, or with none, goes to the other side.
std::shared_ptr<engine::RewardTag> achievementXp(double value) {
    return achievementReward(engine::RewardTag::kRewardTypeGameVar, "xp", value);
}

class AchievementRowTest : public EconomyDialogsFixture {
protected:
    // Makes a mission with fixed texts, so that the cases differ in their rewards alone. The
    // rewards keep the order given. The short and the extended description share one key, which is
    // why the tap test expects the same sentence in the row and in the dialog.
    std::shared_ptr<AchievementObject> row(const std::vector<std::shared_ptr<engine::RewardTag>>& rewards) {
        auto tag = std::make_shared<engine::SkillPointTag>();
        tag->m_SkillPointTitle = "skillpoint_gem_seeker_title";
        tag->m_SkillPointDescription = "skillpoint_gem_seeker_desc";
        tag->m_SkillPointExtendedDescription = "skillpoint_gem_seeker_desc";
        tag->m_Rewards = rt::VectorObject::create(engine::RewardTag::kAlias);
        for (const auto& reward : rewards)
            tag->m_Rewards->push(rt::Value(reward));
        return rowOf(tag);
    }
    // The hash key spells the display path built below, holder "R" and then instance "it", so the
    // key and the two names have to change together. The tag is put in the hash before the element
    // tree is created over the holder.
    std::shared_ptr<AchievementObject> rowOf(const std::shared_ptr<engine::SkillPointTag>& tag) {
        game::hud::HudVariableManager::addToHash("R.it.skillpointtag", rt::Value(tag));
        auto instance = art::ArtLibrary::create("AchievementDialogObjectMC");
        // An ASSERT cannot be used in a function that returns a value, so a missing symbol is
        // recorded here and null is returned; the callers stop with their own ASSERT_TRUE.
        EXPECT_TRUE(instance);
        if (!instance)
            return nullptr;
        instance->setName("it");
        auto holder = rt::Sprite::create();
        holder->setName("R");
        holder->addChild(instance);
        m_Runtime->stage().addChild(holder);
        // A test that loops may come back here with the last row still held, so that tree is
        // cleaned up before m_Root is replaced.
        if (m_Root)
            m_Root->cleanup();
        m_Root = game::hud::HudElement::create<game::hud::HudElement>(holder, nullptr);
        HudManager::update();
        return m_Root->getChildElement<AchievementObject>();
    }
    // The child stands centred on the rewards' backdrop.
    static bool centred(const game::hud::HudElement& owner, std::string_view name) {
        // Only the vertical position is compared. A backdrop at y 10 with height 40 has its middle
        // at 30, so a part of height 20 has to stand at y 20. The tolerance takes up
        // floating-point rounding, and a missing child gives false.
        const auto* part = child(owner, name);
        const auto* backdrop = child(owner, "rewardsBackdrop");
        return part && backdrop &&
               std::fabs(part->y() - (backdrop->y() + backdrop->height() / 2 - part->height() / 2)) < 1e-9;
    }
};

TEST_F(AchievementRowTest, TheRewardsShowTheirTextsAndPicturesAndALoneOneIsCentred) {
    // Each case lists the rewards, then the experience text, the other reward's text, the frame of
    // rewardIcon and which side is visible. A case needs at least one reward, because the loop
    // reads rewards.back().
    const struct {
        const char* what;
        std::vector<std::shared_ptr<engine::RewardTag>> rewards;
        const char* xp;
        const char* other;
        const char* frame;
        bool xpShown;
        bool otherShown;
    } cases[] = {
        {"experience and star gems",
         {achievementXp(50), achievementReward(engine::RewardTag::kRewardTypeGameVar, "currency2", 1200)}, "50",
         "1,200", "currency2", true, true},
        {"experience only", {achievementXp(50)}, "50", "", "special", true, false},
        {"lunar only", {achievementReward(engine::RewardTag::kRewardTypeGameVar, "currency", 300)}, "", "300",
         "currency", false, true},
        {"an egg", {achievementXp(5), achievementReward(engine::RewardTag::kRewardTypeEgg, "", 0)}, "5", "Egg",
         "special", true, true},
        {"a loot item", {achievementReward(engine::RewardTag::kRewardTypeLoot, "", 0, 7)}, "", "rune", "special",
         false, true},
        // A loot reward naming no loot shows no text.
        {"a loot item of no loot", {achievementReward(engine::RewardTag::kRewardTypeLoot, "", 0, 99999)}, "", "",
         "special", false, true},
        // A game value the picture has no frame of shows the plain picture.
        {"a game value of no frame", {achievementXp(9), achievementReward(engine::RewardTag::kRewardTypeGameVar, "gems", 3)},
         "9", "3", "special", true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto shown = row(c.rewards);
        ASSERT_TRUE(shown);
        // Both the row's own getters and the text fields in the art are compared, so a text that
        // is worked out but never reaches the display fails too.
        EXPECT_EQ(shown->expReward(), c.xp);
        EXPECT_EQ(shown->stargemReward(), c.other);
        EXPECT_EQ(text(*shown, "info$expReward"), c.xp);
        EXPECT_EQ(text(*shown, "info$stargemReward"), c.other);
        EXPECT_EQ(frameOf(*shown, "rewardIcon"), c.frame);
        EXPECT_EQ(visible(*shown, "xpIcon"), c.xpShown);
        EXPECT_EQ(visible(*shown, "info$expReward"), c.xpShown);
        // Visibility follows the presence of a reward and not its text: loot 99999 has an empty
        // text, yet its picture and its text field are expected to be visible.
        EXPECT_EQ(visible(*shown, "rewardIcon"), c.otherShown);
        EXPECT_EQ(visible(*shown, "info$stargemReward"), c.otherShown);
        // The one reward there is stands centred on the backdrop.
        if (!c.otherShown) {
            EXPECT_TRUE(centred(*shown, "xpIcon"));
            EXPECT_TRUE(centred(*shown, "info$expReward"));
        }
        if (!c.xpShown) {
            EXPECT_TRUE(centred(*shown, "rewardIcon"));
            EXPECT_TRUE(centred(*shown, "info$stargemReward"));
        }
        // A reward without a game value is the picture's own.
        const auto icon = shown->getChildElementByName("rewardIcon");
        ASSERT_TRUE(icon);
        const auto bound = icon->getValue("reward").as<engine::RewardTag>();
        // The non-experience reward comes last wherever there is one. The egg has no game value,
        // so the icon must hold a reward; "currency2" has one, so the icon must hold none. With
        // experience alone, back() is the "xp" reward and again nothing is bound.
        EXPECT_EQ(static_cast<bool>(bound), c.rewards.back()->m_GameVar.empty());
        // The local icon keeps the element reachable after the tree is cleaned up, so the test can
        // see that its reward was let go. Resetting m_Root afterwards keeps rowOf from cleaning
        // the same tree a second time.
        m_Root->cleanup();
        EXPECT_TRUE(icon->getValue("reward").isNullish()) << "released with the row";
        m_Root.reset();
    }
}

TEST_F(AchievementRowTest, LargeNumbersAreAbbreviatedAndATapOpensTheExtendedDescription) {
    const auto shown = row({achievementXp(50), achievementReward(engine::RewardTag::kRewardTypeGameVar, "currency2", 12000)});
    ASSERT_TRUE(shown);
    // The getter keeps the full grouped number while the text field gets the short form. The limit
    // is 10000, so 12000 is shortened here and the 1200 of the test above stays "1,200".
    EXPECT_EQ(shown->stargemReward(), "12,000");
    EXPECT_EQ(text(*shown, "info$stargemReward"),
              engine::Utils::createAbbreviatedTextValueForString("12,000", 10000));
    // The expected text comes from the same helper the test expects the row to agree with, so this
    // line makes sure that the helper did shorten the number.
    EXPECT_NE(text(*shown, "info$stargemReward"), "12,000");
    EXPECT_EQ(text(*shown, "info$achievementTitle"), "Gem Seeker");
    EXPECT_EQ(text(*shown, "info$achievementDescription"), "Reach level 4.");

    // The buttons share one click lock; it is cleared first so that an earlier press cannot
    // swallow this one.
    game::hud::ButtonElement::resetClickLock();
    EXPECT_EQ(shown->pressAsPlayer(), game::hud::ButtonElement::PlayerPress::Pressed);
    HudManager::update();
    const auto* info = DialogManager::getDialogByType<game::hud::dialog::InfoDialog>();
    ASSERT_TRUE(info);
    EXPECT_EQ(info->infoTitle(), "Achievement");
    EXPECT_EQ(info->infoText(), "Reach level 4.");
}

TEST_F(AchievementRowTest, EveryBundledMissionsRewardShowsAPictureOfWhatItGives) {
    // The loot and tile lookups of the rewards' pictures, as the game installs them.
    managers::CatalogueBindings::install();
    managers::SkillPointManager::init();
    const auto& missions = managers::SkillPointManager::allSkillTags();
    ASSERT_FALSE(missions.empty());
    // Counts the missions whose picture was really checked. Missions that give experience alone
    // leave the loop early, and without the minimum at the end the test could pass having checked
    // no picture.
    int pictured = 0;
    for (const auto& mission : missions) {
        SCOPED_TRACE(mission->name);
        const auto shown = rowOf(mission);
        ASSERT_TRUE(shown);
        // The reward the row shows beside the experience: the first that is not experience.
        std::shared_ptr<engine::RewardTag> reward;
        if (mission->m_Rewards) {
            for (const rt::Value& item : mission->m_Rewards->items()) {
                const auto candidate = item.as<engine::RewardTag>();
                if (candidate && candidate->m_GameVar != "xp") {
                    reward = candidate;
                    break;
                }
            }
        }
        if (!reward) {
            // The continue skips the cleanup at the end of the loop, so this row stays in m_Root
            // until rowOf makes the next one.
            EXPECT_FALSE(visible(*shown, "rewardIcon")) << "no other reward, no picture";
            continue;
        }
        ++pictured;
        const std::string frame = frameOf(*shown, "rewardIcon");
        const auto icon = shown->getChildElementByName("rewardIcon");
        ASSERT_TRUE(icon);
        const rt::Value file = icon->getValue(game::hud::RewardImage::kPictureChild);
        // The generic picture ("special") would say nothing of the reward.
        if (!reward->m_GameVar.empty()) {
            // Three ways to picture a reward are told apart: a game value has a frame of its own
            // name, kPictureFrame shows an image file named by the kPictureChild value, and what
            // remains must be on the frame named after its reward type.
            EXPECT_EQ(frame, reward->m_GameVar);
        } else if (frame == game::hud::RewardImage::kPictureFrame) {
            ASSERT_TRUE(file.isString());
            const std::string name = file.toString();
            // A name the UI manager knows is turned into its file name; an unknown one is taken as
            // the path itself.
            const std::string path = managers::UIManager::getImageFilename(name).value_or(name);
            // A bundled picture, or a creature's that the content build paints from the data.
            static const std::regex kCreaturePicture("hud/[a-z0-9_]+_[0-9]+_(full|portrait)\\.png");
            // The whole path has to match, so "hud/owl_12_portrait.png" passes and
            // "hud/Owl_12_portrait.png" does not. The pattern is accepted for beast rewards alone;
            // other kinds need a file on disk.
            EXPECT_TRUE(std::filesystem::is_regular_file(bundledContentFolder() / "assets" / path) ||
                        (reward->m_Type == engine::RewardTag::kRewardTypeBeast &&
                         std::regex_match(path, kCreaturePicture)))
                << name << " is no picture of the bundled assets";
        } else {
            EXPECT_EQ(frame, engine::RewardTag::typeName(reward->m_Type)) << "a kind the art draws";
        }
        // An image name may be set on the picture frame only; on another frame it would be a
        // leftover picture over the drawn one.
        if (frame != game::hud::RewardImage::kPictureFrame)
            EXPECT_TRUE(file.isNullish()) << frame;
        m_Root->cleanup();
        EXPECT_TRUE(icon->getValue(game::hud::RewardImage::kPictureChild).isNullish()) << "released with the row";
        m_Root.reset();
    }
    EXPECT_GE(pictured, 6);
    // The managers were filled from the bundled content, so they are emptied again once the loop
    // over the missions is done.
    managers::SkillPointManager::reset();
    managers::CatalogueBindings::reset();
}

} // namespace

} // namespace vex::test
