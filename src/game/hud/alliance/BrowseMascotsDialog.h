#pragma once

#include "game/hud/dialog/Dialog.h"

#include <memory>
#include <string_view>
#include <vector>

namespace engine {
class Pet;
}

namespace game::hud {
class MascotListVerticalSelect;
}

namespace game::hud::dialog {

// The alliance emblem browser: one of the player's habitat pets per species
// and evolution stage in a grid ("petSelector"). However it closes (a pick,
// the close button, the back key) it tells its listeners once with
// kEventSelectedMascot, whose data holds "pet": the pick or null.
class BrowseMascotsDialog : public Dialog {
    RT_DECLARE_CLASS(BrowseMascotsDialog)
public:
    using PetPtr = std::shared_ptr<engine::Pet>;

    static constexpr std::string_view kEventSelectedMascot = "kEventSelectedMascot";
    static constexpr const char* kArtSymbol = "BrowseMascotMC";

    BrowseMascotsDialog();
    ~BrowseMascotsDialog() override;

    // Keeps the pet as the chosen emblem and closes.
    void closeAfterSelection(const PetPtr& pet);
    void close() override;
    const PetPtr& selectedPet() const { return m_SelectedMascot; }
    const std::shared_ptr<MascotListVerticalSelect>& mascotList() const { return m_MascotList; }

    // One pet per pair of species and evolution stage: the last of each
    // pair, in the order of each pair's last occurrence. Null entries are
    // skipped. Linear in the number of pets.
    static std::vector<PetPtr> RemoveDupelicateMonsters(const std::vector<PetPtr>& pets);

protected:
    void setDialogFlags() override { m_DialogFlag = kDialogFlagHaveBlackBackground | kDialogFlagAlwaysInFront; }
    void initVariablesInternal() override;
    void cleanupInternal() override;

private:
    std::shared_ptr<MascotListVerticalSelect> m_MascotList;
    PetPtr m_SelectedMascot;
    bool m_SelectionSent = false;
};

} // namespace game::hud::dialog
