#pragma once

#include "game/hud/dialog/ConfirmationDialog.h"
#include "game/hud/dialog/Dialog.h"
#include "rt/lang/Value.h"

#include <cstdint>
#include <memory>
#include <string>

namespace managers::vo {
class StoreItemVO;
}
namespace rt {
class MouseEvent;
}

namespace game::hud::dialog {

// The action costs more lunar than the player holds: buy exactly the missing
// lunar with star gems on the spot. The missing amount is fixed when the
// dialog opens; its star-gem price follows the player's level each time it is
// read. The callback gets the answer alone (1 bought, 0 declined or short of
// star gems), whatever the options carry, and no end sound plays.
class InsufficientFundsLunarDialog : public ConfirmationDialog {
    RT_DECLARE_CLASS(InsufficientFundsLunarDialog)
public:
    // Options: "lunarAmount" (0), "totalCost" (-1: show the missing amount),
    // "modifier" (1: exponent on the price), "info" (the body's text key).
    InsufficientFundsLunarDialog(Callback callback, const rt::Value& options);

    // The star gems the missing lunar costs now.
    int32_t remainingLunarToStargems() const;
    int32_t remainingLunar() const { return m_RemainingLunar; }

protected:
    void setDialogFlags() override { m_DialogFlag = 38; }
    void initVariablesInternal() override;
    void initButtons() override;
    void cleanupInternal() override;

private:
    void onPurchaseClick(rt::MouseEvent& event);

    int32_t m_RemainingLunar = 0;
    int32_t m_TotalCost = -1;
    std::shared_ptr<managers::vo::StoreItemVO> m_LunarItem;
    double m_Modifier = 1;
    std::shared_ptr<ButtonElement> m_PurchaseButton;
};

// The same for cosmic dust (the lunar dialog's art), without a modifier.
class InsufficientFundsDustDialog : public ConfirmationDialog {
    RT_DECLARE_CLASS(InsufficientFundsDustDialog)
public:
    // Options: "dustAmount" (0), "totalCost" (-1), "info" (the body's text key).
    InsufficientFundsDustDialog(Callback callback, const rt::Value& options);

    // The star gems the missing dust costs.
    int32_t remainingLunarToStargems() const;
    int32_t remainingDust() const { return m_RemainingDust; }

protected:
    void setDialogFlags() override { m_DialogFlag = 38; }
    void initVariablesInternal() override;
    void initButtons() override;
    void cleanupInternal() override;

private:
    void onPurchaseClick(rt::MouseEvent& event);

    int32_t m_RemainingDust = 0;
    int32_t m_TotalCost = -1;
    std::shared_ptr<managers::vo::StoreItemVO> m_DustItem;
    std::shared_ptr<ButtonElement> m_PurchaseButton;
};

// Star gems are short: the text says why; Done closes, the store button opens
// the store at the star-gem item and closes.
class InsufficientFundsStargemsDialog : public Dialog {
    RT_DECLARE_CLASS(InsufficientFundsStargemsDialog)
public:
    // `infoText` is shown as it is (already localised).
    explicit InsufficientFundsStargemsDialog(std::string infoText);

    std::string infoTitle() const { return m_InfoTitle; }
    std::string infoText() const { return m_InfoText; }

protected:
    void constructed() override;
    void setDialogFlags() override { m_DialogFlag = 38; }
    void initVariablesInternal() override;
    void cleanupInternal() override;

private:
    void onDoneClick(rt::MouseEvent& event);
    void onBuyStargemsClick(rt::MouseEvent& event);

    std::string m_InfoTitle;
    std::string m_InfoText;
    std::shared_ptr<ButtonElement> m_AcceptButton;
    std::shared_ptr<ButtonElement> m_BuyStargemsButton;
    std::shared_ptr<managers::vo::StoreItemVO> m_StargemsItem;
};

} // namespace game::hud::dialog
