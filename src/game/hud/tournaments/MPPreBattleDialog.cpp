/*
 * Runs the last step before a multiplayer tournament battle, from showing both parties to handing
 * them to the battle service. The constructor copies the opponent's party out of their record,
 * initVariablesInternal binds both sides for the art, and initCompletedInternal starts the
 * slide-in. A start tap goes through startBattle, startMPBattle and onStartMPBattleComplete, with
 * the server's answer and then the HUD transition between them. Each of these waits holds a shared
 * pointer to the dialog, so the last step can run on a dialog that is already cleaned up and has
 * to check for it. m_ChargedAttack links the paths: once set, it blocks a second charge and the
 * close button.
 */
#include "game/hud/tournaments/MPPreBattleDialog.h"

#include "engine/app/LocalizationManager.h"
#include "engine/creatures/Monster.h"
#include "engine/creatures/Pet.h"
#include "game/hud/HudCreationManager.h"
#include "game/hud/HudManager.h"
#include "game/hud/HudServices.h"
#include "game/hud/HudVariableManager.h"
#include "game/hud/MonsterBinding.h"
#include "game/hud/buttons/BattleStyleButton.h"
#include "game/hud/buttons/ButtonElement.h"
#include "game/hud/common/PartySetupCollection.h"
#include "game/hud/dialog/pending/PendingDialog.h"
#include "game/hud/tournaments/TournamentDialog.h"
#include "game/hud/tournaments/TournamentImages.h"
#include "game/player/Player.h"
#include "game/session/Debug.h"
#include "game/tournament/MPTournamentManager.h"
#include "game/tournament/TournamentPlayer.h"
#include "game/tournament/TournamentPool.h"
#include "rt/events/MouseEvent.h"
#include "rt/lang/Array.h"
#include "rt/lang/Object.h"

#include <algorithm>
#include <array>
#include <limits>
#include <string>
#include <utility>

