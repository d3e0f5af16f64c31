/*
 * Finds an opponent for a raid, holds them for a limited time while the player decides, then
 * either starts the battle or gives them back. A search pays out in onGetPlayer(), which fills
 * m_Enemy; from there the one-second timer counts down, and expiry, a new search or Flee all go
 * through releasePlayer(). m_Enemy and m_Searching decide what a redraw shows, so they are set
 * before updateDisplay() runs. Start moves the opponent out of m_Enemy before closing, because the
 * battle then owns them. The revenge variant loads one given player in place of searching and
 * reuses the rest of that path.
 */
#include "game/hud/battle/PvpPreBattleDialog.h"

#include "engine/creatures/Monster.h"
#include "engine/creatures/Pet.h"
#include "engine/defs/loot/RewardTag.h"
#include "engine/util/Utils.h"
#include "game/hud/HudCreationManager.h"
#include "game/hud/HudManager.h"
#include "game/hud/HudServices.h"
#include "game/hud/HudVariableManager.h"
#include "game/hud/MonsterBinding.h"
#include "game/hud/buttons/BattleStyleButton.h"
#include "game/hud/buttons/ButtonElement.h"
#include "game/hud/common/HudText.h"
#include "game/hud/common/PartySetupCollection.h"
#include "game/hud/dialog/ConfirmationDialog.h"
#include "game/hud/store/PurchaseFuelDialog.h"
#include "game/player/Player.h"
#include "managers/combat/CampaignManager.h"
#include "managers/combat/PvpManager.h"
#include "managers/session/TimeManager.h"
#include "managers/social/PlayerInfoManager.h"
#include "managers/social/PlayerInfoVO.h"
#include "rt/display/DisplayObjectContainer.h"
#include "rt/events/Event.h"
#include "rt/events/MouseEvent.h"
#include "rt/text/TextField.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace game::hud::dialog {

namespace {

// Names of the art and of the elements inside it. An element that getChildElementByName() does not
// find, or finds with another type, leaves a null member, and the code below skips it.
constexpr std::string_view kRaidArt = "PvpPreBattleDialogMC";
constexpr std::string_view kRaidSpinnerArt = "SpinnerMC";
constexpr std::string_view kRaidAttackers = "attackers";
constexpr std::string_view kRaidDefenders = "defenders";
constexpr std::string_view kRaidStart = "battleButton";
constexpr std::string_view kRaidStyle = "autoButton";
constexpr std::string_view kRaidFlee = "cancelButton";
constexpr std::string_view kRaidSearch = "searchButton";
// Names the variable and also serves as its second key, so adding and removing must both pass it
// twice.
constexpr std::string_view kRaidReward = "reward";
constexpr std::string_view kRaidStatusOverrider = "petStatusOverrider";
// PetStatusIcon's "show none".
constexpr int32_t kRaidPetStatusDontShow = 15;

// Slot 2 gives "party2". Binding and unbinding both build the key here, so the two cannot drift
// apart.
std::string partySlot(size_t slot) {
    return "party" + std::to_string(slot);
}

// Truncates toward zero, so 0.9 becomes 0 and -2.7 becomes -2. NaN and infinities give 0, and
// larger values stop at the int32 limits (3e9 becomes 2147483647), because casting a double
// outside the target's range is undefined behaviour.
int32_t wholeNumber(double value) {
    if (!std::isfinite(value))
        return 0;
    return static_cast<int32_t>(std::clamp(std::trunc(value), -2147483648.0, 2147483647.0));
}

int32_t playerIdOf(const Player& player) {
    return wholeNumber(player.playerID);
}

// Keeps the order of the party, one value per entry, so an index in the result is still the party
// slot.
std::vector<rt::Value> partyValues(Player& player) {
    std::vector<rt::Value> pets;
    for (const auto& pet : player.createPartyAsPets(false, Player::kPartyIdDefault, -1))
        pets.push_back(MonsterBinding::of(pet));
    return pets;
}

// A player's medals as the server settles a raid by them: its summary's,
// the saved ones only until a summary has come.
int32_t standingMedals(const Player& player, const std::shared_ptr<managers::PlayerInfoVO>& standing) {
    return standing ? standing->m_Medals : player.getMedals();
}

} // namespace

