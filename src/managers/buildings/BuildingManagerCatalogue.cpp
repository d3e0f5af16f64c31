// The building catalogue: loading, localising, item lists, look-ups and the
// once-per-process game-load step.

#include "managers/buildings/BuildingManager.h"

#include "engine/app/LocalizationManager.h"
#include "engine/defs/vo/BuildingItemVO.h"
#include "engine/defs/vo/BuildingTagVO.h"
#include "engine/defs/vo/BuildingUpgradeVO.h"
#include "engine/defs/vo/CraftableItemPrius.h"
#include "engine/tiles/Tile.h"
#include "engine/tiles/TileDecoPet.h"
#include "managers/buildings/EconomyServices.h"
#include "managers/session/GlobalDataManager.h"
#include "managers/session/InitManager.h"
#include "managers/session/TimeManager.h"
#include "managers/sound/SoundManager.h"
#include "rt/app/Log.h"
#include "rt/lang/Vector.h"

#include <string>

namespace managers {

namespace {

constexpr std::string_view kBuildingManagerCatalogueLog = "BuildingManager";

// The index is the negated error code, so the order is part of the contract: code -2 reads entry
// 2, "slot busy". The static list keeps the untranslated keys; the state works on a copy that
// localizeTags() overwrites.
const std::vector<std::string>& buildingManagerErrorTexts() {
    static const std::vector<std::string> s_Texts = {
        "none",           "no such slot",       "slot busy",          "missing options",
        "invalid options", "insufficient funds", "insufficient quality", "building upgrading",
        "insufficient storage", "incompatible options", "limit reached"};
    return s_Texts;
}

} // namespace

// Built on the first call and seeded with the untranslated error texts, so an error code can be
// turned into a text even before init() has run.
BuildingManager::State& BuildingManager::state() {
    static State s_State = [] {
        State fresh;
        fresh.errorStrings = buildingManagerErrorTexts();
        return fresh;
    }();
    return s_State;
}

// Replaces the whole state, the catalogue included. The error texts go back to their keys, so that
// a later init() translates keys and not earlier translations. Tiles lose their tag look-up here
// and get it back only when init() installs it again.
void BuildingManager::reset() {
    state() = State{};
    state().errorStrings = buildingManagerErrorTexts();
    engine::Tile::setBuildingTagLookup(nullptr);
}

// The display value comes first. The first onGameLoadComplete() overwrites both values, so a call
// made before it does not last.
void BuildingManager::setTimerTicks(int32_t displayTicks, int32_t tileTicks) {
    state().displayTimerTicks = displayTicks;
    state().tileTimerTicks = tileTicks;
}

// Jobs are scheduled, finished and resumed with this server time, so their times must be compared
// with this clock and not with a local one.
double BuildingManager::now() {
    return TimeManager::getServerTime();
}

void BuildingManager::registerClassAliases() {
    // The rows live in the one alias table (RegisterClassAliases), which
    // registers them before the data file is decoded.
}

// init() sets the state's inited flag as its last act, after the lists are joined and the tag
// look-up is installed.
void BuildingManager::registerStep() {
    InitManager::registerFunction(kStepName, &BuildingManager::init, &BuildingManager::inited);
}

// Both lists are emptied first, so a missing key leaves an empty list and not the rows of an
// earlier load. A missing list is logged and loading goes on with the other one.
void BuildingManager::loadLocal() {
    State& s = state();
    s.allTags.clear();
    s.craftableItemPriuses.clear();
    const auto tags = GlobalDataManager::getData(kDataKeyTags).as<rt::VectorObject>();
    if (tags)
        s.allTags = tags->itemsAs<vo::BuildingTagVO>();
    else
        rt::Log::error(kBuildingManagerCatalogueLog,
                       "BuildingManager: the data file has no \"" + std::string(kDataKeyTags) +
                           "\"; no buildings");
    const auto rows = GlobalDataManager::getData(kDataKeyItems).as<rt::VectorObject>();
    if (rows)
        s.craftableItemPriuses = rows->itemsAs<prius::CraftableItemPrius>();
    else
        rt::Log::error(kBuildingManagerCatalogueLog,
                       "BuildingManager: the data file has no \"" + std::string(kDataKeyItems) +
                           "\"; no craftable items");
    // Entries of another class read as absent.
    std::erase(s.allTags, nullptr);
    // Null entries must be gone by here: localizeTags() and init() dereference each tag and row
    // without a check.
    std::erase(s.craftableItemPriuses, nullptr);
}

// Translates in place: afterwards these fields hold display text and no longer the keys from the
// data file.
void BuildingManager::localizeTags() {
    for (const auto& tag : state().allTags) {
        tag->name = LocalizationManager::msg(tag->name);
        for (const auto& upgrade : tag->upgradeList()) {
            // Only the tag list had its nulls erased; an upgrade list can still hold some.
            if (!upgrade)
                continue;
            upgrade->actionDesc = LocalizationManager::msg(upgrade->actionDesc);
            upgrade->upgradeDesc = LocalizationManager::msg(upgrade->upgradeDesc);
            upgrade->name = LocalizationManager::msg(upgrade->name);
        }
    }
    // Taken by reference, so the state's own copy changes while the static key list stays as it
    // was.
    for (std::string& text : state().errorStrings)
        text = LocalizationManager::msg(text);
}

// The order matters: rows can join only after the tags are loaded and their item lists renewed.
void BuildingManager::init() {
    // A mismatch is only logged, but cancelAppointmentsUsingPet() walks this list and would pass
    // over a type that is not in it.
    if (kAppointmentTypesAll.size() != kAppointmentTypeCOUNT)
        rt::Log::error(kBuildingManagerCatalogueLog, "kAppointmentTypesAll does not contain all appointment types");
    loadLocal();
    localizeTags();
    State& s = state();
    // All lists are renewed before any row joins. A building with two placeholder entries restarts
    // with none and then gains just its own rows; one whose list was empty ends with null and
    // takes no rows.
    for (const auto& tag : s.allTags) {
        // A placeholder list is rebuilt from the stored rows; an empty one goes.
        if (const auto items = tag->items.as<rt::VectorObject>()) {
            if (items->items().empty())
                tag->items = rt::Value::null();
            else
                tag->items = rt::Value(rt::VectorObject::create(vo::BuildingItemVO::kAlias));
        }
    }
    // The inner loop does not stop at the first match: if two tags shared an id, each would get
    // its own item made from the row.
    for (const auto& row : s.craftableItemPriuses) {
        bool owned = false;
        for (const auto& tag : s.allTags) {
            if (tag->id != row->m_OwnerId)
                continue;
            // Set before the list is checked, so a row whose building has no list logs that error
            // alone and not the "names no building" one as well.
            owned = true;
            if (const auto items = tag->items.as<rt::VectorObject>())
                items->push(rt::Value(vo::BuildingItemVO::initFromPrius(*row)));
            else
                rt::Log::error(kBuildingManagerCatalogueLog,
                               "BuildingManager: item row " + std::to_string(row->m_Id) + " of building " +
                                   std::to_string(row->m_OwnerId) + " has no item list to join; skipped");
        }
        if (!owned)
            rt::Log::error(kBuildingManagerCatalogueLog, "BuildingManager: item row " + std::to_string(row->m_Id) +
                                                             " names no building " +
                                                             std::to_string(row->m_OwnerId) + "; skipped");
    }
    s.activeTiles.clear();
    // Tiles reach the catalogue through this callback. It searches the current state on each call,
    // so it holds no pointer into a list that a reload replaces.
    engine::Tile::setBuildingTagLookup([](int32_t id) { return BuildingManager::getTag(id); });
    // The figures of pets on habitats share their shadows and drop art; the
    // collection bursts share theirs.
    engine::TileDecoPet::cacheModels();
    EconomyServices::get().loadExplosions();
    s.inited = true;
}

// The flag is raised before the work, so repeated calls change nothing, including tick values set
// since by setTimerTicks().
void BuildingManager::onGameLoadComplete() {
    State& s = state();
    if (s.onGameLoadCompleteCalled)
        return;
    s.onGameLoadCompleteCalled = true;
    s.tileSelectSoundId = SoundManager::getSoundId("building_select");
    s.constructionTileSelectSoundId = SoundManager::getSoundId("building_construction");
    s.tileTimerTicks = 1000;
    s.displayTimerTicks = 5000;
}

// The first tag with the id wins; an unknown id gives null, which callers have to check.
BuildingManager::TagPtr BuildingManager::getTag(int32_t id) {
    for (const auto& tag : state().allTags) {
        if (tag->id == id)
            return tag;
    }
    return nullptr;
}

std::optional<std::string> BuildingManager::getAppointmentErrorString(int32_t code) {
    const auto& texts = state().errorStrings;
    // Codes run from 0 down to -10 for the eleven texts: -3 reads entry 3, while 1 and -11 give
    // nothing. The negation is done in 64 bits because the lowest int32_t has no positive
    // counterpart; past this check the plain negation below cannot overflow.
    if (code > 0 || static_cast<size_t>(-static_cast<int64_t>(code)) >= texts.size())
        return std::nullopt;
    return texts[static_cast<size_t>(-code)];
}

} // namespace managers
