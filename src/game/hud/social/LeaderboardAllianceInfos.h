#pragma once

#include "game/hud/HudElement.h"

#include <memory>

namespace game::hud {

class ButtonElement;
class LeaderboardsAllianceScrollCollection;

// The leaderboards window's alliances page: the medals, occupations and
// challenge-status sort buttons over the list of the top alliances. Medals
// start selected, matching the list's first state.
class LeaderboardAllianceInfos : public HudElement {
    RT_DECLARE_CLASS(LeaderboardAllianceInfos)
public:
    static constexpr const char* kMedalsButtonSymbol = "WinsButtonMC";
    static constexpr const char* kOccupationButtonSymbol = "TopAlliancesMC";
    static constexpr const char* kChallengeButtonSymbol = "LeaderboardChallengeStatusButtonMC";
    static constexpr const char* kListSymbol = "LeaderboardAllianceScrollCollectionMC";

    using HudElement::HudElement;
    ~LeaderboardAllianceInfos() override;

    void onMedalsClick();
    void onOccupationClick();
    void onChallengeStatusClick();
    void selectAllianceInfos();
    void deselectAllianceInfos();
    void refreshList();

    const std::shared_ptr<ButtonElement>& medalsButton() const { return m_TopMedalsButton; }
    const std::shared_ptr<ButtonElement>& occupationButton() const { return m_TotalOccupationsButton; }
    const std::shared_ptr<ButtonElement>& challengeButton() const { return m_ChallengeStatusButton; }
    const std::shared_ptr<LeaderboardsAllianceScrollCollection>& list() const {
        return m_LeaderboardsAllianceScrollCollection;
    }

protected:
    void initVariablesInternal() override;
    void cleanupInternal() override;

private:
    // The clicked sort's button selected, the other two not, then the list's state.
    void selectSort(const std::shared_ptr<ButtonElement>& selected, int32_t state);

    std::shared_ptr<ButtonElement> m_TopMedalsButton;
    std::shared_ptr<ButtonElement> m_TotalOccupationsButton;
    std::shared_ptr<ButtonElement> m_ChallengeStatusButton;
    std::shared_ptr<LeaderboardsAllianceScrollCollection> m_LeaderboardsAllianceScrollCollection;
};

} // namespace game::hud
