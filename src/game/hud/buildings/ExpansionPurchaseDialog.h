#pragma once

#include "game/hud/dialog/ConfirmationDialog.h"

#include <cstdint>
#include <memory>

namespace managers::vo {
class StoreItemVO;
}

namespace game::hud::dialog {

// Whether to buy a land expansion of the home world: its store item's name
// and lunar price, and the player level it needs (the buy button disabled
// below it). It buys nothing itself: a confirmed purchase calls back with 1
// alone and the opener buys the expansion. Short of lunar it offers the
// lunar shortage dialog for the full price and tries again after a top-up.
class ExpansionPurchaseDialog : public ConfirmationDialog {
    RT_DECLARE_CLASS(ExpansionPurchaseDialog)
public:
    ExpansionPurchaseDialog(Callback callback, const rt::Value& options);

    int32_t storeItemId() const { return m_StoreItemId; }
    // The bound store item; null for an unknown id.
    std::shared_ptr<managers::vo::StoreItemVO> storeItem() const;

protected:
    void setDialogFlags() override {
        m_DialogFlag = kDialogFlagHaveBlackBackground | kDialogFlagAlwaysInFront | kDialogFlagNeverHide;
    }
    void initVariablesInternal() override;
    void updateDisplayInternal() override;
    void initButtons() override;
    void onAcceptClick(rt::MouseEvent& event) override;
    void sendCallBackInternal() override;
    void cleanupInternal() override;

private:
    void onRetryAccept(int32_t result);

    int32_t m_StoreItemId = -1;
    // The accept went through its checks: only then does a close buy.
    bool m_Confirmed = false;
};

} // namespace game::hud::dialog
