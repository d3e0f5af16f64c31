#pragma once

#include "game/hud/dialog/Dialog.h"
#include "managers/buildings/EconomyServices.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {
class LootTag;
class Tile;
} // namespace engine
namespace game::tracked {
class BuildingAppointmentDataVO;
}
namespace rt {
class DisplayObject;
class Event;
class MouseEvent;
} // namespace rt

namespace game::hud::dialog {

// The laboratory's screen: the four item slots (CraftingItemDialogButton,
// bound to the laboratory as "tile" and to their items as "buildingItem")
// and the craft queue's four entries "queue0" to "queue3", one per craft
// slot in display order (finished, then running, then idle). An entry is
// locked when the laboratory's level has no such slot, idle, or busy with
// its cancel and finish-now buttons and the star-gem price ("cost" under the
// entry's name). The earliest busy craft is the current one: its time and
// price follow the second timer while it runs. The confirmations that the
// slots and the queue open report back through managers::EconomyDialog.
class CraftItemsDialog : public Dialog, public managers::EconomyDialog {
    RT_DECLARE_CLASS(CraftItemsDialog)
public:
    using TilePtr = std::shared_ptr<engine::Tile>;
    using JobPtr = std::shared_ptr<game::tracked::BuildingAppointmentDataVO>;
    using LootPtr = std::shared_ptr<engine::LootTag>;

    static constexpr uint32_t kNeedUpgradedLabTextColor = 0xFF0000;
    static constexpr int kQueueEntries = 4;

    explicit CraftItemsDialog(TilePtr laboratory);
    ~CraftItemsDialog() override;

    // The laboratory's craft jobs in display order: finished by finish time,
    // unfinished by start time, then (with includeIdle) idle by start time,
    // each ascending; only the slots its level unlocks. Never null.
    static std::vector<JobPtr> getLaboratoryCraftAppointmentsInOrder(const TilePtr& tile, bool includeIdle);

    // A locked slot's name: its first filter, when a drop shadow, turns kNeedUpgradedLabTextColor.
    static void tintLockedSlotName(rt::DisplayObject& name);

    // ---- managers::EconomyDialog ----
    void close() override;
    void updateDisplay() override { HudElement::updateDisplay(); }
    void onCraftStarted(int32_t slot, int32_t lootId, int32_t paymentType) override;
    void onCancelCraftingItem(int32_t queueIndex) override;
    void onSpeedUpCraftingItem(int32_t slot) override;

    // ---- what tests and tools read ----
    const TilePtr& laboratory() const { return m_ParentLaboratory; }
    const std::vector<JobPtr>& queueAppointments() const { return m_AllQueueAppointments; }
    // The current craft's entry index; -1 when none runs.
    int currentQueueIndex() const { return m_CurrentQueueItem; }
    bool isTicking() const { return m_Ticking; }

protected:
    void constructed() override;
    void setDialogFlags() override { m_DialogFlag = kDialogFlagAlwaysInBack | kDialogFlagNeverHide; }
    void initVariablesInternal() override;
    void cleanupInternal() override;

private:
    void updateQueueButtons();
    void updateCurrentQueueItemStargemCost(int index);
    void updateQueueButtonsByTime(rt::Event& event);
    void tickOnce();
    void listenToTick(bool on);
    void onSpeedUpQueueClick(int index);
    void onCraftCancelClick(int index);
    void onInfoClick(rt::MouseEvent& event);

    // The three looks of an entry: idle (available or finished), busy, locked by level.
    void enableShowItemSlotQueueButton(int index);
    void disableShowItemSlotQueueButton(int index);
    void disableShowItemSlotQueueButtonByLevel(int index);
    void setEntryText(int index, const char* child, const std::string& text);
    void setQueueTimeText(int index, double remaining);
    std::string entryName(int index) const;
    void bindLoot();
    LootPtr lootOf(const JobPtr& job) const;
    // The laboratory tag's items (a vector or array value).
    std::vector<rt::Value> laboratoryItems() const;

    TilePtr m_ParentLaboratory;
    std::vector<std::shared_ptr<HudElement>> m_AllQueueItems;
    std::vector<JobPtr> m_AllQueueAppointments;
    std::vector<LootPtr> m_AllQueueLootTags;
    int m_CurrentQueueItem = -1;
    bool m_Ticking = false;
};

} // namespace game::hud::dialog
