#include "game/hud/chat/GlobalChatPanel.h"

#include "engine/app/LocalizationManager.h"
#include "game/hud/HudVariableManager.h"
#include "game/hud/buttons/ButtonElement.h"
#include "game/hud/chat/GlobalChatBindings.h"
#include "game/hud/chat/GlobalChatScrollCollection.h"
#include "game/hud/common/HudText.h"
#include "managers/session/TimeManager.h"
#include "managers/social/GlobalChatManager.h"
#include "rt/display/DisplayObject.h"
#include "rt/events/Event.h"
#include "rt/events/FocusEvent.h"

#include <utility>

namespace game::hud {

RT_DEFINE_CLASS(GlobalChatPanel, "com.vexmoor.game.hud.dialog", HudElement,
                [](rt::ClassBuilder<GlobalChatPanel>&) {})

using managers::GlobalChatManager;

GlobalChatPanel::GlobalChatPanel(DisplayPtr display, HudElement* parent) : HudElement(std::move(display), parent) {}

GlobalChatPanel::~GlobalChatPanel() = default;

void GlobalChatPanel::constructed() {
    HudElement::constructed();
    m_InputText = std::dynamic_pointer_cast<HudText>(getChildElementByName("input"));
    if (m_InputText) {
        m_InputText->setMaxLength(kChatMessageCharacterMax);
        m_InputText->onDoneInput([this] { sendMessage(); });
        m_InputText->onChange([this](rt::Event& event) { onInputTextChange(event); });
        m_InputText->getDisplay()->setAlpha(0);
        m_InputText->getDisplay()->addEventListener(rt::FocusEvent::kFocusIn,
                                                    rt::bind(this, &GlobalChatPanel::onInputFocus));
        m_InputText->getDisplay()->addEventListener(rt::FocusEvent::kFocusOut,
                                                    rt::bind(this, &GlobalChatPanel::onInputFocus));
    }
    m_FauxInputText = std::dynamic_pointer_cast<HudText>(getChildElementByName("fauxInput"));
    if (m_FauxInputText)
        m_FauxInputText->setText(managers::LocalizationManager::msg(kStartTextKey));
    m_SendButton = getChildElement<ButtonElement>();
    if (m_SendButton)
        m_SendButton->addClickFunction([this](rt::MouseEvent&) { sendMessage(); });
    m_ChatLog = getChildElement<GlobalChatScrollCollection>();
    if (m_ChatLog)
        m_ChatLog->disable();
    // Built disabled: hidden until the chat window shows this page.
    m_Display->setVisible(m_Enabled);
}

void GlobalChatPanel::initVariablesInternal() {
    // The flag keeps a repeated call from adding a second listener. If there is no timer yet it
    // stays false, so a later call can still subscribe.
    if (const auto& timer = managers::TimeManager::minuteTimer(); timer && !m_TimerListening) {
        timer->addEventListener("timer", rt::bind(this, &GlobalChatPanel::onTimerMinute));
        m_TimerListening = true;
    }
    HudElement::initVariablesInternal();
}

void GlobalChatPanel::onTimerMinute(rt::Event&) {
    // Redraws every row too: the ages shown move on with the clock.
    updateDisplay();
}

void GlobalChatPanel::enable() {
    if (m_Enabled)
        return;
    // Registered before the fetch, so that a change it brings finds the panel listening. The early
    // return above keeps a second enable from registering again.
    HudVariableManager::addListener(*this, "player$globalChat");
    GlobalChatManager::getMessages(nullptr);
    if (m_ChatLog)
        m_ChatLog->enable();
    // Set before the redraw, because updateDisplayInternal takes the page's visibility from it and
    // fetches nothing from the cache while it is false.
    m_Enabled = true;
    updateDisplay();
}

void GlobalChatPanel::disable() {
    if (!m_Enabled)
        return;
    m_Enabled = false;
    HudVariableManager::removeListeners(*this);
    if (m_ChatLog) {
        m_ChatLog->disable();
        m_ChatLog->hideGlobalChatOptions();
    }
    updateDisplay();
}

void GlobalChatPanel::clearMessages() {
    if (!m_ChatLog)
        return;
    // Goes first, because closing the popup restores the looks of rows that the next call removes.
    m_ChatLog->hideGlobalChatOptions();
    m_ChatLog->clearMessages();
}

void GlobalChatPanel::updateDisplayInternal() {
    m_Display->setVisible(m_Enabled);
    if (m_Enabled)
        updateGlobalChatMessages();
    HudElement::updateDisplayInternal();
}

void GlobalChatPanel::updateGlobalChatMessages() {
    if (!m_Enabled || !m_ChatLog)
        return;
    // The room change is tested on its own: a new room without unread messages must still replace
    // the rows of the old one.
    if (!GlobalChatManager::hasUnviewedMessages() && !GlobalChatManager::hasChangedChatRoom())
        return;
    // Bound before updateCollection, which reads the list back under the same key. The list
    // display's name ties the value to that element.
    addVariable(GlobalChatMessageListBinding::of(GlobalChatManager::getCachedMessages()),
                HudVariableManager::kValueChatMessageList, m_ChatLog->getDisplay()->name());
    // What is drawn while the page is open counts as read.
    GlobalChatManager::setMessagesViewed();
    m_ChatLog->updateCollection();
    GlobalChatManager::doneChangingChatRoom();
}

void GlobalChatPanel::sendMessage() {
    if (!m_InputText || !m_FauxInputText || m_InputText->textIsStartText())
        return;
    // Copied before both fields are emptied. A second press of Enter or the button then finds an
    // empty input and sends nothing.
    const std::string text = m_InputText->getText();
    if (text.empty())
        return;
    m_FauxInputText->setText("");
    m_InputText->setText("");
    GlobalChatManager::sendMessage(text, nullptr);
}

void GlobalChatPanel::onInputTextChange(rt::Event&) {
    if (m_InputText && m_FauxInputText)
        m_FauxInputText->setText(m_InputText->getTrimmedText());
}

void GlobalChatPanel::onInputFocus(rt::Event& event) {
    const bool focusIn = event.type() == rt::FocusEvent::kFocusIn;
    if (!focusIn && event.type() != rt::FocusEvent::kFocusOut)
        return;
    if (m_FauxInputText)
        m_FauxInputText->getDisplay()->setVisible(!focusIn);
    if (m_InputText)
        m_InputText->getDisplay()->setAlpha(focusIn ? 1 : 0);
}

void GlobalChatPanel::cleanupInternal() {
    HudVariableManager::removeListeners(*this);
    if (m_TimerListening) {
        // The removal names the same object and method as the subscription in
        // initVariablesInternal, so the two have to change together.
        if (const auto& timer = managers::TimeManager::minuteTimer())
            timer->removeEventListener("timer", rt::bind(this, &GlobalChatPanel::onTimerMinute));
        m_TimerListening = false;
    }
    if (m_SendButton)
        m_SendButton->removeClickFunction();
    if (m_InputText) {
        // Both callbacks hold this, so they are cleared before the panel goes away.
        m_InputText->onChange(nullptr);
        m_InputText->onDoneInput(nullptr);
        m_InputText->getDisplay()->removeEventListener(rt::FocusEvent::kFocusIn,
                                                       rt::bind(this, &GlobalChatPanel::onInputFocus));
        m_InputText->getDisplay()->removeEventListener(rt::FocusEvent::kFocusOut,
                                                       rt::bind(this, &GlobalChatPanel::onInputFocus));
    }
    HudElement::cleanupInternal();
}

} // namespace game::hud