RT_DEFINE_CLASS(PvpPreBattleDialog, "com.vexmoor.game.hud.dialog", Dialog,
                [](rt::ClassBuilder<PvpPreBattleDialog>&) {})
RT_DEFINE_CLASS(PvpPreRevengeDialog, "com.vexmoor.game.hud.dialog", PvpPreBattleDialog,
                [](rt::ClassBuilder<PvpPreRevengeDialog>&) {})

PvpPreBattleDialog::PvpPreBattleDialog() : Dialog(createArt(kRaidArt), nullptr) {
    // Created once and kept for the dialog's life; updateEnemyList() attaches and detaches it as
    // searches come and go.
    m_WaitingSpinner = createArt(kRaidSpinnerArt);
    if (const auto& player = Player::player()) {
        // Both costs are read once here, so the amount asked for in the fuel purchase and the
        // amounts paid later come from the same figures.
        m_PvpSearchFuelCost = player->getPvpSearchCost();
        m_PvpBattleFuelCost = player->getPvpBattleCost();
    }
}

PvpPreBattleDialog::~PvpPreBattleDialog() = default;

void PvpPreBattleDialog::constructed() {
    Dialog::constructed();
    if (m_CloseButton)
        m_CloseButton->addClickFunction([this](rt::MouseEvent& event) { onCloseClick(event); });
}

// Wraps the delivery of an opponent so that a late answer cannot reach a dead dialog. The callback
// holds only a weak pointer; if the dialog is gone or closed by then, nobody else would own the
// delivered player, so it is cleaned up on the spot. It needs shared_from_this(), so it cannot be
// called from a constructor.
std::function<void(const PvpPreBattleDialog::PlayerPtr&)> PvpPreBattleDialog::playerCallback() {
    const std::weak_ptr<PvpPreBattleDialog> weak = std::static_pointer_cast<PvpPreBattleDialog>(shared_from_this());
    return [weak](const PlayerPtr& opponent) {
        const auto self = weak.lock();
        if (self && !self->isClosed())
            self->onGetPlayer(opponent);
        else if (opponent)
            opponent->cleanup();
    };
}

// Asks for the player's own summary and redraws when it arrives. Until then ownMedals() falls back
// to the saved medals, so the medals and the gain and loss worked out from them may change once
// while the dialog is open.
void PvpPreBattleDialog::lookUpOwnStanding() {
    const auto& player = Player::player();
    if (!player)
        return;
    const std::weak_ptr<PvpPreBattleDialog> weak = std::static_pointer_cast<PvpPreBattleDialog>(shared_from_this());
    managers::PlayerInfoManager::getPlayerInfo(
        playerIdOf(*player), [weak](const managers::PlayerInfoManager::InfoPtr& info) {
            const auto self = weak.lock();
            if (!self || self->isClosed() || !info)
                return;
            self->m_OwnStanding = info;
            self->updateDisplay();
        });
}

int32_t PvpPreBattleDialog::ownMedals() const {
    const auto& player = Player::player();
    return player ? standingMedals(*player, m_OwnStanding) : 0;
}

int32_t PvpPreBattleDialog::enemyMedals() const {
    return m_Enemy ? standingMedals(*m_Enemy, m_Enemy->m_PlayerInfo) : 0;
}

// ---- set-up ----

