// A tap on a building of the home world.

#include "managers/buildings/BuildingManager.h"

#include "engine/app/LocalizationManager.h"
#include "engine/creatures/MonsterManager.h"
#include "engine/creatures/MonsterTag.h"
#include "engine/creatures/Pet.h"
#include "engine/defs/vo/BuildingTagVO.h"
#include "engine/defs/vo/EggDataVO.h"
#include "engine/records/BuildingAppointmentDataVO.h"
#include "engine/records/BuildingDataVO.h"
#include "engine/records/CrystalDataVO.h"
#include "engine/tiles/Tile.h"
#include "managers/buildings/EconomyServices.h"
#include "rt/app/Log.h"
#include "rt/lang/Object.h"

#include <string>

namespace managers {

namespace {

constexpr std::string_view kClicksLog = "BuildingManager";

std::string clicksMsg(std::string_view tag) {
    return LocalizationManager::msg(tag);
}

// Letters, not bytes: a one-letter name in any script counts as one.
size_t clicksLetters(const std::string& text) {
    size_t letters = 0;
    // In UTF-8 the bytes that continue a character have 10 as their top two bits, so masking with
    // 0xC0 gives 0x80. Counting the other bytes counts code points: a two-byte "é" adds 1, not 2.
    for (const char c : text)
        letters += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
    return letters;
}

// A snapshot of plain numbers, because a fusion changes the pet itself. The keys must match the
// list that the fusion branch of handleBuildingClick() subtracts by.
rt::ObjectPtr clicksPetStats(const engine::Pet& pet) {
    auto stats = rt::Object::create();
    stats->set("attack", pet.attack());
    stats->set("defense", pet.defense());
    stats->set("maxHealth", pet.maxHealth());
    stats->set("speed", pet.speed());
    stats->set("power", pet.power());
    return stats;
}

} // namespace

// The order of the branches decides what a tap does: the name prompt, the arena lock and
// harvesting come before the check for a finished job, and the branches after that check deal with
// what the finished job delivers. Once past the guard, each way out runs finish().
void BuildingManager::handleBuildingClick(const TilePtr& tile) {
    const auto tag = tile ? tile->getBuildingTag() : nullptr;
    const auto record = tile ? buildingDataOf(tile) : nullptr;
    if (!tag || !record)
        return;
    auto& services = EconomyServices::get();
    const auto player = services.mainPlayer();
    const std::string& type = tag->type;
    // Three meanings: 1 or more plays that sound, 0 keeps the tap silent, and a negative value
    // falls back to the general select sound.
    int32_t sound = -1;
    const auto select = [&] { services.targetTile(tile); };
    // Captures by reference, so it uses the value that sound has when finish() is called, not the
    // one it has here.
    const auto finish = [&] {
        updateBuildingInfo(tile);
        const int32_t id = sound >= 1 ? sound : sound == 0 ? 0 : state().tileSelectSoundId;
        if (id > 0)
            services.playSoundById(id);
    };

    // Checked before anything else, so while the name has at most one letter a tap on an upgraded
    // tower only brings up the name dialog and does not target the tile.
    if (type == kBuildingTypeCommTower && record->upgrade() > 0 && clicksLetters(services.playerName()) <= 1) {
        services.setPlayerNameDialog();
        finish();
        return;
    }
    if (type == kBuildingTypeArena && !services.canAccessArena()) {
        services.infoDialog(clicksMsg("Arena"), clicksMsg("arena_locked"));
        finish();
        return;
    }
    // Habitats and dust collectors share one flow; lunar picks the threshold, the balance, the
    // harvest and the dialog for each.
    if (type == kBuildingTypeHabitat || type == kBuildingTypeCosmicDustCollector) {
        const bool lunar = type == kBuildingTypeHabitat;
        sound = tag->m_SoundId;
        const bool ready = lunar ? isHabitatThresholdMet(tile) : isCosmicDustCollectorThresholdMet(tile);
        // Without a player this counts as full, so nothing is harvested and the tile is only
        // selected. A balance equal to its maximum is full too: 500 of 500 does not harvest.
        const bool full = !player || (lunar ? player->getGameVar("currency") >= player->getMaxCurrency()
                                            : player->getGameVar("dust") >= player->getMaxDust());
        if (ready && !full) {
            if (lunar) {
                harvestLunarFromTile(tile, nullptr);
                tile->setPlayfieldMode(engine::Tile::kPlayfieldModeDefault);
                // Zero silences the tap for a habitat harvest; a dust harvest keeps the building's
                // own sound.
                sound = 0;
            } else {
                harvestDustFromTile(tile, nullptr);
            }
        } else {
            select();
            // A reference into the shared state, so setting it is remembered across taps and
            // tiles: each of the two dialogs shows once until the state is reset.
            bool& shown = lunar ? state().maxLunarDialogShown : state().maxDustDialogShown;
            // Being ready in this branch means the balance is full, since ready with room left was
            // harvested above.
            if (ready && !shown) {
                shown = true;
                services.infoDialog(clicksMsg(lunar ? "collect_max_lunar_title" : "collect_max_dust_title"),
                                    clicksMsg(lunar ? "collect_max_lunar_info" : "collect_max_dust_info"));
            }
        }
        finish();
        return;
    }
    // An unfinished default job ends the tap here with a plain selection, so the branches below
    // can look for finished work.
    if (!isAppointmentFinished(tile, kAppointmentTypeDefault, kAppointmentSlotAny)) {
        // Work on the building itself gets the construction sound; for other jobs -1 leads to the
        // general select sound.
        sound = hasAppointment(tile, kAppointmentTypeConstruction, kAppointmentSlotWorking) ||
                        hasAppointment(tile, kAppointmentTypeUpgrade, kAppointmentSlotWorking)
                    ? state().constructionTileSelectSoundId
                    : -1;
        select();
        finish();
        return;
    }
    sound = tag->m_SoundId;
    if (type == kBuildingTypeBreeding) {
        const auto job = getAppointmentData(tile, kAppointmentTypeDefault, 0);
        if (job) {
            // Type and slot are copied for the callback, which can run after this method has
            // returned. completeAppointment() then looks the job up afresh and does nothing if it
            // finds none.
            const auto jobType = static_cast<uint32_t>(job->getType());
            const int32_t slot = job->getSlot();
            // The job stays finished until the player confirms the egg.
            services.newEggDialog(job->getEggData(), "building interaction",
                                  [tile, jobType, slot] { completeAppointment(tile, jobType, slot); }, tile);
        }
    } else if (type == kBuildingTypeIncubation) {
        const auto job = getAppointmentData(tile, kAppointmentTypeIncubate, kAppointmentSlotFinished);
        if (job) {
            std::shared_ptr<engine::MonsterTag> definition;
            const auto egg = job->getEggData();
            // The egg names its creature unless the id is -1; in that case, or with no egg, the
            // definition comes from the pet the job already points to.
            if (egg && egg->getMonsterId() != -1)
                definition = MonsterManager::getTagById(egg->getMonsterId());
            else if (const auto hatched = player ? player->getPetByPetIndex(job->getPetIndex()) : nullptr)
                definition = hatched->tag();
            if (!definition)
                rt::Log::info(kClicksLog, "Incubation in luid " + std::to_string(tile->luid()) +
                                              " has no creature definition; the egg price is not checked");
            const auto price = [&] {
                return definition ? services.storeEggPrice(definition->getRarityId(), definition->getElementId())
                                  : std::nullopt;
            };
            // Must be read before the hatch, because the price is compared again afterwards to see
            // whether hatching moved it.
            const auto before = price();
            // The hatch happens now, but the job is completed only from the dialog's callback, so
            // the slot stays taken until then.
            const auto pet = attemptEggHatch(job);
            const auto jobType = static_cast<uint32_t>(job->getType());
            const int32_t slot = job->getSlot();
            services.newPetDialog(pet, "building interaction",
                                  [tile, jobType, slot] { completeAppointment(tile, jobType, slot); });
            // If the price was 100 before the hatch and is 120 after it, the eggs of that rarity
            // are reset. Without a definition there is no price to compare and this is skipped.
            if (definition && price() != before)
                services.resetEggsOfRarity(definition->getRarityId());
        }
    } else if (type == kBuildingTypeCryo || type == kBuildingTypeLaboratory || type == kBuildingTypeQuantum) {
        select();
    } else if (type == kBuildingTypeCrystallizer) {
        const auto job = getAppointmentData(tile, kAppointmentTypeCrystallize, kAppointmentSlotFinished);
        if (!job) {
            rt::Log::error(kClicksLog, "Default Appointment Type for Crystallizer is no longer Crystallize");
        } else if (!hasAppointment(tile, kAppointmentTypeCrystalStorage, kAppointmentSlotIdle)) {
            // Without a free storage slot the crystal would be lost: the job
            // stays finished until there is room.
            services.infoDialog(clicksMsg("infodialog_3_title"), clicksMsg("infodialog_37_info"));
        } else {
            // Completing the job resets it, so the dialog needs a copy of the crystal made
            // beforehand. The completion itself puts the job's crystal into the idle storage slot
            // checked above.
            auto crystal = std::make_shared<game::tracked::CrystalDataVO>(nullptr);
            if (job->getCrystalData())
                crystal->copy(*job->getCrystalData());
            completeAppointment(tile, static_cast<uint32_t>(job->getType()), job->getSlot());
            services.newCrystalDialog(crystal);
        }
    } else if (type == kBuildingTypeFusion) {
        const auto job = getAppointmentData(tile, kAppointmentTypeFuse, kAppointmentSlotFinished);
        if (!job) {
            rt::Log::error(kClicksLog, "Default Appointment Type for Fusion is no longer Fuse");
        } else {
            // The pet is looked up before completion because the job loses its pet index when it
            // is reset. If no pet is found, the job is still completed but no results are shown.
            const auto pet = player ? player->getPetByPetIndex(job->getBasePetIndex()) : nullptr;
            const auto before = pet ? clicksPetStats(*pet) : nullptr;
            completeAppointment(tile, static_cast<uint32_t>(job->getType()), job->getSlot());
            if (pet && before) {
                // The same pet object is read again after the fusion, and the dialog gets the
                // differences: attack 40 before and 55 after is reported as 15.
                const auto after = clicksPetStats(*pet);
                auto gains = rt::Object::create();
                for (const char* key : {"attack", "defense", "maxHealth", "speed", "power"})
                    gains->set(key, after->get(key).toNumber() - before->get(key).toNumber());
                if (player)
                    player->increaseFusionCount();
                services.resultsDialogFusePets(pet, gains);
            }
        }
    } else if (type == kBuildingTypeCosmicForge) {
        // The talisman is created and shown inside completeAppointment(), so no dialog is needed
        // here. With no finished craft the call returns without effect.
        completeAppointment(tile, kAppointmentTypeCraftRecipe, kAppointmentSlotFinished);
    }
    finish();
}

} // namespace managers
