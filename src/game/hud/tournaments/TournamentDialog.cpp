/*
 * Runs the tournaments hub from opening to cleanup: construction settles the starting mode,
 * initVariablesInternal() wires buttons, lists and panels, and initCompletedInternal() makes the
 * first select(). After that a mode change goes through select(), which sets m_Mode and calls
 * updateEventDisplay() to refill the event list and ask it for a default entry. The list answers
 * through selectThisTournament() or selectThisChallenge(), which choose the panel or feed the
 * challenge list. The last selections, the prepared monsters and the current hub are static, so
 * they are shared between hubs. Children the art lacks are held as null, hence the checks before
 * use.
 */
#include "game/hud/tournaments/TournamentDialog.h"

#include "engine/app/Globals.h"
#include "engine/app/LocalizationManager.h"
#include "engine/creatures/Monster.h"
#include "engine/defs/vo/FilenameTagVO.h"
#include "engine/events/ButtonMouseEvent.h"
#include "engine/util/Utils.h"
#include "game/hud/HudCreationManager.h"
#include "game/hud/HudServices.h"
#include "game/hud/buttons/ButtonElement.h"
#include "game/hud/common/HudText.h"
#include "game/hud/dialog/pending/PendingDialog.h"
#include "game/hud/tournaments/MPTournamentNoneAvailable.h"
#include "game/hud/tournaments/MPTournamentPoolElements.h"
#include "game/hud/tournaments/MPTournamentRegisterElements.h"
#include "game/hud/tournaments/TournamentBattleLog.h"
#include "game/hud/tournaments/TournamentChallengeTypeScrollCollection.h"
#include "game/hud/tournaments/TournamentListScrollColleciton.h"
#include "game/hud/tournaments/TournamentResults.h"
#include "game/tournament/MPTournamentManager.h"
#include "game/tournament/TournamentEvent.h"
#include "game/tournament/TournamentPlayer.h"
#include "game/tournament/TournamentPool.h"
#include "managers/combat/CampaignPlayer.h"
#include "managers/combat/ChallengeManager.h"
#include "managers/events/TutorialManager.h"
#include "managers/sound/SoundManager.h"
#include "managers/ui/vo/TutorialDialogTag.h"
#include "rt/display/MovieClip.h"
#include "rt/events/Event.h"
#include "rt/events/MouseEvent.h"
#include "rt/text/TextField.h"

#include <utility>

