/*
 * Fills three view-only dialogs from a building's tile and the appointments BuildingManager holds
 * for it. When a dialog opens, its initVariablesInternal turns the tile and the jobs found on it
 * into HUD variables, keyed by kind and, for pets and eggs, by a child name as well. The base
 * class's initVariablesInternal is called once these are bound. cleanupInternal removes the same
 * keys and names, so a variable added in one method needs its removal in the other. Jobs are
 * looked up once per opening, and nothing here listens for later changes to them.
 */
#include "game/hud/breeding/PetBuildingInfoDialogs.h"

#include "engine/app/LocalizationManager.h"
#include "engine/creatures/Pet.h"
#include "engine/records/BuildingAppointmentDataVO.h"
#include "engine/records/BuildingDataVO.h"
#include "engine/tiles/Tile.h"
#include "engine/tiles/TileTag.h"
#include "game/hud/HudVariableManager.h"
#include "game/hud/MonsterBinding.h"
#include "game/hud/common/PetProfileIcon.h"
#include "game/hud/main/TargetTileValues.h"
#include "game/player/Player.h"
#include "managers/buildings/BuildingManager.h"
#include "rt/lang/ClassRegistry.h"

#include <string>
#include <utility>

namespace game::hud::dialog {

namespace {

using BM = managers::BuildingManager;
using TilePtr = std::shared_ptr<engine::Tile>;

constexpr const char* kInfoPetOne = "petOne";
constexpr const char* kInfoPetTwo = "petTwo";

// Resolves a job's stored pet index against the current player's pets. With no player a null pet
// goes to the binding, so the caller still has a value to bind.
rt::Value infoPet(int32_t petIndex) {
    const auto& player = Player::player();
    return MonsterBinding::of(player ? player->getPetByPetIndex(petIndex) : nullptr);
}

// Slots count from 0 but child names count from 1: slot 0 is "egg1" and slot 2 is "egg3".
std::string infoSlotName(int32_t slot) {
    return "egg" + std::to_string(slot + 1);
}

} // namespace

RT_DEFINE_CLASS(BreedingInfoDialog, "com.vexmoor.game.hud.breeding", Dialog,
                [](rt::ClassBuilder<BreedingInfoDialog>&) {})
RT_DEFINE_CLASS(IncubatorInfoDialog, "com.vexmoor.game.hud.breeding", Dialog,
                [](rt::ClassBuilder<IncubatorInfoDialog>&) {})
RT_DEFINE_CLASS(FusionInfoDialog, "com.vexmoor.game.hud.breeding", Dialog,
                [](rt::ClassBuilder<FusionInfoDialog>&) {})

// ---- breeding ----

BreedingInfoDialog::BreedingInfoDialog(std::shared_ptr<engine::Tile> tile)
    : Dialog(createArt("BreedingInfoDialogMC"), nullptr), m_TileHold(std::move(tile)) {}

// Meant to run once per dialog, because the tile it reads is released near the end.
void BreedingInfoDialog::initVariablesInternal() {
    addVariable(TileValue::iconPath(m_TileHold), HudVariableManager::kValueFilename);
    addVariable(TileValue::wrap(m_TileHold), HudVariableManager::kValueTile);
    addVariable(rt::Value(static_cast<int32_t>(PetStatusIcon::kPetStatusDontShow)),
                HudVariableManager::kValuePetStatusOverrider);
    // Only slot 0 is read. A null tile skips the lookup and ends up on the same path as a building
    // with no scheduled job.
    const auto job = m_TileHold ? BM::getAppointmentData(m_TileHold, BM::kAppointmentTypeBreed, 0) : nullptr;
    if (job && job->isScheduled()) {
        addVariable(infoPet(job->getParentOnePetIndex()), HudVariableManager::kValuePet, kInfoPetOne);
        addVariable(infoPet(job->getParentTwoPetIndex()), HudVariableManager::kValuePet, kInfoPetTwo);
        addVariable(rt::Value(job->getFinishTime()), HudVariableManager::kValueTimeRemaining);
    } else {
        // The time key is bound on this path too, as text instead of a time, while the two pet
        // names stay unbound.
        addVariable(rt::Value(""), HudVariableManager::kValueTimeRemaining);
    }
    // Released only after the bindings and the job lookup above have used it.
    m_TileHold = nullptr;
    Dialog::initVariablesInternal();
}

// Removes the pet names without asking whether a job was found on opening, so no record of the
// branch taken is needed.
void BreedingInfoDialog::cleanupInternal() {
    Dialog::cleanupInternal();
    removeVariable(HudVariableManager::kValuePetStatusOverrider);
    removeVariable(HudVariableManager::kValueTile);
    removeVariable(HudVariableManager::kValueFilename);
    removeVariable(HudVariableManager::kValuePet, kInfoPetOne);
    removeVariable(HudVariableManager::kValuePet, kInfoPetTwo);
    // Not in the list above, yet no binding outlives the dialog.
    removeVariable(HudVariableManager::kValueTimeRemaining);
}

// ---- incubation ----

IncubatorInfoDialog::IncubatorInfoDialog(std::shared_ptr<engine::Tile> tile)
    : Dialog(createArt("IncubatorInfoDialogMC"), nullptr), m_ParentTile(std::move(tile)) {}

void IncubatorInfoDialog::initVariablesInternal() {
    addVariable(TileValue::wrap(m_ParentTile), HudVariableManager::kValueTile);
    addVariable(TileValue::iconPath(m_ParentTile), HudVariableManager::kValueFilename);
    // Sorted by finish time, so a position in this list is a place in that order and not the slot
    // number in the building. It is nullopt without a tile.
    const auto eggs = m_ParentTile ? BM::getAppointmentDatas(m_ParentTile, BM::kAppointmentTypeIncubate,
                                                             BM::kAppointmentSlotScheduled,
                                                             BM::kAppointmentSortFinishTime, true)
                                   : std::nullopt;
    // With two eggs, "egg1" and "egg2" get an appointment and an index, while "egg3" gets only its
    // index, 3.
    for (int32_t slot = 0; slot < kEggSlots; ++slot) {
        const std::string child = infoSlotName(slot);
        // The list may hold fewer entries than there are panels, so the position is checked before
        // it is read.
        if (eggs && static_cast<size_t>(slot) < eggs->size())
            addVariable(AppointmentValue::wrap((*eggs)[static_cast<size_t>(slot)]),
                        HudVariableManager::kValueAppointment, child);
        addVariable(rt::Value(slot + 1), HudVariableManager::kValueIndex, child);
    }
    Dialog::initVariablesInternal();
}

void IncubatorInfoDialog::cleanupInternal() {
    removeVariable(HudVariableManager::kValueFilename);
    for (int32_t slot = 0; slot < kEggSlots; ++slot) {
        removeVariable(HudVariableManager::kValueIndex, infoSlotName(slot));
        // Not in the list above, yet no binding outlives the dialog.
        removeVariable(HudVariableManager::kValueAppointment, infoSlotName(slot));
    }
    removeVariable(HudVariableManager::kValueTile);
    Dialog::cleanupInternal();
}

// ---- fusion ----

FusionInfoDialog::FusionInfoDialog(std::shared_ptr<engine::Tile> tile)
    : Dialog(createArt("FusionInfoDialogMC"), nullptr), m_TileHold(std::move(tile)) {}

// Binds only the first parent, under "petOne"; "petTwo" is not used for a fusion.
void FusionInfoDialog::initVariablesInternal() {
    addVariable(TileValue::iconPath(m_TileHold), HudVariableManager::kValueFilename);
    addVariable(TileValue::wrap(m_TileHold), HudVariableManager::kValueTile);
    const auto job = m_TileHold ? BM::getAppointmentData(m_TileHold, BM::kAppointmentTypeFuse, 0) : nullptr;
    if (job && job->isScheduled()) {
        // A fusion's first pet is its base pet.
        addVariable(infoPet(job->getParentOnePetIndex()), HudVariableManager::kValuePet, kInfoPetOne);
        // A paused job still gets here as a scheduled one. Its finish time would be drawn as a
        // running countdown, so a message takes its place under the same key.
        if (job->isPaused())
            addVariable(rt::Value(managers::LocalizationManager::msg("fusion_is_paused")),
                        HudVariableManager::kValueTimeRemaining);
        else
            addVariable(rt::Value(job->getFinishTime()), HudVariableManager::kValueTimeRemaining);
    } else {
        addVariable(rt::Value(""), HudVariableManager::kValueTimeRemaining);
    }
    m_TileHold = nullptr;
    Dialog::initVariablesInternal();
}

void FusionInfoDialog::cleanupInternal() {
    Dialog::cleanupInternal();
    removeVariable(HudVariableManager::kValueTile);
    removeVariable(HudVariableManager::kValueFilename);
    removeVariable(HudVariableManager::kValuePet, kInfoPetOne);
    removeVariable(HudVariableManager::kValueTimeRemaining);
}

} // namespace game::hud::dialog