void PvpPreBattleDialog::initVariablesInternal() {
    m_StartButton = std::dynamic_pointer_cast<ButtonElement>(getChildElementByName(kRaidStart));
    if (m_StartButton)
        m_StartButton->addClickFunction([this](rt::MouseEvent&) { onStartClick(); });
    m_BattleStyleButton = std::dynamic_pointer_cast<BattleStyleButton>(getChildElementByName(kRaidStyle));
    if (m_BattleStyleButton)
        m_BattleStyleButton->addClickFunction([this](rt::MouseEvent&) { onBattleStyleClick(); });
    m_SearchButton = std::dynamic_pointer_cast<ButtonElement>(getChildElementByName(kRaidSearch));
    if (m_SearchButton)
        m_SearchButton->addClickFunction([this](rt::MouseEvent&) { onSearchClick(); });
    if (const auto& five = managers::TimeManager::fiveSecondTimer()) {
        // The timer is shared and can outlive the dialog, so the listener holds a weak pointer and
        // also checks that clean-up has not run.
        const std::weak_ptr<rt::Object> weak = weak_from_this();
        m_FiveSecondListener = five->addEventListener(rt::Event::kTimer, [weak](rt::Event&) {
            const auto self = std::static_pointer_cast<PvpPreBattleDialog>(weak.lock());
            if (self && !self->isCleanedUp())
                self->checkSearchButtonTime();
        });
    }

    const auto& player = Player::player();
    addVariable(player ? rt::Value(player) : rt::Value::null(), HudVariableManager::kValuePlayer);
    addVariable(rt::Value::null(), kRaidReward, kRaidReward);
    std::vector<rt::Value> party;
    if (player) {
        party = partyValues(*player);
        // Empty slots are skipped but the numbering is kept: a party of pet, nothing, pet binds
        // party0 and party2. The bound slots are recorded so that clean-up removes exactly these,
        // without building the party again.
        for (size_t slot = 0; slot < party.size(); ++slot) {
            if (party[slot].isNull())
                continue;
            addVariable(party[slot], HudVariableManager::kValuePet, partySlot(slot));
            m_BoundPartySlots.push_back(static_cast<int32_t>(slot));
        }
    }
    m_Attackers = std::dynamic_pointer_cast<PartySetupCollection>(getChildElementByName(kRaidAttackers));
    if (m_Attackers) {
        m_Attackers->setPartyPets(party);
        // Keyed by the display name of the attackers' element, which limits the override to that
        // party; clean-up must use the same name to remove it.
        addVariable(rt::Value(kRaidPetStatusDontShow), kRaidStatusOverrider, m_Attackers->getDisplay()->name());
    }
    m_Defenders = std::dynamic_pointer_cast<PartySetupCollection>(getChildElementByName(kRaidDefenders));
    Dialog::initVariablesInternal();
}

void PvpPreBattleDialog::initCompletedInternal() {
    Dialog::initCompletedInternal();
    // Only the home party slides in here. The defenders get their side now but no animation, since
    // their pets come with an opponent in onGetPlayer().
    if (m_Attackers) {
        m_Attackers->setSide(PartySetupCollection::kSideAttacker);
        m_Attackers->setupAndExecuteAnimationIn();
    }
    if (m_Defenders)
        m_Defenders->setSide(PartySetupCollection::kSideDefender);
}

void PvpPreBattleDialog::initClose() {
    // Flee; wired in constructed() to release the held opponent first.
    m_CloseButton = std::dynamic_pointer_cast<ButtonElement>(getChildElementByName(kRaidFlee));
}

// ---- search ----

void PvpPreBattleDialog::onSearchClick() {
    if (isClosed())
        return;
    const auto& player = Player::player();
    if (player && player->canPvpBattle()) {
        getOpponent();
        return;
    }
    // Reached when the player cannot pay, or when there is no player. The purchase covers search
    // and battle together: with costs of 10 and 50 it asks for 60.
    const std::weak_ptr<PvpPreBattleDialog> weak = std::static_pointer_cast<PvpPreBattleDialog>(shared_from_this());
    HudCreationManager::purchaseFuelDialog(
        m_PvpBattleFuelCost + m_PvpSearchFuelCost, [weak](const std::vector<rt::Value>& arguments) {
            const auto self = weak.lock();
            if (!self || self->isClosed())
                return;
            // A missing or non-numeric argument reads as 0.
            const int32_t result = arguments.empty() || !arguments[0].isNumber() ? 0 : arguments[0].toInt32();
            const int32_t amount = arguments.size() < 2 || !arguments[1].isNumber() ? 0 : arguments[1].toInt32();
            self->onFuelPurchased(result, amount);
        });
}

// Either kind of completed purchase goes straight on to the search, without asking canPvpBattle()
// again. Any other result leaves the dialog as it was.
void PvpPreBattleDialog::onFuelPurchased(int32_t resultType, int32_t) {
    // The purchase dialog has bought the fuel itself.
    if (resultType == ConfirmationDialog::kReturnTypeBattleFuel ||
        resultType == ConfirmationDialog::kReturnTypeRefillFuel)
        getOpponent();
}

