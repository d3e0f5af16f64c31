// The pet card's sale and move: the checks that the pet is free, the sale
// confirmation answered by the economy, the tile selection of a new home.

#include "game/hud/pets/PetInfoDialog.h"

#include "engine/app/LocalizationManager.h"
#include "engine/creatures/Pet.h"
#include "engine/records/BuildingAppointmentDataVO.h"
#include "game/hud/HudCreationManager.h"
#include "game/hud/HudVariableManager.h"
#include "game/hud/MonsterBinding.h"
#include "game/hud/pets/ConfirmationDialogSellPet.h"
#include "game/player/Player.h"
#include "game/tournament/MPTournamentManager.h"
#include "managers/alliance/AllianceManager.h"
#include "managers/buildings/BuildingManager.h"
#include "managers/buildings/EconomyServices.h"
#include "rt/lang/Object.h"

#include <memory>

namespace game::hud::dialog {

namespace {

using managers::LocalizationManager;

// Why the pet may not be given up, as an information dialog; false when it is free.
// giveUpTitle and giveUpText name the refusal of a player who would keep too few pets.
bool petInfoRefusesGivingUp(const engine::Pet& pet, const char* giveUpTitle, const char* giveUpText) {
    const auto refuse = [](const char* title, const char* text) {
        HudCreationManager::infoDialog(LocalizationManager::msg(title), LocalizationManager::msg(text));
        return true;
    };
    if (pet.inBreeding())
        return refuse("infodialog_8_title", "infodialog_9_info");
    if (pet.inFusion())
        return refuse("infodialog_8_title", "infodialog_53_info");
    if (MPTournamentManager::getPetIsInMPTournament(pet))
        return refuse("infodialog_8_title", "tournament_pet_error");
    const auto& player = Player::player();
    if (!player || !player->canRemovePet(pet))
        return refuse(giveUpTitle, giveUpText);
    return false;
}

} // namespace

void PetInfoDialog::onSellClick() {
    if (!m_PetInfo || petInfoRefusesGivingUp(*m_PetInfo, "infodialog_10_title", "infodialog_11_info"))
        return;
    const std::string info = managers::AllianceManager::getPetIsDefendingChallengePlanet(*m_PetInfo)
                                 ? LocalizationManager::msg("infodialog_67_info")
                                 : std::string();
    auto options = rt::Object::create();
    options->set("title", rt::Value(LocalizationManager::msg("infodialog_9_title")));
    options->set("info", rt::Value(info));
    options->set("pet", getValue(HudVariableManager::kValuePet));
    options->set("fromDialog", rt::Value(shared_from_this()));
    HudCreationManager::confirmationDialogSellPet(
        ConfirmationDialogSellPet::toEconomy(&managers::BuildingManager::sellPetConfirmation), rt::Value(options));
}

void PetInfoDialog::onPlaceClick() {
    if (!m_PetInfo)
        return;
    const int32_t status = m_PetInfo->canMove();
    if (status == engine::Pet::kPetStatusInBreeding || status == engine::Pet::kPetStatusInFusion) {
        HudCreationManager::infoDialog(
            LocalizationManager::msg("infodialog_8_title"),
            LocalizationManager::msg(status == engine::Pet::kPetStatusInBreeding ? "infodialog_9_info"
                                                                                  : "infodialog_53_info"));
        return;
    }
    using managers::BuildingManager;
    const auto home = m_ParentHabitat;
    const auto job = BuildingManager::getAppointmentData(home, BuildingManager::kAppointmentTypeFarm, m_HabitatSlot);
    if (!job)
        return;
    const int32_t petIndex = job->getPetIndex();
    const auto validate = [petIndex](const std::shared_ptr<engine::Tile>& tile) {
        const auto& player = Player::player();
        return BuildingManager::validPetPlacementLocation(player ? player->getPetByPetIndex(petIndex) : nullptr,
                                                          nullptr, tile);
    };
    // The selection outlives the card: it holds the job and the old home itself.
    const auto complete = [home, job](const std::shared_ptr<engine::Tile>& tile) {
        BuildingManager::finalizePlacePet(home, job, tile);
    };
    managers::EconomyServices::get().startTileSelect(validate, complete, nullptr, &BuildingManager::invalidPetLocation,
                                                     1, rt::Value::null());
    close();
}

} // namespace game::hud::dialog
