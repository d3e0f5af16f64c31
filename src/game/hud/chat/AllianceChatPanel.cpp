/*
 * Runs the alliance page of the chat window, from the typed line to the drawn message list.
 * m_Enabled governs the page: enable() subscribes to the alliance and chat variables, asks for
 * messages and wakes the log, while disable() drops the subscriptions and hides everything.
 * Redraws pass through updateDisplayInternal(), which binds the list again only when new messages
 * have arrived. Typing involves two fields: the real input, seen while it has focus, and a second
 * text that mirrors it the rest of the time.
 */
#include "game/hud/chat/AllianceChatPanel.h"

#include "engine/app/LocalizationManager.h"
#include "game/hud/AllianceBinding.h"
#include "game/hud/HudVariableManager.h"
#include "game/hud/buttons/ButtonElement.h"
#include "game/hud/chat/ChatBindings.h"
#include "game/hud/chat/ChatScrollCollection.h"
#include "game/hud/common/HudText.h"
#include "managers/alliance/AllianceManager.h"
#include "managers/session/TimeManager.h"
#include "rt/display/DisplayObject.h"
#include "rt/events/Event.h"
#include "rt/events/FocusEvent.h"

#include <utility>

namespace game::hud {

RT_DEFINE_CLASS(AllianceChatPanel, "com.vexmoor.game.hud.dialog", HudElement,
                [](rt::ClassBuilder<AllianceChatPanel>&) {})

using managers::AllianceManager;

AllianceChatPanel::AllianceChatPanel(DisplayPtr display, HudElement* parent)
    : HudElement(std::move(display), parent) {}

AllianceChatPanel::~AllianceChatPanel() = default;

void AllianceChatPanel::constructed() {
    HudElement::constructed();
    m_InputText = std::dynamic_pointer_cast<HudText>(getChildElementByName("input"));
    if (m_InputText) {
        m_InputText->setMaxLength(kChatMessageCharacterMax);
        m_InputText->onDoneInput([this] { sendMessage(); });
        m_InputText->onChange([this](rt::Event& event) { onInputTextChange(event); });
        // The input starts without focus, so it is transparent and the other field shows the
        // prompt; onInputFocus() swaps the two.
        m_InputText->getDisplay()->setAlpha(0);
        m_InputText->getDisplay()->addEventListener(rt::FocusEvent::kFocusIn,
                                                    rt::bind(this, &AllianceChatPanel::onInputFocus));
        m_InputText->getDisplay()->addEventListener(rt::FocusEvent::kFocusOut,
                                                    rt::bind(this, &AllianceChatPanel::onInputFocus));
    }
    m_FauxInputText = std::dynamic_pointer_cast<HudText>(getChildElementByName("fauxInput"));
    if (m_FauxInputText)
        m_FauxInputText->setText(managers::LocalizationManager::msg(kStartTextKey));
    m_SendButton = getChildElement<ButtonElement>();
    if (m_SendButton)
        m_SendButton->addClickFunction([this](rt::MouseEvent&) { sendMessage(); });
    m_ChatLog = getChildElement<ChatScrollCollection>();
    if (m_ChatLog)
        m_ChatLog->disable();
    // Built disabled: hidden until the chat window shows this page.
    m_Display->setVisible(m_Enabled);
}

void AllianceChatPanel::initVariablesInternal() {
    addVariable(AllianceBinding::of(AllianceManager::playerAlliance()), HudVariableManager::kValueAlliance);
    // The flag keeps a repeated initialisation from adding the listener twice. It is set only when
    // a timer exists, so a later call can still add it. The listener stays on while the page is
    // disabled; a tick then merely leaves the page invisible.
    if (const auto& timer = managers::TimeManager::minuteTimer(); timer && !m_TimerListening) {
        timer->addEventListener("timer", rt::bind(this, &AllianceChatPanel::onTimerMinute));
        m_TimerListening = true;
    }
    HudElement::initVariablesInternal();
}

void AllianceChatPanel::onTimerMinute(rt::Event&) {
    updateDisplay();
}

// The binding carries the list it was given when wrapped, so this runs again on enabling and
// whenever new messages arrive. The variable is registered with the name of the log's display.
void AllianceChatPanel::bindMessages() {
    if (!m_ChatLog)
        return;
    addVariable(AllianceMessageListBinding::of(AllianceManager::getCachedMessages()),
                HudVariableManager::kValueChatMessageList, m_ChatLog->getDisplay()->name());
}

// A second call returns early, so listeners are not added twice. The messages are bound before the
// log is updated, so it has a list to draw from, and m_Enabled is set before updateDisplay(),
// which would otherwise keep the page hidden.
void AllianceChatPanel::enable() {
    if (m_Enabled)
        return;
    HudVariableManager::addListener(*this, "player$alliance");
    HudVariableManager::addListener(*this, "player$allianceChat");
    bindMessages();
    AllianceManager::getMessages(nullptr);
    if (m_ChatLog) {
        m_ChatLog->enable();
        m_ChatLog->updateCollection();
    }
    m_Enabled = true;
    updateDisplay();
}

void AllianceChatPanel::disable() {
    if (!m_Enabled)
        return;
    // Cleared first because updateDisplay() below takes the visibility from it.
    m_Enabled = false;
    HudVariableManager::removeListeners(*this);
    if (m_ChatLog) {
        m_ChatLog->disable();
        m_ChatLog->hideMemberOptions();
    }
    updateDisplay();
}

void AllianceChatPanel::updateDisplayInternal() {
    m_Display->setVisible(m_Enabled);
    if (m_Enabled) {
        // Wrapped afresh on each update, since the player's alliance may have changed since the
        // last one.
        addVariable(AllianceBinding::of(AllianceManager::playerAlliance()), HudVariableManager::kValueAlliance);
        updateAllianceMessages();
    }
    HudElement::updateDisplayInternal();
}

// A disabled page or one without a log returns before setMessagesViewed(), so messages nobody
// could see here are not counted as read.
void AllianceChatPanel::updateAllianceMessages() {
    if (!m_Enabled || !m_ChatLog || !AllianceManager::newMessagesArrived())
        return;
    bindMessages();
    // What is drawn while the page is open counts as read.
    AllianceManager::setMessagesViewed();
    m_ChatLog->updateCollection();
}

// Reached from both the button and the input's done event. Both fields must exist, and the start
// text is never sent as a message. The text is copied before the fields are cleared, or an empty
// message would go out.
void AllianceChatPanel::sendMessage() {
    if (!m_InputText || !m_FauxInputText || m_InputText->textIsStartText())
        return;
    const std::string text = m_InputText->getText();
    if (text.empty())
        return;
    m_FauxInputText->setText("");
    m_InputText->setText("");
    AllianceManager::sendMessage(text, nullptr);
}

// Mirrors the trimmed text, while sendMessage() sends it as typed: " hi " appears as "hi" in the
// second field but is sent with its spaces.
void AllianceChatPanel::onInputTextChange(rt::Event&) {
    if (m_InputText && m_FauxInputText)
        m_FauxInputText->setText(m_InputText->getTrimmedText());
}

// Handles both focus events, telling them apart by type. Gaining focus hides the mirror and sets
// the input's alpha to 1; losing it shows the mirror and sets the alpha back to 0.
void AllianceChatPanel::onInputFocus(rt::Event& event) {
    const bool focusIn = event.type() == rt::FocusEvent::kFocusIn;
    if (!focusIn && event.type() != rt::FocusEvent::kFocusOut)
        return;
    if (m_FauxInputText)
        m_FauxInputText->getDisplay()->setVisible(!focusIn);
    if (m_InputText)
        m_InputText->getDisplay()->setAlpha(focusIn ? 1 : 0);
}

// Works whether or not disable() ran first. Each removal must name the same event, object and
// method as its registration, and the input's callbacks are cleared because they capture this.
void AllianceChatPanel::cleanupInternal() {
    HudVariableManager::removeListeners(*this);
    if (m_TimerListening) {
        if (const auto& timer = managers::TimeManager::minuteTimer())
            timer->removeEventListener("timer", rt::bind(this, &AllianceChatPanel::onTimerMinute));
        m_TimerListening = false;
    }
    removeVariable(HudVariableManager::kValueAlliance);
    if (m_SendButton)
        m_SendButton->removeClickFunction();
    if (m_InputText) {
        m_InputText->onChange(nullptr);
        m_InputText->onDoneInput(nullptr);
        m_InputText->getDisplay()->removeEventListener(rt::FocusEvent::kFocusIn,
                                                       rt::bind(this, &AllianceChatPanel::onInputFocus));
        m_InputText->getDisplay()->removeEventListener(rt::FocusEvent::kFocusOut,
                                                       rt::bind(this, &AllianceChatPanel::onInputFocus));
    }
    HudElement::cleanupInternal();
}

} // namespace game::hud
