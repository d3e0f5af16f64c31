/*
 * Runs the screen shown around an alliance challenge's planet map. constructed() finds the art's
 * optional parts and hooks up buttons and timers; initVariablesInternal() publishes the challenge,
 * the player's state, two badges and the screen itself as variables that texts read by name, such
 * as "info$timeToNextAttack". After that the minute timer refreshes the badges, the five-second
 * timer the fuel texts and the second timer the clock. Planet counts live in ChallengeHudState,
 * shared by every instance, and updateScores() rewrites them. Opening chat or standings switches
 * the map's input off, and their close events switch it back on. cleanupInternal() undoes the
 * variables, timers and close listeners.
 */
#include "game/hud/challenge/ChallengeHud.h"

#include "engine/app/Globals.h"
#include "engine/app/LocalizationManager.h"
#include "game/challenge/ChallengeHudState.h"
#include "game/hud/AllianceBinding.h"
#include "game/hud/HudCreationManager.h"
#include "game/hud/HudServices.h"
#include "game/hud/buttons/ButtonElement.h"
#include "game/hud/campaign/PlanetMapScrollCollection.h"
#include "game/hud/chat/ChatWindow.h"
#include "game/hud/common/HudText.h"
#include "game/hud/challenge/ChallengeResultsDialogs.h"
#include "game/hud/dialog/pending/PendingDialog.h"
#include "game/player/Player.h"
#include "managers/alliance/AllianceManager.h"
#include "managers/challenge/ChallengeMap.h"
#include "managers/challenge/ChallengePlanet.h"
#include "managers/challenge/ChallengePlayerStateValue.h"
#include "managers/challenge/ChallengeStateValue.h"
#include "managers/challenge/vo/ChallengeStateVO.h"
#include "managers/session/TimeManager.h"
#include "managers/sound/SoundManager.h"
#include "managers/ui/DialogManager.h"
#include "rt/app/Log.h"
#include "rt/display/DisplayObjectContainer.h"
#include "rt/events/Event.h"
#include "rt/events/MouseEvent.h"
#include "rt/geom/Point.h"
#include "rt/lang/Array.h"
#include "rt/lang/Num.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <utility>

