/*
 * Shows one trial at one difficulty and leads the player from there through the party editor to
 * the pre-battle dialog. Initialisation binds the enemies, the challenge and the first reward as
 * HUD variables before the base class walks the art, and notes what was bound so that cleanup
 * removes just that. The battle button opens the editor, whose close event brings control back
 * here; the card then opens the pre-battle dialog and closes itself. The enemy monsters are not
 * held here but in TournamentDialog, where they outlive the card.
 */
#include "game/hud/tournaments/TournamentChallengeInfoDialog.h"

#include "engine/app/LocalizationManager.h"
#include "engine/creatures/Monster.h"
#include "engine/defs/loot/RewardTag.h"
#include "game/hud/HudCreationManager.h"
#include "game/hud/HudVariableManager.h"
#include "game/hud/MonsterBinding.h"
#include "game/hud/battle/SpaceshipDialog.h"
#include "game/hud/buttons/ButtonElement.h"
#include "game/hud/dialog/pending/PendingDialog.h"
#include "game/hud/tournaments/TournamentDialog.h"
#include "game/player/Player.h"
#include "managers/combat/ChallengeManager.h"
#include "managers/combat/vo/ChallengeTag.h"
#include "rt/display/DisplayObjectContainer.h"
#include "rt/events/Event.h"
#include "rt/events/MouseEvent.h"
#include "rt/lang/Object.h"
#include "rt/filters/ColorMatrixFilter.h"

#include <algorithm>
#include <string>
#include <utility>

