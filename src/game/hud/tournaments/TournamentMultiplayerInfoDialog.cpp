/*
 * Runs the card from which a player attacks an opponent in a tournament pool. Initialisation binds
 * the opponent's party and arms the battle button. A tap then passes through local checks, a
 * server check and the party editor, whose close event opens the pre-battle dialog.
 * m_CourtesyDialog and m_SpaceShipDialog mark the step in progress and keep a second tap from
 * starting another. Leaving the editor through cancelLoadoutForMPBattle, or cleaning up the card,
 * first detaches the close listener so that no battle follows.
 */
#include "game/hud/tournaments/TournamentMultiplayerInfoDialog.h"

#include "engine/app/LocalizationManager.h"
#include "engine/creatures/Pet.h"
#include "game/hud/HudCreationManager.h"
#include "game/hud/MonsterBinding.h"
#include "game/hud/battle/SpaceshipDialog.h"
#include "game/hud/buttons/ButtonElement.h"
#include "game/hud/common/HudText.h"
#include "game/hud/dialog/InfoDialog.h"
#include "game/hud/tournaments/TournamentImages.h"
#include "game/player/Player.h"
#include "game/tournament/MPTournamentManager.h"
#include "game/tournament/TournamentPlayer.h"
#include "game/tournament/TournamentPool.h"
#include "rt/events/Event.h"
#include "rt/events/MouseEvent.h"
#include "rt/lang/Array.h"
#include "rt/lang/Object.h"

#include <algorithm>
#include <string>
#include <utility>

