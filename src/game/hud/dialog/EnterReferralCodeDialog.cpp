/*
 * Takes a numeric code from the player, submits it through HudServices and reports the outcome.
 * Two text fields work as a pair: the real input is transparent until it gains focus, and
 * "fauxInput" shows a copy of its text the rest of the time. constructed() binds the button and
 * the fields once the base has built the children, and cleanupInternal unbinds them. The answer
 * goes to onAddReferralComplete, which shows an error in place or closes the dialog after a
 * success message.
 */
#include "game/hud/dialog/EnterReferralCodeDialog.h"

#include "engine/app/LocalizationManager.h"
#include "game/hud/HudCreationManager.h"
#include "game/hud/HudServices.h"
#include "game/hud/buttons/ButtonElement.h"
#include "game/hud/common/HudText.h"
#include "rt/display/DisplayObject.h"
#include "rt/events/Event.h"
#include "rt/events/FocusEvent.h"
#include "rt/events/MouseEvent.h"
#include "rt/lang/Array.h"

#include <utility>

namespace game::hud::dialog {

RT_DEFINE_CLASS(EnterReferralCodeDialog, "com.vexmoor.game.hud.dialog", Dialog,
                [](rt::ClassBuilder<EnterReferralCodeDialog>&) {})

EnterReferralCodeDialog::EnterReferralCodeDialog(CompleteCallback callback)
    : Dialog(createArt("EnterReferralCodeDialogMC"), nullptr), m_CompleteCallback(std::move(callback)) {}

// Spaces are allowed anywhere and do not count, so "12 34" has four digits. An empty text passes,
// because it has no wrong character and no digits.
bool EnterReferralCodeDialog::isValidCode(const std::string& text) {
    size_t digits = 0;
    for (const char c : text) {
        if (c >= '0' && c <= '9')
            ++digits;
        else if (c != ' ')
            return false;
    }
    return digits <= kMaxDigits;
}

void EnterReferralCodeDialog::constructed() {
    Dialog::constructed();
    initButtons();
    initInput();
}

void EnterReferralCodeDialog::initButtons() {
    m_ConfirmButton = findButton("ConfirmButtonMC");
    if (m_ConfirmButton)
        m_ConfirmButton->addClickFunction([this](rt::MouseEvent& e) { onAcceptClick(e); });
}

void EnterReferralCodeDialog::initInput() {
    m_Input = std::dynamic_pointer_cast<HudText>(getChildElementByName("input"));
    if (m_Input) {
        m_Input->setAllowableCharacterSet(std::string(HudText::kCharacterSetNumeric) +
                                          std::string(HudText::kCharacterSetWhitespace));
        m_Input->setMaxLength(kMaxCodeLength);
        m_Input->onChange([this](rt::Event& e) { onChangeInput(e); });
        m_Input->getDisplay()->setAlpha(0);
        m_Input->getDisplay()->addEventListener(rt::FocusEvent::kFocusIn,
                                                rt::bind(this, &EnterReferralCodeDialog::onInputFocus));
        m_Input->getDisplay()->addEventListener(rt::FocusEvent::kFocusOut,
                                                rt::bind(this, &EnterReferralCodeDialog::onInputFocus));
    }
    m_FauxInput = std::dynamic_pointer_cast<HudText>(getChildElementByName("fauxInput"));
    if (m_FauxInput && m_Input)
        m_FauxInput->setText(m_Input->getText());
}

// Serves both focus events: on focus in the copy is hidden and the input gets alpha 1, on focus
// out the reverse. Another event type changes nothing.
void EnterReferralCodeDialog::onInputFocus(rt::Event& e) {
    const bool focusIn = e.type() == rt::FocusEvent::kFocusIn;
    if (!focusIn && e.type() != rt::FocusEvent::kFocusOut)
        return;
    if (m_FauxInput)
        m_FauxInput->getDisplay()->setVisible(!focusIn);
    if (m_Input)
        m_Input->getDisplay()->setAlpha(focusIn ? 1 : 0);
}

void EnterReferralCodeDialog::onChangeInput(rt::Event&) {
    if (!m_Input)
        return;
    const std::string& text = m_Input->getText();
    const bool valid = isValidCode(text);
    // The result marks the two fields; the typed text itself is left as it is.
    m_Input->setValidFormat(valid);
    if (m_FauxInput) {
        m_FauxInput->setValidFormat(valid);
        m_FauxInput->setText(text);
    }
}

void EnterReferralCodeDialog::onAcceptClick(rt::MouseEvent&) {
    auto input = std::dynamic_pointer_cast<HudText>(getChildElementByName("input"));
    if (!input || input->textIsStartText())
        return;
    const std::string code = input->getTrimmedText();
    // Text made of spaces alone trims to nothing and is not sent.
    if (code.empty())
        return;
    // The answer may come after this dialog has gone.
    auto weak = weak_from_this();
    HudServices::get().addReferral(code, [weak](int32_t playerId, const std::string& playerName) {
        // Null when the dialog has been destroyed. One that is closed but still owned does get the
        // call, which is why the failure branch of onAddReferralComplete tests isClosed().
        auto self = std::dynamic_pointer_cast<EnterReferralCodeDialog>(weak.lock());
        if (self)
            self->onAddReferralComplete(playerId, playerName);
    });
}

void EnterReferralCodeDialog::onAddReferralComplete(int32_t referringPlayerId,
                                                    const std::string& referringPlayerName) {
    using managers::LocalizationManager;
    // Ids from 1 up mean success; 0 or a negative id means the code was not accepted.
    if (referringPlayerId < 1) {
        if (isClosed())
            return;
        if (auto prompt = std::dynamic_pointer_cast<HudText>(getChildElementByName("referralCodePrompt")))
            prompt->setText(LocalizationManager::msg("referral_code_invalid"));
        return;
    }
    auto name = rt::Array::create();
    name->push(rt::Value(referringPlayerName));
    // A success is announced even if the dialog was closed in the meantime; the close() that
    // follows then does nothing.
    HudCreationManager::infoDialog(LocalizationManager::msg("referral_code_title"),
                                   LocalizationManager::msg("referral_code_success", rt::Value(name)));
    close();
}

// Dialog::onAndroidBackButton comes here as well as the close button, so both ways out mark the
// referral window as closed.
void EnterReferralCodeDialog::onCloseClick(rt::MouseEvent& event) {
    if (HudServices::get().getReferralWindowOpen())
        HudServices::get().setReferralWindowClosed();
    Dialog::onCloseClick(event);
}

void EnterReferralCodeDialog::cleanupInternal() {
    if (m_Input) {
        // The handlers hold a bare this, so they are taken off while the dialog still exists.
        m_Input->onChange(nullptr);
        m_Input->getDisplay()->removeEventListener(rt::FocusEvent::kFocusIn,
                                                   rt::bind(this, &EnterReferralCodeDialog::onInputFocus));
        m_Input->getDisplay()->removeEventListener(rt::FocusEvent::kFocusOut,
                                                   rt::bind(this, &EnterReferralCodeDialog::onInputFocus));
    }
    m_CompleteCallback = nullptr;
    if (m_ConfirmButton)
        m_ConfirmButton->removeClickFunction();
    Dialog::cleanupInternal();
}

} // namespace game::hud::dialog