// Starts a search. The held opponent is released first, so the server ends that view before
// another one is requested. The ids found so far in this dialog go along with the request.
void PvpPreBattleDialog::getOpponent() {
    releasePlayer();
    lookUpOwnStanding();
    const auto callback = playerCallback();
    managers::PvpManager::getPvpOpponent(
        [callback](const managers::PvpManager::PlayerHandle& handle) {
            callback(std::static_pointer_cast<Player>(handle));
        },
        m_FoundPlayerList);
    if (m_SearchButton)
        m_SearchButton->setEnabled(false);
    // Set before the animation, because the redraw at its end shows the spinner only while a
    // search is running. It also keeps the five-second timer from enabling the search button
    // again.
    m_Searching = true;
    if (m_Defenders) {
        // The listener is in place before the animation starts, so its finish event cannot be
        // missed. The redraw waits for that event because it removes the defenders' pets, which
        // would otherwise vanish before sliding out.
        listenForDefenders();
        m_Defenders->setupAndExecuteAnimationOut();
        // An empty party has nothing to slide: the spinner shows at once.
        if (!m_Defenders->isAnimating())
            updateDisplayAfterAnimation();
    } else {
        updateDisplay();
    }
}

// Takes delivery of an opponent from a search or a revenge load. The search fuel is charged here,
// when the answer comes, and not at the button press; a revenge has set that cost to 0.
void PvpPreBattleDialog::onGetPlayer(const PlayerPtr& opponent) {
    const auto& player = Player::player();
    if (player)
        player->paySearchBattle(m_PvpSearchFuelCost);
    if (!opponent)
        return;
    m_FoundPlayerList.push_back(playerIdOf(*opponent));
    m_Searching = false;
    // Rolled for the battle against this opponent; not shown.
    auto monsters = opponent->createPartyAsMonsters(false, Player::kPartyIdDefault);
    m_RandomReward = HudServices::get().rollRandomLootBeforePvpBattle(monsters);
    // These monsters were built only for the roll and are cleaned up at once; the rolled reward
    // stays in m_RandomReward.
    for (const auto& monster : monsters) {
        if (monster)
            monster->cleanup();
    }
    addVariable(m_RandomReward ? rt::Value(m_RandomReward) : rt::Value::null(), kRaidReward, kRaidReward);
    if (m_SearchButton)
        m_SearchButton->setEnabled(true);
    // A second opponent arriving while one is held replaces it at the server too.
    releasePlayer();
    // Must follow releasePlayer(), which would otherwise release the newcomer. That call also
    // resets the cached steal amount, so the next redraw works it out for this opponent.
    m_Enemy = opponent;
    addVariable(rt::Value(m_Enemy), HudVariableManager::kValueEnemyPlayer);
    if (m_Defenders) {
        m_Defenders->setPartyPets(partyValues(*m_Enemy));
        listenForDefenders();
        m_Defenders->setupAndExecuteAnimationIn();
    }
    // The check on the listener id keeps a single countdown running. releasePlayer() sets the id
    // back to kNoListener, so each newly held opponent gets a fresh listener.
    if (const auto& second = managers::TimeManager::secondTimer(); second && m_SecondListener == rt::kNoListener) {
        const std::weak_ptr<rt::Object> weak = weak_from_this();
        m_SecondListener = second->addEventListener(rt::Event::kTimer, [weak](rt::Event&) {
            const auto self = std::static_pointer_cast<PvpPreBattleDialog>(weak.lock());
            if (self && !self->isCleanedUp())
                self->onTimerUpdate();
        });
    }
    // Set ahead of the redraw, which writes the countdown from it.
    m_EndViewTime = wholeNumber(managers::TimeManager::getServerTime() + kHoldSeconds);
    updateDisplay();
}

// Registers for the end of one slide, in or out. The flag makes repeated calls harmless to the
// count: a second call while still listening adds nothing, so one finish event brings one redraw.
void PvpPreBattleDialog::listenForDefenders() {
    if (!m_Defenders || m_ListeningDefenders)
        return;
    const std::weak_ptr<rt::Object> weak = weak_from_this();
    m_DefendersListener = rt::EventListener([weak](rt::Event&) {
        const auto self = std::static_pointer_cast<PvpPreBattleDialog>(weak.lock());
        if (self && !self->isCleanedUp())
            self->updateDisplayAfterAnimation();
    });
    m_Defenders->addEventListener(PartySetupCollection::kEventFinishPartySetupAnimation, m_DefendersListener);
    m_ListeningDefenders = true;
}

