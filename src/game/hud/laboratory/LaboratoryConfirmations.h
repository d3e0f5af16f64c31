#pragma once

#include "game/hud/dialog/ConfirmationDialog.h"
#include "game/hud/store/ConfirmationDialogUseStarGems.h"

#include <cstdint>
#include <memory>
#include <string>

namespace engine {
class LootTag;
}
namespace managers::vo {
class BuildingItemVO;
}
namespace game::tracked {
class BuildingAppointmentDataVO;
}
namespace rt {
class Event;
class MouseEvent;
} // namespace rt

namespace game::hud::dialog {

// A confirmation about one queued laboratory craft that counts its time down
// once a second in "craftTimeRemaining" (at most two units) and closes itself
// with kReturnTypeNone when less than a whole second is left. Binds the
// craft's item as "loot", the whole seconds left as "timeRemaining" and the
// job as "appointment". Options: "title", "info", "tile", "fromDialog",
// "appointment", "tag".
class CraftCountdownConfirmation : public ConfirmationDialog {
    RT_DECLARE_CLASS(CraftCountdownConfirmation)
public:
    using JobPtr = std::shared_ptr<game::tracked::BuildingAppointmentDataVO>;
    using LootPtr = std::shared_ptr<engine::LootTag>;

    CraftCountdownConfirmation(std::string_view symbol, Callback callback, const rt::Value& options);
    ~CraftCountdownConfirmation() override;

    void close() override;
    const JobPtr& queueAppointment() const { return m_QueueAppointment; }
    bool isCountingDown() const { return m_TimerListening; }

protected:
    void constructed() override;
    void setDialogFlags() override { m_DialogFlag = kDialogFlagHaveBlackBackground; }
    void initVariablesInternal() override;
    void cleanupInternal() override;
    // The whole seconds the craft has left at the server time; 0 without one.
    int32_t remainingSeconds(const JobPtr& job) const;

    JobPtr m_QueueAppointment;
    LootPtr m_LootTag;

private:
    void updateRemainingTime(rt::Event& event);
    void listenToTimer(bool on);

    bool m_TimerListening = false;
};

// Cancel a queued craft (half of its first cost back as lunar, done by the
// callback). Accept: the "OkButtonMC" child, no tutorial target. Calls back
// (answer, tile, appointment, dialog, index); option "index" (-1).
class ConfirmationDialogCancelItem : public CraftCountdownConfirmation {
    RT_DECLARE_CLASS(ConfirmationDialogCancelItem)
public:
    ConfirmationDialogCancelItem(Callback callback, const rt::Value& options);

    // The description of the item at the player's level of it; empty (logged)
    // when the item's content has no entry for that level.
    std::string craftingItemInfo() const;

protected:
    void initButtons() override;
    void sendCallBackInternal() override;

private:
    int32_t m_Index = -1;
};

// Finish a queued craft now for star gems: only the star-gem button
// ("LaboratorySpeedUpCraftingDialogButtonMC", answer 2) pays, through the
// callback; OK answers 1, decline 0. Calls back (answer, tile, appointment, dialog).
class ConfirmationDialogSpeedUpCraftItem : public CraftCountdownConfirmation {
    RT_DECLARE_CLASS(ConfirmationDialogSpeedUpCraftItem)
public:
    ConfirmationDialogSpeedUpCraftItem(Callback callback, const rt::Value& options);

    void close() override;
    // The item's description.
    std::string craftingItemInfo() const;
    // The star-gem price of the craft's time left, computed when read.
    std::string craftingUpgradeCost() const;
    const std::shared_ptr<ButtonElement>& speedUpButton() const { return m_SpeedUpWithStarGemsButton; }

protected:
    void initButtons() override;
    void sendCallBackInternal() override;

private:
    void onSpeedUpWithStarGems(rt::MouseEvent& event);

