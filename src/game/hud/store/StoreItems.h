#pragma once

#include "game/hud/common/ScrollCollection.h"
#include "rt/lang/Value.h"

#include <cstdint>
#include <limits>
#include <memory>
#include <string_view>

namespace managers::vo {
class StoreItemVO;
}
namespace rt {
class MouseEvent;
}

namespace game::hud {

// The store's item window: the entries of the tab bound as "storeTab", one
// button each (a sub-tab or an item), in two rows filled column by column,
// scrolling sideways. Hidden entries take no cell: items not live, locked
// ones not shown while locked, ones at their limit (marked seen), sub-tabs
// with nothing to show, and entries naming nothing. The grid's origin,
// spacing and scale come from the template buttons of the art, measured and
// removed at construction and kept for the list's lifetime. A small screen
// gets one row at scale 2. The list scrolls to the first unseen item.
class StoreItems : public ScrollCollection {
    RT_DECLARE_CLASS(StoreItems)
public:
    static constexpr std::string_view kEventOnTabSelected = "kEventOnTabSelected";
    static constexpr double kScaleWidth = 1.03;
    static constexpr std::string_view kItemButtonSymbol = "StoreItemButtonMC";
    static constexpr std::string_view kTabButtonSymbol = "StoreTabButtonMC";

    StoreItems(DisplayPtr display, HudElement* parent);
    ~StoreItems() override;

    // Whether the player holds as much of the item as it allows.
    static bool isAtLimit(const managers::vo::StoreItemVO& item);

    // The sub-tab button tapped last.
    std::shared_ptr<HudElement> m_TargetTab;

    int32_t rowCount() const { return m_RowCount; }
    double offsetX() const { return m_OffsetX; }
    double offsetY() const { return m_OffsetY; }
    double spaceX() const { return m_SpaceX; }
    double spaceY() const { return m_SpaceY; }
    double finalScrollX() const { return m_FinalObjectPosition.x; }

protected:
    void initVariablesInternal() override;
    void updateDisplayInternal() override;
    void setFinalObjects() override;
    void cleanupChildren() override;

private:
    void initItemsPosition(const DisplayPtr& display);
    void cleanupStoreItemChildren();
    void onStoreTabClicked(rt::MouseEvent& event);
    // Where the n-th shown button goes, and its scale.
    void placeButton(rt::DisplayObject& button, int32_t n);

    int32_t m_RowCount = 0;
    rt::Value m_CurrentItems = rt::Value::null();
    double m_OffsetX = std::numeric_limits<double>::quiet_NaN();
    double m_OffsetY = std::numeric_limits<double>::quiet_NaN();
    double m_SpaceX = 1000;
    double m_SpaceY = 1000;
    double m_SpaceXIphone = std::numeric_limits<double>::quiet_NaN();
    double m_ScaleX = 1;
    double m_ScaleY = 1;
};

} // namespace game::hud