// Removes the same listener object that was registered, which is why it is kept in a member.
void PvpPreBattleDialog::stopListeningForDefenders() {
    if (m_Defenders && m_ListeningDefenders)
        m_Defenders->removeEventListener(PartySetupCollection::kEventFinishPartySetupAnimation, m_DefendersListener);
    m_ListeningDefenders = false;
}

void PvpPreBattleDialog::updateDisplayAfterAnimation() {
    stopListeningForDefenders();
    updateDisplay();
}

// ---- redraw ----

std::string PvpPreBattleDialog::fieldText(std::string_view name) const {
    // An absent field, or one that is not text, reads as an empty string; setField() likewise
    // ignores it, so a redraw copes with art that lacks some of the fields.
    const auto text = std::dynamic_pointer_cast<HudText>(getChildElementByName(name));
    if (text)
        return text->getText();
    return {};
}

void PvpPreBattleDialog::setField(std::string_view name, const std::string& text) {
    if (const auto field = std::dynamic_pointer_cast<HudText>(getChildElementByName(name)))
        field->setText(text);
}

// Matches spinner and defenders to the current state. An opponent takes the spinner away, and a
// running search puts it up and empties the defenders. With neither, for example after the hold
// has run out, both stay as they are.
void PvpPreBattleDialog::updateEnemyList() {
    if (!m_WaitingSpinner)
        return;
    if (m_Enemy) {
        if (auto* parent = m_WaitingSpinner->parent())
            parent->removeChild(m_WaitingSpinner);
        return;
    }
    if (!m_Searching)
        return;
    // The parent check stops later redraws during the same search from adding the spinner again.
    if (auto* container = getDisplayAsContainer(); container && m_WaitingSpinner->parent() != container) {
        m_WaitingSpinner->setX(kSpinnerX);
        m_WaitingSpinner->setY(kSpinnerY);
        container->addChild(m_WaitingSpinner);
    }
    if (m_Defenders)
        m_Defenders->removeGivenPets();
}

void PvpPreBattleDialog::updateDisplayInternal() {
    updateEnemyList();
    // Every redraw empties this binding, including the one that ends onGetPlayer(), so the rolled
    // reward stays in m_RandomReward without appearing in the art.
    addVariable(rt::Value::null(), kRaidReward, kRaidReward);
    if (m_StartButton)
        m_StartButton->setEnabled(m_Enemy != nullptr);
    const auto& player = Player::player();
    setField("enemyName", m_Enemy ? m_Enemy->getPlayerName() : std::string());
    setField("playerName", player ? player->getPlayerName() : std::string());
    // Both players' medals as the server holds them: the raid is settled by these.
    setField("enemyMedals", std::to_string(enemyMedals()));
    const int32_t own = ownMedals();
    setField("playerMedals", engine::Utils::numberWithCommas(own));
    int32_t bonus = 0;
    int32_t gain = 0;
    int32_t lose = 0;
    if (m_Enemy && player) {
        // A negative value means "not worked out yet". The amount is then kept for as long as this
        // opponent is held, so redraws do not change it; releasePlayer() sets it back to -1.
        if (m_LunarStealAmount < 0)
            m_LunarStealAmount = player->getLunarJackAmount(*m_Enemy);
        bonus = managers::PvpManager::getPowerBonusLunar(player->getPartyPower(Player::kPartyIdDefault),
                                                         m_Enemy->getPartyPower(Player::kPartyIdDefault));
        const int32_t enemy = enemyMedals();
        // Medals for a win, then for a defeat. The defeat comes back negative, so its sign is
        // turned, and it is capped at what the player owns: with 5 medals and a change of -8, the
        // result is min(8, 5) = 5.
        gain = wholeNumber(managers::PvpManager::getRankChange(own, enemy, true));
        lose = std::min(-wholeNumber(managers::PvpManager::getRankChange(own, enemy, false)), own);
    }
    setField("gainLunar", engine::Utils::numberWithCommas(m_Enemy ? std::max(m_LunarStealAmount, 0) : 0));
    setField("bonusLunar", engine::Utils::numberWithCommas(bonus));
    setField("gainMedals", std::to_string(gain));
    setField("loseMedals", std::to_string(lose));
    updateTimerText();
}

