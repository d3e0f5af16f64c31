#pragma once

#include "game/hud/dialog/ConfirmationDialog.h"

#include <cstdint>
#include <memory>
#include <string>

namespace engine {
class LootTag;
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

} // namespace game::hud::dialog