namespace game::hud::dialog {

namespace {

constexpr std::string_view kCardReward = "reward";
constexpr std::string_view kCardClaimed = "claimed";
constexpr std::string_view kCardEnemyParty = "enemyParty";
constexpr int32_t kCardEnemySlots = 6;

// Index 0 gives "enemy0". The same text finds the clip and scopes the pet bound to it, so binding
// and removal both have to use it.
std::string cardEnemySlot(int32_t index) { return "enemy" + std::to_string(index); }

} // namespace

RT_DEFINE_CLASS(TournamentChallengeInfoDialog, "com.vexmoor.game.hud.dialog", Dialog,
                [](rt::ClassBuilder<TournamentChallengeInfoDialog>&) {})

TournamentChallengeInfoDialog::TournamentChallengeInfoDialog(ChallengePtr challenge, int32_t difficulty)
    : Dialog(createArt(kSymbol), nullptr), m_ChallengeHoldDifficulty(difficulty),
      m_ChallengeHold(std::move(challenge)) {}

TournamentChallengeInfoDialog::~TournamentChallengeInfoDialog() = default;

void TournamentChallengeInfoDialog::initVariablesInternal() {
    using managers::ChallengeManager;
    // Bound before the base walk so the portraits draw their pets at once.
    if (m_ChallengeHold) {
        if (ChallengeManager::isChallengeMirrorParty(*m_ChallengeHold)) {
            // The enemies copy the party the player is about to choose: none to show yet.
            if (const auto* art = dynamic_cast<rt::DisplayObjectContainer*>(m_Display.get())) {
                if (const auto party = art->getChildByName(kCardEnemyParty))
                    party->setVisible(false);
                for (int32_t index = 0; index < kCardEnemySlots; ++index) {
                    if (const auto enemy = art->getChildByName(cardEnemySlot(index)))
                        enemy->setVisible(false);
                }
            }
        } else {
            // Returns nothing: the monsters are left with TournamentDialog and read back from
            // there.
            TournamentDialog::createMonstersFromChallenge(*m_ChallengeHold, m_ChallengeHoldDifficulty);
            if (const auto& monsters = TournamentDialog::getChallengeMonsters()) {
                // Limits the party to the slots in the art: 8 monsters bind 6, 3 monsters bind 3.
                const int32_t count = static_cast<int32_t>(std::min<size_t>(monsters->size(), kCardEnemySlots));
                for (int32_t index = 0; index < count; ++index) {
                    // A null monster leaves its slot unbound without shifting the others: {A,
                    // null, B} binds enemy0 and enemy2, and m_BoundEnemySlots records 0 and 2.
                    if (!(*monsters)[index])
                        continue;
                    addVariable(MonsterBinding::of((*monsters)[index]), HudVariableManager::kValuePet,
                                cardEnemySlot(index));
                    m_BoundEnemySlots.push_back(index);
                }
            }
        }
    }
    m_BattleButton = findButton(kBattleButtonSymbol);
    if (m_BattleButton)
        m_BattleButton->addClickFunction([this](rt::MouseEvent& event) { onBattleNow(event); });
    addVariable(m_ChallengeHold ? rt::Value(m_ChallengeHold) : rt::Value::null(), HudVariableManager::kValueChallenge);
    // Set for a null challenge too, since a null value was bound under the name and has to be
    // removed as well.
    m_ChallengeBound = true;
    if (m_ChallengeHold) {
        // Asked with completed trials included: a won trial still shows what it gave.
        const auto rewards =
            ChallengeManager::getRewardsForDifficulty(*m_ChallengeHold, m_ChallengeHoldDifficulty, true);
        // With no list, an empty list or a null first entry, m_RewardBound stays false and cleanup
        // leaves the reward variable alone.
        if (rewards && !rewards->empty() && rewards->front()) {
            addVariable(rt::Value(rewards->front()), HudVariableManager::kValueReward, kCardReward);
            m_RewardBound = true;
        }
    }
    const auto claimed = getChildElementByName(kCardClaimed);
    const auto reward = getChildElementByName(kCardReward);
    // The mark and the greyed reward go together, so nothing is changed unless both children have
    // a display. Until the trial is won at this difficulty, the mark is hidden and the reward
    // keeps its colours.
    if (claimed && reward && claimed->getDisplay() && reward->getDisplay()) {
        claimed->getDisplay()->setVisible(false);
        if (m_ChallengeHold && ChallengeManager::isChallengeComplete(*m_ChallengeHold, m_ChallengeHoldDifficulty)) {
            claimed->getDisplay()->setVisible(true);
            reward->getDisplay()->setFilters({ButtonElement::s_DesaturateFilter()});
        }
    }
    // The badges are looked up here, and initCompletedInternal then shows the ones for the
    // difficulty.
    m_Symbols.find(*this);
    Dialog::initVariablesInternal();
}

void TournamentChallengeInfoDialog::initCompletedInternal() {
    m_Symbols.show(m_ChallengeHoldDifficulty);
    Dialog::initCompletedInternal();
}

void TournamentChallengeInfoDialog::onBattleNow(rt::MouseEvent&) {
    // One editor at a time.
    if (isClosed() || m_SpaceshipDialog || !m_ChallengeHold)
        return;
    using managers::LocalizationManager;
    // Without an eligible pet the player gets a message, no editor is made and the card stays
    // open.
    if (managers::ChallengeManager::getAvailableChallengePets(*m_ChallengeHold).empty()) {
        HudCreationManager::infoDialog(LocalizationManager::msg("infodialog_21_title"),
                                       LocalizationManager::msg("trials_team_req"));
        return;
    }
    auto options = rt::Object::create();
    options->set("arenaChallenge", rt::Value(m_ChallengeHold));
    options->set("arenaDifficulty", rt::Value(m_ChallengeHoldDifficulty));
    m_SpaceshipDialog = HudCreationManager::spaceshipDialog(Player::kPartyIdChallenge, false, rt::Value(options));
    // A null editor leaves nothing to listen to, and since m_SpaceshipDialog stays null, a later
    // click can try again.
    if (m_SpaceshipDialog)
        m_SpaceshipDialog->addEventListener(kEventTypeClose,
                                            rt::bind(this, &TournamentChallengeInfoDialog::onLoadoutForChallengeBattleComplete));
}

void TournamentChallengeInfoDialog::onLoadoutForChallengeBattleComplete(rt::Event&) {
    if (!m_SpaceshipDialog)
        return;
    // Done before the checks below, so the listener and the pointer are gone even when the method
    // returns early.
    forgetSpaceshipDialog();
    if (isClosed() || !m_ChallengeHold)
        return;
    // A mirror trial's enemies copy the party just chosen.
    if (managers::ChallengeManager::isChallengeMirrorParty(*m_ChallengeHold))
        TournamentDialog::createMonstersFromChallenge(*m_ChallengeHold, m_ChallengeHoldDifficulty);
    // Opened before close(), because the card's cleanup empties m_ChallengeHold.
    HudCreationManager::challengePreBatleDialog(m_ChallengeHold, m_ChallengeHoldDifficulty);
    close();
}

// Ends both the listening and the hold on the editor. The rt::bind here has to name the same
// object and method as the one in onBattleNow, or the listener would not be matched. The cleared
// pointer also lets onBattleNow open another editor.
void TournamentChallengeInfoDialog::forgetSpaceshipDialog() {
    if (!m_SpaceshipDialog)
        return;
    m_SpaceshipDialog->removeEventListener(kEventTypeClose,
                                           rt::bind(this, &TournamentChallengeInfoDialog::onLoadoutForChallengeBattleComplete));
    m_SpaceshipDialog.reset();
}

void TournamentChallengeInfoDialog::cleanupInternal() {
    // Comes first so that an editor still open can't call back into a card that is being taken
    // down.
    forgetSpaceshipDialog();
    if (m_BattleButton)
        m_BattleButton->removeClickFunction();
    // Goes by the recorded slots rather than 0 to 5, so slots skipped for a null monster or a
    // mirror party are not touched.
    for (const int32_t index : m_BoundEnemySlots)
        removeVariable(HudVariableManager::kValuePet, cardEnemySlot(index));
    m_BoundEnemySlots.clear();
    if (m_ChallengeBound)
        removeVariable(HudVariableManager::kValueChallenge);
    if (m_RewardBound)
        removeVariable(HudVariableManager::kValueReward, kCardReward);
    // Reset so that a repeated cleanup does not remove the same variables again.
    m_ChallengeBound = m_RewardBound = false;
    m_Symbols.reset();
    m_BattleButton.reset();
    // The enemies stay the hub's: the pre-battle dialog shows them next.
    m_ChallengeHold.reset();
    Dialog::cleanupInternal();
}

} // namespace game::hud::dialog
