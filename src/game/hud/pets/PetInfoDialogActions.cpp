// The pet card's sale and move: the checks that the pet is free, the sale
// confirmation answered by the economy, the tile selection of a new home.

#include "game/hud/pets/PetInfoDialog.h"

#include "engine/app/LocalizationManager.h"
#include "engine/creatures/Pet.h"
#include "engine/records/BuildingAppointmentDataVO.h"
#include "game/hud/HudCreationManager.h"
#include "game/hud/HudVariableManager.h"
#include "game/hud/MonsterBinding.h"
#include "game/hud/buttons/ButtonElement.h"
#include "game/hud/main/TargetTileValues.h"
#include "game/hud/pets/ConfirmationDialogSellPet.h"
#include "game/player/Player.h"
#include "game/tournament/MPTournamentManager.h"
#include "managers/alliance/AllianceManager.h"
#include "managers/buildings/BuildingManager.h"
#include "managers/assets/UIManager.h"
#include "managers/buildings/EconomyServices.h"
#include "managers/session/TimeManager.h"
#include "managers/sound/SoundManager.h"
#include "rt/lang/Array.h"
#include "rt/lang/Object.h"

#include <memory>

namespace game::hud::dialog {

namespace {

using managers::LocalizationManager;

// Why the pet may not be given up, as an information dialog; false when it is free.
// giveUpTitle and giveUpText name the refusal of a player who would keep too few pets.
bool petInfoRefusesGivingUp(const engine::Pet& pet, const char* giveUpTitle, const char* giveUpText) {
    // Shows the refusal and returns true, so that a check below can end the function with a single
    // return.
    const auto refuse = [](const char* title, const char* text) {
        HudCreationManager::infoDialog(LocalizationManager::msg(title), LocalizationManager::msg(text));
        return true;
    };
    // The first check that matches wins, so the player sees one dialog at most: a pet that is both
    // in breeding and in a tournament is refused for the breeding.
    if (pet.inBreeding())
        return refuse("infodialog_8_title", "infodialog_9_info");
    if (pet.inFusion())
        return refuse("infodialog_8_title", "infodialog_53_info");
    if (MPTournamentManager::getPetIsInMPTournament(pet))
        return refuse("infodialog_8_title", "tournament_pet_error");
    // Without a player the pet is refused as well, with the caller's own title and text. A false
    // result therefore also means that a player was there and may part with the pet.
    const auto& player = Player::player();
    if (!player || !player->canRemovePet(pet))
        return refuse(giveUpTitle, giveUpText);
    return false;
}

} // namespace

// The card's own pet passes the general checks first, then the crystallizer is asked about the pet
// held in the HUD variable. A pet that isTopBeast picks out gets an extra warning, answered in
// doubleCheckPlayerCrystalize; for the others the confirmation opens at once.
void PetInfoDialog::onCrystalizeClick() {
    managers::SoundManager::playById(managers::UIManager::getDefaultButtonSound(), 0, rt::Value::null());
    if (!m_PetInfo || petInfoRefusesGivingUp(*m_PetInfo, "infodialog_11_title", "infodialog_12_info"))
        return;
    const auto pet = MonsterBinding::pet(getValue(HudVariableManager::kValuePet));
    const auto& player = Player::player();
    const auto crystallizers = player ? player->getBuildingTiles("crystallizer") : std::nullopt;
    const auto refuse = [](const char* title, const char* text) {
        HudCreationManager::infoDialog(LocalizationManager::msg(title), LocalizationManager::msg(text));
    };
    // A missing pet, a missing player and a missing crystallizer share one message. The list has a
    // value only when there is a player, so past this test player can be used without another
    // check, as the isTopBeast call does.
    if (!pet || !crystallizers || crystallizers->empty()) {
        refuse("infodialog_11_title", "infodialog_38_info");
        return;
    }
    using managers::BuildingManager;
    managers::AppointmentOptions check;
    check.petIndex = pet->getIndex();
    // The first crystallizer stands for all of them. showCrystalizeConfirmation takes front() as
    // well; if one of the two chose another tile, the check would speak for a different building
    // than the one used.
    const int32_t code = BuildingManager::canScheduleAppointment(
        crystallizers->front(), BuildingManager::kAppointmentTypeDefault, BuildingManager::kAppointmentSlotIdle, check);
    if (code == BuildingManager::kAppointmentErrorBuildingUpgrading) {
        refuse("infodialog_11_title", "crystallizer_upgrade_error");
    } else if (code == BuildingManager::kAppointmentErrorInsufficientQuality) {
        refuse("infodialog_11_title", "infodialog_65_info");
    } else if (code == BuildingManager::kAppointmentErrorInsufficientStorage) {
        refuse("infodialog_3_title", "infodialog_37_info");
    } else if (code != BuildingManager::kAppointmentErrorNone) {
        // Catches the codes that have no message of their own, so that an unlisted error still
        // stops the crystallization.
        refuse("infodialog_11_title", "infodialog_52_info");
    } else if (player->isTopBeast(pet, 10)) {
        auto warning = rt::Object::create();
        warning->set("title", rt::Value(LocalizationManager::msg("tutorial_dialog_496_title")));
        warning->set("info", rt::Value(LocalizationManager::msg("tutorial_dialog_119_desc")));
        // Held weakly, so that the open warning does not keep the card alive and an answer after
        // its clean-up is dropped.
        const std::weak_ptr<PetInfoDialog> card = sharedAs<PetInfoDialog>();
        HudCreationManager::confirmationDialogSimple(
            [card](const std::vector<rt::Value>& answer) {
                if (const auto alive = card.lock(); alive && !alive->isCleanedUp())
                    alive->doubleCheckPlayerCrystalize(answer.empty() ? 0 : answer[0].toInt32());
            },
            rt::Value(warning));
    } else {
        showCrystalizeConfirmation();
    }
}

void PetInfoDialog::doubleCheckPlayerCrystalize(int32_t result) {
    // Another answer ends the attempt with nothing to undo, since the steps so far only checked
    // and asked.
    if (result == ConfirmationDialog::kReturnTypeTrue)
        showCrystalizeConfirmation();
}

void PetInfoDialog::showCrystalizeConfirmation() {
    // Pet and crystallizers are read again instead of being passed in, because they may have
    // changed while the warning stood open. If one of them is gone, the step ends without a
    // message.
    const auto pet = MonsterBinding::pet(getValue(HudVariableManager::kValuePet));
    const auto& player = Player::player();
    const auto crystallizers = player ? player->getBuildingTiles("crystallizer") : std::nullopt;
    if (!pet || !crystallizers || crystallizers->empty())
        return;
    // The cast through int64_t drops any fraction, so 95.7 seconds would be shown as 95.
    const auto seconds = static_cast<double>(static_cast<int64_t>(pet->calcCrystallizationTime()));
    auto values = rt::Array::create();
    values->push(rt::Value(managers::TimeManager::secsToString(seconds, -1, 0)));
    // Both texts receive the same duration as their argument; a pet that defends a challenge
    // planet just gets different wording.
    const bool defending = m_PetInfo && managers::AllianceManager::getPetIsDefendingChallengePlanet(*m_PetInfo);
    auto options = rt::Object::create();
    options->set("title", rt::Value(LocalizationManager::msg("infodialog_12_title")));
    options->set("info",
                 rt::Value(LocalizationManager::msg(defending ? "infodialog_66_info" : "infodialog_13_info",
                                                    rt::Value(values))));
    options->set("pet", getValue(HudVariableManager::kValuePet));
    options->set("fromDialog", rt::Value(shared_from_this()));
    options->set("tile", TileValue::wrap(crystallizers->front()));
    // Without a button the sound id is -1.
    options->set("sound", rt::Value(m_CrystalizeButton ? m_CrystalizeButton->getButtonSoundId() : -1));
    HudCreationManager::confirmationDialogCrystalPet(
        [](const std::vector<rt::Value>& answer) {
            // The answer may be shorter than four entries: with two of them, at(2) and at(3) give
            // null instead of reading past the end.
            const auto at = [&answer](size_t index) {
                return index < answer.size() ? answer[index] : rt::Value::null();
            };
            // The order of the answer is fixed: result, pet, dialog, tile. The callback captures
            // nothing of the card, so it works from these values alone.
            managers::BuildingManager::crystalizePetConfirmation(
                at(0).toInt32(), MonsterBinding::pet(at(1)), ConfirmationDialogSellPet::economyDialog(at(2)),
                TileValue::unwrap(at(3)));
        },
        rt::Value(options));
}

void PetInfoDialog::onSellClick() {
    // The same refusals as for crystallizing, but a pet that the player cannot spare is explained
    // with the texts of the sale.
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
    // toEconomy wraps the economy's handler as the dialog's callback, so the sale is answered
    // there and no method of the card is called back.
    HudCreationManager::confirmationDialogSellPet(
        ConfirmationDialogSellPet::toEconomy(&managers::BuildingManager::sellPetConfirmation), rt::Value(options));
}

void PetInfoDialog::onPlaceClick() {
    if (!m_PetInfo)
        return;
    // Only breeding and fusion are refused here, each with its own text; any other status goes on
    // to the tile selection.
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
    // The pet to move is found through the farm appointment of this habitat and slot, and that
    // appointment is what finalizePlacePet receives later. An empty slot has nothing to move.
    const auto job = BuildingManager::getAppointmentData(home, BuildingManager::kAppointmentTypeFarm, m_HabitatSlot);
    if (!job)
        return;
    // The validator keeps the index and looks the pet up at each call, so it does not depend on
    // the card or on an old pet pointer.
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
    // The card can close while the selection runs, because neither callback refers to it.
    close();
}

} // namespace game::hud::dialog
