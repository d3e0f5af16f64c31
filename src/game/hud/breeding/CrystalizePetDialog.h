#pragma once

#include "game/hud/dialog/Dialog.h"
#include "managers/buildings/EconomyServices.h"
#include "rt/lang/Value.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Pet;
class Tile;
} // namespace engine
namespace game::tracked {
class BuildingAppointmentDataVO;
class CrystalDataVO;
} // namespace game::tracked
namespace rt {
class Event;
class MouseEvent;
} // namespace rt

namespace game::hud {

class ButtonElement;
class CrystalListVerticalCenterSelect;
class HudText;
class PetListVerticalCenterSelect;

namespace dialog {

// The crystallizer's screen. Left, the pets that may be turned into
// crystals ("selectorLeft", by damage per second) with the crystal the
// centred pet would give and how long that takes; crystallising asks first
// (twice for one of the ten best pets) and then schedules the job, which
// takes the pet at once. Right, the crystals the building stores
// ("selectorRight"): the centred one previews the centred pet's power with
// it; enhancing asks, then adds the crystal to the pet and takes it out of
// storage. Without stored crystals, or once the last is used, the enhance
// side is hidden for good; without a centred pet (a filter emptied the
// list) the previews are cleared and both buttons do nothing. As the
// economy's dialog it is closed by a crystallisation that started.
class CrystalizePetDialog : public Dialog, public managers::EconomyDialog {
    RT_DECLARE_CLASS(CrystalizePetDialog)
public:
    using TilePtr = std::shared_ptr<engine::Tile>;
    using PetPtr = std::shared_ptr<engine::Pet>;
    using PetList = std::vector<PetPtr>;
    using CrystalPtr = std::shared_ptr<tracked::CrystalDataVO>;
    using JobList = std::vector<std::shared_ptr<tracked::BuildingAppointmentDataVO>>;

    static constexpr int32_t kTutorialCrystallizer = 304;
    static constexpr int32_t kTutorialWeakCrystal = 259;
    // Below this attack plus defence a crystal is shown the weak-crystal tutorial first.
    static constexpr int32_t kWeakCrystalPower = 10;
    static constexpr int32_t kTopBeasts = 10;
    static constexpr int32_t kAbbreviateFrom = 10000;
    static constexpr double kCenterPointPercentage = 0.465;

    CrystalizePetDialog(TilePtr crystallizer, PetList pets);
    ~CrystalizePetDialog() override;

    // The pets, in their order, whose rarity order does not exceed the
    // quality of the crystallizer's current upgrade; none when no pet (or no
    // list) qualifies.
    static std::optional<PetList> removeImproperCrystalPets(const TilePtr& crystallizer,
                                                            const std::optional<PetList>& pets);
    // Strongest first by attack plus defence: -1 when a is stronger, 1 when
    // weaker, 0 for equal sums.
    static int32_t sortCrystalsByPower(const tracked::CrystalDataVO& a, const tracked::CrystalDataVO& b);
    // Higher element id first, then strongest first as sortCrystalsByPower;
    // 0 for equal keys (callers sort stably, keeping the storage's order).
    static int32_t sortCrystalsByElement(const tracked::CrystalDataVO& a, const tracked::CrystalDataVO& b);

    // The storage slots that hold a crystal, and all of them ("info$currentCrystals", "info$totalCrystals").
    std::string currentCrystals() const;
    std::string totalCrystals() const;

    // ---- managers::EconomyDialog (a crystallisation that started closes it) ----
    void close() override { Dialog::close(); }
    void updateDisplay() override { HudElement::updateDisplay(); }

    // The centred pet and crystal changed (or the dialog opened): previews and buttons follow.
    void checkNewSelection();
    void onCrystalizeClick();
    void onEnhanceClick();
    void onInfoClick();
    void onFilterClick();
    void updateListFromFilter(uint32_t elementFilter, uint32_t rarityFilter);
    // The best-pet warning's answer: 1 goes on to the crystal confirmation.
    void crystalizePetBestConfirmation(int32_t result, const rt::Value& pet, const rt::Value& dialog,
                                       const rt::Value& tile);
    // The enhancement question's answer: 1 enhances the centred pet with the centred crystal.
    void fuseCrystalToPetCallback(int32_t result);
    // Hides the enhancement preview, its warning, the selected pet and the enhance button.
    void disableEnhancing();

