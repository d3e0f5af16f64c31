/*
 * Keeps object states in the main player's state table and puts them back on tiles when a level is
 * loaded. Saving and the getters share one linear search by luid and level, so the same luid in
 * two levels has two independent entries. Restoring goes through the tile's own setState, which
 * can lead back into saveGameObjState while the table is being walked.
 */
#include "managers/buildings/PlayfieldManager.h"

#include "engine/defs/vo/GameObjStateVO.h"
#include "engine/objects/GameObj.h"
#include "engine/playfield/Playfield.h"
#include "engine/playfield/vo/LevelGameDataVO.h"
#include "engine/tiles/Tile.h"
#include "managers/buildings/EconomyServices.h"
#include "rt/app/Log.h"
#include "rt/lang/Object.h"

namespace managers {

namespace {

constexpr std::string_view kPlayfieldManagerLog = "PlayfieldManager";

bool& playfieldManagerInited() {
    static bool s_Inited = false;
    return s_Inited;
}

// Returns the first match as a shared pointer to the table's own entry, so a caller that changes
// it changes the saved state. Null covers both a missing player and a missing entry.
std::shared_ptr<engine::vo::GameObjStateVO> playfieldManagerFind(int32_t luid, int32_t level) {
    const auto player = EconomyServices::get().mainPlayer();
    if (!player)
        return nullptr;
    for (const auto& entry : player->gameObjStateTable()) {
        if (entry && entry->luid == luid && entry->level == level)
            return entry;
    }
    return nullptr;
}

} // namespace

void PlayfieldManager::init() {
    playfieldManagerInited() = true;
}

bool PlayfieldManager::inited() {
    return playfieldManagerInited();
}

void PlayfieldManager::reset() {
    playfieldManagerInited() = false;
}

void PlayfieldManager::saveGameObjState(const engine::GameObj& obj) {
    const auto player = EconomyServices::get().mainPlayer();
    if (!player) {
        rt::Log::error(kPlayfieldManagerLog, "PlayfieldManager: no player to keep the state of " +
                                                 std::to_string(obj.luid()));
        return;
    }
    const int32_t level = EconomyServices::get().getCurLevel();
    auto entry = playfieldManagerFind(obj.luid(), level);
    // A new entry is appended only when the search fails, which keeps one entry per luid and
    // level: saving luid 7 in level 3 twice updates the same record.
    if (!entry) {
        entry = std::make_shared<engine::vo::GameObjStateVO>();
        entry->level = level;
        entry->luid = obj.luid();
        player->gameObjStateTable().push_back(entry);
    }
    entry->setState(obj.state);
    entry->setSubState(obj.subState);
}

// A stored state of 0 looks the same as no entry; hasGameObjStateData tells the two apart.
int32_t PlayfieldManager::getGameObjState(int32_t luid, int32_t level) {
    const auto entry = playfieldManagerFind(luid, level);
    return entry ? entry->state() : 0;
}

int32_t PlayfieldManager::getGameObjSubState(int32_t luid, int32_t level) {
    const auto entry = playfieldManagerFind(luid, level);
    return entry ? entry->subState() : 0;
}

bool PlayfieldManager::hasGameObjStateData(int32_t luid, int32_t level) {
    return playfieldManagerFind(luid, level) != nullptr;
}

void PlayfieldManager::applyPlayerDataToLevel(std::shared_ptr<EconomyPlayer> player, const rt::Value& filter) {
    if (!player)
        player = EconomyServices::get().mainPlayer();
    const auto playfield = engine::Playfield::getInstance();
    if (!player || !playfield) {
        rt::Log::error(kPlayfieldManagerLog, "PlayfieldManager: no player or playfield to restore states on");
        return;
    }
    const int32_t level = EconomyServices::get().getCurLevel();
    // Works on a copy because the filter is const. Only a null or undefined filter is replaced by
    // "allRegions"; any other value is passed on unchanged.
    rt::Value options = filter;
    if (options.isNullish()) {
        auto all = rt::Object::create();
        all->set("allRegions", true);
        options = rt::Value(all);
    }
    for (const auto& obj : playfield->getAllObjects(options)) {
        auto tile = std::dynamic_pointer_cast<engine::Tile>(obj);
        // Objects that are not tiles, tiles without tile game data and tiles with an empty action
        // are skipped, even if the table has an entry for them.
        const auto data = tile ? std::dynamic_pointer_cast<engine::vo::TileGameDataVO>(tile->gameData) : nullptr;
        if (!data || data->action.empty())
            continue;
        // By index: setting a state writes the table back through saveGameObjState.
        auto& table = player->gameObjStateTable();
        // The size is read again on each pass, and an append may reallocate the vector, which
        // would invalidate the iterators of a range-for.
        for (size_t i = 0; i < table.size(); ++i) {
            // Copying the pointer keeps the entry alive while setState runs, whatever happens to
            // the table meanwhile.
            const auto entry = table[i];
            if (!entry || entry->luid != tile->luid() || entry->level != level)
                continue;
            auto options = rt::Object::create();
            options->set("subState", entry->subState());
            // Tells setState that the value comes from saved data rather than from play.
            options->set("initFromSave", true);
            tile->setState(entry->state(), rt::Value(options));
        }
    }
}

} // namespace managers
