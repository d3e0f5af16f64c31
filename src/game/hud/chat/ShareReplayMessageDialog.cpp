/*
 * Lets the player post a battle record to the alliance with an optional message. A transparent
 * input takes the typing while a second text field mirrors it, and focus events swap which of the
 * two is seen. Finishing the input only sets the return value and closes; the record goes out in
 * sendCallBackInternal, before the base class reports the result.
 */
#include "game/hud/chat/ShareReplayMessageDialog.h"

#include "game/hud/buttons/ButtonElement.h"
#include "game/hud/chat/ChatBindings.h"
#include "game/hud/common/HudText.h"
#include "managers/alliance/AllianceManager.h"
#include "managers/combat/vo/BattleLogRecordVO.h"
#include "rt/display/DisplayObject.h"
#include "rt/events/Event.h"
#include "rt/events/FocusEvent.h"
#include "rt/events/MouseEvent.h"

#include <utility>

namespace game::hud::dialog {

RT_DEFINE_CLASS(ShareReplayMessageDialog, "com.vexmoor.game.hud.dialog", ConfirmationDialog,
                [](rt::ClassBuilder<ShareReplayMessageDialog>&) {})

ShareReplayMessageDialog::ShareReplayMessageDialog(const rt::Value& replay, Callback callback)
    : ConfirmationDialog(createArt(kArtSymbol), nullptr, std::move(callback), rt::Value::null()),
      m_Replay(BattleLogRecordBinding::record(replay)) {}

ShareReplayMessageDialog::~ShareReplayMessageDialog() = default;

void ShareReplayMessageDialog::initVariablesInternal() {
    ConfirmationDialog::initVariablesInternal();
    initText();
}

void ShareReplayMessageDialog::initText() {
    // A found input marks the setup as done, so a repeated call can't register the handlers and
    // focus listeners twice.
    if (m_Input)
        return;
    m_Input = std::dynamic_pointer_cast<HudText>(getChildElementByName("input"));
    if (!m_Input)
        return;
    m_Input->setMaxLength(kChatMessageCharacterMax);
    m_Input->onDoneInput([this] { onDoneInput(); });
    m_Input->onChange([this](rt::Event& event) { onChangeInput(event); });
    // The input starts transparent rather than hidden, and onInputFocus raises its alpha to 1
    // while it has focus. Until then the faux input shows the text.
    m_Input->getDisplay()->setAlpha(0);
    m_Input->getDisplay()->addEventListener(rt::FocusEvent::kFocusIn,
                                            rt::bind(this, &ShareReplayMessageDialog::onInputFocus));
    m_Input->getDisplay()->addEventListener(rt::FocusEvent::kFocusOut,
                                            rt::bind(this, &ShareReplayMessageDialog::onInputFocus));
    m_FauxInput = std::dynamic_pointer_cast<HudText>(getChildElementByName("fauxInput"));
    if (m_FauxInput)
        m_FauxInput->setText(m_Input->getText());
}

void ShareReplayMessageDialog::initButtons() {
    // This dialog's accept button is the confirm symbol, not the base's OK button.
    m_AcceptButton = findButton("ConfirmButtonMC");
    if (m_AcceptButton)
        m_AcceptButton->addClickFunction([this](rt::MouseEvent& event) { onAcceptClick(event); });
}

std::string ShareReplayMessageDialog::getMessage() const {
    // The start text is a prompt, not something the player typed, so it must not be posted as the
    // message.
    if (!m_Input || m_Input->textIsStartText())
        return std::string();
    return m_Input->getText();
}

bool ShareReplayMessageDialog::sendReplay() {
    // An empty message does not stop the share; only a missing record or a player outside an
    // alliance does.
    if (!m_Replay || !managers::AllianceManager::isInAlliance())
        return false;
    managers::AllianceManager::sendReplay(getMessage(), *m_Replay, nullptr);
    return true;
}

void ShareReplayMessageDialog::onDoneInput() {
    // The value must be set before close(), because sendCallBackInternal shares only when it finds
    // kReturnTypeTrue.
    m_ReturnValue = kReturnTypeTrue;
    close();
}

void ShareReplayMessageDialog::onChangeInput(rt::Event&) {
    if (m_Input && m_FauxInput)
        m_FauxInput->setText(m_Input->getTrimmedText());
}

void ShareReplayMessageDialog::onInputFocus(rt::Event& event) {
    // One handler serves both focus events, and other event types change nothing. Focus in hides
    // the faux input and shows the real one; focus out does the reverse.
    const bool focusIn = event.type() == rt::FocusEvent::kFocusIn;
    if (!focusIn && event.type() != rt::FocusEvent::kFocusOut)
        return;
    if (m_FauxInput)
        m_FauxInput->getDisplay()->setVisible(!focusIn);
    if (m_Input)
        m_Input->getDisplay()->setAlpha(focusIn ? 1 : 0);
}

void ShareReplayMessageDialog::sendCallBackInternal() {
    // An accept that shared nothing (no alliance, no record) is no share:
    // the opener must not mark the battle as shared.
    if (m_ReturnValue == kReturnTypeTrue && !sendReplay())
        m_ReturnValue = kReturnTypeFalse;
    // Runs last so that the base class sees the corrected return value.
    ConfirmationDialog::sendCallBackInternal();
}

void ShareReplayMessageDialog::cleanupInternal() {
    if (m_Input) {
        m_Input->onChange(nullptr);
        m_Input->getDisplay()->removeEventListener(rt::FocusEvent::kFocusIn,
                                                   rt::bind(this, &ShareReplayMessageDialog::onInputFocus));
        m_Input->getDisplay()->removeEventListener(rt::FocusEvent::kFocusOut,
                                                   rt::bind(this, &ShareReplayMessageDialog::onInputFocus));
    }
    ConfirmationDialog::cleanupInternal();
}

} // namespace game::hud::dialog
