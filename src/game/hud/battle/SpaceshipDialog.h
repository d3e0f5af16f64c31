#pragma once

#include "game/hud/dialog/Dialog.h"
#include "rt/lang/Value.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Pet;
}
namespace managers {
class ChallengePlanet;
}
namespace managers::vo {
class ChallengePlayerStateVO;
class ChallengeTag;
} // namespace managers::vo

namespace game {
class TournamentEvent;
class TournamentPlayer;
} // namespace game

namespace game::hud {
class ButtonElement;
class HudDragable;
class HudText;
class PetListVerticalDragable;
} // namespace game::hud

namespace game::hud::dialog {

class TournamentMultiplayerInfoDialog;

// The party editor: the player drags pets from a sorted, filterable list into
// the six slots of one of the four parties, moves them between slots or drags
// them out again. Every change is written into the player's party at once;
// each pet takes part of the ship's capacity (the tournament party has no
// limit). Revert puts back the party the editor opened with; Confirm checks
// the party against the rules of its kind and closes. A tournament party is
// also stored for its event and sent to the server at close.
//
// Options (read key by key, others ignored): "challengePlanet" (a
// ChallengePlanetValue), "challengePlayerState" (a ChallengePlayerStateValue),
// "arenaChallenge" (the trial), "tournamentPlayer", "tournamentDialogInfo"
// (the opponent card), "tournamentEvent", "closeCampaignOnBadParty" (false).
class SpaceshipDialog : public Dialog {
    RT_DECLARE_CLASS(SpaceshipDialog)
public:
    using PetPtr = std::shared_ptr<engine::Pet>;

    static constexpr int32_t kSlotCount = 6;
    // Capacity factor of a trial without a beast limit.
    static constexpr int32_t kDefaultBeastLimit = 6;

    SpaceshipDialog(int32_t whichParty, bool allowNoPets, const rt::Value& options);
    ~SpaceshipDialog() override;

    // The tournament party is stored for the event first; every close tells
    // the local player that the party changed.
    void close() override;
    void onAndroidBackButton() override;

    // ---- the slots' and the list's callbacks (stage coordinates) ----
    void onPetDrag(const PetPtr& pet, double x, double y);
    void onPetDrop(const PetPtr& pet, double x, double y);

    // ---- what the buttons call (public for tests and tools) ----
    void onConfirmClick();
    void onRevertClick();
    void onFilterClick();
    void updateListFromFilter(uint32_t elementFilter, uint32_t rarityFilter);
    void onInfoClick();
    void onFadeComplete();

    // The slot whose display holds the point; -1 when none.
    int32_t getPartySlotAt(double x, double y) const;
    // used: -1 for the party's current used size.
    void showSpaceShipSize(int32_t used);
    int32_t getTotalSpaceShipSize() const;
    int32_t getMaxPetsInParty() const;

    // ---- readers ----
    int32_t whichParty() const { return m_WhichParty; }
    bool allowNoPets() const { return m_AllowNoPets; }
    bool closeCampaignOnBadParty() const { return m_CloseCampaignOnBadParty; }
    const std::shared_ptr<managers::ChallengePlanet>& challengePlanet() const { return m_ChallengePlanet; }
    const std::shared_ptr<TournamentEvent>& getTournamentEvent() const { return m_Event; }
    const std::vector<PetPtr>& initialPetSetup() const { return m_InitialPetSetup; }
    const std::optional<std::array<int32_t, kSlotCount>>& tournamentPets() const { return m_TournamentPets; }
    const std::vector<PetPtr>& availablePets() const { return m_AvailablePets; }
    const std::array<std::shared_ptr<HudDragable>, kSlotCount>& partyHud() const { return m_PartyHud; }
    const std::shared_ptr<PetListVerticalDragable>& petList() const { return m_PetList; }
    const std::shared_ptr<HudText>& sizeText() const { return m_SizeText; }
    const std::shared_ptr<HudText>& powerText() const { return m_PowerText; }
    const std::shared_ptr<ButtonElement>& confirmButton() const { return m_ConfirmButton; }
    const std::shared_ptr<ButtonElement>& revertButton() const { return m_RevertButton; }
    const std::shared_ptr<ButtonElement>& filterButton() const { return m_FilterButton; }
    const std::shared_ptr<ButtonElement>& infoButton() const { return m_InfoButton; }
    uint32_t elementFilter() const { return m_ElementFilter; }
    uint32_t rarityFilter() const { return m_RarityFilter; }

protected:
    void constructed() override;
    void setDialogFlags() override;
    void initVariablesInternal() override;
    void initClose() override;
    void onCloseClick(rt::MouseEvent& event) override;
    void cleanupInternal() override;

private:
    void setPartyPet(int32_t slot, const PetPtr& pet);
    void setPartyPetVariable(int32_t slot, const PetPtr& pet);
    void removePartyPetVariable(int32_t slot);
    // The party's pet in the slot; null for an empty slot.
    PetPtr partyPet(int32_t slot) const;
    int32_t currentSize() const;
    int32_t partyPower() const;
    std::vector<PetPtr> takeAvailablePets() const;
    void showRefusal(const std::string& titleTag, const std::string& text);
    bool hasTournamentDialog() const;

    int32_t m_WhichParty = 0;
    bool m_AllowNoPets = false;
    bool m_CloseCampaignOnBadParty = false;
    uint32_t m_RarityFilter = 0;
    uint32_t m_ElementFilter = 0;
    std::array<std::shared_ptr<HudDragable>, kSlotCount> m_PartyHud{};
    std::shared_ptr<managers::ChallengePlanet> m_ChallengePlanet;
    std::shared_ptr<managers::vo::ChallengePlayerStateVO> m_ChallengePlayerState;
    rt::Value m_ChallengePlayerStateValue = rt::Value::null();
    std::shared_ptr<managers::vo::ChallengeTag> m_ArenaChallenge;
    std::shared_ptr<TournamentPlayer> m_TournamentPlayer;
    std::weak_ptr<TournamentMultiplayerInfoDialog> m_TournamentDialogInfo;
    bool m_HasTournamentDialogInfo = false;
    std::shared_ptr<TournamentEvent> m_Event;
    std::optional<std::array<int32_t, kSlotCount>> m_TournamentPets;
    std::shared_ptr<HudText> m_SizeText;
    std::shared_ptr<HudText> m_PowerText;
    std::shared_ptr<ButtonElement> m_ConfirmButton;
    std::shared_ptr<ButtonElement> m_RevertButton;
    std::shared_ptr<ButtonElement> m_FilterButton;
    std::vector<PetPtr> m_InitialPetSetup;

    // What the slots and the list were given, so clean-up can take it back.
    std::vector<PetPtr> m_AvailablePets;
    std::shared_ptr<PetListVerticalDragable> m_PetList;
    bool m_ChallengePlayerBound = false;
    bool m_BpOverriderBound = false;
    bool m_PartySizeEventSent = false;
};

} // namespace game::hud::dialog