namespace game::hud::dialog {

namespace {

// A button without a display, a "buttonBg" clip or the wanted label keeps its current look, so art
// may leave out the highlight.
void hubShowBackground(const std::shared_ptr<ButtonElement>& button, std::string_view label) {
    const auto* container = button ? button->getDisplayAsContainer() : nullptr;
    auto* background = container ? dynamic_cast<rt::MovieClip*>(container->getChildByName("buttonBg").get()) : nullptr;
    if (background && background->hasLabel(label))
        background->gotoAndStop(label);
}

// Turns an empty pointer into an explicit script null instead of wrapping a null object.
rt::Value hubValue(const std::shared_ptr<rt::Object>& object) {
    return object ? rt::Value(object) : rt::Value::null();
}

} // namespace

RT_DEFINE_CLASS(TournamentDialog, "com.vexmoor.game.hud.dialog", Dialog, [](rt::ClassBuilder<TournamentDialog>&) {})

TournamentDialog::TournamentDialog(const rt::Value& options) : Dialog(createArt(kSymbol), nullptr) {
    start(options);
}

TournamentDialog::TournamentDialog(DisplayPtr display, const rt::Value& options)
    : Dialog(std::move(display), nullptr) {
    start(options);
}

// Everything the hub decides before its art is walked.
void TournamentDialog::start(const rt::Value& options) {
    using engine::Utils;
    m_Options = options;
    // A one-character name counts as no name: "A" has size 1 and fails, "Al" has size 2 and
    // passes. onMultiplayerClick() uses the same test, so both must change together.
    const bool named = Globals::playerName.size() > 1;
    const int32_t defaultMode = named && (MPTournamentManager::isAnyActive() || MPTournamentManager::isAnyRegistrationOpen())
                                    ? kModeMultiplayer
                                    : kModeNone;
    // The computed default applies only when the options carry no "mode". At this point m_Mode is
    // just a request; initCompletedInternal() turns it into a real switch once the buttons exist.
    m_Mode = Utils::getObjectVal(options, "mode", rt::Value(defaultMode)).toInt32();
    m_Event = Utils::getObjectVal(options, "event", rt::Value::null()).as<TournamentEvent>();
    m_Log = Utils::getObjectVal(options, "log", rt::Value(false)).toBoolean();
    // The hub built last becomes the current one, even if an earlier one is still alive. The
    // destructor and cleanupInternal() therefore compare with this before clearing the pointer.
    s_CurrentDialog = this;
    managers::SoundManager::playExclusive(kMusic, kMusicType);
}

// Covers a hub destroyed without cleanupInternal() having run, which would otherwise leave
// s_CurrentDialog dangling.
TournamentDialog::~TournamentDialog() {
    if (s_CurrentDialog == this)
        s_CurrentDialog = nullptr;
}

void TournamentDialog::reset() {
    s_LastSelectedTournament = nullptr;
    s_LastSelectedChallenge = nullptr;
    cleanupChallengeMonsters();
}

void TournamentDialog::closeCurrent() {
    if (s_CurrentDialog)
        s_CurrentDialog->close();
}

void TournamentDialog::createMonstersFromChallenge(const managers::vo::ChallengeTag& challenge, int32_t difficulty) {
    // Must come before the assignment: replacing the list alone would drop the earlier monsters
    // without their cleanup() call.
    cleanupChallengeMonsters();
    s_ChallengeMonsters = std::make_shared<MonsterList>(managers::ChallengeManager::createMonstersFromBattleTag(
        challenge, managers::CampaignPlayer::current(), difficulty));
}

// Can be called repeatedly, since a null list returns at once. Each slot is cleared as well as the
// list pointer, so code that kept a copy of the shared list finds null entries rather than
// monsters already cleaned up.
void TournamentDialog::cleanupChallengeMonsters() {
    if (!s_ChallengeMonsters)
        return;
    for (auto& monster : *s_ChallengeMonsters) {
        if (monster)
            monster->cleanup();
        monster = nullptr;
    }
    s_ChallengeMonsters = nullptr;
}

// Needs the hub to be owned by a shared_ptr already, because it calls shared_from_this(); this
// work cannot move into start(), which runs inside the constructors.
void TournamentDialog::initVariablesInternal() {
    using managers::LocalizationManager;
    Dialog::initVariablesInternal();
    m_MultiplayerButton = findButton("MultiplayerButtonMC");
    m_ChallengeButton = findButton("ChallengesButtonMC");
    m_InfoDialogButton = findButton("InfoDialogButtonMC");
    m_BattleLog = findButton("BattleLogButtonMC");
    // The click handlers capture a bare this, so cleanupInternal() has to remove them before the
    // hub goes away.
    if (m_MultiplayerButton)
        m_MultiplayerButton->addClickFunction([this](rt::MouseEvent& event) { onMultiplayerClick(event); });
    if (m_ChallengeButton) {
        m_ChallengeButton->addClickFunction([this](rt::MouseEvent& event) { onChallengeClick(event); });
        if (auto label = m_ChallengeButton->getChildElement<HudText>())
            label->setText(LocalizationManager::msg("tournaments_challenge"));
    }
    if (m_InfoDialogButton)
        m_InfoDialogButton->addClickFunction([this](rt::MouseEvent& event) { onInfoClick(event); });
    if (m_BattleLog) {
        // Starts hidden, and the hub makes no later setVisible() call on it;
        // selectThisTournament() hands the button to the pool panel.
        m_BattleLog->getDisplay()->setVisible(false);
        m_BattleLog->addClickFunction([this](rt::MouseEvent& event) { onLogClick(event); });
    }
    m_ChallengeTypeScrollCollection = getChildElement<TournamentChallengeTypeScrollCollection>();
    m_ChallengesScrollCollection = getChildElement<TournamentListScrollColleciton>();
    // The two headings only label: a press near them is meant for the mode buttons.
    if (auto title = std::dynamic_pointer_cast<HudText>(getChildElementByName("title"))) {
        title->setText(LocalizationManager::msg("tournaments"));
        title->textField()->setMouseEnabled(false);
    }
    m_AvailableTournaments = std::dynamic_pointer_cast<HudText>(getChildElementByName("tournaments"));
    if (m_AvailableTournaments) {
        // Only an initial text: select() replaces it with the heading of the chosen mode.
        m_AvailableTournaments->setText(LocalizationManager::msg("Tournaments"));
        m_AvailableTournaments->textField()->setMouseEnabled(false);
    }
    m_MPTournamentNone = getChildElement<MPTournamentNoneAvailable>();
    m_MPTournamentPool = getChildElement<MPTournamentPoolElements>();
    m_MPTournamentRegister = getChildElement<MPTournamentRegisterElements>();
    m_MPTournamentResults = getChildElement<TournamentResults>();
    addVariable(rt::Value(shared_from_this()), "info");
    // The "filename" variable exists only when the tutorial entry is found and has a file name;
    // cleanupInternal() removes it by name in either case.
    const auto tutorial = managers::TutorialManager::getTutorialDialog(kTutorialDialogId);
    if (tutorial && tutorial->m_Filename)
        addVariable(rt::Value(tutorial->m_Filename->getFilename()), "filename");
    // The manager tells this hub, and its pool panel, of what its replies changed.
    std::vector<std::weak_ptr<rt::EventDispatcher>> poolElements;
    if (m_MPTournamentPool)
        poolElements.push_back(m_MPTournamentPool);
    // Comes after the panel lookup because the pool panel is passed along. The panel goes in as a
    // weak pointer, so this list does not keep it alive.
    MPTournamentManager::setCurrentDialog(std::static_pointer_cast<TournamentDialog>(shared_from_this()),
                                          std::move(poolElements));
}

void TournamentDialog::initCompletedInternal() {
    Dialog::initCompletedInternal();
    const int32_t first = m_Mode;
    // select() refuses a mode that is already current, so the requested mode is set aside and
    // m_Mode cleared first. With a requested mode of 1 left in place, select(m_MultiplayerButton)
    // would return false and the list would never be filled.
    m_Mode = kModeNone;
    if (first == kModeMultiplayer) {
        select(m_MultiplayerButton);
        if (m_Event && m_ChallengeTypeScrollCollection)
            m_ChallengeTypeScrollCollection->selectTournamentEvent(*m_Event);
    } else {
        // Any request other than multiplayer ends here, including kModeNone, so a hub opened
        // without options by an unnamed player shows the challenges.
        select(m_ChallengeButton);
    }
}

// Returns true only after a real switch, and onChallengeClick() relies on that. A null or unknown
// button changes nothing. m_Mode must be set before updateEventDisplay(), which reads it to fill
// the list.
bool TournamentDialog::select(const std::shared_ptr<ButtonElement>& button) {
    using managers::LocalizationManager;
    if (!button)
        return false;
    if (button == m_MultiplayerButton) {
        if (m_Mode == kModeMultiplayer)
            return false;
        listenForInfo(false);
        listenForInfo(true);
        if (m_AvailableTournaments)
            m_AvailableTournaments->setText(LocalizationManager::msg("tournament_available"));
        hubShowBackground(m_MultiplayerButton, "selected");
        hubShowBackground(m_ChallengeButton, "deselected");
        m_Mode = kModeMultiplayer;
    } else if (button == m_ChallengeButton) {
        if (m_Mode == kModeChallenges)
            return false;
        if (m_AvailableTournaments)
            m_AvailableTournaments->setText(LocalizationManager::msg("tournaments_challenge"));
        hubShowBackground(m_ChallengeButton, "selected");
        hubShowBackground(m_MultiplayerButton, "deselected");
        m_Mode = kModeChallenges;
    } else {
        return false;
    }
    updateEventDisplay();
    return true;
}

// m_Listening mirrors the registration, so repeated calls neither add a second listener nor remove
// a missing one. Adding and removing must name the same object and method for the binding to
// match.
void TournamentDialog::listenForInfo(bool listen) {
    if (listen == m_Listening)
        return;
    if (listen)
        addEventListener(MPTournamentManager::kTournamentsInfoChanged, rt::bind(this, &TournamentDialog::onInfoChanged));
    else
        removeEventListener(MPTournamentManager::kTournamentsInfoChanged,
                            rt::bind(this, &TournamentDialog::onInfoChanged));
    m_Listening = listen;
}

void TournamentDialog::onInfoChanged(rt::Event&) {
    updateEventDisplay();
}

// The order matters: setEvents() fills the list, the visibility check then reads its new length,
// and selectDefault() comes last so that the panel opened by the selection is not hidden again.
void TournamentDialog::updateEventDisplay() {
    ++m_Rebuilds;
    if (m_ChallengeTypeScrollCollection)
        m_ChallengeTypeScrollCollection->setEvents(m_Mode);
    setAvailableTournamentsVisibility();
    if (m_ChallengeTypeScrollCollection)
        m_ChallengeTypeScrollCollection->selectDefault();
    if (m_BattleLog)
        m_BattleLog->updateDisplay();
    if (m_ChallengesScrollCollection) {
        if (m_Mode == kModeMultiplayer)
            m_ChallengesScrollCollection->disable();
        else
            m_ChallengesScrollCollection->enable();
    }
}

void TournamentDialog::setAvailableTournamentsVisibility() {
    // A missing list counts as empty. With length 0, mode 1 hides the other panels and shows the
    // empty one, while mode 2 hides the empty one.
    const bool empty = !m_ChallengeTypeScrollCollection || m_ChallengeTypeScrollCollection->getLength() == 0;
    if (m_Mode == kModeMultiplayer && empty) {
        disablePanels(false);
        if (m_MPTournamentNone)
            m_MPTournamentNone->enable();
    } else if (m_MPTournamentNone) {
        m_MPTournamentNone->disable();
    }
}

// Pass false when the empty panel is to be left as it is, as selectThisTournament() does, or is
// about to be enabled, as in setAvailableTournamentsVisibility().
void TournamentDialog::disablePanels(bool withEmpty) {
    if (m_MPTournamentPool)
        m_MPTournamentPool->disable();
    if (m_MPTournamentResults)
        m_MPTournamentResults->disable();
    if (m_MPTournamentRegister)
        m_MPTournamentRegister->disable();
    if (withEmpty && m_MPTournamentNone)
        m_MPTournamentNone->disable();
}

void TournamentDialog::updateTournamentDisplay() {
    if (m_AvailableTournaments)
        m_AvailableTournaments->getDisplay()->setVisible(m_ChallengeTypeScrollCollection &&
                                                         m_ChallengeTypeScrollCollection->getListCount() > 0);
}

void TournamentDialog::selectThisTournament(const std::shared_ptr<TournamentEvent>& event) {
    disablePanels(false);
    // The pool test comes first because a pool is also an event and would otherwise open the
    // registration panel. A finished pool gets results, an unfinished one the pool panel, a plain
    // event registration. A null event opens no panel and clears both stored selections.
    if (const auto pool = std::dynamic_pointer_cast<TournamentPool>(event)) {
        if (MPTournamentManager::isFinished(pool.get())) {
            if (m_MPTournamentResults)
                m_MPTournamentResults->enable(pool);
        } else {
            // Bound before the pool panel is enabled. m_PlayerBound records it so that
            // deselectTournament() removes the variable only if it was added.
            addVariable(hubValue(pool->m_Player), "player");
            m_PlayerBound = true;
            if (m_MPTournamentPool)
                m_MPTournamentPool->enable(pool, m_BattleLog);
            if (m_Log) {
                // Set ahead of the common assignment below because openBattleLog() reads m_Event.
                // Clearing m_Log afterwards keeps later selections and rebuilds from opening the
                // log again; a finished pool leaves the request pending.
                m_Event = event;
                openBattleLog();
                m_Log = false;
            }
        }
    } else if (event && m_MPTournamentRegister) {
        m_MPTournamentRegister->enable(event);
    }
    m_Event = event;
    s_LastSelectedTournament = event;
}

void TournamentDialog::selectThisChallenge(const std::shared_ptr<managers::vo::TournamentTag>& tag) {
    s_LastSelectedChallenge = tag;
    if (m_ChallengesScrollCollection)
        m_ChallengesScrollCollection->setTourny(tag);
}

// Clears the hub's own event but not s_LastSelectedTournament, so the remembered choice survives.
void TournamentDialog::deselectTournament() {
    TournamentDialog* hub = s_CurrentDialog;
    if (!hub)
        return;
    hub->m_Event = nullptr;
    if (hub->m_PlayerBound) {
        hub->removeVariable("player");
        hub->m_PlayerBound = false;
    }
    hub->disablePanels(true);
}

// The one battle log of the hub: the one it opened before goes first when it is showing.
void TournamentDialog::openBattleLog() {
    if (m_BattleLogDialog && m_BattleLogDialog->isActive())
        m_BattleLogDialog->close();
    m_BattleLogDialog = HudCreationManager::tournamentBattleLog(hubValue(m_Event));
}

void TournamentDialog::onMultiplayerClick(rt::MouseEvent& event) {
    auto* click = dynamic_cast<engine::ButtonMouseEvent*>(&event);
    auto button = click ? click->targetButtonAs<ButtonElement>() : nullptr;
    if (!button)
        button = m_MultiplayerButton;
    // Same length rule as in start().
    if (Globals::playerName.size() > 1) {
        select(button);
        return;
    }
    // A player needs a name before meeting others; the switch follows the name.
    const std::weak_ptr<TournamentDialog> weak = std::static_pointer_cast<TournamentDialog>(shared_from_this());
    // The name dialog may outlast the hub, so the callback holds it weakly and also skips a hub
    // that is still alive but closed.
    HudCreationManager::setPlayerNameDialog([weak, button] {
        if (const auto hub = weak.lock(); hub && !hub->isClosed())
            hub->select(button);
    });
}

void TournamentDialog::onChallengeClick(rt::MouseEvent& event) {
    auto* click = dynamic_cast<engine::ButtonMouseEvent*>(&event);
    auto button = click ? click->targetButtonAs<ButtonElement>() : nullptr;
    // When the challenges are already showing, select() returns false and the listener and panels
    // stay untouched. After a real switch, the multiplayer listener is dropped so that server
    // changes no longer rebuild this list, and every multiplayer panel is hidden.
    if (!select(button ? button : m_ChallengeButton))
        return;
    listenForInfo(false);
    disablePanels(true);
}

void TournamentDialog::onInfoClick(rt::MouseEvent&) {
    using managers::LocalizationManager;
    if (m_Mode == kModeMultiplayer)
        HudCreationManager::infoDialog(LocalizationManager::msg("Tournaments"),
                                       LocalizationManager::msg("info_button_tournaments"));
    else
        HudCreationManager::infoDialog(LocalizationManager::msg("Trials"), LocalizationManager::msg("info_button_trials"));
}

void TournamentDialog::onLogClick(rt::MouseEvent&) {
    const auto pool = std::dynamic_pointer_cast<TournamentPool>(m_Event);
    if (!pool)
        return;
    // The log is opened from the pool before resetBattleLog() runs, and the button is refreshed
    // last so that it is redrawn after the reset.
    openBattleLog();
    pool->resetBattleLog();
    if (m_BattleLog)
        m_BattleLog->updateDisplay();
}

// The music change sits here and not in cleanupInternal(), so closing from code, as closeCurrent()
// does, leaves the music alone.
void TournamentDialog::onCloseClick(rt::MouseEvent&) {
    managers::SoundManager::stopSoundByName(kMusic);
    HudServices::get().startLevelMusic();
    close();
}

void TournamentDialog::cleanupInternal() {
    // Walks pointers to the members, which avoids copying the shared pointers; a button the art
    // lacked is skipped.
    for (const auto* button : {&m_CloseButton, &m_ChallengeButton, &m_MultiplayerButton, &m_BattleLog,
                               &m_InfoDialogButton}) {
        if (*button)
            (*button)->removeClickFunction();
    }
    if (m_BattleLogDialog && m_BattleLogDialog->isActive())
        m_BattleLogDialog->close();
    m_BattleLogDialog.reset();
    cleanupChallengeMonsters();
    listenForInfo(false);
    removeVariable("tournamentEvent");
    removeVariable("player");
    removeVariable("filename");
    removeVariable("info");
    m_PlayerBound = false;
    // An older hub cleaned up after a newer one opened must not cancel the newer one's
    // registration with the manager.
    if (s_CurrentDialog == this) {
        s_CurrentDialog = nullptr;
        MPTournamentManager::setCurrentDialog({}, {});
    }
    m_MPTournamentNone.reset();
    m_MPTournamentPool.reset();
    m_MPTournamentRegister.reset();
    m_MPTournamentResults.reset();
    m_ChallengeTypeScrollCollection.reset();
    m_ChallengesScrollCollection.reset();
    m_AvailableTournaments.reset();
    m_Event.reset();
    Dialog::cleanupInternal();
    m_MultiplayerButton.reset();
    m_ChallengeButton.reset();
    m_InfoDialogButton.reset();
    m_BattleLog.reset();
}

} // namespace game::hud::dialog
