#pragma once

#include "game/hud/dialog/Dialog.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {
class Pet;
}

namespace game::hud {

class TeamChallengeScrollCollection;
class TeamChallengeVerticalDragable;

namespace dialog {

// The challenge team's picker: the player's habitat pets, strongest first,
// are dragged onto the team grid ("petSelector"), one place each; the count
// text reads "<picked> / <team size>". Confirm ("DoneButtonMC") hands the
// team on (asking first when places are left), "CancelButtonMC" closes.
class TeamChallengeSelectDialog : public Dialog {
    RT_DECLARE_CLASS(TeamChallengeSelectDialog)
public:
    using PetPtr = std::shared_ptr<engine::Pet>;

    static constexpr const char* kSymbol = "TeamChallengeSelectionMC";

    TeamChallengeSelectDialog();
    ~TeamChallengeSelectDialog() override;

    // Takes the lowest free place; a full team or a pet already on it is left alone.
    void addPetToSelectedList(const PetPtr& pet);
    // Frees the pet's place; a pet not on the team changes nothing.
    void removePetFromSelectedList(const PetPtr& pet);
    int32_t getPetsSelected() const;
    // A pet of the list released at a stage point: on the grid it joins the team.
    void onPetDrop(const PetPtr& pet, double stageX, double stageY);
    void confirmLessThanTotalPets(int32_t result);

    // One entry per place (null when free), empty before the first pick.
    const std::vector<PetPtr>& selectedPets() const { return m_SelectedPets; }
    const std::shared_ptr<TeamChallengeScrollCollection>& selectedPetList() const { return m_SelectedPetList; }
    const std::shared_ptr<TeamChallengeVerticalDragable>& allPetsList() const { return m_AllPetsList; }
    const std::shared_ptr<ButtonElement>& returnButton() const { return m_ReturnButton; }
    // The team last handed to the alliance manager (empty before a confirm).
    const std::vector<PetPtr>& handedOnTeam() const { return m_HandedOn; }
    // The count text as it is drawn.
    static std::string selectedBeastsText(int32_t picked, int32_t teamSize);

protected:
    void setDialogFlags() override { m_DialogFlag = kDialogFlagAlwaysInBack | kDialogFlagNeverHide; }
    void initClose() override;
    void initVariablesInternal() override;
    void updateDisplayInternal() override;
    void cleanupInternal() override;
    void onCloseClick(rt::MouseEvent& event) override;

private:
    static void onSetChallengePetsComplete();
    void onReturnClick(rt::MouseEvent& event);
    void bindSelectedPets();

    std::shared_ptr<ButtonElement> m_ReturnButton;
    std::shared_ptr<TeamChallengeScrollCollection> m_SelectedPetList;
    std::shared_ptr<TeamChallengeVerticalDragable> m_AllPetsList;
    std::vector<PetPtr> m_SelectedPets;
    std::vector<PetPtr> m_HandedOn;
};

} // namespace dialog
} // namespace game::hud
