#pragma once

#include "game/hud/dialog/Dialog.h"
#include "rt/lang/Value.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace managers::vo {
class StoreItemVO;
class StoreTabVO;
} // namespace managers::vo
namespace rt {
class Event;
class MouseEvent;
} // namespace rt

namespace game::hud {
class ButtonElement;
class StoreItems;
class StoreMain;
} // namespace game::hud

namespace game::hud::dialog {

// The store window: the main window of top-level tabs and the item window of
// one tab take turns. The trail of opened tabs decides which shows (empty:
// the main window; otherwise the last tab's items); choosing a tab pushes it,
// back pops it. Opened at a tab, back never goes past it; opened at an item,
// there is no back button. The title ("storeMain$getStoreTabName") names the
// shown tab, or the store on the main window. Sends no service of its own.
class StoreDialog : public Dialog {
    RT_DECLARE_CLASS(StoreDialog)
public:
    using TabPtr = std::shared_ptr<managers::vo::StoreTabVO>;
    using ItemPtr = std::shared_ptr<managers::vo::StoreItemVO>;

    static constexpr uint32_t kFlags =
        kDialogFlagAlwaysInFront | kDialogFlagNeverHide | kDialogFlagFullScreenDialog;
    static constexpr std::string_view kEventPriceChanged = "priceChanged";
    static constexpr std::string_view kStoreTitleText = "store_title_text";

    // A StoreTabVO opens at that tab, a StoreItemVO at the tab that lists it;
    // anything else at the main window.
    explicit StoreDialog(rt::Value argument);
    ~StoreDialog() override;

    // Points the open window at the tab that lists the item (on top of the
    // trail); redraws in every case.
    void updateWindowWithItem(const rt::Value& item);
    std::string getStoreTabName() const;
    void onAndroidBackButton() override;

    const std::vector<TabPtr>& tabTrail() const { return m_TabTrail; }
    int32_t backButtonLength() const { return m_BackButtonLength; }
    const std::shared_ptr<ButtonElement>& backButton() const { return m_BackButton; }
    const std::shared_ptr<StoreMain>& storeMain() const { return m_StoreMain; }
    const std::shared_ptr<StoreItems>& storeItems() const { return m_StoreItems; }

protected:
    void constructed() override;
    void setDialogFlags() override { m_DialogFlag = kFlags; }
    void initVariablesInternal() override;
    void cleanupInternal() override;

private:
    void initButtons(const ItemPtr& item);
    void initWindows(const ItemPtr& item);
    void updateWindow();
    void pushTabOf(const std::shared_ptr<HudElement>& button);
    void onMainClick(rt::Event& event);
    void onItemsClick(rt::Event& event);
    void onBackClick(rt::MouseEvent& event);
    void onPricesChanged(rt::Event& event);
    void setBarVisible(std::string_view symbol, bool visible) const;

    rt::Value m_Argument;
    int32_t m_BackButtonLength = 0;
    std::shared_ptr<ButtonElement> m_BackButton;
    std::shared_ptr<StoreMain> m_StoreMain;
    std::shared_ptr<StoreItems> m_StoreItems;
    std::vector<TabPtr> m_TabTrail;
    bool m_Listening = false;
};

} // namespace game::hud::dialog
