/*
 * Shows the outcome of an alliance challenge in two linked dialogs and the current standings in a
 * third. The personal results bind one player's state; their button closes them and opens the
 * alliance results with the same challenge state. The alliance results put the local player's side
 * first, and both use showOutcome to leave one of two art pieces visible. The standings are given
 * no state: they ask the manager for a refresh and build their list when the callback arrives.
 */
#include "game/hud/challenge/ChallengeResultsDialogs.h"

#include "engine/app/Globals.h"
#include "game/hud/AllianceBinding.h"
#include "game/hud/HudCreationManager.h"
#include "game/hud/HudManager.h"
#include "game/hud/buttons/ButtonElement.h"
#include "game/hud/challenge/CurrentChallengeScrollCollection.h"
#include "game/hud/common/HudText.h"
#include "game/player/Player.h"
#include "managers/alliance/AllianceManager.h"
#include "managers/challenge/ChallengePlayerStateValue.h"
#include "managers/challenge/ChallengeStateValue.h"
#include "managers/challenge/vo/ChallengePlayerStateVO.h"
#include "managers/challenge/vo/ChallengeStateVO.h"
#include "rt/display/DisplayObject.h"
#include "rt/display/DisplayObjectContainer.h"
#include "rt/lang/Array.h"
#include "rt/lang/Num.h"

#include <algorithm>
#include <cmath>

