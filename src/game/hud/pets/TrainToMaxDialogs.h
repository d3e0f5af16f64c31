#pragma once

#include "game/hud/dialog/ConfirmationDialog.h"
#include "game/hud/pets/PetRunes.h"
#include "rt/lang/Value.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class Pet;
}

namespace game::hud::dialog {

// The preview before a pet trains to the maximum level: the pet at its stage,
// the one or two stages it will pass (a stage never owned dimmed when seen, a
// black silhouette when not), the runes each of them asks for (those the
// player lacks, counted across both stages, dimmed) and the whole lunar cost.
// Accepting (its confirm button) answers 1, declining 0; it changes nothing.
class PrepurchaseTrainToMaxDialog : public ConfirmationDialog {
    RT_DECLARE_CLASS(PrepurchaseTrainToMaxDialog)
public:
    using PetPtr = std::shared_ptr<engine::Pet>;

    PrepurchaseTrainToMaxDialog(PetPtr pet, int32_t totalLunarCost, Callback callback);
    ~PrepurchaseTrainToMaxDialog() override;

    // ---- the readers "info" binds: picture files, the lunar ----
    std::string selectedPet() const;
    std::string selectedPetEvoOne() const;
    std::string selectedPetEvoTwo() const;
    int32_t lunarCost() const { return m_TotalLunarCost; }

    const PetPtr& selectedPetValue() const { return m_SelectedPet; }
    const std::shared_ptr<ButtonElement>& confirmButton() const { return m_ConfirmButton; }

protected:
    void setDialogFlags() override { m_DialogFlag = kDialogFlagHaveBlackBackground; }
    void initVariablesInternal() override;
    void initButtons() override;
    void cleanupInternal() override;

private:
    // The picture of the stage `ahead` (1 or 2) past the pet's; hides it and shifts the rest once when
    // the pet has no such stage.
    std::string evolutionPicture(int32_t ahead) const;
    void shiftRight(const std::vector<const char*>& names, double amount) const;

    PetPtr m_SelectedPet;
    int32_t m_TotalLunarCost = 0;
    std::shared_ptr<ButtonElement> m_ConfirmButton;
    // The rune slots bound under "loot", to let go at clean-up.
    std::vector<std::string> m_RuneSlots;
    // Each missing stage moves the pictures once, however often its picture is read.
    mutable std::array<bool, 2> m_Shifted{};
};

// What training to the maximum (or one evolution) still lacks: up to two rune
// kinds with their counts and the missing lunar, offered for one star-gem
// price. Accepting (the purchase button) answers 1, declining 0; the caller
// charges and grants. Without missing lunar the rune rows move up into the
// lunar row's place, once.
class PurchaseTrainToMaxDialog : public ConfirmationDialog {
    RT_DECLARE_CLASS(PurchaseTrainToMaxDialog)
public:
    // Null title and text: the train-to-maximum ones.
    PurchaseTrainToMaxDialog(RuneDictionary runes, int32_t totalCost, int32_t totalStargemCost, Callback callback,
                             const rt::Value& infoTitle, const rt::Value& infoText);
    ~PurchaseTrainToMaxDialog() override;

    // ---- the readers "info" and "cost" bind ----
    int32_t remainingRunesToStargems() const { return m_TotalStargemCost; }
    std::string runeTypeOne() const;
    std::string runeTypeTwo() const;
    std::string totalLunarCost() const;

    const RuneDictionary& runes() const { return m_RuneDictionary; }
    int32_t totalCost() const { return m_TotalCost; }
    const std::shared_ptr<ButtonElement>& purchaseRunesButton() const { return m_PurchaseRunesButton; }

protected:
    void setDialogFlags() override { m_DialogFlag = kDialogFlagHaveBlackBackground; }
    void initVariablesInternal() override;
    void initButtons() override;
    void cleanupInternal() override;

private:
    std::string runeType(size_t kind, const char* picture) const;

    RuneDictionary m_RuneDictionary;
    int32_t m_TotalCost = 0;
    int32_t m_TotalStargemCost = 0;
    mutable bool m_ChangedPositions = false;
    std::shared_ptr<ButtonElement> m_PurchaseRunesButton;
    size_t m_BoundKinds = 0;
};

} // namespace game::hud::dialog