    std::shared_ptr<ButtonElement> m_SpeedUpWithStarGemsButton;
};

// Craft one laboratory item. Accept: the "CraftThisItemButtonMC" child (no
// tutorial target). Options "title", "info" (the price text), "fromDialog",
// "tile", "tag", "buildingItem", "upgradeLevel" (0). Calls back
// (tile, item, dialog, upgrade level, answer).
class ConfirmationDialogCraftItem : public ConfirmationDialog {
    RT_DECLARE_CLASS(ConfirmationDialogCraftItem)
public:
    using ItemPtr = std::shared_ptr<managers::vo::BuildingItemVO>;
    using LootPtr = std::shared_ptr<engine::LootTag>;

    ConfirmationDialogCraftItem(Callback callback, const rt::Value& options);

    // The description at the player's level of the item; empty (logged) past its entries.
    std::string craftingItemInfo() const;
    // The craft time at the dialog's upgrade level, every unit after the first.
    std::string craftingTimeInfo() const;
    const ItemPtr& buildingItem() const { return m_BuildingItem; }
    const LootPtr& lootTag() const { return m_LootTag; }
    int32_t upgradeLevel() const { return m_UpgradeLevel; }
    int32_t endSoundId() const { return m_EndSoundId; }

protected:
    void setDialogFlags() override { m_DialogFlag = kDialogFlagHaveBlackBackground; }
    void initVariablesInternal() override;
    void cleanupInternal() override;
    void initButtons() override;
    void sendCallBackInternal() override;

private:
    LootPtr m_LootTag;
    ItemPtr m_BuildingItem;
    int32_t m_UpgradeLevel = 0;
};

// Upgrade a laboratory item to its next level: the base's accept ("OkButtonMC",
// "confirm button", the "sound" option). Options "title", "info", "fromDialog",
// "tile", "buildingItem", "tag". Calls back (tile, item, dialog, answer).
class ConfirmationDialogUpgradeItem : public ConfirmationDialog {
    RT_DECLARE_CLASS(ConfirmationDialogUpgradeItem)
public:
    using ItemPtr = std::shared_ptr<managers::vo::BuildingItemVO>;
    using LootPtr = std::shared_ptr<engine::LootTag>;

    ConfirmationDialogUpgradeItem(Callback callback, const rt::Value& options);

    // The next level's description; empty (logged) past the item's entries.
    std::string upgradeItemInfo() const;
    // The upgrade's time from the player's level, every unit after the first.
    std::string upgradeTimeInfo() const;
    // What one craft costs after the upgrade ("0" without a cost).
    std::string newItemCost() const;
    const ItemPtr& buildingItem() const { return m_BuildingItem; }
    const LootPtr& lootTag() const { return m_LootTag; }
    int32_t endSoundId() const { return m_EndSoundId; }

protected:
    void setDialogFlags() override { m_DialogFlag = kDialogFlagHaveBlackBackground; }
    void initVariablesInternal() override;
    void cleanupInternal() override;
    void sendCallBackInternal() override;

private:
    LootPtr m_LootTag;
    ItemPtr m_BuildingItem;
};

// Finish a running item upgrade now for star gems. The price ("stargems") is
// fixed at opening; "info" is a text key localised with it. Accept answers 2
// without a sound. Options "fromDialog", "tile", "buildingItem", "tag" (the
// item's own loot when absent). Calls back (answer, tile, item, dialog).
class ConfirmationDialogSpeedUpItemUpgrade : public ConfirmationDialogUseStarGems {
    RT_DECLARE_CLASS(ConfirmationDialogSpeedUpItemUpgrade)
public:
    using ItemPtr = std::shared_ptr<managers::vo::BuildingItemVO>;
    using LootPtr = std::shared_ptr<engine::LootTag>;

    ConfirmationDialogSpeedUpItemUpgrade(Callback callback, const rt::Value& options);

    const ItemPtr& buildingItem() const { return m_BuildingItem; }
    const LootPtr& lootTag() const { return m_LootTag; }

protected:
    void setDialogFlags() override { m_DialogFlag = kDialogFlagHaveBlackBackground; }
    void initVariablesInternal() override;
    void cleanupInternal() override;
    void sendCallBackInternal() override;

private:
    LootPtr m_LootTag;
    ItemPtr m_BuildingItem;
};

} // namespace game::hud::dialog