// Whole seconds left of the hold, rounded toward zero: 0.9 seconds already counts as 0, which ends
// the hold in onTimerUpdate() and blocks Start.
int32_t PvpPreBattleDialog::secondsLeft() const {
    return wholeNumber(managers::TimeManager::timeUntilSTS(m_EndViewTime));
}

void PvpPreBattleDialog::updateTimerText() {
    setField("validTimeCountdown", m_Enemy ? managers::TimeManager::secsToString(secondsLeft(), -1, 0) : std::string());
}

// ---- timers ----

void PvpPreBattleDialog::onTimerUpdate() {
    updateTimerText();
    // releasePlayer() unbinds the opponent but does not redraw, so updateDisplay() has to follow
    // to clear the name, medals and countdown and to disable Start.
    if (secondsLeft() < 1) {
        releasePlayer();
        m_Searching = false;
        updateDisplay();
    }
}

// Enables the search button on each five-second tick unless a search is running.
void PvpPreBattleDialog::checkSearchButtonTime() {
    if (!m_Searching && m_SearchButton)
        m_SearchButton->setEnabled(true);
}

// ---- release, Flee ----

void PvpPreBattleDialog::releasePlayer() {
    if (!m_Enemy)
        return;
    managers::PvpManager::endViewOfPlayer(playerIdOf(*m_Enemy));
    // m_Enemy is emptied and the variable unbound before cleanup(), so nothing on the HUD still
    // refers to the player while they are being taken apart.
    const PlayerPtr released = std::move(m_Enemy);
    m_Enemy = nullptr;
    addVariable(rt::Value::null(), HudVariableManager::kValueEnemyPlayer);
    released->cleanup();
    if (const auto& second = managers::TimeManager::secondTimer(); second && m_SecondListener != rt::kNoListener)
        second->removeEventListener(m_SecondListener);
    m_SecondListener = rt::kNoListener;
    m_LunarStealAmount = -1;
}

// The release has to come before close(): clean-up only drops the pointer and does not tell the
// server that the view has ended.
void PvpPreBattleDialog::releaseAndClose() {
    managers::CampaignManager::hidePvpScreen();
    releasePlayer();
    close();
}

void PvpPreBattleDialog::onCloseClick(rt::MouseEvent&) {
    if (!isClosed())
        releaseAndClose();
}

// ---- Start ----

void PvpPreBattleDialog::onStartClick() {
    // m_Starting blocks a second press during the transition. At least one full second must
    // remain, since secondsLeft() truncates.
    if (isClosed() || m_Starting || !m_Enemy || secondsLeft() <= 0)
        return;
    m_Starting = true;
    const std::weak_ptr<PvpPreBattleDialog> weak = std::static_pointer_cast<PvpPreBattleDialog>(shared_from_this());
    HudManager::onTransitionHudElements([weak] {
        if (const auto self = weak.lock(); self && !self->isClosed())
            self->initOnBattleStart();
    });
}

// Runs once the HUD transition is over, so the hold and the opponent are checked again; either may
// have gone in the meantime. The lambda in onStartClick() keeps a shared pointer, so this object
// survives close() below.
void PvpPreBattleDialog::initOnBattleStart() {
    m_Starting = false;
    // Adding 1 before truncating lets the last fraction of a second count: 0.2 left gives 1 and
    // goes on, while -0.5 gives 0 and stops.
    if (wholeNumber(managers::TimeManager::timeUntilSTS(m_EndViewTime) + 1) <= 0 || !m_Enemy)
        return;
    // The battle takes the opponent over: closing does not release it.
    const PlayerPtr opponent = std::move(m_Enemy);
    m_Enemy = nullptr;
    close();
    const auto& player = Player::player();
    // The battle starts only if the payment succeeds. startBattle() is virtual, so a revenge takes
    // its own route from here.
    if (player && player->payBattleCosts(m_PvpBattleFuelCost)) {
        startBattle(opponent);
        HudServices::get().setBattleStyle(player->getBattleStyle());
        return;
    }
    // No battle: the server lets the view expire; only the local copy goes.
    opponent->cleanup();
}

void PvpPreBattleDialog::startBattle(const PlayerPtr& opponent) {
    HudServices::get().startBattleWithPlayer(opponent, -1);
}

