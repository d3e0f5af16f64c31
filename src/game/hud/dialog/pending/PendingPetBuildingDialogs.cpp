#include "game/hud/dialog/pending/PendingPetBuildingDialogs.h"

#include "engine/creatures/MonsterRarityManager.h"
#include "engine/creatures/Pet.h"
#include "engine/records/CrystalDataVO.h"
#include "engine/tiles/Tile.h"
#include "managers/buildings/BuildingManager.h"

#include <utility>

namespace game::hud::dialog {

VEX_DEFINE_PENDING_DIALOG(FusePetsTogetherDialog, "FusePetsTogetherDialogMC")
VEX_DEFINE_PENDING_DIALOG(ManageCryoPetsDialog, "ManageCryoPetsDialogMC")
VEX_DEFINE_PENDING_DIALOG(NewCrystalDialog, "NewCrystalDialogMC")
VEX_DEFINE_PENDING_DIALOG(NewPetStatsDialog, "FuseCrystalToPetResultsDialogMC")
VEX_DEFINE_PENDING_DIALOG(ResultsDialogFusePets, "FusePetsTogetherResultsDialogMC")
VEX_DEFINE_PENDING_DIALOG(SellCrystalDialog, "SellCrystalDialogMC")
VEX_DEFINE_PENDING_CONFIRMATION(ConfirmationDialogCrystalPet, "ConfirmationDialogCrystalPetFromInfoMC")
VEX_DEFINE_PENDING_CONFIRMATION(ConfirmationDialogCrystalPetTheBest, "ConfirmationDialogMC")
VEX_DEFINE_PENDING_CONFIRMATION(ConfirmationDialogFusePets, "ConfirmationDialogMC")

RT_DEFINE_CLASS(CrystalizePetDialog, "com.vexmoor.game.hud.dialog", PendingDialog,
                [](rt::ClassBuilder<CrystalizePetDialog>&) {})

CrystalizePetDialog::CrystalizePetDialog(Arguments arguments)
    : PendingDialog("CrystalizePetDialogMC", std::move(arguments)) {}

std::optional<CrystalizePetDialog::PetList>
CrystalizePetDialog::removeImproperCrystalPets(const std::shared_ptr<engine::Tile>& crystallizer,
                                               const std::optional<PetList>& pets) {
    if (!pets || !crystallizer)
        return std::nullopt;
    auto quality = managers::BuildingManager::getCurrentQuality(crystallizer, -1);
    if (!quality)
        return std::nullopt;
    const int32_t accepted = managers::MonsterRarityManager::getRarityOrder(rt::Value(quality));
    PetList kept;
    for (const auto& pet : *pets) {
        if (pet &&
            managers::MonsterRarityManager::getRarityOrder(rt::Value(pet->getRarityName())) <= accepted)
            kept.push_back(pet);
    }
    if (kept.empty())
        return std::nullopt;
    return kept;
}

int32_t CrystalizePetDialog::sortCrystalsByPower(const tracked::CrystalDataVO& a, const tracked::CrystalDataVO& b) {
    // In 64 bits: stored values are outside input and may be near the int limits.
    const int64_t powerA = int64_t{a.getAttack()} + a.getDefense();
    const int64_t powerB = int64_t{b.getAttack()} + b.getDefense();
    if (powerA > powerB)
        return -1;
    return powerA < powerB ? 1 : 0;
}

int32_t CrystalizePetDialog::sortCrystalsByElement(const tracked::CrystalDataVO& a,
                                                   const tracked::CrystalDataVO& b) {
    if (a.getElementId() != b.getElementId())
        return a.getElementId() > b.getElementId() ? -1 : 1;
    return sortCrystalsByPower(a, b);
}

} // namespace game::hud::dialog
