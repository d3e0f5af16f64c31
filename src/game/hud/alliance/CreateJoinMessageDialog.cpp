#include "game/hud/alliance/CreateJoinMessageDialog.h"

#include "engine/app/LocalizationManager.h"
#include "game/hud/common/HudText.h"
#include "rt/display/DisplayObject.h"
#include "rt/events/Event.h"
#include "rt/events/FocusEvent.h"

#include <utility>

namespace game::hud::dialog {

RT_DEFINE_CLASS(CreateJoinMessageDialog, "com.vexmoor.game.hud.dialog", ConfirmationDialog,
                [](rt::ClassBuilder<CreateJoinMessageDialog>&) {})

CreateJoinMessageDialog::CreateJoinMessageDialog(Callback callback)
    : ConfirmationDialog(createArt(kArtSymbol), nullptr, std::move(callback), rt::Value::null()) {}

CreateJoinMessageDialog::~CreateJoinMessageDialog() = default;

void CreateJoinMessageDialog::initVariablesInternal() {
    // The check on m_InputText keeps a repeated call from adding the change and focus listeners a
    // second time.
    if (!m_InputText) {
        m_InputText = std::dynamic_pointer_cast<HudText>(getChildElementByName("input"));
        if (m_InputText) {
            m_InputText->setMaxLength(kChatMessageCharacterMax);
            m_InputText->onChange([this](rt::Event& event) { onInputTextChange(event); });
            // Made transparent, not invisible, because the field must still be there to take
            // focus.
            m_InputText->getDisplay()->setAlpha(0);
            m_InputText->getDisplay()->addEventListener(rt::FocusEvent::kFocusIn,
                                                        rt::bind(this, &CreateJoinMessageDialog::onInputFocus));
            m_InputText->getDisplay()->addEventListener(rt::FocusEvent::kFocusOut,
                                                        rt::bind(this, &CreateJoinMessageDialog::onInputFocus));
        }
        m_FauxInputText = std::dynamic_pointer_cast<HudText>(getChildElementByName("fauxInput"));
        if (m_FauxInputText)
            m_FauxInputText->setText(managers::LocalizationManager::msg(kPlaceholderKey));
    }
    ConfirmationDialog::initVariablesInternal();
}

std::string CreateJoinMessageDialog::message() const {
    if (m_FauxInputText)
        return m_FauxInputText->getTrimmedText();
    return m_InputText ? m_InputText->getTrimmedText() : std::string();
}

void CreateJoinMessageDialog::onInputTextChange(rt::Event&) {
    if (m_InputText && m_FauxInputText)
        m_FauxInputText->setText(m_InputText->getTrimmedText());
}

void CreateJoinMessageDialog::onInputFocus(rt::Event& event) {
    const bool focusIn = event.type() == rt::FocusEvent::kFocusIn;
    // One handler serves both events; another type changes nothing.
    if (!focusIn && event.type() != rt::FocusEvent::kFocusOut)
        return;
    if (m_FauxInputText)
        m_FauxInputText->getDisplay()->setVisible(!focusIn);
    if (m_InputText)
        m_InputText->getDisplay()->setAlpha(focusIn ? 1 : 0);
}

void CreateJoinMessageDialog::sendCallBackInternal() {
    if (!m_CallbackFunction)
        return;
    // Taken out first: a callback that closes this dialog again reaches nothing.
    Callback callback = std::move(m_CallbackFunction);
    // A moved-from callback need not test as empty, so it is nulled for the check above to hold on
    // a second call.
    m_CallbackFunction = nullptr;
    // Accepting with "  hi " typed passes (1, "hi").
    callback({rt::Value(m_ReturnValue), rt::Value(message())});
}

void CreateJoinMessageDialog::cleanupInternal() {
    if (m_InputText) {
        m_InputText->onChange(nullptr);
        m_InputText->getDisplay()->removeEventListener(rt::FocusEvent::kFocusIn,
                                                       rt::bind(this, &CreateJoinMessageDialog::onInputFocus));
        m_InputText->getDisplay()->removeEventListener(rt::FocusEvent::kFocusOut,
                                                       rt::bind(this, &CreateJoinMessageDialog::onInputFocus));
    }
    ConfirmationDialog::cleanupInternal();
}

} // namespace game::hud::dialog
