#pragma once

#include "game/hud/dialog/Dialog.h"
#include "managers/buildings/EconomyServices.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class Pet;
class Tile;
} // namespace engine
namespace game::tracked {
class BuildingAppointmentDataVO;
}
namespace rt {
class DisplayObject;
class Event;
} // namespace rt

namespace game::hud {

class ButtonElement;
class PetListVerticalCenterSelect;

namespace dialog {

// The cryo building's pets: the stored pets (one storage job each), rarer
// first, with the centred pet's stats and crystal enhancement; it takes the
// centred pet out into a habitat the player taps, sells it, opens its
// bestiary page, filters the list and explains itself. As the economy's
// dialog it rebuilds its list after a sale and closes once the store is empty.
class ManageCryoPetsDialog : public Dialog, public managers::EconomyDialog {
    RT_DECLARE_CLASS(ManageCryoPetsDialog)
public:
    using TilePtr = std::shared_ptr<engine::Tile>;
    using PetPtr = std::shared_ptr<engine::Pet>;
    using JobPtr = std::shared_ptr<tracked::BuildingAppointmentDataVO>;

    explicit ManageCryoPetsDialog(TilePtr cryo);
    ~ManageCryoPetsDialog() override;

    // ---- the economy's view ----
    void close() override { Dialog::close(); }
    void updateDisplay() override { HudElement::updateDisplay(); }
    void updatePetList() override;

    void updateListFromFilter(uint32_t elementFilter, uint32_t rarityFilter);
    void onPlaceClick();
    void onSellClick();
    void onInfoClick();
    void onFilterClick();
    void toJournal();

    // ---- what tests and tools read ----
    const PetPtr& selectedPet() const { return m_SelectedPet; }
    const std::shared_ptr<PetListVerticalCenterSelect>& petList() const { return m_PetList; }
    // The pets listed at construction, in display order.
    const std::vector<PetPtr>& sortedPets() const { return m_SortedPets; }
    // The bound job slot; -1 when none is bound.
    int32_t boundSlot() const;
    bool crystalClipShown() const;

protected:
    void constructed() override;
    void setDialogFlags() override {
        m_DialogFlag = kDialogFlagFullScreenDialog | kDialogFlagNeverHide | kDialogFlagAlwaysInBack;
    }
    void initVariablesInternal() override;
    void cleanupInternal() override;

private:
    void initButtons();
    void checkNewSelection();
    void onNewCenterSelected(rt::Event& event);
    // The storage job holding `pet`; null when none does.
    JobPtr findAppointmentFromPet(const PetPtr& pet) const;
    void showEnhancement();
    rt::DisplayObject* crystalClip() const;

    TilePtr m_ParentCyroTile;
    uint32_t m_RarityFilter = 0;
    uint32_t m_ElementFilter = 0;
    PetPtr m_SelectedPet;
    std::shared_ptr<PetListVerticalCenterSelect> m_PetList;
    std::vector<JobPtr> m_AllAppointments;
    std::vector<PetPtr> m_SortedPets;
    std::shared_ptr<ButtonElement> m_PlacePetButton;
    std::shared_ptr<ButtonElement> m_SellPetButton;
    std::shared_ptr<ButtonElement> m_FilterButton;
    std::shared_ptr<ButtonElement> m_JournalButton;
    bool m_ListHeard = false;
};

} // namespace dialog
} // namespace game::hud