namespace game::hud::dialog {

namespace {

constexpr std::string_view kPreBattleCancel = "cancelButton";
constexpr std::string_view kPreBattleStart = "battleButton";
constexpr std::string_view kPreBattleStyle = "autoButton";
constexpr std::string_view kPreBattleAttackers = "attackers";
constexpr std::string_view kPreBattleDefenders = "defenders";
// This name and the next are variables bound for the art, not child elements to look up.
constexpr std::string_view kPreBattleEnemyPlayer = "enemyplayer";
constexpr std::string_view kPreBattleStatusOverrider = "petStatusOverrider";
constexpr std::array<std::string_view, 4> kPreBattleSymbols = {"leftSymbol", "rightSymbol", "topSymbol",
                                                               "bottomSymbol"};

// The prefix "party" with index 2 gives "party2". Binding and clean-up both build their keys here,
// so the two cannot drift apart.
std::string preBattleSlot(std::string_view prefix, int32_t index) {
    return std::string(prefix) + std::to_string(index);
}

// A missing object is bound as an explicit null value, so the variable exists either way.
rt::Value preBattleValue(const std::shared_ptr<rt::Object>& object) {
    return object ? rt::Value(object) : rt::Value::null();
}

// The hub in multiplayer mode on the pool.
void preBattleReopenHub(const MPPreBattleDialog::PoolPtr& pool) {
    auto options = rt::Object::create();
    options->set("mode", rt::Value(TournamentDialog::kModeMultiplayer));
    options->set("event", preBattleValue(pool));
    HudCreationManager::tournamentDialog(rt::Value(options));
}

} // namespace

RT_DEFINE_CLASS(MPPreBattleDialog, "com.vexmoor.game.hud.dialog", Dialog, [](rt::ClassBuilder<MPPreBattleDialog>&) {})

MPPreBattleDialog::MPPreBattleDialog(PlayerPtr enemy, EntryPtr enemyInfo, PoolPtr pool)
    : Dialog(createArt(kSymbol), nullptr), m_Pool(std::move(pool)), m_EnemyInfo(std::move(enemyInfo)),
      m_Enemy(std::move(enemy)) {
    // The newest dialog takes the pointer over, even while an older one is still alive.
    s_CurrentDialog = this;
    if (m_Enemy && m_Pool) {
        // The list is copied from the opponent's record for this pool. Without a record, a pool or
        // a party it stays empty, and no enemy slots are bound later.
        if (auto party = MPTournamentManager::getPartyAsArray(*m_Enemy, m_Pool->m_Id))
            m_EnemyMonsters.assign(party->begin(), party->end());
    }
}

MPPreBattleDialog::~MPPreBattleDialog() {
    // An older dialog destroyed late must not clear the pointer of the one that replaced it.
    if (s_CurrentDialog == this)
        s_CurrentDialog = nullptr;
}

void MPPreBattleDialog::constructed() {
    Dialog::constructed();
    // initClose fills m_CloseButton, so it has to run before this point. The handlers here capture
    // a plain this, which is why cleanupInternal removes them.
    if (m_CloseButton)
        m_CloseButton->addClickFunction([this](rt::MouseEvent& event) { onCloseClick(event); });
    m_StartButton = std::dynamic_pointer_cast<ButtonElement>(getChildElementByName(kPreBattleStart));
    if (m_StartButton)
        m_StartButton->addClickFunction([this](rt::MouseEvent&) { onStartClick(); });
    m_BattleStyleButton = std::dynamic_pointer_cast<BattleStyleButton>(getChildElementByName(kPreBattleStyle));
    if (m_BattleStyleButton)
        m_BattleStyleButton->addClickFunction([this](rt::MouseEvent&) { onBattleStyleClick(); });
}

void MPPreBattleDialog::initClose() {
    // Wired in constructed(): the art's own close is "cancelButton".
    m_CloseButton = std::dynamic_pointer_cast<ButtonElement>(getChildElementByName(kPreBattleCancel));
}

// ---- set-up ----

void MPPreBattleDialog::initVariablesInternal() {
    // Without a pool this is a null pointer: the cap on the loss is skipped and "player" is bound
    // as null.
    const auto& own = m_Pool ? m_Pool->m_Player : nullptr;
    // The stakes the opponent card's check stored; a loss never costs more medals than the player holds.
    const int64_t lose = -static_cast<int64_t>(MPTournamentManager::loseElo());
    // The stored loss is turned into a positive amount, so -20 shows as 20. Negating in 64 bits
    // matters for the lowest int32_t, whose positive counterpart does not fit 32 bits; the clamp
    // turns it into 2147483647.
    m_LoseMedals = static_cast<int32_t>(std::clamp<int64_t>(lose, std::numeric_limits<int32_t>::min(),
                                                            std::numeric_limits<int32_t>::max()));
    // With a stake of 20 and 12 medals held, the dialog shows a loss of 12.
    if (own && own->getMedals() < m_LoseMedals)
        m_LoseMedals = own->getMedals();
    m_GainMedals = MPTournamentManager::winElo();

    auto info = rt::Object::create();
    info->set("gainMedals", rt::Value(m_GainMedals));
    info->set("loseMedals", rt::Value(m_LoseMedals));
    addVariable(rt::Value(info), HudVariableManager::kValueInfo);
    addVariable(preBattleValue(m_EnemyInfo), kPreBattleEnemyPlayer);
    addVariable(preBattleValue(own), HudVariableManager::kValuePlayer);
    addVariable(rt::Value(kPetStatusDontShow), kPreBattleStatusOverrider);
    // Covers the four variables above as one group. The pet slots are recorded one by one below,
    // because their number varies.
    m_Bound = true;

    std::vector<rt::Value> party;
    const auto& player = Player::player();
    if (player && m_Pool) {
        if (const auto pets = MPTournamentManager::getPartyAsArray(*player, m_Pool->m_Id)) {
            for (size_t slot = 0; slot < pets->size(); ++slot) {
                // An empty slot still adds an entry, so positions in the list match the party, but
                // it gets no variable. A party of pet, nothing, pet gives three entries and binds
                // "party0" and "party2".
                party.push_back(MonsterBinding::of((*pets)[slot]));
                if (!(*pets)[slot])
                    continue;
                addVariable(party.back(), HudVariableManager::kValuePet,
                            preBattleSlot("party", static_cast<int32_t>(slot)));
                m_BoundPartySlots.push_back(static_cast<int32_t>(slot));
            }
        }
    }
    std::vector<rt::Value> enemies;
    for (size_t index = 0; index < m_EnemyMonsters.size(); ++index) {
        enemies.push_back(MonsterBinding::of(m_EnemyMonsters[index]));
        addVariable(enemies.back(), HudVariableManager::kValuePet, preBattleSlot("enemy", static_cast<int32_t>(index)));
        // Recorded together with the binding, so clean-up can rebuild the same key.
        m_BoundEnemySlots.push_back(static_cast<int32_t>(index));
    }
    m_Attackers = std::dynamic_pointer_cast<PartySetupCollection>(getChildElementByName(kPreBattleAttackers));
    if (m_Attackers)
        m_Attackers->setPartyPets(party);
    m_Defenders = std::dynamic_pointer_cast<PartySetupCollection>(getChildElementByName(kPreBattleDefenders));
    if (m_Defenders)
        m_Defenders->setPartyPets(enemies);
    // The base step comes last, when the variables are bound and both collections have their pets.
    Dialog::initVariablesInternal();
}

void MPPreBattleDialog::initCompletedInternal() {
    PartySetupCollection::slideInFacing(m_Attackers, m_Defenders);
    if (m_Pool) {
        for (const std::string_view name : kPreBattleSymbols) {
            // Symbols the art lacks, or that are not TournamentImages, are skipped.
            if (auto symbol = std::dynamic_pointer_cast<TournamentImages>(getChildElementByName(name)))
                symbol->setRarity(m_Pool->m_RarityId);
        }
    }
    Dialog::initCompletedInternal();
}

// ---- the buttons ----

void MPPreBattleDialog::onStartClick() {
    if (isClosed())
        return;
    startBattle();
}

// The missing pool is checked before the flag is set, so that error leaves the close button
// working.
void MPPreBattleDialog::startBattle() {
    if (!m_Pool) {
        Debug::error(kNoEventError);
        return;
    }
    if (m_ChargedAttack || !m_EnemyInfo)
        return;
    // Set before the request goes out, so a second tap during the wait returns above. Nothing in
    // this class sets it back.
    m_ChargedAttack = true;
    // The callback owns a reference, so the dialog outlives its own closing until the answer
    // arrives.
    const auto self = std::static_pointer_cast<MPPreBattleDialog>(shared_from_this());
    MPTournamentManager::chargeAttack([self](const rt::ArrayPtr& reply) { self->startMPBattle(reply); },
                                      m_EnemyInfo->m_PlayerId, m_Pool->m_PoolId);
}

void MPPreBattleDialog::startMPBattle(const rt::ArrayPtr& reply) {
    // The party is taken now: the battle fields the opponent the dialog showed.
    const auto self = std::static_pointer_cast<MPPreBattleDialog>(shared_from_this());
    // The lambda holds its own copy of the list, because cleanupInternal empties m_EnemyMonsters
    // if the dialog closes during the transition.
    HudManager::onTransitionHudElements(
        [self, party = m_EnemyMonsters, reply] { self->onStartMPBattleComplete(party, reply); });
}

void MPPreBattleDialog::onStartMPBattleComplete(const MonsterList& party, const rt::ArrayPtr& reply) {
    // The hub goes first, whatever the answer says. The branches below that bring it back open a
    // new one on the pool.
    TournamentDialog::closeCurrent();
    // The result sits at index 1, after the service. A null reply or one with fewer than two
    // elements becomes null and takes the "no answer" branch.
    const rt::Value result = reply && reply->length() > 1 ? reply->at(1) : rt::Value::null();
    const PoolPtr pool = m_Pool;
    // Checked before the answer is read: even a granted charge starts nothing from here once the
    // dialog is cleaned up.
    if (isCleanedUp()) {
        // Closed meanwhile (its pool ended): the opponent's party is gone, no battle starts.
        preBattleReopenHub(pool);
        return;
    }
    if (!result.isObject()) {
        // No answer to read: the hub is already gone, so it comes back on the pool.
        preBattleReopenHub(pool);
    } else {
        const rt::Value success = result.get("success");
        // Only a real boolean true counts as agreement; a number 1 or the text "true" is handled
        // as a refusal.
        if (success.isBoolean() && success.toBoolean()) {
            auto& services = HudServices::get();
            const bool started = services.startBattleWithMultiplayer(
                party, preBattleValue(m_EnemyInfo), preBattleValue(pool), result.get("tournamentBattleId").toInt32());
            if (started) {
                // The style is read now rather than when Start was tapped, and is handed over only
                // once the service reports a started battle.
                if (const auto& player = Player::player())
                    services.setBattleStyle(player->getBattleStyle());
            } else {
                // The game refused to start (a battle already runs): the player is not left without the hub.
                preBattleReopenHub(pool);
            }
        } else {
            // The server sends a message key, which is localized for the error dialog.
            const rt::Value message = result.get("errorMsg");
            if (message.isString() && !message.toString().empty()) {
                HudCreationManager::errorDialog(managers::LocalizationManager::msg(message.toString()), false);
                preBattleReopenHub(pool);
            }
        }
    }
    // The manager asks for fresh pool information with every charge answer.
    if (!isClosed())
        close();
}

void MPPreBattleDialog::onCloseClick(rt::MouseEvent& event) {
    // The flag stays set after the answer too, so from Start on the dialog closes through
    // onStartMPBattleComplete or a direct close, not through its button.
    if (m_ChargedAttack)
        return;
    Dialog::onCloseClick(event);
}

void MPPreBattleDialog::onBattleStyleClick() {
    // The style belongs to the player, not the dialog, so a change made here stays when the dialog
    // closes without a battle. The button is refreshed after the toggle to follow the new state.
    if (const auto& player = Player::player())
        player->toggleBattleStyle();
    if (m_BattleStyleButton)
        m_BattleStyleButton->updateDisplay();
}

// ---- clean-up ----

void MPPreBattleDialog::releaseEnemy() {
    // The member is emptied before cleanup() runs, so a call that comes back here finds nothing to
    // release. The m_Destroyed test leaves alone a record that was already cleaned up elsewhere.
    const PlayerPtr enemy = std::move(m_Enemy);
    m_Enemy.reset();
    if (enemy && !enemy->m_Destroyed)
        enemy->cleanup();
}

// The handlers and bindings go first, then the pets held by the collections, and the opponent's
// record after them. Each part is guarded or emptied, so what was never set up is skipped.
void MPPreBattleDialog::cleanupInternal() {
    // The style button is cast to the base type because the elements of the braced list must share
    // one type.
    for (const auto& button :
         {m_CloseButton, m_StartButton, std::static_pointer_cast<ButtonElement>(m_BattleStyleButton)}) {
        if (button)
            button->removeClickFunction();
    }
    for (const int32_t slot : m_BoundPartySlots)
        removeVariable(HudVariableManager::kValuePet, preBattleSlot("party", slot));
    for (const int32_t slot : m_BoundEnemySlots)
        removeVariable(HudVariableManager::kValuePet, preBattleSlot("enemy", slot));
    // Emptied so that a repeated clean-up does not remove the same variables again.
    m_BoundPartySlots.clear();
    m_BoundEnemySlots.clear();
    if (m_Bound) {
        removeVariable(HudVariableManager::kValueInfo);
        removeVariable(kPreBattleStatusOverrider);
        removeVariable(kPreBattleEnemyPlayer);
        removeVariable(HudVariableManager::kValuePlayer);
        m_Bound = false;
    }
    // The collections give up their pets before releaseEnemy cleans the record that the enemy
    // party was taken from.
    if (m_Attackers)
        m_Attackers->removeGivenPets();
    if (m_Defenders)
        m_Defenders->removeGivenPets();
    releaseEnemy();
    // Not left to the destructor alone: a waiting charge can keep this object alive long after it
    // was cleaned up, and it must not pass for the current dialog meanwhile.
    if (s_CurrentDialog == this)
        s_CurrentDialog = nullptr;
    m_EnemyMonsters.clear();
    m_StartButton.reset();
    m_BattleStyleButton.reset();
    m_Attackers.reset();
    m_Defenders.reset();
    // The pool and the opponent's entry stay until destruction: a charge the
    // server granted still starts its battle after the curtain.
    Dialog::cleanupInternal();
}

} // namespace game::hud::dialog
