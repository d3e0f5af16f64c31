#pragma once

#include "game/hud/HudElement.h"

#include <cstdint>
#include <memory>
#include <string>

namespace engine {
class LootTag;
class Tile;
} // namespace engine
namespace game::tracked {
class BuildingAppointmentDataVO;
}
namespace managers::vo {
class BuildingItemVO;
}
namespace rt {
class Event;
class MouseEvent;
} // namespace rt

namespace game::hud {

class ButtonElement;
class HudText;

// One item slot of the laboratory: the item's name, craft price
// ("info$itemPrice"), upgrade stars, the laboratory level it needs and, while
// an upgrade runs, the countdown and the star-gem price to finish it now.
// The owner binds the laboratory as "tile" and the slot's BuildingItemVO as
// "buildingItem". Each redraw picks one of four states: hidden (no tile, item
// or loot definition), upgrading, locked (level 0 below the laboratory level
// the item needs), ready. Every button opens a confirmation; the slot itself
// starts no job.
class CraftingItemDialogButton : public HudElement {
    RT_DECLARE_CLASS(CraftingItemDialogButton)
public:
    using TilePtr = std::shared_ptr<engine::Tile>;
    using ItemPtr = std::shared_ptr<managers::vo::BuildingItemVO>;
    using LootPtr = std::shared_ptr<engine::LootTag>;
    using JobPtr = std::shared_ptr<game::tracked::BuildingAppointmentDataVO>;

    CraftingItemDialogButton(DisplayPtr display, HudElement* parent);
    ~CraftingItemDialogButton() override;

    // The first craft cost with thousands separators; "0" without a cost, tile or loot definition.
    std::string itemPrice() const;

    bool isCraftable() const { return m_IsCraftable; }
    bool isListeningToTimer() const { return m_TimerListening; }
    const TilePtr& tile() const { return m_Tile; }
    const ItemPtr& buildingItem() const { return m_BuildingItem; }
    const LootPtr& lootTag() const { return m_LootTag; }

protected:
    void initVariablesInternal() override;
    void updateDisplayInternal() override;
    void cleanupInternal() override;

private:
    void updateVariableCache();
    bool maxUpgrade() const;
    void updateUpgradeText();
    void onSecondTimer(rt::Event& event);
    void onUpgradeClick(rt::MouseEvent& event);
    void onFinishUpgradeClick(rt::MouseEvent& event);
    void onInfoClick(rt::MouseEvent& event);
    void onCraftClick(rt::MouseEvent& event);

    // The item's level from the player's record, created at level 0 when missing.
    int32_t itemLevel() const;
    // The laboratory's own upgrade level; 0 without building data.
    int32_t laboratoryUpgrade() const;
    bool isCrafting() const;
    void listenToSecondTimer(bool on);
    void showUpgradeStars(int32_t level);
    // The nearest dialog above the slot, as the confirmations' "fromDialog".
    rt::Value fromDialog() const;

    bool m_IsCraftable = false;
    std::shared_ptr<ButtonElement> m_UpgradeButton;
    std::shared_ptr<ButtonElement> m_FinishUpgradeButton;
    std::shared_ptr<ButtonElement> m_InfoButton;
    std::shared_ptr<ButtonElement> m_ImageClickArea;
    std::shared_ptr<HudText> m_UpgradeTimerText;
    std::shared_ptr<HudElement> m_UpgradeText;
    std::shared_ptr<HudText> m_ItemNameText;
    std::shared_ptr<HudText> m_ItemRequirement;
    TilePtr m_Tile;
    ItemPtr m_BuildingItem;
    LootPtr m_LootTag;
    std::shared_ptr<rt::DisplayObject> m_UpgradeStopper;
    bool m_TimerListening = false;
};

} // namespace game::hud
