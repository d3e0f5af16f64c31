/*
 * Shows a pet just obtained and routes the player's choice to placement, sale or species
 * information. The constructor parks the pet in m_PetHold until initVariablesInternal moves it
 * into the "pet" binding; from then on the methods fetch it through pet(). Placing closes the
 * dialog first and then starts the placement. Selling opens a confirmation whose callback comes
 * back to onSellComplete while this dialog is still open, and the confirmation then sells the pet
 * and closes it.
 */
#include "game/hud/pets/NewPetDialog.h"

#include "engine/app/LocalizationManager.h"
#include "engine/creatures/MonsterTag.h"
#include "engine/creatures/Pet.h"
#include "game/hud/HudCreationManager.h"
#include "game/hud/HudServices.h"
#include "game/hud/HudVariableManager.h"
#include "game/hud/MonsterBinding.h"
#include "game/hud/buttons/ButtonElement.h"
#include "game/hud/common/HudText.h"
#include "game/player/Player.h"
#include "managers/buildings/BuildingManager.h"
#include "managers/session/StatsManager.h"
#include "rt/display/DisplayObjectContainer.h"
#include "rt/events/MouseEvent.h"
#include "rt/lang/Array.h"
#include "rt/lang/Object.h"

#include <utility>

namespace game::hud::dialog {

RT_DEFINE_CLASS(NewPetDialog, "com.vexmoor.game.hud.dialog", Dialog, [](rt::ClassBuilder<NewPetDialog>&) {})

NewPetDialog::NewPetDialog(PetPtr pet, std::string source, Callback callback)
    : Dialog(createArt("NewPetDialogMC"), nullptr), m_Callback(std::move(callback)), m_PetHold(std::move(pet)),
      m_Source(std::move(source)) {}

NewPetDialog::PetPtr NewPetDialog::pet() const {
    return MonsterBinding::pet(getValue(HudVariableManager::kValuePet));
}

void NewPetDialog::constructed() {
    Dialog::constructed();
    initButtons();
}

void NewPetDialog::initButtons() {
    const auto& player = Player::player();
    m_SellButton = findButton("SellDialogButtonMC");
    if (m_SellButton) {
        // Without a player the button is disabled too. The click function is attached in either
        // case.
        if (!player || !player->canSellPet())
            m_SellButton->disable();
        m_SellButton->addClickFunction([this](rt::MouseEvent&) { onSellClick(); });
    }
    m_PlaceButton = findButton("PlacePetButtonMC");
    if (m_PlaceButton) {
        m_PlaceButton->addClickFunction([this](rt::MouseEvent&) { onPlaceClick(); });
        // Registered under a fixed name, so cleanupInternal has to take it out again when the
        // button exists.
        HudServices::get().addTutorialTarget(kPlaceTarget, m_PlaceButton->getDisplay());
    }
    // Replaces the click its own class gave it (the bestiary).
    m_MoreInfoButton = std::dynamic_pointer_cast<ButtonElement>(getChildElementByName("beastInfoButton"));
    if (m_MoreInfoButton)
        m_MoreInfoButton->addClickFunction([this](rt::MouseEvent&) { showMoreInfo(); });
}

void NewPetDialog::initVariablesInternal() {
    addVariable(MonsterBinding::of(m_PetHold), HudVariableManager::kValuePet);
    const auto& player = Player::player();
    // Compares species ids, not pets: the "newText" marker is hidden as soon as the player has
    // owned this species. Without a pet, tag or player it stays as the art has it.
    if (m_PetHold && m_PetHold->tag() && player && player->hasOwnedMonsterById(m_PetHold->tag()->id)) {
        if (auto* container = getDisplayAsContainer()) {
            if (const auto marker = container->getChildByName("newText"))
                marker->setVisible(false);
        }
    }
    // Still reads m_PetHold, so it has to come before the reset below.
    if (auto rarity = std::dynamic_pointer_cast<HudText>(getChildElementByName("petRarity")))
        rarity->setText(m_PetHold ? m_PetHold->getRarityName() : std::string());
    // From here on the binding holds the pet.
    m_PetHold = nullptr;
    Dialog::initVariablesInternal();
}

void NewPetDialog::showMoreInfo() {
    // Opens the species at stage 0, while the pet card passes the pet's own evolution stage.
    if (const auto shown = pet())
        HudCreationManager::beastInfoDialog(shown->tag(), 0);
}

void NewPetDialog::onPlaceClick() {
    // Taken first: the close lets go of the binding and the callback.
    const auto self = shared_from_this();
    const auto placed = pet();
    const Callback callback = m_Callback;
    const std::string source = m_Source;
    close();
    // The dialog has closed by this point in any case; without a pet or a callback no placement
    // follows.
    if (!placed || !callback)
        return;
    // Left at its default for a player who may sell. Otherwise, or without a player, it carries
    // showCancelButton = false.
    rt::Value options;
    const auto& player = Player::player();
    if (!player || !player->canSellPet()) {
        auto noCancel = rt::Object::create();
        noCancel->set("showCancelButton", rt::Value(false));
        options = rt::Value(noCancel);
    }
    // The placement takes a continuation without parameters, so the callback is wrapped to receive
    // an empty argument list. The wrapper owns a copy and does not depend on the closed dialog.
    managers::BuildingManager::startNewPetPlacement(
        placed->getIndex(), source, [callback] { callback({}); }, options);
}

void NewPetDialog::onSellClick() {
    const auto sold = pet();
    if (!sold)
        return;
    using managers::LocalizationManager;
    // The message takes its parameters as an array; the sell value is the one entry.
    auto values = rt::Array::create();
    values->push(rt::Value(sold->calcSellValue()));
    auto data = rt::Object::create();
    data->set("title", rt::Value(LocalizationManager::msg("confirmation_dialog_confirm")));
    data->set("info", rt::Value(LocalizationManager::msg("sell_pet_for_lunar", rt::Value(values))));
    data->set("pet", MonsterBinding::of(sold));
    data->set("fromDialog", rt::Value(shared_from_this()));
    // A weak pointer, so the confirmation does not keep this dialog alive. The cleaned-up test is
    // needed as well, since an object that others still hold can outlive its clean-up and has no
    // pet or callback by then.
    const std::weak_ptr<NewPetDialog> asking = sharedAs<NewPetDialog>();
    HudCreationManager::confirmationDialogSellPetFromIncubation(
        [asking](const std::vector<rt::Value>&) {
            if (const auto alive = asking.lock(); alive && !alive->isCleanedUp())
                alive->onSellComplete();
        },
        rt::Value(data));
}

// Reports the sale before the continuation runs; a pet or tag that cannot be read is reported as
// monster -1.
void NewPetDialog::onSellComplete() {
    const auto sold = pet();
    auto params = rt::Object::create();
    params->set("funnel", rt::Value("sell"));
    params->set("source", rt::Value(m_Source));
    params->set("monster", rt::Value(sold && sold->tag() ? sold->tag()->id : -1));
    managers::StatsManager::event("new_pet", params);
    if (m_Callback) {
        // Called through a copy: if the continuation closes this dialog, cleanupInternal clears
        // m_Callback, which would destroy the callable while it runs.
        const Callback callback = m_Callback;
        callback({});
    }
}

void NewPetDialog::cleanupInternal() {
    removeVariable(HudVariableManager::kValuePet);
    if (m_SellButton)
        m_SellButton->removeClickFunction();
    if (m_PlaceButton) {
        m_PlaceButton->removeClickFunction();
        HudServices::get().removeTutorialTarget(kPlaceTarget, nullptr);
    }
    if (m_MoreInfoButton)
        m_MoreInfoButton->removeClickFunction();
    m_Callback = nullptr;
    Dialog::cleanupInternal();
}

} // namespace game::hud::dialog