    // ---- what tests and tools read ----
    const TilePtr& crystallizer() const { return m_ParentCrystallizer; }
    const PetPtr& selectedPet() const { return m_SelectedPet; }
    const PetList& validPets() const { return m_ValidPets; }
    // The crystal the centred pet would give; null without a centred pet.
    const CrystalPtr& previewCrystal() const { return m_PreviewCrystal; }
    // The centred stored crystal; null when none.
    CrystalPtr selectedCrystal() const;
    bool enhancingDisabled() const { return m_EnhancingDisabled; }
    uint32_t elementFilter() const { return m_ElementFilter; }
    uint32_t rarityFilter() const { return m_RarityFilter; }
    const std::shared_ptr<ButtonElement>& crystalizeButton() const { return m_CrystalizePetButton; }
    const std::shared_ptr<ButtonElement>& enhanceButton() const { return m_EnhancePetButton; }
    std::shared_ptr<PetListVerticalCenterSelect> petSelector() const;
    const std::shared_ptr<CrystalListVerticalCenterSelect>& crystalSelector() const { return m_CrystalSelector; }
    const std::shared_ptr<HudText>& crystalAttackText() const { return m_NewCrystalAtk; }
    const std::shared_ptr<HudText>& crystalDefenseText() const { return m_NewCrystalDef; }
    const std::shared_ptr<HudText>& crystalTimeText() const { return m_NewCrystalTime; }
    const std::shared_ptr<HudText>& powerText() const { return m_NewPetStatPower; }
    const std::shared_ptr<HudText>& powerGainText() const { return m_NewPetStatPowerDif; }
    const std::shared_ptr<HudText>& warningText() const { return m_EnhancementWarningText; }
    // The warning's backdrop is shown.
    bool warningBackdropShown() const;

protected:
    void constructed() override;
    void initVariablesInternal() override;
    void cleanupInternal() override;
    void setDialogFlags() override {
        m_DialogFlag = kDialogFlagAlwaysInBack | kDialogFlagNeverHide | kDialogFlagFullScreenDialog;
    }

private:
    void initButtons();
    void onNewCenterSelected(rt::Event& event);
    void listenToSelectors(bool on);
    void readStoredCrystals();
    void clearPreview();
    void showEnhancePreview(bool match);
    void showWarningBackdrop(bool shown);
    PetPtr valuePet() const;

    uint32_t m_RarityFilter = 0;
    uint32_t m_ElementFilter = 0;
    TilePtr m_ParentCrystallizer;
    PetPtr m_SelectedPet;
    std::optional<JobList> m_AllAppointments;
    std::shared_ptr<ButtonElement> m_CrystalizePetButton;
    std::shared_ptr<ButtonElement> m_EnhancePetButton;
    std::shared_ptr<CrystalListVerticalCenterSelect> m_CrystalSelector;
    PetList m_ValidPets;
    ElementPtr m_SelectedPetProfile;
    ElementPtr m_CrystalFromSelectedPet;
    std::shared_ptr<HudText> m_NewCrystalAtk;
    std::shared_ptr<HudText> m_NewCrystalDef;
    std::shared_ptr<HudText> m_NewCrystalTime;
    std::shared_ptr<HudText> m_NewPetStatPower;
    std::shared_ptr<HudText> m_NewPetStatPowerDif;
    std::shared_ptr<HudText> m_NewPetStatDescriptorPower;
    std::shared_ptr<HudText> m_EnhancementTitleText;
    std::shared_ptr<HudText> m_EnhancementWarningText;
    std::shared_ptr<HudText> m_CrystalsOwned;
    std::shared_ptr<ButtonElement> m_FilterButton;
    CrystalPtr m_PreviewCrystal;
    bool m_EnhancingDisabled = false;
    bool m_SelectorsHeard = false;
};

} // namespace dialog
} // namespace game::hud
