/*
 * Holds one replaceable set of battle services in a single shared slot, which get reads and
 * install swaps. The default methods pass sounds on to the sound manager, close item jobs through
 * the current playfield and the player services, and search the loaded loot table. A lookup that
 * finds nothing ends in null or a logged warning, not an exception.
 */
#include "game/battle/BattleServices.h"

#include "engine/defs/loot/LootTag.h"
#include "engine/playfield/Playfield.h"
#include "engine/records/BuildingAppointmentDataVO.h"
#include "engine/tiles/Tile.h"
#include "game/player/PlayerServices.h"
#include "managers/session/GlobalDataManager.h"
#include "managers/sound/SoundManager.h"
#include "rt/app/Log.h"
#include "rt/lang/Value.h"
#include "rt/lang/Vector.h"

#include <string>

namespace game::battle {

namespace {

// The slot is built on first use, so code that runs during static initialisation can already call
// get.
std::shared_ptr<BattleServices>& installedBattleServices() {
    static std::shared_ptr<BattleServices> s_Services = std::make_shared<BattleServices>();
    return s_Services;
}

} // namespace

BattleServices& BattleServices::get() {
    return *installedBattleServices();
}

// The old services come back to the caller, who can reinstall them later. A reference taken from
// get does not keep them alive: it dangles once the last owner drops the returned pointer.
std::shared_ptr<BattleServices> BattleServices::install(std::shared_ptr<BattleServices> services) {
    std::shared_ptr<BattleServices> previous = std::move(installedBattleServices());
    installedBattleServices() = services ? std::move(services) : std::make_shared<BattleServices>();
    return previous;
}

BattleServices::~BattleServices() = default;

bool BattleServices::isAppActive() {
    return true;
}

void BattleServices::playSound(std::string_view name) {
    managers::SoundManager::play(name);
}

void BattleServices::completeItemJob(const std::shared_ptr<tracked::BuildingAppointmentDataVO>& appointment) {
    if (!appointment)
        return;
    const auto playfield = engine::Playfield::getInstance();
    const auto tile = playfield ? playfield->getTileByLuid(appointment->getTileLuid()) : nullptr;
    if (!tile) {
        rt::Log::warning("BattleServices", "no building " + std::to_string(appointment->getTileLuid()) +
                                               " for a used battle item: its job stays");
        return;
    }
    PlayerServices::get().completeAppointment(tile, static_cast<uint32_t>(appointment->getType()),
                                              appointment->getSlot());
}

std::shared_ptr<engine::LootTag> BattleServices::getLootTag(int32_t id) {
    const auto tags = managers::GlobalDataManager::getData("LootManager.lootTags").as<rt::VectorObject>();
    if (!tags)
        return nullptr;
    // The first tag with the id wins; entries that do not convert to a loot tag are skipped.
    for (const rt::Value& item : tags->items()) {
        auto tag = item.as<engine::LootTag>();
        if (tag && tag->id == id)
            return tag;
    }
    return nullptr;
}

} // namespace game::battle
