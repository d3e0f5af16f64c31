#pragma once

#include "game/hud/dialog/Dialog.h"
#include "rt/lang/Value.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace gpu2d::events {
class Event;
}

namespace managers::vo {
class StoreItemVO;
}

namespace game::hud::dialog {

// One or two store items at a discount, each with its full price and a buy
// button. Star-gem items are bought after the star-gem consent (or the
// shortage notice when the player lacks them); a finished purchase closes the
// dialog. Every buy click and the close tell the main HUD to re-check its
// offers. A level-up closes it.
class PromotionDialog : public Dialog {
    RT_DECLARE_CLASS(PromotionDialog)
public:
    // itemB null: the single-item form.
    PromotionDialog(const rt::Value& itemA, const rt::Value& itemB);

    const std::shared_ptr<managers::vo::StoreItemVO>& itemA() const { return m_StoreItemVOA; }
    const std::shared_ptr<managers::vo::StoreItemVO>& itemB() const { return m_StoreItemVOB; }
    const std::shared_ptr<ButtonElement>& buyButtonA() const { return m_BuyButtonA; }
    const std::shared_ptr<ButtonElement>& buyButtonB() const { return m_BuyButtonB; }

    // What an item would cost without its discount, as the price text shows
    // it: empty for a discount that leaves no full price (100 % or more) and
    // for prices not in star gems.
    static std::string fullPriceText(const managers::vo::StoreItemVO& item);
    // Whether a promotion has its name in the texts (or no item is given): one
    // without it is not offered (its key would be its title), and is logged once.
    static bool hasTexts(const rt::Value& item);

protected:
    void setDialogFlags() override {
        m_DialogFlag = kDialogFlagHomeworldOnly | kDialogFlagAlwaysInBack | kDialogFlagNeverHide;
    }
    void initVariablesInternal() override;
    void initCompletedInternal() override;
    void cleanupInternal() override;
    void onCloseClick(rt::MouseEvent& event) override;

private:
    std::shared_ptr<ButtonElement> wireBuyButton(std::string_view panel,
                                                 const std::shared_ptr<managers::vo::StoreItemVO>& item);
    void onButtonClicked(ButtonElement* button);
    void onUseStargems(const std::vector<rt::Value>& arguments);
    void closeDialogEvent(gpu2d::events::Event& event);

    std::shared_ptr<managers::vo::StoreItemVO> m_StoreItemVOA;
    std::shared_ptr<managers::vo::StoreItemVO> m_StoreItemVOB;
    std::shared_ptr<ButtonElement> m_BuyButtonA;
    std::shared_ptr<ButtonElement> m_BuyButtonB;
    bool m_ListeningToPlayer = false;
};

} // namespace game::hud::dialog
