/*
 * Two text elements carry one name: the input holds the raw text, and the copy receives the
 * trimmed text and the mark that tells whether it is long enough. Construction wires the button
 * first and the input second; from then on change events update the copy and focus events swap
 * which of the two is seen. The confirm button checks the name again on its own, so the mark is
 * only for display. Art that lacks one of these children leaves the matching part inactive.
 */
#include "game/hud/dialog/SetPlayerNameDialog.h"

#include "game/hud/HudServices.h"
#include "game/hud/buttons/ButtonElement.h"
#include "game/hud/common/HudText.h"
#include "rt/display/DisplayObject.h"
#include "rt/events/Event.h"
#include "rt/events/FocusEvent.h"
#include "rt/events/MouseEvent.h"
#include "rt/text/TextField.h"

#include <utility>

namespace game::hud::dialog {

RT_DEFINE_CLASS(SetPlayerNameDialog, "com.vexmoor.game.hud.dialog", Dialog,
                [](rt::ClassBuilder<SetPlayerNameDialog>&) {})

SetPlayerNameDialog::SetPlayerNameDialog(CompleteCallback callback)
    : Dialog(createArt("SetPlayerNameDialogMC"), nullptr), m_CompleteCallback(std::move(callback)) {}

// Counts the bytes that do not have the form 10xxxxxx, which is one per UTF-8 character. "é" is
// 0xC3 0xA9: 0xC3 & 0xC0 gives 0xC0 and counts, 0xA9 & 0xC0 gives 0x80 and does not, so the result
// is 1. size() would give 2 and let this one letter pass the minimum.
size_t SetPlayerNameDialog::characterCount(const std::string& text) {
    size_t count = 0;
    for (const char c : text) {
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80)
            ++count;
    }
    return count;
}

void SetPlayerNameDialog::constructed() {
    Dialog::constructed();
    initButtons();
    initInput();
}

void SetPlayerNameDialog::initButtons() {
    m_ConfirmButton = findButton("ConfirmButtonMC");
    if (m_ConfirmButton)
        m_ConfirmButton->addClickFunction([this](rt::MouseEvent& e) { onAcceptClick(e); });
}

void SetPlayerNameDialog::initInput() {
    m_Input = std::dynamic_pointer_cast<HudText>(getChildElementByName("input"));
    if (m_Input) {
        // Set and length limit come before the prefilled name, so that forceTextToConform() has
        // them to apply.
        m_Input->setAllowableCharacterSet(HudText::kCharacterSetNames);
        m_Input->setMaxLength(kMaxNameLength);
        m_Input->onChange([this](rt::Event& e) { onChangeInput(e); });
        m_Input->getDisplay()->setAlpha(0);
        m_Input->getDisplay()->addEventListener(rt::FocusEvent::kFocusIn, rt::bind(this, &SetPlayerNameDialog::onInputFocus));
        m_Input->getDisplay()->addEventListener(rt::FocusEvent::kFocusOut,
                                                rt::bind(this, &SetPlayerNameDialog::onInputFocus));
        const auto gameCenterName = HudServices::get().gameCenterPlayerName();
        if (gameCenterName && !gameCenterName->empty()) {
            m_Input->setText(*gameCenterName);
            m_Input->forceTextToConform();
        }
    }
    // Found last and filled by hand: until here m_FauxInput is null, so onChangeInput() returns
    // early for a change made by the prefill.
    m_FauxInput = std::dynamic_pointer_cast<HudText>(getChildElementByName("fauxInput"));
    if (m_FauxInput && m_Input)
        m_FauxInput->setText(m_Input->getText());
}

// Serves both focus events and ignores other types. Focus in hides the copy and makes the input
// opaque; focus out does the reverse, so the two texts are not drawn over each other.
void SetPlayerNameDialog::onInputFocus(rt::Event& e) {
    const bool focusIn = e.type() == rt::FocusEvent::kFocusIn;
    if (!focusIn && e.type() != rt::FocusEvent::kFocusOut)
        return;
    if (m_FauxInput)
        m_FauxInput->getDisplay()->setVisible(!focusIn);
    if (m_Input)
        m_Input->getDisplay()->setAlpha(focusIn ? 1 : 0);
}

void SetPlayerNameDialog::onChangeInput(rt::Event&) {
    if (!m_Input || !m_FauxInput)
        return;
    const std::string trimmed = m_Input->getTrimmedText();
    // Length is measured after trimming, as in onAcceptClick(): "a " counts as 1 and is marked
    // invalid.
    m_FauxInput->setValidFormat(characterCount(trimmed) >= kMinNameLength);
    m_FauxInput->setText(trimmed);
}

// A start text or a trimmed name below kMinNameLength returns without closing, so the player can
// go on typing.
void SetPlayerNameDialog::onAcceptClick(rt::MouseEvent&) {
    auto input = std::dynamic_pointer_cast<HudText>(getChildElementByName("input"));
    if (!input || input->textIsStartText())
        return;
    const std::string name = input->getTrimmedText();
    if (characterCount(name) < kMinNameLength)
        return;
    // Sent before close(), because cleanupInternal() empties m_CompleteCallback and would leave no
    // continuation to pass on.
    HudServices::get().setPlayerName(name, m_CompleteCallback);
    close();
}

// The change and click handlers hold a plain pointer to this dialog, so they are detached before
// the base cleans up.
void SetPlayerNameDialog::cleanupInternal() {
    if (m_Input) {
        m_Input->onChange(nullptr);
        m_Input->getDisplay()->removeEventListener(rt::FocusEvent::kFocusIn,
                                                   rt::bind(this, &SetPlayerNameDialog::onInputFocus));
        m_Input->getDisplay()->removeEventListener(rt::FocusEvent::kFocusOut,
                                                   rt::bind(this, &SetPlayerNameDialog::onInputFocus));
    }
    m_CompleteCallback = nullptr;
    if (m_ConfirmButton)
        m_ConfirmButton->removeClickFunction();
    Dialog::cleanupInternal();
}

} // namespace game::hud::dialog
