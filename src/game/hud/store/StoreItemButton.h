#pragma once

#include "game/hud/buttons/ButtonElement.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace managers::vo {
class StoreItemVO;
}
namespace rt {
class Event;
}

namespace game::hud {

class HudText;

// One entry of the store's item list: the item bound as "storeItem" by the
// owner, with its price, the currency of its first cost, a lock or a reason
// why it cannot be bought now (a cooldown counted down each second), the
// amount a currency pack grants and the "new" marker; a tap runs the whole
// purchase from the confirmation to the message after it. The button binds
// itself as "info" for "info$timeToConstruct".
class StoreItemButton : public ButtonElement {
    RT_DECLARE_CLASS(StoreItemButton)
public:
    using ItemPtr = std::shared_ptr<managers::vo::StoreItemVO>;

    // The one-second listener's type on TimeManager::secondTimer().
    static constexpr std::string_view kSecondTimerType = "timer";
    static constexpr std::string_view kTargetHabitat = "store habitat button";
    static constexpr std::string_view kTargetBreeder = "store breeder button";
    static constexpr int32_t kTargetHabitatItemId = 24;
    static constexpr int32_t kTargetBreederItemId = 9;
    // Shown once after a purchase while the player holds a shield.
    static constexpr int32_t kShieldTutorialDialogId = 355;
    // The children left in colour when the button greys out.
    static constexpr std::string_view kUngreyedChildren[] = {"reason", "storeItem$getStoreItemCost",
                                                             "playerReason", "playerLock"};

    StoreItemButton(DisplayPtr display, HudElement* parent);
    ~StoreItemButton() override;

    void onItemClick(rt::MouseEvent& event);
    // The construction time of the item's building, one unit; empty for any other item.
    std::string timeToConstruct() const;

    void select() override;
    void deselect() override;

    bool firstTimeSeen() const { return m_FirstTimeSeen; }
    const ItemPtr& selectedItem() const { return m_SelectedItem; }
    const std::shared_ptr<ButtonElement>& infoButton() const { return m_InfoButton; }

protected:
    void constructed() override;
    void initVariablesInternal() override;
    void updateDisplayInternal() override;
    void cleanupInternal() override;

private:
    void showStoreItemInfo(rt::MouseEvent& event);
    void completePurchaseItem(int32_t result);
    void completeBeastPurchase();
    void completePurchaseItemCallback(const ItemPtr& item, int32_t result);
    void closeParent();
    void onSecondTimer(rt::Event& event);

    ItemPtr boundItem() const;
    std::shared_ptr<rt::DisplayObject> childDisplay(std::string_view name) const;
    void setChildVisible(std::string_view name, bool visible) const;
    void setUngreyedFilters(const std::vector<std::shared_ptr<rt::BitmapFilter>>& filters);
    void listenToSecondTimer(bool on);
    // The reason worked out by the redraw's steps; empty for none.
    std::string purchaseReason(const managers::vo::StoreItemVO& item);
    // The dialogs' callback into completePurchaseItem, held weakly.
    std::function<void(const std::vector<rt::Value>&)> purchaseCallback();

    bool m_FirstTimeSeen = false;
    std::shared_ptr<HudText> m_ReasonText;
    std::shared_ptr<HudText> m_QuantityText;
    ItemPtr m_SelectedItem;
    std::shared_ptr<ButtonElement> m_InfoButton;
};

} // namespace game::hud
