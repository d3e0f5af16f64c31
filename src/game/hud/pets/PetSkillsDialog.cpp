/*
 * Lets the player settle a pet's open skill choices and writes them to the pet only on
 * confirmation. Each redraw puts both evolutions into one of four states: unreached, option a
 * taken, option b taken, or open. Only an open one gets click handlers and a picked button. Clicks
 * merely move that pick between the two buttons; confirming parses the picked buttons' display
 * names into option and evolution. Throughout, deselect() marks the picked button and select() the
 * other, the reverse of what the names suggest.
 */
#include "game/hud/pets/PetSkillsDialog.h"

#include "engine/app/LocalizationManager.h"
#include "engine/creatures/Pet.h"
#include "engine/events/ButtonMouseEvent.h"
#include "game/hud/HudCreationManager.h"
#include "game/hud/HudVariableManager.h"
#include "game/hud/MonsterBinding.h"
#include "game/hud/buttons/ButtonElement.h"
#include "game/player/Player.h"
#include "rt/app/Log.h"
#include "rt/display/DisplayObjectContainer.h"
#include "rt/geom/ColorTransform.h"
#include "rt/lang/Num.h"

#include <string>
#include <utility>

namespace game::hud::dialog {

namespace {

constexpr const char* kPetSkillsLog = "PetSkillsDialog";
constexpr double kFixedAlpha = 0.3;
// The names carry meaning: option letter, "$", evolution number. confirmEvoSkillOption() reads
// them by character position, so the art and this list must keep that form.
constexpr const char* kOptionButtons[] = {"a$1", "b$1", "a$2", "b$2"};

} // namespace

RT_DEFINE_CLASS(PetSkillsDialog, "com.vexmoor.game.hud.dialog", Dialog, [](rt::ClassBuilder<PetSkillsDialog>&) {})

PetSkillsDialog::PetSkillsDialog(PetPtr pet) : Dialog(createArt("PetSkillsDialogMC"), nullptr), m_Pet(std::move(pet)) {}

PetSkillsDialog::~PetSkillsDialog() = default;

// Any number other than 1 yields the slot of evolution 2.
const std::shared_ptr<ButtonElement>& PetSkillsDialog::selectedOption(int32_t evolution) const {
    return evolution == 1 ? m_SelectedOptionOne : m_SelectedOptionTwo;
}

void PetSkillsDialog::initVariablesInternal() {
    // The pet is bound before the base set-up runs, so it is already available there.
    addVariable(MonsterBinding::of(m_Pet), HudVariableManager::kValuePet);
    Dialog::initVariablesInternal();
}

// The confirm commits and closes, so the plain close is not wired to it; the
// back key leaves without a choice.
void PetSkillsDialog::initClose() {
    m_CloseButton = findButton("ConfirmButtonMC");
    if (m_CloseButton)
        m_CloseButton->addClickFunction([this](rt::MouseEvent& event) { confirmEvoSkillOption(event); });
}

void PetSkillsDialog::updateDisplayInternal() {
    // The pet is taken from the bound variable, not from m_Pet; without one the options keep their
    // present look.
    if (const auto pet = MonsterBinding::pet(getValue(HudVariableManager::kValuePet))) {
        redrawEvolution(*pet, 1);
        redrawEvolution(*pet, 2);
    }
    Dialog::updateDisplayInternal();
}

void PetSkillsDialog::redrawEvolution(const engine::Pet& pet, int32_t evolution) {
    const std::string number = std::to_string(evolution);
    const std::string option = pet.getEvolutionSkillOption(evolution);
    auto* container = getDisplayAsContainer();
    const auto arrowA = container ? container->getChildByName("arrowa$" + number) : nullptr;
    const auto arrowB = container ? container->getChildByName("arrowb$" + number) : nullptr;
    const auto buttonA = std::dynamic_pointer_cast<ButtonElement>(getChildElementByName("a$" + number));
    const auto buttonB = std::dynamic_pointer_cast<ButtonElement>(getChildElementByName("b$" + number));
    auto& picked = evolution == 1 ? m_SelectedOptionOne : m_SelectedOptionTwo;
    // Cleared first, so that every path except the open choice leaves null, which confirming reads
    // as "no pick here". A redraw also puts an open choice back on option a.
    picked = nullptr;
    if (!buttonA || !buttonB) {
        rt::Log::error(kPetSkillsLog, "the art lacks an option button of evolution " + number);
        return;
    }
    // Stored under each button's own name, so that onButtonClicked() can tell from the clicked
    // button which evolution it belongs to.
    addVariable(rt::Value(evolution), HudVariableManager::kValueInfo, buttonA->getDisplay()->name());
    addVariable(rt::Value(evolution), HudVariableManager::kValueInfo, buttonB->getDisplay()->name());
    buttonA->select();
    buttonB->select();
    // Handlers from an earlier redraw go first; otherwise they could pile up, or stay on a choice
    // that has since been decided. Only the open branch below adds them again.
    buttonA->removeClickFunction();
    buttonB->removeClickFunction();
    const auto hide = [](const std::shared_ptr<rt::DisplayObject>& arrow) {
        if (arrow)
            arrow->setVisible(false);
    };
    const auto fix = [](const std::shared_ptr<ButtonElement>& button) {
        button->getDisplay()->setAlpha(kFixedAlpha);
        button->setScaleWithClick(false);
    };
    // Tested before the options, so an evolution the pet has not reached is never offered, even if
    // its choice counts as undetermined.
    if (pet.getEvolutionStage() < evolution) {
        hide(arrowA);
        hide(arrowB);
    } else if (option == engine::Monster::kEvolutionSkillOptionA) {
        // The arrow of the option taken stays, and both buttons are faded because neither can be
        // changed any more; only the taken one is marked as picked.
        hide(arrowB);
        fix(buttonA);
        buttonA->deselect();
        fix(buttonB);
    } else if (option == engine::Monster::kEvolutionSkillOptionB) {
        hide(arrowA);
        fix(buttonB);
        buttonB->deselect();
        fix(buttonA);
    } else if (pet.hasUndeterminedEvolutionSkillOption(evolution)) {
        // Option a is picked in advance, so confirming without a single click stores "a" for this
        // evolution.
        buttonA->deselect();
        picked = buttonA;
        buttonA->addClickFunction([this](rt::MouseEvent& event) { onButtonClicked(event); });
        buttonB->addClickFunction([this](rt::MouseEvent& event) { onButtonClicked(event); });
        for (const auto& arrow : {arrowA, arrowB}) {
            if (arrow)
                arrow->setColorTransform(rt::ColorTransform(1, 1, 0, 1));
        }
    } else {
        hide(arrowA);
        hide(arrowB);
    }
}

void PetSkillsDialog::onButtonClicked(rt::MouseEvent& event) {
    auto* click = dynamic_cast<engine::ButtonMouseEvent*>(&event);
    const auto button = click ? click->targetButtonAs<ButtonElement>() : nullptr;
    if (!button)
        return;
    const int32_t evolution = button->getValue(HudVariableManager::kValueInfo).toInt32();
    // Without this check any value other than 1, such as 0, would land in the slot of evolution 2.
    if (evolution != 1 && evolution != 2)
        return;
    auto& picked = evolution == 1 ? m_SelectedOptionOne : m_SelectedOptionTwo;
    // The old pick is unmarked before the new one is marked. In this order, clicking the button
    // already picked leaves it picked.
    if (picked)
        picked->select();
    picked = button;
    picked->deselect();
}

void PetSkillsDialog::confirmEvoSkillOption(rt::MouseEvent&) {
    using managers::LocalizationManager;
    if (!m_SelectedOptionOne && !m_SelectedOptionTwo) {
        HudCreationManager::infoDialog(LocalizationManager::msg("infodialog_33_title"),
                                       LocalizationManager::msg("infodialog_63_info"));
        return;
    }
    const auto pet = MonsterBinding::pet(getValue(HudVariableManager::kValuePet));
    if (!pet)
        return;
    // The braced list copies both pointers, so the loop works on the picks as they stood at the
    // click, even if the members were reset meanwhile.
    for (const auto& picked : {m_SelectedOptionOne, m_SelectedOptionTwo}) {
        if (!picked)
            continue;
        // "b$2": option b of evolution 2.
        const std::string& name = picked->getDisplay()->name();
        if (name.size() < 3)
            continue;
        // For "b$2", substr(2, 1) is "2" and substr(0, 1) is "b", which stores option b for
        // evolution 2.
        pet->setEvolutionSkillOption(rt::num::toInt32(rt::num::toNumber(name.substr(2, 1))), name.substr(0, 1));
    }
    if (const auto& player = Player::player()) {
        if (!player->hasOwnedMonsterByIdAndEvolution(pet->id(), pet->getEvolutionStage()))
            player->setMonsterEncounterDataOwned(pet->id(), pet->getEvolutionStage());
    }
    close();
}

void PetSkillsDialog::onAndroidBackButton() {
    // Keeps a back key pressed after a confirmation from marking the closed dialog as left.
    if (isClosed())
        return;
    // Set before close(), so that anything reacting to the closing already sees wasLeft() as true.
    m_Left = true;
    close();
}

void PetSkillsDialog::cleanupInternal() {
    // Undoes what redrawEvolution() attached to each button. The click handlers capture this
    // dialog, so they must not outlive it.
    for (const char* name : kOptionButtons) {
        if (const auto button = std::dynamic_pointer_cast<ButtonElement>(getChildElementByName(name))) {
            button->removeClickFunction();
            removeVariable(HudVariableManager::kValueInfo, name);
        }
    }
    removeVariable(HudVariableManager::kValuePet);
    m_SelectedOptionOne = nullptr;
    m_SelectedOptionTwo = nullptr;
    m_Pet = nullptr;
    Dialog::cleanupInternal();
}

} // namespace game::hud::dialog
