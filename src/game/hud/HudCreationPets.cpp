/*
 * Builds the dialogs for pets, eggs, crystals, buildings and talismans and hands them to the
 * dialog queue. Nearly every creator makes its dialog with HudElement::create, passes it to push
 * and returns it, so the caller can go on working with the queued object. Some first check whether
 * the dialog may open at all and return null, or a dialog that is already queued, when it may not.
 * Tutorial calls come after the push, so a refused dialog starts no tutorial step. The one flow
 * that spans several dialogs is the pet card, which waits on the close event of the skill dialog
 * before it is created.
 */
#include "game/hud/HudCreationManager.h"

#include "engine/app/LocalizationManager.h"
#include "engine/creatures/MonsterManager.h"
#include "engine/creatures/MonsterRarityManager.h"
#include "engine/creatures/MonsterTag.h"
#include "engine/creatures/Pet.h"
#include "engine/creatures/TalismanRecipeTag.h"
#include "engine/defs/vo/BuildingTagVO.h"
#include "engine/defs/vo/EggDataVO.h"
#include "engine/records/CrystalDataVO.h"
#include "engine/records/TalismanDataVO.h"
#include "engine/tiles/Tile.h"
#include "game/hud/HudCreationVariants.h"
#include "game/hud/HudServices.h"
#include "game/hud/breeding/BattleEggDialogs.h"
#include "game/hud/breeding/CrystalizePetDialog.h"
#include "game/hud/breeding/CrystallizerConfirmations.h"
#include "game/hud/breeding/FusePetsTogetherDialog.h"
#include "game/hud/breeding/FusionResultDialogs.h"
#include "game/hud/breeding/ManageCryoPetsDialog.h"
#include "game/hud/breeding/NewCrystalDialog.h"
#include "game/hud/breeding/NewEggDialog.h"
#include "game/hud/breeding/NewPetStatsDialog.h"
#include "game/hud/breeding/PetBuildingInfoDialogs.h"
#include "game/hud/breeding/StartBreedingDialog.h"
#include "game/hud/dialog/pending/PendingBuildingDialogs.h"
#include "game/hud/dialog/pending/PendingPetBuildingDialogs.h"
#include "game/hud/dialog/pending/PendingPetCareDialogs.h"
#include "game/hud/pets/BeastInfoDialog.h"
#include "game/hud/pets/BestiaryDialog.h"
#include "game/hud/pets/NewPetDialog.h"
#include "game/hud/pets/PetInfoDialog.h"
#include "game/hud/pets/PetInfoLightDialog.h"
#include "game/hud/pets/PetSkillsDialog.h"
#include "game/hud/pets/RuneDialogs.h"
#include "game/hud/pets/SelectFirstPetDialog.h"
#include "game/hud/pets/TrainToMaxDialogs.h"
#include "managers/buildings/BuildingManager.h"
#include "rt/app/Log.h"
#include "rt/events/Event.h"
#include "rt/lang/Vector.h"

#include <utility>

// The pet, pet-building, building and talisman creators.

