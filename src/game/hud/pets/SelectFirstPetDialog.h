#pragma once

#include "game/hud/dialog/Dialog.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace rt {
class ColorMatrixFilter;
}
namespace engine {
class MonsterTag;
}
namespace game::hud {
class ToggleOnOffButton;
}

namespace game::hud::dialog {

// A new player's pick of the first pet: the six starter kinds as a row of
// toggle icons, one preselected at random, and the selected kind's pictures
// at its three stages, its names and description. The confirm (also the back
// action) makes a level-1 pet of that kind, houses it and puts it into party
// 0; nothing else leads out.
//
// Two-phase: the constructor measures the art's icon placeholders and takes
// them out, and preselects; create<>() runs the life cycle.
class SelectFirstPetDialog : public Dialog {
    RT_DECLARE_CLASS(SelectFirstPetDialog)
public:
    using TagPtr = std::shared_ptr<engine::MonsterTag>;

    static constexpr int32_t kConfirmPartySlot = 4;
    static constexpr int32_t kStarterParty = 0;

    // Shared with the train-to-maximum preview: a black silhouette (alpha
    // kept) and a picture dimmed by 110 on each colour channel.
    static const std::vector<double>& s_DarkenMatrix();
    static const std::shared_ptr<rt::ColorMatrixFilter>& s_DarkenFilter();
    static const std::vector<double>& s_DesaturateMatrixTwo();
    static const std::shared_ptr<rt::ColorMatrixFilter>& s_DesaturateFilterTwo();

    SelectFirstPetDialog();
    ~SelectFirstPetDialog() override;

    const TagPtr& storedAnswer() const { return m_StoredAnswer; }
    const std::shared_ptr<ToggleOnOffButton>& selectedPetButton() const { return m_SelectedPetButton; }
    double offsetX() const { return m_OffsetX; }
    double offsetY() const { return m_OffsetY; }
    double spacingX() const { return m_SpacingX; }

    void onSelectClick(rt::MouseEvent& event);
    void selectNewStartingPet(rt::Event& event);
    void onAndroidBackButton() override;

    // ---- the readers "info" binds ----
    std::string selectedPet() const;
    std::string selectedPetEvoOne() const;
    std::string selectedPetEvoTwo() const;
    std::string selectedPetName() const;
    std::string selectedPetNameEvoOne() const;
    std::string selectedPetDescription() const;

protected:
    void setDialogFlags() override;
    void createBackdrop() override;
    void initVariablesInternal() override;
    void cleanupInternal() override;

private:
    void initPositions();
    void initButtons();
    void setFiltersOf(const char* name, const std::shared_ptr<rt::ColorMatrixFilter>& filter);

    double m_OffsetX;
    double m_OffsetY;
    double m_SpacingX;
    // The starter kinds the catalogue knows, read once.
    std::vector<TagPtr> m_Kinds;
    TagPtr m_StoredAnswer;
    std::shared_ptr<ButtonElement> m_SelectThisPetButton;
    std::shared_ptr<ToggleOnOffButton> m_SelectedPetButton;
};

} // namespace game::hud::dialog