namespace game::hud::dialog {

namespace {

constexpr std::string_view kChallengeHudLog = "ChallengeHud";

using challenge::ChallengeHudState;

// The result is used as a divisor, so a global scale that is zero, negative, infinite or NaN is
// replaced by 1.
double challengeHudScale() {
    return std::isfinite(Globals::s_GlobalScale) && Globals::s_GlobalScale > 0 ? Globals::s_GlobalScale : 1;
}

} // namespace

// The reader is what lets a text named "info$timeToNextAttack" reach the method, through the
// "info" variable bound in initVariablesInternal(). The static members go through lambdas, so a
// lookup gets the counts as they stand at that moment, not as they were at registration.
RT_DEFINE_CLASS(ChallengeHud, "com.vexmoor.game.hud.main", Dialog, [](rt::ClassBuilder<ChallengeHud>& c) {
    c.reader("timeToNextAttack", &ChallengeHud::timeToNextAttack);
    c.staticMember("s_MyAlliancePlanets", [] { return rt::Value(ChallengeHud::myAlliancePlanets()); });
    c.staticMember("s_EnemyAlliancePlanets", [] { return rt::Value(ChallengeHud::enemyAlliancePlanets()); });
    c.staticMember("s_StarBgStartingMarker",
                   [] { return rt::Value(ChallengeHudState::s_StarBgStartingMarker); });
})

void ChallengeHud::reset() {
    // These values belong to ChallengeHudState and outlive any one screen, so whatever an earlier
    // screen counted stays there until this or updateScores() overwrites it.
    ChallengeHudState::s_MyAlliancePlanets = 0;
    ChallengeHudState::s_EnemyAlliancePlanets = 0;
    ChallengeHudState::s_StarBgStartingMarker = 0;
}

ChallengeHud::ChallengeHud(StatePtr state) : ChallengeHud(std::move(state), kSymbol) {}

ChallengeHud::ChallengeHud(StatePtr state, std::string_view symbol)
    : Dialog(createArt(symbol), nullptr), m_ChallengeState(std::move(state)) {
    m_Display->setName("ChallengeHud");
}

ChallengeHud::~ChallengeHud() = default;

int32_t ChallengeHud::myAlliancePlanets() {
    return ChallengeHudState::s_MyAlliancePlanets;
}

int32_t ChallengeHud::enemyAlliancePlanets() {
    return ChallengeHudState::s_EnemyAlliancePlanets;
}

std::shared_ptr<HudElement> ChallengeHud::findElement(std::string_view name) const {
    return getChildElementByName(name);
}

// The element over the first art child of that symbol, however deep: buttons
// inside plain holder clips are children of the screen itself.
std::shared_ptr<HudElement> ChallengeHud::findElementBySymbol(std::string_view symbol) const {
    // Depth-first and in child order: a child is tested before its own descendants, and a whole
    // branch is searched before the next sibling. The screen itself is not tested. The lambda is
    // held in a std::function because it has to call itself by name.
    std::function<std::shared_ptr<HudElement>(const HudElement&)> walk =
        [&](const HudElement& element) -> std::shared_ptr<HudElement> {
        for (const auto& child : element.children()) {
            if (child->getDisplay() && child->getDisplay()->qualifiedClassName() == symbol)
                return child;
            if (auto below = walk(*child))
                return below;
        }
        return nullptr;
    };
    return walk(*this);
}

// The base runs first, then the art is searched. Marker, chat button and chat panel may each be
// null from here on, and the later steps test for that one by one.
void ChallengeHud::constructed() {
    Dialog::constructed();
    rt::DisplayObjectContainer* art = getDisplayAsContainer();
    const auto marker = art ? art->getChildByName("starBgMarker") : nullptr;
    const auto chatButton = art ? art->getChildByName("chatButton") : nullptr;
    const auto chatPanel = art ? art->getChildByName("chatPanel") : nullptr;
    if (marker) {
        // The marker's position is local to the art, so it is converted to stage coordinates
        // before its y is shared; code outside this dialog could not use the local value.
        rt::Point at(marker->x(), marker->y());
        at = art->localToGlobal(at);
        ChallengeHudState::s_StarBgStartingMarker = at.y;
    }
    if (!marker || !chatButton || !chatPanel) {
        // Each missing part only switches its feature off.
        std::string missing;
        // Builds a comma-separated list of the absent parts: with just the marker present, the log
        // reads "chatButton, chatPanel".
        for (const auto& [part, found] : {std::pair<const char*, bool>{"starBgMarker", marker != nullptr},
                                          {"chatButton", chatButton != nullptr},
                                          {"chatPanel", chatPanel != nullptr}})
            if (!found)
                missing += std::string(missing.empty() ? "" : ", ") + part;
        rt::Log::error(kChallengeHudLog, std::string(m_Display->qualifiedClassName()) + " has no " + missing +
                                             "; the star field keeps its place or the screen has no chat");
    }
    // Both keep to the stage's left edge wherever the dialog sits.
    const double shift = m_Display->x() / challengeHudScale();
    if (chatButton)
        chatButton->setX(chatButton->x() - shift);
    if (chatPanel)
        chatPanel->setX(chatPanel->x() - shift);

    const auto& minute = managers::TimeManager::minuteTimer();
    const auto& five = managers::TimeManager::fiveSecondTimer();
    // The timers outlive the screen, so their handlers hold a weak pointer: a strong one would
    // keep the dialog alive for as long as the timer had the listener. The isCleanedUp() test
    // covers the time when the object still exists but its variables are already gone.
    std::weak_ptr<rt::Object> weak = shared_from_this();
    const auto onTick = [weak](void (ChallengeHud::*handler)()) {
        return [weak, handler](rt::Event&) {
            if (const auto self = std::static_pointer_cast<ChallengeHud>(weak.lock()); self && !self->isCleanedUp())
                ((*self).*handler)();
        };
    };
    if (minute)
        m_MinuteListener = minute->addEventListener(rt::Event::kTimer, onTick(&ChallengeHud::updateScoreBadges));
    if (five)
        m_FiveSecondListener = five->addEventListener(rt::Event::kTimer, onTick(&ChallengeHud::updateChallengeFuel));

    // Click handlers capture a plain this, unlike the timer handlers, because the buttons are
    // elements of this very dialog.
    m_CancelButton = findButton("CancelButtonMC");
    if (m_CancelButton)
        m_CancelButton->addClickFunction([this](rt::MouseEvent&) { onCancelClick(); });
    m_StandingsButton = findButton("CurrentChallengeStandingsButtonMC");
    if (m_StandingsButton)
        m_StandingsButton->addClickFunction([this](rt::MouseEvent&) { onStandingsClick(); });

    m_TimeToNextAttackFuelText = std::dynamic_pointer_cast<HudText>(findElement("info$timeToNextAttack"));
    m_TotalAttacksText = std::dynamic_pointer_cast<HudText>(findElement("player$getChallengeFuelInt"));
    m_TimeRemaining = std::dynamic_pointer_cast<HudText>(findElement("timeRemainingValue"));
    const auto& second = managers::TimeManager::secondTimer();
    // The second timer is joined just when there is a clock text to write to; otherwise
    // m_SecondListener stays kNoListener and cleanup skips it.
    if (m_TimeRemaining && second)
        m_SecondListener = second->addEventListener(rt::Event::kTimer, onTick(&ChallengeHud::onSecondTimer));

    if (chatButton) {
        m_ChatButton = std::dynamic_pointer_cast<ButtonElement>(findElementBySymbol("ChatButton"));
        if (m_ChatButton) {
            m_ChatButton->addClickFunction([this](rt::MouseEvent&) { onClickChatButton(); });
            // With mouse input off for the button's inner clips, a click on its icon or label is
            // reported on the button's own container.
            if (auto* container = m_ChatButton->getDisplayAsContainer())
                container->setMouseChildren(false);
        }
    }
    if (chatPanel) {
        // Off the screen until opened; a plain element over its art stays closed.
        m_ChatWindowDisplay = chatPanel;
        // The lookup goes by art class, so it could return an element over another clip of the
        // same class. The display comparison that follows keeps the window only if it really sits
        // on this panel.
        m_ChatWindow = std::dynamic_pointer_cast<ChatWindow>(findElementBySymbol(chatPanel->qualifiedClassName()));
        if (m_ChatWindow && m_ChatWindow->getDisplay() != chatPanel)
            m_ChatWindow.reset();
        if (m_ChatWindow) {
            // It slides back to where the shift above left it.
            m_ChatWindow->setNewStartPoint();
            m_ChatWindow->disableGlobalChat();
        }
        // The index must be read before removeChild(), since a removed panel no longer has one.
        // openChatWindow() uses it to put the panel back at its old depth among the other art.
        m_ChatWindowIndex = art->getChildIndex(chatPanel.get());
        art->removeChild(chatPanel.get());
    }

    m_LeftAllianceProfile = std::dynamic_pointer_cast<ButtonElement>(findElement("alliance0"));
    m_RightAllianceProfile = std::dynamic_pointer_cast<ButtonElement>(findElement("alliance1"));
    if (m_LeftAllianceProfile) {
        m_LeftAllianceProfile->setScaleWithClick(false);
        m_LeftAllianceProfile->addClickFunction([this](rt::MouseEvent&) { onLeftAllianceClick(); });
    }
    if (m_RightAllianceProfile) {
        m_RightAllianceProfile->setScaleWithClick(false);
        m_RightAllianceProfile->addClickFunction([this](rt::MouseEvent&) { onRightAllianceClick(); });
    }
    // close() stops this track by the same name and then starts the level's music again.
    managers::SoundManager::playExclusive(kMusic, kMusicChannel);
}

void ChallengeHud::createBackdrop() {
    // Cleared ahead of the base call so that the base already finds it false while it creates the
    // backdrop.
    m_HasBackdropClose = false;
    Dialog::createBackdrop();
}

// Gives 0 without a challenge. With alliances 7 and 9 and a player in 9, the first test fails and
// 9 is returned, while opponentAllianceId() returns 7. A player in neither gets the second
// alliance as own, so the two methods still return opposite sides.
int32_t ChallengeHud::ownAllianceId() const {
    if (!m_ChallengeState)
        return 0;
    return m_ChallengeState->m_AllianceId0 == managers::AllianceManager::playerAllianceId()
               ? m_ChallengeState->m_AllianceId0
               : m_ChallengeState->m_AllianceId1;
}

int32_t ChallengeHud::opponentAllianceId() const {
    if (!m_ChallengeState)
        return 0;
    // Must use the same test as ownAllianceId() with the results swapped; if the two differed,
    // both badges could show the same alliance.
    return m_ChallengeState->m_AllianceId0 == managers::AllianceManager::playerAllianceId()
               ? m_ChallengeState->m_AllianceId1
               : m_ChallengeState->m_AllianceId0;
}

// Both badges use a variable called "alliance", kept apart by the badge name passed as its scope;
// cleanupInternal() removes it with the same pair. ask is true for the first binding and false for
// the repeats from updateScoreBadges(), which just look at what has arrived.
void ChallengeHud::bindAlliance(std::string_view badge, int32_t allianceId, bool ask) {
    const auto alliance = ask ? managers::AllianceManager::getCachedAlliance(allianceId)
                              : managers::AllianceManager::findAlliance(allianceId);
    addVariable(AllianceBinding::of(alliance), "alliance", badge);
}

// Variables are added before the base call so that they exist when the base sets up the bindings.
// Without a challenge or a player none are added, but the base still runs and the dialog opens
// without challenge data.
void ChallengeHud::initVariablesInternal() {
    const auto& player = Player::player();
    if (!m_ChallengeState || !player) {
        rt::Log::error(kChallengeHudLog, "no challenge state or no player; the screen shows no challenge");
        Dialog::initVariablesInternal();
        return;
    }
    addVariable(managers::ChallengeStateValue::wrap(m_ChallengeState), "challenge");
    // playerID is a floating-point number, so it is cut to a whole number before it serves as the
    // key for the player's entry in the challenge.
    addVariable(managers::ChallengePlayerStateValue::wrap(
                    m_ChallengeState->getChallengePlayer(rt::num::toInt32(std::trunc(player->playerID)))),
                "challengePlayer");
    bindAlliance("alliance0", ownAllianceId(), true);
    bindAlliance("alliance1", opponentAllianceId(), true);
    addVariable(rt::Value(shared_from_this()), "info");
    Dialog::initVariablesInternal();
}

// Counts from zero on every call, so repeated calls do not add up; with no map both counts end at
// 0. Defenders 7, 7, 9 and 0 with own alliance 7 give 2 and 1: the planet with defender 0 is held
// by nobody and skipped, and any other foreign id counts for the enemy.
void ChallengeHud::updateScores() {
    ChallengeHudState::s_MyAlliancePlanets = 0;
    ChallengeHudState::s_EnemyAlliancePlanets = 0;
    const int32_t own = managers::AllianceManager::playerAllianceId();
    if (const auto map = managers::AllianceManager::getChallengeMap()) {
        for (const auto& planet : map->getPlanets()) {
            if (!planet || !planet->m_PlanetState)
                continue;
            const int32_t defender = planet->m_PlanetState->m_DefendingAllianceId;
            if (defender == 0)
                continue;
            if (defender == own)
                ++ChallengeHudState::s_MyAlliancePlanets;
            else
                ++ChallengeHudState::s_EnemyAlliancePlanets;
        }
    }
    // The badges are refreshed after the loop, once both counts are final.
    updateScoreBadges();
}

// Reached from updateScores() and from the minute timer. The isCleanedUp() test keeps a late call
// from binding again the variables that cleanup has removed.
void ChallengeHud::updateScoreBadges() {
    if (m_ChallengeState && !isCleanedUp()) {
        // A badge whose alliance was not cached when the screen opened shows
        // it once the lookup's reply is in.
        const std::pair<std::string_view, int32_t> badges[] = {{"alliance0", ownAllianceId()},
                                                               {"alliance1", opponentAllianceId()}};
        for (const auto& [badge, id] : badges) {
            // A badge that already has its alliance is left alone, so the lookup is repeated only
            // for those still empty.
            const auto element = findElement(badge);
            if (element && element->getValue("alliance").isNullish())
                bindAlliance(badge, id, false);
        }
    }
    if (m_LeftAllianceProfile)
        m_LeftAllianceProfile->updateDisplay();
    if (m_RightAllianceProfile)
        m_RightAllianceProfile->updateDisplay();
}

std::string ChallengeHud::timeRemainingText(double seconds) {
    // Negative, infinite and NaN times are shown as 0. The format changes at exactly 60: 59.9
    // seconds passes no flag, 60 passes kTimeFlagSeconds.
    const double t = std::isfinite(seconds) && seconds > 0 ? seconds : 0;
    return managers::TimeManager::secsToString(t, -1, t >= 60 ? managers::TimeManager::kTimeFlagSeconds : 0);
}

// Asks the manager for the time left on each tick and does not count down here, so a missed or
// late tick leaves no lasting error in the clock.
void ChallengeHud::onSecondTimer() {
    if (m_TimeRemaining)
        m_TimeRemaining->setText(timeRemainingText(managers::AllianceManager::getChallengeTimeRemaining()));
}

// Redrawing the second text reads timeToNextAttack() again through its binding, which also decides
// whether that text is visible.
void ChallengeHud::updateChallengeFuel() {
    if (m_TotalAttacksText)
        m_TotalAttacksText->updateDisplay();
    if (m_TimeToNextAttackFuelText)
        m_TimeToNextAttackFuelText->updateDisplay();
}

// The missing part of the current unit times the period, rounded up. With a 30-minute period and
// 2.25 fuel, ceil gives 3, the gap is 0.75, and 22.5 minutes becomes 23. Fuel of exactly 3 leaves
// no gap and gives 0, as do a period of zero or less and fuel that is not finite.
int32_t ChallengeHud::minutesToNextFuel(int32_t periodMinutes, double fuel) {
    if (!std::isfinite(fuel) || periodMinutes <= 0)
        return 0;
    return rt::num::toInt32(std::ceil(periodMinutes * (std::ceil(fuel) - fuel)));
}

// The minutes are widened to double before the multiplication by 60, so a large count cannot
// overflow int32_t. The formatted time is the single argument for the localized message.
std::string ChallengeHud::nextFuelText(int32_t minutes) {
    auto arguments = rt::Array::create();
    arguments->push(rt::Value(managers::TimeManager::secsToString(static_cast<double>(minutes) * 60, 2,
                                                                  managers::TimeManager::kTimeFlagSeconds)));
    return managers::LocalizationManager::msg("time_to_next_challenge_fuel", rt::Value(arguments));
}

// Although const, this has a side effect: reading the text also shows or hides its element.
// Without a player the fuel is taken as 0, which gives 0 minutes and hides the text.
std::string ChallengeHud::timeToNextAttack() const {
    const auto& player = Player::player();
    const int32_t minutes = minutesToNextFuel(managers::AllianceManager::getChallengeFuelRegenPeriodMinutes(),
                                              player ? player->getChallengeFuel() : 0);
    // The first read comes from the text's own binding, before the screen has found it.
    const auto text = m_TimeToNextAttackFuelText
                          ? m_TimeToNextAttackFuelText
                          : std::dynamic_pointer_cast<HudText>(findElement("info$timeToNextAttack"));
    if (text)
        text->getDisplay()->setVisible(minutes != 0);
    return nextFuelText(minutes);
}

void ChallengeHud::retractChatWindow() {
    if (m_ChatWindow)
        m_ChatWindow->retract();
}

// A panel that has a parent is already on the screen, so a second click neither adds it again nor
// restarts the slide.
void ChallengeHud::openChatWindow() {
    if (!m_ChatWindow || !m_ChatWindowDisplay || m_ChatWindowDisplay->parent())
        return;
    // The stored index dates from constructed(), and the art may have gained or lost children
    // since. Clamping keeps it in addChildAt()'s range: an index of 12 with 10 children left
    // becomes 10, the topmost place.
    if (rt::DisplayObjectContainer* art = getDisplayAsContainer())
        art->addChildAt(m_ChatWindowDisplay, std::clamp(m_ChatWindowIndex, 0, art->numChildren()));
    m_ChatWindow->extend();
    // A listener still waiting from an earlier opening is kept, so one close does not call
    // enableChallengeMap() twice. It holds a weak pointer for the same reason as the timer
    // handlers.
    if (!m_ChatClosedListener) {
        std::weak_ptr<rt::Object> weak = shared_from_this();
        m_ChatClosedListener = [weak](rt::Event&) {
            if (const auto self = std::static_pointer_cast<ChallengeHud>(weak.lock()); self && !self->isCleanedUp())
                self->enableChallengeMap();
        };
        m_ChatWindow->addEventListener(ChatWindow::kEventChatWindowClosed, m_ChatClosedListener);
    }
    managers::AllianceManager::setChallengeMapEnabled(false);
}

// The member is set to null explicitly because a move alone does not promise to leave it empty,
// and openChatWindow() tests it to decide whether to register again. The local copy is what
// removeEventListener() needs to identify the entry. Calling this with nothing registered does
// nothing.
void ChallengeHud::stopWaitingForChatClose() {
    const rt::EventListener listener = std::move(m_ChatClosedListener);
    m_ChatClosedListener = nullptr;
    if (m_ChatWindow && listener)
        m_ChatWindow->removeEventListener(ChatWindow::kEventChatWindowClosed, listener);
}

void ChallengeHud::enableChallengeMap() {
    stopWaitingForChatClose();
    managers::AllianceManager::setChallengeMapEnabled(true);
}

void ChallengeHud::showZoomedPlanet(const std::shared_ptr<managers::ChallengePlanetTag>&,
                                    const std::shared_ptr<managers::ChallengeBattleTag>&) {}

// Passes the deselection on to the planet list so that it leaves its zoomed view; does nothing if
// the screen has no such list.
void ChallengeHud::nothingSelectedFromPlanet() {
    if (const auto list = std::dynamic_pointer_cast<PlanetMapScrollCollection>(
            getChildElementByDisplayType("PlanetMapScrollCollectionMC")))
        list->backFromZoomPlanet();
}

// Back closes one layer at a time: with the chat panel on the screen it just slides the chat shut,
// and the next press, once the panel is gone, acts like Cancel.
void ChallengeHud::onAndroidBackButton() {
    if (m_ChatWindow && m_ChatWindowDisplay && m_ChatWindowDisplay->parent()) {
        retractChatWindow();
        return;
    }
    withBackKeyEvent([this](rt::MouseEvent&) { onCancelClick(); });
}

void ChallengeHud::onCancelClick() {
    managers::AllianceManager::exitChallengeUi();
}

void ChallengeHud::onStandingsClick() {
    const auto standings = HudCreationManager::currentChallengeStandingsDialog();
    managers::AllianceManager::setChallengeMapEnabled(false);
    if (!standings)
        return;
    // Drops the listener on any standings dialog opened before, so that this screen waits for one
    // dialog at a time and an older one cannot switch the map on by closing.
    onStandingsClosed();
    std::weak_ptr<rt::Object> weak = shared_from_this();
    // Held weakly: this screen does not own the standings dialog, and onStandingsClosed() copes
    // with it having been destroyed already.
    m_StandingsDialog = standings;
    m_StandingsCloseListener = [weak](rt::Event&) {
        if (const auto self = std::static_pointer_cast<ChallengeHud>(weak.lock())) {
            self->onStandingsClosed();
            managers::AllianceManager::setChallengeMapEnabled(true);
        }
    };
    standings->addEventListener(kEventTypeClose, m_StandingsCloseListener);
}

// Called when the dialog closes, before a new one is tracked, and from cleanup, so it must work
// with nothing to remove. It does not touch the map; the close listener does that itself.
void ChallengeHud::onStandingsClosed() {
    const rt::EventListener listener = std::move(m_StandingsCloseListener);
    m_StandingsCloseListener = nullptr;
    if (const auto standings = m_StandingsDialog.lock(); standings && listener)
        standings->removeEventListener(kEventTypeClose, listener);
    m_StandingsDialog.reset();
}

void ChallengeHud::onClickChatButton() {
    openChatWindow();
}

// Compares with the player's last alliance id, which is 0 without a player. With alliances 7 and 9
// and a last id of 7, this opens 7 and onRightAllianceClick() opens 9. If neither matches, the
// left opens the second alliance and the right the first.
void ChallengeHud::onLeftAllianceClick() {
    if (!m_ChallengeState)
        return;
    const auto& player = Player::player();
    const int32_t own = player ? player->getLastAllianceId() : 0;
    HudCreationManager::allianceDialog(m_ChallengeState->m_AllianceId0 == own ? m_ChallengeState->m_AllianceId0
                                                                              : m_ChallengeState->m_AllianceId1);
}

void ChallengeHud::onRightAllianceClick() {
    if (!m_ChallengeState)
        return;
    const auto& player = Player::player();
    const int32_t own = player ? player->getLastAllianceId() : 0;
    HudCreationManager::allianceDialog(m_ChallengeState->m_AllianceId0 == own ? m_ChallengeState->m_AllianceId1
                                                                              : m_ChallengeState->m_AllianceId0);
}

void ChallengeHud::onGainedActive() {
    managers::AllianceManager::setChallengeMapEnabled(true);
}

// The order matters: a chat window that sent its close during the retract would switch the map on
// through enableChallengeMap(), and the line after it switches the map off again.
void ChallengeHud::onLostActive() {
    retractChatWindow();
    managers::AllianceManager::setChallengeMapEnabled(false);
}

// The guard keeps a repeated call from restarting the level music. The standings dialog is closed
// first because it belongs to this screen and would otherwise stay open without it.
void ChallengeHud::close() {
    if (isClosed())
        return;
    if (auto* standings = managers::DialogManager::getDialogByType<CurrentChallengeStandingsDialog>())
        standings->close();
    managers::SoundManager::stopSoundByName(kMusic);
    HudServices::get().startLevelMusic();
    Dialog::close();
}

// Variables are removed under the names and scopes they were added with. "info" holds a shared
// pointer to this dialog, so leaving it bound would have the dialog hold a reference to itself.
void ChallengeHud::cleanupInternal() {
    removeVariable("info");
    removeVariable("challenge");
    removeVariable("challengePlayer");
    removeVariable("alliance", "alliance0");
    removeVariable("alliance", "alliance1");
    if (const auto& five = managers::TimeManager::fiveSecondTimer(); five && m_FiveSecondListener != rt::kNoListener)
        five->removeEventListener(m_FiveSecondListener);
    if (const auto& minute = managers::TimeManager::minuteTimer(); minute && m_MinuteListener != rt::kNoListener)
        minute->removeEventListener(m_MinuteListener);
    if (const auto& second = managers::TimeManager::secondTimer(); second && m_SecondListener != rt::kNoListener)
        second->removeEventListener(m_SecondListener);
    // Resetting the ids makes a second pass skip the timers instead of removing listeners that are
    // already gone.
    m_FiveSecondListener = m_MinuteListener = m_SecondListener = rt::kNoListener;
    if (m_CancelButton)
        m_CancelButton->removeClickFunction();
    if (m_LeftAllianceProfile)
        m_LeftAllianceProfile->removeClickFunction();
    if (m_RightAllianceProfile)
        m_RightAllianceProfile->removeClickFunction();
    // Both calls take this screen's listeners off objects that may live on after it. The base
    // cleanup comes last, while the steps before it still need the elements found in
    // constructed().
    onStandingsClosed();
    stopWaitingForChatClose();
    managers::AllianceManager::hideChallengeMap();
    Dialog::cleanupInternal();
}

} // namespace game::hud::dialog
