#pragma once

#include "game/hud/dialog/Dialog.h"

#include <string>
#include <string_view>

namespace game::hud::dialog {

// Asks for a store rating once per application version: rate opens the
// store's review page and closes; no-thanks opens a feedback mail to support
// and stays open. Either answer stores the running version; every answer and
// every close is counted ("rateApp", "click").
class RateThisAppDialog : public Dialog {
    RT_DECLARE_CLASS(RateThisAppDialog)
public:
    // Settings: the review page up to the query value that takes the store id, and that id.
    static constexpr std::string_view kAppStoreBaseUrl = "appStoreReviewUrl";
    static constexpr std::string_view kAppleAppId = "appStoreId";
    static constexpr std::string_view kStatRateApp = "rateApp";
    static constexpr std::string_view kStatClick = "click";

    RateThisAppDialog();

    void close() override;

    // The feedback mail's body: rules of five hyphens around the game information.
    static std::string feedbackEmailBody();
    // The review page; empty when no review page is set.
    static std::string reviewPageUrl();
    const std::shared_ptr<ButtonElement>& rateButton() const { return m_RateButton; }
    const std::shared_ptr<ButtonElement>& noThanksButton() const { return m_NoThanksButton; }

protected:
    void setDialogFlags() override {
        m_DialogFlag = kDialogFlagHomeworldOnly | kDialogFlagHaveBlackBackground | kDialogFlagTheLoneliestDialog;
    }
    void initVariablesInternal() override;
    void cleanupInternal() override;

private:
    void onRateThisClick(rt::MouseEvent& event);
    void onFeedbackClick(rt::MouseEvent& event);

    std::shared_ptr<ButtonElement> m_RateButton;
    std::shared_ptr<ButtonElement> m_NoThanksButton;
};

} // namespace game::hud::dialog
