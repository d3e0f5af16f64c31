#pragma once

#include "game/hud/HudElement.h"
#include "game/hud/common/ScrollCollectionCenterSelect.h"

#include <memory>
#include <string>

namespace engine {
class Pet;
}

namespace game::hud {

// An entry of the pet lists: the pet's name, level, rarity and spaceship
// slots, a selection background ("selected"/"deselected"), a portrait, and
// the line that says why the pet cannot go ("info$infoText": already in the
// chosen party, or the party would outgrow "spaceshipLimit"). Reading the
// line also enables or disables the entry.
class PetSelectorInfo : public HudElement, public CenterSelectItem {
    RT_DECLARE_CLASS(PetSelectorInfo)
public:
    using PetPtr = std::shared_ptr<engine::Pet>;

    PetSelectorInfo(DisplayPtr display, HudElement* parent);
    ~PetSelectorInfo() override;

    virtual void disable();
    virtual void enable();
    void selected() override;
    void deselected() override;
    // Opens the pet's information through the entry's portrait.
    virtual void showPetInfo();
    virtual std::string infoText() const;
    const PetPtr& getTargetPet() const { return m_TargetPet; }
    bool isDisabled() const { return m_Disabled; }

protected:
    void initVariablesInternal() override;
    void updateDisplayInternal() override;
    void cleanupInternal() override;

    // The art's "selectionBackground" clip to that label (one error line when it has none).
    void showSelectionBackground(const char* label);

    bool m_Disabled = false;
    PetPtr m_TargetPet;
};

// The entry of the light list: the crystal enhancement as a percentage
// instead of the information line; both of its symbols switch the background.
class PetSelectorInfoLight : public PetSelectorInfo {
    RT_DECLARE_CLASS(PetSelectorInfoLight)
public:
    PetSelectorInfoLight(DisplayPtr display, HudElement* parent);

    void selected() override;
    void deselected() override;

protected:
    void updateDisplayInternal() override;

private:
    void updateCrystalStatsAmount();
};

} // namespace game::hud
