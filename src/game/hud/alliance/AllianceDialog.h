#pragma once

#include "game/hud/dialog/Dialog.h"

#include <cstdint>
#include <memory>

namespace managers {
class AllianceVO;
}
namespace rt {
class MouseEvent;
}

namespace game::hud {
class ButtonElement;
class CreateAlliancePanel;
class JoinAlliancePanel;
class MyAlliancePanel;
class SearchAlliancesPanel;
} // namespace game::hud

namespace game::hud::dialog {

// The alliance window: four tabs over four panels of which one shows at a
// time: an alliance (the player's own or another), the alliances proposed
// to join, founding or editing, and the search. A member opens on his own
// alliance, a player in no alliance on the proposed ones; a window opened
// for an alliance asks for it (with its members) at once and shows it when
// it arrives, while other alliances handed to it meanwhile are ignored.
class AllianceDialog : public Dialog {
    RT_DECLARE_CLASS(AllianceDialog)
public:
    using AlliancePtr = std::shared_ptr<managers::AllianceVO>;

    static constexpr const char* kArtSymbol = "LeaderboardMC";

    // -1 for none.
    explicit AllianceDialog(int32_t viewAllianceId);
    ~AllianceDialog() override;

    void viewAllianceById(int32_t allianceId);
    void viewAlliance(const AlliancePtr& alliance);
    void editAlliance();
    void continueCreateAlliance(int32_t result);
    void onMyAllianceButtonClick(rt::MouseEvent& event);
    void onJoinButtonClick(rt::MouseEvent& event);
    void onCreateButtonClick(rt::MouseEvent& event);
    void onSearchButtonClick(rt::MouseEvent& event);

    // The alliance asked for and not shown yet; -1 for none.
    int32_t viewAllianceId() const { return m_ViewAllianceId; }
    // The alliance awaited, else the one the alliance panel shows; -1 for neither.
    int32_t viewedAllianceId() const;
    const std::shared_ptr<ButtonElement>& myAllianceButton() const { return m_MyAllianceButton; }
    const std::shared_ptr<ButtonElement>& joinButton() const { return m_JoinButton; }
    const std::shared_ptr<ButtonElement>& createButton() const { return m_CreateButton; }
    const std::shared_ptr<ButtonElement>& searchButton() const { return m_SearchButton; }
    const std::shared_ptr<MyAlliancePanel>& myAlliancePanel() const { return m_MyAlliancePanel; }
    const std::shared_ptr<JoinAlliancePanel>& joinAlliancePanel() const { return m_JoinAlliancePanel; }
    const std::shared_ptr<CreateAlliancePanel>& createAlliancePanel() const { return m_CreateAlliancePanel; }
    const std::shared_ptr<SearchAlliancesPanel>& searchAlliancesPanel() const { return m_SearchAlliancesPanel; }

protected:
    void setDialogFlags() override;
    void initVariablesInternal() override;
    void updateDisplayInternal() override;
    void cleanupInternal() override;

private:
    void initButtons();
    void initPanels();
    // Shows one panel (null: none) and hides the others.
    void showOnly(const HudElement* panel);

    int32_t m_ViewAllianceId = -1;
    std::shared_ptr<ButtonElement> m_MyAllianceButton;
    std::shared_ptr<ButtonElement> m_JoinButton;
    std::shared_ptr<ButtonElement> m_CreateButton;
    std::shared_ptr<ButtonElement> m_SearchButton;
    std::shared_ptr<MyAlliancePanel> m_MyAlliancePanel;
    std::shared_ptr<JoinAlliancePanel> m_JoinAlliancePanel;
    std::shared_ptr<CreateAlliancePanel> m_CreateAlliancePanel;
    std::shared_ptr<SearchAlliancesPanel> m_SearchAlliancesPanel;
    // Replies asked for before the window was whole reach it only while it lives.
    std::shared_ptr<AllianceDialog*> m_Life;
};

} // namespace game::hud::dialog
