#pragma once

#include "game/hud/dialog/ConfirmationDialog.h"

#include <cstdint>
#include <memory>
#include <string>

namespace managers::vo {
class BattleLogRecordVO;
}

namespace game::hud {
class HudText;
}

namespace game::hud::dialog {

// Shares a battle of the player's log with the alliance: an optional
// message of up to 140 characters, posted with the battle's reference on
// accept (the confirm button or Enter). The opener's callback hears 1 only
// when the share was sent; outside an alliance nothing is sent and it hears 0.
class ShareReplayMessageDialog : public ConfirmationDialog {
    RT_DECLARE_CLASS(ShareReplayMessageDialog)
public:
    static constexpr int32_t kChatMessageCharacterMax = 140;
    static constexpr const char* kArtSymbol = "SendShareDialogMC";

    // The record as a BattleLogRecordBinding; any other value shares nothing.
    ShareReplayMessageDialog(const rt::Value& replay, Callback callback);
    ~ShareReplayMessageDialog() override;

    // The typed text; "" while the input is missing or shows its start text.
    std::string getMessage() const;
    // Whether the share went out (false outside an alliance or without a record).
    bool sendReplay();

    const std::shared_ptr<HudText>& input() const { return m_Input; }
    const std::shared_ptr<HudText>& fauxInput() const { return m_FauxInput; }
    const std::shared_ptr<managers::vo::BattleLogRecordVO>& replay() const { return m_Replay; }

protected:
    void setDialogFlags() override { m_DialogFlag = kDialogFlagHaveBlackBackground | kDialogFlagAlwaysInFront; }
    void initVariablesInternal() override;
    void initButtons() override;
    void sendCallBackInternal() override;
    void cleanupInternal() override;

private:
    void initText();
    void onDoneInput();
    void onChangeInput(rt::Event& event);
    void onInputFocus(rt::Event& event);

    std::shared_ptr<managers::vo::BattleLogRecordVO> m_Replay;
    std::shared_ptr<HudText> m_Input;
    std::shared_ptr<HudText> m_FauxInput;
};

} // namespace game::hud::dialog
