/*
 * Runs the dialog shown before an occupation battle, with the player's challenge party facing the
 * monsters of a planet. The constructor takes the enemies from the planet; initVariablesInternal
 * then binds both teams as numbered pet variables and hands them to the two party collections. The
 * start button compares fuel with the planet's cost and either starts the battle and closes, or
 * shows a message. Cancelling opens the loadout for the same planet before closing.
 * cleanupInternal unbinds by the same names, so the slots and enemies recorded at set-up must stay
 * unchanged until then.
 */
#include "game/hud/challenge/OccPreBattleDialog.h"

#include "engine/app/LocalizationManager.h"
#include "engine/creatures/Monster.h"
#include "engine/creatures/Pet.h"
#include "game/hud/ChallengePlanetBinding.h"
#include "game/hud/HudCreationManager.h"
#include "game/hud/HudVariableManager.h"
#include "game/hud/MonsterBinding.h"
#include "game/hud/buttons/BattleStyleButton.h"
#include "game/hud/buttons/ButtonElement.h"
#include "game/hud/common/PartySetupCollection.h"
#include "game/player/Player.h"
#include "managers/alliance/AllianceManager.h"
#include "managers/challenge/ChallengePlanet.h"
#include "managers/challenge/ChallengePlanetValue.h"
#include "rt/display/DisplayObject.h"
#include "rt/events/MouseEvent.h"

#include <string>
#include <utility>

