#pragma once

#include "game/hud/dialog/Dialog.h"
#include "rt/events/EventDispatcher.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace managers {
class ChallengeBattleTag;
class ChallengePlanetTag;
namespace vo {
class ChallengeStateVO;
}
} // namespace managers

namespace game::hud {
class ChatWindow;
class HudText;
} // namespace game::hud

namespace game::hud::dialog {

// The alliance challenge's frame over its planet map: both alliances' badges
// (own alliance left, opponent right, each with the planets it holds), the
// time left, the player's challenge fuel and the time to its next unit, the
// player's defenders, and the cancel, standings, chat and badge buttons.
// Built by HudCreationManager::challengeHud for the challenge screen, which
// keeps it while the map is up; it stays behind every other dialog and lets
// the map take touches only while it is the active one.
class ChallengeHud : public Dialog {
    RT_DECLARE_CLASS(ChallengeHud)
public:
    using StatePtr = std::shared_ptr<managers::vo::ChallengeStateVO>;

    static constexpr std::string_view kSymbol = "AlliancePvpChallengesMC";
    static constexpr std::string_view kMusic = "battle_selection";
    static constexpr std::string_view kMusicChannel = "level music";

    // The shared counts and the star field's marker back to 0 (tests).
    static void reset();

    explicit ChallengeHud(StatePtr state);
    // Over another art symbol (tests of art without the screen's parts).
    ChallengeHud(StatePtr state, std::string_view symbol);
    ~ChallengeHud() override;

    // Recounts the planets each side holds on the challenge's map and
    // refreshes the two badges.
    void updateScores();
    // The text of "info$timeToNextAttack"; shows it while fuel is short of a
    // whole unit and hides it otherwise.
    std::string timeToNextAttack() const;
    // Slides the chat window shut when there is one.
    void retractChatWindow();
    // Puts the chat window back and slides it in, the map switched off
    // until the window sends its close; nothing while it is on the screen.
    void openChatWindow();
    void showZoomedPlanet(const std::shared_ptr<managers::ChallengePlanetTag>& planet,
                          const std::shared_ptr<managers::ChallengeBattleTag>& battle);
    void nothingSelectedFromPlanet();
    void onAndroidBackButton() override;
    // Closes the standings first, ends this screen's music and restarts the level's.
    void close() override;

    // The time-left text: hours and minutes from a minute on, seconds below.
    static std::string timeRemainingText(double seconds);
    // Whole minutes until `fuel` reaches its next whole unit; 0 when it is whole.
    static int32_t minutesToNextFuel(int32_t periodMinutes, double fuel);
    static std::string nextFuelText(int32_t minutes);
    static int32_t myAlliancePlanets();
    static int32_t enemyAlliancePlanets();

    const StatePtr& challengeState() const { return m_ChallengeState; }
    // The alliance on the left (the player's) and on the right; 0 without a challenge.
    int32_t ownAllianceId() const;
    int32_t opponentAllianceId() const;
    const std::shared_ptr<ButtonElement>& cancelButton() const { return m_CancelButton; }
    const std::shared_ptr<ButtonElement>& standingsButton() const { return m_StandingsButton; }
    const std::shared_ptr<ButtonElement>& chatButton() const { return m_ChatButton; }
    const std::shared_ptr<ButtonElement>& leftAllianceProfile() const { return m_LeftAllianceProfile; }
    const std::shared_ptr<ButtonElement>& rightAllianceProfile() const { return m_RightAllianceProfile; }
    const std::shared_ptr<HudText>& timeRemainingValue() const { return m_TimeRemaining; }
    const std::shared_ptr<HudText>& timeToNextAttackText() const { return m_TimeToNextAttackFuelText; }
    const std::shared_ptr<HudText>& totalAttacksText() const { return m_TotalAttacksText; }
    // The chat panel's art, taken off the screen until the chat opens.
    const std::shared_ptr<rt::DisplayObject>& chatPanelDisplay() const { return m_ChatWindowDisplay; }
    const std::shared_ptr<ChatWindow>& chatWindow() const { return m_ChatWindow; }

protected:
    void constructed() override;
    void setDialogFlags() override { m_DialogFlag = kDialogFlagAlwaysInBack; }
    void createBackdrop() override;
    // Cancel leaves the challenge map, not the dialog.
    void initClose() override {}
    void initVariablesInternal() override;
    void onGainedActive() override;
    void onLostActive() override;
    void cleanupInternal() override;

private:
    std::shared_ptr<HudElement> findElement(std::string_view name) const;
    std::shared_ptr<HudElement> findElementBySymbol(std::string_view symbol) const;
    void bindAlliance(std::string_view badge, int32_t allianceId, bool ask);
    void onSecondTimer();
    void updateChallengeFuel();
    void updateScoreBadges();
    void onCancelClick();
    void onStandingsClick();
    void onClickChatButton();
    void enableChallengeMap();
    void stopWaitingForChatClose();
    void onLeftAllianceClick();
    void onRightAllianceClick();
    void onStandingsClosed();

    StatePtr m_ChallengeState;
    int32_t m_ChatWindowIndex = -1;
    std::shared_ptr<ChatWindow> m_ChatWindow;
    std::shared_ptr<rt::DisplayObject> m_ChatWindowDisplay;
    std::shared_ptr<ButtonElement> m_CancelButton;
    std::shared_ptr<ButtonElement> m_StandingsButton;
    std::shared_ptr<ButtonElement> m_ChatButton;
    std::shared_ptr<HudText> m_TimeRemaining;
    std::shared_ptr<HudText> m_TimeToNextAttackFuelText;
    std::shared_ptr<HudText> m_TotalAttacksText;
    std::shared_ptr<ButtonElement> m_LeftAllianceProfile;
    std::shared_ptr<ButtonElement> m_RightAllianceProfile;
    rt::ListenerId m_SecondListener = rt::kNoListener;
    rt::ListenerId m_FiveSecondListener = rt::kNoListener;
    rt::ListenerId m_MinuteListener = rt::kNoListener;
    // The open standings dialog and the listener that waits for its close.
    std::weak_ptr<HudElement> m_StandingsDialog;
    rt::EventListener m_StandingsCloseListener;
    // Waits for the chat window's close while it is open.
    rt::EventListener m_ChatClosedListener;
};

} // namespace game::hud::dialog
