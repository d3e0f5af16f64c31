#pragma once

#include "game/hud/dialog/ConfirmationDialog.h"
#include "game/hud/dialog/Dialog.h"
#include "game/hud/pets/PetRunes.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class Pet;
}
namespace rt {
class MouseEvent;
}

namespace game::hud::dialog {

// How many evolution runes of each element and rarity the player owns, in the
// art's grid of cells named element and rarity order ("snow3"), read once
// when it opens; the info button explains runes. A rune without a cell shows
// nowhere.
class RunesInventoryDialog : public Dialog {
    RT_DECLARE_CLASS(RunesInventoryDialog)
public:
    RunesInventoryDialog();
    ~RunesInventoryDialog() override;

    void onInfoClick(rt::MouseEvent& event);
    const std::shared_ptr<ButtonElement>& infoButton() const { return m_InfoButton; }
    // The cell names bound, in catalogue order.
    const std::vector<std::string>& cells() const { return m_Cells; }

protected:
    void constructed() override;
    void initVariablesInternal() override;
    void cleanupInternal() override;

private:
    std::vector<std::string> m_Cells;
};

// The runes a pet's next evolution asks for, and what the player lacks of
// them and of the evolution's lunar, for one star-gem price. The purchase
// button asks for consent; a consent pays, grants the runes and lunar,
// evolves the pet and answers 1. Nothing is charged while the pet cannot
// evolve or the player cannot hold its lunar. Done (or the back key) answers 0.
class PurchaseRemainingRunesDialog : public ConfirmationDialog {
    RT_DECLARE_CLASS(PurchaseRemainingRunesDialog)
public:
    using PetPtr = std::shared_ptr<engine::Pet>;

    static constexpr int32_t kRequirementCells = 5;

    PurchaseRemainingRunesDialog(PetPtr pet, Callback callback);
    ~PurchaseRemainingRunesDialog() override;

    // The star-gem consent's answer: 2 buys.
    void onConfirmPurchase(int32_t result);
    int32_t remainingRunesToStargems() const { return m_TotalStargemCost; }

    const PetPtr& petInfo() const { return m_PetInfo; }
    const RuneDictionary& runesNeededToEvolve() const { return m_RunesNeededToEvolve; }
    int32_t lunarNeeded() const { return m_LunarNeeded; }
    const std::shared_ptr<ButtonElement>& purchaseRunesButton() const { return m_PurchaseRunesButton; }

protected:
    void setDialogFlags() override { m_DialogFlag = kDialogFlagHaveBlackBackground; }
    void initVariablesInternal() override;
    void initButtons() override;
    void onAcceptClick(rt::MouseEvent& event) override;
    void cleanupInternal() override;

private:
    // The evolution may happen once paid: no other condition missing, its lunar storable.
    bool evolutionCanFollow() const;

    PetPtr m_PetInfo;
    std::shared_ptr<ButtonElement> m_PurchaseRunesButton;
    int32_t m_TotalStargemCost = 0;
    RuneDictionary m_RunesNeededToEvolve;
    int32_t m_LunarNeeded = 0;
};

} // namespace game::hud::dialog