namespace game::hud {

using namespace creation;

namespace {

// The pet card waits for the skill dialog; this listener brings it (or the
// skill dialog again) when that closes. It holds the pet and tile strongly
// until then and lets go of itself once it ran.
struct HudCreationSkillWait {
    // While the wait is on, this listener's closure owns the struct and the struct owns the
    // listener. That cycle keeps both alive with no outside owner, and it ends only when the
    // listener runs and empties this field.
    rt::EventListener listener;
};

} // namespace

// Returns the dialog that was really queued, which is the skill dialog and not the card while the
// pet still has an open skill choice. Callers therefore get the common DialogPtr type and must not
// assume a PetInfoDialog. The result is null when there is no pet.
HudCreationManager::DialogPtr HudCreationManager::petInfoDialog(int32_t dialogType, const PetPtr& pet,
                                                                const TilePtr& tile, int32_t extra) {
    // The pet is tested here too, so a null pet skips the skill branch and reaches the error exit
    // below instead of being dereferenced.
    if (pet && pet->hasUndeterminedEvolutionSkillOption(-1)) {
        auto skills = createPetSkillsDialog(pet);
        auto wait = std::make_shared<HudCreationSkillWait>();
        // All arguments are captured by value because the close event arrives after this call has
        // returned. The captured wait is what closes the ownership cycle.
        wait->listener = [dialogType, pet, tile, extra, wait](rt::Event& event) {
            // Copied first: letting go of the listener ends this closure.
            const int32_t type = dialogType;
            // From here on only the local copies may be used. The captured originals can be gone
            // as soon as the last copy of the listener is dropped.
            const PetPtr heldPet = pet;
            const TilePtr heldTile = tile;
            const int32_t heldExtra = extra;
            const auto holder = wait;
            // The listener is moved out rather than just cleared, since its value is still needed
            // to unregister it from the dialog below.
            const rt::EventListener self = std::move(holder->listener);
            // A moved-from object need not be empty, so the field is set to null explicitly. This
            // breaks the cycle on every path, including the early return for a dialog that was
            // left.
            holder->listener = nullptr;
            // The cast gives null when the event target is not a dialog. Then nothing is
            // unregistered, the test for a left dialog fails as well, and the flow goes on to the
            // card.
            auto* closed = dynamic_cast<dialog::Dialog*>(event.target());
            if (closed)
                closed->removeEventListener(dialog::Dialog::kEventTypeClose, self);
            // Left with the back key: the player put the choice off, so
            // neither the choice nor the card comes back now.
            if (const auto* skills = dynamic_cast<const dialog::PetSkillsDialog*>(closed); skills && skills->wasLeft())
                return;
            // Runs the whole decision again instead of creating the card directly. If the pet has
            // a second open choice after the first is settled, another skill dialog with a new
            // wait appears; once none is left, the same call queues the card.
            petInfoDialog(type, heldPet, heldTile, heldExtra);
        };
        // The field keeps its own listener as well, because the closure later takes it from there
        // to unregister itself.
        skills->addEventListener(dialog::Dialog::kEventTypeClose, wait->listener);
        return skills;
    }
    // The card stands on a pet: without one there is nothing to show.
    if (!pet) {
        // Reached only with a null pet. It is logged as an error, and the caller gets null with
        // nothing queued.
        rt::Log::error("HudCreationManager", "petInfoDialog: no pet");
        return nullptr;
    }
    auto card = push(HudElement::create<dialog::PetInfoDialog>(dialogType, pet));
    // The evolve mode is asked of the finished card, so the card has to exist before this tutorial
    // step can be decided.
    if (card->getEvolveMode())
        tutorialShow(462);
    return card;
}

std::shared_ptr<dialog::PetSkillsDialog> HudCreationManager::createPetSkillsDialog(const PetPtr& pet) {
    // The one creator here that uses unshift in place of push, so the skill dialog enters the
    // queue differently from the others.
    return unshift(HudElement::create<dialog::PetSkillsDialog>(pet));
}

std::shared_ptr<dialog::PetInfoLightDialog>
HudCreationManager::petInfoLightDialog(const std::shared_ptr<engine::Monster>& creature) {
    // Queued at once: open skill choices are not looked at here, unlike in petInfoDialog.
    return push(HudElement::create<dialog::PetInfoLightDialog>(creature));
}

std::shared_ptr<dialog::BeastInfoDialog>
HudCreationManager::beastInfoDialog(const std::shared_ptr<engine::MonsterTag>& definition,
                                    int32_t evolutionLevel) {
    // Works from a MonsterTag definition and a given evolution level, so no owned pet is needed to
    // show it.
    return push(HudElement::create<dialog::BeastInfoDialog>(definition, evolutionLevel));
}

std::shared_ptr<dialog::BestiaryDialog> HudCreationManager::bestiaryDialog() {
    return push(HudElement::create<dialog::BestiaryDialog>());
}

std::shared_ptr<dialog::RunesInventoryDialog> HudCreationManager::runesInventoryDialog() {
    return push(HudElement::create<dialog::RunesInventoryDialog>());
}

std::shared_ptr<dialog::SelectFirstPetDialog> HudCreationManager::selectFirstPetDialog() {
    // The player model asks after every level load while no pet exists: one choice at a time.
    if (auto queued = queuedOfType<dialog::SelectFirstPetDialog>())
        return queued;
    // Only a newly created dialog gets here, so repeated requests do not start the tutorial step
    // again while the first dialog is still queued.
    auto created = push(HudElement::create<dialog::SelectFirstPetDialog>());
    tutorialShow(85);
    return created;
}

std::shared_ptr<dialog::NewPetDialog>
HudCreationManager::newPetDialog(const PetPtr& pet, const std::string& source, Callback callback) {
    return push(HudElement::create<dialog::NewPetDialog>(pet, source, callback));
}

std::shared_ptr<dialog::PurchaseRemainingRunesDialog>
HudCreationManager::purchaseRemainingRunesDialog(const PetPtr& pet, Callback callback) {
    // The callback is only handed on to the dialog; nothing is bought or called at this point.
    return push(HudElement::create<dialog::PurchaseRemainingRunesDialog>(pet, callback));
}

std::shared_ptr<dialog::PrepurchaseTrainToMaxDialog>
HudCreationManager::prepurchaseTrainToMaxDialog(const PetPtr& pet, int32_t totalLunarCost,
                                                Callback callback) {
    return push(HudElement::create<dialog::PrepurchaseTrainToMaxDialog>(pet, totalLunarCost, callback));
}

std::shared_ptr<dialog::PurchaseTrainToMaxDialog>
HudCreationManager::purchaseTrainToMaxDialog(const RuneDictionary& runes, int32_t totalCost, int32_t starGemCost,
                                             Callback callback, const rt::Value& title,
                                             const rt::Value& text) {
    return push(HudElement::create<dialog::PurchaseTrainToMaxDialog>(runes, totalCost, starGemCost, callback, title,
                                                                     text));
}

// ---- pet buildings ----

std::shared_ptr<dialog::StartBreedingDialog> HudCreationManager::startBreedingDialog(const TilePtr& breeder) {
    return push(HudElement::create<dialog::StartBreedingDialog>(breeder));
}

std::shared_ptr<dialog::NewEggDialog> HudCreationManager::newEggDialog(const EggPtr& egg,
                                                                       const std::string& source,
                                                                       Callback callback,
                                                                       const TilePtr& breeder) {
    // The dialog is queued before the rarity is looked at, so whatever happens below affects the
    // tutorial mark alone.
    auto created = push(HudElement::create<dialog::NewEggDialog>(egg, source, callback, breeder));
    // Eggs of the second rarity of the order or rarer.
    const auto definition = egg ? managers::MonsterManager::getTagByID(egg->getMonsterId()) : nullptr;
    // The order counts from zero, so 1 names the second rarity.
    const auto threshold = managers::MonsterRarityManager::getRarityByOrder(1);
    // A missing egg, definition or threshold merely skips the mark. The comparison includes
    // equality: an egg of exactly the threshold rarity compares as 0 and gets the mark, while one
    // of the lowest rarity compares below 0 and does not.
    if (definition && threshold &&
        managers::MonsterRarityManager::rarityCompare(rt::Value(definition->rarityId),
                                                      rt::Value(threshold)) >= 0)
        tutorialShowMark(325);
    return created;
}

std::shared_ptr<dialog::NewBattleEggDialog>
HudCreationManager::newBattleEggDialog(const EggPtr& egg, const std::string& source, Callback callback) {
    return push(HudElement::create<dialog::NewBattleEggDialog>(egg, source, callback));
}

std::shared_ptr<dialog::DealWithBattleEggDialog>
HudCreationManager::dealWithBattleEggDialog(const EggPtr& egg, const std::string& source, Callback callback) {
    return push(HudElement::create<dialog::DealWithBattleEggDialog>(egg, source, callback));
}

// The second parameter is unnamed because it is ignored. Null comes back in two cases: there is no
// list of suitable pets, or a dialog of this type is already queued.
std::shared_ptr<dialog::CrystalizePetDialog>
HudCreationManager::crystalizePetDialog(const TilePtr& crystallizer, const std::optional<PetList>&) {
    // The list is computed afresh: a caller's list may be stale.
    const auto pets = dialog::CrystalizePetDialog::removeImproperCrystalPets(
        crystallizer, HudServices::get().getHabitatAndCryoPets(3));
    // This tests whether a list was returned, not whether it has entries; the list is dereferenced
    // below, so the check must stay ahead of the creation.
    if (!pets) {
        infoDialog(managers::LocalizationManager::msg("infodialog_16_title"),
                   managers::LocalizationManager::msg("infodialog_64_info"));
        return nullptr;
    }
    // Unlike selectFirstPetDialog, a repeated request yields null and not the queued dialog, so
    // callers cannot use the result to reach the open one.
    if (queuedOfType<dialog::CrystalizePetDialog>())
        return nullptr;
    auto created = push(HudElement::create<dialog::CrystalizePetDialog>(crystallizer, *pets));
    tutorialShow(304);
    return created;
}

std::shared_ptr<dialog::NewCrystalDialog> HudCreationManager::newCrystalDialog(const CrystalPtr& crystal,
                                                                               Callback callback) {
    // The callback was taken by value and is moved into the creation, so it must not be used after
    // this line.
    return push(HudElement::create<dialog::NewCrystalDialog>(crystal, std::move(callback)));
}

std::shared_ptr<dialog::SellCrystalDialog> HudCreationManager::sellCrystalDialog(const CrystalPtr& crystal,
                                                                                 Callback callback) {
    return push(HudElement::create<dialog::SellCrystalDialog>(crystal, std::move(callback)));
}

std::shared_ptr<dialog::NewPetStatsDialog> HudCreationManager::newPetStatsDialog(const PetPtr& pet,
                                                                                 const CrystalPtr& crystal) {
    return push(HudElement::create<dialog::NewPetStatsDialog>(pet, crystal));
}

std::shared_ptr<dialog::ManageCryoPetsDialog> HudCreationManager::manageCryoPetsDialog(const TilePtr& cryo) {
    return push(HudElement::create<dialog::ManageCryoPetsDialog>(cryo));
}

std::shared_ptr<dialog::FusePetsTogetherDialog>
HudCreationManager::fuseTogetherDialog(const TilePtr& fusion) {
    auto created = push(HudElement::create<dialog::FusePetsTogetherDialog>(fusion));
    tutorialShow(275);
    return created;
}

std::shared_ptr<dialog::ResultsDialogFusePets>
HudCreationManager::resultsDialogFusePets(const PetPtr& pet, const rt::Value& previousStats) {
    return push(HudElement::create<dialog::ResultsDialogFusePets>(pet, previousStats));
}

// ---- buildings, crafting and talismans ----

HudCreationManager::DialogPtr HudCreationManager::tileInfoDialog(const TilePtr& tile) {
    // The conditional yields a temporary, and binding it to a const reference keeps it alive until
    // the function ends. The tag therefore stays valid for the whole selection below.
    const auto& tag = tile ? tile->getBuildingTag() : nullptr;
    // A missing tile or tag gives an empty type, so the comparisons need no null checks of their
    // own.
    const std::string type = tag ? tag->type : std::string();
    using managers::BuildingManager;
    // The first matching type decides and returns. A building type that gets its own dialog needs
    // a branch before the final return.
    if (type == BuildingManager::kBuildingTypeBreeding)
        return push(HudElement::create<dialog::BreedingInfoDialog>(tile));
    if (type == BuildingManager::kBuildingTypeHabitat)
        return push(HudElement::create<dialog::HabitatInfoDialog>(tile));
    if (type == BuildingManager::kBuildingTypeIncubation)
        return push(HudElement::create<dialog::IncubatorInfoDialog>(tile));
    if (type == BuildingManager::kBuildingTypeFusion)
        return push(HudElement::create<dialog::FusionInfoDialog>(tile));
    if (type == BuildingManager::kBuildingTypeArena)
        return push(HudElement::create<dialog::ArenaInfoDialog>(tile));
    if (type == BuildingManager::kBuildingTypeCosmicDustCollector)
        return push(HudElement::create<dialog::CDCInfoDialog>(tile));
    // General dialog for every type without a branch above; it can also be handed a null tile.
    return push(HudElement::create<dialog::TileInfoDialog>(tile));
}

std::shared_ptr<dialog::CraftItemsDialog> HudCreationManager::craftItemsDialog(const TilePtr& laboratory) {
    auto created = push(HudElement::create<dialog::CraftItemsDialog>(laboratory));
    tutorialShow(290);
    return created;
}

std::shared_ptr<dialog::ExpansionPurchaseDialog>
HudCreationManager::newExpansionPurchaseDialog(Callback callback, const rt::Value& data) {
    // The selection is cleared before the dialog is created, so its construction already runs
    // after the change.
    clearWorldSelection(true);
    return push(HudElement::create<dialog::ExpansionPurchaseDialog>(callback, data));
}

namespace {

// The forge cannot be used while it is being upgraded: the information, and true.
bool hudCreationForgeRefuses() {
    using managers::BuildingManager;
    // Looked up on each call, so the answer reflects the forge at the moment a dialog is
    // requested.
    const auto forge = HudServices::get().getCosmicForge();
    // Any slot counts: a single scheduled upgrade is enough to refuse, whichever slot it occupies.
    if (!HudServices::get().isAppointmentScheduled(forge, BuildingManager::kAppointmentTypeUpgrade,
                                                   BuildingManager::kAppointmentSlotAny))
        return false;
    // The refusal explains itself to the player here, so callers just return null and should not
    // add a message of their own.
    HudCreationManager::infoDialog(managers::LocalizationManager::msg("infodialog_8_title"),
                                   managers::LocalizationManager::msg("cosmic_forge_upgrade_error"));
    return true;
}

} // namespace

std::shared_ptr<dialog::CraftTalismansDialog> HudCreationManager::craftTalismansDialog() {
    // Asked before anything is created, so during an upgrade the player sees just the information
    // dialog and no tutorial mark is checked.
    if (hudCreationForgeRefuses())
        return nullptr;
    auto created = push(HudElement::create<dialog::CraftTalismansDialog>());
    tutorialCheckShowMark(367);
    return created;
}

std::shared_ptr<dialog::TalismanModifyDialog>
HudCreationManager::talismanModifyDialog(const TalismanPtr& talisman) {
    // A refusal leaves the talisman untouched by this call, and the caller must be ready for null.
    if (hudCreationForgeRefuses())
        return nullptr;
    auto created = push(HudElement::create<dialog::TalismanModifyDialog>(talisman));
    tutorialCheckShowMark(292);
    return created;
}

std::shared_ptr<dialog::TalismanEquipDialog>
HudCreationManager::talismanEquipDialog(const PetPtr& pet, const TalismanPtr& talisman) {
    // Equipping is held back by a forge upgrade too, not just crafting and modifying.
    if (hudCreationForgeRefuses())
        return nullptr;
    auto created = push(HudElement::create<dialog::TalismanEquipDialog>(pet, talisman));
    tutorialCheckShowMark(183);
    return created;
}

std::shared_ptr<dialog::TalismanInfoDialog>
HudCreationManager::talismanInfoDialog(const TalismanPtr& talisman, bool showButtons, bool stopRecursion) {
    // No forge check here: talisman information can be opened during an upgrade. Both flags go to
    // the dialog unchanged.
    return push(HudElement::create<dialog::TalismanInfoDialog>(talisman, showButtons, stopRecursion));
}

std::shared_ptr<dialog::TalismanDialog> HudCreationManager::talismanDialog(const TalismanPtr& talisman) {
    return push(HudElement::create<dialog::TalismanDialog>(talisman));
}

std::shared_ptr<dialog::TalismanRecipeDialog>
HudCreationManager::talismanRecipeDialog(const std::shared_ptr<engine::TalismanRecipeTag>& recipe) {
    // Recipes can likewise be viewed while the forge is being upgraded, in contrast to
    // craftTalismansDialog.
    return push(HudElement::create<dialog::TalismanRecipeDialog>(recipe));
}

} // namespace game::hud
