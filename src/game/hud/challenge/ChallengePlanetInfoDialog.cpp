/*
 * Shows one challenge planet and runs the actions offered on it. The constructor copies the
 * planet's defenders, holding alliance and battle record into members; the set-up binds them as
 * variables, wires the buttons and starts a timed refresh, and updateDisplayInternal derives what
 * is visible and enabled from them. Button clicks arrive in onButtonClick, which picks the action
 * by the art class of the button. Actions that wait for an answer hold the dialog weakly and test
 * its state again before they go on. Clean-up removes the variables and the listener and clears
 * the planet and the record.
 */
#include "game/hud/challenge/ChallengePlanetInfoDialog.h"

#include "engine/app/LocalizationManager.h"
#include "engine/creatures/Monster.h"
#include "engine/defs/vo/CostVO.h"
#include "engine/events/ButtonMouseEvent.h"
#include "game/hud/AllianceBinding.h"
#include "game/hud/ChallengePlanetBinding.h"
#include "game/hud/FriendsInfoBinding.h"
#include "game/hud/HudCreationManager.h"
#include "game/hud/HudManager.h"
#include "game/hud/HudServices.h"
#include "game/hud/HudVariableManager.h"
#include "game/hud/MonsterBinding.h"
#include "game/hud/PlayerInfoBinding.h"
#include "game/hud/buttons/ButtonElement.h"
#include "game/hud/challenge/ChallengePlanetDefender.h"
#include "game/hud/chat/ChatBindings.h"
#include "game/hud/common/HudText.h"
#include "game/hud/dialog/ConfirmationDialog.h"
#include "game/player/Player.h"
#include "managers/alliance/AllianceManager.h"
#include "managers/alliance/AllianceVO.h"
#include "managers/challenge/ChallengePlanet.h"
#include "managers/challenge/ChallengePlanetValue.h"
#include "managers/challenge/vo/ChallengePlanetStateVO.h"
#include "managers/challenge/vo/ChallengePlayerStateVO.h"
#include "managers/combat/vo/BattleLogRecordVO.h"
#include "managers/session/SaveDataManager.h"
#include "managers/session/TimeManager.h"
#include "managers/social/PlayerInfoManager.h"
#include "managers/store/StoreManager.h"
#include "rt/display/DisplayObjectContainer.h"
#include "rt/display/MovieClip.h"
#include "rt/events/Event.h"
#include "rt/lang/Array.h"
#include "rt/lang/Object.h"

#include <algorithm>
#include <string>
#include <utility>

