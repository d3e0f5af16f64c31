/*
 * Looks up the texts and the button once, then fills them from the tag on each display update. The
 * presence of a file name in the tag decides the layout: with one, the picture variable is
 * published, the frame shown and the description moved down. Cleanup takes back the click handler
 * and the variable before the base runs.
 */
#include "game/hud/dialog/TutorialDialog.h"

#include "engine/app/LocalizationManager.h"
#include "engine/defs/vo/FilenameTagVO.h"
#include "game/hud/buttons/ButtonElement.h"
#include "game/hud/common/HudText.h"
#include "managers/ui/vo/TutorialDialogTag.h"
#include "rt/app/Log.h"
#include "rt/display/DisplayObjectContainer.h"
#include "rt/events/MouseEvent.h"

#include <utility>

namespace game::hud::dialog {

RT_DEFINE_CLASS(TutorialDialog, "com.vexmoor.game.hud.dialog", Dialog, [](rt::ClassBuilder<TutorialDialog>&) {})

TutorialDialog::TutorialDialog(std::shared_ptr<managers::vo::TutorialDialogTag> tag)
    : Dialog(createArt("TutorialDialogMC"), nullptr), m_Tag(std::move(tag)) {}

void TutorialDialog::initVariablesInternal() {
    Dialog::initVariablesInternal();
    m_Title = std::dynamic_pointer_cast<HudText>(getChildElementByName("title"));
    m_Description = std::dynamic_pointer_cast<HudText>(getChildElementByName("description"));
    if (!m_Title || !m_Description)
        rt::Log::error("TutorialDialog", "TutorialDialog: the art lacks its title or description text");
    // Found by its type, not by a name as the two texts are.
    m_Button = getChildElement<ButtonElement>();
    if (m_Button)
        m_Button->addClickFunction([this](rt::MouseEvent& event) { onCloseClick(event); });
}

// Works on the art's display children directly; a name the art does not have is skipped.
void TutorialDialog::showFrame(bool visible) {
    auto* container = getDisplayAsContainer();
    if (!container)
        return;
    for (const char* name : {"border", "backdrop"}) {
        if (auto child = container->getChildByName(name))
            child->setVisible(visible);
    }
}

// Without a tag the texts, position and frame stay as the art has them. A missing text is skipped
// too, since initVariablesInternal() logs its absence but lets the dialog go on.
void TutorialDialog::updateDisplayInternal() {
    Dialog::updateDisplayInternal();
    if (!m_Tag)
        return;
    using managers::LocalizationManager;
    if (m_Description)
        m_Description->setText(LocalizationManager::msg(m_Tag->m_MessageTag));
    if (m_Title)
        m_Title->setText(LocalizationManager::msg(m_Tag->m_TitleTag));
    const bool hasPicture = m_Tag->m_Filename != nullptr;
    if (hasPicture)
        addVariable(rt::Value(m_Tag->m_Filename->getFilename()), "filename");
    // The description sits at 355 below a picture and at 215 without one, 140 higher, to use the
    // free space.
    if (m_Description)
        m_Description->getDisplay()->setY(hasPicture ? kDescriptionYWithPicture : kDescriptionYWithoutPicture);
    showFrame(hasPicture);
}

void TutorialDialog::cleanupInternal() {
    if (m_Button)
        m_Button->removeClickFunction();
    // Removed whether or not a picture was published, so no flag has to remember it.
    removeVariable("filename");
    Dialog::cleanupInternal();
}

} // namespace game::hud::dialog
