/*
 * Presents a completed mission's texts and rewards and pays the rewards out when the player closes
 * it through the button. The dialog binds itself and the mission as variables, so the art's texts
 * are filled through the registered readers, while showRewards arranges the icons directly. Both
 * paths pick rewards through experience() and otherReward(), which keeps text and icon on the same
 * reward. A listener on the dialog manager plays the sound on activation; it is added with the
 * variables and removed at clean-up.
 */
#include "game/hud/missions/CompleteMissionDialog.h"

#include "engine/app/LocalizationManager.h"
#include "engine/creatures/SkillPointTag.h"
#include "engine/defs/loot/LootTag.h"
#include "engine/defs/loot/RewardTag.h"
#include "engine/util/Utils.h"
#include "game/hud/HudVariableManager.h"
#include "game/hud/common/RewardImage.h"
#include "managers/events/SkillPointManager.h"
#include "managers/loot/LootManager.h"
#include "managers/sound/SoundManager.h"
#include "managers/ui/DialogManager.h"
#include "rt/display/DisplayObject.h"
#include "rt/display/DisplayObjectContainer.h"
#include "rt/display/MovieClip.h"
#include "rt/lang/Vector.h"

#include <utility>

namespace game::hud::dialog {

namespace {

// The names below are child names in the art, apart from "xp", which is a game variable, and
// "special", which is a frame label. They must match the art exactly, or the lookups find nothing.
constexpr const char* kMissionXpVar = "xp";
constexpr const char* kMissionRewardIcon = "rewardIcon";
constexpr const char* kMissionXpIcon = "xpIcon";
constexpr const char* kMissionXpText = "info$expReward";
constexpr const char* kMissionOtherText = "info$stargemReward";
constexpr const char* kMissionSpecialFrame = "special";

} // namespace

RT_DEFINE_CLASS(CompleteMissionDialog, "com.vexmoor.game.hud.missions", Dialog,
                [](rt::ClassBuilder<CompleteMissionDialog>& c) {
                    // The art reaches these methods by the registered strings, so renaming one
                    // here also means changing the names used there.
                    c.reader("missionName", &CompleteMissionDialog::missionName)
                        .reader("missionConditions", &CompleteMissionDialog::missionConditions)
                        .reader("missionHint", &CompleteMissionDialog::missionHint)
                        .reader("expReward", &CompleteMissionDialog::expReward)
                        .reader("stargemReward", &CompleteMissionDialog::stargemReward);
                })

CompleteMissionDialog::CompleteMissionDialog(std::shared_ptr<engine::SkillPointTag> mission)
    : Dialog(createArt("MissionCompleteDialogMC"), nullptr), m_SkillPointTag(std::move(mission)) {}

// The listener goes at clean-up: a dialog is only let go once closed, or at
// exit, when the dialog manager may be gone already.
CompleteMissionDialog::~CompleteMissionDialog() = default;

// The tag's text fields hold message keys, which are looked up at each read. Without a mission the
// three text readers give an empty string.
std::string CompleteMissionDialog::missionName() const {
    return m_SkillPointTag ? managers::LocalizationManager::msg(m_SkillPointTag->m_SkillPointTitle) : std::string();
}

std::string CompleteMissionDialog::missionConditions() const {
    return m_SkillPointTag ? managers::LocalizationManager::msg(m_SkillPointTag->m_SkillPointDescription)
                           : std::string();
}

std::string CompleteMissionDialog::missionHint() const {
    return m_SkillPointTag ? managers::LocalizationManager::msg(m_SkillPointTag->m_SkillPointComplete)
                           : std::string();
}

// Returns the first reward that is both of the game variable type and named "xp"; later ones are
// ignored. Null means no mission, no reward list or no match.
std::shared_ptr<engine::RewardTag> CompleteMissionDialog::experience() const {
    if (!m_SkillPointTag || !m_SkillPointTag->m_Rewards)
        return nullptr;
    for (const rt::Value& item : m_SkillPointTag->m_Rewards->items()) {
        auto reward = item.as<engine::RewardTag>();
        if (reward && reward->m_Type == engine::RewardTag::kRewardTypeGameVar && reward->m_GameVar == kMissionXpVar)
            return reward;
    }
    return nullptr;
}

// Takes the first reward whose variable is not "xp". Egg and loot rewards with an empty variable
// qualify too: for the list xp, egg, loot the egg is returned and the loot is not displayed.
std::shared_ptr<engine::RewardTag> CompleteMissionDialog::otherReward() const {
    if (!m_SkillPointTag || !m_SkillPointTag->m_Rewards)
        return nullptr;
    for (const rt::Value& item : m_SkillPointTag->m_Rewards->items()) {
        auto reward = item.as<engine::RewardTag>();
        // Items that are not reward tags cast to null and are passed over.
        if (reward && reward->m_GameVar != kMissionXpVar)
            return reward;
    }
    return nullptr;
}

std::string CompleteMissionDialog::expReward() const {
    const auto reward = experience();
    return reward ? std::to_string(reward->getValue()) : std::string();
}

// The game variable is tested before the type, so a reward that names one shows its amount
// whatever its type. Otherwise an egg gives the word "egg", loot gives its inventory type, and
// other types give no text.
std::string CompleteMissionDialog::stargemReward() const {
    const auto reward = otherReward();
    if (!reward)
        return {};
    if (!reward->m_GameVar.empty())
        return engine::Utils::numberWithCommas(reward->getValue());
    if (reward->m_Type == engine::RewardTag::kRewardTypeEgg)
        return "egg";
    if (reward->m_Type == engine::RewardTag::kRewardTypeLoot) {
        // A reward naming no loot definition shows no text rather than failing.
        const auto loot = managers::LootManager::getTagById(reward->getId());
        return loot ? loot->invenType : std::string();
    }
    return {};
}

// Lays out one of three cases: a game variable reward, shown by the frame of that name; another
// kind of reward, shown through a bound picture; or no other reward, where the experience moves
// into the free place. Parts missing from the art are skipped.
void CompleteMissionDialog::showRewards() {
    auto* container = getDisplayAsContainer();
    if (!container)
        return;
    const auto part = [container](std::string_view name) { return container->getChildByName(name); };
    const auto showFrame = [](const std::shared_ptr<rt::DisplayObject>& display, std::string_view label) {
        if (auto* clip = dynamic_cast<rt::MovieClip*>(display.get()))
            RewardImage::showRewardFrame(*clip, label);
    };
    const auto hide = [](const std::shared_ptr<rt::DisplayObject>& display) {
        if (display)
            display->setVisible(false);
    };
    const auto icon = part(kMissionRewardIcon);
    // Independent of the cases below: a mission without experience loses the icon and text here,
    // even when another reward is shown.
    if (!experience()) {
        hide(part(kMissionXpIcon));
        hide(part(kMissionXpText));
    }
    const auto reward = otherReward();
    if (reward && !reward->m_GameVar.empty()) {
        showFrame(icon, reward->m_GameVar);
    } else if (reward) {
        // The reward is bound under the icon's name, not the whole dialog, so that it applies to
        // that child. The picture file is bound the same way, and only when pictureOf supplies
        // one.
        addVariable(rt::Value(reward), HudVariableManager::kValueReward, kMissionRewardIcon);
        if (auto* clip = dynamic_cast<rt::MovieClip*>(icon.get())) {
            const auto picture = RewardImage::pictureOf(*reward, *clip);
            RewardImage::showRewardFrame(*clip, picture.frame);
            if (picture.file)
                addVariable(rt::Value(*picture.file), RewardImage::kPictureChild, kMissionRewardIcon);
        }
    } else {
        // Experience alone takes the reward's place.
        showFrame(icon, kMissionSpecialFrame);
        // Hiding leaves the coordinates intact, so the hidden icon and text can still serve as the
        // target positions for the moves below.
        hide(icon);
        const auto otherText = part(kMissionOtherText);
        hide(otherText);
        const auto moveTo = [](const std::shared_ptr<rt::DisplayObject>& display,
                               const std::shared_ptr<rt::DisplayObject>& place) {
            if (display && place) {
                display->setX(place->x());
                display->setY(place->y());
            }
        };
        // The icon takes the reward icon's position and the text takes the reward text's, each
        // only if both displays exist. With no experience either, the moved parts are already
        // hidden.
        moveTo(part(kMissionXpIcon), icon);
        moveTo(part(kMissionXpText), otherText);
    }
}

void CompleteMissionDialog::initVariablesInternal() {
    // The bindings and the reward layout are put in place before the base class initialises its
    // own variables at the end.
    addVariable(rt::Value(shared_from_this()), HudVariableManager::kValueInfo);
    addVariable(rt::Value(m_SkillPointTag), HudVariableManager::kValueSkillPointTag);
    showRewards();
    // The flag keeps a repeated initialisation from adding the listener twice, which would play
    // the sound twice for one activation.
    if (!m_ListeningToDialogs) {
        managers::DialogManager::addEventListener(managers::DialogManager::kEventTypeDialogSetActive,
                                                  rt::bind(this, &CompleteMissionDialog::onDialogSetActive));
        m_ListeningToDialogs = true;
    }
    Dialog::initVariablesInternal();
}

void CompleteMissionDialog::initClose() {
    initCloseWith("DoneButtonMC");
}

void CompleteMissionDialog::onCloseClick(rt::MouseEvent& event) {
    // Collecting comes before the base handler, and the closed check stops a late click from
    // collecting again. Closing by a route other than this handler does not collect anything here.
    if (m_SkillPointTag && !isClosed())
        managers::SkillPointManager::collect(m_SkillPointTag->id);
    Dialog::onCloseClick(event);
}

// The event is heard for other dialogs as well, so the sound plays only if this one is now the
// active dialog.
void CompleteMissionDialog::onDialogSetActive(rt::Event&) {
    if (managers::DialogManager::isActive(this))
        managers::SoundManager::play(kSound, 0, rt::Value::null());
}

void CompleteMissionDialog::cleanupInternal() {
    removeVariable(HudVariableManager::kValueInfo);
    removeVariable(HudVariableManager::kValueSkillPointTag);
    // The reward and picture bindings exist only for some rewards, yet they are removed in every
    // case, so clean-up need not know which layout was chosen.
    removeVariable(HudVariableManager::kValueReward, kMissionRewardIcon);
    removeVariable(RewardImage::kPictureChild, kMissionRewardIcon);
    if (m_ListeningToDialogs) {
        // The handler is bound again from the same object and method as when it was added, so the
        // two calls must be kept alike.
        managers::DialogManager::removeEventListener(managers::DialogManager::kEventTypeDialogSetActive,
                                                     rt::bind(this, &CompleteMissionDialog::onDialogSetActive));
        m_ListeningToDialogs = false;
    }
    Dialog::cleanupInternal();
}

} // namespace game::hud::dialog
