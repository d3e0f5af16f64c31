/*
 * Shows a titled message with one button, and builds the lost-connection message on top of it. The
 * base class attaches the button to a virtual handler, so a derived dialog changes what a press
 * does by overriding it. The lost-connection dialog also takes its art off the loading layer, both
 * on a press and at clean-up.
 */
#include "game/hud/dialog/InfoDialog.h"

#include "engine/app/LocalizationManager.h"
#include "engine/display/NativeDisplay.h"
#include "game/hud/HudServices.h"
#include "game/hud/buttons/ButtonElement.h"
#include "rt/display/DisplayObjectContainer.h"
#include "rt/events/MouseEvent.h"

#include <utility>

namespace game::hud::dialog {

// These readers expose the title and the text by name on the variable "info", which is the dialog
// itself.
RT_DEFINE_CLASS(InfoDialog, "com.vexmoor.game.hud.dialog", Dialog, [](rt::ClassBuilder<InfoDialog>& c) {
    c.reader("infoTitle", &InfoDialog::infoTitle).reader("infoText", &InfoDialog::infoText);
})
RT_DEFINE_CLASS(LostConnectionDialog, "com.vexmoor.game.hud.dialog", InfoDialog,
                [](rt::ClassBuilder<LostConnectionDialog>&) {})
RT_DEFINE_CLASS(CourtesyLoadingDialog, "com.vexmoor.game.hud.dialog", Dialog,
                [](rt::ClassBuilder<CourtesyLoadingDialog>&) {})

InfoDialog::InfoDialog(std::string title, std::string text, bool keepExtended)
    : InfoDialog(createArt("InfoDialogMC"), std::move(title), std::move(text), keepExtended) {}

InfoDialog::InfoDialog(DisplayPtr display, std::string title, std::string text, bool keepExtended)
    : Dialog(std::move(display), nullptr), m_InfoTitle(std::move(title)), m_InfoText(std::move(text)),
      m_KeepExtended(keepExtended) {}

void InfoDialog::constructed() {
    Dialog::constructed();
    initButtons();
}

void InfoDialog::initVariablesInternal() {
    // shared_from_this needs a shared_ptr that already owns the dialog, so this cannot be done in
    // the constructor.
    addVariable(rt::Value(shared_from_this()), "info");
    Dialog::initVariablesInternal();
}

void InfoDialog::initButtons() {
    m_AcceptButton = findButton("DoneButtonMC");
    if (m_AcceptButton)
        m_AcceptButton->addClickFunction([this](rt::MouseEvent& event) { onSelectClick(event); });
}

void InfoDialog::onSelectClick(rt::MouseEvent&) {
    close();
}

// Works only once initButtons has found the button; before that the call does nothing. The given
// function replaces the closing handler, so it has to close the dialog itself if that is wanted.
void InfoDialog::setClickFunction(ClickFunction function) {
    if (m_AcceptButton)
        m_AcceptButton->replaceClickFunction(std::move(function));
}

void InfoDialog::disableClose() {
    if (m_AcceptButton)
        m_AcceptButton->replaceClickFunction(nullptr);
}

void InfoDialog::cleanupInternal() {
    if (m_AcceptButton)
        m_AcceptButton->removeClickFunction();
    removeVariable("info");
    HudServices::get().chatKeepExtended(m_KeepExtended);
    Dialog::cleanupInternal();
}

// ---- lost connection -----------------------------------------------------------------------------

LostConnectionDialog::LostConnectionDialog(std::string_view titleTag, std::string_view textTag)
    : InfoDialog(managers::LocalizationManager::msg(titleTag), managers::LocalizationManager::msg(textTag), false) {}

void LostConnectionDialog::createBackdrop() {
    // Cleared before the base call, so the flag is already false while the backdrop is made.
    m_HasBackdropClose = false;
    Dialog::createBackdrop();
}

// Removes the art only while the loading layer is its parent, so a second call, as when clean-up
// follows a press, does nothing.
void LostConnectionDialog::leaveLoadingLayer() {
    auto display = engine::NativeDisplay::getInstance();
    auto layer = display ? display->resolveClip(engine::NativeDisplay::kLayerLoadingUi) : nullptr;
    if (layer && m_Display->parent() == layer.get())
        layer->removeChild(m_Display.get());
}

void LostConnectionDialog::onSelectClick(rt::MouseEvent& event) {
    leaveLoadingLayer();
    InfoDialog::onSelectClick(event);
}

void LostConnectionDialog::cleanupInternal() {
    // Covers a dialog that ends without a press of its button.
    leaveLoadingLayer();
    InfoDialog::cleanupInternal();
}

// ---- courtesy loading ----------------------------------------------------------------------------

CourtesyLoadingDialog::CourtesyLoadingDialog() : Dialog(createArt("CourtesyLoadingDialogMC"), nullptr) {}

} // namespace game::hud::dialog
