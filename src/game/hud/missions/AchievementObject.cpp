/*
 * Shows one achievement row from the skill point tag bound to it. The tag is looked up afresh on
 * each read, and the text readers, the reward search and the extended description all start from
 * it, giving empty text or no reward when it is absent. On initialisation the row binds itself as
 * the "info" value, then arranges the reward pictures, then lets the base class initialise.
 * Clean-up takes back those bindings and the click function before the base class cleans up.
 */
#include "game/hud/missions/AchievementObject.h"

#include "engine/app/LocalizationManager.h"
#include "engine/creatures/SkillPointTag.h"
#include "engine/defs/loot/LootTag.h"
#include "engine/defs/loot/RewardTag.h"
#include "engine/util/Utils.h"
#include "game/hud/HudCreationManager.h"
#include "game/hud/HudVariableManager.h"
#include "game/hud/common/HudText.h"
#include "game/hud/common/RewardImage.h"
#include "managers/loot/LootManager.h"
#include "rt/display/DisplayObjectContainer.h"
#include "rt/display/MovieClip.h"
#include "rt/lang/Vector.h"

namespace game::hud {

namespace {

// The game variable name that separates the two rewards: experience() looks for it and
// otherReward() passes over it.
constexpr const char* kAchievementXpVar = "xp";
constexpr const char* kAchievementXpIcon = "xpIcon";
// The part after "info$" is the name of a reader registered below, so the two have to change
// together. The same holds for the other reward's text.
constexpr const char* kAchievementXpText = "info$expReward";
constexpr const char* kAchievementRewardIcon = "rewardIcon";
constexpr const char* kAchievementRewardText = "info$stargemReward";
constexpr const char* kAchievementBackdrop = "rewardsBackdrop";
// The fallback frame, used when the picture has no frame for a reward or there is no reward to
// show.
constexpr const char* kAchievementSpecialFrame = "special";
constexpr const char* kAchievementEggText = "egg";
constexpr int32_t kAchievementAbbreviation = 10000;

} // namespace

RT_DEFINE_CLASS(AchievementObject, "com.vexmoor.game.hud.missions", ButtonElement,
                [](rt::ClassBuilder<AchievementObject>& c) {
                    c.reader("achievementTitle", &AchievementObject::achievementTitle)
                        .reader("achievementDescription", &AchievementObject::achievementDescription)
                        .reader("achievementTextProgress", &AchievementObject::achievementTextProgress)
                        .reader("expReward", &AchievementObject::expReward)
                        .reader("stargemReward", &AchievementObject::stargemReward);
                })

AchievementObject::AchievementObject(DisplayPtr display, HudElement* parent)
    : ButtonElement(std::move(display), parent) {}

AchievementObject::~AchievementObject() = default;

// The click is attached once the base class has finished its own construction step. The lambda
// holds a plain pointer to the row, and cleanupInternal removes it.
void AchievementObject::constructed() {
    ButtonElement::constructed();
    addClickFunction([this](rt::MouseEvent&) { showExtendedDesciption(); });
}

// Null when nothing is bound under that name or the bound value is of another class; the callers
// all test for it.
std::shared_ptr<engine::SkillPointTag> AchievementObject::skillPoint() const {
    return getValue(HudVariableManager::kValueSkillPointTag).as<engine::SkillPointTag>();
}

// Returns the first reward that is a game variable named "xp". Items that are not reward tags are
// skipped.
std::shared_ptr<engine::RewardTag> AchievementObject::experience() const {
    const auto tag = skillPoint();
    if (!tag || !tag->m_Rewards)
        return nullptr;
    for (const rt::Value& item : tag->m_Rewards->items()) {
        auto reward = item.as<engine::RewardTag>();
        if (reward && reward->m_Type == engine::RewardTag::kRewardTypeGameVar && reward->m_GameVar == kAchievementXpVar)
            return reward;
    }
    return nullptr;
}

// Returns the first reward whose game variable is not "xp". Eggs and loot with an empty variable
// name pass this test too. With rewards xp, egg, loot the egg is returned and the loot is not
// shown.
std::shared_ptr<engine::RewardTag> AchievementObject::otherReward() const {
    const auto tag = skillPoint();
    if (!tag || !tag->m_Rewards)
        return nullptr;
    for (const rt::Value& item : tag->m_Rewards->items()) {
        auto reward = item.as<engine::RewardTag>();
        if (reward && reward->m_GameVar != kAchievementXpVar)
            return reward;
    }
    return nullptr;
}

std::string AchievementObject::achievementTitle() const {
    const auto tag = skillPoint();
    return tag ? managers::LocalizationManager::msg(tag->m_SkillPointTitle) : std::string();
}

std::string AchievementObject::achievementDescription() const {
    const auto tag = skillPoint();
    return tag ? managers::LocalizationManager::msg(tag->m_SkillPointDescription) : std::string();
}

// A progress of 3 out of 10 gives "3/10". Both halves go through the same abbreviation limit, so
// they are shortened by the same rule.
std::string AchievementObject::achievementTextProgress() const {
    const auto tag = skillPoint();
    if (!tag)
        return {};
    using engine::Utils;
    return Utils::createAbbreviatedTextValueForString(std::to_string(tag->currentProgress()), kAchievementAbbreviation) +
           "/" +
           Utils::createAbbreviatedTextValueForString(std::to_string(tag->completeCount()), kAchievementAbbreviation);
}

std::string AchievementObject::expReward() const {
    const auto reward = experience();
    return reward ? std::to_string(reward->getValue()) : std::string();
}

// The game variable is tested before the type, so a reward with a variable shows its amount
// whatever its type is. Without one, an egg shows a localised word, loot shows its tag's inventory
// type, and other types show nothing.
std::string AchievementObject::stargemReward() const {
    const auto reward = otherReward();
    if (!reward)
        return {};
    if (!reward->m_GameVar.empty())
        return engine::Utils::numberWithCommas(reward->getValue());
    if (reward->m_Type == engine::RewardTag::kRewardTypeEgg)
        return managers::LocalizationManager::msg(kAchievementEggText);
    if (reward->m_Type == engine::RewardTag::kRewardTypeLoot) {
        // A reward naming no loot shows no text.
        const auto loot = managers::LootManager::getTagById(reward->getId());
        return loot ? loot->invenType : std::string();
    }
    return {};
}

// Picks the picture for the other reward and hides the parts of a missing one. With no xp reward
// the other icon and text are centred, and with no other reward the xp parts are. With both
// present nothing is moved. Parts the art lacks come back null, and the helpers pass over them.
void AchievementObject::layoutRewards() {
    auto* container = getDisplayAsContainer();
    if (!container)
        return;
    const auto part = [container](std::string_view name) { return container->getChildByName(name); };
    const auto hide = [](const std::shared_ptr<rt::DisplayObject>& display) {
        if (display)
            display->setVisible(false);
    };
    const auto backdrop = part(kAchievementBackdrop);
    // Centres vertically against the backdrop. With the backdrop at y 10 and height 40, a part of
    // height 20 goes to 10 + 20 - 10 = 20. Without a backdrop the part stays where it is.
    const auto centre = [&backdrop](const std::shared_ptr<rt::DisplayObject>& display) {
        if (display && backdrop)
            display->setY(backdrop->y() + backdrop->height() / 2 - display->height() / 2);
    };
    const auto iconDisplay = part(kAchievementRewardIcon);
    // Null when the icon is absent or is not a movie clip; frames can then not be chosen, though
    // the reward may still be bound to it.
    auto* icon = dynamic_cast<rt::MovieClip*>(iconDisplay.get());
    const auto showFrame = [icon](std::string_view label) {
        // The picture's frames are the art's: a name it lacks shows the plain one.
        if (!icon)
            return;
        if (icon->hasLabel(label))
            icon->gotoAndStop(label);
        else if (icon->hasLabel(kAchievementSpecialFrame))
            icon->gotoAndStop(kAchievementSpecialFrame);
    };
    const auto reward = otherReward();
    if (reward && !reward->m_GameVar.empty()) {
        showFrame(reward->m_GameVar);
    } else if (reward) {
        // The reward is bound under the icon's own name, and the flag tells cleanupInternal that
        // there is something to take back.
        if (iconDisplay) {
            addVariable(rt::Value(reward), HudVariableManager::kValueReward, iconDisplay->name());
            m_RewardBound = true;
        }
        if (icon) {
            const auto picture = RewardImage::pictureOf(*reward, *icon);
            showFrame(picture.frame);
            // Some pictures come from a file instead of a frame alone; only those bind the picture
            // variable.
            if (picture.file)
                addVariable(rt::Value(*picture.file), RewardImage::kPictureChild, iconDisplay->name());
        }
    } else {
        showFrame(kAchievementSpecialFrame);
        hide(iconDisplay);
        hide(part(kAchievementRewardText));
        centre(part(kAchievementXpIcon));
        centre(part(kAchievementXpText));
    }
    // Centred once its frame is chosen: the frames differ in height.
    if (!experience()) {
        hide(part(kAchievementXpIcon));
        hide(part(kAchievementXpText));
        centre(iconDisplay);
        centre(part(kAchievementRewardText));
    }
}

void AchievementObject::initVariablesInternal() {
    // A text that the art lacks, or a child that is not a HudText, is skipped.
    for (const char* name : {kAchievementRewardText, kAchievementXpText}) {
        if (auto text = std::dynamic_pointer_cast<HudText>(getChildElementByName(name)))
            text->setAbbrieviatedText(0);
    }
    // This makes the row its own "info" value, so the "info$" texts reach the readers registered
    // above. The empty name must match the one used for removal.
    addVariable(rt::Value(shared_from_this()), HudVariableManager::kValueInfo, "");
    layoutRewards();
    ButtonElement::initVariablesInternal();
}

// The dialog still opens when no tag is bound, with its title and an empty body.
void AchievementObject::showExtendedDesciption() {
    const auto tag = skillPoint();
    HudCreationManager::infoDialog(managers::LocalizationManager::msg(kInfoTitle),
                                   tag ? managers::LocalizationManager::msg(tag->m_SkillPointExtendedDescription)
                                       : std::string());
}

void AchievementObject::cleanupInternal() {
    removeVariable(HudVariableManager::kValueInfo, "");
    // The icon is looked up again by name because the row keeps only the flag. Clearing the flag
    // keeps a second clean-up from removing the bindings again.
    if (m_RewardBound) {
        if (auto* container = getDisplayAsContainer())
            if (const auto icon = container->getChildByName(kAchievementRewardIcon)) {
                removeVariable(HudVariableManager::kValueReward, icon->name());
                removeVariable(RewardImage::kPictureChild, icon->name());
            }
        m_RewardBound = false;
    }
    removeClickFunction();
    ButtonElement::cleanupInternal();
}

} // namespace game::hud