void PvpPreBattleDialog::onBattleStyleClick() {
    // The style is kept by the player, not by the dialog: initOnBattleStart() reads it back from
    // there, and the button only needs a redraw.
    if (const auto& player = Player::player())
        player->toggleBattleStyle();
    if (m_BattleStyleButton)
        m_BattleStyleButton->updateDisplay();
}

// ---- clean-up ----

void PvpPreBattleDialog::cleanupInternal() {
    removeVariable(HudVariableManager::kValuePlayer);
    removeVariable(HudVariableManager::kValueEnemyPlayer);
    removeVariable(kRaidReward, kRaidReward);
    if (m_Attackers) {
        removeVariable(kRaidStatusOverrider, m_Attackers->getDisplay()->name());
        m_Attackers->removeGivenPets();
    }
    // Uses the recorded slots, as the party itself may differ from the one that was bound.
    for (const int32_t slot : m_BoundPartySlots)
        removeVariable(HudVariableManager::kValuePet, partySlot(static_cast<size_t>(slot)));
    m_BoundPartySlots.clear();
    // The click handlers capture a raw this, so they must come off the buttons before the dialog
    // goes away.
    for (const auto& button : {m_CloseButton, m_StartButton, m_SearchButton,
                               std::static_pointer_cast<ButtonElement>(m_BattleStyleButton)}) {
        if (button)
            button->removeClickFunction();
    }
    // Only drops the pointer. Flee has already released the opponent by now, and Start has moved
    // them out to the battle.
    m_Enemy = nullptr;
    stopListeningForDefenders();
    if (m_Defenders)
        m_Defenders->removeGivenPets();
    // Still needed after Start, which takes the opponent out of m_Enemy without releasePlayer()
    // and so leaves the countdown listener registered.
    if (const auto& second = managers::TimeManager::secondTimer(); second && m_SecondListener != rt::kNoListener)
        second->removeEventListener(m_SecondListener);
    m_SecondListener = rt::kNoListener;
    if (const auto& five = managers::TimeManager::fiveSecondTimer(); five && m_FiveSecondListener != rt::kNoListener)
        five->removeEventListener(m_FiveSecondListener);
    m_FiveSecondListener = rt::kNoListener;
    managers::PvpManager::stopOpponentLookup();
    Dialog::cleanupInternal();
}

// ---- revenge ----

PvpPreRevengeDialog::PvpPreRevengeDialog(int32_t revengeId, int32_t playerId)
    : m_RevengeId(revengeId), m_PlayerId(playerId) {
    // The base constructor has just read the normal search cost. Setting it to 0 makes
    // onGetPlayer() charge nothing for the load, and leaves only the battle cost to pay at Start.
    m_PvpSearchFuelCost = 0;
}

// The load starts here and not in the constructor, because playerCallback() needs an object
// already owned by a shared pointer. The loaded player then takes the same path as one found by a
// search.
void PvpPreRevengeDialog::constructed() {
    PvpPreBattleDialog::constructed();
    lookUpOwnStanding();
    const auto callback = playerCallback();
    managers::PvpManager::loadPvpPlayer(m_PlayerId, [callback](const managers::PvpManager::PlayerHandle& handle) {
        callback(std::static_pointer_cast<Player>(handle));
    });
}

void PvpPreRevengeDialog::initVariablesInternal() {
    // The base step looks up the search button, so it must run first. The button is hidden, not
    // removed, and the base code that enables it keeps working on it.
    PvpPreBattleDialog::initVariablesInternal();
    if (searchButton())
        searchButton()->getDisplay()->setVisible(false);
}

void PvpPreRevengeDialog::cleanupInternal() {
    // A load still running delivers to nobody; its player is released there.
    if (!isHolding())
        managers::PvpManager::cancelPlayerLoad(m_PlayerId);
    PvpPreBattleDialog::cleanupInternal();
}

void PvpPreRevengeDialog::startBattle(const PlayerPtr& opponent) {
    // Reached only after the battle cost has been paid, so a revenge that could not be paid for is
    // not marked. The battle type passed below replaces the base class's -1.
    if (const auto& player = Player::player())
        player->markReplayRevenge(m_RevengeId);
    HudServices::get().startBattleWithPlayer(opponent, managers::PvpManager::kBattleTypeRevenge);
}

} // namespace game::hud::dialog
