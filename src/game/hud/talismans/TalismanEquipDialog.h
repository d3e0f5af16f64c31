#pragma once

#include "game/hud/dialog/Dialog.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class Pet;
}
namespace game::tracked {
class TalismanDataVO;
}
namespace rt {
class Event;
class MouseEvent;
} // namespace rt

namespace game::hud {
class PetListVerticalCenterLight;
class TalismanScrollCollection;
} // namespace game::hud

namespace game::hud::dialog {

// Puts a talisman on a pet: the habitat and cryo pets by damage per second
// ("selectorLeft", bound as "petList") with the centred one's portrait
// ("selectedPet"), the talismans no pet wears ("selectorRight") with the
// centred one shown large ("selectedTalisman") and its name and skill (the
// dialog bound as "info"). Equip asks first (a worn talisman is replaced and
// lost); on yes the pet takes it and the talisman rises, everything inert,
// then the next choice is offered or, with none left, the dialog closes.
class TalismanEquipDialog : public Dialog {
    RT_DECLARE_CLASS(TalismanEquipDialog)
public:
    using PetPtr = std::shared_ptr<engine::Pet>;
    using TalismanPtr = std::shared_ptr<tracked::TalismanDataVO>;

    static constexpr double kFusionDanceDistance = 120;
    static constexpr double kFusionDanceSpeed = 10;
    static constexpr double kFusionDanceFriction = 0.98;
    static constexpr int32_t kEquipTutorial = 183;

    TalismanEquipDialog(PetPtr pet, TalismanPtr talisman);
    ~TalismanEquipDialog() override;

    // ---- the texts; "" without a centred talisman ----
    std::string getTalismanName() const;
    std::string getTalismanSkillName() const;
    std::string getTalismanSkillDescription() const;

    void onAndroidBackButton() override;
    void updateListFromFilterLeft(uint32_t elements, uint32_t rarity);
    void updateListFromFilterRight(uint32_t elements, uint32_t rarity);

    // ---- what tests and tools read ----
    PetPtr centredPet() const;
    TalismanPtr centredTalisman() const;
    const PetPtr& targetPet() const { return m_TargetPet; }
    const TalismanPtr& targetTalisman() const { return m_TargetTalisman; }
    bool isDancing() const { return m_Dancing; }
    int32_t startingLocation() const { return m_StartingLocation; }
    const std::shared_ptr<PetListVerticalCenterLight>& petCollection() const { return m_PetCollection; }
    const std::shared_ptr<TalismanScrollCollection>& talismanCollection() const { return m_TalismanCollection; }
    const ElementPtr& selectedTalisman() const { return m_SelectedTalisman; }
    const ElementPtr& selectedPetPortrait() const { return m_SelectedPetPortrait; }
    const std::shared_ptr<ButtonElement>& equipButton() const { return m_EquipButton; }

protected:
    void initVariablesInternal() override;
    void initCompletedInternal() override;
    void cleanupInternal() override;

private:
    void updatePetInfo(rt::Event& event);
    void updateTalismanInfo(rt::Event& event);
    void refreshPetInfo();
    void refreshTalismanInfo();
    void onEquipClick(rt::MouseEvent& event);
    void equipTalisman(int32_t answer);
    void startTheFusionDance();
    void theFusionDance(rt::Event& event);
    void resetAfterDance();
    void listenToDance(bool on);
    void setButtonsLive(bool live);
    void onFilterClickLeft(rt::MouseEvent& event);
    void onFilterClickRight(rt::MouseEvent& event);
    void onInfoClick(rt::MouseEvent& event);

    uint32_t m_RarityFilterLeft = 0;
    uint32_t m_ElementFilterLeft = 0;
    uint32_t m_RarityFilterRight = 0;
    int32_t m_FusionDanceSteps = 0;
    int32_t m_StartingLocation = 0;
    std::shared_ptr<PetListVerticalCenterLight> m_PetCollection;
    std::shared_ptr<TalismanScrollCollection> m_TalismanCollection;
    ElementPtr m_SelectedPetPortrait;
    ElementPtr m_SelectedTalisman;
    std::shared_ptr<ButtonElement> m_EquipButton;
    PetPtr m_TargetPet;
    TalismanPtr m_TargetTalisman;
    std::shared_ptr<ButtonElement> m_FilterButtonLeft;
    std::shared_ptr<ButtonElement> m_FilterButtonRight;
    bool m_Dancing = false;
    bool m_Listening = false;
};

} // namespace game::hud::dialog
