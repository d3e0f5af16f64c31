#pragma once

#include "game/hud/dialog/Dialog.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace game::hud {
class HudText;
}

namespace game::hud::dialog {

// Takes the referral code of the player who invited this one: digits and
// blanks, marked invalid from the tenth digit. A refused code shows
// "referral_code_invalid" in place and the dialog stays; an accepted one
// shows the referring player's name and closes. The close button ends the
// referral window for good. Same hidden input with a display copy as the
// player-name dialog.
class EnterReferralCodeDialog : public Dialog {
    RT_DECLARE_CLASS(EnterReferralCodeDialog)
public:
    using CompleteCallback = std::function<void()>;
    static constexpr int32_t kMaxCodeLength = 11;
    static constexpr size_t kMaxDigits = 9;

    explicit EnterReferralCodeDialog(CompleteCallback callback);

    // Only digits and blanks, and fewer than ten digits.
    static bool isValidCode(const std::string& text);

    const std::shared_ptr<HudText>& input() const { return m_Input; }
    const std::shared_ptr<HudText>& fauxInput() const { return m_FauxInput; }
    const std::shared_ptr<ButtonElement>& confirmButton() const { return m_ConfirmButton; }

protected:
    void constructed() override;
    void setDialogFlags() override { m_DialogFlag = kDialogFlagHaveBlackBackground; }
    void cleanupInternal() override;
    void onCloseClick(rt::MouseEvent& event) override;
    virtual void initButtons();
    virtual void initInput();
    virtual void onChangeInput(rt::Event& e);
    virtual void onAcceptClick(rt::MouseEvent& e);

    CompleteCallback m_CompleteCallback;
    std::shared_ptr<ButtonElement> m_ConfirmButton;
    std::shared_ptr<HudText> m_Input;
    std::shared_ptr<HudText> m_FauxInput;

private:
    void onInputFocus(rt::Event& e);
    void onAddReferralComplete(int32_t referringPlayerId, const std::string& referringPlayerName);
};

} // namespace game::hud::dialog