namespace game::hud::dialog {

namespace {

constexpr std::string_view kCardPet = "pet";
constexpr std::string_view kCardPlayer = "player";

// Binding and cleanup both build slot names here, so they match: slot 0 is "enemy0".
std::string cardEnemySlot(std::size_t index) { return "enemy" + std::to_string(index); }

// An empty pointer becomes an explicit null value, which readers can test for.
rt::Value cardValue(const std::shared_ptr<rt::Object>& object) {
    return object ? rt::Value(object) : rt::Value::null();
}

} // namespace

RT_DEFINE_CLASS(TournamentMultiplayerInfoDialog, "com.vexmoor.game.hud.dialog", Dialog,
                [](rt::ClassBuilder<TournamentMultiplayerInfoDialog>&) {})

TournamentMultiplayerInfoDialog::TournamentMultiplayerInfoDialog(EntryPtr enemyInfo, PlayerPtr enemy, PoolPtr pool)
    : Dialog(createArt(kSymbol), nullptr), m_Enemy(std::move(enemy)), m_EnemyInfo(std::move(enemyInfo)),
      m_Pool(std::move(pool)) {}

TournamentMultiplayerInfoDialog::~TournamentMultiplayerInfoDialog() = default;

void TournamentMultiplayerInfoDialog::initVariablesInternal() {
    using managers::LocalizationManager;
    m_BattleButton = findButton(kBattleButtonSymbol);
    // Bound before the base walk so the portraits draw their pets at once.
    if (m_Pool && m_Enemy) {
        const auto ids = m_Enemy->getTournamentPartyIds(m_Pool->m_Id);
        // A negative id is an empty slot, so {-1, 4, -1} counts as a party and {-1, -1, -1} does
        // not. Without a party the tier text, the player variable and the button's click function
        // are all left out.
        const bool hasParty = std::any_of(ids.begin(), ids.end(), [](int32_t id) { return id >= 0; });
        if (hasParty) {
            m_ChallengeMonsters =
                m_Enemy->createPartyablePetsFromIndices(ids, true, Player::kPartyIdTournament);
            for (std::size_t index = 0; index < m_ChallengeMonsters.size(); ++index) {
                // Slots keep their own numbers: if slot 1 is empty, the pet in slot 2 is still
                // bound as "enemy2".
                if (m_ChallengeMonsters[index])
                    addVariable(MonsterBinding::of(m_ChallengeMonsters[index]), kCardPet, cardEnemySlot(index));
            }
            // The function captures a bare this, so cleanupInternal has to remove it before the
            // card goes away.
            if (m_BattleButton)
                m_BattleButton->addClickFunction([this](rt::MouseEvent& event) { onBattleNow(event); });
            if (auto tier = std::dynamic_pointer_cast<HudText>(getChildElementByName("tier")))
                tier->setText(LocalizationManager::msg("tournaments_tier_" + std::to_string(m_Pool->m_Tier)));
            addVariable(cardValue(m_EnemyInfo), kCardPlayer);
            // Remembered so that cleanupInternal removes the player variable only if it was added.
            m_PlayerBound = true;
        }
    }
    Dialog::initVariablesInternal();
}

void TournamentMultiplayerInfoDialog::initCompletedInternal() {
    if (m_Pool) {
        // A badge's own initialisation sets it to "none", so a rarity or cup given before that
        // would be lost.
        for (const char* name : {"leftSymbol", "rightSymbol"}) {
            if (auto symbol = std::dynamic_pointer_cast<TournamentImages>(getChildElementByName(name)))
                symbol->setRarity(m_Pool->m_RarityId);
        }
        if (auto cup = std::dynamic_pointer_cast<TournamentImages>(getChildElementByName("tier_image")))
            cup->setCupImage(MPTournamentManager::getCup(m_Pool.get()));
    }
    Dialog::initCompletedInternal();
}

void TournamentMultiplayerInfoDialog::onBattleNow(rt::MouseEvent&) {
    // One check at a time, and none once the party editor is open for this attack.
    if (isClosed() || m_CourtesyDialog || m_SpaceShipDialog || !m_Pool || !m_Pool->m_Player)
        return;
    using managers::LocalizationManager;
    if (m_Pool->m_Player->getAttacks() < 1) {
        HudCreationManager::errorDialog(LocalizationManager::msg("mptournaments_not_enough_attacks"), false);
        close();
        return;
    }
    // A missing entry is treated like one without tokens. Past this point m_EnemyInfo is not null,
    // which the request below depends on.
    if (!m_EnemyInfo || m_EnemyInfo->getTokens() <= 0) {
        HudCreationManager::errorDialog(LocalizationManager::msg("mptournaments_player_no_tokens"), false);
        close();
        return;
    }
    // Set before the request goes out, so further taps are turned away while waiting and the
    // answer finds a dialog to close.
    m_CourtesyDialog = HudCreationManager::courtesyLoadingDialog();
    // The card may be closed before the answer comes (a pool refresh): then the answer does nothing.
    const std::weak_ptr<TournamentMultiplayerInfoDialog> weak =
        std::static_pointer_cast<TournamentMultiplayerInfoDialog>(shared_from_this());
    MPTournamentManager::canBattlePlayer(
        [weak](const rt::ArrayPtr& reply) {
            if (const auto card = weak.lock())
                card->onBattleNowCheckComplete(reply);
        },
        m_EnemyInfo->m_PlayerId, m_Pool->m_PoolId);
}

void TournamentMultiplayerInfoDialog::onBattleNowCheckComplete(const rt::ArrayPtr& reply) {
    if (isClosed())
        return;
    // The result is the second element. A null reply, or one with fewer than two elements, gives
    // null; the waiting dialog then closes and the card stays open for another try.
    const rt::Value result = reply && reply->length() > 1 ? reply->at(1) : rt::Value::null();
    if (!result.isObject()) {
        closeCourtesyDialog();
        return;
    }
    // The pre-battle dialog shows these stakes.
    MPTournamentManager::setStakes(result.get("win_elo").toInt32(), result.get("lose_elo").toInt32());
    closeCourtesyDialog();
    const rt::Value success = result.get("success");
    // Only a real boolean true goes on; a number 1 or a text "true" counts as refusal. The card
    // stays open after the message, though the stakes have already been stored.
    if (!success.isBoolean() || !success.toBoolean()) {
        using managers::LocalizationManager;
        HudCreationManager::infoDialog(LocalizationManager::msg("check_pvp_attacked_title"),
                                       LocalizationManager::msg("check_pvp_attacked_text"));
        return;
    }
    auto options = rt::Object::create();
    options->set("tournamentPlayer", cardValue(m_EnemyInfo));
    options->set("tournamentDialogInfo", cardValue(shared_from_this()));
    options->set("tournamentEvent", cardValue(m_Pool));
    m_SpaceShipDialog = HudCreationManager::spaceshipDialog(Player::kPartyIdTournament, false, rt::Value(options));
    // If no editor was opened there is nothing to listen to, and the button can be used again.
    if (m_SpaceShipDialog)
        m_SpaceShipDialog->addEventListener(kEventTypeClose,
                                            rt::bind(this, &TournamentMultiplayerInfoDialog::onLoadoutForMPBattleComplete));
}

void TournamentMultiplayerInfoDialog::onLoadoutForMPBattleComplete(rt::Event&) {
    // The editor is dropped first so that the card's cleanup does not find it and close it again.
    // The opponent is handed to the pre-battle dialog before close(), since cleanup releases
    // m_Enemy.
    forgetSpaceshipDialog();
    HudCreationManager::mpPreBattleDialog(m_Enemy, cardValue(m_EnemyInfo), cardValue(m_Pool));
    close();
}

void TournamentMultiplayerInfoDialog::cancelLoadoutForMPBattle() {
    if (!m_SpaceShipDialog && !m_Enemy)
        return;
    // Detaching the listener first keeps the editor's close event from being taken as a
    // confirmation.
    forgetSpaceshipDialog();
    // The flag avoids cleaning up a record that has already been destroyed.
    if (m_Enemy && !m_Enemy->m_Destroyed)
        m_Enemy->cleanup();
    // The record is gone: a new tap on the row loads a fresh one.
    close();
}

void TournamentMultiplayerInfoDialog::forgetSpaceshipDialog() {
    if (!m_SpaceShipDialog)
        return;
    // The listener is named by the same object and method as when it was added, so that the
    // removal matches it.
    m_SpaceShipDialog->removeEventListener(kEventTypeClose,
                                           rt::bind(this, &TournamentMultiplayerInfoDialog::onLoadoutForMPBattleComplete));
    m_SpaceShipDialog.reset();
}

void TournamentMultiplayerInfoDialog::closeCourtesyDialog() {
    if (m_CourtesyDialog)
        m_CourtesyDialog->close();
    m_CourtesyDialog.reset();
}

void TournamentMultiplayerInfoDialog::cleanupInternal() {
    // Runs before m_ChallengeMonsters is cleared, because its filled slots tell which variables
    // were bound.
    for (std::size_t index = 0; index < m_ChallengeMonsters.size(); ++index) {
        if (m_ChallengeMonsters[index])
            removeVariable(kCardPet, cardEnemySlot(index));
    }
    if (m_PlayerBound) {
        removeVariable(kCardPlayer);
        m_PlayerBound = false;
    }
    if (m_BattleButton)
        m_BattleButton->removeClickFunction();
    closeCourtesyDialog();
    if (m_SpaceShipDialog) {
        // The local copy keeps the editor reachable after forgetSpaceshipDialog empties the
        // member. The listener is gone by the time close() runs, so closing the card does not open
        // the pre-battle dialog.
        const auto editor = m_SpaceShipDialog;
        forgetSpaceshipDialog();
        if (editor->isActive())
            editor->close();
    }
    // The opponent's record stays with the pre-battle dialog or the registry.
    m_ChallengeMonsters.clear();
    m_BattleButton.reset();
    m_Enemy.reset();
    m_EnemyInfo.reset();
    m_Pool.reset();
    Dialog::cleanupInternal();
}

} // namespace game::hud::dialog
