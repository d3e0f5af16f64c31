/*
 * Shows the end of a battle on the frame that matches its outcome and passes the player's choice
 * to the base confirmation dialog. The constructor picks the frame, bindParty publishes the
 * party's pets to the art, and cleanupInternal takes back what was bound. A choice made through
 * choose runs the same accept and decline handlers as the dialog's own.
 */
#include "game/hud/battle/BattleResultDialog.h"

#include "engine/creatures/Pet.h"
#include "game/hud/HudVariableManager.h"
#include "game/hud/MonsterBinding.h"
#include "game/hud/buttons/ButtonElement.h"
#include "game/hud/common/PetProfileIcon.h"
#include "game/player/Player.h"
#include "managers/ui/TipsManager.h"
#include "managers/ui/vo/GameplayTipVO.h"
#include "rt/display/MovieClip.h"
#include "rt/events/MouseEvent.h"

#include <utility>

namespace game::hud::dialog {

namespace {

constexpr std::string_view kResultPet = HudVariableManager::kValuePet;
constexpr std::string_view kResultStatusOverrider = HudVariableManager::kValuePetStatusOverrider;

// Names one slot's variable: slot 3 gives the value name followed by "3".
std::string resultPetSlot(int32_t slot) { return std::string(kResultPet) + std::to_string(slot); }

} // namespace

RT_DEFINE_CLASS(BattleResultDialog, "com.vexmoor.game.hud.dialog", ConfirmationDialog,
                [](rt::ClassBuilder<BattleResultDialog>& c) {
                    // Registers the tip under its name, so it can be read without a C++ call.
                    c.reader("getBattleTip", &BattleResultDialog::getBattleTip);
                })

BattleResultDialog::BattleResultDialog(std::string_view art, Callback callback, const battle::BattleOutcome& outcome,
                                       int32_t partyId, uint32_t tipCategory)
    : ConfirmationDialog(createArt(art), nullptr, std::move(callback), rt::Value::null()), m_Outcome(outcome),
      m_PartyId(partyId), m_TipCategory(tipCategory) {
    // Chosen before the art is walked, so the elements are the frame's.
    if (auto* root = dynamic_cast<rt::MovieClip*>(m_Display.get()))
        root->gotoAndStop(m_Outcome.victory ? "victory" : "defeat");
}

BattleResultDialog::~BattleResultDialog() = default;

// All six slots are bound, also those without a pet or when there is no player, so that clean-up
// can remove the same six names without asking who was there.
void BattleResultDialog::bindParty() {
    addVariable(rt::Value(static_cast<int32_t>(PetStatusIcon::kPetStatusDontShow)), kResultStatusOverrider);
    const auto& player = Player::player();
    for (int32_t slot = 0; slot < kPartySlots; ++slot) {
        const auto pet = player ? player->getPetFromPartySlot(slot, m_PartyId) : nullptr;
        addVariable(MonsterBinding::of(pet), kResultPet, resultPetSlot(slot));
    }
    m_PartyBound = true;
}

// The manager is asked again on each call; the dialog does not store the tip.
std::string BattleResultDialog::getBattleTip() const {
    const auto tip = managers::TipsManager::getTipFromCategory(m_TipCategory, true);
    return tip ? tip->getTipText() : std::string();
}

void BattleResultDialog::initButtons() {
    m_AcceptButton = findButton("DoneButtonMC");
    if (m_AcceptButton)
        m_AcceptButton->addClickFunction([this](rt::MouseEvent& event) { onAcceptClick(event); });
}

void BattleResultDialog::choose(int32_t returnType) {
    // Declining takes three things: the value kReturnTypeFalse, a button from againButton, and a
    // click function on it. If one is missing, the choice falls through to accept, so a 0 given to
    // a dialog without a decline button acts as Done.
    const auto& again = againButton();
    if (returnType == kReturnTypeFalse && again && again->getClickFunction())
        withBackKeyEvent([this](rt::MouseEvent& event) { onDeclineClick(event); });
    else
        withBackKeyEvent([this](rt::MouseEvent& event) { onAcceptClick(event); });
}

void BattleResultDialog::cleanupInternal() {
    // Variables are removed only if bindParty ran, and clearing the flag keeps a second clean-up
    // from removing them again.
    if (m_PartyBound) {
        for (int32_t slot = 0; slot < kPartySlots; ++slot)
            removeVariable(kResultPet, resultPetSlot(slot));
        removeVariable(kResultStatusOverrider);
        m_PartyBound = false;
    }
    ConfirmationDialog::cleanupInternal();
}

} // namespace game::hud::dialog
