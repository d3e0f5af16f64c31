#pragma once

#include "game/hud/HudElement.h"

#include <memory>

namespace game::hud {

class ButtonElement;
class LeaderboardsPlayerScrollCollection;

// The leaderboards window's players page: the medals and lunar-stolen sort
// buttons over the list of the top players. Medals start selected, matching
// the list's first state.
class LeaderboardPlayerInfos : public HudElement {
    RT_DECLARE_CLASS(LeaderboardPlayerInfos)
public:
    static constexpr const char* kMedalsButtonSymbol = "WinsButtonMC";
    static constexpr const char* kLunarButtonSymbol = "LunarStolenButtonMC";
    static constexpr const char* kListSymbol = "LeaderboardPlayerScrollCollection";

    using HudElement::HudElement;
    ~LeaderboardPlayerInfos() override;

    void onMedalsClick();
    void onLunarClick();
    void selectPlayerInfos();
    void deselectPlayerInfos();
    void refreshList();

    const std::shared_ptr<ButtonElement>& medalsButton() const { return m_TopMedalsButton; }
    const std::shared_ptr<ButtonElement>& lunarButton() const { return m_TopLunarJackedButton; }
    const std::shared_ptr<LeaderboardsPlayerScrollCollection>& list() const {
        return m_LeaderboardsPlayersScrollCollection;
    }

protected:
    void initVariablesInternal() override;
    void cleanupInternal() override;

private:
    std::shared_ptr<ButtonElement> m_TopMedalsButton;
    std::shared_ptr<ButtonElement> m_TopLunarJackedButton;
    std::shared_ptr<LeaderboardsPlayerScrollCollection> m_LeaderboardsPlayersScrollCollection;
};

} // namespace game::hud