namespace game::hud::dialog {

RT_DEFINE_CLASS(ChallengeResultsPersonalDialog, "com.vexmoor.game.hud.dialog", Dialog,
                [](rt::ClassBuilder<ChallengeResultsPersonalDialog>&) {})
RT_DEFINE_CLASS(ChallengeResultsAllianceDialog, "com.vexmoor.game.hud.dialog", Dialog,
                [](rt::ClassBuilder<ChallengeResultsAllianceDialog>&) {})
RT_DEFINE_CLASS(CurrentChallengeStandingsDialog, "com.vexmoor.game.hud.dialog", Dialog,
                [](rt::ClassBuilder<CurrentChallengeStandingsDialog>&) {})

namespace {

// The id is held as a floating-point number, so it is tested and truncated before the conversion:
// 12.9 gives 12, while NaN or infinity gives -1. Without a player the global id is used.
int32_t resultsLocalPlayerId() {
    const auto& player = Player::player();
    const double id = player ? player->playerID : Globals::playerID;
    return std::isfinite(id) ? rt::num::toInt32(std::trunc(id)) : -1;
}

// "victory" stays for the winning side, "defeat" for the other.
void showOutcome(HudElement& dialog, int32_t winnerId, int32_t allianceId) {
    auto* art = dialog.getDisplayAsContainer();
    if (!art)
        return;
    // One piece is hidden and the other stays as the art has it. Winner 5 with alliance 5 hides
    // "defeat"; winner 5 with alliance 8 hides "victory". Callers without a challenge state pass
    // winner 0.
    if (const auto hidden = art->getChildByName(winnerId == allianceId ? "defeat" : "victory"))
        hidden->setVisible(false);
}

} // namespace

// ---- the personal results -------------------------------------------------------------------------

ChallengeResultsPersonalDialog::ChallengeResultsPersonalDialog(std::shared_ptr<managers::vo::ChallengeStateVO> state,
                                                               int32_t playerId)
    : Dialog(createArt(kSymbol), nullptr), m_ChallengeState(std::move(state)) {
    // Reads the member because the parameter has already been moved from. Without a state the
    // player's state stays null too.
    if (m_ChallengeState)
        m_ChallengePlayerState = m_ChallengeState->getChallengePlayer(playerId);
}

ChallengeResultsPersonalDialog::~ChallengeResultsPersonalDialog() = default;

void ChallengeResultsPersonalDialog::initVariablesInternal() {
    addVariable(managers::ChallengePlayerStateValue::wrap(m_ChallengePlayerState), "challengePlayer");
    Dialog::initVariablesInternal();
}

void ChallengeResultsPersonalDialog::constructed() {
    Dialog::constructed();
    // The side is taken from the player's state in this challenge, so someone who has changed
    // alliance since sees the outcome of the side they played for. The present alliance is just
    // the fallback.
    const int32_t side =
        m_ChallengePlayerState ? m_ChallengePlayerState->m_AllianceId : managers::AllianceManager::playerAllianceId();
    showOutcome(*this, m_ChallengeState ? m_ChallengeState->m_WinnerId : 0, side);
    for (const char* name : {"challengePlayer$getRewardStargems", "challengePlayer$getRewardLunar"}) {
        if (const auto text = std::dynamic_pointer_cast<HudText>(getChildElementByName(name)))
            text->setAbbrieviatedText(HudText::kAbbreiviationValueTenThousand);
    }
    m_RewardsButton = findButton("AllianceRewardsButtonMC");
    // The handler captures a bare this, which is why cleanupInternal removes it.
    if (m_RewardsButton)
        m_RewardsButton->addClickFunction([this](rt::MouseEvent& event) { onClick(event); });
}

void ChallengeResultsPersonalDialog::onClick(rt::MouseEvent&) {
    // Copied before close(), because cleanupInternal resets m_ChallengeState and the next dialog
    // would otherwise be at risk of getting an empty state.
    const auto state = m_ChallengeState;
    close();
    HudCreationManager::challengeResultsAllianceDialog(managers::ChallengeStateValue::wrap(state));
}

void ChallengeResultsPersonalDialog::cleanupInternal() {
    if (m_RewardsButton)
        m_RewardsButton->removeClickFunction();
    removeVariable("challengePlayer");
    m_ChallengePlayerState.reset();
    m_ChallengeState.reset();
    Dialog::cleanupInternal();
}

// ---- the alliance results -------------------------------------------------------------------------

ChallengeResultsAllianceDialog::ChallengeResultsAllianceDialog(std::shared_ptr<managers::vo::ChallengeStateVO> state)
    : Dialog(createArt(kSymbol), nullptr), m_ChallengeState(std::move(state)) {
    // Settled once at construction, so the order of the badges and the outcome shown refer to the
    // same side.
    m_MyAllianceId = m_ChallengeState ? sideOf(*m_ChallengeState) : managers::AllianceManager::playerAllianceId();
}

ChallengeResultsAllianceDialog::~ChallengeResultsAllianceDialog() = default;

// Prefers the alliance recorded for the local player in the challenge; a player who is not listed
// there is given their present alliance.
int32_t ChallengeResultsAllianceDialog::sideOf(const managers::vo::ChallengeStateVO& state) {
    if (const auto own = state.getChallengePlayer(resultsLocalPlayerId()))
        return own->m_AllianceId;
    return managers::AllianceManager::playerAllianceId();
}

void ChallengeResultsAllianceDialog::initVariablesInternal() {
    if (m_ChallengeState) {
        // Only what the cache holds: an alliance not in it shows an empty badge.
        const auto first = managers::AllianceManager::getCachedAlliance(m_ChallengeState->m_AllianceId0, false);
        const auto second = managers::AllianceManager::getCachedAlliance(m_ChallengeState->m_AllianceId1, false);
        // The player's own side goes to "alliance0". With ids 5 and 8 and own alliance 8 this is
        // false, so 8 lands in "alliance0" and 5 in "alliance1". A viewer who belongs to neither
        // also sees the second alliance first.
        const bool firstIsMine = m_MyAllianceId == m_ChallengeState->m_AllianceId0;
        addVariable(AllianceBinding::of(firstIsMine ? first : second), "alliance", "alliance0");
        addVariable(AllianceBinding::of(firstIsMine ? second : first), "alliance", "alliance1");
    }
    addVariable(managers::ChallengeStateValue::wrap(m_ChallengeState), "challenge");
    Dialog::initVariablesInternal();
}

void ChallengeResultsAllianceDialog::constructed() {
    Dialog::constructed();
    showOutcome(*this, m_ChallengeState ? m_ChallengeState->m_WinnerId : 0, m_MyAllianceId);
    // The same names scope the "alliance" variables in initVariablesInternal, so they have to
    // change together. A badge missing from the art is skipped.
    for (const char* name : {"alliance0", "alliance1"}) {
        const auto badge = std::dynamic_pointer_cast<ButtonElement>(getChildElementByName(name));
        if (!badge)
            continue;
        badge->setScaleWithClick(false);
        if (auto* art = badge->getDisplayAsContainer()) {
            if (const auto moon = art->getChildByName("MOON"))
                moon->setVisible(false);
        }
    }
}

void ChallengeResultsAllianceDialog::cleanupInternal() {
    removeVariable("alliance", "alliance0");
    removeVariable("alliance", "alliance1");
    removeVariable("challenge");
    m_ChallengeState.reset();
    Dialog::cleanupInternal();
}

// ---- the running standings ------------------------------------------------------------------------

CurrentChallengeStandingsDialog::CurrentChallengeStandingsDialog() : Dialog(createArt(kSymbol), nullptr) {}

CurrentChallengeStandingsDialog::~CurrentChallengeStandingsDialog() = default;

void CurrentChallengeStandingsDialog::initVariablesInternal() {
    // Null when the art has no such element or it is of another class.
    m_StandingsScrollCollection = std::dynamic_pointer_cast<CurrentChallengeScrollCollection>(
        getChildElementByDisplayType("CurrentStandingsScrollObjectMC"));
    Dialog::initVariablesInternal();
}

void CurrentChallengeStandingsDialog::constructed() {
    Dialog::constructed();
    const std::weak_ptr<rt::Object> weak = shared_from_this();
    // Has to be matched by one doneLoading with the same key. showCurrentStandings ends with it,
    // and the callback calls it itself when the dialog is gone or closed.
    HudManager::startLoading(kLoadingKey, true);
    managers::AllianceManager::refreshChallengeWithPlayers([weak] {
        if (const auto self = std::static_pointer_cast<CurrentChallengeStandingsDialog>(weak.lock());
            self && !self->isClosed())
            self->showCurrentStandings();
        else
            HudManager::doneLoading(kLoadingKey);
    });
}

void CurrentChallengeStandingsDialog::showCurrentStandings() {
    auto list = rt::Array::create();
    const auto state = managers::AllianceManager::getChallengeState();
    const auto& player = Player::player();
    // Without a challenge state or a player the list stays empty, but it is still bound and the
    // loading still ends.
    if (state && player) {
        if (auto players = state->getChallengePlayersFromAlliance(player->getLastAllianceId())) {
            // Null entries go first, because the comparison below dereferences both of its
            // arguments.
            std::erase(*players, nullptr);
            // A negative result puts the first player ahead. The stable sort leaves players of
            // equal ranking in the order they were delivered.
            std::stable_sort(players->begin(), players->end(), [](const auto& a, const auto& b) {
                return managers::vo::ChallengePlayerStateVO::compareByRanking(*a, *b) < 0;
            });
            for (const auto& one : *players)
                list->push(managers::ChallengePlayerStateValue::wrap(one));
        }
    }
    // Bound here and not in initVariablesInternal, because the list is built only after the
    // refresh. The updateDisplay that follows lets the dialog pick it up.
    addVariable(rt::Value(list), "challengePlayers");
    updateDisplay();
    HudManager::doneLoading(kLoadingKey);
}

void CurrentChallengeStandingsDialog::cleanupInternal() {
    removeVariable("challengePlayers");
    m_StandingsScrollCollection.reset();
    Dialog::cleanupInternal();
}

} // namespace game::hud::dialog
