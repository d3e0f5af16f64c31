/*
 * Binds the player's trial party and the hub's enemies to two facing party rows, then hands those
 * enemies to a battle. The enemies are copied at set-up from the list TournamentDialog holds, so
 * both sides point to the same monsters until the battle takes them. Start runs in two stages:
 * onStartClick raises m_Starting and leaves a callback with the HUD transition, and initBattle,
 * called from it, starts the battle and closes both dialogs. cleanupInternal takes back the
 * variables, pets and click functions that the set-up methods gave out.
 */
#include "game/hud/tournaments/ChallengePreBatleDialog.h"

#include "engine/creatures/Monster.h"
#include "engine/creatures/Pet.h"
#include "game/hud/HudManager.h"
#include "game/hud/HudServices.h"
#include "game/hud/HudVariableManager.h"
#include "game/hud/MonsterBinding.h"
#include "game/hud/buttons/BattleStyleButton.h"
#include "game/hud/buttons/ButtonElement.h"
#include "game/hud/common/PartySetupCollection.h"
#include "game/hud/dialog/pending/PendingDialog.h"
#include "game/hud/tournaments/TournamentDialog.h"
#include "game/player/Player.h"
#include "managers/combat/vo/ChallengeTag.h"
#include "rt/events/MouseEvent.h"

#include <utility>

