#pragma once

#include "game/hud/dialog/pending/PendingDialog.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace engine {
class Pet;
class Tile;
} // namespace engine
namespace game::tracked {
class CrystalDataVO;
}

namespace game::hud::dialog {

// Stand-ins for the dialogs of the pet buildings: breeding, eggs, incubation, crystallizing, cryo storage and
// fusion.
VEX_PENDING_DIALOG(FusePetsTogetherDialog)
VEX_PENDING_DIALOG(ManageCryoPetsDialog)
VEX_PENDING_DIALOG(NewCrystalDialog)
VEX_PENDING_DIALOG(NewPetStatsDialog)
VEX_PENDING_DIALOG(ResultsDialogFusePets)
VEX_PENDING_DIALOG(SellCrystalDialog)
VEX_PENDING_CONFIRMATION(ConfirmationDialogCrystalPet)
VEX_PENDING_CONFIRMATION(ConfirmationDialogCrystalPetTheBest)
VEX_PENDING_CONFIRMATION(ConfirmationDialogFusePets)

class CrystalizePetDialog : public PendingDialog {
    RT_DECLARE_CLASS(CrystalizePetDialog)
public:
    using PetList = std::vector<std::shared_ptr<engine::Pet>>;

    explicit CrystalizePetDialog(Arguments arguments);
    // The pets, in their order, whose rarity order does not exceed the
    // quality of the crystallizer's current upgrade; none when no pet (or no
    // list) qualifies.
    static std::optional<PetList> removeImproperCrystalPets(const std::shared_ptr<engine::Tile>& crystallizer,
                                                            const std::optional<PetList>& pets);
    // Strongest first by attack plus defence: -1 when a is stronger, 1 when
    // weaker, 0 for equal sums.
    static int32_t sortCrystalsByPower(const tracked::CrystalDataVO& a, const tracked::CrystalDataVO& b);
    // Higher element id first, then strongest first as sortCrystalsByPower;
    // 0 for equal keys (callers sort stably, keeping the storage's order).
    static int32_t sortCrystalsByElement(const tracked::CrystalDataVO& a, const tracked::CrystalDataVO& b);
};

} // namespace game::hud::dialog
