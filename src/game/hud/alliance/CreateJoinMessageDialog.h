#pragma once

#include "game/hud/dialog/ConfirmationDialog.h"

#include <cstdint>
#include <memory>
#include <string>

namespace game::hud {
class HudText;
}

namespace game::hud::dialog {

// Asks for the short message sent with a request to join an alliance (up to
// 120 characters, any characters). The callback hears (result, message) once
// when it closes: 1 on accept, 0 on decline or the back key; the message is
// the typed text trimmed, or the placeholder text when nothing was typed.
class CreateJoinMessageDialog : public ConfirmationDialog {
    RT_DECLARE_CLASS(CreateJoinMessageDialog)
public:
    static constexpr int32_t kChatMessageCharacterMax = 120;
    static constexpr const char* kArtSymbol = "CreateJoinMessageDialogMC";
    static constexpr const char* kPlaceholderKey = "enter_text";

    explicit CreateJoinMessageDialog(Callback callback);
    ~CreateJoinMessageDialog() override;

    // The message the callback hears now.
    std::string message() const;
    const std::shared_ptr<HudText>& input() const { return m_InputText; }
    const std::shared_ptr<HudText>& fauxInput() const { return m_FauxInputText; }

protected:
    void setDialogFlags() override { m_DialogFlag = kDialogFlagHaveBlackBackground; }
    void initVariablesInternal() override;
    void sendCallBackInternal() override;
    void cleanupInternal() override;

private:
    void onInputTextChange(rt::Event& event);
    void onInputFocus(rt::Event& event);

    std::shared_ptr<HudText> m_InputText;
    std::shared_ptr<HudText> m_FauxInputText;
};

} // namespace game::hud::dialog