namespace game::hud::dialog {

RT_DEFINE_CLASS(OccPreBattleDialog, "com.vexmoor.game.hud.dialog", Dialog,
                [](rt::ClassBuilder<OccPreBattleDialog>&) {})

namespace {

constexpr std::string_view kOccupationCancel = "cancelButton";
constexpr std::string_view kOccupationStart = "battleButton";
constexpr std::string_view kOccupationStyle = "autoButton";
constexpr std::string_view kOccupationAttackers = "attackers";
constexpr std::string_view kOccupationDefenders = "defenders";
constexpr std::string_view kOccupationStatusOverrider = "petStatusOverrider";
// PetStatusIcon's "show none".
constexpr int32_t kOccupationPetStatusDontShow = 15;

// Builds the per-slot names used for both binding and unbinding: "party" and 2 give "party2".
std::string occupationSlot(std::string_view prefix, size_t index) {
    return std::string(prefix) + std::to_string(index);
}

} // namespace

OccPreBattleDialog::OccPreBattleDialog(const rt::Value& planet)
    : OccPreBattleDialog(managers::ChallengePlanetValue::unwrap(planet)) {}

OccPreBattleDialog::OccPreBattleDialog(PlanetPtr planet)
    : Dialog(createArt(kSymbol), nullptr), m_ChallengePlanet(std::move(planet)) {
    // Without a planet the enemy list stays empty and onStartClick does nothing.
    if (m_ChallengePlanet)
        m_EnemyMonsters = m_ChallengePlanet->getBattleMonsters();
}

OccPreBattleDialog::~OccPreBattleDialog() = default;

void OccPreBattleDialog::constructed() {
    Dialog::constructed();
    // initButtons reads m_CloseButton, which initClose sets, so initClose has to have run by now.
    initButtons();
}

// ---- set-up ----

void OccPreBattleDialog::initVariablesInternal() {
    const auto& player = Player::player();
    addVariable(player ? rt::Value(player) : rt::Value::null(), HudVariableManager::kValuePlayer);
    // shared_from_this needs the dialog to be owned by a shared_ptr already, so this cannot move
    // into the constructor.
    addVariable(rt::Value(shared_from_this()), HudVariableManager::kValueInfo);
    addVariable(ChallengePlanetBinding::ofPlanet(m_ChallengePlanet), HudVariableManager::kValueChallengePlanet);
    addVariable(rt::Value(kOccupationPetStatusDontShow), kOccupationStatusOverrider);

    std::vector<rt::Value> party;
    if (player) {
        const auto pets = player->createPartyAsPets(true, Player::kPartyIdAllianceChallenge, -1);
        for (size_t slot = 0; slot < pets.size(); ++slot) {
            // Empty slots are added to party too, so positions match the slots, but they get no
            // variable. Pets {A, none, B} give three entries, the variables "party0" and "party2",
            // and m_BoundPartySlots {0, 2}.
            party.push_back(MonsterBinding::of(pets[slot]));
            if (!pets[slot])
                continue;
            addVariable(party.back(), HudVariableManager::kValuePet, occupationSlot("party", slot));
            m_BoundPartySlots.push_back(static_cast<int32_t>(slot));
        }
    }
    std::vector<rt::Value> enemies;
    for (size_t index = 0; index < m_EnemyMonsters.size(); ++index) {
        enemies.push_back(MonsterBinding::of(m_EnemyMonsters[index]));
        // Every enemy index is bound, so cleanup can rebuild the names from the size of
        // m_EnemyMonsters alone.
        addVariable(enemies.back(), HudVariableManager::kValuePet, occupationSlot("enemy", index));
    }
    // Either collection may be missing from the art or have another type; the cast then gives null
    // and that side is left out.
    m_Attackers = std::dynamic_pointer_cast<PartySetupCollection>(getChildElementByName(kOccupationAttackers));
    if (m_Attackers)
        m_Attackers->setPartyPets(party);
    m_Defenders = std::dynamic_pointer_cast<PartySetupCollection>(getChildElementByName(kOccupationDefenders));
    if (m_Defenders)
        m_Defenders->setPartyPets(enemies);
    Dialog::initVariablesInternal();
}

void OccPreBattleDialog::initCompletedInternal() {
    // Needs m_Attackers and m_Defenders, which initVariablesInternal looks up.
    PartySetupCollection::slideInFacing(m_Attackers, m_Defenders);
    Dialog::initCompletedInternal();
}

void OccPreBattleDialog::initClose() {
    // Wired by initButtons: its close leads back to the team editor.
    m_CloseButton = std::dynamic_pointer_cast<ButtonElement>(getChildElementByName(kOccupationCancel));
}

void OccPreBattleDialog::initButtons() {
    // The click functions capture a raw this, which is why cleanupInternal removes them from the
    // buttons.
    if (m_CloseButton)
        m_CloseButton->addClickFunction([this](rt::MouseEvent& event) { onCloseClick(event); });
    m_StartButton = std::dynamic_pointer_cast<ButtonElement>(getChildElementByName(kOccupationStart));
    if (m_StartButton)
        m_StartButton->addClickFunction([this](rt::MouseEvent&) { onStartClick(); });
    m_BattleStyleButton = std::dynamic_pointer_cast<BattleStyleButton>(getChildElementByName(kOccupationStyle));
    if (m_BattleStyleButton)
        m_BattleStyleButton->addClickFunction([this](rt::MouseEvent&) { onBattleStyleClick(); });
}

// ---- the buttons ----

void OccPreBattleDialog::onStartClick() {
    // A click that arrives after closing is ignored, so one dialog does not start a second battle.
    if (isClosed() || !m_ChallengePlanet)
        return;
    const auto& player = Player::player();
    // Fuel regenerates continuously: a fraction short of the cost is short.
    if (player && player->getChallengeFuel() >= m_ChallengePlanet->getChallengeFuelCost()) {
        startBattle();
        return;
    }
    // Also reached when there is no player. The dialog is not closed here, so the player can try
    // again later.
    HudCreationManager::infoDialog(managers::LocalizationManager::msg("challenge_occupation_title"),
                                   managers::LocalizationManager::msg("challenge_insufficient_fuel"));
}

void OccPreBattleDialog::startBattle() {
    // The local copy keeps the planet alive through the call, even if cleanupInternal runs
    // meanwhile and clears the member.
    const PlanetPtr planet = m_ChallengePlanet;
    managers::AllianceManager::startChallengeBattle(planet);
    close();
}

void OccPreBattleDialog::onBattleStyleClick() {
    if (const auto& player = Player::player())
        player->toggleBattleStyle();
    // The style is toggled on the player, not on the button, so the button has to be told to
    // redraw.
    if (m_BattleStyleButton)
        m_BattleStyleButton->updateDisplay();
}

void OccPreBattleDialog::onCloseClick(rt::MouseEvent& event) {
    if (isClosed())
        return;
    const PlanetPtr planet = m_ChallengePlanet;
    // The loadout is requested before the base class closes the dialog, while the planet is still
    // held; cleanupInternal clears it.
    managers::AllianceManager::loadoutForChallengeBattle(planet);
    Dialog::onCloseClick(event);
}

// ---- clean-up ----

void OccPreBattleDialog::cleanupInternal() {
    m_ChallengePlanet = nullptr;
    // The cast gives all three entries the same pointer type, which the braced list needs. Buttons
    // that were not found are null and skipped.
    for (const auto& button : {m_CloseButton, m_StartButton,
                               std::static_pointer_cast<ButtonElement>(m_BattleStyleButton)}) {
        if (button)
            button->removeClickFunction();
    }
    removeVariable(HudVariableManager::kValuePlayer);
    removeVariable(HudVariableManager::kValueInfo);
    removeVariable(HudVariableManager::kValueChallengePlanet);
    removeVariable(kOccupationStatusOverrider);
    // Goes by the recorded slots, so variables are removed just for the slots that held a pet.
    for (const int32_t slot : m_BoundPartySlots)
        removeVariable(HudVariableManager::kValuePet, occupationSlot("party", static_cast<size_t>(slot)));
    m_BoundPartySlots.clear();
    // Must run before m_EnemyMonsters is cleared below, because its size decides which names are
    // unbound.
    for (size_t index = 0; index < m_EnemyMonsters.size(); ++index)
        removeVariable(HudVariableManager::kValuePet, occupationSlot("enemy", index));
    if (m_Attackers)
        m_Attackers->removeGivenPets();
    if (m_Defenders)
        m_Defenders->removeGivenPets();
    m_EnemyMonsters.clear();
    Dialog::cleanupInternal();
}

} // namespace game::hud::dialog