namespace game::hud::dialog {

namespace {

constexpr std::string_view kTrialCancel = "cancelButton";
constexpr std::string_view kTrialStart = "battleButton";
constexpr std::string_view kTrialStyle = "autoButton";
constexpr std::string_view kTrialAttackers = "attackers";
constexpr std::string_view kTrialDefenders = "defenders";
constexpr std::string_view kTrialStatusOverrider = "petStatusOverrider";
// PetStatusIcon's "show none".
constexpr int32_t kTrialPetStatusDontShow = 15;

} // namespace

RT_DEFINE_CLASS(ChallengePreBatleDialog, "com.vexmoor.game.hud.dialog", Dialog,
                [](rt::ClassBuilder<ChallengePreBatleDialog>&) {})

ChallengePreBatleDialog::ChallengePreBatleDialog(ChallengePtr challenge, int32_t difficulty)
    : Dialog(createArt(kSymbol), nullptr), m_DifficultyHold(difficulty), m_ChallengeHold(std::move(challenge)) {}

ChallengePreBatleDialog::~ChallengePreBatleDialog() = default;

// initButtons passes over a close button that initClose has not found yet, so it has to stay after
// the base call and not move before it.
void ChallengePreBatleDialog::constructed() {
    Dialog::constructed();
    initButtons();
}

// ---- set-up ----

void ChallengePreBatleDialog::initVariablesInternal() {
    const auto& player = Player::player();
    addVariable(m_ChallengeHold ? rt::Value(m_ChallengeHold) : rt::Value::null(), HudVariableManager::kValueChallenge);
    addVariable(player ? rt::Value(player) : rt::Value::null(), HudVariableManager::kValuePlayer);
    addVariable(rt::Value(shared_from_this()), HudVariableManager::kValueInfo);

    // Without a player the list stays empty, and the attackers' row is still set, with no pets.
    std::vector<rt::Value> party;
    if (player) {
        for (const auto& pet : player->createPartyAsPets(true, Player::kPartyIdChallenge, -1))
            party.push_back(MonsterBinding::of(pet));
    }
    m_Attackers = std::dynamic_pointer_cast<PartySetupCollection>(getChildElementByName(kTrialAttackers));
    if (m_Attackers) {
        m_Attackers->setPartyPets(party);
        addVariable(rt::Value(kTrialPetStatusDontShow), kTrialStatusOverrider, kTrialAttackers);
    }
    // This copies the pointers, not the monsters. When the hub has no list, m_EnemyMonsters stays
    // empty and the defenders' row gets no pets.
    if (const auto& monsters = TournamentDialog::getChallengeMonsters())
        m_EnemyMonsters = *monsters;
    std::vector<rt::Value> enemies;
    for (const auto& monster : m_EnemyMonsters)
        enemies.push_back(MonsterBinding::of(monster));
    m_Defenders = std::dynamic_pointer_cast<PartySetupCollection>(getChildElementByName(kTrialDefenders));
    if (m_Defenders)
        m_Defenders->setPartyPets(enemies);
    // The symbols must be found here, because initCompletedInternal shows the difficulty on them.
    m_Symbols.find(*this);
    Dialog::initVariablesInternal();
}

void ChallengePreBatleDialog::initCompletedInternal() {
    m_Symbols.show(m_DifficultyHold);
    PartySetupCollection::slideInFacing(m_Attackers, m_Defenders);
    Dialog::initCompletedInternal();
}

// The cancel button takes the role of the close button; the field is null when no ButtonElement
// has that name.
void ChallengePreBatleDialog::initClose() {
    // Wired by initButtons.
    m_CloseButton = std::dynamic_pointer_cast<ButtonElement>(getChildElementByName(kTrialCancel));
}

void ChallengePreBatleDialog::initButtons() {
    if (m_CloseButton)
        m_CloseButton->addClickFunction([this](rt::MouseEvent& event) { onCloseClick(event); });
    m_StartButton = std::dynamic_pointer_cast<ButtonElement>(getChildElementByName(kTrialStart));
    if (m_StartButton)
        m_StartButton->addClickFunction([this](rt::MouseEvent&) { onStartClick(); });
    m_BattleStyleButton = std::dynamic_pointer_cast<BattleStyleButton>(getChildElementByName(kTrialStyle));
    if (m_BattleStyleButton)
        m_BattleStyleButton->addClickFunction([this](rt::MouseEvent&) { onBattleStyleClick(); });
}

// ---- the buttons ----

void ChallengePreBatleDialog::onStartClick() {
    // A second click during the transition would queue a second initBattle, so m_Starting blocks
    // it until the first one has run.
    if (m_Starting || isClosed())
        return;
    m_Starting = true;
    // The transition may outlast the dialog. A weak pointer lets the callback find it gone instead
    // of keeping it alive, and the isClosed test covers a dialog that is closed but still held
    // elsewhere.
    const std::weak_ptr<ChallengePreBatleDialog> weak =
        std::static_pointer_cast<ChallengePreBatleDialog>(shared_from_this());
    HudManager::onTransitionHudElements([weak] {
        if (const auto self = weak.lock(); self && !self->isClosed())
            self->initBattle();
    });
}

void ChallengePreBatleDialog::initBattle() {
    if (isClosed())
        return;
    m_Starting = false;
    auto& services = HudServices::get();
    // The hub's list is emptied only when the battle did start. The style and both closes below
    // run in either case.
    if (services.startBattleWithSinglePlayerChallenge(m_ChallengeHold, m_DifficultyHold, m_EnemyMonsters)) {
        // The battle owns the enemies now: the hub's clean-up must not release them under it.
        if (const auto& held = TournamentDialog::getChallengeMonsters())
            held->clear();
        TournamentDialog::cleanupChallengeMonsters();
    }
    if (const auto& player = Player::player())
        services.setBattleStyle(player->getBattleStyle());
    TournamentDialog::closeCurrent();
    close();
}

// Here the choice changes only the player's own setting and the button's look; initBattle passes
// the style to the services once Start has run.
void ChallengePreBatleDialog::onBattleStyleClick() {
    if (const auto& player = Player::player())
        player->toggleBattleStyle();
    if (m_BattleStyleButton)
        m_BattleStyleButton->updateDisplay();
}

// ---- clean-up ----

void ChallengePreBatleDialog::cleanupInternal() {
    // The list needs one element type, hence the cast of the style button to its base. A null
    // pointer stays null through it and is skipped in the loop.
    for (const auto& button :
         {m_CloseButton, m_StartButton, std::static_pointer_cast<ButtonElement>(m_BattleStyleButton)}) {
        if (button)
            button->removeClickFunction();
    }
    removeVariable(HudVariableManager::kValueChallenge);
    removeVariable(HudVariableManager::kValuePlayer);
    removeVariable(HudVariableManager::kValueInfo);
    // The status variable was added only where an attackers' row was found, so it is removed under
    // the same condition.
    if (m_Attackers) {
        removeVariable(kTrialStatusOverrider, kTrialAttackers);
        m_Attackers->removeGivenPets();
    }
    if (m_Defenders)
        m_Defenders->removeGivenPets();
    // Clearing drops this dialog's share of the monsters; those the battle holds live on.
    m_EnemyMonsters.clear();
    m_Symbols.reset();
    m_ChallengeHold.reset();
    Dialog::cleanupInternal();
}

} // namespace game::hud::dialog
