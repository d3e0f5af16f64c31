#pragma once

#include "game/hud/HudElement.h"

#include <cstdint>
#include <memory>

namespace rt {
class Event;
}

namespace game::hud {

class ButtonElement;
class GlobalChatScrollCollection;
class HudText;

// The public page of the chat window: the current room's newest messages
// and an input line of up to 140 characters sent with the button or Enter.
// The chat window enables it while it is the shown page; enabled, it
// fetches, redraws when the room's messages change and once a minute (the
// ages), and touches the list only when something new arrived or the room
// changed.
class GlobalChatPanel : public HudElement {
    RT_DECLARE_CLASS(GlobalChatPanel)
public:
    static constexpr int32_t kChatMessageCharacterMax = 140;
    static constexpr const char* kStartTextKey = "Type chat message...";

    GlobalChatPanel(DisplayPtr display, HudElement* parent);
    ~GlobalChatPanel() override;

    void enable();
    void disable();
    bool isEnabled() const { return m_Enabled; }
    // Hides the options popup and empties the list (the room changes).
    void clearMessages();
    // Sends the typed text (untrimmed) and empties both fields; nothing for an empty input.
    void sendMessage();
    // Shows the room's messages when new ones arrived or the room changed.
    void updateGlobalChatMessages();

    const std::shared_ptr<HudText>& inputText() const { return m_InputText; }
    const std::shared_ptr<HudText>& fauxInputText() const { return m_FauxInputText; }
    const std::shared_ptr<ButtonElement>& sendButton() const { return m_SendButton; }
    const std::shared_ptr<GlobalChatScrollCollection>& chatLog() const { return m_ChatLog; }

protected:
    void constructed() override;
    void initVariablesInternal() override;
    void updateDisplayInternal() override;
    void cleanupInternal() override;

private:
    void onInputTextChange(rt::Event& event);
    void onInputFocus(rt::Event& event);
    void onTimerMinute(rt::Event& event);

    bool m_Enabled = false;
    std::shared_ptr<HudText> m_InputText;
    std::shared_ptr<HudText> m_FauxInputText;
    std::shared_ptr<ButtonElement> m_SendButton;
    std::shared_ptr<GlobalChatScrollCollection> m_ChatLog;
    bool m_TimerListening = false;
};

} // namespace game::hud
