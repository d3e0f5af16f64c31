#pragma once

#include "game/hud/dialog/Dialog.h"
#include "rt/lang/Value.h"

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace engine {
class Monster;
}
namespace game {
class TournamentEvent;
}
namespace managers::vo {
class ChallengeTag;
class TournamentTag;
} // namespace managers::vo

namespace game::hud {
class HudText;
class MPTournamentNoneAvailable;
class MPTournamentPoolElements;
class MPTournamentRegisterElements;
class TournamentChallengeTypeScrollCollection;
class TournamentListScrollColleciton;
class TournamentResults;
} // namespace game::hud

namespace game::hud::dialog {

// The tournaments hub, full screen, in two modes: the multiplayer events and
// pools the server runs, with the panel of the selected one (registration,
// pool, results, or the empty list), or the trial tournaments with their
// challenges. It keeps the selections for the process and the enemies of
// the trial challenge being prepared. Its music replaces the level's while
// it is open; its close button brings the level's back.
class TournamentDialog : public Dialog {
    RT_DECLARE_CLASS(TournamentDialog)
public:
    static constexpr int32_t kModeNone = 0;
    static constexpr int32_t kModeMultiplayer = 1;
    static constexpr int32_t kModeChallenges = 2;
    static constexpr uint32_t kFlags = kDialogFlagAlwaysInBack | kDialogFlagFullScreenDialog;
    static constexpr std::string_view kSymbol = "TournamentsMC";
    static constexpr std::string_view kMusic = "battle_selection";
    static constexpr std::string_view kMusicType = "level music";
    static constexpr int32_t kTutorialDialogId = 142;

    static inline std::shared_ptr<TournamentEvent> s_LastSelectedTournament;
    static inline std::shared_ptr<managers::vo::TournamentTag> s_LastSelectedChallenge;
    // The hub while one exists.
    static inline TournamentDialog* s_CurrentDialog = nullptr;
    // The enemy party of the trial challenge prepared last; null when none is.
    using MonsterList = std::vector<std::shared_ptr<engine::Monster>>;
    static inline std::shared_ptr<MonsterList> s_ChallengeMonsters;
    // Forgets both selections and the prepared enemies (tests).
    static void reset();

    // Closes the open hub, if any (before a tournament or trial battle starts);
    // the music is left to the battle.
    static void closeCurrent();
    // Prepares the challenge's enemies for the main player at the difficulty,
    // cleaning up those prepared before.
    static void createMonstersFromChallenge(const managers::vo::ChallengeTag& challenge, int32_t difficulty);
    static const std::shared_ptr<MonsterList>& getChallengeMonsters() { return s_ChallengeMonsters; }
    static void cleanupChallengeMonsters();
    // The open hub's selection dropped and its panels hidden; nothing without a hub.
    static void deselectTournament();

    // Options: "mode", "event" (an event or a pool), "log" (open the pool's battle log once).
    explicit TournamentDialog(const rt::Value& options);
    ~TournamentDialog() override;

    // Switches to the mode of the button; false when already in it.
    bool select(const std::shared_ptr<ButtonElement>& button);
    // Rebuilds the list for the mode and selects a row (also the listener of the manager's change).
    void updateEventDisplay();
    void setAvailableTournamentsVisibility();
    // The list's callbacks (virtual so a list can be tried under a recording hub).
    virtual void updateTournamentDisplay();
    virtual void selectThisTournament(const std::shared_ptr<TournamentEvent>& event);
    virtual void selectThisChallenge(const std::shared_ptr<managers::vo::TournamentTag>& tag);

    void onMultiplayerClick(rt::MouseEvent& event);
    void onChallengeClick(rt::MouseEvent& event);
    void onInfoClick(rt::MouseEvent& event);
    void onLogClick(rt::MouseEvent& event);

    const std::shared_ptr<MPTournamentPoolElements>& getTournamentPoolElements() const { return m_MPTournamentPool; }
    const std::shared_ptr<MPTournamentRegisterElements>& registerPanel() const { return m_MPTournamentRegister; }
    const std::shared_ptr<MPTournamentNoneAvailable>& emptyPanel() const { return m_MPTournamentNone; }
    const std::shared_ptr<TournamentResults>& resultsPanel() const { return m_MPTournamentResults; }
    const std::shared_ptr<TournamentChallengeTypeScrollCollection>& eventList() const {
        return m_ChallengeTypeScrollCollection;
    }
    const std::shared_ptr<TournamentListScrollColleciton>& challengeList() const {
        return m_ChallengesScrollCollection;
    }
    const std::shared_ptr<ButtonElement>& multiplayerButton() const { return m_MultiplayerButton; }
    const std::shared_ptr<ButtonElement>& challengeButton() const { return m_ChallengeButton; }
    const std::shared_ptr<ButtonElement>& infoButton() const { return m_InfoDialogButton; }
    const std::shared_ptr<ButtonElement>& battleLogButton() const { return m_BattleLog; }
    const std::shared_ptr<HudText>& heading() const { return m_AvailableTournaments; }
    const std::shared_ptr<Dialog>& battleLogDialog() const { return m_BattleLogDialog; }
    const std::shared_ptr<TournamentEvent>& event() const { return m_Event; }
    int32_t mode() const { return m_Mode; }
    // The options the hub was opened with.
    const rt::Value& options() const { return m_Options; }
    // How many times the hub rebuilt its list (a pressed shown mode adds none).
    int32_t rebuilds() const { return m_Rebuilds; }

protected:
    // A hub over the given art (a list tried alone under an empty one).
    TournamentDialog(DisplayPtr display, const rt::Value& options);

    void setDialogFlags() override { m_DialogFlag = kFlags; }
    void initVariablesInternal() override;
    void initCompletedInternal() override;
    void cleanupInternal() override;
    void onCloseClick(rt::MouseEvent& event) override;

private:
    void start(const rt::Value& options);
    void onInfoChanged(rt::Event& event);
    void listenForInfo(bool listen);
    void disablePanels(bool withEmpty);
    void openBattleLog();

    rt::Value m_Options;
    int32_t m_Mode = kModeNone;
    bool m_Log = false;
    bool m_Listening = false;
    bool m_PlayerBound = false;
    int32_t m_Rebuilds = 0;
    std::shared_ptr<TournamentEvent> m_Event;
    std::shared_ptr<ButtonElement> m_MultiplayerButton;
    std::shared_ptr<ButtonElement> m_ChallengeButton;
    std::shared_ptr<ButtonElement> m_InfoDialogButton;
    std::shared_ptr<ButtonElement> m_BattleLog;
    std::shared_ptr<TournamentChallengeTypeScrollCollection> m_ChallengeTypeScrollCollection;
    std::shared_ptr<TournamentListScrollColleciton> m_ChallengesScrollCollection;
    std::shared_ptr<MPTournamentNoneAvailable> m_MPTournamentNone;
    std::shared_ptr<MPTournamentPoolElements> m_MPTournamentPool;
    std::shared_ptr<MPTournamentRegisterElements> m_MPTournamentRegister;
    std::shared_ptr<TournamentResults> m_MPTournamentResults;
    std::shared_ptr<Dialog> m_BattleLogDialog;
    std::shared_ptr<HudText> m_AvailableTournaments;
};

} // namespace game::hud::dialog