namespace game::hud::dialog {

RT_DEFINE_CLASS(ChallengePlanetInfoDialog, "com.vexmoor.game.hud.dialog", Dialog,
                [](rt::ClassBuilder<ChallengePlanetInfoDialog>&) {})

namespace {

// The names up to kPlanetCardEarns are those of child elements and have to match the art;
// kPlanetCardStatusOverrider names a variable instead.
constexpr std::string_view kPlanetCardReplay = "replayButton";
constexpr std::string_view kPlanetCardShare = "shareButton";
constexpr std::string_view kPlanetCardDefender = "defendingAlliance";
constexpr std::string_view kPlanetCardTimeOwnedLabel = "timeOwnedLabel";
constexpr std::string_view kPlanetCardTimeOwned = "challengePlanet$getTimeOwnedString";
constexpr std::string_view kPlanetCardEarnsLabel = "earnsLabel";
constexpr std::string_view kPlanetCardEarns = "challengePlanet$getPointsForOwningString";
constexpr std::string_view kPlanetCardStatusOverrider = "petStatusOverrider";
// PetStatusIcon's "show none".
constexpr int32_t kPlanetCardPetStatusDontShow = 15;
constexpr int32_t kPlanetCardStars = 3;

// Index 0 gives "pet0". Set-up and clean-up both build the name here, so a variable is removed
// under the name it was added with.
std::string planetCardPet(size_t index) {
    return "pet" + std::to_string(index);
}

std::string planetCardMsg(std::string_view key) {
    return managers::LocalizationManager::msg(key);
}

// Both arguments are localization keys, not finished texts; they are translated here.
void planetCardInfo(std::string_view title, std::string_view text) {
    HudCreationManager::infoDialog(planetCardMsg(title), planetCardMsg(text));
}

// Reads 0 without a player, so the fuel check then passes only for a planet that costs nothing.
int32_t planetCardFuel() {
    const auto& player = Player::player();
    return player ? player->getChallengeFuelInt() : 0;
}

} // namespace

ChallengePlanetInfoDialog::ChallengePlanetInfoDialog(const rt::Value& planet)
    : ChallengePlanetInfoDialog(managers::ChallengePlanetValue::unwrap(planet)) {}

// The members are filled in the constructor because initVariablesInternal and initElements read
// them later.
ChallengePlanetInfoDialog::ChallengePlanetInfoDialog(PlanetPtr planet) : Dialog(createArt(kSymbol), nullptr) {
    setPlanet(std::move(planet));
}

ChallengePlanetInfoDialog::~ChallengePlanetInfoDialog() = default;

// Everything derived from the planet is reset first, so a null planet leaves an empty card. A
// planet without a state still gives its defenders, but the alliance and the record stay null, and
// the card then counts as unheld and without a battle.
void ChallengePlanetInfoDialog::setPlanet(PlanetPtr planet) {
    m_ChallengePlanet = std::move(planet);
    m_DefendingPets.clear();
    m_DefendingAlliance = nullptr;
    m_Record = nullptr;
    if (!m_ChallengePlanet)
        return;
    m_DefendingPets = m_ChallengePlanet->getBattleMonsters();
    if (const auto& state = m_ChallengePlanet->m_PlanetState) {
        // The cached record only: a lookup the manager starts does not redraw this card.
        if (state->m_DefendingAllianceId != 0)
            m_DefendingAlliance = managers::AllianceManager::getCachedAlliance(state->m_DefendingAllianceId, false);
        m_Record = state->m_BattleRecord;
    }
}

void ChallengePlanetInfoDialog::constructed() {
    // wiredButtons walks m_Children and initElements looks elements up by name, so both come after
    // the base set-up.
    Dialog::constructed();
    initButtons();
    initElements();
}

// ---- set-up ----

void ChallengePlanetInfoDialog::initVariablesInternal() {
    addVariable(ChallengePlanetBinding::ofPlanet(m_ChallengePlanet), HudVariableManager::kValueChallengePlanet);
    // Each defender is bound under the name of its own slot: the first under "pet0", the second
    // under "pet1". The status overrider goes to the same name, so it applies to that slot and not
    // to the whole card.
    for (size_t index = 0; index < m_DefendingPets.size(); ++index) {
        addVariable(MonsterBinding::of(m_DefendingPets[index]), HudVariableManager::kValuePet, planetCardPet(index));
        addVariable(rt::Value(kPlanetCardPetStatusDontShow), kPlanetCardStatusOverrider, planetCardPet(index));
    }
    // Counted apart from m_DefendingPets, so the removal does not depend on that list. With three
    // defenders bound, clean-up removes the pairs of pet0, pet1 and pet2.
    m_BoundPets = m_DefendingPets.size();
    m_AllianceInfo = getChildElementByName(kPlanetCardDefender);
    if (m_AllianceInfo) {
        // The name is kept as a string, so clean-up can address the variable without asking the
        // element for it. This binding is made even when m_DefendingAlliance is null, while the
        // friend below needs an alliance in which to look up the member.
        m_AllianceChildName = m_AllianceInfo->getDisplay()->name();
        addVariable(AllianceBinding::of(m_DefendingAlliance), HudVariableManager::kValueAlliance, m_AllianceChildName);
    }
    if (m_DefendingAlliance) {
        const int32_t holder = m_ChallengePlanet ? m_ChallengePlanet->getDefendingPlayerId() : 0;
        addVariable(FriendsInfoBinding::of(m_DefendingAlliance->getMember(holder)), HudVariableManager::kValueFriend);
        m_FriendBound = true;
    }
    // The cast gives null when the element is of another class, so later uses test the pointer.
    // The click function is added here because wiredButtons leaves this element out.
    m_PlanetDefender = std::dynamic_pointer_cast<ChallengePlanetDefender>(m_AllianceInfo);
    if (m_PlanetDefender)
        m_PlanetDefender->addClickFunction([this](rt::MouseEvent& event) { onButtonClick(event); });
    Dialog::initVariablesInternal();
}

// Collects the buttons that share the dialog's handler. A button qualifies by its art class, such
// as "CancelButtonMC" under whatever name, or by its name, such as "leftArrow" of whatever class.
// initButtons and cleanupButtons both rely on this search, so a new button added to the conditions
// is wired and unwired together.
std::vector<std::shared_ptr<ButtonElement>> ChallengePlanetInfoDialog::wiredButtons() const {
    std::vector<std::shared_ptr<ButtonElement>> buttons;
    for (const auto& child : m_Children) {
        auto button = std::dynamic_pointer_cast<ButtonElement>(child);
        if (!button || button == m_PlanetDefender)
            continue;
        const std::string& type = button->getDisplay()->qualifiedClassName();
        const std::string& name = button->getDisplay()->name();
        const bool byType =
            std::find(s_ButtonDisplayTypes.begin(), s_ButtonDisplayTypes.end(), type) != s_ButtonDisplayTypes.end();
        const bool byName = std::find(s_ButtonNames.begin(), s_ButtonNames.end(), name) != s_ButtonNames.end();
        if (byType || byName || name == kPlanetCardReplay || name == kPlanetCardShare)
            buttons.push_back(std::move(button));
    }
    return buttons;
}

void ChallengePlanetInfoDialog::initButtons() {
    for (const auto& button : wiredButtons()) {
        const std::string& name = button->getDisplay()->name();
        // The arrows are hidden but still get the handler, which keeps the set wired here equal to
        // the set that cleanupButtons unwires. A click on them would do nothing unless their class
        // is one that onButtonClick knows.
        if (std::find(s_ButtonNames.begin(), s_ButtonNames.end(), name) != s_ButtonNames.end())
            button->getDisplay()->setVisible(false);
        button->addClickFunction([this](rt::MouseEvent& event) { onButtonClick(event); });
        // The two members are matched by name, while onButtonClick goes by art class. A replay
        // button therefore needs the name "replayButton" to be shown or hidden and the class
        // "ReplayButtonMC" to do something.
        if (name == kPlanetCardReplay)
            m_ReplayButton = button;
        else if (name == kPlanetCardShare)
            m_ShareButton = button;
    }
}

void ChallengePlanetInfoDialog::initElements() {
    if (!m_ChallengePlanet)
        return;
    const int32_t stars = m_ChallengePlanet->getStars();
    if (auto* container = getDisplayAsContainer()) {
        // The clips count from 1. With 2 stars, star1 and star2 go to "star" and star3 goes to
        // "none", since only 2 < 3 holds. A child that is missing or is no MovieClip is passed
        // over.
        for (int32_t star = 1; star <= kPlanetCardStars; ++star) {
            const auto child = container->getChildByName("star" + std::to_string(star));
            if (auto* clip = dynamic_cast<rt::MovieClip*>(child.get()))
                clip->gotoAndStop(rt::Value(stars < star ? "none" : "star"));
        }
    }
    m_TimeOwnedLabel = std::dynamic_pointer_cast<HudText>(getChildElementByName(kPlanetCardTimeOwnedLabel));
    m_TimeOwned = std::dynamic_pointer_cast<HudText>(getChildElementByName(kPlanetCardTimeOwned));
    m_EarnsLabel = std::dynamic_pointer_cast<HudText>(getChildElementByName(kPlanetCardEarnsLabel));
    m_Earns = std::dynamic_pointer_cast<HudText>(getChildElementByName(kPlanetCardEarns));
    if (m_TimeOwned) {
        if (const auto& second = managers::TimeManager::secondTimer()) {
            // The timer does not belong to the dialog, so the listener must not keep the dialog
            // alive or use a bare pointer to it. A tick that comes after clean-up is ignored.
            const std::weak_ptr<rt::Object> weak = weak_from_this();
            m_SecondListener = second->addEventListener(rt::Event::kTimer, [weak](rt::Event&) {
                const auto self = std::static_pointer_cast<ChallengePlanetInfoDialog>(weak.lock());
                if (self && !self->isCleanedUp())
                    self->setTimeOwned();
            });
        }
        // Sets the first text at once; otherwise the art's own text would stand until the first
        // tick.
        setTimeOwned();
    }
    m_Shared = false;
}

// Called once in the set-up and then on each timer event. An unheld planet returns early, as its
// time text is hidden anyway. The call to updateDisplay refreshes the card and not just this text,
// so changes made elsewhere to button states have to survive it.
void ChallengePlanetInfoDialog::setTimeOwned() {
    if (!m_TimeOwned || !m_DefendingAlliance || !m_ChallengePlanet)
        return;
    m_TimeOwned->setText(ChallengePlanetBinding::timeOwnedString(m_ChallengePlanet->getTimeOwned()));
    updateDisplay();
}

// Also false when there is no record or no player, which keeps the share button hidden in both
// cases.
bool ChallengePlanetInfoDialog::isInvolved() const {
    const auto& player = Player::player();
    if (!m_Record || !player)
        return false;
    return player->playerID == m_Record->m_AttackerId || player->playerID == m_Record->m_DefenderId;
}

// An attacker id of 0 counts as no attacker; the defender's badge is then disabled.
bool ChallengePlanetInfoDialog::checkAttackerId() const {
    return m_Record && m_Record->m_AttackerId != 0;
}

std::shared_ptr<ButtonElement> ChallengePlanetInfoDialog::attackButton() const {
    return findButton("ChallengeBattleButtonMC");
}

// "Owned" means that setPlanet got an alliance from the cache. A planet whose holder was not
// cached is drawn like an unheld one: the badge, the time and the earnings disappear together.
void ChallengePlanetInfoDialog::updateDisplayInternal() {
    const bool owned = m_DefendingAlliance != nullptr;
    // The casts give the list one common element type. The raw pointers are borrowed from the
    // members for the length of the loop, and elements absent from the art are null and skipped.
    for (const HudElement* holderPart : {static_cast<const HudElement*>(m_AllianceInfo.get()),
                                         static_cast<const HudElement*>(m_TimeOwnedLabel.get()),
                                         static_cast<const HudElement*>(m_TimeOwned.get()),
                                         static_cast<const HudElement*>(m_EarnsLabel.get()),
                                         static_cast<const HudElement*>(m_Earns.get())}) {
        if (holderPart)
            holderPart->getDisplay()->setVisible(owned);
    }
    // Only the player's own planet blocks the attack: holder 7 and player alliance 7 disable the
    // button, holder 7 and player alliance 9 enable it. The test of owned comes first because the
    // alliance pointer is null otherwise.
    if (const auto attack = attackButton())
        attack->setEnabled(!(owned && m_DefendingAlliance->id == managers::AllianceManager::playerAllianceId()));
    const auto show = [](const std::shared_ptr<ButtonElement>& button, bool shown) {
        if (!button)
            return;
        button->getDisplay()->setVisible(shown);
        button->setEnabled(shown);
    };
    if (m_Record) {
        show(m_ReplayButton, true);
        // Sharing asks for more than the replay: the player fought in the battle, has not shared
        // it from this dialog yet, and the record names a defender. A battle with defender id 0
        // can be replayed but not shared.
        show(m_ShareButton, isInvolved() && !m_Shared && m_Record->m_DefenderId != 0);
    } else {
        show(m_ReplayButton, false);
        show(m_ShareButton, false);
    }
    if (m_PlanetDefender)
        m_PlanetDefender->setEnabled(checkAttackerId());
    Dialog::updateDisplayInternal();
}

// ---- the buttons ----

void ChallengePlanetInfoDialog::onButtonClick(rt::MouseEvent& event) {
    // An event of another type gives no button and is dropped, and so is a click that arrives
    // after the dialog was closed.
    const auto* buttonEvent = dynamic_cast<const engine::ButtonMouseEvent*>(&event);
    const auto button = buttonEvent ? buttonEvent->targetButtonAs<ButtonElement>() : nullptr;
    if (!button || isClosed())
        return;
    const std::string& type = button->getDisplay()->qualifiedClassName();
    if (type == "CancelButtonMC")
        close();
    else if (type == "ChallengeBattleButtonMC")
        tryStartBattle();
    else if (type == "ReplayButtonMC")
        showreplay();
    else if (type == "ShareButtonMC")
        shareReplay();
    else if (type == "ChallengePlanetDefenderMC")
        tryShowPlayerProfile();
}

// ---- the attack ----

ChallengePlanetInfoDialog::AttackFacts ChallengePlanetInfoDialog::gatherAttackFacts() const {
    using managers::AllianceManager;
    // The values are collected in one place so that decideAttack works on plain numbers without
    // game state. Without a planet the defaults stand, and decideAttack answers NoRoom for them:
    // cooldown 0 passes, room 0 does not.
    AttackFacts facts;
    if (!m_ChallengePlanet)
        return facts;
    facts.cooldown = m_ChallengePlanet->getCooldownTimeRemaining();
    facts.beasts = AllianceManager::getAvailableChallengePets(nullptr).size();
    // A player outside the challenge has no state: no room.
    const auto playerState = AllianceManager::getChallengePlayerState();
    facts.room = playerState ? playerState->getMaxPetsInParty() : 0;
    facts.fuel = planetCardFuel();
    facts.cost = m_ChallengePlanet->getChallengeFuelCost();
    // The count above is asked for without a planet, this one for the planet in question. The
    // difference lets the refusal say whether no beast is available at all or just none for this
    // planet.
    facts.planetBeasts = AllianceManager::getAvailableChallengePets(m_ChallengePlanet.get()).size();
    return facts;
}

// The order decides which message the player sees. With cooldown 0, room 3, beasts 0, fuel 0 and
// cost 2 the answer is NoBeasts, so no fuel is offered for sale to a player who has nothing to
// send. Fuel equal to the cost passes.
ChallengePlanetInfoDialog::AttackCheck ChallengePlanetInfoDialog::decideAttack(const AttackFacts& facts) {
    if (facts.cooldown > 0)
        return AttackCheck::Cooldown;
    if (facts.room <= 0)
        return AttackCheck::NoRoom;
    if (facts.beasts == 0)
        return AttackCheck::NoBeasts;
    if (facts.fuel < facts.cost)
        return AttackCheck::NoFuel;
    if (facts.planetBeasts == 0)
        return AttackCheck::NoBeastsForPlanet;
    return AttackCheck::Passed;
}

// Entered from the attack button and again from buyFuelComplete. It gathers the facts anew on each
// call, because they may have changed while the confirmation was open.
void ChallengePlanetInfoDialog::tryStartBattle() {
    if (!m_ChallengePlanet || isClosed())
        return;
    using managers::AllianceManager;
    switch (checkAttack()) {
    case AttackCheck::Cooldown:
        planetCardInfo("challenge_planet_cooldown_title", "challenge_planet_cooldown_desc");
        return;
    case AttackCheck::NoRoom: {
        // Without a challenge state (not a participant) the counts read 0.
        const auto playerState = AllianceManager::getChallengePlayerState();
        // The message takes its numbers by position: the defending count first, the maximum
        // second.
        auto counts = rt::Array::create();
        counts->push(rt::Value(playerState ? playerState->getDefendingBeastCount() : 0));
        counts->push(rt::Value(playerState ? playerState->getDefendingBeastCountMax() : 0));
        HudCreationManager::infoDialog(
            planetCardMsg("challenge_planet_cooldown_title"),
            managers::LocalizationManager::msg("challenge_planet_maxnumpets_full", rt::Value(counts)));
        return;
    }
    case AttackCheck::NoBeasts:
        planetCardInfo("challenge_planet_cooldown_title", "challenge_no_beasts");
        return;
    case AttackCheck::NoFuel: {
        // NoFuel means the fuel is below the cost, so this is the positive gap: cost 3 with fuel 1
        // asks for 2. The star gems shown are the price of that gap, not of the full cost.
        const int32_t missing = m_ChallengePlanet->getChallengeFuelCost() - planetCardFuel();
        auto options = rt::Object::create();
        options->set("info", rt::Value("challenge_insufficient_fuel"));
        options->set("stargems", rt::Value(AllianceManager::getChallengeAttackChargeCost(missing)));
        // The answer can come after the dialog is gone, so the callback holds it weakly. An answer
        // without a number as its first argument is ignored.
        const std::weak_ptr<rt::Object> weak = weak_from_this();
        HudCreationManager::confirmationDialogUseStarGems(
            [weak](const std::vector<rt::Value>& arguments) {
                const auto self = std::static_pointer_cast<ChallengePlanetInfoDialog>(weak.lock());
                if (self && !arguments.empty() && arguments.front().isNumber())
                    self->buyFuelComplete(arguments.front().toInt32());
            },
            rt::Value(options));
        return;
    }
    case AttackCheck::NoBeastsForPlanet:
        planetCardInfo("challenge_planet_no_valid_pets", "challenge_no_valid_beasts");
        return;
    case AttackCheck::Passed:
        break;
    }
    // The local copy keeps the planet alive through both calls, even if closing leads to
    // cleanupInternal, which clears the member.
    const PlanetPtr planet = m_ChallengePlanet;
    AllianceManager::loadoutForChallengeBattle(planet);
    close();
}

// Goes on only for the star-gem answer. The gap and its price are worked out again: if the
// question was asked for 2 missing fuel and 1 has come back since, only 1 is paid for.
void ChallengePlanetInfoDialog::buyFuelComplete(int32_t result) {
    if (result != ConfirmationDialog::kReturnTypeStarGems || !m_ChallengePlanet || isClosed())
        return;
    const auto& player = Player::player();
    if (!player)
        return;
    const int32_t missing = m_ChallengePlanet->getChallengeFuelCost() - player->getChallengeFuelInt();
    // Fuel that came back while the question was open is not bought again.
    if (missing <= 0) {
        tryStartBattle();
        return;
    }
    const engine::vo::CostVO price(engine::vo::CostVO::kCostTypeCurrency2,
                                   managers::AllianceManager::getChallengeAttackChargeCost(missing), -1);
    // Tested before anything is booked, so a player short of star gems loses nothing and gets no
    // fuel.
    if (!managers::StoreManager::hasCost(price)) {
        HudCreationManager::insufficientFundsStargemsDialog(planetCardMsg("infodialog_20_info"));
        return;
    }
    managers::StoreManager::payCost(price, kFuelPurchaseReason);
    // Adding exactly the gap brings the fuel up to the cost: 1 + 2 = 3 for a cost of 3, which the
    // fuel check accepts.
    player->addChallengeFuel(missing);
    // The server counts the fuel this client saved: it goes out before the start does.
    managers::SaveDataManager::exec();
    tryStartBattle();
}

// ---- the replay ----

void ChallengePlanetInfoDialog::showreplay() {
    if (!m_Record)
        return;
    // The replay starts from a callback of the HUD transition, and the dialog may be closed by
    // then. initReplay tests the record once more for the same reason.
    const std::weak_ptr<rt::Object> weak = weak_from_this();
    HudManager::onTransitionHudElements([weak] {
        const auto self = std::static_pointer_cast<ChallengePlanetInfoDialog>(weak.lock());
        if (self && !self->isClosed())
            self->initReplay();
    });
}

void ChallengePlanetInfoDialog::initReplay() {
    if (!m_Record)
        return;
    // The callback captures nothing, so it can open the challenge map whether or not this dialog
    // still exists.
    HudServices::get().startBattleReplayFromLog(m_Record, [] {
        managers::AllianceManager::showChallengeMap(nullptr, managers::AllianceManager::kShowChallengeMapNormal,
                                                    true);
    });
    // The dialog does not call close() here; it announces the event from its display and leaves
    // the reaction to the listeners.
    rt::Event childClose(std::string(kEventTypeChildClose), true, false);
    getDisplay()->dispatchEvent(childClose);
}

// ---- the share ----

void ChallengePlanetInfoDialog::shareReplay() {
    if (!m_Record)
        return;
    // The message dialog answers later, so this dialog is held weakly and its clean-up state is
    // tested before the share button is touched.
    const std::weak_ptr<rt::Object> weak = weak_from_this();
    HudCreationManager::shareReplayMessageDialog(
        BattleLogRecordBinding::of(m_Record), [weak](const std::vector<rt::Value>& arguments) {
            const auto self = std::static_pointer_cast<ChallengePlanetInfoDialog>(weak.lock());
            if (self && !self->isCleanedUp() && !arguments.empty() && arguments.front().isNumber())
                self->onShareReplay(arguments.front().toInt32());
        });
}

void ChallengePlanetInfoDialog::onShareReplay(int32_t result) {
    if (result != ConfirmationDialog::kReturnTypeTrue || !m_ShareButton)
        return;
    // disable() acts at once, but updateDisplayInternal would enable the button again on the next
    // refresh. m_Shared prevents that: later updates hide the button.
    m_ShareButton->disable();
    m_Shared = true;
}

// ---- the holder's profile ----

void ChallengePlanetInfoDialog::tryShowPlayerProfile() {
    if (!m_Record)
        return;
    // Put up before either path is taken, so each way out has to take it down again:
    // showPlayerProfile does so, and so does the failing branch of the lookup callback.
    HudCreationManager::showLoadingScreen(false);
    if (m_Record->m_AttackerPlayerInfo) {
        showPlayerProfile();
        return;
    }
    const std::weak_ptr<rt::Object> weak = weak_from_this();
    // The callback holds the record strongly and the dialog weakly. The player info is therefore
    // stored even when the dialog has gone, and comparing with m_Record shows whether the dialog
    // still displays the same battle.
    const RecordPtr record = m_Record;
    managers::PlayerInfoManager::getPlayerInfo(
        record->m_AttackerId, [weak, record](const managers::PlayerInfoManager::InfoPtr& info) {
            // Kept with the record: a later open needs no lookup.
            if (info)
                record->m_AttackerPlayerInfo = info;
            const auto self = std::static_pointer_cast<ChallengePlanetInfoDialog>(weak.lock());
            if (!info || !self || self->isClosed() || self->m_Record != record) {
                HudCreationManager::dismissLoadingScreen();
                return;
            }
            self->showPlayerProfile();
        });
}

void ChallengePlanetInfoDialog::showPlayerProfile() {
    // Dismissed before the record is tested, so the loading screen goes away even when there is no
    // profile to show.
    HudCreationManager::dismissLoadingScreen();
    if (!m_Record)
        return;
    HudCreationManager::playerInfoDialog(Player::getInstance(m_Record->m_AttackerId),
                                         PlayerInfoBinding::of(m_Record->m_AttackerPlayerInfo), false);
}

// ---- clean-up ----

void ChallengePlanetInfoDialog::cleanupButtons() {
    for (const auto& button : wiredButtons())
        button->removeClickFunction();
    if (m_PlanetDefender)
        m_PlanetDefender->removeClickFunction();
}

void ChallengePlanetInfoDialog::cleanupInternal() {
    // The buttons are unwired first, while m_Children and m_PlanetDefender still lead to them.
    // Their handlers capture a bare this and must not outlive the dialog.
    cleanupButtons();
    // The id stays kNoListener when the art has no time text or there was no timer, and then
    // nothing is removed. Resetting it keeps a repeated clean-up from removing the listener twice.
    if (const auto& second = managers::TimeManager::secondTimer(); second && m_SecondListener != rt::kNoListener)
        second->removeEventListener(m_SecondListener);
    m_SecondListener = rt::kNoListener;
    removeVariable(HudVariableManager::kValueChallengePlanet);
    for (size_t index = 0; index < m_BoundPets; ++index) {
        removeVariable(HudVariableManager::kValuePet, planetCardPet(index));
        removeVariable(kPlanetCardStatusOverrider, planetCardPet(index));
    }
    // The count, the child name and the friend flag are reset after use, so a second run does not
    // remove these variables again.
    m_BoundPets = 0;
    if (!m_AllianceChildName.empty())
        removeVariable(HudVariableManager::kValueAlliance, m_AllianceChildName);
    m_AllianceChildName.clear();
    if (m_FriendBound)
        removeVariable(HudVariableManager::kValueFriend);
    m_FriendBound = false;
    // Answers that arrive late also test these members: buyFuelComplete stops without a planet,
    // and initReplay and showPlayerProfile stop without a record.
    m_ChallengePlanet = nullptr;
    m_DefendingAlliance = nullptr;
    m_DefendingPets.clear();
    m_Record = nullptr;
    m_Shared = false;
    Dialog::cleanupInternal();
}

} // namespace game::hud::dialog
