#pragma once

#include "game/hud/dialog/ConfirmationDialog.h"
#include "game/hud/dialog/Dialog.h"

#include <cstdint>
#include <memory>
#include <string>

namespace managers::vo {
class EggDataVO;
}
namespace rt {
class MouseEvent;
}

namespace game::hud {

class ButtonElement;

namespace dialog {

// The first egg waiting in the cargo (won in a wild battle): incubate it in
// the best incubator at once, keep it in the cargo when no incubator can take
// it now, or sell it for lunar after a confirmation. Only incubation and sale
// run the callback (it empties the egg's queue slot); every close refreshes
// the main HUD's cargo indicator.
class NewBattleEggDialog : public Dialog {
    RT_DECLARE_CLASS(NewBattleEggDialog)
public:
    using EggPtr = std::shared_ptr<managers::vo::EggDataVO>;
    using Callback = ConfirmationDialog::Callback;

    NewBattleEggDialog(EggPtr egg, std::string source, Callback callback);

    void close() override;
    void onSellComplete(int32_t answer);
    // The bound egg; null once the dialog is cleaned up.
    EggPtr egg() const;

    // ---- what tests and tools read ----
    const std::shared_ptr<ButtonElement>& sellButton() const { return m_SellButton; }
    const std::shared_ptr<ButtonElement>& incubateButton() const { return m_IncubateButton; }
    const std::shared_ptr<ButtonElement>& sendToCargoButton() const { return m_SendToCargoButton; }
    const std::string& source() const { return m_Source; }

protected:
    void constructed() override;
    void setDialogFlags() override { m_DialogFlag = kDialogFlagHaveBlackBackground; }
    void initVariablesInternal() override;
    void cleanupInternal() override;

private:
    void initButtons();
    void checkIncubator();
    void onIncubateClick(rt::MouseEvent& event);
    void onSendToCargoClick(rt::MouseEvent& event);
    void onSellClick(rt::MouseEvent& event);

    EggPtr m_EggHold;
    std::shared_ptr<ButtonElement> m_SellButton;
    std::shared_ptr<ButtonElement> m_IncubateButton;
    std::shared_ptr<ButtonElement> m_SendToCargoButton;
    Callback m_Callback;
    std::string m_Source;
    bool m_IncubateTarget = false;
};

// The end of a battle's question about the egg it won: sell (answers 1 once
// the sale is done), incubate (0, the asker places it) or close (4, also the
// back key). The egg is held in m_EggHold and the source in m_InfoText; the
// callback gets the answer alone, once.
class DealWithBattleEggDialog : public ConfirmationDialog {
    RT_DECLARE_CLASS(DealWithBattleEggDialog)
public:
    using EggPtr = std::shared_ptr<managers::vo::EggDataVO>;

    DealWithBattleEggDialog(EggPtr egg, std::string source, Callback callback);

    void onAndroidBackButton() override;
    void onSellComplete(int32_t answer);
    EggPtr egg() const;

    const std::shared_ptr<ButtonElement>& sendToCargoButton() const { return m_SendToCargoButton; }

protected:
    void setDialogFlags() override { m_DialogFlag = kDialogFlagHaveBlackBackground; }
    void initVariablesInternal() override;
    void initButtons() override;
    void initClose() override;
    void onAcceptClick(rt::MouseEvent& event) override;
    void sendCallBackInternal() override;
    void cleanupInternal() override;

private:
    void onCloseEggDialogClick(rt::MouseEvent& event);

    std::shared_ptr<ButtonElement> m_SendToCargoButton;
    bool m_IncubateTarget = false;
};

} // namespace dialog
} // namespace game::hud
