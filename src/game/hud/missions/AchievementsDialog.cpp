/*
 * Runs the missions window: it builds the art, wires the info button and the two list buttons, and
 * keeps the buttons' frames in step with the list they control. Construction finds the child
 * elements first, then writes the count text. A click on a list button sets both frames and then
 * passes the switch to the collection, which holds the state of what is shown. Child elements that
 * are not found are tolerated throughout, so each use of one is preceded by a null check.
 */
#include "game/hud/missions/AchievementsDialog.h"

#include "engine/app/LocalizationManager.h"
#include "game/hud/HudCreationManager.h"
#include "game/hud/HudServices.h"
#include "game/hud/buttons/ButtonElement.h"
#include "game/hud/common/HudText.h"
#include "game/hud/missions/AchievementScrollCollection.h"
#include "managers/events/SkillPointManager.h"
#include "rt/display/MovieClip.h"

#include <string>

namespace game::hud::dialog {

namespace {

// Statuses are brought up to date before the art (and so the list) is made.
HudElement::DisplayPtr achievementsArt() {
    managers::SkillPointManager::updateAllSkillPoints();
    return Dialog::createArt("AchievementsDialogMC");
}

// Does nothing for a null button, a display that is not a movie clip or a clip without the label,
// so such art stays on the frame it has.
void showMissionsFrame(const std::shared_ptr<ButtonElement>& button, std::string_view label) {
    auto* clip = button ? dynamic_cast<rt::MovieClip*>(button->getDisplay().get()) : nullptr;
    if (clip && clip->hasLabel(label))
        clip->gotoAndStop(label);
}

} // namespace

RT_DEFINE_CLASS(AchievementsDialog, "com.vexmoor.game.hud.missions", Dialog,
                [](rt::ClassBuilder<AchievementsDialog>&) {})

AchievementsDialog::AchievementsDialog() : Dialog(achievementsArt(), nullptr) {}

AchievementsDialog::~AchievementsDialog() = default;

void AchievementsDialog::constructed() {
    Dialog::constructed();
    initButtons();
    initWindows();
}

void AchievementsDialog::initButtons() {
    // The cast gives null both when the element is absent and when it has another type; the two
    // switch methods check for that.
    m_AchievementCollection =
        std::dynamic_pointer_cast<AchievementScrollCollection>(getChildElementByDisplayType("AchievementCollectionMC"));
    m_InfoButton = findButton("InfoDialogButtonMC");
    if (m_InfoButton)
        m_InfoButton->addClickFunction([this](rt::MouseEvent&) { onInfoClick(); });
    m_BackButton = findButton("CancelButtonMC");
    m_PrimaryAchievementsButton = findButton("PrimaryMissionsButtonMC");
    if (m_PrimaryAchievementsButton) {
        // These starting frames match the collection's own initial state, which is the primary
        // list, so no switch call is needed here. Changing one default means changing the other.
        showMissionsFrame(m_PrimaryAchievementsButton, "selected");
        m_PrimaryAchievementsButton->addClickFunction([this](rt::MouseEvent&) { showPrimaryAchievements(); });
    }
    m_AllAchievementsButton = findButton("AllMissionsButtonMC");
    if (m_AllAchievementsButton) {
        showMissionsFrame(m_AllAchievementsButton, "deselected");
        m_AllAchievementsButton->addClickFunction([this](rt::MouseEvent&) { showAllAchievements(); });
    }
}

void AchievementsDialog::initWindows() {
    using managers::SkillPointManager;
    // Written once during construction, with completed missions first: 3 completed out of 8 active
    // reads "3 / 8".
    auto count = std::dynamic_pointer_cast<HudText>(getChildElementByName("achievementCount"));
    if (count)
        count->setText(std::to_string(SkillPointManager::getCompleteSkillPointCount()) + " / " +
                       std::to_string(SkillPointManager::getActiveSkillPointCount()));
}

void AchievementsDialog::onInfoClick() {
    HudCreationManager::infoDialog(managers::LocalizationManager::msg("infodialog_19_title"),
                                   managers::LocalizationManager::msg("infodialog_27_info"));
}

void AchievementsDialog::showPrimaryAchievements() {
    showMissionsFrame(m_PrimaryAchievementsButton, "selected");
    showMissionsFrame(m_AllAchievementsButton, "deselected");
    if (m_AchievementCollection)
        m_AchievementCollection->switchToPrimaryAchievements();
}

void AchievementsDialog::showAllAchievements() {
    showMissionsFrame(m_PrimaryAchievementsButton, "deselected");
    showMissionsFrame(m_AllAchievementsButton, "selected");
    if (m_AchievementCollection)
        m_AchievementCollection->switchToAllAchievements();
}

void AchievementsDialog::close() {
    // A second call returns here, so the tutorial dialog is requested and marked as viewed once
    // per window.
    if (isClosed())
        return;
    Dialog::close();
    HudServices::get().showTutorialDialog(kTutorialDialogOnClose);
    HudServices::get().setTutorialDialogViewed(kTutorialDialogOnClose);
}

void AchievementsDialog::cleanupInternal() {
    // The click functions capture a raw this, so they are taken off before the dialog goes. The
    // back button is not in the list because no click function is added to it here.
    for (const auto& button : {m_InfoButton, m_PrimaryAchievementsButton, m_AllAchievementsButton}) {
        if (button)
            button->removeClickFunction();
    }
    m_AchievementCollection = nullptr;
    m_BackButton = nullptr;
    Dialog::cleanupInternal();
}

} // namespace game::hud::dialog
