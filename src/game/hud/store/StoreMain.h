#pragma once

#include "game/hud/HudElement.h"

#include <memory>
#include <string_view>
#include <vector>

namespace managers::vo {
class StoreItemVO;
}
namespace rt {
class MouseEvent;
}

namespace game::hud {

// The store's main window: a button per top-level tab, found by the tab's
// link name, each bound to its tab as "storeTab" for its name and unseen
// count. A tap remembers the button and tells the window; the tutorial's
// "building tab" points at the buildings tab while the window shows.
class StoreMain : public HudElement {
    RT_DECLARE_CLASS(StoreMain)
public:
    static constexpr std::string_view kEventOnTabSelected = "Main Store Tab Selected";
    static constexpr std::string_view kTargetBuildingTab = "building tab";

    StoreMain(DisplayPtr display, HudElement* parent);
    ~StoreMain() override;

    // The button of the first tab with a button here that lists the item;
    // unchanged when none does (an item only in a sub-tab is not found).
    void findItemInTab(const managers::vo::StoreItemVO& item);
    void onShow();
    void onHide();

    // The button tapped last, or the one findItemInTab chose.
    std::shared_ptr<HudElement> m_TargetTab;
    const std::vector<std::shared_ptr<HudElement>>& tabs() const { return m_Tabs; }

protected:
    void initVariablesInternal() override;
    void updateDisplayInternal() override;
    void cleanupInternal() override;

private:
    void onTabClick(rt::MouseEvent& event);

    std::vector<std::shared_ptr<HudElement>> m_Tabs;
};

} // namespace game::hud
