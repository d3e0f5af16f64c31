#pragma once

#include "game/hud/HudElement.h"

#include <cstdint>
#include <memory>

namespace rt {
class Event;
}

namespace game::hud {

class ButtonElement;
class ChatScrollCollection;
class HudText;

// The alliance page of the chat window: the alliance's message list and an
// input line of up to 140 characters sent with the button or Enter. The
// chat window enables it while it is the shown page; enabled, it fetches,
// redraws on every change of the player's alliance or its messages and once
// a minute (the ages), and counts what it drew as read.
class AllianceChatPanel : public HudElement {
    RT_DECLARE_CLASS(AllianceChatPanel)
public:
    static constexpr int32_t kChatMessageCharacterMax = 140;
    static constexpr const char* kStartTextKey = "Type chat message...";

    AllianceChatPanel(DisplayPtr display, HudElement* parent);
    ~AllianceChatPanel() override;

    void enable();
    void disable();
    bool isEnabled() const { return m_Enabled; }
    // Sends the typed text (untrimmed) and empties both fields; nothing for an empty input.
    void sendMessage();
    // Shows the service's messages when new ones arrived, and counts them read.
    void updateAllianceMessages();

    const std::shared_ptr<HudText>& inputText() const { return m_InputText; }
    const std::shared_ptr<HudText>& fauxInputText() const { return m_FauxInputText; }
    const std::shared_ptr<ButtonElement>& sendButton() const { return m_SendButton; }
    const std::shared_ptr<ChatScrollCollection>& chatLog() const { return m_ChatLog; }

protected:
    void constructed() override;
    void initVariablesInternal() override;
    void updateDisplayInternal() override;
    void cleanupInternal() override;

private:
    void onInputTextChange(rt::Event& event);
    void onInputFocus(rt::Event& event);
    void onTimerMinute(rt::Event& event);
    void bindMessages();

    bool m_Enabled = false;
    std::shared_ptr<HudText> m_InputText;
    std::shared_ptr<HudText> m_FauxInputText;
    std::shared_ptr<ButtonElement> m_SendButton;
    std::shared_ptr<ChatScrollCollection> m_ChatLog;
    bool m_TimerListening = false;
};

} // namespace game::hud
