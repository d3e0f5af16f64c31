#pragma once

#include "game/hud/dialog/Dialog.h"

#include <functional>
#include <memory>
#include <string>

namespace game::hud {
class HudText;
}

namespace game::hud::dialog {

// Asks for the public player name (2 to 16 characters of the name set).
// The real input ("input") stays transparent and a display copy
// ("fauxInput") shows the text, except while the input has the focus. The
// confirm button sends the name with the continuation and closes.
class SetPlayerNameDialog : public Dialog {
    RT_DECLARE_CLASS(SetPlayerNameDialog)
public:
    using CompleteCallback = std::function<void()>;
    static constexpr int32_t kMaxNameLength = 16;
    static constexpr size_t kMinNameLength = 2;

    explicit SetPlayerNameDialog(CompleteCallback callback);

    const std::shared_ptr<HudText>& input() const { return m_Input; }
    const std::shared_ptr<HudText>& fauxInput() const { return m_FauxInput; }
    const std::shared_ptr<ButtonElement>& confirmButton() const { return m_ConfirmButton; }

    // Characters, not bytes, of a UTF-8 text.
    static size_t characterCount(const std::string& text);

protected:
    void constructed() override;
    void setDialogFlags() override { m_DialogFlag = kDialogFlagHaveBlackBackground; }
    void cleanupInternal() override;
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
};

} // namespace game::hud::dialog
